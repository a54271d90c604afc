#pragma once
// The about box: the program's icon, name and version and who makes it. One button,
// OK, which is both the default (Enter) and the cancel button (Esc) and has the focus.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace quorvane {

class TFrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAbout(QWidget* parent = nullptr);

    static QString makerText();     // the maker's lines: the project and its licence

    QLabel* Image1 = nullptr;
    QLabel* Label2 = nullptr;       // "Quorvane Compression Utility"
    QLabel* Label3 = nullptr;       // "Version 2.0"
    QLabel* MakerLabel = nullptr;   // under the first line
    QFrame* Bevel1 = nullptr;
    QLabel* LicenceLabel = nullptr; // under the separator
    QPushButton* Button1 = nullptr; // "OK"

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;   // Esc presses OK
};

} // namespace quorvane
