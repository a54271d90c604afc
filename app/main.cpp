#include "MainFormFm.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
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
