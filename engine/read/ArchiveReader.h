#pragma once
// ArchiveReader: opens a ZIP archive for reading — one file, or a split set whose last
// volume is given (NAME.z01, NAME.z02, ..., NAME.zip) — finds its end records (ZIP64
// included), reads and validates the central directory, and opens entry data.
//
// Nothing from the archive is trusted: every size, count and offset is checked against
// the volumes before it is used, and no allocation or loop is sized by an unchecked
// field. Archives with bytes before the first entry (self-extractors) or after the end
// record are read; the entries' offsets are then corrected to real file positions.
//
// Not thread-safe: one reader per thread. Streams it hands out read through it and must
// not outlive it.

#include "FileOverlay.h"
#include "ByteSource.h"
#include "ResultCodes.h"
#include "ZipEntry.h"
#include "ZipTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::engine {
class TZipEngine;
}
namespace quorvane::engine::names {
class EncodingGuess;
class NameDecoder;
}

namespace quorvane::engine::read {

class EntryReader;
class VolumeSet;

// Where the archive's parts are.
struct ArchiveLayout {
    uint32_t volumeCount = 1;        // volumes in the set; 1 for a plain archive
    uint32_t centralDirDisk = 0;     // volume (0-based) where the central directory starts
    uint64_t centralDirOffset = 0;   // real position of the directory in that volume
    uint64_t centralDirSize = 0;
    uint64_t endRecordOffset = 0;    // real position in the last volume of the first end record
                                     // (the ZIP64 end record when there is one)
    uint64_t prefixSize = 0;         // bytes before the archive proper (single volume only)
    uint64_t suffixSize = 0;         // bytes after the end record and its comment
    uint64_t declaredEntries = 0;    // entry count the end record claims
    bool zip64 = false;              // the archive has ZIP64 end records
};

struct OpenOptions {
    // The engine whose OnNewdisk is raised for a missing volume (multidisk mode) and whose
    // Abort is honoured there; may be null.
    TZipEngine* engine = nullptr;
    // Multidisk mode: a missing volume raises OnNewdisk and is looked for again. Outside
    // it a missing volume makes open/reads fail with ZR_NOT_MULTIDISK.
    bool multidisk = false;
    // Keep the entries read before a damaged place in the directory instead of failing
    // (used by Fix).
    bool partialDirectory = false;
    // Look for the end records no further back than the records with the longest comment
    // (64 KiB and 42 bytes), not 1 MiB: for reading the comments of a whole folder of
    // files, many of which may be no archives. An archive followed by more bytes than
    // that is then not found.
    bool nearTheEnd = false;
    // When set, open hands each directory record to this instead of keeping it in
    // entries() (listing a huge archive in little memory). It is called only once the
    // whole directory has been found sound, in the directory's order; returning false
    // stops the walk and open returns ZR_ABORTED.
    std::function<bool(const ZipEntry&)> visitEntry;
    // The code page of names stored in one (ZipEntry::codePageName), as
    // names::canonicalEncoding takes it; empty: the one guessed from the archive's names.
    std::string nameEncoding;
    // The archive as it was before a change in place that has not finished (read only
    // for a single-file archive); null: the file as it is.
    std::shared_ptr<const FileOverlay> oldState;
};

// Where an entry's data begins, from its local header.
struct DataLocation {
    uint32_t disk = 0;
    uint64_t offset = 0;             // first byte after the local header
    uint64_t localHeaderSize = 0;    // 30 + name length + extra length
};

class ArchiveReader {
public:
    ArchiveReader();
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    // Opens `path` (for a split set: its last volume). Returns ZR_OK, or ZR_NOT_FOUND
    // (no such file), ZR_ACCESS (cannot be read), ZR_CORRUPT_DIR (no valid end record or
    // central directory), ZR_NOT_MULTIDISK (a volume is missing outside multidisk mode),
    // ZR_ABORTED (Abort set while asking for a volume), ZR_MEMORY.
    int open(const std::string& path, const OpenOptions& options = {});
    // Like open, but reads only the end records (and the first four bytes where they say
    // the directory starts, to tell a real end record from a look-alike in a comment):
    // layout() and comment() are set, entries() stays empty. For reading the comment of
    // many archives cheaply; the same result codes as open, except that a damaged
    // directory behind valid end records is not noticed.
    int openEndRecords(const std::string& path, const OpenOptions& options = {});
    int openMemoryEndRecords(const uint8_t* data, std::size_t size, const OpenOptions& options = {});
    // Like open, for an archive held in memory (the caller keeps `data` alive while the
    // reader and its streams live). No file is touched.
    int openMemory(const uint8_t* data, std::size_t size, const OpenOptions& options = {});
    void close();
    bool isOpen() const;
    // Opens a single file without reading any directory (for recovering entries from a
    // damaged archive by their local headers): no entries, and the whole file counts as
    // entry data. ZR_OK, ZR_NOT_FOUND or ZR_ACCESS.
    int openWithoutDirectory(const std::string& path);
    int openMemoryWithoutDirectory(const uint8_t* data, std::size_t size);
    // A second reader of the archive `other` has open, for another thread: it shares
    // nothing with it and has no entry table of its own (pass it `other`'s entries).
    // Single-volume archives only (a missing volume must be asked for on the caller's
    // thread). ZR_OK or a read error code.
    int openSibling(const ArchiveReader& other);

    const std::string& path() const { return m_path; }
    const std::vector<ZipEntry>& entries() const { return m_entries; }
    // Hands the entry table over (for keeping it after the reader is gone); entries() is
    // empty afterwards.
    std::vector<ZipEntry> takeEntries() { return std::move(m_entries); }
    const std::string& comment() const { return m_comment; }       // UTF-8
    const std::string& rawComment() const { return m_rawComment; } // as stored
    const ArchiveLayout& layout() const { return m_layout; }
    // The code page guessed for the names stored in one, from all of them; empty when
    // every name is ASCII or UTF-8. With the directory read (open, openMemory).
    const std::string& guessedNameEncoding() const { return m_guessedEncoding; }

    // Path of volume `disk` (0-based) of the set.
    std::string volumePath(uint32_t disk) const;
    // Size of volume `disk`; 0 when it cannot be opened.
    uint64_t volumeSize(uint32_t disk);
    // Reads exactly n bytes at `offset` of volume `disk`, going on into the next volumes
    // when the range runs past the end of one. False on a short read or failure.
    bool readAt(uint32_t disk, uint64_t offset, void* buf, std::size_t n);
    // The result code behind the last failed read (ZR_ACCESS, ZR_NOT_MULTIDISK, ZR_ABORTED, ZR_CORRUPT).
    int lastReadError() const { return m_readError; }
    // ZR_ABORTED or ZR_NOT_MULTIDISK when the last failure must end the whole operation
    // (Abort while asking for a volume, a volume missing outside multidisk mode), else 0.
    int operationStopper() const
    {
        return m_readError == ZR_ABORTED || m_readError == ZR_NOT_MULTIDISK ? m_readError : 0;
    }

    // Reads and checks the local header of `entry` (signature, lengths, data within the
    // set). Returns ZR_OK, ZR_CORRUPT_DIR or a read error code.
    int locateData(const ZipEntry& entry, DataLocation& out);
    // True when the local header of `entry` names the same file (byte for byte) as its
    // directory record. Reading goes by the directory's name; Test reports a mismatch.
    bool localNameMatches(const ZipEntry& entry);

    // The entry as its local header describes the data (method and sizes, with the
    // header's ZIP64 field), when that differs from its directory record, both name the
    // same CRC, the header gives the sizes (no data descriptor) and its data ends at a
    // record; nothing otherwise. For reading an entry whose
    // record disagrees with the header beside the data: the CRC tells which is right.
    std::optional<ZipEntry> localAccount(const ZipEntry& entry);

    // True when the data of entry `index` would overlap another entry's header or the
    // central directory (the overlapping-entry bomb), or repeats an earlier entry's data.
    bool overlapsAnother(std::size_t index);

    // The entry's raw data: its compressedSize bytes after the local header, still
    // compressed and encrypted (for copying it unchanged into another archive).
    // Returns ZR_OK with `out` set, or the code of locateData.
    int openRaw(const ZipEntry& entry, ByteSourcePtr& out);

    // The entry's content: raw data → decryption with `password` → decompression, with the
    // CRC and the size checked at the end (EntryReader::failure() tells what went wrong).
    // Returns nullptr when it cannot even start, with `why` set to the skip reason
    // (zsrUnknownMethod, zsrBadPassword, zsrCorrupt, zsrCannotOpen).
    std::unique_ptr<EntryReader> openEntry(const ZipEntry& entry, const std::string& password, TZipSkipReason& why);

    // Decodes the whole entry into `out` (sized to uncompressedSize) and checks it, on the
    // fast whole-buffer path when it applies (stored or deflate, not encrypted), else
    // through openEntry. For entries that fit comfortably in memory only. True when the
    // content is good; otherwise `why` is set (zsrBadCrc, zsrCorrupt, ...).
    bool readWhole(const ZipEntry& entry, const std::string& password, std::vector<uint8_t>& out, TZipSkipReason& why);

private:
    int openSet(std::unique_ptr<VolumeSet> volumes, const OpenOptions& options, bool withDirectory);
    int openSetWithoutDirectory(std::unique_ptr<VolumeSet> volumes);
    int readEndRecords(uint64_t& cdDeclaredOffset);
    int findEndRecord(uint64_t tailSize, uint64_t& cdDeclaredOffset);
    int readCentralDirectory(uint64_t cdDeclaredOffset);
    // Parses the directory's records in order, handing each to `take` (which may move
    // from it) until it returns false or a record is not valid.
    int walkCentralDirectory(const std::function<bool(ZipEntry&)>& take);
    bool directoryComplete(std::size_t records);
    // Whether the first volume of a set of `volumes` is there beside the archive.
    bool firstVolumePresent(uint32_t volumes);
    // Overlap flags: noteOverlaps as each record arrives, while they come in the order of
    // their local headers (false once one does not); computeOverlaps for any order. Both
    // mark with markNeighbours (two entries whose headers follow each other on a volume:
    // the second when they share a header, the first when its data runs into the
    // second's header) and runsIntoDirectory.
    bool noteOverlaps(std::size_t index);
    void computeOverlaps();
    void markNeighbours(std::size_t first, std::size_t second);
    bool runsIntoDirectory(const ZipEntry& e) const;
    // Settles the code page of the names stored in one, from `guess` (fed with all of
    // them) and the options, and tells the options' engine what was guessed. A decoder
    // for it, or null when it is CP437, in which the records are read.
    std::unique_ptr<names::NameDecoder> settleNameEncoding(const names::EncodingGuess& guess);

    std::string m_path;
    std::unique_ptr<VolumeSet> m_volumes;
    std::vector<ZipEntry> m_entries;
    std::string m_comment;
    std::string m_rawComment;
    std::string m_guessedEncoding;
    ArchiveLayout m_layout;
    OpenOptions m_options;
    std::vector<uint8_t> m_overlaps;   // per entry, filled as the directory is read or on first use
    // readWhole's packed bytes, kept from entry to entry up to kKeptPackedBuffer.
    std::unique_ptr<uint8_t[]> m_packed;
    std::size_t m_packedCapacity = 0;
    static constexpr std::size_t kKeptPackedBuffer = 16u << 20;
    bool m_overlapsDone = false;
    int m_readError = 0;
    bool m_shortCommentAllowed = false;
    bool m_directoryWhole = false;      // the last walk found records up to the directory's end
    bool m_disksIgnored = false;        // the end record's volumes are not there: read as one file
    bool m_setIsReal = false;           // ...but a record is on another volume: it is a split set
    std::vector<std::string> m_notes;   // inconsistencies read through, for the engine's warnings
    uint64_t m_tailReach = 0;                 // how far back the end records are looked for
    std::unique_ptr<uint8_t[]> m_tailData;    // the last m_tailSize bytes of the last volume,
    std::size_t m_tailSize = 0;               // while the end records are looked for
    uint32_t m_tailDisk = 0;
    uint64_t m_tailEnd = 0;
};

// Pure parser for Fix and tests: the entry described by one central-directory record at
// `p` (at most `avail` bytes). Returns the record's length, or 0 when it is not a
// valid record.
std::size_t parseCentralRecord(const uint8_t* p, std::size_t avail, ZipEntry& entry);

// The entry described by the local header at `p` (at most `avail` bytes): name, flags,
// method, time, CRC and sizes (ZIP64 applied; zero when a data descriptor follows).
// Returns the header's length (30 + name + extra), or 0 when it is not a valid header.
std::size_t parseLocalRecord(const uint8_t* p, std::size_t avail, ZipEntry& entry);

// Applies the extra fields of a local or central header (ZIP64 sizes, timestamps, AES,
// Unicode path) to `entry`.
void applyExtraFields(const uint8_t* extra, std::size_t size, ZipEntry& entry, bool central);

// Names a Windows tool wrote with "\\" between folders get "/" (rawName keeps the bytes).
void withForwardSlashes(ZipEntry& entry);
// The name of an entry whose name is stored in a code page, read with `decoder`.
void readCodePageName(ZipEntry& entry, names::NameDecoder& decoder);

// Unix seconds of a DOS date and time read as local time; 1980-01-01 00:00 when invalid.
int64_t dosToUnixTime(uint16_t dosDate, uint16_t dosTime);

} // namespace quorvane::engine::read
