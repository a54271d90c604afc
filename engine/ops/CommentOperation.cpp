// SetArchiveComment: a new archive comment, through a temporary file (UseTempFile) or
// by writing the directory and end record again in place (under an undo record).
#include "Operations.h"

#include "ArchiveChange.h"
#include "write/UndoJournal.h"
#include "ArchiveRewrite.h"
#include "read/ArchiveReader.h"

namespace quorvane::engine::ops {

int writeArchiveComment(TZipEngine& engine, const std::string& text)
{
    ArchiveChange change;
    read::ArchiveReader reader;
    if (const int rc = openForChange(engine, change, reader); rc != ZR_OK)
        return rc;
    if (reader.rawComment() == text)
        return ZR_OK;
    // In place only where an undo record can be kept (the user's private state folder).
    if (engine.UseTempFile || !write::UndoJournal::available()) {
        std::vector<std::size_t> all(reader.entries().size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = i;
        return rewriteArchive(engine, change, reader, all, text);
    }
    return rewriteDirectory(engine, change, reader, text);
}

} // namespace quorvane::engine::ops
