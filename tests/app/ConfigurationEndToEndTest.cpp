// The configuration dialog in a real X server (xvfb with openbox), driven with the
// keyboard through xdotool: Options > Configuration, the Extract Options tab,
// "Extract Files to &Stored Folder", OK; then Select All and Extract write the
// archive's folders on disk.

#include "ArchiveCommandsFixture.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

namespace quorvane::test {
namespace {

// Runs one check in two processes. The outer test starts its own executable again under a virtual
// X server, filtered to the child test, and passes it a folder through the environment variable
// named here. The child opens an archive, lets the real dialogs run while a shell script sends the
// keys, and then compares the extracted files. Without the variable the child skips itself, so in
// an ordinary run the work is done through the outer test.
const char* const kChildVariable = "QUORVANE_CONFIG_E2E_DIR";

// Runs inside xvfb (see below) on the xcb platform.
TEST_F(CommandsTest, ConfigurationEndToEndChildExtractsToStoredFolders)
{
    const QString outer = qEnvironmentVariable(kChildVariable);
    if (outer.isEmpty())
        GTEST_SKIP() << "runs inside ConfigurationEndToEnd";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const fs::path out = fs::path(outer.toStdString()) / "out";
    // Two folders hold a same.txt with different contents, so a flat extraction would send both to
    // one path and could not pass the checks below.
    const fs::path archive = makeZip("folders.zip", {{"one/same.txt", "first"},
                                                     {"two/same.txt", "second"},
                                                     {"two/deeper/note.txt", "third"}});
    auto& w = window();
    w.OpenZipFile(qs(archive));
    ASSERT_EQ(w.ListModel->rowCount(), 3);
    // The keys toggle the check box, so the option has to start off for them to turn it on.
    EXPECT_FALSE(w.Settings.ExtractPath);

    // The dialogs run for real; the extract questions are answered here.
    Prompts::setScript([&](const PromptRequest& request) {
        PromptReply reply;
        // exec runs a nested event loop, which lets the dialog take the driver's keys while the
        // wait below is still on the stack.
        if (request.kind == RequestKind::Dialog)
            reply.dialogResult = request.dialog->exec();
        else if (request.kind == RequestKind::ChooseFolder)
            reply.paths = QStringList{qs(out)};
        else
            reply.answer = Answer::Yes;
        return reply;
    });

    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Each group of keys first waits for its window by title and activates it, because xdotool key
    // without a window sends to whatever has the focus.
    const QString keys = QStringLiteral(
        "xdotool search --sync --name '^folders.zip - Quorvane' windowactivate --sync; sleep 0.5; "
        "xdotool key --delay 200 alt+o c; "
        "xdotool search --sync --name '^Quorvane Configuration$' windowactivate --sync; sleep 0.5; "
        "xdotool key --delay 200 ctrl+Tab ctrl+Tab alt+s Return; sleep 0.5; "
        "xdotool search --sync --name '^folders.zip - Quorvane' windowactivate --sync; sleep 0.5; "
        "xdotool key --delay 200 ctrl+s ctrl+e");
    QProcess driver;
    driver.start(QStringLiteral("sh"), {QStringLiteral("-c"), keys});
    // qWaitFor keeps the event loop turning, without which the window would never see the keys.
    // Both conditions are needed: the end of the script only means that the keys were sent, not
    // that the extraction they start has produced its files.
    const bool done = QTest::qWaitFor(
        [&] { return driver.state() == QProcess::NotRunning && fs::exists(out / "two" / "deeper" / "note.txt"); },
        60000);
    EXPECT_TRUE(done) << driver.readAllStandardError().toStdString();
    EXPECT_TRUE(w.Settings.ExtractPath);
    EXPECT_TRUE(fs::is_directory(out / "one"));
    EXPECT_TRUE(fs::is_directory(out / "two" / "deeper"));
    EXPECT_EQ(readFile(out / "one" / "same.txt"), "first");
    EXPECT_EQ(readFile(out / "two" / "same.txt"), "second");
    EXPECT_EQ(readFile(out / "two" / "deeper" / "note.txt"), "third");
    EXPECT_FALSE(fs::exists(out / "same.txt"));   // nothing flat
}

TEST(ConfigurationEndToEnd, KeyboardTicksStoredFoldersAndExtractWritesThem)
{
    if (!haveTool("xvfb-run") || !haveTool("xdotool") || !haveTool("openbox"))
        GTEST_SKIP() << "needs xvfb-run, xdotool and openbox";
    TempDir dir;
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // openbox runs as background job 1, hence kill %1. The test's exit code is saved in rc first,
    // since the kill would replace $? with its own.
    const std::string script = "openbox >/dev/null 2>&1 & sleep 1; " + shellQuote(self) +
                               " --gtest_filter=CommandsTest.ConfigurationEndToEndChildExtractsToStoredFolders; "
                               "rc=$?; kill %1 2>/dev/null; exit $rc";
    const std::string environment = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "
                                    "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus " +
                                    std::string(kChildVariable) + "=" + shellQuote(dir.path().string());
    const CommandResult r =
        run(environment + " xvfb-run -a -s '-screen 0 1280x1024x24' sh -c " + shellQuote(script));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // A skipped child also exits with 0, so the exit code alone proves nothing; the summary line
    // shows that one test really ran and passed.
    EXPECT_NE(r.output.find("[  PASSED  ] 1 test"), std::string::npos) << r.output;
}

} // namespace
} // namespace quorvane::test
