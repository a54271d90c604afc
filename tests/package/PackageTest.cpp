// The Debian packages that `scripts/package` makes: quorvane-zip (the command line, without
// Qt) and quorvane (the window), their control fields and files, lintian finding nothing
// to warn about, and programs built with Debian's hardening.
#include "InstalledFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace quorvane::test {
namespace {

const fs::path kBuild = QUORVANE_BUILD_DIR;
const std::string kVersion = std::string(QUORVANE_VERSION) + "-1";

class DebianPackages : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_out = std::make_unique<TempDir>();
        s_cpack = run("cd " + shellQuote(kBuild.string()) + " && cpack -G DEB -B " + shellQuote(s_out->path().string()));
        for (const auto& entry : fs::directory_iterator(s_out->path()))
            if (entry.path().extension() == ".deb") {
                const std::string name = entry.path().filename().string();
                s_debs[name.substr(0, name.find('_'))] = entry.path();
            }
        s_root = std::make_unique<TempDir>();
        for (const auto& [package, deb] : s_debs)
            run("dpkg-deb -x " + shellQuote(deb.string()) + " " + shellQuote(s_root->path().string()));
    }
    static void TearDownTestSuite()
    {
        s_out.reset();
        s_root.reset();
        s_debs.clear();
    }
    void SetUp() override
    {
        ASSERT_EQ(s_cpack.exitCode, 0) << s_cpack.output;
        ASSERT_EQ(s_debs.size(), 2u) << s_cpack.output;
        ASSERT_TRUE(s_debs.count("quorvane") && s_debs.count("quorvane-zip")) << s_cpack.output;
    }

    static std::string deb(const std::string& package) { return shellQuote(s_debs.at(package).string()); }
    static std::string field(const std::string& package, const std::string& name)
    {
        return run("dpkg-deb --field " + deb(package) + " " + name).output;
    }
    static fs::path unpacked() { return s_root->path(); }

    void checkControlFields();
    void checkFiles();
    void checkLintian();
    void checkHardening();

    static std::unique_ptr<TempDir> s_out, s_root;
    static CommandResult s_cpack;
    static std::map<std::string, fs::path> s_debs;
};

std::unique_ptr<TempDir> DebianPackages::s_out;
std::unique_ptr<TempDir> DebianPackages::s_root;
CommandResult DebianPackages::s_cpack;
std::map<std::string, fs::path> DebianPackages::s_debs;

void DebianPackages::checkControlFields()
{
    for (const auto& [package, path] : s_debs) {
        SCOPED_TRACE(package);
        EXPECT_EQ(path.filename().string().rfind(package + "_" + kVersion + "_", 0), 0u) << path;
        EXPECT_EQ(field(package, "Package"), package + "\n");
        EXPECT_EQ(field(package, "Version"), kVersion + "\n");
        EXPECT_EQ(field(package, "Section"), "utils\n");
        // "NAME <ADDRESS>"
        const std::string maintainer = field(package, "Maintainer");
        EXPECT_NE(maintainer.find(" <"), std::string::npos) << maintainer;
        EXPECT_NE(maintainer.find("@"), std::string::npos) << maintainer;
        // Only a real home page would do; there is none.
        EXPECT_EQ(run("dpkg-deb --info " + deb(package)).output.find("Homepage:"), std::string::npos);

    }
    // The command line: the system's C++ runtime and the engine's libraries, and no Qt.
    const std::string cliDepends = field("quorvane-zip", "Depends");
    for (const char* library : {"libc6", "libstdc++6", "libdeflate0", "libssl3", "libzstd1", "libuchardet0"})
        EXPECT_NE(cliDepends.find(library), std::string::npos) << library << " in " << cliDepends;
    EXPECT_EQ(cliDepends.find("qt6"), std::string::npos) << cliDepends;
    // The description as written (the build once turned its blanks into list separators).
    EXPECT_NE(field("quorvane", "Description").find("actions Extract Here, Extract to Folder and Compress to ZIP"),
              std::string::npos);
    // The window, and quorvane-zip for its file-manager actions.
    const std::string windowDepends = field("quorvane", "Depends");
    for (const std::string& library : std::vector<std::string>{"libqt6widgets6", "libqt6svg6", "libqt6keychain1",
                                                                "libqt6sql6-sqlite", "quorvane-zip (= " + kVersion + ")"})
        EXPECT_NE(windowDepends.find(library), std::string::npos) << library << " in " << windowDepends;
}

void DebianPackages::checkFiles()
{
    std::map<std::string, std::string> contents;
    for (const auto& [package, path] : s_debs) {
        const CommandResult listing = run("dpkg-deb --contents " + deb(package));
        ASSERT_EQ(listing.exitCode, 0) << listing.output;
        contents[package] = listing.output;
        EXPECT_EQ(listing.output.find("/usr/local/"), std::string::npos);
        // Caches are the package manager's triggers' to make, never a package's files.
        EXPECT_EQ(listing.output.find("mimeinfo.cache"), std::string::npos);
        EXPECT_EQ(listing.output.find("icon-theme.cache"), std::string::npos);
    }
    for (const InstalledFile& file : installedFiles()) {
        for (const auto& [package, listing] : contents) {
            const bool holds = listing.find(" ./usr/" + file.path + "\n") != std::string::npos;
            EXPECT_EQ(holds, package == file.package) << package << ": " << file.path;
        }
    }
    for (const std::string& name : buildDataFiles())
        EXPECT_NE(contents["quorvane"].find(" ./usr/share/quorvane/" + name + "\n"), std::string::npos) << name;
    EXPECT_EQ(contents["quorvane-zip"].find("share/quorvane/"), std::string::npos);
}

void DebianPackages::checkLintian()
{
    if (!haveTool("lintian"))
        return;
    // Informational tags are shown but do not fail.
    const CommandResult r = run("lintian --fail-on error,warning --display-info " + deb("quorvane-zip") + " " + deb("quorvane"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.rfind("E: ", 0) != 0 && line.rfind("W: ", 0) != 0) << line;
}

void DebianPackages::checkHardening()
{
    for (const char* program : {"usr/bin/quorvane-zip", "usr/bin/quorvane"}) {
        SCOPED_TRACE(program);
        const std::string path = shellQuote((unpacked() / program).string());
        if (haveTool("hardening-check")) {
            // PIE, stack protector, fortified functions, read-only relocations, bound now.
            // Control-flow protection is checked below: hardening-check looks for the
            // program's IBT/SHSTK mark, which no program linked on Debian 12 gets (its C
            // start-up files carry no such mark; /usr/bin/ls has none either).
            const CommandResult r = run("hardening-check --nocfprotection " + path);
            EXPECT_EQ(r.exitCode, 0) << r.output;
        }
        // -fcf-protection: functions begin with an end-branch instruction.
        const CommandResult branches = run("objdump --disassemble --no-show-raw-insn " + path + " | grep -c endbr64");
        EXPECT_GT(std::atoi(branches.output.c_str()), 1000) << branches.output;
        const CommandResult sections = run("readelf --wide --section-headers " + path);
        EXPECT_EQ(sections.output.find(" .comment "), std::string::npos) << sections.output;
        EXPECT_EQ(sections.output.find(" .debug_info "), std::string::npos);
        const CommandResult dynamic = run("readelf --wide --dynamic " + path);
        EXPECT_NE(dynamic.output.find("BIND_NOW"), std::string::npos) << dynamic.output;
    }
    EXPECT_EQ(run(shellQuote((unpacked() / "usr/bin/quorvane-zip").string()) + " --version").output,
              "quorvane-zip " QUORVANE_VERSION "\n");
    EXPECT_EQ(run("env -u DISPLAY " + shellQuote((unpacked() / "usr/bin/quorvane").string()) + " --version").output,
              "quorvane " QUORVANE_VERSION "\n");
}

// One test, as making the packages takes most of its time (every test would make them anew).
TEST_F(DebianPackages, FieldsFilesLintianAndHardening)
{
    {
        SCOPED_TRACE("control fields");
        checkControlFields();
    }
    {
        SCOPED_TRACE("files");
        checkFiles();
    }
    {
        SCOPED_TRACE("lintian (errors and warnings fail; no overrides but those installed, each with its reason)");
        checkLintian();
    }
    {
        SCOPED_TRACE("hardening");
        checkHardening();
    }
}

} // namespace
} // namespace quorvane::test
