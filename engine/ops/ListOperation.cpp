// List: one OnListing per entry, in the archive's order. When the window has just counted
// the entries, the directory that count read is listed; otherwise the records are handed
// over as the directory is read and none is kept, so listing takes the same memory for
// any number of entries.
#include "Operations.h"
#include "ArchiveChange.h"
#include "ReadCommon.h"

namespace quorvane::engine::ops {

int listArchive(TZipEngine& engine)
{
    ClearAbortAtEnd clearAbort(engine);
    if (engine.ZipFileName.empty())
        return ZR_NOT_FOUND;
    EntrySelection selection(engine.FilesToProcess);
    TZipFileStats stats;
    // False when the operation was aborted.
    const auto list = [&](const ZipEntry& entry) {
        if (!selection.selects(entry))
            return true;
        fillStats(entry, stats);
        engine.raiseStatsThrottled(engine.OnListing, stats);
        return !engine.checkAbortThrottled();
    };
    std::vector<ZipEntry> known;
    if (takeKnownEntries(engine, known)) {
        for (const ZipEntry& entry : known)
            if (!list(entry))
                return ZR_ABORTED;
        return ZR_OK;
    }
    read::OpenOptions options = openOptions(engine);
    options.oldState = oldStateForReading(engine);
    options.visitEntry = list;
    read::ArchiveReader reader;
    return reader.open(engine.ZipFileName, options);
}

} // namespace quorvane::engine::ops
