#pragma once
// Little-endian field access for ZIP records. Callers check bounds first.

#include "ZipRecords.h"

#include <cstdint>
#include <cstring>

namespace quorvane::engine::read {

inline uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t le32(const uint8_t* p)
{
    // Widened before shifting: as an int, a top byte of 0x80 or more would reach the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t le64(const uint8_t* p) { return static_cast<uint64_t>(le32(p)) | (static_cast<uint64_t>(le32(p + 4)) << 32); }

} // namespace quorvane::engine::read
