// UpdateZipDate: the archive file takes the modification time of its newest entry.
#include "Operations.h"

#include "read/ArchiveReader.h"
#include "write/ZipFormat.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace quorvane::engine::ops {

int updateZipDate(TZipEngine& engine)
{
    read::ArchiveReader reader;
    read::OpenOptions options;
    options.engine = &engine;
    if (engine.ZipFileName.empty())
        return ZR_NOT_FOUND;
    if (const int rc = reader.open(engine.ZipFileName, options); rc != ZR_OK)
        return rc;
    bool found = false;
    int64_t newest = 0;
    for (const auto& e : reader.entries()) {
        if (e.isDirectory())
            continue;
        if (!found || e.mtime > newest)
            newest = e.mtime;
        found = true;
    }
    if (!found)
        return ZR_NO_DATE;
    const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(newest), 0}};
    if (::utimensat(AT_FDCWD, engine.ZipFileName.c_str(), times, 0) != 0) {
        engine.setSystemError(errno);
        return write::resultFromErrno(errno);
    }
    return ZR_OK;
}

} // namespace quorvane::engine::ops
