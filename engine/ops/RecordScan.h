#pragma once
// One pass over a damaged archive, for Fix: where its local headers and central records
// start, and every data descriptor, indexed by the data start it implies. Signed
// descriptors are found by their signature; unsigned ones by the record that follows
// them (a local or central header, or the end record) or the file's end. For each data
// start the nearest descriptor wins. Linear in the file's size, whatever the file holds.

#include "ZipEngine.h"
#include "read/ArchiveReader.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace quorvane::engine::ops {

// A data descriptor found in the file: its entry's data would start at its own position
// less the compressed size it records.
struct Descriptor {
    uint64_t at = 0;
    uint8_t length = 0;   // 12, 16, 20 or 24 bytes (unsigned/signed, classic/ZIP64)
    uint32_t crc = 0;
    uint64_t packed = 0;
    uint64_t size = 0;
};

class RecordScan {
public:
    // Reads the whole file through `reader` (opened without a directory). Result code:
    // ZR_OK, ZR_ABORTED or a read error.
    int build(TZipEngine& engine, read::ArchiveReader& reader, uint64_t fileSize);
    // Positions of local header and central record signatures, ascending.
    const std::vector<uint64_t>& localHeaders() const { return m_headers; }
    const std::vector<uint64_t>& centralRecords() const { return m_central; }
    bool isLocalHeader(uint64_t at) const;
    const Descriptor* descriptorFor(uint64_t dataStart) const
    {
        const auto it = m_descriptors.find(dataStart);
        return it == m_descriptors.end() ? nullptr : &it->second;
    }

private:
    void offer(uint64_t at, uint8_t length, uint32_t crc, uint64_t packed, uint64_t size);
    // An unsigned descriptor would end right before `q`.
    void offerBefore(const uint8_t* p, uint64_t q, std::size_t before);

    std::vector<uint64_t> m_headers;
    std::vector<uint64_t> m_central;
    std::unordered_map<uint64_t, Descriptor> m_descriptors;
};

} // namespace quorvane::engine::ops
