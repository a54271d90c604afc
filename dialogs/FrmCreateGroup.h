#pragma once
// "Create Program Group": extracts every entry of the open archive into a folder and
// makes a group of the desktop's applications menu with a launcher for each of the first
// 51 files the extraction wrote, through the program manager's command texts. A group
// name the program manager would refuse is told before anything is extracted; the
// launchers that could not be made are told at the end.

#include "CreateGroupHost.h"

#include <QDialog>
#include <QString>

#include <set>
#include <string>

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
    // Why no group of this name can be made (blank, a control character, a command text
    // that would be cut); "" when it can.
    static QString GroupNameProblem(const QString& groupName);

private:
    void FormCreate();
    // Extracts into folder through the host and returns the names of the entries the
    // engine wrote.
    std::set<std::string> extractRecording(const QString& folder);

    TCreateGroupHost m_host;
};

} // namespace quorvane
