// Writing tests too slow for the default run (label "slow"): run them with
// `ctest -L slow` or the slow_tests binary.

#include "../engine/WriteTestSupport.h"

#include <fcntl.h>
#include <unistd.h>

namespace quorvane::test {
namespace {

// 4.2 GiB of zeros from a sparse file are compressed and then checked by our reader and
// 7-Zip: about a minute, so it carries the "slow" label and stays out of the default run.
TEST(WriteZip64Slow, EntryOver4GiBFromASparseFile)
{
    TempDir tmp;
    const fs::path big = tmp / "sparse.bin";
    {
        const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, (4ll << 30) + 200 * 1024 * 1024), 0);
        ASSERT_EQ(::pwrite(fd, "tail", 4, (4ll << 30) + 100 * 1024 * 1024), 4);
        ::close(fd);
    }
    writeFile(tmp / "after.txt", "an entry after the big one");
    WriteRecorder rec;
    rec.engine.Compression = 1;
    ASSERT_EQ(rec.add(tmp / "a.zip", {big, tmp / "after.txt"}), 0);
    // The sizes need ZIP64 fields; the small archive's offsets and count do not.
    engine::TZipEngine e;
    e.ZipFileName = (tmp / "a.zip").string();
    engine::TZipFileStats stats;
    ASSERT_TRUE(e.GetEntryStats(0, stats));
    EXPECT_EQ(stats.UncompressedSize, (4ll << 30) + 200 * 1024 * 1024);
    ASSERT_TRUE(e.GetEntryStats(1, stats));
    EXPECT_EQ(stats.FileName, "after.txt");
    EXPECT_EQ(e.Test(), 0);
    if (haveTool("7zz")) {
        const CommandResult r = run("7zz t -bd " + shellQuote((tmp / "a.zip").string()));
        EXPECT_EQ(r.exitCode, 0) << r.output;
    }
}

} // namespace
} // namespace quorvane::test
