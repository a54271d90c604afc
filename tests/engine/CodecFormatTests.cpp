// Format corners that the peer tools rarely or never write: Deflate64's long lengths
// and far distances, hand-made, and zstd frames (no peer here writes zstd entries,
// so the reference library makes them).

#include "CodecZipFixture.h"
#include "DeflateStreamSupport.h"
#include "TestSupport.h"
#include "codec/Decoders.h"

#include <gtest/gtest.h>
#include <zstd.h>

namespace quorvane::test {
namespace {

using engine::StreamError;
using engine::codec::makeDecoder;

struct Copy {
    uint32_t length;     // 3..65538, sent as code 285 with 16 extra bits
    uint32_t distance;   // sent with code 30 or 31 when above 32768
};

// The distance must lie in 32769 to 65536 and the length be at least 3, or the subtractions wrap.
// Length 1000 at distance 32774 becomes 997 in 16 bits, distance code 30, then 5 in 14 bits;
// distance 49153 becomes code 31 with 0.
void writeCopy(BitWriter& w, const Copy& c)
{
    w.fixedSymbol(285);
    w.bits(c.length - 3, 16);
    const unsigned distanceCode = c.distance > 49152 ? 31 : 30;
    // Deflate packs Huffman codes from their top bit but extra bits from their lowest, so the
    // distance code goes through code() and not bits().
    w.code(distanceCode, 5);
    w.bits(c.distance - (distanceCode == 31 ? 49153 : 32769), 14);
}

// A stored block of `prefix`, then a fixed block with `copies` (a literal 'Q' after
// each); returns the stream and fills `expected` with what it decodes to.
std::string deflate64Stream(const std::string& prefix, const std::vector<Copy>& copies, std::string& expected)
{
    BitWriter w;
    // Final flag 0 and type 0 open a stored block. Its length and the complement start on a byte
    // boundary, and 16 bits limit the prefix to 65535 bytes.
    w.bits(0, 1);
    w.bits(0, 2);
    w.align();
    w.bits(static_cast<uint32_t>(prefix.size()), 16);
    w.bits(static_cast<uint32_t>(~prefix.size()) & 0xffff, 16);
    w.bytes(prefix);
    // Final flag 1 and type 1 start the last block, with fixed codes, so no code tables need to be
    // written.
    w.bits(1, 1);
    w.bits(1, 2);
    expected = prefix;
    for (const Copy& c : copies) {
        writeCopy(w, c);
        // Copying byte by byte lets a copy read its own output: length 65538 at distance 60000
        // takes 5538 bytes from what it has just added. A distance before the start adds '?',
        // which keeps the expected length right for the declared size.
        for (uint32_t i = 0; i < c.length; ++i)
            expected += c.distance <= expected.size() ? expected[expected.size() - c.distance] : '?';
        w.fixedSymbol('Q');
        expected += 'Q';
    }
    // Symbol 256 ends the block; without it the decoder would look for more symbols.
    w.fixedSymbol(256);
    return w.finish();
}

TEST(CodecDeflate64, LongLengthsAndFarDistances)
{
    const std::string prefix = makeData(60000, 5, false);
    std::string expected;
    // The copies cover the longest length, a distance with code 30, the shortest length at the
    // first distance of code 31, and the farthest distance. With the prefix and four 'Q's they
    // make 126845 bytes.
    const std::string stream =
        deflate64Stream(prefix, {{65538, 60000}, {1000, 32769 + 5}, {3, 49153}, {300, 65536}}, expected);
    // Three input bytes at a time split the bit fields, and reads of 4097 bytes split the long
    // copy, so the decoder must resume in the middle of both.
    auto decoder = makeDecoder(9, memorySource(stream, 3), expected.size());
    const Drained d = drain(*decoder, 4097);
    EXPECT_TRUE(d.ok) << static_cast<int>(d.error);
    EXPECT_TRUE(d.data == expected);
}

TEST(CodecDeflate64, DistanceBeforeTheStartIsCorrupt)
{
    std::string expected;
    // The declared size is 100 + 10 + 1 = 111, so the limit of 100 below tests the distance check
    // and not the size check.
    const std::string stream = deflate64Stream(makeData(100, 6), {{10, 40000}}, expected);
    auto decoder = makeDecoder(9, memorySource(stream), expected.size());
    const Drained d = drain(*decoder);
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.error, StreamError::Corrupt);
    EXPECT_LE(d.data.size(), 100u);
}

TEST(CodecDeflate64, RandomBytesNeverOverrun)
{
    for (uint32_t seed = 0; seed < 300; ++seed) {
        // The sizes run from 1 byte at seed 0 and 8 at seed 1 up to 1996 at seed 285, then start
        // again from 3.
        const std::string junk = makeData(1 + seed * 7 % 2000, seed, false);
        auto decoder = makeDecoder(9, memorySource(junk), 5000);
        const Drained d = drain(*decoder);
        EXPECT_LE(d.data.size(), 5000u);
        if (!d.ok) {
            EXPECT_NE(d.error, StreamError::None);
        }
    }
}

std::string zstdFrame(const std::string& data, int level)
{
    // ZSTD_compressBound gives the worst case, so the output cannot run out of room; resize then
    // cuts it to the real length.
    std::string out(ZSTD_compressBound(data.size()), '\0');
    const std::size_t n = ZSTD_compress(out.data(), out.size(), data.data(), data.size(), level);
    EXPECT_FALSE(ZSTD_isError(n));
    out.resize(n);
    return out;
}

struct ZstdCase {
    const char* label;
    uint16_t method;
    std::vector<std::string> frames;   // contents of each frame, one after the other
};

class CodecZstd : public ::testing::TestWithParam<ZstdCase> {};

TEST_P(CodecZstd, DecodesWholeCutAndPastTheDeclaredSize)
{
    const ZstdCase& c = GetParam();
    std::string compressed, expected;
    int level = 1;
    for (const std::string& f : c.frames) {
        compressed += zstdFrame(f, level);
        // The first frame uses level 1 and the second level 9. The decoder must go on to the next
        // frame when one ends.
        level += 8;
        expected += f;
    }
    for (std::size_t chunk : {SIZE_MAX, std::size_t(1001)}) {
        auto decoder = makeDecoder(c.method, memorySource(compressed, chunk), expected.size());
        const Drained d = drain(*decoder, 3000);
        EXPECT_TRUE(d.ok);
        EXPECT_TRUE(d.data == expected);
    }
    if (!expected.empty()) {
        auto shorter = makeDecoder(c.method, memorySource(compressed), expected.size() - 1);
        const Drained d = drain(*shorter);
        EXPECT_EQ(d.error, StreamError::Corrupt);
        EXPECT_LE(d.data.size(), expected.size() - 1);
    }
    // Even an empty frame has bytes, so this cut applies to the Empty case too.
    auto cut = makeDecoder(c.method, memorySource(compressed.substr(0, compressed.size() - 1)), expected.size());
    const Drained d = drain(*cut);
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.error, StreamError::Corrupt);
}

// Methods 93 and 20 both carry zstd frames here, so makeDecoder has to treat the two numbers
// alike.
INSTANTIATE_TEST_SUITE_P(Frames, CodecZstd,
                         ::testing::Values(ZstdCase{"Empty", 93, {""}},
                                           ZstdCase{"Text", 93, {makeData(500000, 8)}},
                                           ZstdCase{"Random", 93, {makeData(200000, 9, false)}},
                                           ZstdCase{"OldMethodNumber", 20, {makeData(70000, 10)}},
                                           ZstdCase{"TwoFrames", 93, {makeData(90000, 11), makeData(50000, 12, false)}}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace quorvane::test
