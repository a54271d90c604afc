#include "SmallInflate.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace quorvane::engine::codec {

namespace {

constexpr unsigned kMaxCodeBits = 15;
constexpr unsigned kLiteralRootBits = 9;    // the fixed code's literals fit whole
constexpr unsigned kDistanceRootBits = 6;
constexpr unsigned kPrecodeBits = 7;        // precode lengths are at most 7: no subtables
constexpr unsigned kMaxLiteralSymbols = 286;
constexpr unsigned kMaxDistanceSymbols = 30;
constexpr unsigned kSymbolCapacity = 288;   // the fixed code has two more of each, never used
constexpr unsigned kEndOfBlock = 256;
// Slots a table may need with these root sizes, by zlib's `enough` count (852 and 592),
// rounded up; the builder checks it never goes past them.
constexpr unsigned kLiteralTableSize = 1024;
constexpr unsigned kDistanceTableSize = 640;

// A table slot: bits 0-4 how many input bits the lookup consumes; bit 5 set when the slot
// points to a subtable, whose index bits are in bits 8-11; bits 16-31 the symbol, or the
// subtable's offset in the table.
constexpr uint32_t kSubtable = 1u << 5;
constexpr uint32_t slot(unsigned value, unsigned bits) { return value << 16 | bits; }

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                        33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                        1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr uint8_t kPrecodeOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// The symbols of one code by code length, each length's in symbol order: the order of their
// canonical codes. Filled as the lengths are read, so that no pass sorts them afterwards.
template <unsigned Capacity>
struct CodeLengths {
    uint16_t count[kMaxCodeBits + 1] = {};
    uint16_t symbols[kMaxCodeBits + 1][Capacity];

    void add(unsigned symbol, unsigned length) { symbols[length][count[length]++] = static_cast<uint16_t>(symbol); }
};
using LiteralLengths = CodeLengths<kSymbolCapacity>;
using DistanceLengths = CodeLengths<32>;
using PrecodeLengths = CodeLengths<19>;

struct Table {
    uint32_t* slots;
    unsigned rootBits;
};

// Builds the lookup table of a complete canonical Huffman code: the root table indexed by
// the next rootBits input bits (fewer when no code is that long), and for longer codes
// subtables indexed by the bits after the root. Returns false for a code that is over-full
// or incomplete, or that would not fit in `capacity` slots.
template <unsigned Capacity>
bool buildTable(const CodeLengths<Capacity>& code, unsigned maxRootBits, uint32_t* slots, unsigned capacity, Table& table)
{
    unsigned longest = kMaxCodeBits;
    while (longest > 0 && code.count[longest] == 0)
        --longest;
    if (longest == 0)
        return false;
    int left = 1;
    for (unsigned len = 1; len <= kMaxCodeBits; ++len) {
        left = (left << 1) - code.count[len];
        if (left < 0)
            return false;
    }
    if (left != 0)
        return false;

    // zlib's inflate_table walk: codes in canonical order, `reversed` the current code with
    // its first bit lowest, as the input delivers it.
    const unsigned root = std::min(maxRootBits, longest);
    uint16_t remaining[kMaxCodeBits + 1];
    std::memcpy(remaining, code.count, sizeof remaining);
    unsigned len = 1;
    while (remaining[len] == 0)
        ++len;
    if (len > root)
        return false;   // no complete code of these sizes starts beyond the root
    uint32_t reversed = 0;
    unsigned current = root;    // index bits of the table being filled
    unsigned drop = 0;          // bits the root consumed before that table
    uint32_t* next = slots;     // the table being filled
    unsigned used = 1u << root;
    const uint32_t rootMask = used - 1;
    uint32_t low = UINT32_MAX;  // root index of the current subtable
    for (unsigned k = 0;;) {   // k: the symbol's place among those of its length
        const uint32_t entry = slot(code.symbols[len][k], len - drop);
        const uint32_t step = 1u << (len - drop);
        for (uint32_t fill = reversed >> drop; fill < (1u << current); fill += step)
            next[fill] = entry;
        // Next code, counting in reversed bit order.
        uint32_t bit = 1u << (len - 1);
        while (reversed & bit)
            bit >>= 1;
        reversed = bit ? (reversed & (bit - 1)) + bit : 0;
        ++k;
        if (--remaining[len] == 0) {
            if (len == longest)
                break;
            while (remaining[++len] == 0) {
            }
            k = 0;
        }
        if (len > root && (reversed & rootMask) != low) {
            // A new subtable: as wide as the longest code under this root prefix needs.
            if (drop == 0)
                drop = root;
            next += 1u << current;
            current = len - drop;
            int room = 1 << current;
            while (current + drop < longest) {
                room -= remaining[current + drop];
                if (room <= 0)
                    break;
                ++current;
                room <<= 1;
            }
            used += 1u << current;
            if (used > capacity)
                return false;
            low = reversed & rootMask;
            slots[low] = slot(static_cast<unsigned>(next - slots), root) | kSubtable | current << 8;
        }
    }
    table.slots = slots;
    table.rootBits = root;
    return true;
}

// Input bits, lowest first, refilled eight bytes at a time while that many remain. Past
// the end of the input zero bytes are supplied and counted, so that a stream that ends
// early is found once it is decoded.
class BitReader {
    static_assert(std::endian::native == std::endian::little, "refill loads input words as little-endian");

public:
    BitReader(const uint8_t* in, std::size_t size) : m_pos(in), m_end(in + size) {}

    // At least 56 bits held afterwards.
    void refill()
    {
        if (m_end - m_pos >= 8) {
            uint64_t word;
            std::memcpy(&word, m_pos, sizeof word);
            m_bits |= word << m_count;
            m_pos += (63 - m_count) >> 3;
            m_count |= 56;
            return;
        }
        while (m_count <= 56) {
            if (m_pos < m_end)
                m_bits |= static_cast<uint64_t>(*m_pos++) << m_count;
            else
                ++m_padding;
            m_count += 8;
        }
    }
    uint32_t peek(unsigned n) const { return static_cast<uint32_t>(m_bits & ((uint64_t(1) << n) - 1)); }
    void drop(unsigned n)
    {
        m_bits >>= n;
        m_count -= n;
    }
    uint32_t take(unsigned n)
    {
        const uint32_t v = peek(n);
        drop(n);
        return v;
    }
    // Whether every bit taken was in the input (the padding is what is still held on top).
    // Checked once the stream ends: reading on into padding is harmless until then.
    bool withinInput() const { return m_padding * 8 <= m_count; }

    // Decodes one symbol with `table`; the caller has refilled.
    unsigned decode(const Table& table)
    {
        uint32_t entry = table.slots[peek(table.rootBits)];
        if (entry & kSubtable) {
            drop(table.rootBits);
            entry = table.slots[(entry >> 16) + peek((entry >> 8) & 0xf)];
        }
        drop(entry & 0x1f);
        return entry >> 16;
    }

private:
    const uint8_t* m_pos;
    const uint8_t* m_end;
    uint64_t m_bits = 0;
    unsigned m_count = 0;
    unsigned m_padding = 0;
};

struct FixedTables {
    uint32_t literalSlots[kLiteralTableSize];
    uint32_t distanceSlots[kDistanceTableSize];
    Table literals{};
    Table distances{};
    bool ready = false;

    FixedTables()
    {
        // Literal/length symbols 286 and 287 and distances 30 and 31 have codes in the fixed
        // code but must not occur: the decoder refuses them when it meets them.
        LiteralLengths lit;
        for (unsigned s = 0; s < 288; ++s)
            lit.add(s, s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8);
        DistanceLengths dist;
        for (unsigned s = 0; s < 32; ++s)
            dist.add(s, 5);
        ready = buildTable(lit, kLiteralRootBits, literalSlots, kLiteralTableSize, literals) &&
                buildTable(dist, kDistanceRootBits, distanceSlots, kDistanceTableSize, distances);
    }
};

const FixedTables& fixedTables()
{
    static const FixedTables tables;
    return tables;
}

class SmallInflater {
public:
    SmallInflater(const uint8_t* in, std::size_t inSize, uint8_t* out, std::size_t outSize)
        : m_in(in, inSize), m_start(out), m_out(out), m_end(out + outSize)
    {
    }

    bool run()
    {
        for (;;) {
            m_in.refill();
            const bool final = m_in.take(1) != 0;
            const unsigned type = m_in.take(2);
            if (type == 1) {
                const FixedTables& fixed = fixedTables();
                if (!fixed.ready || !inflateBlock(fixed.literals, fixed.distances))
                    return false;
            } else if (type == 2) {
                Table literals, distances;
                if (!readDynamicTables(literals, distances) || !inflateBlock(literals, distances))
                    return false;
            } else {
                return false;   // stored blocks and the reserved type go to the general inflater
            }
            if (final)
                return m_out == m_end && m_in.withinInput();
        }
    }

private:
    bool readDynamicTables(Table& literals, Table& distances)
    {
        const unsigned literalCount = 257 + m_in.take(5);
        const unsigned distanceCount = 1 + m_in.take(5);
        const unsigned precodeCount = 4 + m_in.take(4);
        if (literalCount > kMaxLiteralSymbols || distanceCount > kMaxDistanceSymbols)
            return false;
        PrecodeLengths precode;
        uint8_t precodeLengths[19] = {};
        for (unsigned i = 0; i < precodeCount; ++i) {
            m_in.refill();
            precodeLengths[kPrecodeOrder[i]] = static_cast<uint8_t>(m_in.take(3));
        }
        for (unsigned s = 0; s < 19; ++s)
            if (precodeLengths[s])
                precode.add(s, precodeLengths[s]);
        uint32_t precodeSlots[1u << kPrecodeBits];
        Table precodeTable;
        if (!buildTable(precode, kPrecodeBits, precodeSlots, 1u << kPrecodeBits, precodeTable))
            return false;

        LiteralLengths lit;
        DistanceLengths dist;
        bool endOfBlock = false;
        if (!readCodeLengths(precodeTable, literalCount, distanceCount, lit, dist, endOfBlock) || !endOfBlock)
            return false;
        return buildTable(lit, kLiteralRootBits, m_literalSlots, kLiteralTableSize, literals) &&
               buildTable(dist, kDistanceRootBits, m_distanceSlots, kDistanceTableSize, distances);
    }

    // Reads the lengths of both codes, in one sequence: a run may cross from one into the
    // other. `endOfBlock` tells whether the end-of-block symbol has a code.
    bool readCodeLengths(const Table& precodeTable, unsigned literalCount, unsigned distanceCount, LiteralLengths& lit,
                         DistanceLengths& dist, bool& endOfBlock)
    {
        BitReader in = m_in;   // a local, for the reason given in inflateBlock
        const unsigned total = literalCount + distanceCount;
        unsigned previous = 0;
        for (unsigned i = 0; i < total;) {
            in.refill();   // a symbol (at most 7 bits) and its repeat bits (at most 7)
            const unsigned symbol = in.decode(precodeTable);
            unsigned length = 0, repeat = 1;
            if (symbol < 16) {
                length = previous = symbol;
            } else if (symbol == 16) {
                if (i == 0)
                    return false;
                length = previous;
                repeat = 3 + in.take(2);
            } else if (symbol == 17) {
                repeat = 3 + in.take(3);
            } else {
                repeat = 11 + in.take(7);
            }
            if (symbol >= 17)
                previous = 0;
            if (repeat > total - i)
                return false;
            if (length == 0) {
                i += repeat;
                continue;
            }
            if (i <= kEndOfBlock && kEndOfBlock < i + repeat)
                endOfBlock = true;
            for (; repeat > 0; --repeat, ++i) {
                if (i < literalCount)
                    lit.add(i, length);
                else
                    dist.add(i - literalCount, length);
            }
        }
        m_in = in;
        return true;
    }

    bool inflateBlock(const Table& literals, const Table& distances)
    {
        // Kept in locals: every byte written through `out` could otherwise alias the
        // members, and the compiler would reload them for each symbol.
        BitReader in = m_in;
        uint8_t* out = m_out;
        bool good = false;
        for (;;) {
            // 56 bits cover a literal/length code (15), its extra bits (5), a distance
            // code (15) and its extra bits (13); or three literals.
            in.refill();
            unsigned symbol = in.decode(literals);
            if (symbol < 256) {
                if (out == m_end)
                    break;
                *out++ = static_cast<uint8_t>(symbol);
                symbol = in.decode(literals);
                if (symbol < 256) {
                    if (out == m_end)
                        break;
                    *out++ = static_cast<uint8_t>(symbol);
                    symbol = in.decode(literals);
                    if (symbol < 256) {
                        if (out == m_end)
                            break;
                        *out++ = static_cast<uint8_t>(symbol);
                        continue;
                    }
                }
                in.refill();
            }
            if (symbol == kEndOfBlock) {
                good = true;
                break;
            }
            const unsigned lengthCode = symbol - 257;
            if (lengthCode >= 29)
                break;
            const std::size_t length = kLengthBase[lengthCode] + in.take(kLengthExtra[lengthCode]);
            const unsigned distanceCode = in.decode(distances);
            if (distanceCode >= 30)
                break;
            const std::size_t distance = kDistanceBase[distanceCode] + in.take(kDistanceExtra[distanceCode]);
            if (distance > static_cast<std::size_t>(out - m_start) || length > static_cast<std::size_t>(m_end - out))
                break;
            out = copyMatch(out, distance, length);
        }
        m_in = in;
        m_out = out;
        return good;
    }

    // Copies `length` bytes from `distance` back. Eight bytes at a time where the copy may
    // run up to seven bytes past its end and the source is at least eight bytes behind
    // (each word then reads only bytes already written); byte by byte otherwise.
    uint8_t* copyMatch(uint8_t* out, std::size_t distance, std::size_t length)
    {
        const uint8_t* from = out - distance;
        uint8_t* const end = out + length;
        if (distance >= 8 && static_cast<std::size_t>(m_end - out) >= length + 8) {
            do {
                uint64_t word;
                std::memcpy(&word, from, sizeof word);
                std::memcpy(out, &word, sizeof word);
                from += 8;
                out += 8;
            } while (out < end);
            return end;
        }
        while (out < end)
            *out++ = *from++;
        return end;
    }

    BitReader m_in;
    uint8_t* const m_start;
    uint8_t* m_out;
    uint8_t* const m_end;
    uint32_t m_literalSlots[kLiteralTableSize];
    uint32_t m_distanceSlots[kDistanceTableSize];
};

} // namespace

SmallInflateOutcome smallInflate(const uint8_t* in, std::size_t inSize, uint8_t* out, std::size_t outSize)
{
    SmallInflater inflater(in, inSize, out, outSize);
    return inflater.run() ? SmallInflateOutcome::Done : SmallInflateOutcome::Unsure;
}

} // namespace quorvane::engine::codec
