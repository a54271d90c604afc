#pragma once
// Deflate streams for the inflater tests: written bit by bit, or by zlib with a chosen
// level, strategy and flushes.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace quorvane::test {

// Writes a deflate bit stream: fields least significant bit first, Huffman codes
// most significant bit first.
class BitWriter {
public:
    void bits(uint32_t value, unsigned count)
    {
        for (unsigned i = 0; i < count; ++i)
            bit((value >> i) & 1);
    }
    void code(uint32_t value, unsigned count)
    {
        for (unsigned i = count; i-- > 0;)
            bit((value >> i) & 1);
    }
    void align()
    {
        while (m_used != 0)
            bit(0);
    }
    void bytes(const std::string& s)
    {
        align();
        m_out += s;
    }
    // A symbol of the fixed literal/length code.
    void fixedSymbol(unsigned symbol)
    {
        if (symbol < 144)
            code(0x30 + symbol, 8);
        else if (symbol < 256)
            code(0x190 + symbol - 144, 9);
        else if (symbol < 280)
            code(symbol - 256, 7);
        else
            code(0xc0 + symbol - 280, 8);
    }
    std::string finish()
    {
        align();
        return m_out;
    }

private:
    void bit(uint32_t b)
    {
        m_byte |= b << m_used;
        if (++m_used == 8) {
            m_out += static_cast<char>(m_byte);
            m_byte = 0;
            m_used = 0;
        }
    }
    std::string m_out;
    uint32_t m_byte = 0;
    unsigned m_used = 0;
};

// `data` as a raw deflate stream by zlib; with `flushEvery`, a flush of kind `flush`
// (Z_FULL_FLUSH: an empty stored block and byte alignment; Z_BLOCK: the block ends) after
// every so many input bytes.
inline std::string rawDeflate(const std::string& data, int level, int strategy, std::size_t flushEvery = 0,
                              int flush = Z_FULL_FLUSH)
{
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, strategy), Z_OK);
    std::string out(deflateBound(&z, data.size()) + data.size() / 100 + 1024, '\0');
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    std::size_t pos = 0;
    for (;;) {
        const std::size_t take = std::min(flushEvery ? flushEvery : data.size(), data.size() - pos);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + pos));
        z.avail_in = static_cast<uInt>(take);
        pos += take;
        const bool last = pos == data.size();
        const int rc = deflate(&z, last ? Z_FINISH : flush);
        if (last) {
            EXPECT_EQ(rc, Z_STREAM_END);
            break;
        }
    }
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

} // namespace quorvane::test
