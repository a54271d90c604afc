// The archive browser in a real X server with a window manager (xvfb + openbox), driven
// by real key presses: File menu, Browse Archives, a folder, the second archive, Enter,
// and the main window's title names that archive.

#include "MainWindowFixture.h"

#include "BrowseRows.h"
#include "FrmBrowse.h"

#include <QApplication>
#include <QListView>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace quorvane::test {
namespace {

// Handles events until `done` holds or `ms` milliseconds have passed.
bool waitFor(const std::function<bool()>& done, int ms = 5000)
{
    for (int waited = 0; waited < ms; waited += 50) {
        if (done())
            return true;
        QTest::qWait(50);
    }
    return done();
}

void xdotool(const std::string& args)
{
    const CommandResult r = run("xdotool " + args);
    EXPECT_EQ(r.exitCode, 0) << args << ": " << r.output;
    QTest::qWait(200);   // let the window take the events before the next ones
}

TFrmBrowse* shownBrowser()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<TFrmBrowse*>(w); b && b->isVisible())
            return b;
    return nullptr;
}

TEST(BrowseEndToEndChild, SecondArchiveOpensFromTheKeyboard)
{
    const QString folder = qEnvironmentVariable("QUORVANE_E2E_BROWSE");
    if (folder.isEmpty())
        GTEST_SKIP() << "runs inside BrowseEndToEndTest";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // The folder chooser is a dialog of its own with its own tests; here it answers at once.
    platform::Prompts::setScript([&](const platform::PromptRequest& request) {
        platform::PromptReply reply;
        if (request.kind == platform::RequestKind::ChooseFolder)
            reply.paths = {folder};
        return reply;
    });
    TMainFormFm w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    xdotool("key --clearmodifiers alt+f");
    xdotool("key --clearmodifiers b");
    ASSERT_TRUE(waitFor([] { return shownBrowser() != nullptr; })) << "no browser window";
    TFrmBrowse* b = shownBrowser();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b));

    const QPoint button = b->SpdBtnBrowse->mapToGlobal(b->SpdBtnBrowse->rect().center());
    xdotool("mousemove " + std::to_string(button.x()) + " " + std::to_string(button.y()) + " click 1");
    ASSERT_TRUE(waitFor([b] { return b->Rows->rowCount() == 2; })) << "the folder was not listed";

    xdotool("key --clearmodifiers Down");
    xdotool("key --clearmodifiers Down");
    xdotool("key --clearmodifiers Return");
    const QString title = QStringLiteral("second.zip - Quorvane for Windows 95");
    EXPECT_TRUE(waitFor([&] { return w.windowTitle() == title; })) << w.windowTitle().toStdString();
    const CommandResult found = run("xdotool search --name " + shellQuote("^" + title.toStdString() + "$"));
    EXPECT_EQ(found.exitCode, 0) << found.output;
    platform::Prompts::setScript(nullptr);
}

class BrowseEndToEndTest : public MainWindowTest {};

TEST_F(BrowseEndToEndTest, BrowserInARealXServer)
{
    if (!haveTool("xvfb-run") || !haveTool("xdotool") || !haveTool("python3"))
        GTEST_SKIP() << "needs xvfb-run and xdotool";
    makeZip("first.zip", 2);
    makeZip("second.zip", 3);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string child = shellQuote(self) + " --gtest_filter=BrowseEndToEndChild.SecondArchiveOpensFromTheKeyboard";
    const std::string wm = haveTool("openbox") ? "openbox & sleep 1; " : "";
    const CommandResult r = run("env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb QUORVANE_E2E_BROWSE=" +
                                shellQuote(dir.path().string()) +
                                " xvfb-run -a -s '-screen 0 1280x1024x24' sh -c " + shellQuote(wm + child));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("[  PASSED  ] 1 test"), std::string::npos) << r.output;
}

} // namespace
} // namespace quorvane::test
