// Fix: the archive rebuilt into a temporary file from the entries whose data verifies,
// which then replaces the original in one rename. Normal mode takes the entries from
// the central directory; aggressive mode also scans the file for local headers (data
// descriptors included) and recovers every entry that decodes. Nothing is replaced
// unless the repaired archive was written completely.
#include "EntryCheck.h"
#include "Operations.h"
#include "ReadCommon.h"
#include "read/Bytes.h"
#include "read/EntryReader.h"
#include "write/ArchiveWriter.h"
#include "write/TempArchive.h"

#include <algorithm>
#include <unordered_map>

namespace quorvane::engine::ops {

namespace {

using read::le16;
using read::le32;
using read::le64;

constexpr std::size_t kScanChunk = 4u << 20;
constexpr std::size_t kMaxLocalHeader = kLocalHeaderSize + 0xffff + 0xffff;

// Finds where the data of a local entry with a data descriptor ends, by the descriptor
// whose compressed size matches the distance it lies from the data's start. Fills the
// entry's CRC and sizes and returns the length of the descriptor, or 0 when none fits.
std::size_t findDescriptor(read::ArchiveReader& reader, uint64_t dataStart, uint64_t fileSize, ZipEntry& entry)
{
    std::vector<uint8_t> chunk;
    for (uint64_t base = dataStart; base < fileSize;) {
        const std::size_t size = static_cast<std::size_t>(std::min<uint64_t>(kScanChunk + 24, fileSize - base));
        chunk.resize(size);
        if (!reader.readAt(0, base, chunk.data(), size))
            return 0;
        for (std::size_t i = 0; i + 16 <= size; ++i) {
            if (le32(chunk.data() + i) != kDataDescriptorSig)
                continue;
            const uint64_t packed = base + i - dataStart;
            const uint8_t* d = chunk.data() + i;
            if (le32(d + 8) == packed) {
                entry.crc32 = le32(d + 4);
                entry.compressedSize = packed;
                entry.uncompressedSize = le32(d + 12);
                return 16;
            }
            if (i + 24 <= size && le64(d + 8) == packed) {
                entry.crc32 = le32(d + 4);
                entry.compressedSize = packed;
                entry.uncompressedSize = le64(d + 16);
                return 24;
            }
        }
        if (size <= 24)
            break;
        base += size - 24;
    }
    return 0;
}

class Fixer {
public:
    Fixer(TZipEngine& engine, bool aggressive) : m_engine(engine), m_aggressive(aggressive), m_password(engine.effectivePassword()) {}
    int run();

private:
    // Entries from the central directory (when there is one).
    void collectFromDirectory();
    // Entries found by their local headers; those the directory also has keep its details.
    int scanLocalHeaders();
    // Verifies and copies one entry; false when it is left out.
    int keep(ZipEntry entry, bool& kept);

    TZipEngine& m_engine;
    bool m_aggressive;
    std::string m_password;
    read::ArchiveReader m_reader;
    std::vector<ZipEntry> m_candidates;
    std::string m_comment;
    bool m_haveDirectory = false;
    write::ArchiveWriter m_writer;
    std::vector<ZipEntry> m_written;
};

void Fixer::collectFromDirectory()
{
    m_candidates = m_reader.entries();
    m_comment = m_reader.rawComment();
    // Entries whose data overlaps another's are not carried over.
    std::vector<ZipEntry> sound;
    for (std::size_t i = 0; i < m_candidates.size(); ++i)
        if (!m_reader.overlapsAnother(i))
            sound.push_back(m_candidates[i]);
    m_candidates.swap(sound);
}

int Fixer::scanLocalHeaders()
{
    const uint64_t fileSize = m_reader.volumeSize(0);
    std::unordered_map<uint64_t, std::size_t> byOffset;
    for (std::size_t i = 0; i < m_candidates.size(); ++i)
        if (m_candidates[i].diskStart == 0)
            byOffset.emplace(m_candidates[i].localHeaderOffset, i);
    std::vector<ZipEntry> found;
    std::vector<uint8_t> chunk;
    std::vector<uint8_t> header;
    uint64_t pos = 0;
    while (pos + kLocalHeaderSize <= fileSize) {
        if (m_engine.checkAbortThrottled())
            return ZR_ABORTED;
        const std::size_t size = static_cast<std::size_t>(std::min<uint64_t>(kScanChunk, fileSize - pos));
        chunk.resize(size);
        if (!m_reader.readAt(0, pos, chunk.data(), size))
            return m_reader.lastReadError();
        std::size_t i = 0;
        uint64_t next = pos + (size > 3 ? size - 3 : size);
        for (; i + 4 <= size; ++i) {
            if (le32(chunk.data() + i) != kLocalHeaderSig)
                continue;
            const uint64_t at = pos + i;
            header.resize(static_cast<std::size_t>(std::min<uint64_t>(kMaxLocalHeader, fileSize - at)));
            if (!m_reader.readAt(0, at, header.data(), header.size()))
                continue;
            ZipEntry entry;
            const std::size_t headerSize = read::parseLocalRecord(header.data(), header.size(), entry);
            if (headerSize == 0)
                continue;
            const uint64_t dataStart = at + headerSize;
            std::size_t descriptor = 0;
            if (entry.hasDataDescriptor() && entry.compressedSize == 0) {
                descriptor = findDescriptor(m_reader, dataStart, fileSize, entry);
                if (descriptor == 0)
                    continue;
            }
            if (entry.compressedSize > fileSize - std::min(dataStart, fileSize))
                continue;
            if (const auto it = byOffset.find(at); it != byOffset.end()) {
                entry = m_candidates[it->second];
            } else {
                entry.localHeaderOffset = at;
                entry.diskStart = 0;
            }
            found.push_back(std::move(entry));
            // Resume after this entry's data: headers inside it (a stored archive) are
            // part of it.
            next = dataStart + found.back().compressedSize + descriptor;
            break;
        }
        if (next <= pos)
            next = pos + 1;
        pos = next;
    }
    m_candidates.swap(found);
    return ZR_OK;
}

int Fixer::keep(ZipEntry entry, bool& kept)
{
    kept = false;
    // Data that cannot be checked without a password or a decoder the engine lacks is
    // carried over when its local header is sound; everything else must verify.
    read::DataLocation loc;
    if (m_reader.locateData(entry, loc) != ZR_OK)
        return m_reader.operationStopper();
    TZipSkipReason why = zsrCorrupt;
    bool good = false;
    if (entry.uncompressedSize <= kWholeEntryLimit) {
        std::vector<uint8_t> content;
        good = m_reader.readWhole(entry, m_password, content, why);
    } else if (auto stream = m_reader.openEntry(entry, m_password, why)) {
        std::vector<uint8_t> buffer(1 << 20);
        int64_t got = 0;
        while ((got = stream->read(buffer.data(), buffer.size())) > 0)
            if (m_engine.checkAbort())
                return ZR_ABORTED;
        good = got == 0;
        if (!good)
            why = stream->failure();
    }
    if (const int stop = m_reader.operationStopper())
        return stop;
    if (!good && why != zsrBadPassword && why != zsrUnknownMethod)
        return ZR_OK;
    ByteSourcePtr raw;
    if (m_reader.openRaw(entry, raw) != ZR_OK)
        return ZR_OK;
    const int rc = m_writer.copyEntry(entry, *raw);
    if (rc != ZR_OK)
        return rc == ZR_CORRUPT ? ZR_CORRUPT : rc;
    m_written.push_back(std::move(entry));
    kept = true;
    return ZR_OK;
}

int Fixer::run()
{
    if (m_engine.ZipFileName.empty())
        return ZR_NOT_FOUND;
    int rc = openArchive(m_engine, m_reader, true);
    if (rc == ZR_OK) {
        m_haveDirectory = true;
        if (m_reader.layout().volumeCount != 1)
            return ZR_NOT_MULTIDISK;   // repair works on single files; join the set first
        collectFromDirectory();
    } else if (rc == ZR_CORRUPT_DIR && m_aggressive) {
        rc = m_reader.openWithoutDirectory(m_engine.ZipFileName);
    }
    if (rc == ZR_CORRUPT_DIR || rc == ZR_CORRUPT)
        return ZR_CORRUPT;
    if (rc != ZR_OK)
        return rc;
    if (m_aggressive && (rc = scanLocalHeaders()) != ZR_OK)
        return rc;
    if (m_candidates.empty() && !m_haveDirectory)
        return ZR_CORRUPT;

    write::TempArchive temp;
    if ((rc = temp.prepare(m_engine.ZipFileName, m_engine.TempPath)) != ZR_OK)
        return rc;
    if ((rc = m_writer.create(temp.path())) != ZR_OK)
        return rc;
    const std::size_t total = m_candidates.size();
    for (ZipEntry& entry : m_candidates) {
        m_engine.raiseFileName(m_engine.OnFixing, entry.name);
        if (m_engine.Abort) {
            m_writer.abandon();
            return ZR_ABORTED;
        }
        bool kept = false;
        if ((rc = keep(std::move(entry), kept)) != ZR_OK) {
            m_writer.abandon();
            return rc;
        }
    }
    if (total > 0 && m_written.empty()) {
        m_writer.abandon();
        return ZR_CORRUPT;
    }
    if ((rc = m_writer.finish(m_written, m_comment)) != ZR_OK) {
        m_writer.abandon();
        return rc;
    }
    return temp.commit();
}

} // namespace

int fixArchive(TZipEngine& engine, bool aggressive)
{
    ClearAbortAtEnd clearAbort(engine);
    Fixer fixer(engine, aggressive);
    return fixer.run();
}

} // namespace quorvane::engine::ops
