#include "FolderChooser.h"

#include "Prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace quorvane::platform {

namespace {

// Qt's own directory dialog refuses a folder that does not exist; this one offers to
// create it first.
class FolderDialog : public QFileDialog {
public:
    FolderDialog(QWidget* parent, const QString& title, const QString& directory)
        : QFileDialog(parent, title, directory)
    {
        setObjectName(QStringLiteral("FolderChooser"));
        setFileMode(QFileDialog::Directory);
        setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        setAcceptMode(QFileDialog::AcceptOpen);
    }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (chosen.isEmpty() || !FolderChooser::acceptFolder(this, chosen.first()))
            return;
        QFileDialog::accept();
    }
};

} // namespace

bool FolderChooser::acceptFolder(QWidget* parent, const QString& path)
{
    if (path.isEmpty())
        return false;
    if (QFileInfo::exists(path))
        return true;
    const Answer answer = Prompts::message(
        parent, BoxKind::Confirmation, {},
        QCoreApplication::translate("FolderChooser", "The specified directory does not exist. Create it?"),
        BoxButtons::YesNo);
    if (answer != Answer::Yes)
        return false;
    if (QDir().mkpath(path))
        return true;
    Prompts::message(parent, BoxKind::Error, {},
                     QCoreApplication::translate("FolderChooser", "Could not create the directory %1.")
                         .arg(QDir::toNativeSeparators(path)),
                     BoxButtons::Ok);
    return false;
}

QString FolderChooser::choose(QWidget* parent, const QString& title, const QString& directory)
{
    FolderDialog dialog(parent, title, directory);
    const int result = dialog.exec();
    // As the chooser (and the "Create it?" box) close, the window manager may give the
    // focus to another program's window: it goes back to the window that asked.
    if (parent) {
        QWidget* window = parent->window();
        window->raise();
        window->activateWindow();
    }
    if (result != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace quorvane::platform
