#pragma once
// Writes a ZIP archive: local headers and data, then the central directory and the end
// records. ZIP64 records appear exactly when a size, an offset, a count or a volume
// number does not fit the classic fields. The output is always seekable, so sizes and
// CRCs are patched into the local header after the data and no data descriptor is
// written (except for traditionally encrypted entries that were stored with one, whose
// password check depends on it).
//
// Use: create() or openForAppend(); for each entry beginEntry(), writeData()...,
// endEntry() -- or writeEntry()/copyEntry()/copyVerbatim(); then finish() with the
// complete directory, or abandon(). Every function returns a result code (ResultCodes.h,
// 0 on success); after a failure only abandon() or rewind() make sense.
// Not thread-safe.

#include "ByteSource.h"
#include "ResultCodes.h"
#include "VolumeOutput.h"
#include "ZipEntry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quorvane::engine::write {

class ArchiveWriter {
public:
    ArchiveWriter() = default;
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    // A new archive at `path` (created or emptied). To replace an existing archive
    // safely, write to a TempArchive's path and commit it.
    int create(const std::string& path, const SplitOptions& split = {});
    // Continues the single-file archive at `path` in place, writing from `keepBytes` on
    // (usually the old directory's offset: the old entries stay where they are).
    int openForAppend(const std::string& path, uint64_t keepBytes);

    // Writes the local header rebuilt from `entry` and fills in entry.diskStart and
    // entry.localHeaderOffset. The central extra field is the source of the local one
    // (ZIP64 records are rebuilt, the extended timestamp keeps its modification time).
    // `mayExceed4GiB`: the sizes are not final yet and may pass 4 GiB, so the local
    // header gets a ZIP64 record now.
    int beginEntry(ZipEntry& entry, bool mayExceed4GiB = false);
    // The entry's stored bytes (already compressed and encrypted).
    int writeData(const void* data, std::size_t size);
    // entry.crc32 and the sizes are final: patches them into the local header.
    int endEntry(ZipEntry& entry);

    // beginEntry + writeData + endEntry for data held in memory.
    int writeEntry(ZipEntry& entry, const void* data, std::size_t size);
    // An existing entry copied raw: local header rebuilt, exactly entry.compressedSize
    // bytes pulled from `raw` (its still-compressed data).
    int copyEntry(ZipEntry& entry, ByteSource& raw);
    // Bytes copied verbatim from the file `fd` (a run of whole entries, headers
    // included, from a single-file archive). The caller moves each copied entry's
    // localHeaderOffset by (position before the call - offset).
    int copyVerbatim(int fd, uint64_t offset, uint64_t length);
    // Bytes that are no entry (a self-extractor's program before the first entry), written
    // where the output stands; entries written after them count their offsets from the
    // start of the file.
    int writePrefix(const void* data, std::size_t size) { return m_open ? ZR_GENERIC : m_out.write(data, size); }

    // Writes the central directory of `entries` in this order and the end records with
    // `comment`, and closes the archive (the last volume of a split set gets its final
    // name; an archive changed in place is cut after its end record). Everything is on
    // the disk when it returns.
    int finish(const std::vector<ZipEntry>& entries, const std::string& comment);
    // What finish() does once every byte is written, before the sync (VolumeOutput).
    void setBeforeSync(std::function<int()> step) { m_out.setBeforeSync(std::move(step)); }
    // Closes; a created archive (every volume) is removed, an appended one is left as
    // it is on disk.
    void abandon();
    // Single-file output: the next entry goes to `offset` (drops what followed it).
    int rewind(uint64_t offset);
    // Single-file output: the next entry goes to `offset`, leaving what is written
    // after it in place (a new entry written where an old one was).
    int seek(uint64_t offset)
    {
        m_open = false;
        return m_out.seek(offset);
    }
    // Single-file output: overwrites bytes at `offset` (anywhere in the file), leaving
    // the position where it is.
    int patchAt(uint64_t offset, const void* data, std::size_t size) { return m_out.patch(0, offset, data, size); }
    // Everything written so far is on the disk when this returns.
    int sync() { return m_out.sync(); }
    // Appended archive: cuts the file at `size` and closes it, writing nothing more.
    int closeAt(uint64_t size);

    uint64_t position() const { return m_out.position(); }
    uint32_t volume() const { return m_out.volume(); }
    const VolumeOutput& output() const { return m_out; }
    int lastErrno() const { return m_out.lastErrno(); }

    // The bytes writeEntry() takes for `entry` (compressedSize final): local header,
    // data and any descriptor.
    static uint64_t storedSize(const ZipEntry& entry);

    // Sets entry.mtime, the DOS date and time (local time) and the extended-timestamp
    // record of the central extra field.
    static void setModificationTime(ZipEntry& entry, int64_t unixSeconds);
    // Sets the "version made by" (Unix), the Unix mode in the external attributes and
    // the UTF-8 flag when the name is not ASCII; the name is stored as it is (no rawName).
    static void setUnixOrigin(ZipEntry& entry, uint32_t mode);

private:
    struct OpenEntry {
        uint32_t volume = 0;
        uint64_t headerOffset = 0;
        std::size_t zip64At = 0;      // offset of the local ZIP64 sizes in the header, 0 when none
        bool descriptor = false;
        uint32_t crc = 0;
        uint64_t compressed = 0;
        uint64_t uncompressed = 0;
        uint64_t dataWritten = 0;
    };

    VolumeOutput m_out;
    OpenEntry m_entry;
    bool m_open = false;
};

} // namespace quorvane::engine::write
