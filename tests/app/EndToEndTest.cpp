// The program in a real X server (xvfb): started with an archive, its window carries
// the archive's name in the title and lists its entries.

#include "MainWindowFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTest>

namespace quorvane::test {
namespace {

bool haveXTools()
{
    return haveTool("xvfb-run") && haveTool("xdotool") && haveTool("python3");
}

// Runs inside xvfb (see below): the window made as main() makes it, on the xcb platform.
TEST(EndToEndChild, ShowsTheArchive)
{
    const QString archive = qEnvironmentVariable("QUORVANE_E2E_ARCHIVE");
    if (archive.isEmpty())
        GTEST_SKIP() << "runs inside EndToEnd tests";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    TMainFormFm w({archive});
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::processEvents();
    const QString name = archive.mid(archive.lastIndexOf(QLatin1Char('/')) + 1);
    const std::string title = (name + QStringLiteral(" - Quorvane for Windows 95")).toStdString();
    const CommandResult found = run("xdotool search --name " + shellQuote("^" + title + "$"));
    EXPECT_EQ(found.exitCode, 0) << "no X window named " << title << ": " << found.output;
    ASSERT_EQ(w.ListModel->rowCount(), 3);
    // The rows are on screen: the first row sits at the top of the list.
    const QModelIndex top = w.ListView->indexAt(QPoint(4, 4));
    EXPECT_TRUE(top.isValid());
    EXPECT_EQ(top.row(), 0);
    EXPECT_EQ(w.ListModel->pathText(0), QStringLiteral("dir/f00000.txt"));
}

class EndToEndTest : public MainWindowTest {};

TEST_F(EndToEndTest, WindowInARealXServer)
{
    if (!haveXTools())
        GTEST_SKIP() << "needs xvfb-run and xdotool";
    const fs::path zip = makeZip("e2e archive.zip", 3);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const CommandResult r =
        run("env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb QUORVANE_E2E_ARCHIVE=" + shellQuote(zip.string()) +
            " xvfb-run -a " + shellQuote(self) + " --gtest_filter=EndToEndChild.ShowsTheArchive");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("[  PASSED  ] 1 test"), std::string::npos) << r.output;
}

// The program itself, when it has been built beside the tests: `quorvane ARCHIVE`.
TEST_F(EndToEndTest, ProgramOpensTheArchiveNamedOnItsCommandLine)
{
    if (!haveXTools())
        GTEST_SKIP() << "needs xvfb-run and xdotool";
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "quorvane";
    if (!fs::exists(program))
        GTEST_SKIP() << "the program is not built at " << program;
    makeZip("e2e archive.zip", 3);
    // The path is passed split at its blank, as two words: the program joins them again.
    const std::string script =
        shellQuote(program.string()) + " " + shellQuote((dir / "e2e").string()) + " archive.zip & pid=$!; "
        "for i in $(seq 1 100); do "
        "  if xdotool search --name '^e2e archive.zip - Quorvane for Windows 95$' >/dev/null; then echo FOUND; break; fi; "
        "  sleep 0.1; "
        "done; kill $pid; wait $pid 2>/dev/null; true";
    const CommandResult r = run("env -u DISPLAY XDG_CONFIG_HOME=" + shellQuote((dir / "config").string()) +
                                " QT_QPA_PLATFORM=xcb xvfb-run -a sh -c " + shellQuote(script));
    EXPECT_NE(r.output.find("FOUND"), std::string::npos) << r.output;
}

} // namespace
} // namespace quorvane::test
