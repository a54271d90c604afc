// quorvane-zip add, delete, comment ARCHIVE TEXT and touch, end to end.

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quorvane::test {
namespace {

// Runs the program and waits for it; paths in `arguments` have to be quoted already.
CommandResult zipCli(const std::string& arguments)
{
    return run(std::string(QUORVANE_ZIP_CLI) + " " + arguments);
}

// Cuts the output of list into lines and keeps what is before the first tab of each, in the order
// printed. A line without a tab is kept whole, so an error message turns up as a name and spoils
// the comparison in the test.
std::vector<std::string> listedNames(const fs::path& archive)
{
    const CommandResult r = zipCli("list " + shellQuote(archive.string()));
    std::vector<std::string> names;
    std::size_t pos = 0;
    while (pos < r.output.size()) {
        const auto end = r.output.find('\n', pos);
        const std::string line = r.output.substr(pos, end - pos);
        names.push_back(line.substr(0, line.find('\t')));
        // Has to come before the step to the next line: npos + 1 wraps round to 0, and the loop
        // would start over from the first line without end.
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    return names;
}

// A plain struct and not a gtest fixture, so that a test can make a new one for each case of a
// loop, with an empty directory every time.
struct CliFixture {
    TempDir tmp;
    // Initialised from `tmp`, which must therefore be declared first.
    fs::path archive = tmp / "a.zip";
    std::string q(const std::string& name) const { return shellQuote((tmp / name).string()); }
    std::string a() const { return shellQuote(archive.string()); }
};

TEST(CliAdd, AddsListsDeletesAndUpdates)
{
    CliFixture f;
    writeFile(f.tmp / "one.txt", makeData(5000, 1));
    writeFile(f.tmp / "two.txt", "two");
    CommandResult r = zipCli("add -v --no-paths " + f.a() + " " + f.q("one.txt") + " " + f.q("two.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Adding \"one.txt\"."), std::string::npos) << r.output;
    EXPECT_EQ(listedNames(f.archive), (std::vector<std::string>{"one.txt", "two.txt"}));

    // one.txt has not changed since it was added, so --update passes it over, says so because of
    // -v, and still succeeds.
    r = zipCli("add -v --update --no-paths " + f.a() + " " + f.q("one.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("file is already up to date."), std::string::npos) << r.output;

    r = zipCli("delete -v " + f.a() + " one.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Deleting \"one.txt\"."), std::string::npos) << r.output;
    EXPECT_EQ(listedNames(f.archive), std::vector<std::string>{"two.txt"});
}

// Names that find no entry are named on stderr and the command fails, as zip -d and
// unzip do; the names that were found are removed or extracted all the same. A name with
// "\\" between folders finds the entry shown with "/".
TEST(CliNames, DeleteAndExtractSayWhatTheyDidNotFind)
{
    // `left` is what list must show afterwards; for extract that is always both entries.
    struct Case {
        const char* command;
        const char* names;
        int exitCode;
        const char* stderrHas;
        std::vector<std::string> left;
    };
    // The second row mixes a missing name with a present one: the exit code is 1, yet two.txt is
    // gone. The single quotes keep the shell from removing the backslash in d\one.txt.
    const Case cases[] = {
        {"delete", "nothing.txt", 1, "nothing.txt: file not found.", {"d/one.txt", "two.txt"}},
        {"delete", "nothing.txt two.txt", 1, "nothing.txt: file not found.", {"d/one.txt"}},
        {"delete", "'d\\one.txt'", 0, "", {"two.txt"}},
        {"extract", "nothing.txt", 1, "nothing.txt: file not found.", {"d/one.txt", "two.txt"}},
        {"extract", "'d\\one.txt'", 0, "", {"d/one.txt", "two.txt"}},
    };
    for (const Case& c : cases) {
        // New for each case, because delete changes the archive the next case would start from.
        CliFixture f;
        writeFile(f.tmp / "d/one.txt", "one");
        writeFile(f.tmp / "two.txt", "two");
        ASSERT_EQ(run("cd " + shellQuote(f.tmp.path().string()) + " && " + QUORVANE_ZIP_CLI + " add " + f.a() +
                      " d/one.txt two.txt")
                      .exitCode,
                  0);
        // extract takes its destination between the archive and the names; delete has none, and a
        // path there would be read as one more name.
        const std::string target = std::string(c.command) == "extract" ? " " + f.q("out") : "";
        const CommandResult r = zipCli(std::string(c.command) + " " + f.a() + target + " " + c.names);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.command << " " << c.names << "\n" << r.output;
        if (*c.stderrHas) {
            EXPECT_NE(r.output.find(c.stderrHas), std::string::npos) << r.output;
        }
        EXPECT_EQ(listedNames(f.archive), c.left) << c.command << " " << c.names;
        if (c.exitCode == 0 && std::string(c.command) == "extract") {
            EXPECT_EQ(readFile(f.tmp / "out/d/one.txt"), "one");
        }
    }
}

TEST(CliAdd, OptionsReachTheEngine)
{
    CliFixture f;
    writeFile(f.tmp / "d/x.txt", makeData(20000, 2));
    writeFile(f.tmp / "d/.h", "hidden");
    writeFile(f.tmp / "d/keep.raw", makeData(20000, 3));
    // Many options in one run. The checks below cover --recurse and --hidden by the names, --move
    // by the vanished file and --password by the two test runs; the others have to be accepted and
    // leave a readable archive.
    CommandResult r = zipCli("add --recurse --hidden --level 0 --store-ext .raw --password pw --move --temp-file " +
                             f.a() + " " + f.q("d"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Without --no-paths the entries carry the full path less its leading slash, which substr(1)
    // removes: /tmp/x/d gives "tmp/x/d/".
    const std::string prefix = (f.tmp / "d").string().substr(1) + "/";
    EXPECT_EQ(listedNames(f.archive), (std::vector<std::string>{prefix + ".h", prefix + "keep.raw", prefix + "x.txt"}));
    EXPECT_FALSE(fs::exists(f.tmp / "d/x.txt"));   // --move
    EXPECT_EQ(zipCli("test --password pw " + f.a()).exitCode, 0);
    EXPECT_NE(zipCli("test --password wrong " + f.a()).exitCode, 0);
}

TEST(CliAdd, SplitSizesWithSuffixes)
{
    // 64k is the same size as 65536, so both must split alike. The last three are an unknown
    // suffix, a size of nothing and a suffix without a number.
    const struct {
        const char* size;
        bool valid;
    } cases[] = {{"65536", true}, {"64k", true}, {"1m", true}, {"1G", true}, {"12x", false}, {"0", false}, {"k", false}};
    for (const auto& c : cases) {
        CliFixture f;
        writeFile(f.tmp / "r.bin", makeData(200000, 4, false));
        const CommandResult r = zipCli(std::string("add --no-paths --split ") + c.size + " " + f.a() + " " + f.q("r.bin"));
        // A size that cannot be used is refused as a mistake in the command line, with 2.
        EXPECT_EQ(r.exitCode, c.valid ? 0 : 2) << c.size << r.output;
        if (!c.valid)
            continue;
        // The 200000 bytes do not fit into one part of 65536 but easily into 1m or 1G, so the
        // first part, a.z01, may exist for the two small sizes alone.
        EXPECT_EQ(fs::exists(f.tmp / "a.z01"), std::string(c.size) == "65536" || std::string(c.size) == "64k") << c.size;
        // list is given a.zip and must still find the entry when the archive is in parts.
        EXPECT_EQ(listedNames(f.archive), std::vector<std::string>{"r.bin"}) << c.size;
    }
}

TEST(CliAdd, ErrorsAreReportedWithTheEngineMessage)
{
    CliFixture f;
    writeFile(f.tmp / "x/same.txt", "1");
    writeFile(f.tmp / "y/same.txt", "2");
    // Without their folders both files would be stored as "same.txt", so the engine refuses, and
    // its error number and text must come through unchanged.
    const CommandResult r = zipCli("add --no-paths " + f.a() + " " + f.q("x/same.txt") + " " + f.q("y/same.txt"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("quorvane-zip: error 370: Names repeated in archive after discarding pathnames."),
              std::string::npos)
        << r.output;
    // No files to add and a level out of range are caught as wrong usage, hence 2 and not the 1
    // above.
    EXPECT_EQ(zipCli("add " + f.a()).exitCode, 2);
    EXPECT_EQ(zipCli("add --level 12 " + f.a() + " " + f.q("x/same.txt")).exitCode, 2);
}

TEST(CliComment, SetAndPrinted)
{
    CliFixture f;
    writeFile(f.tmp / "one.txt", "1");
    ASSERT_EQ(zipCli("add --no-paths " + f.a() + " " + f.q("one.txt")).exitCode, 0);
    // The bytes e2 9c 93 are a check mark in UTF-8. They go in through the command line and must
    // come out the same, with a line break added by the printing.
    CommandResult r = zipCli("comment " + f.a() + " " + shellQuote("Our archive \xe2\x9c\x93"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    r = zipCli("comment " + f.a());
    EXPECT_EQ(r.output, "Our archive \xe2\x9c\x93\n");
}

TEST(CliTouch, SetsTheArchiveDateOrSays380)
{
    CliFixture f;
    writeFile(f.tmp / "one.txt", "1");
    // Gives the only file a known time far from now, so that the archive, which was just written,
    // cannot have it by chance. It is an even second, which ZIP's two-second DOS times can hold.
    ASSERT_EQ(run("touch -d @1600000000 " + f.q("one.txt")).exitCode, 0);
    ASSERT_EQ(zipCli("add --no-paths " + f.a() + " " + f.q("one.txt")).exitCode, 0);
    ASSERT_EQ(zipCli("touch " + f.a()).exitCode, 0);
    struct stat st {};
    ASSERT_EQ(::stat(f.archive.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1600000000);

    // With its last entry gone the archive has no date left to take, so touch fails.
    ASSERT_EQ(zipCli("delete " + f.a() + " one.txt").exitCode, 0);
    const CommandResult r = zipCli("touch " + f.a());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("error 380"), std::string::npos) << r.output;
}

} // namespace
} // namespace quorvane::test
