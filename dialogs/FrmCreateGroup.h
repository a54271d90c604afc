#pragma once
// "Create Program Group": extracts every entry of the open archive into a folder and
// makes a group of the desktop's applications menu with a launcher for each of the first
// 51 extracted files, through the program manager's command texts.

#include "CreateGroupHost.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvane {

class TFrmCreateGroup : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 1013;
    static constexpr int IconLimit = 51;

    explicit TFrmCreateGroup(TCreateGroupHost host, QWidget* parent = nullptr);

    QLabel* Label3 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;

    void BtnOkClick();
    void BtnCancelClick();

    // The archive's file name up to its first "."; the whole name when it has none.
    static QString BaseName(const QString& zipFileName);

private:
    void FormCreate();

    TCreateGroupHost m_host;
};

} // namespace quorvane
