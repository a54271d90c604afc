// Test: every selected entry decoded in full and checked against its CRC and size.
// Entries that fit in memory are checked ahead on worker threads (each with its own
// reader of the file); the events are raised in the archive's order on the caller's
// thread. Large entries and split sets are checked on the caller's thread, which
// reports their progress and may have to ask for volumes.
#include "DecodeAhead.h"
#include "EntryCheck.h"
#include "Operations.h"
#include "PasswordKeeper.h"
#include "ReadCommon.h"

namespace quorvane::engine::ops {

int testArchive(TZipEngine& engine)
{
    ClearAbortAtEnd clearAbort(engine);
    read::ArchiveReader reader;
    const int rc = openArchive(engine, reader);
    if (rc != ZR_OK)
        return rc;
    PasswordKeeper passwords(engine);
    const std::string password = passwords.current();   // the decoders ahead keep this one
    EntrySelection selection(engine.FilesToProcess);
    const auto& entries = reader.entries();
    const std::vector<std::size_t> order = selection.positionsIn(entries);
    DecodeAhead ahead(reader, order, password, DecodeAhead::Keep::OutcomeOnly);
    ahead.start();

    std::size_t tested = 0, failed = 0, skipped = 0;
    TZipFileStats stats;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t i = order[k];
        fillStats(entries[i], stats);
        engine.raiseStats(engine.OnTesting, stats);
        if (engine.Abort)
            return ZR_ABORTED;
        CheckOutcome outcome;
        // A local header that names another file than the directory is damage, even
        // when the data checks out (the decoders ahead check that too).
        if (reader.overlapsAnother(i)) {
            outcome.reason = zsrCorrupt;
        } else if (!ahead.take(k, outcome)) {
            if (!reader.localNameMatches(entries[i])) {
                outcome.reason = zsrCorrupt;
                outcome.stop = reader.operationStopper();   // a volume missing or Abort while asked for
            } else {
                outcome = checkEntry(engine, reader, i, password, true);
            }
        }
        if (outcome.stop)
            return outcome.stop;
        // An encrypted entry without a fitting password asks for one (OnPwdQuery) and is
        // checked again with it; so is one decoded ahead with another password than the
        // one found since.
        const ZipEntry& entry = entries[i];
        if (entry.encrypted() && !reader.overlapsAnother(i) &&
            (password.empty() || passwords.current() != password ||
             PasswordKeeper::needsPassword(entry, outcome.reason))) {
            const auto settled = passwords.settle(reader, entry);
            if (settled == PasswordKeeper::Outcome::Abort)
                return ZR_ABORTED;
            if (settled == PasswordKeeper::Outcome::Skip) {
                outcome = {};
                outcome.reason = zsrBadPassword;
            } else if (!outcome.good || passwords.current() != password) {
                outcome = checkEntry(engine, reader, i, passwords.current(), true);
                if (outcome.stop)
                    return outcome.stop;
            }
        }
        if (!outcome.good)
            readableByLocalHeader(engine, reader, i, passwords.current(), outcome);
        if (outcome.good) {
            ++tested;
            continue;
        }
        // A method or password the engine cannot use leaves the entry untested; anything
        // else is an error in the archive.
        if (unreadableHere(outcome.reason) || outcome.reason == zsrBadPassword)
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
