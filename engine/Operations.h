#pragma once
// The operation modules behind TZipEngine. Each runs one operation on an engine whose
// Abort flag has been cleared; TZipEngine itself does the bookkeeping common to all
// (multidisk refusals, clearing FilesToProcess).

#include "ZipEngine.h"
#include "ZipEntry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvane::engine::ops {

int listArchive(TZipEngine& engine);
int testArchive(TZipEngine& engine);
// `folder`: the extraction folder when the caller has it open (O_DIRECTORY), else -1.
int extractArchive(TZipEngine& engine, int mode, int folder = -1);
// TZipEngine::Extract into a folder the caller has opened (O_DIRECTORY), used in place of
// opening ExtractDirectory, which then only names it (in events, and for the limit on
// path lengths). The engine neither closes nor keeps the descriptor.
int extractInto(TZipEngine& engine, int mode, int folder);
int fixArchive(TZipEngine& engine, bool aggressive);
// Fix of an archive held in memory, written to `outPath` (no temporary file, nothing
// replaced): the same work as fixArchive, for fuzzing and tests.
int fixArchiveImage(TZipEngine& engine, bool aggressive, const uint8_t* data, std::size_t size, const std::string& outPath);
int countEntries(TZipEngine& engine);                 // 0 when the archive cannot be read
// The directory that GetEntryCount or GetEntryStats read last, when it is of the engine's
// archive and the file has not changed since: moved to `entries` and forgotten (List,
// which runs right after GetEntryCount, need not read the directory again). False when
// there is none.
bool takeKnownEntries(TZipEngine& engine, std::vector<ZipEntry>& entries);
int entryStats(TZipEngine& engine, int index, TZipFileStats& stats);   // result code
// Result code. `nearTheEnd`: the end records are looked for only as far back as the
// longest comment needs (read::OpenOptions::nearTheEnd), for a folder of files.
int readArchiveComment(TZipEngine& engine, std::string& comment, bool nearTheEnd = false);
int addFiles(TZipEngine& engine, int mode);
int deleteEntries(TZipEngine& engine);
int updateZipDate(TZipEngine& engine);
int writeArchiveComment(TZipEngine& engine, const std::string& text);

} // namespace quorvane::engine::ops
