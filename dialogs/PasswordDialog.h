#pragma once
// The box that asks for the password of an encrypted entry while an operation runs:
// "The file "NAME" is encrypted. Password:", a masked edit with a Show toggle, and
// OK, Skip and Abort. After a wrong password it says so above the question.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace quorvane {

class TPasswordDialog : public QDialog {
    Q_OBJECT
public:
    // Result codes besides QDialog::Accepted (OK); closing the box counts as Skip.
    enum Result { Skip = 2, Abort = 3 };

    TPasswordDialog(const QString& fileName, bool wrongBefore, QWidget* parent = nullptr);

    QString password() const;
    void setPassword(const QString& password);   // for scripted answers

    QLabel* LabelWrong = nullptr;
    QLabel* LabelQuestion = nullptr;
    QLineEdit* EdPassword = nullptr;
    QCheckBox* CkBxShow = nullptr;

    void reject() override;   // Esc and the close button skip the entry
};

} // namespace quorvane
