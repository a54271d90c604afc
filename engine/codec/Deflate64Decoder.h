#pragma once
// Method 9: Deflate64, deflate with a 64 KiB window, length code 285 meaning 3 plus
// 16 extra bits, and distance codes 30 and 31. zlib's optional infback9 module, which
// reads it, is not packaged on our platform, so this inflater is the program's own.

#include "LimitedDecoder.h"

#include <array>
#include <vector>

namespace quorvane::engine::codec {

class Deflate64Decoder final : public LimitedDecoder {
public:
    Deflate64Decoder(ByteSourcePtr in, uint64_t declaredSize);

protected:
    Step decode(uint8_t* out, std::size_t cap, std::size_t& produced) override;

private:
    // A canonical Huffman code as a lookup table indexed by the next `bits` input bits
    // (least significant first; `bits` is the code's longest length): symbol << 4 | code
    // length, 0 for no code. Only the slots in use are filled, so a block's tables cost
    // what its codes need; the fixed code's tables are built once for all decoders.
    static constexpr unsigned MaxBits = 15;
    struct Table {
        std::vector<uint16_t> slots;   // grows to the longest code a block uses, then reused
        unsigned bits = 0;
    };
    static bool buildTable(const uint8_t* lengths, unsigned count, Table& table);
    static const Table& fixedLiterals();
    static const Table& fixedDistances();

    bool need(unsigned n);
    uint32_t take(unsigned n);
    bool decodeSymbol(const Table& table, unsigned& symbol);
    Step readBlockHeader();
    Step readDynamicTables();
    void put(uint8_t byte, uint8_t* out, std::size_t& produced);

    enum class State { Header, Stored, Codes, Done };
    State m_state = State::Header;
    bool m_lastBlock = false;
    uint64_t m_bits = 0;
    unsigned m_bitCount = 0;
    bool m_inputShort = false;

    std::vector<uint8_t> m_window;
    std::size_t m_windowPos = 0;
    uint64_t m_total = 0;
    uint32_t m_storedLeft = 0;
    uint32_t m_copyLeft = 0;
    uint32_t m_copyDistance = 0;

    Table m_literals;      // the current dynamic block's codes (buffers reused)
    Table m_distances;
    Table m_lengthCodes;
    const Table* m_literalCode = &m_literals;
    const Table* m_distanceCode = &m_distances;
};

} // namespace quorvane::engine::codec
