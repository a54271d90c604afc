#include "DataFiles.h"
#include "HelpCollection.h"
#include "HelpWindow.h"
#include "MainFormFm.h"
#include "SecretStore.h"
#include "StoredPassword.h"
#include "Translations.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kHelp =
    "Usage: quorvane [ARCHIVE]\n"
    "       quorvane --help | --version\n"
    "\n"
    "Quorvane, an archive manager for ZIP files. Opens ARCHIVE when one is given.\n"
    "\n"
    "  ARCHIVE     the ZIP archive to open; a path the shell split at its blanks is\n"
    "              put back together (the first eight arguments, joined with blanks)\n"
    "  --help      print this help and exit\n"
    "  --version   print the version and exit\n"
    "\n"
    "Any other argument, even one that begins with a dash, is part of ARCHIVE.\n";

// --help and --version are answered before anything needs a display. Only the first
// argument can be one: every other argument is part of the archive's path.
bool answeredInfoOption(int argc, char** argv)
{
    if (argc < 2)
        return false;
    if (std::strcmp(argv[1], "--help") == 0)
        std::fputs(kHelp, stdout);
    else if (std::strcmp(argv[1], "--version") == 0)
        std::fputs("quorvane " QUORVANE_VERSION "\n", stdout);
    else
        return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (answeredInfoOption(argc, argv))
        return 0;
    // Without TZ the C library looks at /etc/localtime again for every date it
    // converts, which dominates listing a large archive; naming the file once lets it
    // read it once.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    // Ties the window to quorvane.desktop (its icon and name in docks and task bars).
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvane"));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    app.setProperty("Title", QStringLiteral("Quorvane"));
    // The window speaks the desktop's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) when
    // Quorvane has it, English otherwise.
    quorvane::platform::Translations::install();
    // The help commands open the help window over the collection among the program's data.
    app.setProperty("HelpFile", quorvane::platform::DataFiles::find(quorvane::platform::HelpCollection::fileName()));
    quorvane::THelpWindow::installAsHelpHandler();
    QStringList args = QApplication::arguments();
    args.removeFirst();
    quorvane::TMainFormFm window(args);
    window.show();
    const int code = QApplication::exec();
    // A changed password still on its way to the Secret Service, with the window gone.
    quorvane::platform::SecretStore::waitForBackgroundWrites(quorvane::TStoredPassword::ExitWaitMs);
    return code;
}
