#include "ArchiveRewrite.h"

#include "EntryCopier.h"
#include "ZipEngine.h"
#include "read/ArchiveReader.h"
#include "write/ArchiveWriter.h"
#include "write/TempArchive.h"
#include "write/ZipFormat.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::engine::ops {

int openForChange(TZipEngine& engine, read::ArchiveReader& reader)
{
    const std::string& path = engine.ZipFileName;
    if (path.empty())
        return ZR_NOT_FOUND;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? ZR_NOT_FOUND : ZR_ACCESS;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        engine.setSystemError(errno);
        return write::resultFromErrno(errno);
    }
    ::close(fd);
    read::OpenOptions options;
    options.engine = &engine;
    options.multidisk = engine.MultidiskMode;
    return reader.open(path, options);
}

int rewriteArchive(TZipEngine& engine, read::ArchiveReader& reader, const std::vector<std::size_t>& kept,
                   const std::string& comment)
{
    write::TempArchive temp;
    if (const int rc = temp.prepare(engine.ZipFileName, engine.TempPath); rc != ZR_OK)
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
    return temp.commit();
}

int rewriteDirectory(TZipEngine& engine, read::ArchiveReader& reader, const std::string& comment)
{
    if (reader.layout().volumeCount != 1)
        return ZR_NOT_MULTIDISK;
    const uint64_t at = reader.layout().centralDirOffset;
    const std::string oldComment = reader.rawComment();
    write::ArchiveWriter writer;
    if (const int rc = writer.openForAppend(reader.path(), at); rc != ZR_OK) {
        engine.setSystemError(writer.lastErrno());
        return rc;
    }
    const int rc = writer.finish(reader.entries(), comment);
    if (rc != ZR_OK) {
        engine.setSystemError(writer.lastErrno());
        write::ArchiveWriter restore;
        if (restore.openForAppend(reader.path(), at) == ZR_OK)
            restore.finish(reader.entries(), oldComment);
    }
    return rc;
}

} // namespace quorvane::engine::ops
