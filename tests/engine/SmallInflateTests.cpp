// The small-stream inflater against libdeflate: on every stream it claims it decodes the
// same bytes, it never claims a stream libdeflate refuses, and what it leaves to
// libdeflate (stored blocks, incomplete codes, damage) still decodes through inflateWhole.

#include "DeflateStreamSupport.h"
#include "TestSupport.h"
#include "codec/Decoders.h"
#include "codec/SmallInflate.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvane::test {
namespace {

using engine::codec::inflateWhole;
using engine::codec::SmallInflateOutcome;
using engine::codec::smallInflate;

struct Packing {
    const char* label;
    int level;
    int strategy;
    std::size_t blockEvery;   // ends a block (Z_BLOCK) every so many bytes; 0: one block
};

const Packing kPackings[] = {
    {"Default", 6, Z_DEFAULT_STRATEGY, 0},  {"Fastest", 1, Z_DEFAULT_STRATEGY, 0},
    {"Best", 9, Z_DEFAULT_STRATEGY, 0},     {"FixedCodes", 6, Z_FIXED, 0},
    {"HuffmanOnly", 6, Z_HUFFMAN_ONLY, 0},  {"Runs", 9, Z_RLE, 0},
    {"ManyBlocks", 6, Z_DEFAULT_STRATEGY, 97},
};

std::string packWith(const std::string& data, const Packing& p)
{
    return rawDeflate(data, p.level, p.strategy, p.blockEvery, Z_BLOCK);
}

// Plain data of the kinds small files hold, each at a few sizes up to the small inflater's
// limit: text, one repeated byte (long matches at distance 1), short repeating patterns
// (distances under eight), and random bytes (codes up to 15 bits long).
std::vector<std::string> smallContents()
{
    std::vector<std::string> contents;
    for (const std::size_t size : {1u, 2u, 40u, 222u, 700u, 1024u}) {
        contents.push_back(makeData(size, static_cast<uint32_t>(size)));
        contents.push_back(std::string(size, 'z'));
        std::string pattern;
        while (pattern.size() < size)
            pattern += "abcab"[pattern.size() % 5] + std::string(pattern.size() % 7, '-');
        contents.push_back(pattern.substr(0, size));
        contents.push_back(makeData(size, static_cast<uint32_t>(size) + 7, false));
    }
    return contents;
}

struct LibdeflateResult {
    bool ok;
    std::string data;
};

LibdeflateResult libdeflateInflate(const std::string& packed, std::size_t size)
{
    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> d(libdeflate_alloc_decompressor(),
                                                                                  libdeflate_free_decompressor);
    std::string out(size, '\0');
    const bool ok = libdeflate_deflate_decompress(d.get(), packed.data(), packed.size(), out.data(), size, nullptr) ==
                    LIBDEFLATE_SUCCESS;
    return {ok, out};
}

SmallInflateOutcome small(const std::string& packed, std::size_t size, std::string& out)
{
    out.assign(size, '\0');
    return smallInflate(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(),
                        reinterpret_cast<uint8_t*>(out.data()), size);
}

class SmallInflateAgainstLibdeflate : public ::testing::TestWithParam<Packing> {};

TEST_P(SmallInflateAgainstLibdeflate, DecodesWhatZlibWritesExactly)
{
    for (const std::string& plain : smallContents()) {
        const std::string packed = packWith(plain, GetParam());
        std::string out;
        const SmallInflateOutcome outcome = small(packed, plain.size(), out);
        // zlib writes complete codes and no stored blocks at these levels, except where a
        // stored block is smaller: random bytes.
        if (outcome == SmallInflateOutcome::Done)
            EXPECT_TRUE(out == plain) << plain.size() << " bytes";
        else
            EXPECT_EQ(plain, makeData(plain.size(), static_cast<uint32_t>(plain.size()) + 7, false))
                << "left a stream of " << plain.size() << " bytes to libdeflate";
        std::string whole(plain.size(), '\0');
        EXPECT_TRUE(inflateWhole(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(),
                                 reinterpret_cast<uint8_t*>(whole.data()), whole.size()));
        EXPECT_TRUE(whole == plain);
    }
}

TEST_P(SmallInflateAgainstLibdeflate, NeverAcceptsWhatLibdeflateRefuses)
{
    // Every single-bit flip, every cut, and a declared size one off: where the small
    // inflater says Done, libdeflate decodes the same bytes.
    const std::string plain = makeData(222, 5) + std::string(30, 'x') + "abcabcabc";
    const std::string packed = packWith(plain, GetParam());
    std::size_t done = 0;
    auto check = [&](const std::string& stream, std::size_t size, const std::string& what) {
        std::string out;
        if (small(stream, size, out) != SmallInflateOutcome::Done)
            return;
        ++done;
        const LibdeflateResult ref = libdeflateInflate(stream, size);
        EXPECT_TRUE(ref.ok) << what;
        EXPECT_TRUE(ref.data == out) << what;
    };
    for (std::size_t bit = 0; bit < packed.size() * 8; ++bit) {
        std::string damaged = packed;
        damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
        check(damaged, plain.size(), "bit " + std::to_string(bit) + " flipped");
    }
    for (std::size_t cut = 0; cut < packed.size(); ++cut)
        check(packed.substr(0, cut), plain.size(), "cut to " + std::to_string(cut) + " bytes");
    std::string out;
    EXPECT_EQ(small(packed, plain.size() - 1, out), SmallInflateOutcome::Unsure);
    EXPECT_EQ(small(packed, plain.size() + 1, out), SmallInflateOutcome::Unsure);
    EXPECT_GT(done, 0u);   // some flips land in literals and still decode: the CRC's business
}

INSTANTIATE_TEST_SUITE_P(Packings, SmallInflateAgainstLibdeflate, ::testing::ValuesIn(kPackings),
                         [](const ::testing::TestParamInfo<Packing>& info) { return std::string(info.param.label); });

TEST(SmallInflate, LeavesIncompleteCodesAndStoredBlocksToLibdeflate)
{
    // A dynamic block whose only distance code has length 1, an incomplete code that
    // deflate allows. Literal/length codes: 'a' 0, end-of-block 10, length 3 11.
    BitWriter w;
    w.bits(1, 1);    // final block
    w.bits(2, 2);    // dynamic codes
    w.bits(1, 5);    // 258 literal/length lengths
    w.bits(0, 5);    // 1 distance length
    w.bits(14, 4);   // 18 precode lengths, in the order 16 17 18 0 8 7 9 6 10 5 11 4 12 3 13 2 14 1
    for (unsigned length : {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2})
        w.bits(length, 3);
    // Precode: 18 is 0, 1 is 10, 2 is 11.
    w.code(0, 1), w.bits(97 - 11, 7);            // 0-96 unused
    w.code(2, 2);                                // 'a': length 1
    w.code(0, 1), w.bits(138 - 11, 7);           // 98-235 unused
    w.code(0, 1), w.bits(20 - 11, 7);            // 236-255 unused
    w.code(3, 2), w.code(3, 2);                  // 256 and 257: length 2
    w.code(2, 2);                                // distance 0: length 1
    w.code(0, 1);                                // 'a'
    w.code(3, 2), w.code(0, 1);                  // length 3, distance 1
    w.code(2, 2);                                // end of block
    const std::string stream = w.finish();
    std::string out;
    EXPECT_EQ(small(stream, 4, out), SmallInflateOutcome::Unsure);
    const LibdeflateResult ref = libdeflateInflate(stream, 4);
    ASSERT_TRUE(ref.ok);
    EXPECT_EQ(ref.data, "aaaa");
    std::string whole(4, '\0');
    ASSERT_TRUE(inflateWhole(reinterpret_cast<const uint8_t*>(stream.data()), stream.size(),
                             reinterpret_cast<uint8_t*>(whole.data()), whole.size()));
    EXPECT_EQ(whole, "aaaa");

    // zlib's level 0 writes stored blocks.
    const std::string plain = "stored, not deflated";
    const std::string stored = packWith(plain, {"Stored", 0, Z_DEFAULT_STRATEGY, 0});
    EXPECT_EQ(small(stored, plain.size(), out), SmallInflateOutcome::Unsure);
    whole.assign(plain.size(), '\0');
    ASSERT_TRUE(inflateWhole(reinterpret_cast<const uint8_t*>(stored.data()), stored.size(),
                             reinterpret_cast<uint8_t*>(whole.data()), whole.size()));
    EXPECT_EQ(whole, plain);
}

TEST(SmallInflate, StreamCutInItsEndOfBlockCodeIsNotWhole)
{
    // With fixed codes, "abc" ends in a byte holding the last two bits of the end-of-block
    // code (seven zero bits) and padding: that byte is 0. Cut it, and the zeros supplied
    // past the end would complete the code.
    const std::string plain = "abc";
    const std::string packed = packWith(plain, {"FixedCodes", 6, Z_FIXED, 0});
    ASSERT_EQ(packed.back(), '\0');
    const std::string cut = packed.substr(0, packed.size() - 1);
    std::string out;
    EXPECT_EQ(small(packed, plain.size(), out), SmallInflateOutcome::Done);
    EXPECT_EQ(small(cut, plain.size(), out), SmallInflateOutcome::Unsure);
    EXPECT_FALSE(libdeflateInflate(cut, plain.size()).ok);
}

} // namespace
} // namespace quorvane::test
