#pragma once
// The main window: one open archive, its entry list and every command on it.

#include <QMainWindow>

namespace quorvane {

class TMainFormFm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainFormFm(QWidget* parent = nullptr);
    ~TMainFormFm() override;
};

} // namespace quorvane
