#pragma once
// The one seam through which the program asks the user anything: message boxes,
// file and folder choosers, and its own modal dialogs. In production each request
// shows the real Qt dialog; a test installs a script that answers instead, and every
// request is recorded so the test can read back what was asked.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

namespace quorvane::platform {

enum class BoxKind { Information, Confirmation, Warning, Error };
enum class BoxButtons { Ok, YesNo, OkCancel, YesNoAbort };
enum class Answer { None, Ok, Cancel, Yes, No, Abort };

enum class RequestKind { Message, OpenFile, OpenFiles, SaveFile, ChooseFolder, Dialog };

struct PromptRequest {
    RequestKind kind = RequestKind::Message;
    BoxKind box = BoxKind::Information;     // Message
    BoxButtons buttons = BoxButtons::Ok;    // Message
    QString title;
    QString text;                           // Message text
    QString directory;                      // file/folder choosers: starting folder
    QString filter;                         // file choosers
    QString defaultSuffix;                  // file choosers
    QDialog* dialog = nullptr;              // Dialog: the dialog about to be shown modally
    QString checkBox;                       // Message: the check box offered under the text, if any
};

// What a scripted answer gives back: the button, the chosen paths (file and folder
// choosers; empty means cancelled) or, for Dialog, the dialog's result code.
struct PromptReply {
    Answer answer = Answer::None;
    QStringList paths;
    int dialogResult = 0;
    bool checked = false;                   // Message: the check box was ticked
};

class Prompts {
public:
    using Script = std::function<PromptReply(const PromptRequest&)>;

    // An empty title gives the kind's own: "Information", "Confirm", "Warning", "Error".
    // Closing the box without a button answers None.
    static Answer message(QWidget* parent, BoxKind kind, const QString& title, const QString& text,
                          BoxButtons buttons);
    // The same box with a check box under the text ("Do the same for the remaining
    // files"), unticked at first; *checked tells whether it was ticked.
    static Answer message(QWidget* parent, BoxKind kind, const QString& title, const QString& text,
                          BoxButtons buttons, const QString& checkBox, bool* checked);
    // Returns the chosen path, or an empty text when cancelled.
    static QString openFile(QWidget* parent, const QString& title, const QString& directory,
                            const QString& filter, const QString& defaultSuffix = {});
    static QStringList openFiles(QWidget* parent, const QString& title, const QString& directory,
                                 const QString& filter);
    static QString saveFile(QWidget* parent, const QString& title, const QString& directory,
                            const QString& filter, const QString& defaultSuffix = {});
    // A folder chooser that also takes a typed folder that does not exist yet (created
    // after the question "The specified directory does not exist. Create it?").
    static QString chooseFolder(QWidget* parent, const QString& title, const QString& directory);
    // Shows one of the program's own dialogs modally; returns its result code.
    static int execDialog(QDialog* dialog);

    // ---- Test seam ----
    static void setScript(Script script);            // nullptr restores the real dialogs
    static const QList<PromptRequest>& asked();       // every request since the last clear
    static void clearAsked();
};

} // namespace quorvane::platform
