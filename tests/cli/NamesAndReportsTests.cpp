// quorvane-zip: names stored as given, failing entries named without -v, control
// characters in names shown escaped, and the counts and advice of fix.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorvane::test {
namespace {

// These tests run the command line on small archives and compare its exit code and its exact
// wording. Some archives are made by the tool itself, others by zip or Python, and several are
// then changed byte by byte to imitate damage. Tests that need zip or python3 are skipped where it
// isn't installed. Most checks look at the combined output text, so a change of wording in the
// tool has to be matched here.
std::string cli(const std::string& args) { return std::string(QUORVANE_ZIP_CLI) + " " + args; }

TEST(CliNames, AddStoresNamesRelativeToTheCurrentFolder)
{
    TempDir work;
    fs::create_directories(work / "src" / "top" / "sub");
    writeFile(work / "src" / "top" / "a.txt", "a");
    writeFile(work / "src" / "top" / "sub" / "b.txt", "b");
    writeFile(work / "c.txt", "c");
    const fs::path archive = work / "r.zip";
    // Run from src, "top" brings in top/a.txt and top/sub/b.txt. The path ./top/../top/a.txt
    // reduces to top/a.txt, which is already there and must be listed once, and ../c.txt loses its
    // leading ".." and becomes c.txt.
    const CommandResult r = run("cd " + shellQuote((work / "src").string()) + " && " +
                                cli("add --recurse " + shellQuote(archive.string()) + " top ./top/../top/a.txt ../c.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const CommandResult listed = run(cli("list " + shellQuote(archive.string())) + " | cut -f1 | sort");
    EXPECT_EQ(listed.output, "c.txt\ntop/a.txt\ntop/sub/b.txt\n");
}

// An archive with one intact entry and one whose data no longer matches its CRC. Each test gets a
// fresh copy, so fix may rewrite it without affecting the others.
struct DamagedArchive : ::testing::Test {
    TempDir work;
    fs::path archive = work / "d.zip";
    void SetUp() override
    {
        if (!haveTool("zip"))
            GTEST_SKIP() << "zip is not installed";
        writeFile(work / "good.txt", makeData(3000, 1));
        writeFile(work / "bad.txt", "the data that will be changed\n");
        // The -0 option stores the files uncompressed, so the text of bad.txt can be found in the
        // archive's raw bytes below.
        ASSERT_EQ(run("cd " + shellQuote(work.path().string()) + " && zip -q0 d.zip good.txt bad.txt").exitCode, 0);
        std::string bytes = readFile(archive);
        // Replacing one letter by another keeps all sizes and offsets valid, so the CRC is the
        // only thing that fails.
        bytes[bytes.find("the data")] = 'T';
        writeFile(archive, bytes);
    }
};

TEST_F(DamagedArchive, TestAndExtractNameEachFailingEntryWithoutVerbose)
{
    const CommandResult tested = run(cli("test " + shellQuote(archive.string())));
    EXPECT_EQ(tested.exitCode, 1);
    EXPECT_NE(tested.output.find("bad.txt: CRC does not check out.\n"), std::string::npos) << tested.output;
    // The intact entry must stay unmentioned: without -v only failures are named.
    EXPECT_EQ(tested.output.find("good.txt"), std::string::npos) << tested.output;
    const CommandResult extracted = run(cli("extract " + shellQuote(archive.string()) + " " + shellQuote((work / "out").string())));
    EXPECT_EQ(extracted.exitCode, 1);
    EXPECT_NE(extracted.output.find("bad.txt: CRC does not check out.\n"), std::string::npos) << extracted.output;
}

TEST_F(DamagedArchive, FixTellsWhatItKeptAndLost)
{
    const CommandResult fixed = run(cli("fix " + shellQuote(archive.string())));
    // Losing an entry doesn't make fix fail: with one entry kept and one lost it still exits with
    // 0.
    EXPECT_EQ(fixed.exitCode, 0) << fixed.output;
    EXPECT_NE(fixed.output.find("1 entry kept, 1 could not be recovered."), std::string::npos) << fixed.output;
}

TEST(CliFix, TooDamagedForTheNormalFormPointsToTheAggressiveOne)
{
    if (!haveTool("zip"))
        GTEST_SKIP() << "zip is not installed";
    TempDir work;
    writeFile(work / "one.txt", makeData(3000, 1));
    writeFile(work / "two.txt", makeData(2000, 2));
    const fs::path archive = work / "d.zip";
    ASSERT_EQ(run("cd " + shellQuote(work.path().string()) + " && zip -q d.zip one.txt two.txt").exitCode, 0);
    std::string bytes = readFile(archive);
    // PK\x01\x02 is the signature of a central directory record. Cutting at the first one also
    // removes the end record behind it, while both local headers and their data stay. That is what
    // lets the aggressive form recover two entries.
    bytes.resize(bytes.find("PK\x01\x02"));   // the directory cut away
    writeFile(archive, bytes);
    const CommandResult normal = run(cli("fix " + shellQuote(archive.string())));
    EXPECT_EQ(normal.exitCode, 1);
    // Equality, not a search, so that nothing else may be printed beside the error and its advice.
    EXPECT_EQ(normal.output, "quorvane-zip: error 110: The specified Zip file is too corrupted to be fixed. "
                             "Try fix --aggressive on it.\n");
    const CommandResult aggressive = run(cli("fix --aggressive " + shellQuote(archive.string())));
    EXPECT_EQ(aggressive.exitCode, 0) << aggressive.output;
    EXPECT_EQ(aggressive.output, "2 entries kept, 0 could not be recovered.\n");

    // Beyond repair: the aggressive form has no further advice.
    writeFile(archive, bytes.substr(0, 40));
    // The archive was just overwritten with the first 40 bytes of the cut copy held in memory, not
    // of the repaired file. A local header takes 30 bytes and the name one.txt 7, which leaves 3
    // bytes, so no complete entry remains.
    const CommandResult hopeless = run(cli("fix --aggressive " + shellQuote(archive.string())));
    EXPECT_EQ(hopeless.exitCode, 1);
    // The line break right after "fixed." is part of the searched text, which proves that no
    // advice follows on that line.
    EXPECT_NE(hopeless.output.find("quorvane-zip: error 110: The specified Zip file is too corrupted to be fixed.\n"),
              std::string::npos)
        << hopeless.output;
}

TEST(CliNames, ControlCharactersInNamesAreEscaped)
{
    if (!haveTool("python3"))
        GTEST_SKIP() << "python3 is not installed";
    TempDir work;
    const fs::path archive = work / "c.zip";
    // The doubled backslashes reach Python as escapes, and Python turns them into the real control
    // characters in the names.
    const CommandResult made = run("python3 -c \"import zipfile, sys; z = zipfile.ZipFile(sys.argv[1], 'w');"
                                   " [z.writestr(n, 'x') for n in ['tab\\there', 'line\\nforged\\t1\\t1', 'esc\\x1b[31mred',"
                                   " 'c1\\u009bx', 'plain']]\" " + shellQuote(archive.string()));
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const CommandResult listed = run(cli("list " + shellQuote(archive.string())) + " 2>/dev/null");
    EXPECT_EQ(listed.exitCode, 0);
    // Five entries must give five lines. A raw line break in the second name would add a sixth
    // that looks like an entry of its own.
    EXPECT_EQ(std::count(listed.output.begin(), listed.output.end(), '\n'), 5) << listed.output;
    EXPECT_EQ(listed.output.find('\x1b'), std::string::npos);
    // The tab at the end of each expected text is the column separator, so the name must end
    // there. Caret notation adds 0x40 to the code: tab, 0x09, becomes ^I, and escape, 0x1B,
    // becomes ^[.
    EXPECT_NE(listed.output.find("tab^Ihere\t"), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("line^Jforged^I1^I1\t"), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("esc^[[31mred\t"), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("c1\\u009Bx\t"), std::string::npos) << listed.output;
    const CommandResult verbose = run(cli("test -v " + shellQuote(archive.string())));
    EXPECT_EQ(verbose.output.find('\x1b'), std::string::npos);
    EXPECT_NE(verbose.output.find("Testing \"line^Jforged^I1^I1\"."), std::string::npos) << verbose.output;
}

// Characters that reorder a line or break it, in names, and the terminal's escape
// sequences in a comment (clipboard write, title change, screen clear): all written
// visibly; a comment's own line breaks stay line breaks.
TEST(CliNames, BidirectionalAndLineSeparatorsInNamesAndSequencesInCommentsAreEscaped)
{
    if (!haveTool("python3"))
        GTEST_SKIP() << "python3 is not installed";
    TempDir work;
    const fs::path archive = work / "b.zip";
    const CommandResult made = run(
        "python3 -c \"import zipfile, sys; z = zipfile.ZipFile(sys.argv[1], 'w');"
        " z.comment = b'line one\\r\\nclip \\x1b]52;c;cHduZWQ=\\x07 title \\x1b]0;owned\\x07 clear \\x1b[2J\\x1bc end\\n\\xe2\\x80\\xaeevil';"
        " [z.writestr(n, 'x') for n in ['safe \\u202eexe.gnp', 'a\\u2028b', 'rlm\\u200f', 'isolate\\u2066x\\u2069']]\" " +
        shellQuote(archive.string()));
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const CommandResult listed = run(cli("list " + shellQuote(archive.string())) + " 2>&1");
    EXPECT_EQ(listed.exitCode, 0);
    // These are the UTF-8 bytes of U+202E, U+2028, U+200F and U+2066. None may come through raw,
    // on standard output or on standard error.
    for (const char* raw : {"\xe2\x80\xae", "\xe2\x80\xa8", "\xe2\x80\x8f", "\xe2\x81\xa6"})
        EXPECT_EQ(listed.output.find(raw), std::string::npos) << listed.output;
    for (const char* shown : {"safe \\u202Eexe.gnp\t", "a\\u2028b\t", "rlm\\u200F\t", "isolate\\u2066x\\u2069\t"})
        EXPECT_NE(listed.output.find(shown), std::string::npos) << shown << " in " << listed.output;

    const CommandResult comment = run(cli("comment " + shellQuote(archive.string())) + " 2>&1");
    EXPECT_EQ(comment.exitCode, 0);
    EXPECT_EQ(comment.output.find('\x1b'), std::string::npos) << comment.output;
    EXPECT_EQ(comment.output.find('\x07'), std::string::npos) << comment.output;
    EXPECT_EQ(comment.output.find('\r'), std::string::npos) << comment.output;
    EXPECT_EQ(comment.output,
              "line one\nclip ^[]52;c;cHduZWQ=^G title ^[]0;owned^G clear ^[[2J^[c end\n\\u202Eevil\n");
}

} // namespace
} // namespace quorvane::test
