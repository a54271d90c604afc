#pragma once
// Signatures, limits and little-endian helpers of the ZIP container, as the writer
// needs them.

#include "ZipRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane::engine::write {

constexpr uint32_t kSplitMarker = 0x08074b50;        // first bytes of a split set
constexpr uint32_t kOneVolumeSplitMarker = 0x30304b50;  // "PK00": a split write that fit in one volume

constexpr uint16_t kExtraZip64 = 0x0001;
constexpr uint16_t kExtraTimestamp = 0x5455;
constexpr uint16_t kExtraAes = 0x9901;

constexpr uint32_t kMax32 = 0xFFFFFFFFu;
constexpr uint16_t kMax16 = 0xFFFFu;

constexpr uint16_t kFlagEncrypted = 0x0001;
constexpr uint16_t kFlagDataDescriptor = 0x0008;
constexpr uint16_t kFlagUtf8 = 0x0800;

constexpr uint16_t kMadeByUnix = (3 << 8) | 63;   // Unix, format version 6.3

class ByteBuffer {
public:
    void u8(uint8_t v) { m_bytes.push_back(v); }
    void u16(uint16_t v)
    {
        const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
        bytes(b, 2);
    }
    void u32(uint32_t v)
    {
        const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                              static_cast<uint8_t>(v >> 24)};
        bytes(b, 4);
    }
    void u64(uint64_t v)
    {
        u32(static_cast<uint32_t>(v));
        u32(static_cast<uint32_t>(v >> 32));
    }
    void bytes(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), p, p + size);
    }
    void bytes(const std::string& s) { bytes(s.data(), s.size()); }
    void bytes(const std::vector<uint8_t>& v) { bytes(v.data(), v.size()); }
    void clear() { m_bytes.clear(); }
    std::vector<uint8_t>& data() { return m_bytes; }
    const std::vector<uint8_t>& data() const { return m_bytes; }
    std::size_t size() const { return m_bytes.size(); }

private:
    std::vector<uint8_t> m_bytes;
};

inline void putU32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

inline void putU64(uint8_t* p, uint64_t v)
{
    putU32(p, static_cast<uint32_t>(v));
    putU32(p + 4, static_cast<uint32_t>(v >> 32));
}

// Result code for a failed system call: disk full, access refused, or anything else.
int resultFromErrno(int err);

} // namespace quorvane::engine::write
