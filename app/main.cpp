#include "DataFiles.h"
#include "HelpCollection.h"
#include "HelpWindow.h"
#include "MainFormFm.h"

#include <QApplication>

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
    // The help commands open the help window over the collection among the program's data.
    app.setProperty("HelpFile", quorvane::platform::DataFiles::find(quorvane::platform::HelpCollection::fileName()));
    quorvane::THelpWindow::installAsHelpHandler();
    QStringList args = QApplication::arguments();
    args.removeFirst();
    quorvane::TMainFormFm window(args);
    window.show();
    return QApplication::exec();
}
