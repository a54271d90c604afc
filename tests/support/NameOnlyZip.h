#pragma once
// Small archives made byte for byte in the test: empty stored entries whose names are
// given as the bytes to store, for names no tool would write (code pages, bytes a code
// page does not define).

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane::test {

struct NameOnlyEntry {
    std::string name;          // the bytes as stored
    uint16_t flags = 0;        // general-purpose flags (0x0800: the name is UTF-8)
    uint16_t madeBy = 20;      // version made by: DOS (0) and 2.0
};

inline std::string nameOnlyZip(const std::vector<NameOnlyEntry>& entries)
{
    std::string out, central;
    const auto u16 = [](std::string& s, uint32_t v) {
        s += static_cast<char>(v & 0xff);
        s += static_cast<char>((v >> 8) & 0xff);
    };
    const auto u32 = [&](std::string& s, uint32_t v) {
        u16(s, v & 0xffff);
        u16(s, v >> 16);
    };
    for (const NameOnlyEntry& e : entries) {
        const auto offset = static_cast<uint32_t>(out.size());
        // Local header: version 2.0, the flags, stored, 1980-01-01 00:00, CRC and sizes 0.
        u32(out, 0x04034b50);
        u16(out, 20);
        u16(out, e.flags);
        u16(out, 0);
        u16(out, 0);
        u16(out, 0x21);
        u32(out, 0);
        u32(out, 0);
        u32(out, 0);
        u16(out, static_cast<uint32_t>(e.name.size()));
        u16(out, 0);
        out += e.name;
        u32(central, 0x02014b50);
        u16(central, e.madeBy);
        u16(central, 20);
        u16(central, e.flags);
        u16(central, 0);
        u16(central, 0);
        u16(central, 0x21);
        u32(central, 0);
        u32(central, 0);
        u32(central, 0);
        u16(central, static_cast<uint32_t>(e.name.size()));
        u16(central, 0);
        u16(central, 0);
        u16(central, 0);
        u16(central, 0);
        u32(central, !e.name.empty() && e.name.back() == '/' ? 0x10 : 0);
        u32(central, offset);
        central += e.name;
    }
    const auto centralOffset = static_cast<uint32_t>(out.size());
    out += central;
    u32(out, 0x06054b50);
    u16(out, 0);
    u16(out, 0);
    u16(out, static_cast<uint32_t>(entries.size()));
    u16(out, static_cast<uint32_t>(entries.size()));
    u32(out, static_cast<uint32_t>(central.size()));
    u32(out, centralOffset);
    u16(out, 0);
    return out;
}

} // namespace quorvane::test
