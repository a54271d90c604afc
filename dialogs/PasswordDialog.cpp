/*
 * Asks for the password of an encrypted file and reports the choice through the dialog's result
 * code. The constructor builds the widgets and wires each button to one code: OK gives
 * QDialog::Accepted, Skip and Abort their own values. The typed text stays in EdPassword after the
 * dialog finishes, whichever button was pressed, so a caller must look at the result code before
 * using password().
 */
#include "PasswordDialog.h"

#include "DialogParts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvane {

namespace {
constexpr int kPasswordLimit = 80;   // the engine reads no more of it
}

TPasswordDialog::TPasswordDialog(const QString& fileName, bool wrongBefore, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PasswordDialog"));
    setWindowTitle(tr("Password"));
    auto* layout = new QVBoxLayout(this);

    LabelWrong = new QLabel(tr("The password was wrong. Try again."), this);
    LabelWrong->setObjectName(QStringLiteral("LabelWrong"));
    LabelWrong->setVisible(wrongBefore);
    layout->addWidget(LabelWrong);

    LabelQuestion = new QLabel(this);
    LabelQuestion->setObjectName(QStringLiteral("LabelQuestion"));
    // Must stay plain: QLabel's default AutoText would take a name holding tags for rich text.
    LabelQuestion->setTextFormat(Qt::PlainText);   // names from archives are shown as they are
    LabelQuestion->setWordWrap(true);
    LabelQuestion->setText(tr("The file \"%1\" is encrypted. Password:").arg(fileName));
    layout->addWidget(LabelQuestion);

    auto* row = new QHBoxLayout;
    EdPassword = new QLineEdit(this);
    EdPassword->setObjectName(QStringLiteral("EdPassword"));
    EdPassword->setEchoMode(QLineEdit::Password);
    LimitCharacters(EdPassword, kPasswordLimit);
    EdPassword->setMinimumWidth(260);
    LabelQuestion->setBuddy(EdPassword);
    row->addWidget(EdPassword, 1);
    CkBxShow = new QCheckBox(tr("&Show"), this);
    CkBxShow->setObjectName(QStringLiteral("CkBxShow"));
    connect(CkBxShow, &QCheckBox::toggled, this, [this](bool show) {
        EdPassword->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
    });
    row->addWidget(CkBxShow);
    layout->addLayout(row);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    QPushButton* skip = buttons->addButton(tr("&Skip"), QDialogButtonBox::RejectRole);
    QPushButton* abort = buttons->addButton(QDialogButtonBox::Abort);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Skip and Abort call done() with their own codes, 2 and 3, because the button box's rejected
    // signal would not tell them apart.
    connect(skip, &QPushButton::clicked, this, [this] { done(Skip); });
    connect(abort, &QPushButton::clicked, this, [this] { done(Abort); });
    layout->addWidget(buttons);

    EdPassword->setFocus();
}

QString TPasswordDialog::password() const
{
    return EdPassword->text();
}

void TPasswordDialog::setPassword(const QString& password)
{
    EdPassword->setText(password);
}

// QDialog::reject would finish with Rejected, which is 0 and not one of the Result values; this
// gives the same code as the Skip button.
void TPasswordDialog::reject()
{
    done(Skip);
}

} // namespace quorvane
