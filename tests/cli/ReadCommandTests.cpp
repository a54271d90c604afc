// quorvane-zip list, test, extract, comment and fix as a script sees them.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorvane::test {
namespace {

// Gives back the command instead of running it, so that a test can put variables in front or a
// redirection or pipe behind. Paths in `args` must be quoted by the caller.
std::string cli(const std::string& args) { return std::string(QUORVANE_ZIP_CLI) + " " + args; }

// Fixture with an archive made by zip, so the reading commands are tried on the work of another
// program.
struct ReadCommands : ::testing::Test {
    TempDir work;
    // Must stay below `work`: members are initialised in the order of their declaration, and this
    // one uses it.
    fs::path archive = work / "a.zip";
    void SetUp() override
    {
        if (!haveTool("zip"))
            GTEST_SKIP() << "zip is not installed";
        fs::create_directories(work / "src" / "dir");
        writeFile(work / "src" / "dir" / "one.txt", "hello\n");
        writeFile(work / "src" / "two.txt", makeData(10000, 5));
        // zip -z reads the archive comment from the pipe, and -D leaves out entries for folders,
        // so the archive holds exactly two entries. The file times are set in UTC to an even
        // second, which ZIP's two-second DOS times can hold.
        ASSERT_EQ(run("cd " + shellQuote((work / "src").string()) + " && TZ=UTC touch -d '2020-02-03 04:05:06' dir/one.txt two.txt"
                      " && echo 'the comment' | zip -qz -D " + shellQuote(archive.string()) + " dir/one.txt two.txt").exitCode, 0);
    }
};

TEST_F(ReadCommands, ListPrintsOneTabSeparatedLinePerEntry)
{
    // TZ=UTC matches the zone the file times were set in. Dropping stderr leaves what a script
    // would read from a pipe.
    const CommandResult r = run("TZ=UTC " + cli("list " + shellQuote(archive.string())) + " 2>/dev/null");
    EXPECT_EQ(r.exitCode, 0);
    // The first number is the file's size, 6 for "hello\n" as 10000 is for two.txt below, and
    // 363a3020 is the CRC-32 of "hello\n".
    const std::string expectedFirst = "dir/one.txt\t6\t6\t363a3020\t2020-02-03 04:05:06\n";
    EXPECT_EQ(r.output.substr(0, expectedFirst.size()), expectedFirst);
    EXPECT_NE(r.output.find("\ntwo.txt\t10000\t"), std::string::npos);
    // Two line breaks for two entries: no heading, no total and no line for the folder "dir".
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 2);
}

// The crypto library and the codecs of the rarer methods are loaded only by a command
// that needs them: the others start without them.
TEST_F(ReadCommands, LibrariesAreLoadedOnlyWhenNeeded)
{
    // LD_DEBUG=files makes the dynamic loader write on stderr about the libraries it handles, and
    // grep counts the lines for this one. The pipeline ends with grep's status and not the
    // program's, so the count is compared instead, and a command that failed would go unnoticed
    // here.
    const auto loads = [](const std::string& library, const std::string& args) {
        const CommandResult r = run("LD_DEBUG=files " + cli(args) + " 2>&1 | grep -c 'file=" + library + "'");
        return r.output != "0\n";
    };
    for (const char* library : {"libcrypto.so", "libbz2.so", "liblzma.so", "libzstd.so", "libuchardet.so"}) {
        EXPECT_FALSE(loads(library, "list " + shellQuote(archive.string()))) << library;
        EXPECT_FALSE(loads(library, "test " + shellQuote(archive.string()))) << library;
    }
    const fs::path sealed = work / "sealed.zip";
    // These two also prove that the search can find a library at all; without them the loop above
    // would pass even if LD_DEBUG printed nothing.
    EXPECT_TRUE(loads("libcrypto.so", "add --password secret " + shellQuote(sealed.string()) + " " +
                                          shellQuote((work / "src" / "two.txt").string())));
    EXPECT_TRUE(loads("libcrypto.so", "test --password secret " + shellQuote(sealed.string())));
    // Run again without the pipe, to see the exit code that grep hid.
    EXPECT_EQ(run(cli("test --password secret " + shellQuote(sealed.string()))).exitCode, 0);
}

TEST_F(ReadCommands, TestExtractAndComment)
{
    EXPECT_EQ(run(cli("test " + shellQuote(archive.string()))).exitCode, 0);
    const fs::path dest = work / "out";
    EXPECT_EQ(run(cli("extract " + shellQuote(archive.string()) + " " + shellQuote(dest.string()))).exitCode, 0);
    EXPECT_EQ(readFile(dest / "dir" / "one.txt"), "hello\n");
    // --flat with a name; an existing file is kept unless --overwrite always.
    writeFile(work / "flat" / "one.txt", "mine");
    // Keeping the existing file counts as success, so the exit code is 0 although nothing was
    // written.
    EXPECT_EQ(run(cli("extract --flat " + shellQuote(archive.string()) + " " + shellQuote((work / "flat").string()) + " dir/one.txt")).exitCode, 0);
    EXPECT_EQ(readFile(work / "flat" / "one.txt"), "mine");
    EXPECT_EQ(run(cli("extract --flat --overwrite always " + shellQuote(archive.string()) + " " + shellQuote((work / "flat").string()) + " dir/one.txt")).exitCode, 0);
    EXPECT_EQ(readFile(work / "flat" / "one.txt"), "hello\n");
    // Naming dir/one.txt limits the extraction to that entry.
    EXPECT_FALSE(fs::exists(work / "flat" / "two.txt"));
    const CommandResult comment = run(cli("comment " + shellQuote(archive.string())));
    EXPECT_EQ(comment.exitCode, 0);
    EXPECT_EQ(comment.output, "the comment\n");
}

TEST_F(ReadCommands, FailuresExitOneWithTheMessage)
{
    const CommandResult missing = run(cli("list " + shellQuote((work / "none.zip").string())));
    EXPECT_EQ(missing.exitCode, 1);
    // The whole output is compared, so a failing list may print nothing beside the message.
    EXPECT_EQ(missing.output, "quorvane-zip: error 100: Could not find the archive file.\n");
    std::string bytes = readFile(archive);
    // Six bytes are stored uncompressed, so "hello" can be found in the archive as it is. Turning
    // it into "jello" keeps all lengths and leaves the recorded CRC wrong.
    bytes[bytes.find("hello")] = 'j';
    writeFile(archive, bytes);
    const CommandResult bad = run(cli("test -v " + shellQuote(archive.string())));
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.output.find("Skipping \"dir/one.txt\", CRC does not check out."), std::string::npos);
    EXPECT_NE(bad.output.find("quorvane-zip: error 200: Test failed - Errors in the archive."), std::string::npos);
    // fix works on the damaged archive under its own name, and the same file then has to pass
    // test.
    EXPECT_EQ(run(cli("fix " + shellQuote(archive.string()))).exitCode, 0);
    EXPECT_EQ(run(cli("test " + shellQuote(archive.string()))).exitCode, 0);
    // Two options that exclude each other are a mistake in the command line and give 2, where
    // failures in the work itself give 1.
    EXPECT_EQ(run(cli("extract --freshen --update " + shellQuote(archive.string()) + " x")).exitCode, 2);
}

} // namespace
} // namespace quorvane::test
