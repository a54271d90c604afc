#pragma once
// Test helpers for the codec and cipher tests: a byte stream over memory, and a
// minimal walker over a ZIP file's central directory (enough to find each entry's
// raw data in archives that the peer tools write).

#include "ByteSource.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace quorvane::test {

// Serves a string in pieces of at most `chunk` bytes, to exercise every refill path.
class MemorySource : public engine::ByteSource {
public:
    explicit MemorySource(std::string data, std::size_t chunk = SIZE_MAX) : m_data(std::move(data)), m_chunk(chunk) {}
    int64_t read(uint8_t* buf, std::size_t n) override
    {
        const std::size_t k = std::min({n, m_chunk, m_data.size() - m_pos});
        std::memcpy(buf, m_data.data() + m_pos, k);
        m_pos += k;
        return static_cast<int64_t>(k);
    }

private:
    std::string m_data;
    std::size_t m_chunk;
    std::size_t m_pos = 0;
};

// Fails with Io after `good` bytes.
class FailingSource : public engine::ByteSource {
public:
    FailingSource(std::string data, std::size_t good) : m_inner(std::move(data)), m_left(good) {}
    int64_t read(uint8_t* buf, std::size_t n) override
    {
        if (m_left == 0)
            return fail(engine::StreamError::Io);
        const int64_t got = m_inner.read(buf, std::min(n, m_left));
        m_left -= static_cast<std::size_t>(got);
        return got;
    }

private:
    MemorySource m_inner;
    std::size_t m_left;
};

inline engine::ByteSourcePtr memorySource(const std::string& data, std::size_t chunk = SIZE_MAX)
{
    return std::make_unique<MemorySource>(data, chunk);
}

struct RawEntry {
    std::string name;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint16_t modTime = 0;
    uint32_t crc = 0;
    uint64_t uncompressedSize = 0;
    std::string extra;   // the central directory's extra field
    std::string data;    // the raw (possibly encrypted) entry data
};

inline uint32_t le(const std::string& s, std::size_t pos, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | static_cast<uint8_t>(s.at(pos + i));
    return v;
}

// The entries of a ZIP file without ZIP64 records, in central directory order.
inline std::vector<RawEntry> walkZip(const std::string& zip)
{
    std::vector<RawEntry> entries;
    std::size_t eocd = zip.rfind(std::string("PK\x05\x06", 4));
    if (eocd == std::string::npos)
        return entries;
    const uint32_t count = le(zip, eocd + 10, 2);
    std::size_t pos = le(zip, eocd + 16, 4);
    for (uint32_t i = 0; i < count; ++i) {
        RawEntry e;
        e.flags = le(zip, pos + 8, 2);
        e.method = le(zip, pos + 10, 2);
        e.modTime = le(zip, pos + 12, 2);
        e.crc = le(zip, pos + 16, 4);
        const uint32_t packed = le(zip, pos + 20, 4);
        e.uncompressedSize = le(zip, pos + 24, 4);
        const uint32_t nameLen = le(zip, pos + 28, 2), extraLen = le(zip, pos + 30, 2), commentLen = le(zip, pos + 32, 2);
        const uint32_t local = le(zip, pos + 42, 4);
        e.name = zip.substr(pos + 46, nameLen);
        e.extra = zip.substr(pos + 46 + nameLen, extraLen);
        const std::size_t dataPos = local + 30 + le(zip, local + 26, 2) + le(zip, local + 28, 2);
        e.data = zip.substr(dataPos, packed);
        entries.push_back(std::move(e));
        pos += 46 + nameLen + extraLen + commentLen;
    }
    return entries;
}

// Reads a stream to its end in pieces of `piece` bytes. `ok` tells whether it ended
// cleanly; `error` holds the failure otherwise.
struct Drained {
    std::string data;
    bool ok = false;
    engine::StreamError error = engine::StreamError::None;
};

inline Drained drain(engine::ByteSource& source, std::size_t piece = 65536)
{
    Drained result;
    std::vector<uint8_t> buf(piece);
    for (;;) {
        const int64_t got = source.read(buf.data(), buf.size());
        if (got < 0) {
            result.error = source.error();
            return result;
        }
        if (got == 0) {
            result.ok = true;
            return result;
        }
        result.data.append(reinterpret_cast<const char*>(buf.data()), static_cast<std::size_t>(got));
    }
}

} // namespace quorvane::test
