// Delete: the named entries leave the archive, which is written again without them
// (through a temporary file, so an abort or a failure changes nothing).
#include "Operations.h"

#include "ArchiveChange.h"
#include "ArchiveRewrite.h"
#include "read/ArchiveReader.h"

#include <algorithm>
#include <set>

namespace quorvane::engine::ops {

int deleteEntries(TZipEngine& engine)
{
    std::set<std::string> names;
    for (std::string name : engine.FilesToProcess) {
        std::replace(name.begin(), name.end(), '\\', '/');
        names.insert(name);
    }
    ArchiveChange change;
    read::ArchiveReader reader;
    if (const int rc = openForChange(engine, change, reader); rc != ZR_OK)
        return rc;
    const auto& entries = reader.entries();
    std::vector<std::size_t> kept;
    kept.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!names.count(entries[i].name)) {
            kept.push_back(i);
            continue;
        }
        engine.raiseFileName(engine.OnDeleting, entries[i].name);
        if (engine.Abort.load())
            return ZR_ABORTED;
    }
    if (kept.size() == entries.size())
        return ZR_OK;   // nothing named is in the archive: nothing to write
    return rewriteArchive(engine, change, reader, kept, reader.rawComment());
}

} // namespace quorvane::engine::ops
