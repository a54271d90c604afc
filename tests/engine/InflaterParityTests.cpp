// The ISA-L inflater against zlib's on the same raw deflate streams: both decode every
// kind of block whatever the input and output pieces (so every buffer boundary of
// both is crossed), and report cut, damaged and unreadable streams alike, so which
// one a build uses never changes an entry's result.

#include "CodecZipFixture.h"
#include "DeflateStreamSupport.h"
#include "TestSupport.h"
#include "codec/InflateDecoder.h"
#ifdef QUORVANE_HAVE_ISAL
#include "codec/IsalInflateDecoder.h"
#endif

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

namespace quorvane::test {
namespace {

#ifdef QUORVANE_HAVE_ISAL

using engine::ByteSourcePtr;
using engine::StreamError;
using engine::codec::InflateDecoder;
using engine::codec::IsalInflateDecoder;

// Each row of a table names a generator of plain data and the zlib settings that pack it, and the
// InflaterParity fixture turns the row into a plain and a packed string before each test. A test
// feeds the packed bytes, whole, cut or damaged, through a fresh decoder and drains it. Where the
// verdict matters, both() runs the two decoders on the same bytes and compares success, error and
// data. The generators are function pointers, so data is made only for the test that runs.
struct StreamCase {
    const char* label;
    std::string (*content)();
    int level;
    int strategy;
    std::size_t flushEvery;   // a full flush (empty stored block, byte alignment) every so many bytes; 0: none
};

std::string textContent() { return makeData(300 * 1024, 21); }
std::string randomContent() { return makeData(200 * 1024, 22, false); }
// The eight pieces come to 1,049,052 bytes, over the 300 KiB limit above which the boundary test
// leaves out single-byte output.
std::string mixedContent()
{
    // Larger than every buffer of both inflaters, switching block kinds on the way.
    std::string s;
    for (uint32_t i = 0; i < 8; ++i)
        s += makeData(128 * 1024 + 17 * i, 30 + i, i % 2 == 0);
    return s;
}
// The run of 70000 is longer than deflate's 32768-byte window, so the second pair of blocks cannot
// refer back to the first.
std::string farMatchContent()
{
    const std::string block = makeData(32 * 1024 - 3, 23, false);
    return block + block + std::string(70000, 'q') + block + block;
}
// Lengths go from 1 to 1000 and cross deflate's longest match of 258: i = 0 gives one 'a', i = 1
// gives 38 'b', i = 27 gives 1000 'b'. Neighbouring runs differ in letter, so they never join.
std::string runsContent()
{
    std::string s;
    for (int i = 0; i < 400; ++i)
        s += std::string(static_cast<std::size_t>(1 + i * 37 % 1000), static_cast<char>('a' + i % 26));
    return s;
}
std::string emptyContent() { return {}; }

const StreamCase kStreamCases[] = {
    {"TextDynamicBlocks", textContent, 6, Z_DEFAULT_STRATEGY, 0},
    {"RandomStoredBlocks", randomContent, 0, Z_DEFAULT_STRATEGY, 0},
    {"TextFixedCodes", textContent, 6, Z_FIXED, 0},
    {"TextHuffmanOnly", textContent, 1, Z_HUFFMAN_ONLY, 0},
    {"Runs", runsContent, 9, Z_RLE, 0},
    {"MixedLarge", mixedContent, 9, Z_DEFAULT_STRATEGY, 0},
    {"MixedFullFlushes", mixedContent, 1, Z_DEFAULT_STRATEGY, 5000},
    {"FarMatches", farMatchContent, 9, Z_DEFAULT_STRATEGY, 0},
    {"Empty", emptyContent, 6, Z_DEFAULT_STRATEGY, 0},
};

std::string packWith(const std::string& data, const StreamCase& c)
{
    return rawDeflate(data, c.level, c.strategy, c.flushEvery);
}

enum class Inflater { Zlib, Isal };

ByteSourcePtr inflater(Inflater which, ByteSourcePtr in, uint64_t size)
{
    if (which == Inflater::Isal)
        return std::make_unique<IsalInflateDecoder>(std::move(in), size);
    return std::make_unique<InflateDecoder>(std::move(in), size);
}

struct Outcome {
    bool ok;
    StreamError error;
    std::string data;
};

// A source is used up by one run, so each call takes its own and builds a new decoder.
Outcome run(Inflater which, ByteSourcePtr in, uint64_t size, std::size_t outPiece = 65536)
{
    auto decoder = inflater(which, std::move(in), size);
    const Drained d = drain(*decoder, outPiece);
    return {d.ok, d.error, d.data};
}

class InflaterParity : public ::testing::TestWithParam<StreamCase> {
protected:
    void SetUp() override
    {
        m_plain = GetParam().content();
        m_packed = packWith(m_plain, GetParam());
    }
    // The same verdict from both; returns ISA-L's.
    Outcome both(const std::string& packed, uint64_t size, const std::string& what)
    {
        const Outcome z = run(Inflater::Zlib, memorySource(packed), size);
        const Outcome i = run(Inflater::Isal, memorySource(packed), size);
        EXPECT_EQ(i.ok, z.ok) << what;
        EXPECT_EQ(i.error, z.error) << what;
        // Data is compared only after success; how much each inflater hands out before an error is
        // left open.
        if (i.ok && z.ok) {
            EXPECT_TRUE(i.data == z.data) << what;
        }
        return i;
    }

    std::string m_plain;
    std::string m_packed;
};

TEST_P(InflaterParity, DecodesAcrossEveryBufferBoundary)
{
    // Input piece, then output piece: whole input, tiny pieces, and sizes just beside 64 KiB and 4
    // KiB.
    const std::pair<std::size_t, std::size_t> pieces[] = {
        {SIZE_MAX, 65536}, {1, 7}, {65535, 65537}, {4097, 1}, {100000, 1 << 20}};
    for (const auto& [inChunk, outPiece] : pieces) {
        if (outPiece == 1 && m_plain.size() > 300 * 1024)
            continue;
        const Outcome o = run(Inflater::Isal, memorySource(m_packed, inChunk), m_plain.size(), outPiece);
        EXPECT_TRUE(o.ok) << "pieces " << inChunk << "/" << outPiece << " error " << static_cast<int>(o.error);
        EXPECT_TRUE(o.data == m_plain) << "pieces " << inChunk << "/" << outPiece;
    }
    // With no real size declared, the end must be found from the stream's own final block.
    const Outcome unsized = run(Inflater::Isal, memorySource(m_packed), UINT64_MAX);
    EXPECT_TRUE(unsized.ok);
    EXPECT_TRUE(unsized.data == m_plain);
}

TEST_P(InflaterParity, CutStreamsFailAsCorruptLikeZlib)
{
    // At least 1, or the loop would stand still on a stream shorter than 29 bytes. The first cut,
    // at 0, is an empty input.
    const std::size_t step = std::max<std::size_t>(1, m_packed.size() / 29);
    for (std::size_t cut = 0; cut < m_packed.size(); cut += step) {
        const Outcome o = both(m_packed.substr(0, cut), m_plain.size(), "cut at " + std::to_string(cut));
        EXPECT_FALSE(o.ok) << "cut at " << cut;
        EXPECT_EQ(o.error, StreamError::Corrupt) << "cut at " << cut;
    }
    // The last byte holds at least one bit of the stream, so even this cut leaves it unfinished.
    const Outcome last = both(m_packed.substr(0, m_packed.size() - 1), m_plain.size(), "last byte cut");
    EXPECT_FALSE(last.ok);
}

TEST_P(InflaterParity, OutputPastTheDeclaredSizeIsCorruptLikeZlib)
{
    // Size 0 less one would wrap round to the largest size.
    if (m_plain.empty())
        return;
    const Outcome o = both(m_packed, m_plain.size() - 1, "one byte short");
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.error, StreamError::Corrupt);
    EXPECT_LE(o.data.size(), m_plain.size() - 1);
}

TEST_P(InflaterParity, DamagedStreamsGetZlibsVerdict)
{
    // The fixed seed repeats the same damage in every run.
    std::mt19937 rng(15);
    for (int round = 0; round < 60 && !m_packed.empty(); ++round) {
        std::string damaged = m_packed;
        // One to three hits, each XORed with 1 to 255 and so never with 0.
        for (int k = 0; k < 1 + round % 3; ++k)
            damaged[rng() % damaged.size()] ^= static_cast<char>(1 + rng() % 255);
        // Raw deflate has no checksum, so a damaged stream may still decode; only agreement and
        // the size limit are required.
        const Outcome o = both(damaged, m_plain.size(), "damage round " + std::to_string(round));
        EXPECT_LE(o.data.size(), m_plain.size());
    }
}

TEST_P(InflaterParity, ReadFailureOfTheInputIsPassedOn)
{
    if (m_packed.size() < 2)
        return;
    const Outcome o = run(Inflater::Isal, std::make_unique<FailingSource>(m_packed, m_packed.size() / 2), m_plain.size());
    EXPECT_FALSE(o.ok);
    // A failed read must stay apart from Corrupt, which would blame the archive.
    EXPECT_EQ(o.error, StreamError::Io);
}

INSTANTIATE_TEST_SUITE_P(Streams, InflaterParity, ::testing::ValuesIn(kStreamCases),
                         [](const auto& info) { return std::string(info.param.label); });

#endif // QUORVANE_HAVE_ISAL

} // namespace
} // namespace quorvane::test
