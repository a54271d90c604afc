// GetArchiveComment reads the end records only: the archive browser reads the comments of
// thousands of archives, and a comment must not cost a directory read.

#include "Operations.h"
#include "ReadTestSupport.h"

#include <cstring>
#include <fstream>

namespace quorvane::test {
namespace {

using engine::TZipEngine;

// Overwrites `count` bytes at `offset` of `path` with 0xEE.
void scribble(const fs::path& path, std::streamoff offset, std::size_t count)
{
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    const std::string junk(count, '\xee');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

TEST(ReadComment, DirectoryBehindTheEndRecordsIsNotRead)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "big.zip";
    // 2,000 entries: the directory is ~100 KB, far more than the end records.
    pythonZip(archive, "with zipfile.ZipFile(p, 'w') as z:\n"
                       "    z.comment = b'found by its end record'\n"
                       "    for i in range(2000): z.writestr('entry%05d.txt' % i, 'x')\n");
    TZipEngine e;
    e.ZipFileName = archive.string();
    ASSERT_EQ(e.GetEntryCount(), 2000);
    // Spoil every directory record but the first one's signature: a reader that parses
    // the directory fails, one that reads the end records still finds the comment.
    const std::string bytes = readFile(archive);
    const std::size_t dir = bytes.find("PK\x01\x02");
    const std::size_t end = bytes.rfind("PK\x05\x06");
    ASSERT_NE(dir, std::string::npos);
    scribble(archive, static_cast<std::streamoff>(dir + 4), end - dir - 4);

    TZipEngine fresh;
    fresh.ZipFileName = archive.string();
    EXPECT_NE(fresh.List(), 0);
    EXPECT_EQ(fresh.GetArchiveComment(), "found by its end record");
}

// A comment that carries the end record's signature near its end: the scan from the end
// must not take the look-alike for the real record.
TEST(ReadComment, LookAlikeEndRecordInTheCommentIsPassedOver)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "tricky.zip";
    pythonZip(archive, "with zipfile.ZipFile(p, 'w') as z:\n"
                       "    fake = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 1, 1, 46, 0, 0)\n"
                       "    z.comment = b'x' * 5000 + fake + b'tail'\n"
                       "    z.writestr('a.txt', 'a')\n");
    TZipEngine e;
    e.ZipFileName = archive.string();
    const std::string comment = e.GetArchiveComment();
    EXPECT_EQ(comment, std::string(255, 'x'));
}

TEST(ReadComment, LongCommentBeyondTheFirstWindowIsFound)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "long.zip";
    pythonZip(archive, "with zipfile.ZipFile(p, 'w') as z:\n"
                       "    z.comment = b'start ' + b'y' * 60000\n"
                       "    z.writestr('a.txt', 'a')\n");
    TZipEngine e;
    e.ZipFileName = archive.string();
    EXPECT_EQ(e.GetArchiveComment().substr(0, 8), "start yy");
}

TEST(ReadComment, NotAnArchiveGivesTheErrorText)
{
    TempDir work;
    writeFile(work / "plain.zip", std::string(3000, 'z'));
    TZipEngine e;
    e.ZipFileName = (work / "plain.zip").string();
    EXPECT_EQ(e.GetArchiveComment(), "Error #" + std::to_string(engine::ZR_CORRUPT_DIR));
    EXPECT_EQ(e.ZipFileName, (work / "plain.zip").string());
}

// Bytes this process has read so far (every read and pread), from /proc/self/io.
uint64_t bytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return 0;
}

// The browser reads the comment of every file named .zip in a folder: at most the end
// records with the longest comment are read, and none of the directory behind them.
// (Elsewhere an archive followed by other bytes is still found: see below.)
struct ReadLimitCase {
    const char* label;
    const char* script;   // writes the file p (Python)
    uint64_t limit;       // bytes GetArchiveComment may read
    const char* commentStart;
};

void PrintTo(const ReadLimitCase& c, std::ostream* os)
{
    *os << c.label;
}

constexpr uint64_t kEndRecordsWithLongestComment = 20 + 22 + 65535;

const ReadLimitCase kReadLimits[] = {
    {"LargeNonArchive", "f = open(p, 'wb'); f.truncate(64 << 20)\n", 4096 + kEndRecordsWithLongestComment, "Error #160"},
    {"LargeDirectoryShortComment",
     "with zipfile.ZipFile(p, 'w') as z:\n"
     "    z.comment = b'short'\n"
     "    for i in range(3000): z.writestr('entry%05d.txt' % i, 'x')\n",
     4096 + 4, "short"},
    {"LongestComment",
     "with zipfile.ZipFile(p, 'w') as z:\n"
     "    z.comment = b'c' * 65535\n"
     "    for i in range(3000): z.writestr('entry%05d.txt' % i, 'x')\n",
     4096 + kEndRecordsWithLongestComment + 4, "ccc"},
};

class ReadCommentLimit : public ::testing::TestWithParam<ReadLimitCase> {};

TEST_P(ReadCommentLimit, ReadsNoMoreThanTheEndRecordsNeed)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path file = work / "f.zip";
    pythonZip(file, GetParam().script);
    TZipEngine e;
    e.ZipFileName = file.string();
    // Reading the counter counts too: what one reading of it costs is taken off.
    const uint64_t first = bytesRead();
    const uint64_t itself = bytesRead() - first;
    const uint64_t before = bytesRead();
    std::string comment;
    const int rc = engine::ops::readArchiveComment(e, comment, true);
    const uint64_t read = bytesRead() - before - itself;
    if (rc != 0)
        comment = "Error #" + std::to_string(rc);
    EXPECT_EQ(comment.substr(0, std::strlen(GetParam().commentStart)), GetParam().commentStart);
    EXPECT_LE(read, GetParam().limit);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadCommentLimit, ::testing::ValuesIn(kReadLimits),
                         [](const ::testing::TestParamInfo<ReadLimitCase>& info) { return info.param.label; });

// Without nearTheEnd (the archive information, the command line), an archive followed by
// more than 64 KiB of other bytes still shows its comment, as it still opens.
TEST(ReadComment, ArchiveFollowedByOtherBytesKeepsItsCommentOutsideTheBrowser)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "tail.zip";
    pythonZip(archive, "with zipfile.ZipFile(p, 'w') as z:\n"
                       "    z.comment = b'still found'\n"
                       "    z.writestr('a.txt', 'a')\n"
                       "open(p, 'ab').write(b'\\0' * 200000)\n");
    TZipEngine e;
    e.ZipFileName = archive.string();
    EXPECT_EQ(e.GetArchiveComment(), "still found");
    std::string comment;
    EXPECT_EQ(engine::ops::readArchiveComment(e, comment, true), engine::ZR_CORRUPT_DIR);
}

} // namespace
} // namespace quorvane::test
