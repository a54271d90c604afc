#include "MainFormFm.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    quorvane::TMainFormFm window;
    window.show();
    return QApplication::exec();
}
