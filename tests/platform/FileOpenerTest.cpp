#include "FileOpener.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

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

TEST(FileOpener, HandsTheFileToTheDesktopAsAFileUrl)
{
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "openUrl");
    const bool opened = FileOpener::open(QStringLiteral("/tmp/some dir/read me.txt"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_TRUE(opened);
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(recorder.urls[0].toLocalFile(), QStringLiteral("/tmp/some dir/read me.txt"));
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
