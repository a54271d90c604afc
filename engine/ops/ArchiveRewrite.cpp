/*
 * Changes an existing archive in one of two ways: the kept entries are copied to a temporary file
 * that then replaces it, or a new directory is written into the file itself under an undo journal.
 * openForChange comes first, since both ways work on the path its ArchiveChange resolved and
 * locked and on the reader it opened. The copying way takes the entries out of the reader, so that
 * reader cannot serve a second rewrite.
 */
#include "ArchiveRewrite.h"

#include "ArchiveChange.h"
#include "ReadCommon.h"
#include "EntryCopier.h"
#include "ZipEngine.h"
#include "read/ArchiveReader.h"
#include "write/ArchiveWriter.h"
#include "write/TempArchive.h"
#include "write/UndoJournal.h"
#include "write/ZipFormat.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::engine::ops {

int openForChange(TZipEngine& engine, ArchiveChange& change, read::ArchiveReader& reader)
{
    if (const int rc = change.begin(engine); rc != ZR_OK)
        return rc;
    if (!change.exists())
        return ZR_NOT_FOUND;
    // Opened only to learn whether writing is allowed, before any reading; O_NONBLOCK keeps a FIFO
    // under this name from hanging the call.
    const int fd = ::open(change.path().c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        engine.setSystemError(errno);
        return write::resultFromErrno(errno);
    }
    ::close(fd);
    return reader.open(change.path(), openOptions(engine));
}

int rewriteArchive(TZipEngine& engine, const ArchiveChange& change, read::ArchiveReader& reader,
                   const std::vector<std::size_t>& kept, const std::string& comment)
{
    write::TempArchive temp;
    if (const int rc = temp.prepare(change.path(), engine.TempPath); rc != ZR_OK)
        return rc;
    write::ArchiveWriter writer;
    int rc = writer.create(temp.path());
    // The reader's entries are not needed again: the new directory is made of them.
    std::vector<ZipEntry> entries = reader.takeEntries();
    if (rc == ZR_OK)
        rc = copyTakenEntries(reader, entries, kept, writer, [&engine] { return engine.checkAbort(); });
    if (rc == ZR_OK)
        rc = writer.finish(entries, comment);
    if (rc != ZR_OK) {
        engine.setSystemError(writer.lastErrno());
        writer.abandon();
        return rc;
    }
    reader.close();
    rc = temp.commit(change.ownership());
    engine.raiseSafetyNotes(temp.notes());
    return rc;
}

int rewriteDirectory(TZipEngine& engine, const ArchiveChange& change, read::ArchiveReader& reader,
                     const std::string& comment)
{
    // The offsets below are positions in a single file, so a split set is refused before anything
    // is written.
    if (reader.layout().volumeCount != 1)
        return ZR_NOT_MULTIDISK;
    struct stat st {};
    if (::stat(change.path().c_str(), &st) != 0)
        return write::resultFromErrno(errno);
    const auto size = static_cast<uint64_t>(st.st_size);
    // The new directory goes where the old one starts, unless an entry lies after that.
    uint64_t at = reader.layout().centralDirOffset;
    // With the directory at 900 in a 1000-byte file, an entry at 950 moves `at` to 1000: the new
    // directory is appended and the journal's range is empty.
    for (const ZipEntry& e : reader.entries()) {
        if (e.localHeaderOffset >= at)
            at = size;
    }
    write::UndoJournal journal;
    // The journal must cover the bytes from `at` to the end before the writer opens the file
    // there.
    if (const int rc = journal.begin(change.path(), {{at, size - at}}); rc != ZR_OK)
        return rc;
    write::ArchiveWriter writer;
    writer.setBeforeSync([&journal] {
        (void)journal.seal();   // without room for it, the record serves unsealed
        return 0;
    });
    int rc = writer.openForAppend(change.path(), at);
    if (rc == ZR_OK)
        rc = writer.finish(reader.entries(), comment);
    if (rc != ZR_OK) {
        engine.setSystemError(writer.lastErrno());
        writer.abandon();
        // The caller gets the writer's failure, whatever the rollback gives.
        journal.rollBack();   // when it cannot, the next command does
        return rc;
    }
    return journal.commit();
}

} // namespace quorvane::engine::ops
