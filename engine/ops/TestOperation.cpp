// Test: every selected entry decoded in full and checked against its CRC and size.
#include "EntryCheck.h"
#include "Operations.h"
#include "ReadCommon.h"

namespace quorvane::engine::ops {

int testArchive(TZipEngine& engine)
{
    ClearAbortAtEnd clearAbort(engine);
    read::ArchiveReader reader;
    const int rc = openArchive(engine, reader);
    if (rc != ZR_OK)
        return rc;
    const std::string password = engine.effectivePassword();
    EntrySelection selection(engine.FilesToProcess);
    std::size_t tested = 0, failed = 0, skipped = 0;
    const auto& entries = reader.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!selection.selects(entries[i]))
            continue;
        engine.raiseStats(engine.OnTesting, statsOf(entries[i]));
        if (engine.Abort)
            return ZR_ABORTED;
        const CheckOutcome outcome = checkEntry(engine, reader, i, password, true);
        if (outcome.stop)
            return outcome.stop;
        if (outcome.good) {
            ++tested;
            continue;
        }
        // A method or password the engine cannot use leaves the entry untested; anything
        // else is an error in the archive.
        if (outcome.reason == zsrUnknownMethod || outcome.reason == zsrBadPassword)
            ++skipped;
        else {
            ++tested;
            ++failed;
        }
        engine.raiseSkipping(entries[i].name, outcome.reason);
        if (engine.Abort)
            return ZR_ABORTED;
    }
    for (const std::string& name : selection.unmatched()) {
        ++skipped;
        engine.raiseSkipping(name, zsrNotFound);
    }
    if (failed)
        return ZR_TEST_FAILED;
    if (tested == 0)
        return ZR_NOTHING_TESTED;
    return skipped ? ZR_SKIPPED : ZR_OK;
}

} // namespace quorvane::engine::ops
