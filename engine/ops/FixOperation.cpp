// Fix: the archive rebuilt into a temporary file from the entries whose data verifies,
// which then replaces the original in one rename. Normal mode takes the entries from
// the central directory; aggressive mode takes every entry found by its local header
// (sizes from the directory where it has the entry, else from the header or its data
// descriptor, signed or not) and recovers every one that decodes. Bytes before the
// first entry (a self-extractor's program) are kept. Nothing is replaced unless the
// repaired archive was written completely, and never by an archive that holds fewer
// entries than the input's readable ones: normal mode then refuses (110) and leaves the
// recovery to the aggressive form.
#include "EntryCheck.h"
#include "Operations.h"
#include "ReadCommon.h"
#include "read/Bytes.h"
#include "read/EntryReader.h"
#include "write/ArchiveWriter.h"
#include "ArchiveChange.h"
#include "write/TempArchive.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace quorvane::engine::ops {

namespace {

using read::le16;
using read::le32;
using read::le64;

constexpr std::size_t kScanChunk = 4u << 20;
// Bytes read around a chunk so that a record straddling its edge is seen whole.
constexpr std::size_t kMargin = 24;

// A data descriptor found in the file: where its entry's data would start is its own
// position less the compressed size it records.
struct Descriptor {
    uint64_t at = 0;
    uint8_t length = 0;   // 12, 16, 20 or 24 bytes (unsigned/signed, classic/ZIP64)
    uint32_t crc = 0;
    uint64_t packed = 0;
    uint64_t size = 0;
};

// One pass over the file: the local headers' positions, and every data descriptor
// indexed by the data start it implies. Signed descriptors are found by their
// signature; unsigned ones by the record that follows them (a local or central header,
// or the end record) or the file's end. For each data start the nearest descriptor
// wins. Linear in the file's size, whatever the file holds.
class RecordIndex {
public:
    int build(TZipEngine& engine, read::ArchiveReader& reader, uint64_t fileSize);
    const std::vector<uint64_t>& localHeaders() const { return m_headers; }
    const Descriptor* descriptorFor(uint64_t dataStart) const
    {
        const auto it = m_descriptors.find(dataStart);
        return it == m_descriptors.end() ? nullptr : &it->second;
    }

private:
    void offer(uint64_t at, uint8_t length, uint32_t crc, uint64_t packed, uint64_t size)
    {
        if (packed > at)
            return;
        const Descriptor d{at, length, crc, packed, size};
        auto [it, inserted] = m_descriptors.emplace(at - packed, d);
        if (!inserted && at < it->second.at)
            it->second = d;
    }
    // An unsigned descriptor would end right before `q`.
    void offerBefore(const uint8_t* p, uint64_t q, std::size_t before)
    {
        if (before >= 12)
            offer(q - 12, 12, le32(p - 12), le32(p - 8), le32(p - 4));
        if (before >= 20)
            offer(q - 20, 20, le32(p - 20), le64(p - 16), le64(p - 8));
    }

    std::vector<uint64_t> m_headers;
    std::unordered_map<uint64_t, Descriptor> m_descriptors;
};

int RecordIndex::build(TZipEngine& engine, read::ArchiveReader& reader, uint64_t fileSize)
{
    std::vector<uint8_t> chunk;
    for (uint64_t base = 0; base < fileSize; base += kScanChunk) {
        if (engine.checkAbortThrottled())
            return ZR_ABORTED;
        const uint64_t from = base - std::min<uint64_t>(base, kMargin);
        const uint64_t to = std::min<uint64_t>(fileSize, base + kScanChunk + kMargin);
        chunk.resize(static_cast<std::size_t>(to - from));
        if (!reader.readAt(0, from, chunk.data(), chunk.size()))
            return reader.lastReadError();
        const uint8_t* data = chunk.data();
        const uint64_t last = std::min<uint64_t>(fileSize, base + kScanChunk);
        for (uint64_t q = base; q < last; ++q) {
            const std::size_t i = static_cast<std::size_t>(q - from);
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
                offerBefore(data + i, q, i);
            }
        }
    }
    // A descriptor may also end the file (an archive cut after its last entry).
    if (fileSize >= 12) {
        uint8_t tail[20] = {};
        const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(fileSize, sizeof tail));
        if (reader.readAt(0, fileSize - n, tail, n))
            offerBefore(tail + n, fileSize, n);
    }
    return ZR_OK;
}

class Fixer {
public:
    Fixer(TZipEngine& engine, bool aggressive) : m_engine(engine), m_aggressive(aggressive), m_password(engine.effectivePassword()) {}
    // Reads from memory instead of ZipFileName.
    void useImage(const uint8_t* data, std::size_t size)
    {
        m_image = data;
        m_imageSize = size;
    }
    // Repairs ZipFileName in place.
    int run();
    // Writes the repaired archive to `path`.
    int runInto(const std::string& path);

private:
    int openReaders();
    int collect();
    // Entries found by their local headers; those the directory also has keep its details.
    int scanLocalHeaders(std::vector<ZipEntry>& found);
    bool verifies(read::ArchiveReader& reader, const ZipEntry& entry, int& stop);
    int keep(ZipEntry entry);
    int copyPrefix();
    int write(const std::string& path);

    TZipEngine& m_engine;
    bool m_aggressive;
    std::string m_password;
    const uint8_t* m_image = nullptr;
    std::size_t m_imageSize = 0;
    read::ArchiveReader m_directory;   // with the central directory, when it is readable
    read::ArchiveReader m_whole;       // the whole file as entry data, for the local-header scan
    read::ArchiveReader* m_data = nullptr;   // where the kept entries are read from
    bool m_haveDirectory = false;
    bool m_inputHadEntries = false;
    uint64_t m_prefixSize = UINT64_MAX;
    std::vector<ZipEntry> m_candidates;
    std::unordered_map<uint64_t, ZipEntry> m_localVersions;   // by header offset, for entries the directory also has
    std::string m_comment;
    write::ArchiveWriter m_writer;
    std::vector<ZipEntry> m_written;
};

int Fixer::openReaders()
{
    read::OpenOptions options;
    options.engine = &m_engine;
    options.partialDirectory = true;
    int rc = m_image ? m_directory.openMemory(m_image, m_imageSize, options) : openArchive(m_engine, m_directory, true);
    if (rc == ZR_OK) {
        if (m_directory.layout().volumeCount != 1)
            return ZR_NOT_MULTIDISK;   // repair works on single files; join the set first
        m_haveDirectory = true;
    } else if (rc != ZR_CORRUPT_DIR && rc != ZR_CORRUPT) {
        return rc;
    }
    rc = m_image ? m_whole.openMemoryWithoutDirectory(m_image, m_imageSize) : m_whole.openWithoutDirectory(m_engine.ZipFileName);
    return rc;
}

int Fixer::scanLocalHeaders(std::vector<ZipEntry>& found)
{
    const uint64_t fileSize = m_whole.volumeSize(0);
    RecordIndex index;
    if (const int rc = index.build(m_engine, m_whole, fileSize); rc != ZR_OK)
        return rc;
    std::unordered_map<uint64_t, std::size_t> byOffset;
    static const std::vector<ZipEntry> none;
    const std::vector<ZipEntry>& listed = m_haveDirectory ? m_directory.entries() : none;
    for (std::size_t i = 0; i < listed.size(); ++i)
        if (listed[i].diskStart == 0)
            byOffset.emplace(listed[i].localHeaderOffset, i);
    std::vector<uint8_t> header;
    uint64_t next = 0;
    for (const uint64_t at : index.localHeaders()) {
        if (at < next)
            continue;   // inside the previous entry's data (a stored archive)
        if (m_engine.checkAbortThrottled())
            return ZR_ABORTED;
        uint8_t fixed[kLocalHeaderSize];
        if (at + kLocalHeaderSize > fileSize || !m_whole.readAt(0, at, fixed, sizeof fixed))
            continue;
        const uint64_t headerSize = kLocalHeaderSize + le16(fixed + 26) + le16(fixed + 28);
        if (headerSize > fileSize - at)
            continue;   // a name or extra field longer than the file
        header.resize(static_cast<std::size_t>(headerSize));
        if (!m_whole.readAt(0, at, header.data(), header.size()))
            continue;
        ZipEntry entry;
        if (read::parseLocalRecord(header.data(), header.size(), entry) != headerSize)
            continue;
        m_inputHadEntries = true;
        m_prefixSize = std::min(m_prefixSize, at);
        const uint64_t dataStart = at + headerSize;
        const Descriptor* descriptor =
            entry.hasDataDescriptor() && entry.compressedSize == 0 ? index.descriptorFor(dataStart) : nullptr;
        bool localComplete = true;
        if (entry.hasDataDescriptor() && entry.compressedSize == 0) {
            localComplete = descriptor != nullptr;
            if (descriptor) {
                entry.crc32 = descriptor->crc;
                entry.compressedSize = descriptor->packed;
                entry.uncompressedSize = descriptor->size;
            }
        }
        entry.localHeaderOffset = at;
        entry.diskStart = 0;
        if (const auto it = byOffset.find(at); it != byOffset.end()) {
            // The directory's details win, unless its record names another file than the
            // header beside the data (one of the two is damaged; the header travels with
            // the data). The header's details stand by in case a damaged directory record
            // does not verify.
            const bool sameName = listed[it->second].storedName() == entry.storedName();
            if (localComplete && entry.compressedSize <= fileSize - dataStart)
                m_localVersions.emplace(at, entry);
            if (sameName || !localComplete)
                entry = listed[it->second];
        } else if (!localComplete) {
            continue;
        }
        if (entry.compressedSize > fileSize - dataStart) {
            const auto local = m_localVersions.find(at);
            if (local == m_localVersions.end())
                continue;
            entry = local->second;
        }
        // Resume after this entry's data (as its header tells, when it can): headers
        // inside it are part of it.
        const auto local = m_localVersions.find(at);
        const uint64_t packed = local != m_localVersions.end() ? local->second.compressedSize : entry.compressedSize;
        next = dataStart + packed + (descriptor ? descriptor->length : 0);
        found.push_back(std::move(entry));
    }
    return ZR_OK;
}

bool Fixer::verifies(read::ArchiveReader& reader, const ZipEntry& entry, int& stop)
{
    stop = 0;
    // Data that cannot be checked without a password or a decoder the engine lacks is
    // carried over when its local header is sound; everything else must verify.
    read::DataLocation loc;
    if (reader.locateData(entry, loc) != ZR_OK) {
        stop = reader.operationStopper();
        return false;
    }
    TZipSkipReason why = zsrCorrupt;
    bool good = false;
    if (entry.uncompressedSize <= kWholeEntryLimit) {
        std::vector<uint8_t> content;
        good = reader.readWhole(entry, m_password, content, why);
    } else if (auto stream = reader.openEntry(entry, m_password, why)) {
        std::vector<uint8_t> buffer(1 << 20);
        int64_t got = 0;
        while ((got = stream->read(buffer.data(), buffer.size())) > 0)
            if (m_engine.checkAbort()) {
                stop = ZR_ABORTED;
                return false;
            }
        good = got == 0;
        if (!good)
            why = stream->failure();
    }
    if ((stop = reader.operationStopper()) != 0)
        return false;
    return good || why == zsrBadPassword || unreadableHere(why);
}

int Fixer::keep(ZipEntry entry)
{
    int stop = 0;
    if (!verifies(*m_data, entry, stop)) {
        const auto local = m_localVersions.find(entry.localHeaderOffset);
        if (stop || local == m_localVersions.end() || !verifies(*m_data, local->second, stop))
            return stop;
        entry = local->second;
    }
    ByteSourcePtr raw;
    if (m_data->openRaw(entry, raw) != ZR_OK)
        return ZR_OK;
    const int rc = m_writer.copyEntry(entry, *raw);
    if (rc != ZR_OK)
        return rc;
    m_written.push_back(std::move(entry));
    return ZR_OK;
}

int Fixer::collect()
{
    int rc = openReaders();
    if (rc != ZR_OK)
        return rc;
    if (!m_haveDirectory && !m_aggressive)
        return ZR_CORRUPT;
    std::vector<ZipEntry> scanned;
    if ((rc = scanLocalHeaders(scanned)) != ZR_OK)
        return rc;
    if (m_haveDirectory) {
        m_comment = m_directory.rawComment();
        if (!m_directory.entries().empty() || m_directory.layout().declaredEntries > 0)
            m_inputHadEntries = true;
    }
    std::unordered_set<uint64_t> listedAt;
    if (m_haveDirectory) {
        // Entries whose data overlaps another's are not carried over.
        const auto& entries = m_directory.entries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            listedAt.insert(entries[i].localHeaderOffset);
            if (!m_directory.overlapsAnother(i))
                m_candidates.push_back(entries[i]);
        }
    }
    if (m_aggressive) {
        // Every entry found by its header, read from the whole file: a directory whose
        // offset is false must not hide the entries beyond it.
        std::unordered_set<uint64_t> scannedAt;
        for (const ZipEntry& e : scanned)
            scannedAt.insert(e.localHeaderOffset);
        for (ZipEntry& e : m_candidates)
            if (!scannedAt.count(e.localHeaderOffset))
                scanned.push_back(std::move(e));
        std::stable_sort(scanned.begin(), scanned.end(),
                         [](const ZipEntry& a, const ZipEntry& b) { return a.localHeaderOffset < b.localHeaderOffset; });
        m_candidates.swap(scanned);
        m_data = &m_whole;
    } else {
        // Entries the directory lacks but whose data is whole: the normal form would lose
        // them, so it leaves the archive alone.
        for (const ZipEntry& e : scanned) {
            if (listedAt.count(e.localHeaderOffset))
                continue;
            int stop = 0;
            if (verifies(m_whole, e, stop))
                return ZR_CORRUPT;
            if (stop)
                return stop;
        }
        // A record that names another file than the header beside the data yields to the
        // header, as in the aggressive form.
        for (ZipEntry& e : m_candidates)
            if (const auto local = m_localVersions.find(e.localHeaderOffset);
                local != m_localVersions.end() && local->second.storedName() != e.storedName())
                e = local->second;
        m_data = &m_directory;
    }
    // The bytes before the first entry stay (a self-extractor's program), but never a
    // header the scan recognised.
    for (const ZipEntry& e : m_candidates)
        m_prefixSize = std::min(m_prefixSize, e.localHeaderOffset);
    if (m_candidates.empty())
        m_prefixSize = 0;
    if (m_candidates.empty() && m_inputHadEntries)
        return ZR_CORRUPT;
    return ZR_OK;
}

int Fixer::copyPrefix()
{
    std::vector<uint8_t> buffer;
    for (uint64_t pos = 0; pos < m_prefixSize;) {
        const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(kScanChunk, m_prefixSize - pos));
        buffer.resize(n);
        if (!m_whole.readAt(0, pos, buffer.data(), n))
            return m_whole.lastReadError();
        if (const int rc = m_writer.writePrefix(buffer.data(), n); rc != ZR_OK)
            return rc;
        pos += n;
    }
    return ZR_OK;
}

int Fixer::write(const std::string& path)
{
    int rc = m_writer.create(path);
    if (rc != ZR_OK)
        return rc;
    rc = copyPrefix();
    for (std::size_t i = 0; rc == ZR_OK && i < m_candidates.size(); ++i) {
        m_engine.raiseFileName(m_engine.OnFixing, m_candidates[i].name);
        rc = m_engine.Abort ? ZR_ABORTED : keep(std::move(m_candidates[i]));
    }
    const int kept = static_cast<int>(m_written.size());
    m_engine.setFixSummary({kept, static_cast<int>(m_candidates.size()) - kept});
    // An empty result stands only for an input that had no entries either.
    if (rc == ZR_OK && m_written.empty() && m_inputHadEntries)
        rc = ZR_CORRUPT;
    if (rc == ZR_OK)
        rc = m_writer.finish(m_written, m_comment);
    if (rc != ZR_OK)
        m_writer.abandon();
    return rc;
}

int Fixer::run()
{
    ArchiveChange change;
    int rc = change.begin(m_engine);
    if (rc != ZR_OK)
        return rc;
    if (!change.exists())
        return ZR_NOT_FOUND;
    if ((rc = collect()) != ZR_OK)
        return rc;
    write::TempArchive temp;
    if ((rc = temp.prepare(change.path(), m_engine.TempPath)) != ZR_OK)
        return rc;
    if ((rc = write(temp.path())) != ZR_OK)
        return rc;
    return temp.commit(change.ownership());
}

int Fixer::runInto(const std::string& path)
{
    const int rc = collect();
    return rc != ZR_OK ? rc : write(path);
}

} // namespace

int fixArchive(TZipEngine& engine, bool aggressive)
{
    ClearAbortAtEnd clearAbort(engine);
    engine.setFixSummary({});
    Fixer fixer(engine, aggressive);
    return fixer.run();
}

int fixArchiveImage(TZipEngine& engine, bool aggressive, const uint8_t* data, std::size_t size, const std::string& outPath)
{
    ClearAbortAtEnd clearAbort(engine);
    engine.setFixSummary({});
    Fixer fixer(engine, aggressive);
    fixer.useImage(data, size);
    return fixer.runInto(outPath);
}

} // namespace quorvane::engine::ops
