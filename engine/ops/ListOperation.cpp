// List: one OnListing per entry, in the archive's order.
#include "Operations.h"
#include "ReadCommon.h"

namespace quorvane::engine::ops {

int listArchive(TZipEngine& engine)
{
    ClearAbortAtEnd clearAbort(engine);
    // The window counts the entries first, which reads the directory: list from that.
    std::vector<ZipEntry> known;
    read::ArchiveReader reader;
    const bool wasKnown = takeKnownEntries(engine, known);
    if (!wasKnown) {
        const int rc = openArchive(engine, reader);
        if (rc != ZR_OK)
            return rc;
    }
    const std::vector<ZipEntry>& entries = wasKnown ? known : reader.entries();
    EntrySelection selection(engine.FilesToProcess);
    for (const ZipEntry& entry : entries) {
        if (!selection.selects(entry))
            continue;
        engine.raiseStatsThrottled(engine.OnListing, statsOf(entry));
        if (engine.checkAbortThrottled())
            return ZR_ABORTED;
    }
    return ZR_OK;
}

} // namespace quorvane::engine::ops
