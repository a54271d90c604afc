#include "FileOpener.h"

#include "TestSupport.h"

#include <QDesktopServices>
#include <QObject>
#include <QStandardPaths>
#include <QUrl>

#include <filesystem>
#include <gtest/gtest.h>

using quorvane::platform::FileOpener;

namespace {

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void openUrl(const QUrl& url) { urls.append(url); }
};

// The desktop is asked for its program for the file's type first: handing a file to the
// opener succeeds even when nothing will open it.
TEST(FileOpener, HandsTheFileToTheDesktopOnlyWhenAProgramHandlesItsType)
{
    struct Case {
        const char* path;
        const char* mimeType;   // what the query is asked about
        bool program;
    };
    for (const Case c : {Case{"/tmp/some dir/read me.txt", "text/plain", true},
                         Case{"/tmp/some dir/read me.txt", "text/plain", false},
                         Case{"/tmp/page.html", "text/html", false},
                         Case{"/tmp/picture.png", "image/png", true}}) {
        QStringList asked;
        FileOpener::setProgramQuery([&](const QString& type) {
            asked << type;
            return c.program ? QStringLiteral("viewer.desktop") : QString();
        });
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "openUrl");
        const bool opened = FileOpener::open(QString::fromLatin1(c.path));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        FileOpener::setProgramQuery(nullptr);
        EXPECT_EQ(asked, QStringList{QString::fromLatin1(c.mimeType)}) << c.path;
        EXPECT_EQ(opened, c.program) << c.path;
        ASSERT_EQ(recorder.urls.size(), c.program ? 1 : 0) << c.path;
        if (c.program) {
            EXPECT_EQ(recorder.urls[0].toLocalFile(), QString::fromLatin1(c.path));
        }
    }
}

// The real query, against a desktop made for the test: a default program set for one type
// in the user's mimeapps.list, none for another.
TEST(FileOpener, AsksTheDesktopsDefaultApplicationQuery)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        GTEST_SKIP() << "xdg-mime is not installed";
    quorvane::test::TempDir dir;
    const QByteArray saved[] = {qgetenv("XDG_CONFIG_HOME"), qgetenv("XDG_DATA_HOME"), qgetenv("XDG_DATA_DIRS"),
                                qgetenv("XDG_CURRENT_DESKTOP")};
    const auto path = [&](const char* name) { return QByteArray::fromStdString((dir / name).string()); };
    qputenv("XDG_CONFIG_HOME", path("config"));
    qputenv("XDG_DATA_HOME", path("data"));
    qputenv("XDG_DATA_DIRS", path("system"));
    qunsetenv("XDG_CURRENT_DESKTOP");
    // The type of a file is still found from the system's MIME database.
    std::filesystem::create_directories(dir / "system");
    std::filesystem::create_directory_symlink("/usr/share/mime", dir / "system" / "mime");
    quorvane::test::writeFile(dir / "config" / "mimeapps.list", "[Default Applications]\nimage/png=viewer.desktop\n");
    quorvane::test::writeFile(dir / "data" / "applications" / "viewer.desktop",
                              "[Desktop Entry]\nType=Application\nName=Viewer\nExec=true %f\n");
    EXPECT_TRUE(FileOpener::hasProgramFor(QStringLiteral("/tmp/picture.png")));
    EXPECT_FALSE(FileOpener::hasProgramFor(QStringLiteral("/tmp/data.bin")));
    const char* names[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CURRENT_DESKTOP"};
    for (int i = 0; i < 4; ++i) {
        if (saved[i].isNull())
            qunsetenv(names[i]);
        else
            qputenv(names[i], saved[i]);
    }
}

TEST(FileOpener, ReportsFailureWhenNothingCanOpenTheFile)
{
    // The offscreen platform has no desktop to hand the file to.
    if (QString::fromLatin1(qgetenv("QT_QPA_PLATFORM")) != QStringLiteral("offscreen"))
        GTEST_SKIP() << "only the offscreen platform is known to have no opener";
    EXPECT_FALSE(FileOpener::open(QStringLiteral("/tmp/nothing.xyz")));
}

} // namespace

#include "FileOpenerTest.moc"
