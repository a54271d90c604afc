// The commands in a real X server (xvfb): files dropped on the shown window with no
// archive open create one and are added; extracting them writes the same bytes back.

#include "ArchiveCommandsFixture.h"

#include <QGuiApplication>
#include <QTest>

namespace quorvane::test {
namespace {

// Runs inside xvfb (see below) on the xcb platform.
TEST_F(CommandsTest, EndToEndChildCreatesByDropAndExtracts)
{
    const QString outer = qEnvironmentVariable("QUORVANE_E2E_DIR");
    if (outer.isEmpty())
        GTEST_SKIP() << "runs inside CommandsEndToEnd";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const fs::path base = outer.toStdString();
    const fs::path archive = base / "made by drop.zip";
    const std::map<std::string, std::string> files = {
        {"notes.txt", "first line\nsecond line\n"},
        {"data.bin", makeData(300000, 3)},
    };
    QStringList dropped;
    for (const auto& [name, contents] : files) {
        writeFile(base / "source" / name, contents);
        dropped << qs(base / "source" / name);
    }

    auto& w = window();
    w.Settings.StorePath = false;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    answer(Answer::Yes);   // create a new archive?
    choose(archive);       // the New Archive dialog
    dropFiles(dropped);
    QApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("made by drop.zip - Quorvane for Windows 95"));
    EXPECT_EQ(rowPaths(), QStringList({"data.bin", "notes.txt"}));

    w.EditSelectAllMnClick();
    EXPECT_TRUE(w.SpdBtnExtract->isEnabled());
    answer(Answer::Yes);   // extract the selected files?
    choose(base / "out" / "new folder");   // a folder that does not exist yet
    w.EditExtractMnClick();
    QApplication::processEvents();
    EXPECT_EQ(unanswered, 0);
    for (const auto& [name, contents] : files)
        EXPECT_EQ(readFile(base / "out" / "new folder" / name), contents) << name;
}

TEST(CommandsEndToEnd, DropAndExtractInARealXServer)
{
    if (!haveTool("xvfb-run"))
        GTEST_SKIP() << "needs xvfb-run";
    TempDir dir;
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const CommandResult r = run("env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb QUORVANE_E2E_DIR=" +
                                shellQuote(dir.path().string()) + " xvfb-run -a " + shellQuote(self) +
                                " --gtest_filter=CommandsTest.EndToEndChildCreatesByDropAndExtracts");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("[  PASSED  ] 1 test"), std::string::npos) << r.output;
}

} // namespace
} // namespace quorvane::test
