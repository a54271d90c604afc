// The options the file managers' actions run: extract --here and --new-folder (each
// archive beside itself, never over an existing file), add --new-archive (a new archive
// beside the first file, named after it, with relative names), and "--" ending the
// options of every command.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace quorvane::test {
namespace {

std::string cli(const std::string& args) { return shellQuote(QUORVANE_ZIP_CLI) + " " + args; }
std::string q(const fs::path& path) { return shellQuote(path.string()); }

// The names an archive lists, sorted.
std::set<std::string> listed(const fs::path& archive)
{
    const CommandResult r = run(cli("list -- " + q(archive)) + " | cut -f1");
    std::set<std::string> names;
    std::size_t pos = 0;
    while (pos < r.output.size()) {
        const auto end = r.output.find('\n', pos);
        names.insert(r.output.substr(pos, end - pos));
        pos = end == std::string::npos ? r.output.size() : end + 1;
    }
    return names;
}

// An archive holding a.txt and docs/b.txt, made by the command line in `folder`.
void makeArchive(const fs::path& folder, const std::string& name)
{
    TempDir src;
    writeFile(src / "a.txt", "alpha");
    writeFile(src / "docs" / "b.txt", "beta");
    const CommandResult r = run("cd " + q(src.path()) + " && " + cli("add --recurse -- " + q(folder / name) + " a.txt docs"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

TEST(ExtractHere, ExtractsEachArchiveBesideItselfAndKeepsExistingFiles)
{
    TempDir work;
    fs::create_directories(work / "one");
    fs::create_directories(work / "two");
    makeArchive(work / "one", "first.zip");
    makeArchive(work / "two", "second.zip");
    writeFile(work / "two" / "a.txt", "mine");
    const CommandResult r = run(cli("extract --here " + q(work / "one/first.zip") + " " + q(work / "two/second.zip")));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(readFile(work / "one/a.txt"), "alpha");
    EXPECT_EQ(readFile(work / "one/docs/b.txt"), "beta");
    EXPECT_EQ(readFile(work / "two/a.txt"), "mine");   // never over an existing file
    EXPECT_EQ(readFile(work / "two/docs/b.txt"), "beta");
}

TEST(ExtractToNewFolder, MakesAFreshFolderNamedAfterTheArchiveEveryTime)
{
    TempDir work;
    makeArchive(work.path(), "photos.zip");
    fs::create_directories(work / "photos (2)");   // taken: the next one is (3)
    for (int i = 0; i < 2; ++i) {
        const CommandResult r = run("cd " + q(work.path()) + " && " + cli("extract --new-folder photos.zip"));
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    EXPECT_EQ(readFile(work / "photos/a.txt"), "alpha");
    EXPECT_TRUE(fs::is_empty(work / "photos (2)"));
    EXPECT_EQ(readFile(work / "photos (3)/docs/b.txt"), "beta");
}

TEST(ExtractToNewFolder, LeavesNoEmptyFolderWhenTheArchiveCannotBeRead)
{
    TempDir work;
    writeFile(work / "broken.zip", "not an archive");
    const CommandResult r = run(cli("extract --new-folder " + q(work / "broken.zip")));
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_FALSE(fs::exists(work / "broken"));
}

TEST(ExtractBeside, UsageErrors)
{
    EXPECT_EQ(run(cli("extract --here --new-folder a.zip")).exitCode, 2);
    EXPECT_EQ(run(cli("extract --here")).exitCode, 2);
    EXPECT_EQ(run(cli("extract --new-folder --overwrite sometimes a.zip")).exitCode, 2);
}

TEST(CompressToZip, NewArchiveBesideTheFirstWithRelativeNames)
{
    TempDir work;
    writeFile(work / "sel/photos/x.jpg", "x");
    writeFile(work / "sel/photos/.hidden", "h");
    writeFile(work / "sel/notes.txt", "n");
    writeFile(work / "sel/photos.zip", "taken");
    // Started from elsewhere, as a file manager does.
    const CommandResult r =
        run("cd / && " + cli("add --recurse --hidden --new-archive -- " + q(work / "sel/photos") + " " + q(work / "sel/notes.txt")));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(readFile(work / "sel/photos.zip"), "taken");
    EXPECT_EQ(listed(work / "sel/photos (2).zip"), (std::set<std::string>{"notes.txt", "photos/.hidden", "photos/x.jpg"}));

    // A file gives its name without its extension.
    const CommandResult file = run(cli("add --new-archive " + q(work / "sel/notes.txt")));
    ASSERT_EQ(file.exitCode, 0) << file.output;
    EXPECT_EQ(listed(work / "sel/notes.zip"), (std::set<std::string>{"notes.txt"}));
}

// "--" ends the options of every command: a name that begins with "-" is a name.
struct DashCase {
    const char* name;
    const char* arguments;   // ARCHIVE stands for the archive "-x.zip"
    int exitCode;
};

void PrintTo(const DashCase& c, std::ostream* os) { *os << c.name; }

const DashCase kDashCases[] = {
    {"List", "list -- -x.zip", 0},
    {"Test", "test -- -x.zip", 0},
    {"Extract", "extract -- -x.zip out -a.txt", 0},
    {"ExtractHere", "extract --here -- -x.zip", 0},
    {"Add", "add -- -x.zip -b.txt", 0},
    {"Delete", "delete -- -x.zip -a.txt", 0},
    {"Comment", "comment -- -x.zip -text", 0},
    {"Fix", "fix -- -x.zip", 0},
    {"Touch", "touch -- -x.zip", 0},
    {"WithoutItAnOption", "list -x.zip", 2},
};

class DashNames : public ::testing::TestWithParam<DashCase> {};

TEST_P(DashNames, AreNamesAfterTheEndOfOptions)
{
    TempDir work;
    writeFile(work / "-a.txt", "a");
    writeFile(work / "-b.txt", "b");
    ASSERT_EQ(run("cd " + q(work.path()) + " && " + cli("add ./-x.zip ./-a.txt")).exitCode, 0);
    const CommandResult r = run("cd " + q(work.path()) + " && " + cli(GetParam().arguments));
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.output;
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, DashNames, ::testing::ValuesIn(kDashCases),
                         [](const ::testing::TestParamInfo<DashCase>& info) { return info.param.name; });

} // namespace
} // namespace quorvane::test
