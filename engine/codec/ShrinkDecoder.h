#pragma once
// Method 1: Shrink, the LZW of PKZIP 1 (codes of 9 to 13 bits, code 256 followed by 1 to
// widen the codes or by 2 to drop the codes no other code extends). No Debian library
// reads it (zlib, libarchive's public API and the others do not), so this small decoder
// is the program's own. Its memory is fixed (the 8,192-code table and one string of it);
// its work is linear in the output, which stops at the declared size.

#include "LimitedDecoder.h"

#include <array>
#include <cstdint>

namespace quorvane::engine::codec {

class ShrinkDecoder final : public LimitedDecoder {
public:
    ShrinkDecoder(ByteSourcePtr in, uint64_t declaredSize);

protected:
    Step decode(uint8_t* out, std::size_t cap, std::size_t& produced) override;

private:
    static constexpr unsigned MaxCodeBits = 13;
    static constexpr unsigned Codes = 1u << MaxCodeBits;
    static constexpr uint16_t Control = 256;
    static constexpr uint16_t Unused = 0xffff;   // in m_prefix: the code is free

    // Reads a code of the current width; false at the end of the input.
    bool readCode(uint16_t& code);
    // Drops every code that no other code extends (a partial clear).
    void partialClear();
    // Puts the string of `code` in m_string (last byte first); false when the table is
    // inconsistent (damaged data).
    bool spell(uint16_t code);
    void nextFree();

    std::array<uint16_t, Codes> m_prefix{};
    std::array<uint8_t, Codes> m_suffix{};
    std::array<uint8_t, Codes> m_string{};   // the string being output, from its end
    std::size_t m_stringLeft = 0;
    unsigned m_codeBits = 9;
    uint32_t m_bits = 0;
    unsigned m_bitCount = 0;
    uint32_t m_free = Control + 1;   // the next code to assign (Codes: the table is full)
    int32_t m_previous = -1;         // the code before, -1 at the start
    uint8_t m_firstByte = 0;         // first byte of the previous code's string
    uint64_t m_total = 0;
};

} // namespace quorvane::engine::codec
