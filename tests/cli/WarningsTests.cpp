// What test, extract and list read through is said on stderr as a warning, and is no
// failure; a damaged entry is kept beside its name, and still fails.
#include "NameOnlyZip.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace quorvane::test {
namespace {

std::string cli(const std::string& args) { return std::string(QUORVANE_ZIP_CLI) + " " + args; }

TEST(Warnings, AnEndRecordCountingTooManyEntriesIsReadWithAWarning)
{
    TempDir work;
    const fs::path archive = work / "count.zip";
    std::string bytes = nameOnlyZip({{"a.txt"}, {"b.txt"}});
    // Without an archive comment the end record is the last 22 bytes, so size - 12 is its offset
    // 10, the total of entries, and size - 14 is offset 8, the entries on this disk. Both are
    // little-endian 16-bit fields; with two entries the high bytes are 0, and writing the low ones
    // is enough.
    bytes[bytes.size() - 12] = 7;   // entries in the directory: 7 of 2
    bytes[bytes.size() - 14] = 7;
    writeFile(archive, bytes);
    for (const char* command : {"list", "test"}) {
        const CommandResult r = run(cli(std::string(command) + " " + shellQuote(archive.string())));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find("quorvane-zip: warning: the end record counts 7 entries, but the directory holds 2\n"),
                  std::string::npos)
            << r.output;
    }
}

TEST(Warnings, AnEntryFailingItsCrcIsKeptAsDamagedAndStillFails)
{
    TempDir work;
    const fs::path archive = work / "crc.zip";
    writeFile(work / "a.txt", "some text\n");
    // -0 stores the file, so its text stands readable in the archive and can be changed in place
    // without touching a length.
    ASSERT_EQ(run("cd " + shellQuote(work.path().string()) + " && zip -q -0 crc.zip a.txt").exitCode, 0);
    std::string bytes = readFile(archive);
    bytes[bytes.find("some text")] = 'S';
    writeFile(archive, bytes);
    const CommandResult r = run(cli("extract " + shellQuote(archive.string()) + " " + shellQuote((work / "out").string())));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("a.txt: CRC does not check out."), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("quorvane-zip: warning: a.txt: CRC does not check out. What could be decoded is kept as "
                            "\"a.txt.damaged\"."),
              std::string::npos)
        << r.output;
    // The changed byte is kept as it was decoded, with a capital S.
    EXPECT_EQ(readFile(work / "out" / "a.txt.damaged"), "Some text\n");
    // Nothing may stand under the real name, where a damaged file would pass for a good one.
    EXPECT_FALSE(fs::exists(work / "out" / "a.txt"));
}

} // namespace
} // namespace quorvane::test
