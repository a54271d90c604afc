/*
 * Searches the raw bytes of an archive for record signatures, without relying on its directory.
 * build() reads the file in overlapping chunks, collects the offsets of local and central headers,
 * and passes everything that could be a data descriptor to offer(), which files it under the
 * offset where its data would begin. Descriptors can lack a signature, so the bytes before each
 * header or end record, and before the end of the file, are tried as well. What is collected are
 * candidates, not proven records. isLocalHeader() gives answers only after build().
 */
#include "RecordScan.h"

#include "read/Bytes.h"

#include <algorithm>

namespace quorvane::engine::ops {

namespace {

using read::le32;
using read::le64;

constexpr std::size_t kScanChunk = 4u << 20;
// Bytes read around a chunk so that a record straddling its edge is seen whole.
constexpr std::size_t kMargin = 24;

} // namespace

void RecordScan::offer(uint64_t at, uint8_t length, uint32_t crc, uint64_t packed, uint64_t size)
{
    // Data longer than what lies before the descriptor is impossible, and the subtraction below
    // would wrap.
    if (packed > at)
        return;
    const Descriptor d{at, length, crc, packed, size};
    // A descriptor at 500 with 400 packed bytes is filed under 100. Another at 900 with 800 packed
    // has the same key, and the earlier one stays.
    auto [it, inserted] = m_descriptors.emplace(at - packed, d);
    if (!inserted && at < it->second.at)
        it->second = d;
}

void RecordScan::offerBefore(const uint8_t* p, uint64_t q, std::size_t before)
{
    // Without a signature a descriptor takes 12 bytes with 32-bit sizes and 20 with 64-bit ones.
    // Nothing tells which it is, so both readings are offered.
    if (before >= 12)
        offer(q - 12, 12, le32(p - 12), le32(p - 8), le32(p - 4));
    if (before >= 20)
        offer(q - 20, 20, le32(p - 20), le64(p - 16), le64(p - 8));
}

bool RecordScan::isLocalHeader(uint64_t at) const
{
    // Relies on build() adding the offsets in ascending order.
    return std::binary_search(m_headers.begin(), m_headers.end(), at);
}

int RecordScan::build(TZipEngine& engine, read::ArchiveReader& reader, uint64_t fileSize)
{
    std::vector<uint8_t> chunk;
    for (uint64_t base = 0; base < fileSize; base += kScanChunk) {
        if (engine.checkAbortThrottled())
            return ZR_ABORTED;
        // The margin covers the 20 bytes looked at before a header and the 24 of the longest
        // descriptor.
        const uint64_t from = base - std::min<uint64_t>(base, kMargin);
        const uint64_t to = std::min<uint64_t>(fileSize, base + kScanChunk + kMargin);
        chunk.resize(static_cast<std::size_t>(to - from));
        if (!reader.readAt(0, from, chunk.data(), chunk.size()))
            return reader.lastReadError();
        const uint8_t* data = chunk.data();
        const uint64_t last = std::min<uint64_t>(fileSize, base + kScanChunk);
        // Only offsets of the chunk proper are tested, not its margins, so a signature near an
        // edge is found once.
        for (uint64_t q = base; q < last; ++q) {
            const std::size_t i = static_cast<std::size_t>(q - from);
            // The length test comes before the next byte and the 4-byte signature are read.
            if (data[i] != 'P' || i + 4 > chunk.size() || data[i + 1] != 'K')
                continue;
            const uint32_t sig = le32(data + i);
            if (sig == kDataDescriptorSig) {
                const std::size_t after = chunk.size() - i;
                if (after >= 16)
                    offer(q, 16, le32(data + i + 4), le32(data + i + 8), le32(data + i + 12));
                if (after >= 24)
                    offer(q, 24, le32(data + i + 4), le64(data + i + 8), le64(data + i + 16));
            } else if (sig == kLocalHeaderSig || sig == kCentralHeaderSig || sig == kEndSig) {
                if (sig == kLocalHeaderSig)
                    m_headers.push_back(q);
                else if (sig == kCentralHeaderSig)
                    m_central.push_back(q);
                offerBefore(data + i, q, i);
            }
        }
    }
    // A descriptor may also end the file (an archive cut after its last entry).
    if (fileSize >= 12) {
        // Sized for the longer form; a file of 12 to 19 bytes gets only the shorter one tried.
        uint8_t tail[20] = {};
        const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(fileSize, sizeof tail));
        if (reader.readAt(0, fileSize - n, tail, n))
            offerBefore(tail + n, fileSize, n);
    }
    return ZR_OK;
}

} // namespace quorvane::engine::ops
