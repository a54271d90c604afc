/*
 * Supplies the reading operations with one way to open the engine's archive and one way to
 * describe an entry. openArchive() starts from the options openOptions() takes from the engine and
 * adds the state of an unfinished change; statsOf() fills a fresh record through fillStats(),
 * which callers can also use directly to reuse one record.
 */
#include "ReadCommon.h"

#include "ArchiveChange.h"

#include <cmath>

namespace quorvane::engine::ops {

read::OpenOptions openOptions(TZipEngine& engine)
{
    read::OpenOptions options;
    options.engine = &engine;
    options.multidisk = engine.MultidiskMode;
    options.nameEncoding = engine.NameEncoding;
    return options;
}

int openArchive(TZipEngine& engine, read::ArchiveReader& reader, bool partialDirectory)
{
    if (engine.ZipFileName.empty())
        return ZR_NOT_FOUND;
    read::OpenOptions options = openOptions(engine);
    options.oldState = oldStateForReading(engine);
    options.partialDirectory = partialDirectory;
    return reader.open(engine.ZipFileName, options);
}

uint8_t compressionRatio(uint64_t size, uint64_t packed)
{
    // Also keeps a zero size out of the division below.
    if (size == 0 || packed >= size)
        return 0;
    // 250 bytes left of 1000 give 75; 1 left of 1000 gives 99.9, which rounds to 100.
    const double saved = 100.0 - static_cast<double>(packed) / static_cast<double>(size) * 100.0;
    return static_cast<uint8_t>(std::lround(saved));
}

TZipFileStats statsOf(const ZipEntry& entry)
{
    TZipFileStats s;
    fillStats(entry, s);
    return s;
}

void fillStats(const ZipEntry& entry, TZipFileStats& s)
{
    s.FileName = entry.name;
    s.StoredName = entry.rawName;
    s.UncompressedSize = static_cast<int64_t>(entry.uncompressedSize);
    s.CompressedSize = static_cast<int64_t>(entry.compressedSize);
    s.DateTime = unixTimeToDateTime(entry.mtime);
    s.CompressionRatio = compressionRatio(entry.uncompressedSize, entry.compressedSize);
    s.Crc32 = entry.crc32;
    s.Attributes = entry.externalAttributes;
    // For AES entries 99 only marks the encryption, so the compression method behind it is
    // reported.
    s.Method = entry.method == 99 ? entry.actualMethod : entry.method;
    s.Encrypted = entry.encrypted();
    s.AesStrength = entry.method == 99 ? entry.aesStrength : 0;
    s.IsDirectory = entry.isDirectory();
    s.Comment = entry.comment;
    s.PercentDone = 0;
}

} // namespace quorvane::engine::ops
