#include "CentralRuns.h"

#include "ZipRecords.h"

#include <algorithm>
#include <memory>

namespace quorvane::engine::ops {

namespace {

// Bytes of the file held a window at a time: records that follow each other are read
// with one call per megabyte rather than one or two per record.
class Window {
public:
    Window(read::ArchiveReader& reader, uint64_t fileSize) : m_reader(reader), m_fileSize(fileSize) {}
    // The bytes from `pos` on, at least min(want, what the file has left) of them; null
    // when a read fails. `avail` tells how many are held.
    const uint8_t* at(uint64_t pos, std::size_t want, std::size_t& avail)
    {
        static const uint8_t none = 0;
        const uint64_t left = pos < m_fileSize ? m_fileSize - pos : 0;
        if (left == 0) {
            avail = 0;
            return &none;
        }
        const std::size_t need = static_cast<std::size_t>(std::min<uint64_t>(want, left));
        if (pos < m_start || pos + need > m_start + m_fill) {
            m_start = pos;
            m_fill = static_cast<std::size_t>(std::min<uint64_t>(std::max(kSize, need), left));
            m_buffer.resize(m_fill);
            if (!m_reader.readAt(0, pos, m_buffer.data(), m_fill)) {
                m_fill = 0;
                return nullptr;
            }
        }
        avail = static_cast<std::size_t>(m_start + m_fill - pos);
        return m_buffer.data() + (pos - m_start);
    }

private:
    static constexpr std::size_t kSize = 1u << 20;
    read::ArchiveReader& m_reader;
    uint64_t m_fileSize;
    std::vector<uint8_t> m_buffer;
    uint64_t m_start = 0;
    std::size_t m_fill = 0;
};

constexpr std::size_t kLargestRecord = kCentralHeaderSize + 3 * 0xffffu;

} // namespace

int findCentralRuns(TZipEngine& engine, read::ArchiveReader& whole, uint64_t fileSize,
                    const std::vector<uint64_t>& signatures, std::vector<CentralRun>& runs)
{
    Window window(whole, fileSize);
    std::size_t next = 0;   // the first signature not yet looked at
    while (next < signatures.size()) {
        CentralRun run;
        uint64_t pos = signatures[next];
        run.begin = pos;
        for (;;) {
            if (engine.checkAbortThrottled())
                return ZR_ABORTED;
            std::size_t avail = 0;
            const uint8_t* p = window.at(pos, kLargestRecord, avail);
            if (!p)
                return whole.lastReadError();
            CentralRecord record;
            const std::size_t used = read::parseCentralRecord(p, avail, record.entry);
            if (used == 0)
                break;
            record.at = pos;
            run.records.push_back(std::move(record));
            pos += used;
        }
        run.end = pos;
        // Signatures inside the records just read belong to them.
        const uint64_t after = run.records.empty() ? pos + 1 : pos;
        next = static_cast<std::size_t>(std::lower_bound(signatures.begin() + static_cast<std::ptrdiff_t>(next),
                                                         signatures.end(), after) -
                                        signatures.begin());
        if (!run.records.empty())
            runs.push_back(std::move(run));
    }
    return ZR_OK;
}

} // namespace quorvane::engine::ops
