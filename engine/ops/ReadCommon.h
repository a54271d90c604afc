#pragma once
// Helpers shared by the reading operations: opening the engine's archive and the
// statistics record of an entry (the FilesToProcess selection is EntryNames.h's).

#include "EntryNames.h"
#include "ZipEngine.h"
#include "ZipEntry.h"
#include "read/ArchiveReader.h"

#include <string>
#include <vector>

namespace quorvane::engine::ops {

// Opens ZipFileName (ZR_NOT_FOUND when empty or missing), with the engine's multidisk
// mode and OnNewdisk; a change left unfinished (by a run still at work or one that
// stopped) is read through, as the archive was before it. Nothing is written.
int openArchive(TZipEngine& engine, read::ArchiveReader& reader, bool partialDirectory = false);

TZipFileStats statsOf(const ZipEntry& entry);
// The same into `stats`, whose strings keep their room for the next entry.
void fillStats(const ZipEntry& entry, TZipFileStats& stats);
// How an operation of `engine` opens its archive (volumes asked for through it).
read::OpenOptions openOptions(TZipEngine& engine);

// Whole percent saved by compression, 0..100 (an entry that grew reports 0).
uint8_t compressionRatio(uint64_t size, uint64_t packed);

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
