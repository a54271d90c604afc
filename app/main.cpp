#include "MainFormFm.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    // Without TZ the C library looks at /etc/localtime again for every date it
    // converts, which dominates listing a large archive; naming the file once lets it
    // read it once.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    app.setProperty("Title", QStringLiteral("Quorvane"));
    // The help commands look for the help beside the program.
    app.setProperty("HelpFile", QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("Quorvane.hlp")));
    QStringList args = QApplication::arguments();
    args.removeFirst();
    quorvane::TMainFormFm window(args);
    window.show();
    return QApplication::exec();
}
