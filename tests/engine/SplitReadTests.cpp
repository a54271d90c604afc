// A split set we write reads back whole, whatever volume an entry's data starts, ends or
// runs through: by our reader, our Test and Extract, 7-Zip, and Info-ZIP after `zip -s 0`.
// Sizes sit around each volume boundary and around the size above which entries are
// streamed rather than read in one piece.

#include "ReadTestSupport.h"
#include "WriteTestSupport.h"
#include "ops/ReadCommon.h"
#include "ZipRecords.h"
#include "read/Bytes.h"

namespace quorvane::test {
namespace {

constexpr uint64_t kSmallVolume = 64 * 1024;
constexpr uint64_t kLargeVolume = 1u << 20;
constexpr uint64_t kStreamed = engine::ops::kWholeEntryLimit;

struct SplitCase {
    const char* label;
    uint64_t volumeSize;
    // The entry's size: whole volumes, less the local header of the first, plus delta.
    uint64_t volumes;
    int64_t delta;
    bool stored;
    bool encrypted;
    // Or, when not 0, this size exactly.
    uint64_t exactSize = 0;
};

constexpr char kPassword[] = "volumes";

// Bytes of the local header (and, encrypted, the salt and verifier) before the data, for
// an entry written with these options.
uint64_t dataStart(const fs::path& dir, const SplitCase& c)
{
    const fs::path probe = dir / "probe.zip";
    const fs::path one = dir / "one.bin";
    writeFile(one, "x");
    WriteRecorder rec;
    rec.engine.Compression = c.stored ? 0 : 6;
    if (c.encrypted)
        rec.engine.Password = kPassword;
    EXPECT_EQ(rec.add(probe, {one}), 0);
    const std::string bytes = readFile(probe);
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    fs::remove(probe);
    fs::remove(one);
    return engine::kLocalHeaderSize + engine::read::le16(p + 26) + engine::read::le16(p + 28) + (c.encrypted ? 18 : 0);
}

void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << c.label;
}

class SplitReadBack : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitReadBack, ByEveryReader)
{
    const SplitCase& c = GetParam();
    TempDir tmp;
    uint64_t size = c.exactSize;
    if (size == 0)
        size = c.volumes * c.volumeSize - dataStart(tmp.path(), c) + static_cast<uint64_t>(c.delta);
    // Incompressible: the packed data is as long as the entry, and runs over as many volumes.
    const std::string data = makeData(static_cast<std::size_t>(size), 11, false);
    const fs::path source = tmp / "entry.bin";
    writeFile(source, data);
    const fs::path archive = tmp / "set/set.zip";
    fs::create_directories(archive.parent_path());
    {
        WriteRecorder rec;
        rec.engine.MultidiskMode = true;
        rec.engine.VolumeSize = c.volumeSize;
        rec.engine.Compression = c.stored ? 0 : 6;
        if (c.encrypted)
            rec.engine.Password = kPassword;
        ASSERT_EQ(rec.add(archive, {source}), 0);
    }
    const std::string password = c.encrypted ? kPassword : "";
    const auto back = readBack(archive, password);
    ASSERT_EQ(back.count("entry.bin"), 1u);
    EXPECT_TRUE(back.at("entry.bin").content == data) << "our reader";

    {
        RecordingEngine r;
        r.engine.ZipFileName = archive.string();
        r.engine.Password = password;
        EXPECT_EQ(r.engine.Test(), 0);
        EXPECT_TRUE(r.skipped.empty());
        r.engine.ZipFileName = archive.string();
        r.engine.ExtractDirectory = (tmp / "ours").string();
        EXPECT_EQ(r.engine.Extract(0), 0);
        EXPECT_TRUE(r.skipped.empty());
        EXPECT_TRUE(readFile(tmp / "ours/entry.bin") == data) << "our extraction";
    }

    ASSERT_TRUE(haveTool("7zz"));
    const std::string pw = c.encrypted ? " -p" + shellQuote(kPassword) : "";
    const CommandResult sz = run("7zz x -bd -y" + pw + " -o" + shellQuote((tmp / "7zz").string()) + " " +
                                 shellQuote(archive.string()));
    ASSERT_EQ(sz.exitCode, 0) << sz.output;
    EXPECT_TRUE(readFile(tmp / "7zz/entry.bin") == data) << "7zz";

    // Debian's unzip knows no AES: encrypted sets are left to the others. Its zip 3.0 cannot
    // join a set of more than two volumes, not even its own: what it joins of its own set of
    // the same data, it must join of ours.
    if (!c.encrypted) {
        ASSERT_TRUE(haveTool("zip") && haveTool("unzip"));
        auto joinsAndReads = [&](const fs::path& set, const std::string& label) {
            const fs::path joined = tmp / (label + "-joined.zip");
            const fs::path out = tmp / (label + "-unzip");
            return run("zip -q -s 0 " + shellQuote(set.string()) + " --out " + shellQuote(joined.string())).exitCode == 0 &&
                   run("unzip -q -d " + shellQuote(out.string()) + " " + shellQuote(joined.string())).exitCode == 0 &&
                   readFile(out / "entry.bin") == data;
        };
        const fs::path theirs = tmp / "theirs/set.zip";
        fs::create_directories(theirs.parent_path());
        const CommandResult z = run("cd " + shellQuote(tmp.path().string()) + " && zip -q " + (c.stored ? "-0" : "-6") +
                                    " -s " + std::to_string(c.volumeSize / 1024) + "k theirs/set.zip entry.bin");
        ASSERT_EQ(z.exitCode, 0) << z.output;
        if (joinsAndReads(theirs, "theirs")) {
            EXPECT_TRUE(joinsAndReads(archive, "ours")) << "zip -s 0 and unzip";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Split, SplitReadBack,
    ::testing::Values(SplitCase{"ends_a_byte_before_the_first_volume", kSmallVolume, 1, -1, true, false},
                      SplitCase{"ends_with_the_first_volume", kSmallVolume, 1, 0, true, false},
                      SplitCase{"ends_a_byte_into_the_second", kSmallVolume, 1, 1, true, false},
                      SplitCase{"ends_with_the_third_volume", kSmallVolume, 3, 0, true, false},
                      SplitCase{"ends_a_byte_into_the_fourth", kSmallVolume, 3, 1, true, false},
                      SplitCase{"deflated_ends_with_the_second_volume", kSmallVolume, 2, -16, false, false},
                      SplitCase{"encrypted_ends_a_byte_into_the_second", kSmallVolume, 1, 1, true, true},
                      SplitCase{"encrypted_deflated_over_five_volumes", kSmallVolume, 5, 7, false, true},
                      SplitCase{"over_ten_small_volumes", kSmallVolume, 10, 100, true, false},
                      SplitCase{"streamed_limit_exactly", kLargeVolume, 0, 0, true, false, kStreamed},
                      SplitCase{"streamed_limit_and_a_byte", kLargeVolume, 0, 0, true, false, kStreamed + 1},
                      SplitCase{"streamed_deflated", kLargeVolume, 0, 0, false, false, kStreamed + 1},
                      SplitCase{"streamed_encrypted", kLargeVolume, 0, 0, true, true, kStreamed + 1},
                      SplitCase{"streamed_encrypted_deflated_ends_with_a_volume", kLargeVolume, 33, 0, false, true}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace quorvane::test
