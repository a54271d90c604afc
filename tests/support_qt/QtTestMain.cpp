// Entry point of the Qt test binaries: one QApplication for the whole run (offscreen
// unless the test environment says otherwise), then every GoogleTest test.
#include <QApplication>
#include <QDir>
#include <QLocale>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A temporary folder of the run's own: a window removes the folders that killed runs
    // of the program left in the temporary folder, and must not meet those of other
    // programs' test runs on the same machine.
    std::string temp = (qEnvironmentVariableIsEmpty("TMPDIR") ? std::string("/tmp") : std::string(std::getenv("TMPDIR"))) +
                       "/quorvane-tests-XXXXXX";
    const bool ownTemp = ::mkdtemp(temp.data()) != nullptr;
    if (ownTemp)
        qputenv("TMPDIR", QByteArray::fromStdString(temp));
    // Pin the locale so number, date and time texts are the same on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (ownTemp)
        QDir(QString::fromStdString(temp)).removeRecursively();
    return result;
}
