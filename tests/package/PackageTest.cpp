// The Debian package that `scripts/package` makes: its control fields and its files.
#include "InstalledFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvane::test {
namespace {

const fs::path kBuild = QUORVANE_BUILD_DIR;

class DebianPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_out = std::make_unique<TempDir>();
        s_cpack = run("cd " + shellQuote(kBuild.string()) + " && cpack -G DEB -B " + shellQuote(s_out->path().string()));
        for (const auto& entry : fs::directory_iterator(s_out->path()))
            if (entry.path().extension() == ".deb")
                s_deb = entry.path();
    }
    static void TearDownTestSuite() { s_out.reset(); }
    void SetUp() override
    {
        ASSERT_EQ(s_cpack.exitCode, 0) << s_cpack.output;
        ASSERT_FALSE(s_deb.empty()) << s_cpack.output;
    }

    static std::unique_ptr<TempDir> s_out;
    static CommandResult s_cpack;
    static fs::path s_deb;
};

std::unique_ptr<TempDir> DebianPackage::s_out;
CommandResult DebianPackage::s_cpack;
fs::path DebianPackage::s_deb;

// One test, as making the package takes most of its time.
TEST_F(DebianPackage, HoldsEveryInstalledFileAndRuns)
{
    EXPECT_EQ(s_deb.filename().string().rfind("quorvane_" QUORVANE_VERSION "_", 0), 0u) << s_deb;
    const std::string deb = shellQuote(s_deb.string());
    {
        SCOPED_TRACE("dpkg-deb --info");
        const CommandResult info = run("dpkg-deb --info " + deb);
        ASSERT_EQ(info.exitCode, 0) << info.output;
        for (const char* field : {"Package: quorvane", "Version: " QUORVANE_VERSION, "Section: utils"})
            EXPECT_NE(info.output.find(std::string("\n ") + field + "\n"), std::string::npos) << field << info.output;
        const CommandResult depends = run("dpkg-deb --field " + deb + " Depends");
        for (const char* package : {"libc6", "libqt6widgets6", "libqt6svg6", "libqt6keychain1", "libdeflate0", "libssl3"})
            EXPECT_NE(depends.output.find(package), std::string::npos) << package << " in " << depends.output;
    }
    {
        SCOPED_TRACE("dpkg-deb --contents");
        const CommandResult contents = run("dpkg-deb --contents " + deb);
        ASSERT_EQ(contents.exitCode, 0) << contents.output;
        for (const std::string& file : installedFiles())
            EXPECT_NE(contents.output.find(" ./usr/" + file + "\n"), std::string::npos) << file;
        for (const std::string& name : buildDataFiles())
            EXPECT_NE(contents.output.find(" ./usr/share/quorvane/" + name + "\n"), std::string::npos) << name;
        EXPECT_EQ(contents.output.find("/usr/local/"), std::string::npos);
    }
    {
        SCOPED_TRACE("the unpacked programs");
        TempDir root;
        ASSERT_EQ(run("dpkg-deb -x " + deb + " " + shellQuote(root.path().string())).exitCode, 0);
        EXPECT_EQ(run(shellQuote((root / "usr/bin/quorvane-zip").string()) + " --version").output,
                  "quorvane-zip " QUORVANE_VERSION "\n");
        EXPECT_EQ(run("env -u DISPLAY " + shellQuote((root / "usr/bin/quorvane").string()) + " --version").output,
                  "quorvane " QUORVANE_VERSION "\n");
    }
}

} // namespace
} // namespace quorvane::test
