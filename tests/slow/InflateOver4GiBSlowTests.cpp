// A deflate stream whose output passes 4 GiB, with matches reaching across the whole
// 32 KiB window right after that mark, read in large and small pieces: the inflaters
// count their output in 32 bits, which must not turn those matches into "distance too
// far back" or end the stream early. A few seconds: it carries the "slow" label.

#include "DeflateStreamSupport.h"
#include "codec/Decoders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace quorvane::test {
namespace {

class StringSource : public engine::ByteSource {
public:
    explicit StringSource(const std::string& data) : m_data(data) {}
    int64_t read(uint8_t* buf, std::size_t n) override
    {
        const std::size_t k = std::min(n, m_data.size() - m_pos);
        std::memcpy(buf, m_data.data() + m_pos, k);
        m_pos += k;
        return static_cast<int64_t>(k);
    }

private:
    const std::string& m_data;
    std::size_t m_pos = 0;
};

TEST(InflateSlow, MatchesAcrossTheWholeWindowPastFourGiB)
{
    constexpr std::size_t kWindow = 32768;
    constexpr uint64_t kMatches = ((4ull << 30) + (1u << 20)) / 258;
    std::string window(kWindow, '\0');
    std::mt19937 rng(4);
    for (char& c : window)
        c = static_cast<char>(rng());

    BitWriter w;
    // A stored block with the window's bytes...
    w.bits(0, 1);
    w.bits(0, 2);
    w.bytes({static_cast<char>(kWindow & 0xff), static_cast<char>(kWindow >> 8), static_cast<char>(~kWindow & 0xff),
             static_cast<char>((~kWindow >> 8) & 0xff)});
    w.bytes(window);
    // ...then a final block of fixed codes repeating them: length 258 (code 285),
    // distance 32768 (code 29 and 13 extra bits of 8191), then the end of the block.
    w.bits(1, 1);
    w.bits(1, 2);
    for (uint64_t i = 0; i < kMatches; ++i) {
        w.code(0b11000101, 8);
        w.code(29, 5);
        w.bits(8191, 13);
    }
    w.code(0, 7);
    const std::string stream = w.finish();
    const uint64_t size = kWindow + kMatches * 258;

    auto decoder = engine::codec::makeDecoder(8, std::make_unique<StringSource>(stream), size);
    ASSERT_TRUE(decoder);
    std::string pattern;
    while (pattern.size() < (1u << 20) + kWindow)
        pattern += window;
    std::vector<uint8_t> buf(1u << 20);
    uint64_t position = 0;
    // Small reads around the 4 GiB mark: the inflater then takes its careful path, the
    // one that checks distances against what it has produced.
    constexpr uint64_t kMark = 4ull << 30;
    for (;;) {
        std::size_t piece = buf.size();
        if (position + 65536 < kMark)
            piece = static_cast<std::size_t>(std::min<uint64_t>(piece, kMark - 65536 - position));
        else if (position < kMark + 65536)
            piece = 257;
        const int64_t got = decoder->read(buf.data(), piece);
        ASSERT_GE(got, 0) << "failed at " << position << " error " << static_cast<int>(decoder->error());
        if (got == 0)
            break;
        ASSERT_EQ(std::memcmp(buf.data(), pattern.data() + position % kWindow, static_cast<std::size_t>(got)), 0)
            << "wrong bytes at " << position;
        position += static_cast<uint64_t>(got);
    }
    EXPECT_EQ(position, size);
}

} // namespace
} // namespace quorvane::test
