#include "ArchiveReader.h"

#include "Bytes.h"
#include "EntryReader.h"
#include "ResultCodes.h"
#include "Utf8.h"
#include "VolumeSet.h"
#include "ZipEngine.h"
#include "codec/Decoders.h"
#include "crypto/Decryptors.h"
#include "names/NameDecoding.h"

#include <algorithm>
#include <cstring>
#include <libdeflate.h>
#include <new>
#include <span>
#include <sys/mman.h>
#include <sys/stat.h>

namespace quorvane::engine::read {

namespace {

// How much of the last volume's tail is searched for the end record: the largest
// comment plus room for bytes appended after the archive.
constexpr uint64_t kTailSearch = 1u << 20;
// With OpenOptions::nearTheEnd: no more than the end records with the longest comment.
constexpr uint64_t kEndRecordsTail = kZip64LocatorSize + kEndSize + 0xffff;
constexpr int kMaxEndCandidates = 64;
// From the directory's walk: the archive read as one file is a split set after all.
constexpr int kReadAsSet = -1;
// Inconsistencies told about one archive, at most (a damaged archive may have thousands).
constexpr std::size_t kMostNotes = 20;
constexpr uint32_t kMaxVolumes = 65536;

// The raw bytes of one entry, read through the reader (across volumes).
class RawSource : public ByteSource {
public:
    RawSource(ArchiveReader& reader, uint32_t disk, uint64_t offset, uint64_t size)
        : m_reader(reader), m_disk(disk), m_offset(offset), m_left(size)
    {
    }
    int64_t read(uint8_t* buf, std::size_t n) override
    {
        if (m_error != StreamError::None)
            return -1;
        const std::size_t want = m_left < n ? static_cast<std::size_t>(m_left) : n;
        if (want == 0)
            return 0;
        // Each read starts on the volume that holds it: an entry larger than the reads
        // spans any number of volumes.
        while (m_disk + 1 < m_reader.layout().volumeCount) {
            const uint64_t size = m_reader.volumeSize(m_disk);
            if (size == 0 || m_offset < size)   // 0: not readable, and readAt says why
                break;
            m_offset -= size;
            ++m_disk;
        }
        if (!m_reader.readAt(m_disk, m_offset, buf, want))
            return fail(StreamError::Io);
        m_offset += want;
        m_left -= want;
        return static_cast<int64_t>(want);
    }

private:
    ArchiveReader& m_reader;
    uint32_t m_disk;
    uint64_t m_offset;
    uint64_t m_left;
};

// A directory of 100,000 entries fills tens of megabytes at once; in huge pages that
// costs a few page faults instead of thousands.
void adviseHugePages(void* data, std::size_t size)
{
    constexpr uintptr_t kHuge = 2u << 20;
    if (size < 2 * kHuge)
        return;
    const auto begin = (reinterpret_cast<uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const auto end = (reinterpret_cast<uintptr_t>(data) + size) & ~(kHuge - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

std::size_t aesSaltSize(int strength) { return strength == 1 ? 8 : strength == 2 ? 12 : 16; }

} // namespace

ArchiveReader::ArchiveReader() = default;
ArchiveReader::~ArchiveReader() = default;

bool ArchiveReader::isOpen() const { return m_volumes != nullptr; }

void ArchiveReader::close()
{
    m_volumes.reset();
    m_entries.clear();
    m_comment.clear();
    m_rawComment.clear();
    m_guessedEncoding.clear();
    m_layout = ArchiveLayout{};
    m_overlaps.clear();
    m_overlapsDone = false;
    m_tailData.reset();
    m_tailSize = 0;
}

std::string ArchiveReader::volumePath(uint32_t disk) const
{
    return m_volumes ? m_volumes->pathOf(disk) : m_path;
}

uint64_t ArchiveReader::volumeSize(uint32_t disk)
{
    if (!m_volumes)
        return 0;
    int code = ZR_OK;
    const uint64_t size = m_volumes->size(disk, code);
    if (code != ZR_OK)
        m_readError = code;
    return size;
}

bool ArchiveReader::readAt(uint32_t disk, uint64_t offset, void* buf, std::size_t n)
{
    if (!m_volumes) {
        m_readError = ZR_ACCESS;
        return false;
    }
    const int rc = m_volumes->readAt(disk, offset, buf, n);
    if (rc != ZR_OK) {
        m_readError = rc;
        return false;
    }
    return true;
}

int ArchiveReader::open(const std::string& path, const OpenOptions& options)
{
    close();
    m_path = path;
    auto volumes = std::make_unique<VolumeSet>(path, options.engine, options.multidisk);
    volumes->setOverlay(options.oldState);
    return openSet(std::move(volumes), options, true);
}

int ArchiveReader::openMemory(const uint8_t* data, std::size_t size, const OpenOptions& options)
{
    close();
    m_path.clear();
    return openSet(std::make_unique<VolumeSet>(data, size), options, true);
}

int ArchiveReader::openEndRecords(const std::string& path, const OpenOptions& options)
{
    close();
    m_path = path;
    auto volumes = std::make_unique<VolumeSet>(path, options.engine, options.multidisk);
    volumes->setOverlay(options.oldState);
    return openSet(std::move(volumes), options, false);
}

int ArchiveReader::openMemoryEndRecords(const uint8_t* data, std::size_t size, const OpenOptions& options)
{
    close();
    m_path.clear();
    return openSet(std::make_unique<VolumeSet>(data, size), options, false);
}

int ArchiveReader::openSet(std::unique_ptr<VolumeSet> volumes, const OpenOptions& options, bool withDirectory)
{
    const std::string path = m_path;
    m_options = options;
    m_volumes = std::move(volumes);
    m_tailReach = options.nearTheEnd ? kEndRecordsTail : kTailSearch;
    // The few small reads behind the end records need no read-ahead window.
    m_volumes->setReadAhead(withDirectory);
    int rc = m_volumes->openLast();
    if (rc == ZR_OK) {
        try {
            uint64_t cdDeclaredOffset = 0;
            m_setIsReal = false;
            rc = readEndRecords(cdDeclaredOffset);
            if (rc == ZR_OK && withDirectory)
                rc = readCentralDirectory(cdDeclaredOffset);
            if (rc == kReadAsSet) {
                m_entries.clear();
                m_overlaps.clear();
                rc = readEndRecords(cdDeclaredOffset);
                if (rc == ZR_OK)
                    rc = readCentralDirectory(cdDeclaredOffset);
            }
        } catch (const std::bad_alloc&) {
            rc = ZR_MEMORY;
        }
    }
    if (rc != ZR_OK) {
        close();
        m_path = path;
    }
    return rc;
}

int ArchiveReader::openWithoutDirectory(const std::string& path)
{
    close();
    m_path = path;
    return openSetWithoutDirectory(std::make_unique<VolumeSet>(path, nullptr, false));
}

int ArchiveReader::openMemoryWithoutDirectory(const uint8_t* data, std::size_t size)
{
    close();
    m_path.clear();
    return openSetWithoutDirectory(std::make_unique<VolumeSet>(data, size));
}

int ArchiveReader::openSetWithoutDirectory(std::unique_ptr<VolumeSet> volumes)
{
    m_options = OpenOptions{};
    m_volumes = std::move(volumes);
    const int rc = m_volumes->openLast();
    if (rc != ZR_OK) {
        close();
        return rc;
    }
    m_layout.centralDirOffset = volumeSize(0);
    m_layout.endRecordOffset = m_layout.centralDirOffset;
    m_overlapsDone = true;
    return ZR_OK;
}

int ArchiveReader::openSibling(const ArchiveReader& other)
{
    close();
    if (!other.isOpen() || other.m_layout.volumeCount != 1)
        return ZR_GENERIC;
    m_path = other.m_path;
    m_options = OpenOptions{};
    if (const uint8_t* image = other.m_volumes->image()) {
        int code = ZR_OK;
        m_volumes = std::make_unique<VolumeSet>(image, static_cast<std::size_t>(other.m_volumes->size(0, code)));
    } else {
        m_volumes = std::make_unique<VolumeSet>(m_path, nullptr, false);
        m_options.oldState = other.m_options.oldState;
        m_volumes->setOverlay(m_options.oldState);
    }
    const int rc = m_volumes->openLast();
    if (rc != ZR_OK) {
        close();
        return rc;
    }
    m_layout = other.m_layout;
    m_overlapsDone = true;
    return ZR_OK;
}

int ArchiveReader::readEndRecords(uint64_t& cdDeclaredOffset)
{
    m_notes.clear();
    m_disksIgnored = false;
    const uint64_t lastSize = volumeSize(0);
    if (lastSize < kEndSize)
        return ZR_CORRUPT_DIR;
    // Most archives end with the end record and a short comment: look at the last
    // 4 KiB first, then 64 KiB, and further back only when nothing valid is there. The
    // scan runs from the end backwards, so a nearer window finds the same record a
    // wider one would.
    const uint64_t reach = std::min(lastSize, m_tailReach);
    int rc = findEndRecord(std::min<uint64_t>(reach, 4096), cdDeclaredOffset);
    if (rc == ZR_CORRUPT_DIR && reach > 4096)
        rc = findEndRecord(std::min<uint64_t>(reach, kEndSize + 0xffff + 1024), cdDeclaredOffset);
    if (rc == ZR_CORRUPT_DIR && reach > kEndSize + 0xffff + 1024)
        rc = findEndRecord(reach, cdDeclaredOffset);
    if (rc == ZR_CORRUPT_DIR) {
        // An end record whose comment length runs past the end of the file (a cut
        // comment): the comment is what is there. Only when no record fits exactly, so
        // that a signature inside a real comment is never taken for the record.
        m_shortCommentAllowed = true;
        rc = findEndRecord(std::min<uint64_t>(reach, kEndSize + 0xffff), cdDeclaredOffset);
        m_shortCommentAllowed = false;
    }
    m_tailData.reset();
    m_tailSize = 0;
    return rc;
}

int ArchiveReader::findEndRecord(uint64_t tailSize, uint64_t& cdDeclaredOffset)
{
    const uint32_t lastDisk = m_volumes->count() - 1;
    const uint64_t lastSize = volumeSize(lastDisk);
    const uint64_t tailStart = lastSize - tailSize;
    const std::size_t tailBytes = static_cast<std::size_t>(tailSize);
    // A tail no longer than one read before of the same volume is taken from it (the
    // last pass looks again at what an earlier one read).
    if (tailBytes > m_tailSize || lastDisk != m_tailDisk || lastSize != m_tailEnd) {
        m_tailSize = 0;
        m_tailData.reset(new uint8_t[tailBytes]);   // not value-initialised: the read fills it whole
        if (!readAt(lastDisk, tailStart, m_tailData.get(), tailBytes))
            return m_readError == ZR_CORRUPT ? ZR_CORRUPT_DIR : m_readError;
        m_tailSize = tailBytes;
        m_tailDisk = lastDisk;
        m_tailEnd = lastSize;
    }
    const std::span<const uint8_t> tail(m_tailData.get() + (m_tailSize - tailBytes), tailBytes);

    int candidates = 0;
    int firstFailure = ZR_CORRUPT_DIR;
    for (std::size_t i = tail.size() - kEndSize + 1; i-- > 0 && candidates < kMaxEndCandidates;) {
        const uint8_t* e = tail.data() + i;
        if (le32(e) != kEndSig)
            continue;
        uint16_t commentLen = le16(e + 20);
        if (i + kEndSize + commentLen > tail.size()) {
            if (!m_shortCommentAllowed)
                continue;
            commentLen = static_cast<uint16_t>(tail.size() - i - kEndSize);
        }
        ++candidates;

        // The records are read two ways when a ZIP64 locator seems to stand before the end
        // record: as ZIP64 first, then plain. The locator's signature may be the last bytes
        // of an entry's name, so what it points to must prove it: a ZIP64 end record there,
        // and a directory where that record says.
        const uint64_t endPos = tailStart + i;
        const bool locatorSeen = i >= kZip64LocatorSize && le32(e - kZip64LocatorSize) == kZip64LocatorSig;
        bool stop = false;
        uint8_t sig4[4] = {};
        std::string oneFileNote;
        for (int pass = locatorSeen ? 0 : 1; pass < 2 && !stop; ++pass) {
            ArchiveLayout layout;
            uint32_t thisDisk = le16(e + 4);
            uint32_t cdDisk = le16(e + 6);
            uint64_t total = le16(e + 10);
            uint64_t cdSize = le32(e + 12);
            uint64_t cdOffset = le32(e + 16);
            uint64_t cdEnd = endPos;   // the directory ends where the end records begin (single volume)

            if (pass == 0) {
                const uint8_t* loc = e - kZip64LocatorSize;
                const uint32_t z64Disk = le32(loc + 4);
                const uint64_t z64Declared = le64(loc + 8);
                const uint32_t disks = le32(loc + 16);
                const uint64_t locPos = endPos - kZip64LocatorSize;
                if (disks == 0 || disks > kMaxVolumes || z64Disk >= disks)
                    continue;
                uint8_t rec[kZip64EndSize];
                uint64_t z64Pos = z64Declared;
                bool found = false;
                if (disks == 1) {
                    // With bytes before the archive the declared position is off; the record
                    // then sits right before the locator (its usual place).
                    if (z64Declared + kZip64EndSize <= locPos && readAt(0, z64Declared, rec, sizeof rec) &&
                        le32(rec) == kZip64EndSig)
                        found = true;
                    else if (locPos >= kZip64EndSize && readAt(0, locPos - kZip64EndSize, rec, sizeof rec) &&
                             le32(rec) == kZip64EndSig) {
                        z64Pos = locPos - kZip64EndSize;
                        found = true;
                    }
                } else {
                    m_volumes->setCount(disks);
                    found = readAt(z64Disk, z64Declared, rec, sizeof rec) && le32(rec) == kZip64EndSig;
                    if (!found && m_readError != ZR_CORRUPT && m_readError != ZR_OK) {
                        firstFailure = m_readError;
                        m_volumes->setCount(1);
                        stop = true;
                        break;
                    }
                }
                if (!found) {
                    m_volumes->setCount(1);
                    continue;
                }
                thisDisk = le32(rec + 16);
                cdDisk = le32(rec + 20);
                total = le64(rec + 32);
                cdSize = le64(rec + 40);
                cdOffset = le64(rec + 48);
                layout.zip64 = true;
                layout.endRecordOffset = z64Pos;
                cdEnd = z64Pos;
                if (thisDisk + 1 != disks) {
                    m_volumes->setCount(1);
                    continue;
                }
            } else {
                layout.endRecordOffset = endPos;
            }

            if (thisDisk + 1 > kMaxVolumes || cdDisk > thisDisk) {
                m_volumes->setCount(1);
                continue;
            }
            // A plain end record naming volumes of a split set that are not there, while the
            // file begins with an entry and the directory it describes fills the file up to
            // the record: one file after all. (The last volume of a split set whose others
            // are missing seldom begins with an entry.)
            if (pass == 1 && thisDisk != 0 && !m_options.multidisk && !m_setIsReal && cdOffset + cdSize == cdEnd &&
                cdSize != 0 &&
                readAt(0, cdOffset, sig4, 4) && le32(sig4) == kCentralHeaderSig && readAt(0, 0, sig4, 4) &&
                le32(sig4) == kLocalHeaderSig && !firstVolumePresent(thisDisk + 1)) {
                oneFileNote = "the end record names disk " + std::to_string(thisDisk) +
                              " of a split set, but the archive is one file; read as one file";
                thisDisk = cdDisk = 0;
            }
            layout.volumeCount = thisDisk + 1;
            layout.centralDirDisk = cdDisk;
            layout.centralDirSize = cdSize;
            layout.declaredEntries = total;
            layout.suffixSize = tailSize - (i + kEndSize + commentLen);
            // A count the directory's size cannot hold (each record takes at least 46 bytes)
            // is not believed: the records themselves are counted (directoryComplete).

            uint8_t sig[4] = {};
            if (layout.volumeCount == 1) {
                if (cdSize > cdEnd)
                    continue;
                const uint64_t actual = cdEnd - cdSize;
                if (cdOffset + cdSize <= cdEnd &&
                    (cdSize == 0 || (readAt(0, cdOffset, sig, 4) && le32(sig) == kCentralHeaderSig))) {
                    layout.centralDirOffset = cdOffset;
                } else if (actual >= cdOffset &&
                           (cdSize == 0 || (readAt(0, actual, sig, 4) && le32(sig) == kCentralHeaderSig))) {
                    layout.centralDirOffset = actual;
                    layout.prefixSize = actual - cdOffset;
                } else {
                    continue;
                }
            } else {
                m_volumes->setCount(layout.volumeCount);
                if (cdSize != 0 && !(readAt(cdDisk, cdOffset, sig, 4) && le32(sig) == kCentralHeaderSig)) {
                    const int err = m_readError;
                    m_volumes->setCount(1);
                    if (err == ZR_NOT_MULTIDISK || err == ZR_ABORTED || err == ZR_ACCESS) {
                        firstFailure = err;
                        stop = true;
                        break;
                    }
                    continue;
                }
                layout.centralDirOffset = cdOffset;
            }
            m_layout = layout;
            m_disksIgnored = !oneFileNote.empty();
            if (m_disksIgnored)
                m_notes.push_back(oneFileNote);
            m_rawComment.assign(reinterpret_cast<const char*>(e + kEndSize), commentLen);
            m_comment = isAscii(m_rawComment) || isValidUtf8(m_rawComment) ? m_rawComment : cp437ToUtf8(m_rawComment);
            cdDeclaredOffset = cdOffset;
            return ZR_OK;
        }
        if (stop)
            break;
    }
    return firstFailure;
}

int ArchiveReader::readCentralDirectory(uint64_t /*cdDeclaredOffset*/)
{
    const uint64_t cdSize = m_layout.centralDirSize;
    // The directory must be there before its size decides an allocation.
    uint64_t available = 0;
    for (uint32_t d = m_layout.centralDirDisk; d < m_layout.volumeCount && available < cdSize; ++d) {
        const uint64_t size = volumeSize(d);
        if (size == 0 && m_readError != ZR_OK && m_readError != ZR_CORRUPT)
            return m_readError;
        available += d == m_layout.centralDirDisk ? (size > m_layout.centralDirOffset ? size - m_layout.centralDirOffset : 0) : size;
    }
    if (available < cdSize)
        return ZR_CORRUPT_DIR;

    const bool visiting = static_cast<bool>(m_options.visitEntry);
    if (!visiting)
        m_entries.reserve(static_cast<std::size_t>(std::min<uint64_t>(m_layout.declaredEntries, cdSize / kCentralHeaderSize)));
    adviseHugePages(m_entries.data(), m_entries.capacity() * sizeof(ZipEntry));
    // A visitor sees the records only once the whole directory has been found sound, as
    // an operation on the stored entries would: the first pass only counts them.
    // The names stored in a code page are read in the one guessed from all of them (or
    // the one asked for): known only once every record has been seen.
    names::EncodingGuess guess;
    std::unique_ptr<names::NameDecoder> decoder;
    std::size_t counted = 0;
    if (visiting) {
        const int rc = walkCentralDirectory([&](ZipEntry& entry) {
            ++counted;
            if (entry.codePageName)
                guess.add(entry.rawName);
            return true;
        });
        if (rc != ZR_OK)
            return rc;
        if (!directoryComplete(counted))
            return ZR_CORRUPT_DIR;
        decoder = settleNameEncoding(guess);
    }
    bool stopped = false;
    if (!visiting)
        m_overlaps.reserve(m_entries.capacity());
    bool inOrder = true;
    const int rc = walkCentralDirectory([&](ZipEntry& entry) {
        if (m_layout.volumeCount == 1 && entry.diskStart == 0)
            entry.localHeaderOffset += m_layout.prefixSize;
        if (visiting) {
            if (decoder && entry.codePageName)
                readCodePageName(entry, *decoder);
            return !(stopped = !m_options.visitEntry(entry));
        }
        if (entry.codePageName)
            guess.add(entry.rawName);
        m_entries.push_back(std::move(entry));
        if (inOrder)
            inOrder = noteOverlaps(m_entries.size() - 1);
        return true;
    });
    if (rc != ZR_OK)
        return rc;
    if (visiting)
        return stopped ? ZR_ABORTED : ZR_OK;
    if ((decoder = settleNameEncoding(guess)))
        for (ZipEntry& entry : m_entries)
            if (entry.codePageName)
                readCodePageName(entry, *decoder);
    m_overlapsDone = inOrder;
    return directoryComplete(m_entries.size()) ? ZR_OK : ZR_CORRUPT_DIR;
}

std::unique_ptr<names::NameDecoder> ArchiveReader::settleNameEncoding(const names::EncodingGuess& guess)
{
    m_guessedEncoding = guess.empty() ? std::string() : guess.result();
    if (m_options.engine)
        m_options.engine->setGuessedNameEncoding(m_guessedEncoding);
    if (guess.empty())
        return nullptr;
    std::string encoding = names::canonicalEncoding(m_options.nameEncoding);
    if (encoding.empty())
        encoding = m_guessedEncoding;
    if (encoding == names::kFallbackEncoding)
        return nullptr;
    return std::make_unique<names::NameDecoder>(encoding);
}

bool ArchiveReader::directoryComplete(std::size_t records)
{
    // Fewer records than the end record claims: the directory is damaged, unless the
    // records fill the directory's whole size, one after the other: then the count is
    // what is wrong. (More is fine: some writers wrap the 16-bit count.)
    if (records < m_layout.declaredEntries && !m_options.partialDirectory) {
        if (!m_directoryWhole || records == 0)
            return false;
        m_notes.push_back("the end record counts " + std::to_string(m_layout.declaredEntries) +
                          " entries, but the directory holds " + std::to_string(records));
    }
    for (const std::string& note : m_notes)
        if (m_options.engine)
            m_options.engine->addWarning(note);
    m_notes.clear();
    return records > 0 || m_layout.declaredEntries == 0;
}

bool ArchiveReader::firstVolumePresent(uint32_t volumes)
{
    if (m_volumes->image())
        return false;
    m_volumes->setCount(volumes);
    const std::string first = m_volumes->pathOf(0);
    m_volumes->setCount(1);
    struct stat st {};
    return ::stat(first.c_str(), &st) == 0;
}

int ArchiveReader::walkCentralDirectory(const std::function<bool(ZipEntry&)>& take)
{
    // The directory is read a window at a time, so that a directory of a million
    // records does not sit in memory beside the entries made of it. A window holds at
    // least the largest possible record (46 bytes and three 16-bit lengths).
    constexpr std::size_t kWindow = 1u << 20;
    constexpr uint64_t kLargestRecord = kCentralHeaderSize + 3 * 0xffffu;
    const uint64_t cdSize = m_layout.centralDirSize;
    // A directory that runs on into the next volume is read whole: positions past a
    // volume's end are not addressable from its start.
    const uint64_t firstVolume = volumeSize(m_layout.centralDirDisk);
    const bool oneVolume = firstVolume >= m_layout.centralDirOffset && cdSize <= firstVolume - m_layout.centralDirOffset;
    const std::size_t windowSize = static_cast<std::size_t>(oneVolume ? std::min<uint64_t>(cdSize, kWindow) : cdSize);
    // Not value-initialised: each read fills what is used.
    std::unique_ptr<uint8_t[]> window(new uint8_t[windowSize ? windowSize : 1]);
    uint64_t windowStart = 0;    // directory position of window[0]
    std::size_t windowFill = 0;
    uint64_t pos = 0;
    ZipEntry entry;
    m_directoryWhole = false;
    while (pos < cdSize) {
        std::size_t used = 0;
        if (pos >= windowStart && pos < windowStart + windowFill)
            used = parseCentralRecord(window.get() + (pos - windowStart), windowFill - (pos - windowStart), entry);
        if (used == 0) {
            // No whole record in what is held from here: read on from here, unless the
            // window already held as much as the largest record could take.
            const uint64_t held = pos >= windowStart && pos < windowStart + windowFill ? windowStart + windowFill - pos : 0;
            if (held >= std::min<uint64_t>(kLargestRecord, cdSize - pos))
                break;
            windowStart = pos;
            windowFill = static_cast<std::size_t>(std::min<uint64_t>(windowSize, cdSize - pos));
            if (!readAt(m_layout.centralDirDisk, m_layout.centralDirOffset + pos, window.get(), windowFill))
                return m_readError == ZR_CORRUPT ? ZR_CORRUPT_DIR : m_readError;
            continue;
        }
        pos += used;
        // Read as one file although the end record names other volumes: a record on
        // another volume shows the set is real (its other volumes missing): read again as one.
        if (m_disksIgnored && entry.diskStart != 0) {
            m_setIsReal = true;
            return kReadAsSet;
        }
        if (entry.nameCutAtNul && m_notes.size() < kMostNotes)
            m_notes.push_back("the name \"" + entry.name +
                              "...\" holds a NUL byte, which no file name can; read as the part before it");
        if (!take(entry))
            break;
    }
    m_directoryWhole = pos == cdSize;
    return ZR_OK;
}

bool ArchiveReader::localNameMatches(const ZipEntry& entry)
{
    m_readError = ZR_OK;
    const std::string& stored = entry.storedName();
    // The header and the name in one read, into the stack for names of usual length:
    // Test and Extract ask this for every entry.
    const std::size_t size = kLocalHeaderSize + stored.size();
    uint8_t usual[kLocalHeaderSize + 256];
    std::unique_ptr<uint8_t[]> longer;
    uint8_t* header = usual;
    if (size > sizeof usual) {
        longer = std::make_unique_for_overwrite<uint8_t[]>(size);
        header = longer.get();
    }
    return entry.diskStart < m_layout.volumeCount && readAt(entry.diskStart, entry.localHeaderOffset, header, size) &&
           le32(header) == kLocalHeaderSig && le16(header + 26) == stored.size() &&
           std::memcmp(header + kLocalHeaderSize, stored.data(), stored.size()) == 0;
}

std::optional<ZipEntry> ArchiveReader::localAccount(const ZipEntry& entry)
{
    m_readError = ZR_OK;
    if (!m_volumes || entry.diskStart >= m_layout.volumeCount)
        return std::nullopt;
    uint8_t header[kLocalHeaderSize];
    if (!readAt(entry.diskStart, entry.localHeaderOffset, header, sizeof header) || le32(header) != kLocalHeaderSig)
        return std::nullopt;
    const uint16_t flags = le16(header + 6);
    if ((flags & 0x0008) != 0 || (flags & 0x0001) != (entry.flags & 0x0001))
        return std::nullopt;
    ZipEntry local = entry;
    local.method = le16(header + 8);
    local.actualMethod = entry.method == 99 && local.method == 99 ? entry.actualMethod : local.method;
    local.crc32 = le32(header + 14);
    local.compressedSize = le32(header + 18);
    local.uncompressedSize = le32(header + 22);
    const std::size_t extraLen = le16(header + 28);
    if (extraLen != 0 && (local.compressedSize == 0xffffffffu || local.uncompressedSize == 0xffffffffu)) {
        std::vector<uint8_t> extra(extraLen);
        if (!readAt(entry.diskStart, entry.localHeaderOffset + kLocalHeaderSize + le16(header + 26), extra.data(), extraLen))
            return std::nullopt;
        applyExtraFields(extra.data(), extraLen, local, false);
        local.mtime = entry.mtime;   // the record's details stand; only the data's account is the header's
    }
    // Both must name the same CRC, which the data then proves; they differ in method or sizes.
    if (local.crc32 != entry.crc32 ||
        (local.method == entry.method && local.compressedSize == entry.compressedSize &&
         local.uncompressedSize == entry.uncompressedSize))
        return std::nullopt;
    // The header's account must prove itself by where its data ends: at a record, within
    // the one file before the directory.
    if (m_layout.volumeCount != 1)
        return std::nullopt;
    const uint64_t dataStart = entry.localHeaderOffset + kLocalHeaderSize + le16(header + 26) + extraLen;
    const uint64_t limit = m_layout.centralDirOffset;
    if (dataStart > limit || local.compressedSize > limit - dataStart)
        return std::nullopt;
    uint8_t next[4];
    if (!readAt(0, dataStart + local.compressedSize, next, sizeof next))
        return std::nullopt;
    const uint32_t sig = le32(next);
    if (sig != kLocalHeaderSig && sig != kCentralHeaderSig && sig != kDataDescriptorSig)
        return std::nullopt;
    return local;
}

int ArchiveReader::locateData(const ZipEntry& entry, DataLocation& out)
{
    m_readError = ZR_OK;   // each entry's reading starts here
    if (!m_volumes)
        return ZR_ACCESS;
    if (entry.diskStart >= m_layout.volumeCount)
        return ZR_CORRUPT_DIR;
    uint8_t header[kLocalHeaderSize];
    if (!readAt(entry.diskStart, entry.localHeaderOffset, header, sizeof header))
        return m_readError == ZR_CORRUPT ? ZR_CORRUPT_DIR : m_readError;
    if (le32(header) != kLocalHeaderSig)
        return ZR_CORRUPT_DIR;
    out.disk = entry.diskStart;
    out.localHeaderSize = kLocalHeaderSize + le16(header + 26) + le16(header + 28);
    out.offset = entry.localHeaderOffset + out.localHeaderSize;
    // The data must lie within the set: within its volume for a single volume, and
    // before the directory when it is on the same volume.
    if (m_layout.volumeCount == 1) {
        const uint64_t limit = m_layout.centralDirOffset;
        if (out.offset > limit || entry.compressedSize > limit - out.offset)
            return ZR_CORRUPT_DIR;
    } else if (out.disk == m_layout.centralDirDisk) {
        const uint64_t limit = m_layout.centralDirOffset;
        if (out.offset > limit || entry.compressedSize > limit - out.offset)
            return ZR_CORRUPT_DIR;
    }
    return ZR_OK;
}

namespace {

// A local header and the data after it take at least 30 + compressedSize bytes.
uint64_t spanEnd(const ZipEntry& e)
{
    const uint64_t size = e.compressedSize;
    return size > UINT64_MAX - kLocalHeaderSize - e.localHeaderOffset ? UINT64_MAX
                                                                        : e.localHeaderOffset + kLocalHeaderSize + size;
}

} // namespace

void ArchiveReader::markNeighbours(std::size_t first, std::size_t second)
{
    const ZipEntry& a = m_entries[first];
    const ZipEntry& b = m_entries[second];
    if (a.diskStart != b.diskStart)
        return;
    if (a.localHeaderOffset == b.localHeaderOffset)
        m_overlaps[second] = 1;
    if (spanEnd(a) > b.localHeaderOffset)
        m_overlaps[first] = 1;
}

bool ArchiveReader::runsIntoDirectory(const ZipEntry& e) const
{
    return e.diskStart == m_layout.centralDirDisk && e.localHeaderOffset < m_layout.centralDirOffset &&
           spanEnd(e) > m_layout.centralDirOffset;
}

bool ArchiveReader::noteOverlaps(std::size_t index)
{
    // Writers list their entries in the order they wrote them: while the records come in
    // that order, each is compared with the one before it as it arrives, while both are
    // still in the cache. The first out of order leaves the work to computeOverlaps.
    const ZipEntry& e = m_entries[index];
    if (index > 0) {
        const ZipEntry& before = m_entries[index - 1];
        if (before.diskStart > e.diskStart ||
            (before.diskStart == e.diskStart && before.localHeaderOffset > e.localHeaderOffset))
            return false;
    }
    m_overlaps.push_back(runsIntoDirectory(e) ? 1 : 0);
    if (index > 0)
        markNeighbours(index - 1, index);
    return true;
}

void ArchiveReader::computeOverlaps()
{
    // Reached only when the records are not in the order of their local headers: the
    // entries are compared in that order.
    m_overlapsDone = true;
    const std::size_t n = m_entries.size();
    m_overlaps.assign(n, 0);
    std::vector<uint32_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = static_cast<uint32_t>(i);
    std::sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) {
        const ZipEntry& x = m_entries[a];
        const ZipEntry& y = m_entries[b];
        return x.diskStart != y.diskStart ? x.diskStart < y.diskStart
               : x.localHeaderOffset != y.localHeaderOffset ? x.localHeaderOffset < y.localHeaderOffset
                                                              : a < b;
    });
    for (std::size_t k = 0; k < n; ++k) {
        if (runsIntoDirectory(m_entries[order[k]]))
            m_overlaps[order[k]] = 1;
        if (k + 1 < n)
            markNeighbours(order[k], order[k + 1]);
    }
}

bool ArchiveReader::overlapsAnother(std::size_t index)
{
    if (!m_overlapsDone)
        computeOverlaps();
    return index < m_overlaps.size() && m_overlaps[index] != 0;
}

int ArchiveReader::openRaw(const ZipEntry& entry, ByteSourcePtr& out)
{
    DataLocation loc;
    const int rc = locateData(entry, loc);
    if (rc != ZR_OK)
        return rc;
    out = std::make_unique<RawSource>(*this, loc.disk, loc.offset, entry.compressedSize);
    return ZR_OK;
}

std::unique_ptr<EntryReader> ArchiveReader::openEntry(const ZipEntry& entry, const std::string& password,
                                                      TZipSkipReason& why)
{
    const bool aes = entry.method == 99;
    const uint16_t method = aes ? entry.actualMethod : entry.method;
    // Strong encryption (flag 6) means something only with flag 0, as other readers take
    // it: without it the data is read as it is, on this path as on readWhole's.
    if ((aes && (entry.aesStrength < 1 || entry.aesStrength > 3)) || (entry.encrypted() && (entry.flags & 0x0040)) ||
        !codec::isSupportedMethod(method)) {
        why = zsrUnknownMethod;   // also strong encryption, which the engine does not read
        return nullptr;
    }
    if (aes && !entry.encrypted()) {
        why = zsrCorrupt;
        return nullptr;
    }
    ByteSourcePtr raw;
    if (openRaw(entry, raw) != ZR_OK) {
        why = (m_readError == ZR_ACCESS || m_readError == ZR_NOT_MULTIDISK || m_readError == ZR_ABORTED) ? zsrCannotOpen
                                                                                                            : zsrCorrupt;
        return nullptr;
    }
    uint64_t payload = entry.compressedSize;
    if (entry.encrypted()) {
        if (aes) {
            const uint64_t overhead = aesSaltSize(entry.aesStrength) + 2 + 10;
            if (payload < overhead) {
                why = zsrCorrupt;
                return nullptr;
            }
            raw = crypto::makeAesDecryptor(std::move(raw), payload, password, entry.aesStrength);
            payload -= overhead;
        } else {
            if (payload < 12) {
                why = zsrCorrupt;
                return nullptr;
            }
            const auto check = static_cast<uint8_t>(entry.hasDataDescriptor() ? (entry.dosTime >> 8) : (entry.crc32 >> 24));
            raw = crypto::makeTraditionalDecryptor(std::move(raw), payload, password, check);
            payload -= 12;
        }
        if (!raw) {
            why = zsrBadPassword;
            return nullptr;
        }
    }
    (void)payload;
    ByteSourcePtr decoded = codec::makeDecoder(method, std::move(raw), entry.uncompressedSize);
    if (!decoded) {
        why = zsrUnknownMethod;
        return nullptr;
    }
    const bool checkCrc = !(aes && entry.aesVersion == 2);
    return std::make_unique<EntryReader>(std::move(decoded), entry.uncompressedSize, entry.crc32, checkCrc);
}

bool ArchiveReader::readWhole(const ZipEntry& entry, const std::string& password, std::vector<uint8_t>& out,
                              TZipSkipReason& why)
{
    // Deflate cannot expand more than about 1032:1; a claim beyond that is false and
    // must not decide an allocation.
    if (!entry.encrypted() && entry.method == 8 && entry.uncompressedSize / 1032 > entry.compressedSize + 64) {
        why = zsrCorrupt;
        return false;
    }
    // The one-piece path sizes its output by the declared size before a byte has
    // decoded; it is taken only while that size is within a usual ratio of the packed
    // data. Beyond it (a size the data may never prove) the output grows as it decodes.
    constexpr uint64_t kUsualRatio = 8;
    const bool plausible = entry.method == 0 || entry.uncompressedSize <= entry.compressedSize * kUsualRatio + (1u << 20);
    const bool fast = !entry.encrypted() && (entry.method == 0 || entry.method == 8) && plausible;
    if (fast) {
        if (entry.method == 0 && entry.compressedSize != entry.uncompressedSize) {
            why = zsrCorrupt;
            return false;
        }
        DataLocation loc;
        if (locateData(entry, loc) != ZR_OK) {
            why = (m_readError == ZR_ACCESS || m_readError == ZR_NOT_MULTIDISK || m_readError == ZR_ABORTED) ? zsrCannotOpen
                                                                                                                : zsrCorrupt;
            return false;
        }
        // A buffer used again for the next entry grows by at least half, so that it is
        // made anew (and its pages faulted in) a few times only.
        const auto size = static_cast<std::size_t>(entry.uncompressedSize);
        if (out.capacity() < size)
            out.reserve(std::max(size, out.capacity() + out.capacity() / 2));
        out.resize(size);
        if (entry.method == 0) {
            if (!out.empty() && !readAt(loc.disk, loc.offset, out.data(), out.size())) {
                why = zsrCannotOpen;
                return false;
            }
        } else {
            // The packed bytes go to a buffer kept from entry to entry (and not zeroed): a
            // new one each time would cost its page faults again for every entry of some
            // megabytes.
            const auto packedSize = static_cast<std::size_t>(entry.compressedSize);
            if (m_packedCapacity < packedSize) {
                m_packedCapacity = std::max(packedSize, std::min(2 * m_packedCapacity, kKeptPackedBuffer));
                m_packed.reset();
                m_packed = std::make_unique_for_overwrite<uint8_t[]>(m_packedCapacity);
            }
            const bool inflated = (packedSize == 0 || readAt(loc.disk, loc.offset, m_packed.get(), packedSize)) &&
                                  codec::inflateWhole(m_packed.get(), packedSize, out.data(), out.size());
            const bool readFailed = !inflated && packedSize != 0 && m_readError != ZR_OK;
            if (m_packedCapacity > kKeptPackedBuffer) {
                m_packed.reset();
                m_packedCapacity = 0;
            }
            if (!inflated) {
                why = readFailed ? zsrCannotOpen : zsrCorrupt;
                return false;
            }
        }
        if (libdeflate_crc32(0, out.data(), out.size()) != entry.crc32) {
            why = zsrBadCrc;
            return false;
        }
        return true;
    }
    auto stream = openEntry(entry, password, why);
    if (!stream)
        return false;
    const std::size_t cap = static_cast<std::size_t>(std::min<uint64_t>(entry.uncompressedSize, 1u << 26));
    out.clear();
    out.reserve(cap);
    uint8_t chunk[1 << 16];
    for (;;) {
        const int64_t got = stream->read(chunk, sizeof chunk);
        if (got < 0) {
            why = stream->failure();
            return false;
        }
        if (got == 0)
            return true;
        out.insert(out.end(), chunk, chunk + got);
    }
}

} // namespace quorvane::engine::read
