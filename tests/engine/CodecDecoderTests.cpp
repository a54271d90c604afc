// Decoders against entries written by the peer tools: every method we read, whole and
// in odd pieces, cut short, past the declared size, and damaged.

#include "CodecZipFixture.h"
#include "TestSupport.h"
#include "codec/Decoders.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace quorvane::test {
namespace {

using engine::StreamError;
using engine::codec::inflateWhole;
using engine::codec::isSupportedMethod;
using engine::codec::makeDecoder;

// Contents that reach every part of the decoders: empty, text, random, a mix that
// is larger than every buffer, and repeats farther back than deflate's 32 KiB window.
std::map<std::string, std::string> sampleFiles()
{
    std::map<std::string, std::string> files;
    files["empty.txt"] = "";
    files["one.txt"] = "x";
    // This file must shrink under each compressing tool, because SetUp accepts method 0 elsewhere
    // but demands the case's own method for text.txt.
    files["text.txt"] = makeData(300 * 1024, 1);
    files["random.bin"] = makeData(100 * 1024, 2, false);
    std::string mixed;
    // Seeds 10 to 13 give four different 100 KiB pieces. Pieces 0 and 2 pass true and pieces 1 and
    // 3 false, so the 400 KiB change character at each join.
    for (uint32_t i = 0; i < 4; ++i)
        mixed += makeData(100 * 1024, 10 + i, i % 2 == 0);
    files["dir/mixed.dat"] = mixed;
    const std::string block = makeData(40 * 1024, 3, false);
    // The second block repeats the first from 60 KiB back, beyond deflate's window but inside
    // Deflate64's 64 KiB. The third repeats it from 40 KiB back. The last follows 300000 equal
    // bytes, so its nearest copy lies 340960 bytes back, outside both windows.
    files["far.bin"] = block + makeData(20 * 1024, 4) + block + block + std::string(300000, 'z') + block;
    return files;
}

struct PeerCase {
    // Serves as the test name's suffix and as the key of the archives SetUp keeps, so it must be
    // unique and hold just letters, digits or underscores.
    const char* label;
    uint16_t method;
    const char* tool;
    // Shell command run in the folder of the files; writes out.zip from the files
    // listed in files.lst.
    const char* command;
};

const PeerCase kPeerCases[] = {
    {"ZipStored", 0, "zip", "zip -q -0 -X out.zip -@ < files.lst"},
    {"ZipDeflate", 8, "zip", "zip -q -6 -X out.zip -@ < files.lst"},
    {"SevenZipDeflate64", 9, "7zz", "7zz a -bd -tzip -mm=Deflate64 out.zip @files.lst >/dev/null"},
    {"SevenZipBzip2", 12, "7zz", "7zz a -bd -tzip -mm=BZip2 out.zip @files.lst >/dev/null"},
    {"SevenZipLzma", 14, "7zz", "7zz a -bd -tzip -mm=LZMA out.zip @files.lst >/dev/null"},
    {"SevenZipXz", 95, "7zz", "7zz a -bd -tzip -mm=xz out.zip @files.lst >/dev/null"},
    {"PythonBzip2", 12, "python3",
     "python3 -c 'import zipfile,sys\n"
     "with zipfile.ZipFile(\"out.zip\",\"w\",zipfile.ZIP_BZIP2) as z:\n"
     " [z.write(n.strip()) for n in open(\"files.lst\")]'"},
    {"PythonLzma", 14, "python3",
     "python3 -c 'import zipfile,sys\n"
     "with zipfile.ZipFile(\"out.zip\",\"w\",zipfile.ZIP_LZMA) as z:\n"
     " [z.write(n.strip()) for n in open(\"files.lst\")]'"},
};

// GoogleTest finds this overload by argument type; without it a failing case would be printed as
// the raw bytes of its pointers.
void PrintTo(const PeerCase& c, std::ostream* os)
{
    *os << c.label;
}

// Each peer archive is made once and shared by the tests of its case.
class CodecPeerArchive : public ::testing::TestWithParam<PeerCase> {
protected:
    void SetUp() override
    {
        const PeerCase& c = GetParam();
        // The skip returns from SetUp and keeps the test body from running, so a machine without
        // the tool reports a skip and not a failure.
        if (!haveTool(c.tool))
            GTEST_SKIP() << c.tool << " is not installed";
        // Both maps are static: m_files keeps pointing at live data after SetUp returns, and later
        // tests of the same case find the archive already made.
        static const std::map<std::string, std::string> files = sampleFiles();
        static std::map<std::string, std::vector<RawEntry>> made;
        m_files = &files;
        // The map is filled after the tool has succeeded. A failed command leaves no entry here,
        // so the next test of the case runs it again.
        if (!made.count(c.label)) {
            TempDir dir;
            std::string list;
            for (const auto& [name, contents] : files) {
                writeFile(dir / name, contents);
                list += name + "\n";
            }
            writeFile(dir / "files.lst", list);
            // The names in files.lst and out.zip are relative, so the command must start in the
            // temporary folder. The entries are then held in memory, and nothing reads the folder
            // afterwards.
            const CommandResult r = run("cd " + shellQuote(dir.path().string()) + " && " + c.command);
            ASSERT_EQ(r.exitCode, 0) << r.output;
            made[c.label] = walkZip(readFile(dir / "out.zip"));
        }
        m_entries = made[c.label];
        ASSERT_EQ(m_entries.size(), files.size());
        // Tools store what does not shrink; the rest must use the method under test.
        for (const RawEntry& e : m_entries) {
            // In the LZMA case, for example, random.bin may come back as method 0, but text.txt
            // must be 14. Otherwise an archive of stored entries would pass without its decoder
            // ever running.
            if (e.method != 0 || e.name == "text.txt") {
                ASSERT_EQ(e.method, c.method) << e.name;
            }
        }
    }

    // A name that the tool changed makes at() throw, so it cannot pass for an empty file.
    const std::string& original(const RawEntry& e) const { return m_files->at(e.name); }

    const std::map<std::string, std::string>* m_files = nullptr;
    std::vector<RawEntry> m_entries;
};

TEST_P(CodecPeerArchive, DecodesEveryEntryInAnyPieces)
{
    // Each pair is the largest input chunk and the size of each output read. 65536 is a multiple
    // of neither 4099 nor 1000, so those pieces break at shifting places.
    const std::pair<std::size_t, std::size_t> pieces[] = {{SIZE_MAX, 65536}, {4099, 1000}, {65536, 1}};
    for (const RawEntry& e : m_entries) {
        ASSERT_TRUE(isSupportedMethod(e.method));
        for (const auto& [inChunk, outPiece] : pieces) {
            // Reading single bytes costs one call per byte, so larger entries leave it out:
            // text.txt with 307200 bytes is passed over, random.bin with 102400 is not.
            if (outPiece == 1 && e.uncompressedSize > 200 * 1024)
                continue;
            auto decoder = makeDecoder(e.method, memorySource(e.data, inChunk), e.uncompressedSize);
            ASSERT_TRUE(decoder);
            const Drained d = drain(*decoder, outPiece);
            EXPECT_TRUE(d.ok) << e.name << " error " << static_cast<int>(d.error);
            // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files in full.
            EXPECT_TRUE(d.data == original(e)) << e.name << " in pieces " << inChunk << "/" << outPiece;
        }
    }
}

TEST_P(CodecPeerArchive, DecodesWithoutKnowingTheSize)
{
    for (const RawEntry& e : m_entries) {
        // LZMA data without its end marker (flag bit 1) needs the size to end.
        if (e.method == 14 && !(e.flags & 2))
            continue;
        // UINT64_MAX gives no usable limit, so the end has to come from the data's own end marker
        // or, for stored entries, from the end of the source.
        auto decoder = makeDecoder(e.method, memorySource(e.data), UINT64_MAX);
        const Drained d = drain(*decoder);
        EXPECT_TRUE(d.ok) << e.name;
        EXPECT_TRUE(d.data == original(e)) << e.name;
    }
}

TEST_P(CodecPeerArchive, StopsAtTheDeclaredSize)
{
    for (const RawEntry& e : m_entries) {
        // For an empty entry, size minus one would wrap to UINT64_MAX, the value used above for an
        // unknown size.
        if (e.uncompressedSize == 0)
            continue;
        // The data is whole and just the declared size is one too small. For one.txt that size is
        // 0, so even its single byte must be refused.
        auto decoder = makeDecoder(e.method, memorySource(e.data), e.uncompressedSize - 1);
        const Drained d = drain(*decoder, 7777);
        EXPECT_FALSE(d.ok) << e.name;
        EXPECT_EQ(d.error, StreamError::Corrupt) << e.name;
        EXPECT_LE(d.data.size(), e.uncompressedSize - 1) << e.name;
    }
}

TEST_P(CodecPeerArchive, TruncatedDataFailsCleanly)
{
    for (const RawEntry& e : m_entries) {
        // With one byte of data, the first cut would keep everything and the other two nothing.
        if (e.data.size() < 2)
            continue;
        for (std::size_t cut : {std::size_t(1), e.data.size() / 2, e.data.size() - 1}) {
            auto decoder = makeDecoder(e.method, memorySource(e.data.substr(0, cut)), e.uncompressedSize);
            const Drained d = drain(*decoder);
            EXPECT_LE(d.data.size(), e.uncompressedSize);
            if (e.method == 0) {
                EXPECT_EQ(d.data.size(), cut) << e.name;   // stored data just ends early
            } else {
                // This holds even when just the last byte is gone and the whole content may
                // already have been delivered: a missing end must not look like success.
                EXPECT_FALSE(d.ok) << e.name << " cut at " << cut;
                EXPECT_EQ(d.error, StreamError::Corrupt) << e.name << " cut at " << cut;
            }
        }
    }
}

TEST_P(CodecPeerArchive, DamagedDataNeverOverrunsTheDeclaredSize)
{
    std::mt19937 rng(7);
    for (const RawEntry& e : m_entries) {
        if (e.data.empty())
            continue;
        for (int round = 0; round < 20; ++round) {
            std::string damaged = e.data;
            // Rounds 0 to 3 change one to four bytes, and round 4 starts again at one. The XOR
            // value lies in 1 to 255, so each step really alters its byte.
            for (int k = 0; k < 1 + round % 4; ++k)
                damaged[rng() % damaged.size()] ^= static_cast<char>(1 + rng() % 255);
            auto decoder = makeDecoder(e.method, memorySource(damaged), e.uncompressedSize);
            const Drained d = drain(*decoder);
            // Some damage can decode without complaint, so success is accepted too. What must hold
            // is the size limit and, on failure, a stated error.
            EXPECT_LE(d.data.size(), e.uncompressedSize);
            if (!d.ok) {
                EXPECT_NE(d.error, StreamError::None);
            }
        }
    }
}

TEST_P(CodecPeerArchive, ReadFailureOfTheInputIsPassedOn)
{
    for (const RawEntry& e : m_entries) {
        if (e.data.size() < 2)
            continue;
        auto decoder = makeDecoder(e.method, std::make_unique<FailingSource>(e.data, e.data.size() / 2), e.uncompressedSize);
        const Drained d = drain(*decoder);
        EXPECT_FALSE(d.ok) << e.name;
        // TruncatedDataFailsCleanly makes the same halfway cut with a source that simply ends, and
        // expects Corrupt. Here the source itself fails, and that cause must survive the decoder.
        EXPECT_EQ(d.error, StreamError::Io) << e.name;
    }
}

TEST_P(CodecPeerArchive, WholeBufferInflateMatchesForDeflateEntries)
{
    for (const RawEntry& e : m_entries) {
        // In cases without method 8 this loop checks nothing and the test passes.
        if (e.method != 8)
            continue;
        const std::string& expected = original(e);
        std::string out(expected.size(), '\0');
        const auto* in = reinterpret_cast<const uint8_t*>(e.data.data());
        EXPECT_TRUE(inflateWhole(in, e.data.size(), reinterpret_cast<uint8_t*>(out.data()), out.size())) << e.name;
        EXPECT_TRUE(out == expected) << e.name;
        // A wrong size or cut data is refused, not half-decoded.
        std::string bigger(expected.size() + 1, '\0');
        EXPECT_FALSE(inflateWhole(in, e.data.size(), reinterpret_cast<uint8_t*>(bigger.data()), bigger.size()));
        // An empty file has no smaller output size, since 0 - 1 would wrap. These calls may
        // overwrite out, so they come after its comparison.
        if (!expected.empty()) {
            EXPECT_FALSE(inflateWhole(in, e.data.size(), reinterpret_cast<uint8_t*>(out.data()), out.size() - 1));
            EXPECT_FALSE(inflateWhole(in, e.data.size() / 2, reinterpret_cast<uint8_t*>(out.data()), out.size()));
        }
    }
}

// The label ends each test name, as in Peers/CodecPeerArchive.StopsAtTheDeclaredSize/ZipDeflate.
INSTANTIATE_TEST_SUITE_P(Peers, CodecPeerArchive, ::testing::ValuesIn(kPeerCases),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace quorvane::test
