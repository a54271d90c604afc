/*
 * Inflates Deflate64 data block by block into the caller's buffer. decode runs a state machine:
 * Header picks the block type and its code tables, Stored copies raw bytes, Codes decodes literals
 * and matches, and Done ends the stream. Input passes through the bit buffer m_bits, first bit
 * lowest, and output goes through put, which also records it in the circular window that matches
 * copy from. Progress is kept in members, so a call may stop inside a match or a stored block when
 * the output is full, and the next one resumes there.
 */
#include "Deflate64Decoder.h"

#include <algorithm>

namespace quorvane::engine::codec {

namespace {

constexpr std::size_t WindowSize = 64 * 1024;

// Indexed by symbol - 257: symbol 266 gives index 9, base 13 and one extra bit, so a length of 13
// or 14.
constexpr uint16_t LengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                     31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 3};
constexpr uint8_t LengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 16};
// Code 31 reaches at most 49153 + 16383 = 65536, exactly WindowSize.
constexpr uint32_t DistanceBase[32] = {1,    2,    3,    4,    5,    7,     9,     13,    17,    25,   33,
                                       49,   65,   97,   129,  193,  257,   385,   513,   769,   1025, 1537,
                                       2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153};
constexpr uint8_t DistanceExtra[32] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6,
                                       7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14};
constexpr uint8_t CodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Canonical codes are built from their top bit, but m_bits holds the first bit read lowest, so a
// code is turned round to serve as a table index: 110 with length 3 becomes 011.
uint32_t reverseBits(uint32_t code, unsigned length)
{
    uint32_t r = 0;
    for (unsigned i = 0; i < length; ++i, code >>= 1)
        r = r << 1 | (code & 1);
    return r;
}

} // namespace

Deflate64Decoder::Deflate64Decoder(ByteSourcePtr in, uint64_t declaredSize)
    : LimitedDecoder(std::move(in), declaredSize), m_window(WindowSize)
{
}

namespace {

void fixedLengths(uint8_t (&lengths)[288 + 32])
{
    // These lengths make a complete code (24/128 + 152/256 + 112/512 = 1), as do 32 distance codes
    // of 5 bits, so buildTable cannot refuse them and its result is not checked. Symbols 286 and
    // 287 only complete the code; decode rejects them.
    std::fill_n(lengths, 144, 8);
    std::fill_n(lengths + 144, 112, 9);
    std::fill_n(lengths + 256, 24, 7);
    std::fill_n(lengths + 280, 8, 8);
    std::fill_n(lengths + 288, 32, 5);
}

} // namespace

const Deflate64Decoder::Table& Deflate64Decoder::fixedLiterals()
{
    static const Table table = [] {
        uint8_t lengths[288 + 32];
        fixedLengths(lengths);
        Table t;
        buildTable(lengths, 288, t);
        return t;
    }();
    return table;
}

const Deflate64Decoder::Table& Deflate64Decoder::fixedDistances()
{
    static const Table table = [] {
        uint8_t lengths[288 + 32];
        fixedLengths(lengths);
        Table t;
        buildTable(lengths + 288, 32, t);
        return t;
    }();
    return table;
}

// Assigns codes by length, then by symbol, and stores each in every slot whose low bits match it.
// For lengths {2, 1, 3, 3}, next[1..3] is 0, 2, 6 and the codes are 10, 0, 110, 111. The table
// then has 8 slots, and symbol 0, reversed to 01, fills slots 1 and 5 with 0 << 4 | 2. Lengths
// must not exceed MaxBits.
bool Deflate64Decoder::buildTable(const uint8_t* lengths, unsigned count, Table& table)
{
    unsigned lengthCount[MaxBits + 1] = {};
    for (unsigned i = 0; i < count; ++i)
        ++lengthCount[lengths[i]];
    lengthCount[0] = 0;
    // Refuse over-subscribed codes; incomplete ones leave empty slots that fail when hit.
    int left = 1;
    // left is the number of codes still free at this length: three codes of length 1 give 2 - 3 =
    // -1 and are refused.
    for (unsigned len = 1; len <= MaxBits; ++len) {
        left = (left << 1) - static_cast<int>(lengthCount[len]);
        if (left < 0)
            return false;
    }
    uint32_t next[MaxBits + 2] = {};
    for (unsigned len = 1; len <= MaxBits; ++len)
        next[len + 1] = (next[len] + lengthCount[len]) << 1;
    table.bits = 0;
    for (unsigned len = 1; len <= MaxBits; ++len)
        if (lengthCount[len])
            table.bits = len;
    const uint32_t size = 1u << table.bits;
    if (table.slots.size() < size)
        table.slots.resize(size);
    // slots may be longer, left from an earlier block; clearing the first `size` is enough because
    // lookups mask the index to table.bits.
    std::fill_n(table.slots.begin(), size, 0);
    for (unsigned symbol = 0; symbol < count; ++symbol) {
        const unsigned len = lengths[symbol];
        if (len == 0)
            continue;
        const uint32_t code = next[len]++;
        const uint16_t entry = static_cast<uint16_t>(symbol << 4 | len);
        for (uint32_t i = reverseBits(code, len); i < size; i += 1u << len)
            table.slots[i] = entry;
    }
    return true;
}

bool Deflate64Decoder::need(unsigned n)
{
    while (m_bitCount < n) {
        if (!refill()) {
            m_inputShort = true;
            return false;
        }
        m_bits |= static_cast<uint64_t>(*inData()) << m_bitCount;
        consume(1);
        m_bitCount += 8;
    }
    return true;
}

// On a shortage this returns 0 and sets m_inputShort, which take itself does not clear. Callers
// can therefore do several takes and test the flag once, before they use the values.
uint32_t Deflate64Decoder::take(unsigned n)
{
    if (n == 0)
        return 0;
    if (!need(n))
        return 0;
    const uint32_t v = static_cast<uint32_t>(m_bits & ((uint64_t(1) << n) - 1));
    m_bits >>= n;
    m_bitCount -= n;
    return v;
}

bool Deflate64Decoder::decodeSymbol(const Table& table, unsigned& symbol)
{
    // Near the end of the data fewer than MaxBits bits may remain: look up with what
    // there is and check that the code fits in it.
    need(table.bits);
    // A shortage in need is not yet an error: with a 9-bit table and 7 bits left, a 7-bit code
    // still decodes. The flag is set again below only if the code found is longer than the bits
    // held, so callers can tell truncation from an unassigned code.
    m_inputShort = false;
    const uint16_t entry = table.slots[m_bits & ((1u << table.bits) - 1)];
    const unsigned len = entry & 15;
    if (len == 0 || len > m_bitCount) {
        m_inputShort = len > m_bitCount && len != 0;
        return false;
    }
    symbol = entry >> 4;
    m_bits >>= len;
    m_bitCount -= len;
    return true;
}

// Does not check for room: callers keep produced below cap.
void Deflate64Decoder::put(uint8_t byte, uint8_t* out, std::size_t& produced)
{
    out[produced++] = byte;
    m_window[m_windowPos] = byte;
    m_windowPos = (m_windowPos + 1) & (WindowSize - 1);
    ++m_total;
}

LimitedDecoder::Step Deflate64Decoder::readDynamicTables()
{
    const unsigned literalCount = take(5) + 257;
    const unsigned distanceCount = take(5) + 1;
    const unsigned codeLengthCount = take(4) + 4;
    if (m_inputShort)
        return failTruncated();
    if (literalCount > 286)
        return failWith(StreamError::Corrupt);

    uint8_t codeLengths[19] = {};
    // Lengths not sent stay 0, meaning that the symbol has no code.
    for (unsigned i = 0; i < codeLengthCount; ++i)
        codeLengths[CodeLengthOrder[i]] = static_cast<uint8_t>(take(3));
    if (m_inputShort)
        return failTruncated();
    if (!buildTable(codeLengths, 19, m_lengthCodes))
        return failWith(StreamError::Corrupt);

    // Literal and distance lengths are one sequence, so a repeat may cross from the first into the
    // second. The array holds the largest total the counts above allow, 286 + 32.
    uint8_t lengths[286 + 32] = {};
    const unsigned total = literalCount + distanceCount;
    for (unsigned i = 0; i < total;) {
        unsigned symbol = 0;
        if (!decodeSymbol(m_lengthCodes, symbol))
            return m_inputShort ? failTruncated() : failWith(StreamError::Corrupt);
        if (symbol < 16) {
            lengths[i++] = static_cast<uint8_t>(symbol);
            continue;
        }
        unsigned repeat = 0;
        uint8_t value = 0;
        if (symbol == 16) {
            // Symbol 16 repeats the previous length, so it cannot come first.
            if (i == 0)
                return failWith(StreamError::Corrupt);
            value = lengths[i - 1];
            repeat = 3 + take(2);
        } else if (symbol == 17) {
            repeat = 3 + take(3);
        } else {
            repeat = 11 + take(7);
        }
        if (m_inputShort)
            return failTruncated();
        if (i + repeat > total)
            return failWith(StreamError::Corrupt);
        std::fill_n(lengths + i, repeat, value);
        i += repeat;
    }
    if (lengths[256] == 0)
        return failWith(StreamError::Corrupt);   // no end-of-block code
    if (!buildTable(lengths, literalCount, m_literals) || !buildTable(lengths + literalCount, distanceCount, m_distances))
        return failWith(StreamError::Corrupt);
    return Step::More;
}

LimitedDecoder::Step Deflate64Decoder::readBlockHeader()
{
    // Reached after the last block's end: the flag was set when that block's header was read.
    if (m_lastBlock) {
        m_state = State::Done;
        return Step::End;
    }
    m_lastBlock = take(1) == 1;
    const uint32_t type = take(2);
    if (m_inputShort)
        return failTruncated();
    switch (type) {
    case 0: {
        // Stored block: skip to a byte boundary, then LEN and its complement.
        take(m_bitCount % 8);
        // Bytes enter m_bits whole, so m_bitCount % 8 is what remains of the current byte: of 13
        // bits held, 5 are dropped and 8 stay for LEN.
        const uint32_t len = take(16);
        const uint32_t complement = take(16);
        if (m_inputShort)
            return failTruncated();
        if (len != (~complement & 0xffff))
            return failWith(StreamError::Corrupt);
        m_storedLeft = len;
        m_state = State::Stored;
        return Step::More;
    }
    case 1:
        m_literalCode = &fixedLiterals();
        m_distanceCode = &fixedDistances();
        m_state = State::Codes;
        return Step::More;
    case 2:
        if (readDynamicTables() == Step::Failed)
            return Step::Failed;
        m_literalCode = &m_literals;
        m_distanceCode = &m_distances;
        m_state = State::Codes;
        return Step::More;
    default:
        return failWith(StreamError::Corrupt);
    }
}

LimitedDecoder::Step Deflate64Decoder::decode(uint8_t* out, std::size_t cap, std::size_t& produced)
{
    while (produced < cap) {
        // A pending match goes before any state, since the next symbol may be decoded only once
        // the match is written out. Copying byte by byte lets a match overlap its own output:
        // distance 1 repeats the last byte. The mask wraps the index, so position 2 with distance
        // 5 reads slot 65533.
        if (m_copyLeft > 0) {
            const std::size_t n = std::min<std::size_t>(m_copyLeft, cap - produced);
            for (std::size_t i = 0; i < n; ++i)
                put(m_window[(m_windowPos - m_copyDistance) & (WindowSize - 1)], out, produced);
            m_copyLeft -= static_cast<uint32_t>(n);
            continue;
        }
        switch (m_state) {
        case State::Done:
            return Step::End;
        case State::Header: {
            const Step step = readBlockHeader();
            if (step != Step::More)
                return step;
            break;
        }
        case State::Stored: {
            if (m_storedLeft == 0) {
                m_state = State::Header;
                break;
            }
            if (m_bitCount >= 8) {
                // Whole bytes still in the bit buffer come first.
                put(static_cast<uint8_t>(take(8)), out, produced);
                --m_storedLeft;
                break;
            }
            if (!refill())
                return failTruncated();
            // The bit buffer is empty here, so bytes can come straight from the input.
            const std::size_t n = std::min({inAvail(), cap - produced, static_cast<std::size_t>(m_storedLeft)});
            for (std::size_t i = 0; i < n; ++i)
                put(inData()[i], out, produced);
            consume(n);
            m_storedLeft -= static_cast<uint32_t>(n);
            break;
        }
        case State::Codes: {
            unsigned symbol = 0;
            if (!decodeSymbol(*m_literalCode, symbol))
                return m_inputShort ? failTruncated() : failWith(StreamError::Corrupt);
            if (symbol < 256) {
                put(static_cast<uint8_t>(symbol), out, produced);
                break;
            }
            if (symbol == 256) {
                m_state = State::Header;
                break;
            }
            if (symbol > 285)
                return failWith(StreamError::Corrupt);
            const unsigned lengthCode = symbol - 257;
            const uint32_t length = LengthBase[lengthCode] + take(LengthExtra[lengthCode]);
            // Must come before the next decodeSymbol, which clears m_inputShort and would hide the
            // shortage.
            if (m_inputShort)
                return failTruncated();
            unsigned distanceCode = 0;
            if (!decodeSymbol(*m_distanceCode, distanceCode))
                return m_inputShort ? failTruncated() : failWith(StreamError::Corrupt);
            const uint32_t distance = DistanceBase[distanceCode] + take(DistanceExtra[distanceCode]);
            if (m_inputShort)
                return failTruncated();
            // Early in the stream the window is only partly written; m_total keeps a match from
            // reaching back before the first output byte.
            if (distance > m_total || distance > WindowSize)
                return failWith(StreamError::Corrupt);
            m_copyLeft = length;
            m_copyDistance = distance;
            break;
        }
        }
    }
    return Step::More;
}

} // namespace quorvane::engine::codec
