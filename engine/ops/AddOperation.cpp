// Add: stores files in the archive, replacing entries of the same name (mode 0), only
// refreshing existing ones (mode 1), or only new and newer files (mode 2).
//
// Where the result goes (ArchiveChange looks after the lock, links and what an earlier
// run left; whatever stops the write, the archive is the old one or the new one):
//  - a temporary file renamed over the archive at the end (UseTempFile, and every new
//    archive: a name that appears only once the archive is whole);
//  - in place (UseTempFile off): the new entries go where the directory starts, or over
//    the replaced entries when they are the last ones, or into a replaced entry's place
//    they fit in (InPlaceLayout), and the directory follows them; what that writes over
//    is kept in an undo record first (UndoJournal), which an abort, a failure or the
//    next command after a crash puts back;
//  - a new split set in multidisk mode, written aside and moved into place (SplitStaging).
// Files are read and compressed on worker threads, several at once; big files stream
// in pieces compressed in parallel. Events are raised on the caller's thread, in order.

#include "Operations.h"

#include "EntryCopier.h"
#include "NewEntry.h"
#include "ReadCommon.h"
#include "ArchiveChange.h"
#include "InPlaceLayout.h"
#include "SourceScan.h"
#include "compress/Deflate.h"
#include "compress/WorkerPool.h"
#include "crypto/Encryptors.h"
#include "read/ArchiveReader.h"
#include "write/ArchiveWriter.h"
#include "write/SplitStaging.h"
#include "write/TempArchive.h"
#include "write/UndoJournal.h"
#include "write/ZipFormat.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace quorvane::engine::ops {

namespace {

constexpr std::size_t kPiece = 1 << 20;           // data written between two abort checks
constexpr std::size_t kChunk = 1 << 20;           // piece of a big file compressed on its own
constexpr std::size_t kDictionary = 32 * 1024;
constexpr uint64_t kLookaheadBytes = 128ull << 20;
constexpr std::size_t kLookaheadBatches = 8;
constexpr std::size_t kBatchFiles = 32;           // small files prepared by one worker in one go
constexpr uint64_t kBatchBytes = 4ull << 20;

enum class Route { TempFile, InPlace, Split };

struct Planned {
    SourceFile file;
    bool replaces = false;
    std::vector<std::size_t> replacedEntries;   // the old entries of the same name
};

bool hasExtendedTime(const ZipEntry& e)
{
    std::size_t pos = 0;
    const auto& x = e.centralExtra;
    while (pos + 4 <= x.size()) {
        const unsigned id = x[pos] | (x[pos + 1] << 8);
        const std::size_t len = x[pos + 2] | (x[pos + 3] << 8);
        if (id == write::kExtraTimestamp)
            return true;
        pos += 4 + len;
    }
    return false;
}

// DOS times have two-second steps; a file is only newer when it is newer than that.
bool isNewer(const SourceFile& file, const ZipEntry& entry)
{
    return file.mtime > entry.mtime + (hasExtendedTime(entry) ? 0 : 1);
}

uint8_t ratioOf(uint64_t size, uint64_t packed)
{
    if (size == 0 || packed >= size)
        return 0;
    return static_cast<uint8_t>((size - packed) * 100 / size);
}

class AddJob {
public:
    AddJob(TZipEngine& engine, int mode) : m_engine(engine), m_mode(mode) {}
    int run();

private:
    int plan();
    int openOutput();
    int writeNewFiles();
    int writePrepared(const Planned& item, PreparedFile& prepared);
    int streamFile(const Planned& item);
    int skipFile(const Planned& item, uint8_t reason);
    int writePieces(const uint8_t* data, std::size_t size, TZipFileStats& stats, uint64_t total, uint64_t& done);
    void announce(const Planned& item, const ZipEntry& entry);
    void recordStored(const Planned& item, ZipEntry&& entry);
    int keepReplaced(const Planned& item);
    int complete(int rc);
    void clearStaleVolumes();
    bool stop() { return m_engine.checkAbort(); }

    TZipEngine& m_engine;
    int m_mode;
    std::string m_archive;            // the real file (links followed)
    bool m_exists = false;
    ArchiveChange m_change;
    read::ArchiveReader m_reader;
    std::vector<Planned> m_plan;
    std::vector<std::size_t> m_kept;
    EntrySettings m_settings;
    Route m_route = Route::TempFile;
    write::TempArchive m_temp;
    write::SplitStaging m_staging;
    write::ArchiveWriter m_writer;
    std::optional<InPlaceLayout> m_layout;
    write::UndoJournal m_journal;
    std::set<std::size_t> m_replaced;   // old entries whose new files were stored
    std::vector<ZipEntry> m_done;
    std::vector<std::string> m_stored;
    std::optional<uint64_t> m_partialFrom;   // start of an entry being written
    std::unique_ptr<compress::WorkerPool> m_pool;
};

int AddJob::run()
{
    m_settings.level = std::clamp(m_engine.Compression, 0, 9);
    m_settings.storedExtensions = m_engine.StoredExtensions;
    m_settings.password = m_engine.effectivePassword();
    m_settings.cipher = m_engine.Cipher;
    if (m_engine.Cipher > zcAes256)
        return ZR_GENERIC;
    if (!m_engine.StoredNames.empty() && m_engine.StoredNames.size() != m_engine.FilesToProcess.size())
        return ZR_GENERIC;
    if (const int rc = m_change.begin(m_engine); rc != ZR_OK)
        return rc;
    m_archive = m_change.path();
    m_exists = m_change.exists();
    if (m_exists) {
        // A read-only archive is refused before any work is done.
        const int fd = ::open(m_archive.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            m_engine.setSystemError(errno);
            return write::resultFromErrno(errno);
        }
        ::close(fd);
        const read::OpenOptions options = openOptions(m_engine);
        if (const int rc = m_reader.open(m_archive, options); rc != ZR_OK)
            return rc;
    }
    if (const int rc = plan(); rc != ZR_OK || m_plan.empty())
        return rc;
    if (const int rc = openOutput(); rc != ZR_OK)
        return complete(rc);
    int rc = ZR_OK;
    if (m_route != Route::InPlace && m_exists)
        rc = copyEntries(m_reader, m_kept, m_writer, m_done, [this] { return stop(); });
    if (rc == ZR_OK)
        rc = writeNewFiles();
    return complete(rc);
}

int AddJob::plan()
{
    ScanOptions options;
    options.recurse = m_engine.Recurse;
    options.usePaths = m_engine.UsePaths;
    options.includeHidden = m_engine.IncludeHiddenFiles;
    struct stat st {};
    if (m_exists && ::stat(m_archive.c_str(), &st) == 0)
        options.excluded.push_back({st.st_dev, st.st_ino});
    if (m_engine.MultidiskMode || (m_exists && m_reader.layout().volumeCount > 1)) {
        std::string first = write::VolumeOutput::volumeName(m_archive, 1);
        options.excludedVolumeBase = absoluteName(first.substr(0, first.size() - 3)) + ".";
    }
    ScanResult scan = scanSources(m_engine.FilesToProcess, options);
    if (!m_engine.StoredNames.empty()) {
        std::unordered_map<std::string, std::string> given;
        for (std::size_t i = 0; i < m_engine.FilesToProcess.size(); ++i)
            given.emplace(m_engine.FilesToProcess[i], storedNameFor(m_engine.StoredNames[i], true));
        for (SourceFile& f : scan.files) {
            if (const auto it = given.find(f.path); it != given.end() && !it->second.empty())
                f.storedName = it->second;
        }
    }

    // Nothing has been read yet: the first chance to stop.
    if (stop())
        return ZR_ABORTED;
    for (const auto& p : scan.problems)
        m_engine.raiseSkipping(p.name, p.reason);

    if (!m_engine.UsePaths) {
        std::set<std::string> names;
        for (const auto& f : scan.files) {
            if (!names.insert(f.storedName).second)
                return ZR_NAMES_REPEATED;
        }
    }
    const auto& entries = m_reader.entries();
    std::unordered_map<std::string, std::size_t> byName;
    for (std::size_t i = 0; i < entries.size(); ++i)
        byName[entries[i].name] = i;
    std::set<std::size_t> replaced;
    for (auto& f : scan.files) {
        const auto it = byName.find(f.storedName);
        const bool existing = it != byName.end();
        if (m_mode == 1 && !existing)
            continue;
        if ((m_mode == 1 || m_mode == 2) && existing && !isNewer(f, entries[it->second])) {
            m_engine.raiseSkipping(f.path, zsrUpToDate);
            continue;
        }
        std::vector<std::size_t> olds;
        if (existing) {
            // Every entry of that name goes; the new one takes their place.
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (entries[i].name == f.storedName && replaced.insert(i).second)
                    olds.push_back(i);
            }
        }
        m_plan.push_back({std::move(f), existing, std::move(olds)});
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!replaced.count(i))
            m_kept.push_back(i);
    }
    return stop() ? ZR_ABORTED : ZR_OK;
}

int AddJob::openOutput()
{
    if (m_engine.MultidiskMode) {
        m_route = Route::Split;
        write::SplitOptions split;
        split.enabled = true;
        split.volumeSize = m_engine.VolumeSize;
        split.onNewVolume = [this](int number) {
            m_engine.raiseNewdisk(number);
            return !m_engine.Abort.load();
        };
        // The old archive (or set) is still being read and stays whole until the new
        // set is complete: the new one is written aside.
        if (const int rc = m_staging.prepare(m_archive); rc != ZR_OK)
            return rc;
        return m_writer.create(m_staging.stagedArchive(), split);
    }
    // In place only where an undo record can be kept (the user's private state folder).
    if (m_exists && !m_engine.UseTempFile && m_reader.layout().volumeCount == 1 && write::UndoJournal::available()) {
        m_route = Route::InPlace;
        struct stat st {};
        if (::stat(m_archive.c_str(), &st) != 0)
            return write::resultFromErrno(errno);
        for (const Planned& item : m_plan)
            m_replaced.insert(item.replacedEntries.begin(), item.replacedEntries.end());
        m_layout.emplace(m_reader.entries(), m_replaced, m_reader.layout().centralDirOffset,
                         static_cast<uint64_t>(st.st_size));
        m_replaced.clear();   // from here on: the ones whose new files were stored
        if (const int rc = m_journal.begin(m_archive, m_layout->rangesToKeep()); rc != ZR_OK)
            return rc;
        for (const std::size_t i : m_kept)
            m_done.push_back(m_reader.entries()[i]);
        m_writer.setBeforeSync([this] {
            (void)m_journal.seal();   // without room for it, the record serves unsealed
            return 0;
        });
        return m_writer.openForAppend(m_archive, m_layout->writeFrom());
    }
    m_route = Route::TempFile;
    if (const int rc = m_temp.prepare(m_archive, m_engine.TempPath); rc != ZR_OK)
        return rc;
    return m_writer.create(m_temp.path());
}

void AddJob::announce(const Planned& item, const ZipEntry& entry)
{
    TZipFileStats stats;
    stats.FileName = entry.name;
    stats.UncompressedSize = static_cast<int64_t>(entry.uncompressedSize);
    stats.CompressedSize = static_cast<int64_t>(entry.compressedSize);
    stats.DateTime = unixTimeToDateTime(entry.mtime);
    stats.CompressionRatio = ratioOf(entry.uncompressedSize, entry.compressedSize);
    stats.Crc32 = entry.crc32;
    stats.Attributes = entry.externalAttributes;
    stats.Method = entry.method;
    stats.Encrypted = entry.encrypted();
    m_engine.raiseStats(item.replaces ? m_engine.OnUpdating : m_engine.OnAdding, stats);
}

int AddJob::writePieces(const uint8_t* data, std::size_t size, TZipFileStats& stats, uint64_t total, uint64_t& done)
{
    for (std::size_t at = 0; at < size; at += kPiece) {
        const std::size_t n = std::min(kPiece, size - at);
        if (const int rc = m_writer.writeData(data + at, n); rc != ZR_OK)
            return rc;
        done += n;
        stats.PercentDone = static_cast<uint8_t>(total ? std::min<uint64_t>(100, done * 100 / total) : 100);
        m_engine.raiseStats(m_engine.OnStatus, stats);
        if (stop())
            return ZR_ABORTED;
    }
    return ZR_OK;
}

// A file that cannot be stored is reported and left out; the entries it was to replace
// stay in the archive.
int AddJob::skipFile(const Planned& item, uint8_t reason)
{
    m_engine.raiseSkipping(item.file.path, reason);
    if (stop())
        return ZR_ABORTED;
    if (item.replacedEntries.empty())
        return ZR_OK;
    if (m_route == Route::InPlace)
        return keepReplaced(item);
    return copyEntries(m_reader, item.replacedEntries, m_writer, m_done, [this] { return stop(); });
}

// In place, an entry that was to be replaced is still where it was, unless it lies where
// the new entries are written: then its bytes are copied back from the undo record to
// where the new entries stand now.
int AddJob::keepReplaced(const Planned& item)
{
    for (const std::size_t i : item.replacedEntries) {
        ZipEntry entry = m_reader.entries()[i];
        if (m_layout->overwritten(i)) {
            const write::ByteRange extent = m_layout->extentOf(i);
            uint64_t at = 0;
            if (!m_journal.findKept(extent.offset, extent.length, at))
                return ZR_GENERIC;
            entry.localHeaderOffset = m_writer.position();
            const int rc = m_writer.copyVerbatim(m_journal.recordFd(), at, extent.length);
            if (rc != ZR_OK)
                return rc;
        }
        m_done.push_back(std::move(entry));
    }
    return ZR_OK;
}

void AddJob::recordStored(const Planned& item, ZipEntry&& entry)
{
    m_replaced.insert(item.replacedEntries.begin(), item.replacedEntries.end());
    m_done.push_back(std::move(entry));
    m_stored.push_back(item.file.path);
}

int AddJob::writePrepared(const Planned& item, PreparedFile& prepared)
{
    if (prepared.skipReason != 0xFF)
        return skipFile(item, prepared.skipReason);
    ZipEntry& entry = prepared.entry;
    announce(item, entry);
    if (stop())
        return ZR_ABORTED;
    // In place, a new entry that fits where one it replaces was goes there.
    const uint64_t resumeAt = m_writer.position();
    std::optional<uint64_t> place;
    if (m_route == Route::InPlace && item.replaces)
        place = m_layout->takePlace(item.replacedEntries, write::ArchiveWriter::storedSize(entry));
    if (place) {
        if (const int rc = m_writer.seek(*place); rc != ZR_OK)
            return rc;
    }
    m_partialFrom = m_writer.position();
    if (const int rc = m_writer.beginEntry(entry); rc != ZR_OK)
        return rc;
    TZipFileStats stats;
    stats.FileName = entry.name;
    uint64_t done = 0;
    if (prepared.data.empty()) {
        stats.PercentDone = 100;
        m_engine.raiseStats(m_engine.OnStatus, stats);
    } else if (const int rc = writePieces(prepared.data.data(), prepared.data.size(), stats, prepared.data.size(), done);
               rc != ZR_OK) {
        return rc;
    }
    if (const int rc = m_writer.endEntry(entry); rc != ZR_OK)
        return rc;
    m_partialFrom.reset();
    if (place) {
        if (const int rc = m_writer.seek(resumeAt); rc != ZR_OK)
            return rc;
    }
    recordStored(item, std::move(entry));
    return ZR_OK;
}

int AddJob::streamFile(const Planned& item)
{
    const int fd = ::open(item.file.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return skipFile(item, errno == ENOENT ? zsrNotFound : zsrCannotOpen);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    ZipEntry entry = entryFor(item.file, m_settings);
    const bool deflate = entry.method == 8;
    std::unique_ptr<EntryEncryption> aes;
    std::unique_ptr<crypto::TraditionalEncryptor> traditional;
    if (!m_settings.password.empty() && m_settings.cipher == zcTraditional) {
        markTraditional(entry, true);
        traditional = std::make_unique<crypto::TraditionalEncryptor>(m_settings.password, traditionalCheckByte(entry));
    } else if (!m_settings.password.empty()) {
        aes = std::make_unique<EntryEncryption>(m_settings.password, m_settings.cipher);
        if (!aes->ok())
            return skipFile(item, zsrCannotOpen);
        markAes(entry, m_settings.cipher);
    }
    announce(item, entry);
    if (stop())
        return ZR_ABORTED;
    // Room for ZIP64 sizes unless the data surely stays below 4 GiB.
    const uint64_t worst = item.file.size + item.file.size / 64 + (4u << 20);
    const bool mayExceed = worst >= write::kMax32;
    m_partialFrom = m_writer.position();
    entry.compressedSize = 0;
    if (const int rc = m_writer.beginEntry(entry, mayExceed); rc != ZR_OK)
        return rc;

    TZipFileStats stats;
    stats.FileName = entry.name;
    uint64_t written = 0;
    uint64_t read = 0;
    uint32_t crc = 0;
    auto emit = [&](std::vector<uint8_t>& bytes) -> int {
        if (aes)
            aes->encrypt(bytes.data(), bytes.size());
        if (traditional)
            traditional->encrypt(bytes.data(), bytes.size());
        if (const int rc = m_writer.writeData(bytes.data(), bytes.size()); rc != ZR_OK)
            return rc;
        written += bytes.size();
        stats.PercentDone = static_cast<uint8_t>(item.file.size ? std::min<uint64_t>(100, read * 100 / item.file.size) : 100);
        m_engine.raiseStats(m_engine.OnStatus, stats);
        return stop() ? ZR_ABORTED : ZR_OK;
    };
    if (aes) {
        std::vector<uint8_t> header = aes->header();
        if (const int rc = m_writer.writeData(header.data(), header.size()); rc != ZR_OK)
            return rc;
        written += header.size();
    }
    if (traditional) {
        std::vector<uint8_t> header = traditional->header();
        if (const int rc = m_writer.writeData(header.data(), header.size()); rc != ZR_OK)
            return rc;
        written += header.size();
    }

    std::deque<std::future<std::vector<uint8_t>>> pending;
    const std::size_t maxPending = 2 * m_pool->size() + 2;
    std::shared_ptr<std::vector<uint8_t>> previous;
    for (;;) {
        auto chunk = std::make_shared<std::vector<uint8_t>>(kChunk);
        std::size_t have = 0;
        while (have < kChunk) {
            const ssize_t n = ::read(fd, chunk->data() + have, kChunk - have);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                // Unreadable in the middle: the entry is dropped, the archive goes on.
                if (m_writer.output().split())
                    return ZR_ACCESS;
                pending.clear();
                m_writer.rewind(*m_partialFrom);
                m_partialFrom.reset();
                return skipFile(item, zsrCannotOpen);
            }
            if (n == 0)
                break;
            have += static_cast<std::size_t>(n);
        }
        chunk->resize(have);
        read += have;
        crc = compress::crc32(crc, chunk->data(), have);
        if (have > 0) {
            if (deflate) {
                const int level = m_settings.level;
                pending.push_back(m_pool->submit([chunk, previous, level] {
                    std::vector<uint8_t> out;
                    const uint8_t* dict = nullptr;
                    std::size_t dictSize = 0;
                    if (previous) {
                        dictSize = std::min(kDictionary, previous->size());
                        dict = previous->data() + previous->size() - dictSize;
                    }
                    compress::deflateChunk(chunk->data(), chunk->size(), dict, dictSize, level, out);
                    return out;
                }));
                previous = chunk;
            } else {
                if (const int rc = emit(*chunk); rc != ZR_OK)
                    return rc;
            }
        }
        const bool end = have < kChunk;
        while (!pending.empty() && (end || pending.size() >= maxPending)) {
            std::vector<uint8_t> out = pending.front().get();
            pending.pop_front();
            if (const int rc = emit(out); rc != ZR_OK)
                return rc;
        }
        if (end)
            break;
    }
    if (deflate) {
        std::vector<uint8_t> tail;
        compress::finalBlock(tail);
        if (const int rc = emit(tail); rc != ZR_OK)
            return rc;
    }
    if (aes) {
        std::vector<uint8_t> mac = aes->finish();
        if (const int rc = m_writer.writeData(mac.data(), mac.size()); rc != ZR_OK)
            return rc;
        written += mac.size();
    }
    entry.uncompressedSize = read;
    entry.compressedSize = written;
    entry.crc32 = aes ? 0 : crc;
    if (const int rc = m_writer.endEntry(entry); rc != ZR_OK)
        return rc;
    m_partialFrom.reset();
    recordStored(item, std::move(entry));
    return ZR_OK;
}

int AddJob::writeNewFiles()
{
    m_pool = std::make_unique<compress::WorkerPool>(std::max(2u, std::thread::hardware_concurrency()));
    // Files that are read whole go to the workers in batches of consecutive files: one
    // hand-over for many small files instead of one each.
    struct Batch {
        std::future<std::vector<PreparedFile>> result;
        std::size_t first, count;
        uint64_t bytes;
    };
    std::deque<Batch> ahead;
    std::vector<PreparedFile> ready;   // the batch being written
    std::size_t readyFirst = 0;
    std::size_t next = 0;
    uint64_t inFlight = 0;
    const EntrySettings settings = m_settings;
    auto refill = [&] {
        while (next < m_plan.size() && ahead.size() < kLookaheadBatches && inFlight < kLookaheadBytes &&
               m_plan[next].file.size <= kWholeFileLimit) {
            std::vector<SourceFile> files;
            uint64_t bytes = 0;
            const std::size_t first = next;
            while (next < m_plan.size() && files.size() < kBatchFiles && bytes < kBatchBytes &&
                   m_plan[next].file.size <= kWholeFileLimit) {
                files.push_back(m_plan[next].file);
                bytes += m_plan[next].file.size;
                ++next;
            }
            ahead.push_back({m_pool->submit([files = std::move(files), settings] {
                                 std::vector<PreparedFile> out;
                                 out.reserve(files.size());
                                 for (const SourceFile& file : files)
                                     out.push_back(prepareWholeFile(file, settings));
                                 return out;
                             }),
                             first, next - first, bytes});
            inFlight += bytes;
        }
    };
    for (std::size_t i = 0; i < m_plan.size(); ++i) {
        int rc;
        if (i >= readyFirst + ready.size()) {
            ready.clear();
            if (i == next)
                refill();
            if (i == next) {
                // A file too big to take whole: streamed, its pieces compressed in parallel.
                ++next;
                readyFirst = i + 1;
                if ((rc = streamFile(m_plan[i])) != ZR_OK)
                    return rc;
                continue;
            }
            Batch batch = std::move(ahead.front());
            ahead.pop_front();
            ready = batch.result.get();
            readyFirst = batch.first;
            inFlight -= batch.bytes;
            refill();
        }
        rc = writePrepared(m_plan[i], ready[i - readyFirst]);
        if (rc != ZR_OK)
            return rc;
    }
    return ZR_OK;
}

int AddJob::complete(int rc)
{
    const std::string comment = m_reader.rawComment();
    if (rc == ZR_OK && m_route == Route::InPlace) {
        // Replaced entries left where they were: their headers must not look like entries
        // to a reader that scans for them.
        static const uint8_t cleared[4] = {};
        for (const uint64_t at : m_layout->signaturesToClear(m_replaced)) {
            if ((rc = m_writer.patchAt(at, cleared, sizeof cleared)) != ZR_OK)
                break;
        }
    }
    if (rc == ZR_OK)
        rc = m_writer.finish(m_done, comment);
    if (rc != ZR_OK) {
        // Aborted or failed: the archive goes back to what it was.
        m_engine.setSystemError(m_writer.lastErrno());
        m_writer.abandon();
        m_reader.close();
        if (m_journal.active())
            m_journal.rollBack();   // when it cannot, the next command does
        m_temp.discard();
        m_staging.discard();
        return rc;
    }
    const uint32_t oldVolumes = m_exists ? m_reader.layout().volumeCount : 0;
    m_reader.close();
    switch (m_route) {
    case Route::InPlace:
        rc = m_journal.commit();
        break;
    case Route::TempFile:
        rc = m_temp.commit(m_change.ownership());
        m_engine.raiseSafetyNotes(m_temp.notes());
        break;
    case Route::Split:
        rc = m_staging.commit(m_writer.output().volumePaths(), m_change.ownership(), oldVolumes);
        if (rc == ZR_OK && m_engine.ClearDisks)
            clearStaleVolumes();
        break;
    }
    if (rc != ZR_OK) {
        m_engine.setSystemError(errno);
        return rc;
    }
    if (m_engine.MoveFiles) {
        // Only now is every stored file safe in the archive.
        for (const auto& path : m_stored)
            ::unlink(path.c_str());
    }
    return ZR_OK;
}

// Volumes of an earlier write of this set that the new set does not use: NAME.zNN
// beside the archive, numbered from the new set's last volume on. Nothing else.
void AddJob::clearStaleVolumes()
{
    const uint32_t used = m_writer.output().volumeCount();
    const unsigned firstStale = used == 0 ? 1 : used;
    const std::string first = write::VolumeOutput::volumeName(m_archive, 1);
    const std::string prefix = first.substr(first.find_last_of('/') + 1, first.size() - first.find_last_of('/') - 3);
    const std::string folder = write::folderOf(m_archive);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> stale;
    while (const dirent* d = ::readdir(dir)) {
        const std::string name = d->d_name;
        if (name.size() < prefix.size() + 2 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string number = name.substr(prefix.size());
        if (number.size() > 6 || !std::all_of(number.begin(), number.end(), ::isdigit))
            continue;
        if (static_cast<unsigned>(std::stoul(number)) >= firstStale)
            stale.push_back(folder + "/" + name);
    }
    ::closedir(dir);
    for (const auto& path : stale)
        ::unlink(path.c_str());
}

} // namespace

int addFiles(TZipEngine& engine, int mode)
{
    return AddJob(engine, mode).run();
}

} // namespace quorvane::engine::ops
