/*
 * Shows a list of warnings as one read-only text under a line that counts them. The constructor
 * joins the strings and does not keep the list; the Copy button reads the text back from
 * MemoWarnings.
 */
#include "SkippedFilesDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvane {

TSkippedFilesDialog::TSkippedFilesDialog(const QStringList& warnings, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SkippedFilesDialog"));
    setWindowTitle(tr("Warning"));
    auto* layout = new QVBoxLayout(this);
    // The singular is a source string of its own, because without a loaded translation tr() fills
    // in %n but does not choose a plural form.
    Label1 = new QLabel(warnings.size() == 1 ? tr("%n more warning of this operation:", nullptr, 1)
                                             : tr("%n more warnings of this operation:", nullptr, int(warnings.size())),
                        this);
    layout->addWidget(Label1);
    MemoWarnings = new QPlainTextEdit(this);
    MemoWarnings->setObjectName(QStringLiteral("MemoWarnings"));
    MemoWarnings->setReadOnly(true);
    MemoWarnings->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoWarnings->setPlainText(warnings.join(QLatin1Char('\n')));
    MemoWarnings->setMinimumSize(520, 240);
    layout->addWidget(MemoWarnings, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* copy = buttons->addButton(tr("&Copy"), QDialogButtonBox::ActionRole);
    // An ActionRole button emits neither accepted nor rejected, so copying leaves the box open;
    // the whole text is copied, whatever is selected.
    connect(copy, &QPushButton::clicked, this, [this] {
        QApplication::clipboard()->setText(MemoWarnings->toPlainText());
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
}

} // namespace quorvane
