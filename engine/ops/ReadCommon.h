#pragma once
// Helpers shared by the reading operations: opening the engine's archive, the
// statistics record of an entry, and the FilesToProcess selection.

#include "ZipEngine.h"
#include "ZipEntry.h"
#include "read/ArchiveReader.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace quorvane::engine::ops {

// Opens ZipFileName (ZR_NOT_FOUND when empty or missing), with the engine's multidisk
// mode and OnNewdisk, once a change an earlier run left unfinished is dealt with.
int openArchive(TZipEngine& engine, read::ArchiveReader& reader, bool partialDirectory = false);

TZipFileStats statsOf(const ZipEntry& entry);
// The same into `stats`, whose strings keep their room for the next entry.
void fillStats(const ZipEntry& entry, TZipFileStats& stats);
// How an operation of `engine` opens its archive (volumes asked for through it).
read::OpenOptions openOptions(TZipEngine& engine);

// Whole percent saved by compression, 0..100 (an entry that grew reports 0).
uint8_t compressionRatio(uint64_t size, uint64_t packed);

// The entries FilesToProcess names (all when it is empty). Names match the stored path,
// with "\" taken as "/".
class EntrySelection {
public:
    explicit EntrySelection(const std::vector<std::string>& names);
    bool all() const { return m_all; }
    bool selects(const ZipEntry& entry);
    // The positions of the selected entries in `entries`, in archive order.
    std::vector<std::size_t> positionsIn(const std::vector<ZipEntry>& entries);
    // Names that matched no entry, in the order given.
    std::vector<std::string> unmatched() const;

private:
    bool m_all;
    std::vector<std::string> m_names;
    std::unordered_map<std::string, std::size_t> m_index;
    std::vector<bool> m_matched;
};

// Clears Abort when the operation ends, as listing, testing and fixing do.
class ClearAbortAtEnd {
public:
    explicit ClearAbortAtEnd(TZipEngine& engine) : m_engine(engine) {}
    ~ClearAbortAtEnd() { m_engine.Abort = false; }
    ClearAbortAtEnd(const ClearAbortAtEnd&) = delete;
    ClearAbortAtEnd& operator=(const ClearAbortAtEnd&) = delete;

private:
    TZipEngine& m_engine;
};

// Entries up to this size are decoded in memory in one piece; larger ones stream.
constexpr uint64_t kWholeEntryLimit = 32u << 20;

} // namespace quorvane::engine::ops
