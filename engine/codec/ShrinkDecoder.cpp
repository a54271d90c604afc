/*
 * Decodes Shrink data, an LZW variant whose table can be partly cleared. Each code names a string,
 * held as a chain of prefix codes with one suffix byte each; decode spells it into m_string, hands
 * it out over as many calls as needed, and adds a table entry made of the previous string and the
 * new one's first byte. Control codes widen the codes or clear the table's leaves.
 */
#include "ShrinkDecoder.h"

#include <algorithm>
#include <cstring>

namespace quorvane::engine::codec {

ShrinkDecoder::ShrinkDecoder(ByteSourcePtr in, uint64_t declaredSize) : LimitedDecoder(std::move(in), declaredSize)
{
    m_prefix.fill(Unused);
    for (unsigned c = 0; c < 256; ++c) {
        m_prefix[c] = 0;   // literals: in use, with no prefix
        m_suffix[c] = static_cast<uint8_t>(c);
    }
}

// Codes are packed lowest bit first: at a width of 9, two bytes give one code and leave 7 bits for
// the next.
bool ShrinkDecoder::readCode(uint16_t& code)
{
    while (m_bitCount < m_codeBits) {
        if (!refill())
            return false;
        m_bits |= static_cast<uint32_t>(*inData()) << m_bitCount;
        consume(1);
        m_bitCount += 8;
    }
    code = static_cast<uint16_t>(m_bits & ((1u << m_codeBits) - 1));
    m_bits >>= m_codeBits;
    m_bitCount -= m_codeBits;
    return true;
}

void ShrinkDecoder::nextFree()
{
    while (m_free < Codes && m_prefix[m_free] != Unused)
        ++m_free;
}

void ShrinkDecoder::partialClear()
{
    // A code is kept when another code in use extends it.
    std::array<bool, Codes> extended{};
    // Marking is finished before anything is freed, so one clear removes only the codes that are
    // leaves now; a prefix left without extensions survives until the next clear.
    for (unsigned c = Control + 1; c < Codes; ++c)
        if (m_prefix[c] != Unused && m_prefix[c] > Control)
            extended[m_prefix[c]] = true;
    for (unsigned c = Control + 1; c < Codes; ++c)
        if (!extended[c])
            m_prefix[c] = Unused;
    // nextFree only moves up, so the search restarts at the bottom to find the freed codes.
    m_free = Control + 1;
    nextFree();
}

// Follows prefixes from the last byte to the first, so m_string holds the text reversed: "abc" is
// stored as c, b, a. Copying out therefore starts at m_stringLeft - 1.
bool ShrinkDecoder::spell(uint16_t code)
{
    std::size_t length = 0;
    // Each step goes to a prefix; a chain longer than the table is a loop.
    while (code > Control) {
        if (m_prefix[code] == Unused || length + 1 >= Codes)
            return false;
        m_string[length++] = m_suffix[code];
        code = m_prefix[code];
    }
    if (code == Control)
        return false;
    m_string[length++] = static_cast<uint8_t>(code);
    m_stringLeft = length;
    return true;
}

LimitedDecoder::Step ShrinkDecoder::decode(uint8_t* out, std::size_t cap, std::size_t& produced)
{
    while (produced < cap) {
        if (m_stringLeft > 0) {
            const std::size_t n = std::min(m_stringLeft, cap - produced);
            for (std::size_t i = 0; i < n; ++i)
                out[produced + i] = m_string[m_stringLeft - 1 - i];
            m_stringLeft -= n;
            produced += n;
            m_total += n;
            continue;
        }
        // The data ends at the declared size; what follows is the last code's padding.
        if (m_total == declaredSize())
            return Step::End;
        uint16_t code = 0;
        if (!readCode(code)) {
            if (error() != StreamError::None)
                return Step::Failed;
            // Without a declared size, running out of input is the only sign of the end.
            return declaredSize() == UINT64_MAX ? Step::End : failTruncated();
        }
        if (code == Control) {
            uint16_t what = 0;
            if (!readCode(what))
                return error() != StreamError::None ? Step::Failed : failTruncated();
            if (what == 1 && m_codeBits < MaxCodeBits)
                ++m_codeBits;
            else if (what == 2)
                partialClear();
            else
                return failWith(StreamError::Corrupt);
            continue;
        }
        // The first code has no previous string to extend, so it must be a literal and adds no
        // entry.
        if (m_previous < 0) {
            if (code > 255)
                return failWith(StreamError::Corrupt);
            m_previous = code;
            m_firstByte = static_cast<uint8_t>(code);
            m_string[0] = m_firstByte;
            m_stringLeft = 1;
            continue;
        }
        // A code not yet in the table is the one about to be made: the previous string
        // and its own first byte.
        const bool known = m_prefix[code] != Unused;
        if (!known && code != m_free)
            return failWith(StreamError::Corrupt);
        if (known) {
            if (!spell(code))
                return failWith(StreamError::Corrupt);
        } else {
            if (!spell(static_cast<uint16_t>(m_previous)))
                return failWith(StreamError::Corrupt);
            // As the string is reversed, appending a byte means inserting it at index 0: previous
            // "ab", stored b, a, becomes a, b, a.
            std::memmove(m_string.data() + 1, m_string.data(), m_stringLeft);
            m_string[0] = m_firstByte;
            ++m_stringLeft;
        }
        const uint8_t first = m_string[m_stringLeft - 1];
        // A full table gets no new entries; decoding goes on with the existing codes until a
        // partial clear frees some.
        if (m_free < Codes) {
            m_prefix[m_free] = static_cast<uint16_t>(m_previous);
            m_suffix[m_free] = first;
            nextFree();
        }
        m_previous = code;
        m_firstByte = first;
    }
    return Step::More;
}

} // namespace quorvane::engine::codec
