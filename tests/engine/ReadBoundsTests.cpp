// Work and memory bounded by the input: archives that are no regular files, and sizes no
// file can have.
#include "ReadTestSupport.h"

#include <sys/stat.h>

namespace quorvane::test {
namespace {

// Gives the engine inputs that could make it wait, read or allocate far beyond what the archive
// warrants, and checks the code it refuses them with. One parameterised suite puts a FIFO or
// /dev/zero in the place of a whole archive or of one volume. The other tests have Python write
// archives with an impossible ZIP64 size and an oversized LZMA dictionary, then look at what
// RecordingEngine noted while listing, testing and extracting.
struct SpecialFileCase {
    const char* label;
    bool fifo;   // else a character device
};

class SpecialFile : public ::testing::TestWithParam<SpecialFileCase> {};

// Opening a FIFO for reading normally blocks until a writer comes, and none does here; /dev/zero
// never reaches an end. A regression may therefore show as a hanging test rather than a failed
// expectation.
TEST_P(SpecialFile, IsRefusedWithoutWaiting)
{
    TempDir work;
    fs::path archive = "/dev/zero";
    if (GetParam().fifo) {
        archive = work / "pipe.zip";
        ASSERT_EQ(::mkfifo(archive.c_str(), 0600), 0);
    }
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    EXPECT_EQ(r.engine.List(), engine::ZR_ACCESS);
    r.engine.ZipFileName = archive.string();
    EXPECT_EQ(r.engine.Test(), engine::ZR_ACCESS);
}

TEST_P(SpecialFile, AsAVolumeOfASplitSetIsRefused)
{
    REQUIRE_TOOL("zip");
    TempDir work;
    writeFile(work / "data.bin", makeData(200000, 3, false));
    const fs::path archive = work / "s.zip";
    ASSERT_EQ(run("cd " + shellQuote(work.path().string()) + " && zip -q -s 64k s.zip data.bin").exitCode, 0);
    ASSERT_TRUE(fs::exists(work / "s.z01"));
    // The name must be free first, since mkfifo and create_symlink both fail on an existing file.
    // The last volume, s.zip, stays genuine, so the set still looks like a split archive.
    fs::remove(work / "s.z01");
    if (GetParam().fifo)
        ASSERT_EQ(::mkfifo((work / "s.z01").c_str(), 0600), 0);
    else
        fs::create_symlink("/dev/zero", work / "s.z01");
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    const int rc = r.engine.Test();
    // Either outcome counts as a refusal: the archive as a whole, or the entry whose data lies in
    // the replaced volume.
    EXPECT_TRUE(rc == engine::ZR_ACCESS || rc == engine::ZR_TEST_FAILED) << rc;
}

INSTANTIATE_TEST_SUITE_P(Read, SpecialFile, ::testing::Values(SpecialFileCase{"fifo", true}, SpecialFileCase{"device", false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ReadBounds, SizesOfTwoToTheSixtyThirdAreDamage)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "big.zip";
    // One stored entry whose ZIP64 record claims 2^63 + 5 bytes.
    pythonZip(archive, R"PY(
import zlib
name = b'huge.bin'; data = b'tiny'; crc = zlib.crc32(data)
local = struct.pack('<IHHHHHIIIHH', 0x04034b50, 45, 0, 0, 0, 0x4821, crc, 4, 4, len(name), 0) + name + data
extra = struct.pack('<HHQ', 1, 8, (1 << 63) + 5)
central = struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 45, 45, 0, 0, 0, 0x4821, crc, 4, 0xffffffff, len(name),
                      len(extra), 0, 0, 0, 0, 0) + name + extra
end = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 1, 1, len(central), len(local), 0)
open(p, 'wb').write(local + central + end)
)PY");
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    EXPECT_EQ(r.engine.List(), engine::ZR_CORRUPT_DIR);
    // 2^63 + 5 does not fit a signed 64-bit integer and would wrap to -9223372036854775803, so no
    // listed entry may show a negative size.
    for (const auto& s : r.listed)
        EXPECT_GE(s.UncompressedSize, 0);
    r.engine.ZipFileName = archive.string();
    EXPECT_EQ(r.engine.Test(), engine::ZR_CORRUPT_DIR);
}

// Refused, untested rather than failed, and with its own reason: the method is known.
// Fix keeps such an entry.
TEST(ReadBounds, LzmaDictionaryBeyondTheCeilingIsRefusedWithItsReason)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "lzma.zip";
    // LZMA (method 14) asking for a 1 GiB dictionary and declaring 1 GiB of content.
    pythonZip(archive, R"PY(
payload = bytes([9, 20, 5, 0, 0x5d]) + struct.pack('<I', 1 << 30) + b'\x00' * 64
d = build([{'name': b'big.bin', 'data': payload, 'usize': 1 << 30}])
d = bytearray(d)
for sig in (b'PK\x03\x04', b'PK\x01\x02'):
    i = d.find(sig)
    at = i + (8 if sig == b'PK\x03\x04' else 10)
    d[at:at + 2] = struct.pack('<H', 14)
open(p, 'wb').write(d)
)PY");
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    // The refused entry is the only one, so Test has nothing left to test, while Extract below
    // reports the same refusal as ZR_SKIPPED. The 1 GiB asked for is four times the 256 MiB limit.
    EXPECT_EQ(r.engine.Test(), engine::ZR_NOTHING_TESTED);
    EXPECT_EQ(r.skipReasonOf("big.bin"), engine::zsrDictionaryTooLarge);
    EXPECT_STREQ(engine::skipReasonText(engine::zsrDictionaryTooLarge),
                 "its LZMA dictionary is larger than the 256 MiB the engine allows.");
    // A separate recorder, so that the reason noted during Test cannot satisfy the check on
    // Extract.
    RecordingEngine x;
    x.engine.ZipFileName = archive.string();
    x.engine.ExtractDirectory = (work / "out").string();
    EXPECT_EQ(x.engine.Extract(0), engine::ZR_SKIPPED);
    EXPECT_EQ(x.skipReasonOf("big.bin"), engine::zsrDictionaryTooLarge);
    EXPECT_FALSE(fs::exists(work / "out" / "big.bin"));
    // Fix keeps what it cannot check, as another reader may decode it.
    for (const bool aggressive : {false, true}) {
        // Fix rewrites the file it is given, so each mode gets its own copy and the second does
        // not start from the first one's result.
        const fs::path copy = work / (aggressive ? "aggressive.zip" : "normal.zip");
        fs::copy_file(archive, copy);
        RecordingEngine f;
        f.engine.ZipFileName = copy.string();
        EXPECT_EQ(f.engine.Fix(aggressive), engine::ZR_OK) << aggressive;
        EXPECT_EQ(f.engine.LastFixSummary().Kept, 1) << aggressive;
        EXPECT_EQ(f.engine.LastFixSummary().Lost, 0) << aggressive;
        EXPECT_EQ(f.engine.GetEntryCount(), 1) << aggressive;
    }
}

} // namespace
} // namespace quorvane::test
