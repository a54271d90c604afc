/*
 * Each prompt is put into a PromptRequest and passed to scripted(), which records it and, when a
 * script is installed, fills in the reply that is returned in place of a dialog. Without a script
 * the same values build a message box, a file dialog or a folder chooser, or the caller's own
 * dialog is run, and the call blocks until the user answers. The script and the record are
 * function-local statics shared by the whole process, so they stay as one caller left them until
 * setScript() or clearAsked() changes them.
 */
#include "Prompts.h"

#include "FolderChooser.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace quorvane::platform {

namespace {

// An empty std::function means no script, so real dialogs are shown until the first setScript()
// call.
Prompts::Script& script()
{
    static Prompts::Script s;
    return s;
}

QList<PromptRequest>& askedList()
{
    static QList<PromptRequest> list;
    return list;
}

// Titles the boxes carry when the caller gives none.
QString standardTitle(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Information: return QCoreApplication::translate("Prompts", "Information");
    case BoxKind::Confirmation: return QCoreApplication::translate("Prompts", "Confirm");
    case BoxKind::Warning: return QCoreApplication::translate("Prompts", "Warning");
    case BoxKind::Error: return QCoreApplication::translate("Prompts", "Error");
    }
    return {};
}

// Records the request; when a script is installed, returns its reply.
bool scripted(const PromptRequest& request, PromptReply& reply)
{
    // Recorded before the script is looked up, so requests answered by a real dialog are in the
    // list too, and a running script finds its own request as the last entry.
    askedList().append(request);
    if (!script())
        return false;
    reply = script()(request);
    return true;
}

// A single-path chooser uses just the first path of a reply; an empty list gives an empty string,
// the same result as a cancelled dialog.
QString firstPath(const PromptReply& reply)
{
    return reply.paths.isEmpty() ? QString() : reply.paths.first();
}

} // namespace

Answer Prompts::message(QWidget* parent, BoxKind kind, const QString& title, const QString& text,
                        BoxButtons buttons)
{
    return message(parent, kind, title, text, buttons, {}, nullptr);
}

Answer Prompts::message(QWidget* parent, BoxKind kind, const QString& title, const QString& text,
                        BoxButtons buttons, const QString& checkBox, bool* checked)
{
    // Cleared first, so the caller's variable has a defined value even when no check box is
    // offered.
    if (checked)
        *checked = false;
    PromptRequest request;
    // A check box needs somewhere to store its state: with a null pointer the label is dropped,
    // for the script as well as for the real box.
    request.checkBox = checked ? checkBox : QString();
    request.kind = RequestKind::Message;
    request.box = kind;
    request.buttons = buttons;
    // The resolved title goes into the request, so a script sees "Warning" where the caller passed
    // an empty title with BoxKind::Warning.
    request.title = title.isEmpty() ? standardTitle(kind) : title;
    request.text = text;
    PromptReply reply;
    if (scripted(request, reply)) {
        if (checked)
            *checked = reply.checked;
        return reply.answer;
    }

    QMessageBox::StandardButtons standard;
    switch (buttons) {
    case BoxButtons::Ok: standard = QMessageBox::Ok; break;
    case BoxButtons::YesNo: standard = QMessageBox::Yes | QMessageBox::No; break;
    case BoxButtons::OkCancel: standard = QMessageBox::Ok | QMessageBox::Cancel; break;
    case BoxButtons::YesNoAbort: standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Abort; break;
    }
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (kind) {
    case BoxKind::Information: icon = QMessageBox::Information; break;
    case BoxKind::Confirmation: icon = QMessageBox::Question; break;
    case BoxKind::Warning: icon = QMessageBox::Warning; break;
    case BoxKind::Error: icon = QMessageBox::Critical; break;
    }
    QMessageBox box(icon, request.title, text, standard, parent);
    box.setTextFormat(Qt::PlainText);   // names from archives are shown as they are
    QCheckBox* tick = nullptr;
    if (!request.checkBox.isEmpty()) {
        tick = new QCheckBox(request.checkBox, &box);
        box.setCheckBox(tick);
    }
    const int pressed = box.exec();
    // The check box belongs to box and is destroyed with it on return, so its state is read here.
    // It is reported whichever button was pressed: a tick followed by Cancel still gives true.
    if (tick && checked)
        *checked = tick->isChecked();
    switch (pressed) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return Answer::None;   // closed without a button
    }
}

QString Prompts::openFile(QWidget* parent, const QString& title, const QString& directory, const QString& filter,
                          const QString& defaultSuffix)
{
    PromptRequest request;
    request.kind = RequestKind::OpenFile;
    request.title = title;
    request.directory = directory;
    request.filter = filter;
    request.defaultSuffix = defaultSuffix;
    PromptReply reply;
    if (scripted(request, reply))
        return firstPath(reply);
    QFileDialog dialog(parent, title, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // An accepted dialog without a selection counts as cancelled, because first() must not be
    // called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QStringList Prompts::openFiles(QWidget* parent, const QString& title, const QString& directory,
                               const QString& filter)
{
    PromptRequest request;
    request.kind = RequestKind::OpenFiles;
    request.title = title;
    request.directory = directory;
    request.filter = filter;
    PromptReply reply;
    if (scripted(request, reply))
        return reply.paths;
    QFileDialog dialog(parent, title, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString Prompts::saveFile(QWidget* parent, const QString& title, const QString& directory, const QString& filter,
                          const QString& defaultSuffix)
{
    PromptRequest request;
    request.kind = RequestKind::SaveFile;
    request.title = title;
    request.directory = directory;
    request.filter = filter;
    request.defaultSuffix = defaultSuffix;
    PromptReply reply;
    if (scripted(request, reply))
        return firstPath(reply);
    QFileDialog dialog(parent, title, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets this one: with "zip", "backup" is returned as
    // "backup.zip".
    dialog.setDefaultSuffix(defaultSuffix);   // the dialog asks before overwriting an existing file
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString Prompts::chooseFolder(QWidget* parent, const QString& title, const QString& directory)
{
    PromptRequest request;
    request.kind = RequestKind::ChooseFolder;
    request.title = title;
    request.directory = directory;
    PromptReply reply;
    // A scripted path is returned as it is; FolderChooser does not run, so the folder is neither
    // checked nor created here.
    if (scripted(request, reply))
        return firstPath(reply);
    return FolderChooser::choose(parent, title, directory);
}

int Prompts::execDialog(QDialog* dialog)
{
    PromptRequest request;
    request.kind = RequestKind::Dialog;
    request.title = dialog ? dialog->windowTitle() : QString();
    // The pointer is borrowed, and it stays in the record after the dialog has closed; follow it
    // there only while the dialog still exists.
    request.dialog = dialog;
    PromptReply reply;
    if (scripted(request, reply))
        return reply.dialogResult;
    // A null dialog is still recorded and offered to the script; without a script it gives
    // Rejected, as if the user had cancelled.
    return dialog ? dialog->exec() : QDialog::Rejected;
}

void Prompts::setScript(Script s)
{
    script() = std::move(s);
}

// The reference is to the live list: later prompts add to it and clearAsked() empties it, so copy
// it to keep a snapshot.
const QList<PromptRequest>& Prompts::asked()
{
    return askedList();
}

void Prompts::clearAsked()
{
    askedList().clear();
}

} // namespace quorvane::platform
