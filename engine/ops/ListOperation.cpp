// List: one OnListing per entry, in the archive's order.
#include "Operations.h"
#include "ReadCommon.h"

namespace quorvane::engine::ops {

int listArchive(TZipEngine& engine)
{
    ClearAbortAtEnd clearAbort(engine);
    read::ArchiveReader reader;
    const int rc = openArchive(engine, reader);
    if (rc != ZR_OK)
        return rc;
    EntrySelection selection(engine.FilesToProcess);
    for (const ZipEntry& entry : reader.entries()) {
        if (!selection.selects(entry))
            continue;
        engine.raiseStatsThrottled(engine.OnListing, statsOf(entry));
        if (engine.checkAbortThrottled())
            return ZR_ABORTED;
    }
    return ZR_OK;
}

} // namespace quorvane::engine::ops
