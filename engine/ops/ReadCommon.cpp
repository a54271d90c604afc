#include "ReadCommon.h"

#include "ArchiveChange.h"

#include <cmath>

namespace quorvane::engine::ops {

read::OpenOptions openOptions(TZipEngine& engine)
{
    read::OpenOptions options;
    options.engine = &engine;
    options.multidisk = engine.MultidiskMode;
    return options;
}

int openArchive(TZipEngine& engine, read::ArchiveReader& reader, bool partialDirectory)
{
    if (engine.ZipFileName.empty())
        return ZR_NOT_FOUND;
    recoverBeforeReading(engine);
    read::OpenOptions options = openOptions(engine);
    options.partialDirectory = partialDirectory;
    return reader.open(engine.ZipFileName, options);
}

uint8_t compressionRatio(uint64_t size, uint64_t packed)
{
    if (size == 0 || packed >= size)
        return 0;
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
    s.UncompressedSize = static_cast<int64_t>(entry.uncompressedSize);
    s.CompressedSize = static_cast<int64_t>(entry.compressedSize);
    s.DateTime = unixTimeToDateTime(entry.mtime);
    s.CompressionRatio = compressionRatio(entry.uncompressedSize, entry.compressedSize);
    s.Crc32 = entry.crc32;
    s.Attributes = entry.externalAttributes;
    s.Method = entry.method == 99 ? entry.actualMethod : entry.method;
    s.Encrypted = entry.encrypted();
    s.AesStrength = entry.method == 99 ? entry.aesStrength : 0;
    s.IsDirectory = entry.isDirectory();
    s.Comment = entry.comment;
    s.PercentDone = 0;
}

namespace {
std::string slashed(std::string name)
{
    for (char& c : name)
        if (c == '\\')
            c = '/';
    return name;
}
} // namespace

EntrySelection::EntrySelection(const std::vector<std::string>& names) : m_all(names.empty())
{
    for (const std::string& n : names) {
        std::string key = slashed(n);
        if (m_index.emplace(key, m_names.size()).second)
            m_names.push_back(std::move(key));
    }
    m_matched.assign(m_names.size(), false);
}

bool EntrySelection::selects(const ZipEntry& entry)
{
    if (m_all)
        return true;
    const auto it = m_index.find(entry.name);
    if (it == m_index.end())
        return false;
    m_matched[it->second] = true;
    return true;
}

std::vector<std::size_t> EntrySelection::positionsIn(const std::vector<ZipEntry>& entries)
{
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (selects(entries[i]))
            positions.push_back(i);
    }
    return positions;
}

std::vector<std::string> EntrySelection::unmatched() const
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < m_names.size(); ++i)
        if (!m_matched[i])
            out.push_back(m_names[i]);
    return out;
}

} // namespace quorvane::engine::ops
