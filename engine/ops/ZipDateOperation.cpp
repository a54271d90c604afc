// UpdateZipDate: the archive file takes the modification time of its newest entry.
#include "Operations.h"

#include "ArchiveChange.h"
#include "ReadCommon.h"
#include "read/ArchiveReader.h"
#include "write/DurableFiles.h"
#include "write/ZipFormat.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace quorvane::engine::ops {

// Reads the archive's directory, takes the largest mtime among its entries and stamps it on the
// file, then syncs. A failed sync is reported although the new time is already set.
int updateZipDate(TZipEngine& engine)
{
    ArchiveChange change;
    if (const int rc = change.begin(engine); rc != ZR_OK)
        return rc;
    if (!change.exists())
        return ZR_NOT_FOUND;
    read::ArchiveReader reader;
    read::OpenOptions options = openOptions(engine);
    if (const int rc = reader.open(change.path(), options); rc != ZR_OK)
        return rc;
    bool found = false;
    int64_t newest = 0;
    for (const auto& e : reader.entries()) {
        if (e.isDirectory())
            continue;
        // The flag admits the first file whatever its time: with mtimes -50 and -20, newest goes
        // from 0 to -50, then -20.
        if (!found || e.mtime > newest)
            newest = e.mtime;
        found = true;
    }
    // An archive that is empty or holds only directories keeps its date.
    if (!found)
        return ZR_NO_DATE;
    // UTIME_OMIT leaves the access time as it is; the modification time is set in whole seconds.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(newest), 0}};
    if (::utimensat(AT_FDCWD, change.path().c_str(), times, 0) != 0) {
        engine.setSystemError(errno);
        return write::resultFromErrno(errno);
    }
    // The new date is on the disk before success is reported.
    if (const int err = write::syncFile(change.path()); err != 0) {
        engine.setSystemError(err);
        return write::resultFromErrno(err);
    }
    return ZR_OK;
}

} // namespace quorvane::engine::ops
