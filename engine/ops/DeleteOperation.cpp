// Delete: the named entries leave the archive, which is written again without them
// (through a temporary file, so an abort or a failure changes nothing). A name that
// finds no entry is reported (OnSkippingFile, "file not found.") and the result is 40.
#include "Operations.h"

#include "ArchiveChange.h"
#include "ArchiveRewrite.h"
#include "ReadCommon.h"
#include "read/ArchiveReader.h"

namespace quorvane::engine::ops {

namespace {

// Reports the names that found no entry; ZR_SKIPPED when there were any.
int reportUnmatched(TZipEngine& engine, const EntrySelection& selection, int rc)
{
    if (rc != ZR_OK)
        return rc;
    const std::vector<std::string> unmatched = selection.unmatched();
    for (const std::string& name : unmatched) {
        engine.raiseSkipping(name, zsrNotFound);
        if (engine.Abort.load())
            return ZR_ABORTED;
    }
    return unmatched.empty() ? ZR_OK : ZR_SKIPPED;
}

} // namespace

int deleteEntries(TZipEngine& engine)
{
    if (engine.FilesToProcess.empty())
        return ZR_OK;   // no names: nothing to remove
    EntrySelection selection(engine.FilesToProcess);
    ArchiveChange change;
    read::ArchiveReader reader;
    if (const int rc = openForChange(engine, change, reader); rc != ZR_OK)
        return rc;
    const auto& entries = reader.entries();
    const std::vector<std::size_t> named = selection.positionsIn(entries);
    std::vector<std::size_t> kept;
    kept.reserve(entries.size());
    std::size_t next = 0;   // in `named`
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (next >= named.size() || named[next] != i) {
            kept.push_back(i);
            continue;
        }
        ++next;
        engine.raiseFileName(engine.OnDeleting, entries[i].name);
        if (engine.Abort.load())
            return ZR_ABORTED;
    }
    if (kept.size() == entries.size())
        return reportUnmatched(engine, selection, ZR_OK);   // nothing named is in the archive: nothing to write
    return reportUnmatched(engine, selection, rewriteArchive(engine, change, reader, kept, reader.rawComment()));
}

} // namespace quorvane::engine::ops
