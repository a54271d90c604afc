#pragma once
// A small Shrink (method 1) encoder for tests: LZW with codes of 9 to 13 bits, widened
// by code 256 then 1 when a code needs more bits, and code 256 then 2 (a partial clear)
// before the table fills (readers refuse a full one) and, with `clearEvery`, after every
// that many codes. The tables are kept exactly as a reader keeps
// them, so that what it writes is what PKZIP's format allows; unzip checks that.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quorvane::test {

inline std::string shrink(const std::string& data, std::size_t clearEvery = 0)
{
    constexpr unsigned Codes = 8192;
    constexpr uint16_t Unused = 0xffff;
    std::vector<uint16_t> prefix(Codes, Unused);
    std::map<uint32_t, uint16_t> child;   // prefix << 8 | byte -> code
    for (unsigned c = 0; c < 256; ++c)
        prefix[c] = 0;
    unsigned bits = 9;
    unsigned free = 257;
    std::string out;
    uint32_t acc = 0;
    unsigned accBits = 0;
    const auto put = [&](unsigned code) {
        acc |= code << accBits;
        accBits += bits;
        while (accBits >= 8) {
            out += static_cast<char>(acc & 0xff);
            acc >>= 8;
            accBits -= 8;
        }
    };
    const auto nextFree = [&] {
        while (free < Codes && prefix[free] != Unused)
            ++free;
    };
    std::vector<uint8_t> suffix(Codes);
    const auto add = [&](unsigned p, uint8_t byte) {
        if (free >= Codes)
            return Codes;
        const unsigned code = free;
        prefix[code] = static_cast<uint16_t>(p);
        suffix[code] = byte;
        child[p << 8 | byte] = static_cast<uint16_t>(code);
        nextFree();
        return code;
    };
    std::size_t emitted = 0;
    for (std::size_t i = 0; i < data.size();) {
        const bool clearAfter = (clearEvery && ++emitted % clearEvery == 0) || free + 1 >= Codes;
        unsigned code = static_cast<uint8_t>(data[i]);
        std::size_t j = i + 1;
        // Before a clear the code is a literal: a longer string's code may be dropped by
        // the clear, and the entry that follows extends it.
        while (!clearAfter && j < data.size()) {
            const auto found = child.find(code << 8 | static_cast<uint8_t>(data[j]));
            if (found == child.end())
                break;
            code = found->second;
            ++j;
        }
        while (code >= (1u << bits)) {
            put(256);
            put(1);
            ++bits;
        }
        put(code);
        if (j < data.size()) {
            const auto byte = static_cast<uint8_t>(data[j]);
            unsigned pending = add(code, byte);
            if (clearAfter) {
                put(256);
                put(2);
                // The reader adds the pending entry only after the clear.
                if (pending < Codes) {
                    child.erase(code << 8 | byte);
                    prefix[pending] = Unused;
                }
                std::vector<bool> extended(Codes);
                for (unsigned c = 257; c < Codes; ++c)
                    if (prefix[c] != Unused && prefix[c] > 256)
                        extended[prefix[c]] = true;
                for (unsigned c = 257; c < Codes; ++c)
                    if (!extended[c] && prefix[c] != Unused) {
                        child.erase(static_cast<uint32_t>(prefix[c]) << 8 | suffix[c]);
                        prefix[c] = Unused;
                    }
                free = 257;
                nextFree();
                add(code, byte);
            }
        }
        i = j;
    }
    if (accBits > 0)
        out += static_cast<char>(acc & 0xff);
    return out;
}

} // namespace quorvane::test
