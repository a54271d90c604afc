/*
 * Turns ZipEntry values and already stored bytes into the bytes of an archive on a VolumeOutput.
 * For each entry beginEntry writes a local header and keeps its place and values in m_entry,
 * writeData counts the bytes, and endEntry compares the count and the final values with what the
 * header says, patching it where they differ. The writer keeps no list of entries: finish builds
 * the directory from the caller's list, which must carry the diskStart and localHeaderOffset that
 * beginEntry filled in. m_open is set between beginEntry and endEntry, and finish refuses to run
 * while it is.
 */
#include "ArchiveWriter.h"

#include "ResultCodes.h"
#include "Utf8.h"
#include "ZipFormat.h"

#include <algorithm>
#include <ctime>

namespace quorvane::engine::write {

namespace {

// Calls fn(id, record, dataSize) for each whole record of an extra field, where
// `record` points at the record's 4-byte head. A damaged tail is dropped.
template <class Fn>
void forEachExtraRecord(const std::vector<uint8_t>& extra, Fn fn)
{
    std::size_t pos = 0;
    while (pos + 4 <= extra.size()) {
        const uint8_t* record = extra.data() + pos;
        const uint16_t id = static_cast<uint16_t>(record[0] | (record[1] << 8));
        const std::size_t len = static_cast<std::size_t>(record[2] | (record[3] << 8));
        // Checked before the call, so fn may read len bytes after the head. A record that claims 9
        // bytes at the start of a 10-byte field would need 13, and the loop ends there.
        if (pos + 4 + len > extra.size())
            break;
        fn(id, record, len);
        pos += 4 + len;
    }
}

// Appends the extra records kept from the central extra field, without its ZIP64
// record (the writer makes its own). For the local header the extended timestamp
// keeps only the modification time.
void appendKeptExtra(ByteBuffer& out, const ZipEntry& entry, bool local)
{
    forEachExtraRecord(entry.centralExtra, [&](uint16_t id, const uint8_t* record, std::size_t len) {
        if (id == kExtraZip64)
            return;
        if (id == kExtraTimestamp && local) {
            // After the 4-byte head comes a flag byte, whose bit 0 says that a modification time
            // follows, then the time itself. Flag and time make the length of 5 written below. A
            // record without that time is left out of the local header.
            if (len >= 5 && (record[4] & 1)) {
                out.u16(id);
                out.u16(5);
                out.u8(1);
                out.bytes(record + 5, 4);
            }
            return;
        }
        out.bytes(record, 4 + len);
    });
}

// Takes the highest of the entry's own version and what its features need, so a copied entry keeps
// a higher demand. Starting from 10, a deflated entry gets 20, one with ZIP64 sizes 45 and one
// with method 99 gets 51.
uint16_t versionNeeded(const ZipEntry& entry, bool zip64)
{
    uint16_t v = entry.versionNeeded;
    // Method 99 only marks AES encryption; the compression used beneath it is in actualMethod.
    const uint16_t method = entry.method == 99 ? entry.actualMethod : entry.method;
    v = std::max<uint16_t>(v, method == 8 ? 20 : 10);
    if (entry.isDirectory())
        v = std::max<uint16_t>(v, 20);
    if (zip64)
        v = std::max<uint16_t>(v, 45);
    if (entry.method == 99)
        v = std::max<uint16_t>(v, 51);
    return v;
}

// Traditional encryption checks its password against the time when the entry was
// written with a data descriptor; such entries keep the descriptor.
bool keepsDescriptor(const ZipEntry& entry)
{
    return entry.hasDataDescriptor() && entry.encrypted() && entry.method != 99;
}

} // namespace

// Work not ended by finish() or closeAt() is given up here. The destructor also runs after those
// two, so the output's abandon() must leave a finished archive alone.
ArchiveWriter::~ArchiveWriter()
{
    abandon();
}

int ArchiveWriter::create(const std::string& path, const SplitOptions& split)
{
    // An entry left open on an earlier output must not make finish() refuse the new one.
    m_open = false;
    return m_out.create(path, split);
}

int ArchiveWriter::openForAppend(const std::string& path, uint64_t keepBytes)
{
    m_open = false;
    return m_out.openExisting(path, keepBytes);
}

namespace {

// The local header of `entry` as beginEntry writes it; `zip64At` gets the offset of its
// ZIP64 sizes (0 when it has none). False when a field does not fit.
bool buildLocalHeader(const ZipEntry& entry, bool mayExceed4GiB, ByteBuffer& h, std::size_t& zip64At)
{
    const std::string& storedName = entry.storedName();
    // A size equal to kMax32 needs ZIP64 too, because that value in the 32-bit field sends a
    // reader to the ZIP64 record. One large size is enough to put both sizes there.
    const bool zip64 = mayExceed4GiB || entry.uncompressedSize >= kMax32 || entry.compressedSize >= kMax32;
    ByteBuffer extra;
    zip64At = 0;
    if (zip64) {
        // Holds only while the ZIP64 record comes first in the extra field: its data then follows
        // the fixed header, the name and the record's 4-byte head. With the 30-byte header and a
        // 5-byte name that is offset 39.
        zip64At = kLocalHeaderSize + storedName.size() + 4;
        extra.u16(kExtraZip64);
        extra.u16(16);
        extra.u64(entry.uncompressedSize);
        extra.u64(entry.compressedSize);
    }
    appendKeptExtra(extra, entry, true);
    // Both lengths are stored in 16 bits, so a longer field fails here, before anything is added
    // to the header, instead of being written with a wrong length.
    if (extra.size() > kMax16 || storedName.size() > kMax16)
        return false;
    h.u32(kLocalHeaderSig);
    h.u16(versionNeeded(entry, zip64));
    h.u16(entry.flags);
    h.u16(entry.method);
    h.u16(entry.dosTime);
    h.u16(entry.dosDate);
    // The CRC lands at offset 14 of the header and the sizes at 18 and 22. endEntry patches by
    // these offsets, so the fields before them must keep their order and widths.
    h.u32(entry.crc32);
    h.u32(zip64 ? kMax32 : static_cast<uint32_t>(entry.compressedSize));
    h.u32(zip64 ? kMax32 : static_cast<uint32_t>(entry.uncompressedSize));
    h.u16(static_cast<uint16_t>(storedName.size()));
    h.u16(static_cast<uint16_t>(extra.size()));
    h.bytes(storedName);
    h.bytes(extra.data());
    return true;
}

} // namespace

// Builds the real header and measures it, so the result follows buildLocalHeader by itself. A
// header that cannot be built gives UINT64_MAX, which a caller must test for before adding to it.
uint64_t ArchiveWriter::storedSize(const ZipEntry& entry)
{
    ByteBuffer h;
    std::size_t zip64At = 0;
    if (!buildLocalHeader(entry, false, h, zip64At))
        return UINT64_MAX;
    // Signature, CRC and two sizes take 16 bytes, or 24 with 8-byte sizes. Without a descriptor or
    // extra records, 100 stored bytes under a 5-byte name take 30 + 5 + 100 = 135.
    const uint64_t descriptor = keepsDescriptor(entry) ? (zip64At ? 24 : 16) : 0;
    return h.size() + entry.compressedSize + descriptor;
}

int ArchiveWriter::beginEntry(ZipEntry& entry, bool mayExceed4GiB)
{
    // Cleared before the header is built, so that the local header, and later the directory made
    // from the same entry, promise a descriptor only where endEntry writes one.
    if (!keepsDescriptor(entry))
        entry.flags &= static_cast<uint16_t>(~kFlagDataDescriptor);
    const bool descriptor = keepsDescriptor(entry);
    ByteBuffer h;
    std::size_t zip64At = 0;
    if (!buildLocalHeader(entry, mayExceed4GiB, h, zip64At))
        return ZR_GENERIC;

    // Asking for room may move the output to the next volume, so volume and position are read only
    // afterwards.
    if (const int rc = m_out.ensureRoom(h.size()); rc != 0)
        return rc;
    entry.diskStart = m_out.volume();
    entry.localHeaderOffset = m_out.position();
    m_entry = OpenEntry{entry.diskStart, entry.localHeaderOffset, zip64At, descriptor,
                        entry.crc32, entry.compressedSize, entry.uncompressedSize, 0};
    // Set before the write, so that after a failed write finish() still refuses until the output
    // is rewound or given up.
    m_open = true;
    return m_out.write(h.data().data(), h.size());
}

int ArchiveWriter::writeData(const void* data, std::size_t size)
{
    // Stored bytes must come through here: endEntry relies on this count, and bytes sent to the
    // output another way would be missing from it.
    m_entry.dataWritten += size;
    return m_out.write(data, size);
}

// Ends the entry in one of three ways: a descriptor after the data, nothing at all when the header
// was right from the start, or a patch of the header in place.
int ArchiveWriter::endEntry(ZipEntry& entry)
{
    if (!m_open)
        return ZR_GENERIC;
    m_open = false;
    // Catches a caller that wrote more or fewer bytes than the entry states; a reader would
    // otherwise look for the end of the data in the wrong place.
    if (m_entry.dataWritten != entry.compressedSize)
        return ZR_GENERIC;
    const bool needs64 = entry.uncompressedSize >= kMax32 || entry.compressedSize >= kMax32;
    // The record cannot be added now, as the data already follows the header directly.
    if (needs64 && m_entry.zip64At == 0)
        return ZR_GENERIC;   // the caller should have asked for room for ZIP64 sizes

    if (m_entry.descriptor) {
        ByteBuffer d;
        d.u32(kDataDescriptorSig);
        d.u32(entry.crc32);
        // The width follows the local header, not the values: an entry begun with mayExceed4GiB
        // gets 8-byte sizes even if it ends at 100 bytes. The compressed size comes first here,
        // the reverse of the ZIP64 record.
        if (m_entry.zip64At) {
            d.u64(entry.compressedSize);
            d.u64(entry.uncompressedSize);
        } else {
            d.u32(static_cast<uint32_t>(entry.compressedSize));
            d.u32(static_cast<uint32_t>(entry.uncompressedSize));
        }
        return m_out.write(d.data().data(), d.size());
    }
    // Entries whose values were final at beginEntry, such as raw copies, need no write back to the
    // header.
    if (entry.crc32 == m_entry.crc && entry.compressedSize == m_entry.compressed &&
        entry.uncompressedSize == m_entry.uncompressed)
        return 0;
    uint8_t crc[4];
    putU32(crc, entry.crc32);
    // The data may have run on to later volumes, so the patch names the volume where the header
    // was written.
    if (const int rc = m_out.patch(m_entry.volume, m_entry.headerOffset + 14, crc, 4); rc != 0)
        return rc;
    // The 32-bit size fields already hold kMax32 and must keep it; only the 16 bytes in the ZIP64
    // record change, uncompressed size first.
    if (m_entry.zip64At) {
        uint8_t sizes[16];
        putU64(sizes, entry.uncompressedSize);
        putU64(sizes + 8, entry.compressedSize);
        return m_out.patch(m_entry.volume, m_entry.headerOffset + m_entry.zip64At, sizes, 16);
    }
    uint8_t sizes[8];
    putU32(sizes, static_cast<uint32_t>(entry.compressedSize));
    putU32(sizes + 4, static_cast<uint32_t>(entry.uncompressedSize));
    return m_out.patch(m_entry.volume, m_entry.headerOffset + 18, sizes, 8);
}

int ArchiveWriter::writeEntry(ZipEntry& entry, const void* data, std::size_t size)
{
    // Set before beginEntry, which chooses ZIP64 by it. When the caller has also set the CRC and
    // the uncompressed size, endEntry has nothing to patch.
    entry.compressedSize = size;
    if (const int rc = beginEntry(entry); rc != 0)
        return rc;
    if (const int rc = writeData(data, size); rc != 0)
        return rc;
    return endEntry(entry);
}

// The CRC and sizes are taken from the entry and not computed again, so `raw` must deliver exactly
// the stored bytes that they describe.
int ArchiveWriter::copyEntry(ZipEntry& entry, ByteSource& raw)
{
    if (const int rc = beginEntry(entry); rc != 0)
        return rc;
    // Sized by the entry: copying many small entries must not clear a megabyte each.
    std::vector<uint8_t> buffer(static_cast<std::size_t>(std::min<uint64_t>(std::max<uint64_t>(entry.compressedSize, 1), 1 << 20)));
    uint64_t left = entry.compressedSize;
    while (left > 0) {
        // Asks for no more than is left, so that what follows the entry in `raw` is not taken.
        // Short reads are fine, as the loop goes by the count returned.
        const int64_t n = raw.read(buffer.data(), static_cast<std::size_t>(std::min<uint64_t>(left, buffer.size())));
        if (n < 0)
            return raw.error() == StreamError::Memory ? ZR_MEMORY : ZR_CORRUPT;
        if (n == 0)
            return ZR_CORRUPT;   // the source ended before its stated size
        if (const int rc = writeData(buffer.data(), static_cast<std::size_t>(n)); rc != 0)
            return rc;
        left -= static_cast<uint64_t>(n);
    }
    return endEntry(entry);
}

int ArchiveWriter::copyVerbatim(int fd, uint64_t offset, uint64_t length)
{
    // The local headers inside the run stay as they are, so the entries given to finish() must
    // keep matching flags and sizes. An entry at 500, in a run copied from 400 to position 100,
    // ends up at 200.
    return m_out.copyFrom(fd, offset, length);
}

int ArchiveWriter::finish(const std::vector<ZipEntry>& entries, const std::string& comment)
{
    if (m_open)
        return ZR_GENERIC;
    uint32_t cdDisk = 0;
    uint64_t cdOffset = 0;
    uint64_t cdSize = 0;
    uint64_t onLastDisk = 0;     // directory records on the volume of the last one
    uint32_t recordVolume = m_out.volume();
    bool first = true;
    ByteBuffer z64, extra, c;   // reused: a directory may hold millions of records
    for (const ZipEntry& e : entries) {
        const std::string& name = e.storedName();
        z64.clear();
        // Only values too large for their classic fields go into the record, in this fixed order,
        // and std::min below leaves the marker in each such field. If just the offset is too
        // large, the record holds 8 bytes.
        if (e.uncompressedSize >= kMax32)
            z64.u64(e.uncompressedSize);
        if (e.compressedSize >= kMax32)
            z64.u64(e.compressedSize);
        if (e.localHeaderOffset >= kMax32)
            z64.u64(e.localHeaderOffset);
        if (e.diskStart >= kMax16)
            z64.u32(e.diskStart);
        extra.clear();
        if (z64.size()) {
            extra.u16(kExtraZip64);
            extra.u16(static_cast<uint16_t>(z64.size()));
            extra.bytes(z64.data());
        }
        appendKeptExtra(extra, e, false);
        const std::size_t commentSize = std::min<std::size_t>(e.comment.size(), kMax16);
        if (extra.size() > kMax16 || name.size() > kMax16)
            return ZR_GENERIC;

        c.clear();
        c.u32(kCentralHeaderSig);
        c.u16(e.versionMadeBy ? e.versionMadeBy : kMadeByUnix);
        c.u16(versionNeeded(e, z64.size() != 0));
        c.u16(e.flags);
        c.u16(e.method);
        c.u16(e.dosTime);
        c.u16(e.dosDate);
        c.u32(e.crc32);
        c.u32(static_cast<uint32_t>(std::min<uint64_t>(e.compressedSize, kMax32)));
        c.u32(static_cast<uint32_t>(std::min<uint64_t>(e.uncompressedSize, kMax32)));
        c.u16(static_cast<uint16_t>(name.size()));
        c.u16(static_cast<uint16_t>(extra.size()));
        c.u16(static_cast<uint16_t>(commentSize));
        c.u16(static_cast<uint16_t>(std::min<uint32_t>(e.diskStart, kMax16)));
        c.u16(e.internalAttributes);
        c.u32(e.externalAttributes);
        c.u32(static_cast<uint32_t>(std::min<uint64_t>(e.localHeaderOffset, kMax32)));
        c.bytes(name);
        c.bytes(extra.data());
        c.bytes(e.comment.data(), commentSize);

        // Room is reserved for the whole record, so that it is not split between volumes. This may
        // change the volume, so the directory's start is read after it.
        if (const int rc = m_out.ensureRoom(c.size()); rc != 0)
            return rc;
        if (first) {
            cdDisk = m_out.volume();
            cdOffset = m_out.position();
            first = false;
        }
        // The end record counts only the directory records on its own volume. With 7 records on
        // volume 0 and 3 on volume 1, the count restarts and ends at 3.
        if (m_out.volume() != recordVolume) {
            recordVolume = m_out.volume();
            onLastDisk = 0;
        }
        if (const int rc = m_out.write(c.data().data(), c.size()); rc != 0)
            return rc;
        ++onLastDisk;
        cdSize += c.size();
    }

    const std::size_t commentSize = std::min<std::size_t>(comment.size(), kMax16);
    // The end records must share the last volume; reserve room for the largest form.
    if (const int rc = m_out.ensureRoom(kZip64EndSize + kZip64LocatorSize + kEndSize + commentSize); rc != 0)
        return rc;
    const uint32_t lastDisk = m_out.volume();
    // Without entries the directory has no length and starts where the end records do.
    if (first) {
        cdDisk = lastDisk;
        cdOffset = m_out.position();
    }
    // The end records moved to a volume that holds no directory record.
    if (lastDisk != recordVolume)
        onLastDisk = 0;
    const uint64_t total = entries.size();
    // onLastDisk needs no test of its own, as it cannot exceed total. An entry with ZIP64 sizes
    // does not call for these records by itself.
    const bool zip64 = total >= kMax16 || cdSize >= kMax32 || cdOffset >= kMax32 || lastDisk >= kMax16 ||
                       cdDisk >= kMax16;

    ByteBuffer end;
    if (zip64) {
        // Taken before the write, while the position is still where the ZIP64 end record will
        // start; the locator must point there.
        const uint64_t zip64EndOffset = m_out.position();
        end.u32(kZip64EndSig);
        // The size field leaves out the signature and itself, 12 bytes together: 56 becomes 44.
        end.u64(kZip64EndSize - 12);
        end.u16(kMadeByUnix);
        end.u16(45);
        end.u32(lastDisk);
        end.u32(cdDisk);
        end.u64(onLastDisk);
        end.u64(total);
        end.u64(cdSize);
        end.u64(cdOffset);
        end.u32(kZip64LocatorSig);
        end.u32(lastDisk);
        end.u64(zip64EndOffset);
        // A number of volumes, while the volumes themselves count from 0; a single file gives 1.
        end.u32(lastDisk + 1);
    }
    end.u32(kEndSig);
    end.u16(static_cast<uint16_t>(std::min<uint32_t>(lastDisk, kMax16)));
    end.u16(static_cast<uint16_t>(std::min<uint32_t>(cdDisk, kMax16)));
    end.u16(static_cast<uint16_t>(std::min<uint64_t>(onLastDisk, kMax16)));
    end.u16(static_cast<uint16_t>(std::min<uint64_t>(total, kMax16)));
    end.u32(static_cast<uint32_t>(std::min<uint64_t>(cdSize, kMax32)));
    end.u32(static_cast<uint32_t>(std::min<uint64_t>(cdOffset, kMax32)));
    end.u16(static_cast<uint16_t>(commentSize));
    end.bytes(comment.data(), commentSize);
    if (const int rc = m_out.write(end.data().data(), end.size()); rc != 0)
        return rc;
    return m_out.finish();
}

void ArchiveWriter::abandon()
{
    m_open = false;
    m_out.abandon();
}

int ArchiveWriter::rewind(uint64_t offset)
{
    // The rewind may drop an unfinished entry, and finish() would refuse if it still counted as
    // open.
    m_open = false;
    return m_out.rewind(offset);
}

int ArchiveWriter::closeAt(uint64_t size)
{
    m_open = false;
    if (const int rc = m_out.rewind(size); rc != 0)
        return rc;
    // This is the output's finish(), which adds no directory, so the bytes before `size` must
    // already end in one if the file is to be a readable archive.
    return m_out.finish();
}

void ArchiveWriter::setModificationTime(ZipEntry& entry, int64_t unixSeconds)
{
    entry.mtime = unixSeconds;
    const time_t t = static_cast<time_t>(unixSeconds);
    struct tm local {};
    localtime_r(&t, &local);
    // tm_year counts from 1900, and the DOS year has 7 bits counted from 1980, so 80 to 207 (1980
    // to 2107) fit. Times outside are moved to the nearest end of that range.
    if (local.tm_year < 80) {
        entry.dosDate = (0 << 9) | (1 << 5) | 1;   // 1980-01-01, the earliest DOS date
        entry.dosTime = 0;
    } else if (local.tm_year > 207) {
        entry.dosDate = static_cast<uint16_t>((127 << 9) | (12 << 5) | 31);
        entry.dosTime = static_cast<uint16_t>((23 << 11) | (59 << 5) | 29);
    } else {
        // 2024-03-15 gives (44 << 9) | (3 << 5) | 15 = 22639.
        entry.dosDate = static_cast<uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
        // Seconds are kept in steps of two: 13:45:31 is stored as 13:45:30. The extended timestamp
        // below keeps the exact second.
        entry.dosTime = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    }
    // Replace any extended timestamp with one holding this time.
    ByteBuffer extra;
    forEachExtraRecord(entry.centralExtra, [&](uint16_t id, const uint8_t* record, std::size_t len) {
        if (id != kExtraTimestamp)
            extra.bytes(record, 4 + len);
    });
    // The range covers both the signed and the unsigned reading of the 32-bit field. Outside it
    // the old record is still dropped, and only the DOS fields carry the time.
    if (unixSeconds >= INT32_MIN && unixSeconds <= UINT32_MAX) {
        extra.u16(kExtraTimestamp);
        extra.u16(5);
        extra.u8(1);
        extra.u32(static_cast<uint32_t>(unixSeconds));
    }
    entry.centralExtra = std::move(extra.data());
}

void ArchiveWriter::setUnixOrigin(ZipEntry& entry, uint32_t mode)
{
    entry.versionMadeBy = kMadeByUnix;
    // The mode fills the upper 16 bits and the DOS attributes the low byte, where 0x10 marks a
    // folder. Mode 0100644 gives 0x81A40000, and folder mode 040755 gives 0x41ED0010.
    entry.externalAttributes = (mode << 16) | ((mode & 0170000) == 0040000 ? 0x10u : 0u);
    if ((mode & 0200) == 0)
        entry.externalAttributes |= 0x01;   // the DOS read-only bit
    entry.rawName.clear();   // stored as the name itself
    // A name that is neither ASCII nor valid UTF-8 is stored byte for byte, without this call
    // setting the flag.
    if (!isAscii(entry.name) && isValidUtf8(entry.name))
        entry.flags |= kFlagUtf8;
}

} // namespace quorvane::engine::write
