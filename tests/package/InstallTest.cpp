// `cmake --install` into a fresh prefix: every file lands where desktops, man and
// bash-completion look for it, and the installed programs run from there.
#include "InstalledFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>

namespace quorvane::test {
namespace {

// Runs `cmake --install` from the build tree into a temporary prefix and checks the result from
// outside, mostly by starting system tools and the installed programs as shell commands. The
// install happens once for the whole suite, and the tests share that prefix and the recorded
// command result. Tests that need an optional tool, or data this build lacks, skip themselves.
// Most checks compare a command's output with a path or text built from the prefix, so a copy
// found elsewhere on the system does not pass.
const fs::path kBuild = QUORVANE_BUILD_DIR;

class Installed : public ::testing::Test {
protected:
    // The folder must exist before the command is built, since its path goes into --prefix. The
    // result is only stored here; SetUp judges it.
    static void SetUpTestSuite()
    {
        s_prefix = std::make_unique<TempDir>();
        s_install = run("cmake --install " + shellQuote(kBuild.string()) + " --prefix " +
                        shellQuote(s_prefix->path().string()));
    }
    // Resetting here removes the prefix once the last test is done, rather than at static
    // destruction.
    static void TearDownTestSuite() { s_prefix.reset(); }
    // A fatal failure in SetUp keeps the test body from running, so after a failed install each
    // test reports the installer's output instead of a string of missing files.
    void SetUp() override { ASSERT_EQ(s_install.exitCode, 0) << s_install.output; }

    static fs::path prefix() { return s_prefix->path(); }
    static std::string q(const fs::path& path) { return shellQuote(path.string()); }

    static std::unique_ptr<TempDir> s_prefix;
    static CommandResult s_install;
};

// Every file and folder under root with its size and modification time.
std::map<std::string, std::string> treeState(const fs::path& root)
{
    // Keys are paths relative to root, and the map is sorted, so two snapshots compare equal
    // whatever order the iterator visits entries in. The root folder itself has no entry.
    std::map<std::string, std::string> state;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const auto when = entry.last_write_time().time_since_epoch().count();
        // A 120-byte file becomes "120 <ticks>" and a folder "dir <ticks>". The time reveals a
        // rewrite that keeps the size, and a folder's time also shows that an entry was added and
        // removed again.
        state[fs::relative(entry.path(), root).string()] =
            (entry.is_regular_file() ? std::to_string(entry.file_size()) : std::string("dir")) + " " + std::to_string(when);
    }
    return state;
}

std::unique_ptr<TempDir> Installed::s_prefix;
CommandResult Installed::s_install;

TEST_F(Installed, EveryFileIsInPlace)
{
    for (const InstalledFile& file : installedFiles())
        EXPECT_TRUE(fs::is_regular_file(prefix() / file.path)) << file.path;
    // Masking with others_exec tests that one bit: a program only its owner could run would fail
    // here.
    for (const char* program : {"bin/quorvane", "bin/quorvane-zip"})
        EXPECT_NE(fs::status(prefix() / program).permissions() & fs::perms::others_exec, fs::perms::none) << program;
    const CommandResult valid = run("desktop-file-validate " + q(prefix() / "share/applications/quorvane.desktop"));
    EXPECT_EQ(valid.exitCode, 0) << valid.output;
}

TEST_F(Installed, ProgramDataIsBesideThePrograms)
{
    const std::vector<std::string> data = buildDataFiles();
    if (data.empty())
        GTEST_SKIP() << "this build has no data files (help, read-me)";
    for (const std::string& name : data)
        EXPECT_TRUE(fs::is_regular_file(prefix() / "share/quorvane" / name)) << name;
}

TEST_F(Installed, FileManagersOfferItForZipFiles)
{
    const fs::path applications = prefix() / "share/applications";
    // This writes mimeinfo.cache into the shared prefix, so later tests may find it there.
    const CommandResult r = run("update-desktop-database " + q(applications));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string cache = readFile(applications / "mimeinfo.cache");
    EXPECT_NE(cache.find("application/zip=quorvane.desktop;"), std::string::npos) << cache;
    EXPECT_NE(cache.find("application/x-zip-compressed=quorvane.desktop;"), std::string::npos) << cache;
}

TEST_F(Installed, IconThemeLookupFindsTheIcon)
{
    // pyxdg (python3-xdg) belongs to Debian's own Python.
    if (run("/usr/bin/python3 -c 'import xdg.IconTheme'").exitCode != 0)
        GTEST_SKIP() << "needs python3-xdg";
    for (const char* size : {"16", "48", "256"}) {
        // The theme's own description (index.theme) comes with the system's hicolor theme.
        const CommandResult r = run("XDG_DATA_DIRS=" + q(prefix() / "share") + ":/usr/share" +
                                    " /usr/bin/python3 -c 'import xdg.IconTheme as t; print(t.getIconPath(\"quorvane\", " + size +
                                    ", theme=\"hicolor\"))'");
        // For size "48" the expected line is share/icons/hicolor/48x48/apps/quorvane.png under the
        // prefix. The system theme is on the search path too, so the full path is compared.
        EXPECT_EQ(r.output, (prefix() / "share/icons/hicolor" / (std::string(size) + "x" + size) / "apps/quorvane.png").string() + "\n");
    }
}

TEST_F(Installed, ManFindsBothPages)
{
    for (const char* page : {"quorvane", "quorvane-zip"}) {
        // With -w man prints the page's location instead of showing it, and -M limits the search
        // to the installed tree.
        const CommandResult r = run("man -M " + q(prefix() / "share/man") + " -w " + page);
        EXPECT_EQ(r.output, (prefix() / "share/man/man1" / (std::string(page) + ".1.gz")).string() + "\n");
    }
}

TEST_F(Installed, BashCompletionLoadsOnDemand)
{
    if (!fs::exists("/usr/share/bash-completion/bash_completion"))
        GTEST_SKIP() << "needs bash-completion";
    // bash-completion looks in every data folder (XDG_DATA_DIRS, /usr/local/share and
    // /usr/share by default).
    const CommandResult r = run("XDG_DATA_DIRS=" + q(prefix() / "share") +
                                " bash -c '. /usr/share/bash-completion/bash_completion;"
                                " __load_completion quorvane-zip && complete -p quorvane-zip'");
    // `complete -p` runs only if loading succeeded, and prints the registered rule.
    EXPECT_EQ(r.output, "complete -F _quorvane_zip quorvane-zip\n");
}

TEST_F(Installed, CommandLineWorksOnARealArchive)
{
    if (!haveTool("zip"))
        GTEST_SKIP() << "needs zip";
    TempDir work;
    writeFile(work / "src/docs/a.txt", makeData(50000, 1));
    writeFile(work / "src/b.bin", makeData(30000, 2, false));
    // Zipping from inside src makes the entry names relative, docs/a.txt and b.bin, which the
    // listing and the extracted paths below rely on.
    ASSERT_EQ(run("cd " + q(work / "src") + " && zip -qr ../a.zip docs b.bin").exitCode, 0);
    const std::string cli = q(prefix() / "bin/quorvane-zip");
    EXPECT_EQ(run(cli + " --version").output, "quorvane-zip " QUORVANE_VERSION "\n");
    const CommandResult list = run(cli + " list " + q(work / "a.zip"));
    EXPECT_EQ(list.exitCode, 0) << list.output;
    // The tabs on both sides of the size pin the whole field, so 500001 would not match.
    EXPECT_NE(list.output.find("docs/a.txt\t50000\t"), std::string::npos) << list.output;
    EXPECT_EQ(run(cli + " test " + q(work / "a.zip")).exitCode, 0);
    EXPECT_EQ(run(cli + " extract " + q(work / "a.zip") + " " + q(work / "out")).exitCode, 0);
    // makeData is called again with the arguments used to write the source file, so this compares
    // content through the full round trip.
    EXPECT_EQ(readFile(work / "out/docs/a.txt"), makeData(50000, 1));
    EXPECT_EQ(readFile(work / "out/b.bin"), makeData(30000, 2, false));
}

TEST_F(Installed, WindowStartsAndFindsItsHelp)
{
    if (!haveTool("xvfb-run") || !haveTool("xdotool") || !haveTool("openbox"))
        GTEST_SKIP() << "needs xvfb-run, xdotool and openbox";
    EXPECT_EQ(run(q(prefix() / "bin/quorvane") + " --version").output, "quorvane " QUORVANE_VERSION "\n");
    TempDir scratch;
    // Taken after the --version run and right before the script, so changes made by earlier tests
    // do not count.
    const auto before = treeState(prefix());
    const fs::path script = fs::path(QUORVANE_SOURCE_DIR) / "tests/package/installed-window.sh";
    const CommandResult r = run("bash " + q(script) + " " + q(prefix()) + " " + q(scratch.path()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Nothing under the prefix is written, whoever runs the program (the prefix is
    // writable here, as /usr is for root).
    EXPECT_EQ(treeState(prefix()), before);
    // rfind with position 0 can match only at the start, so this is a prefix test. It is fatal
    // because the substr below relies on those ten characters being there.
    ASSERT_EQ(r.output.rfind("window up\n", 0), 0u) << r.output;
    if (!hasHelpCollection(buildDataFiles()))
        GTEST_SKIP() << "this build makes no help collection";
    // The help it opened is the program's working copy of the installed one in its cache
    // folder: never the installed files themselves, never the build tree's.
    const std::string opened = r.output.substr(std::string("window up\n").size());
    EXPECT_NE(opened.find(".qhc\n"), std::string::npos) << r.output;
    std::istringstream lines(opened);
    for (std::string file; std::getline(lines, file);) {
        // The added "/" keeps a sibling such as "cache2" from passing as the cache folder. Every
        // line after the first must be a path inside it.
        EXPECT_EQ(file.rfind((scratch / "cache").string() + "/", 0), 0u) << file;
    }
}

} // namespace
} // namespace quorvane::test
