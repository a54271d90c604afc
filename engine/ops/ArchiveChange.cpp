#include "ArchiveChange.h"

#include "write/SplitStaging.h"
#include "write/TempArchive.h"
#include "write/UndoJournal.h"

#include <cerrno>

namespace quorvane::engine::ops {

int ArchiveChange::begin(TZipEngine& engine)
{
    if (engine.ZipFileName.empty())
        return ZR_NOT_FOUND;
    m_path = write::followLinks(engine.ZipFileName);
    // These look after their own runs' locks: nothing of a live run is touched.
    if (const int rc = write::SplitStaging::recover(m_path); rc != ZR_OK)
        return rc;
    write::TempArchive::removeStale(m_path, engine.TempPath);

    const int rc = m_lock.acquire(m_path, engine.WaitForLock);
    m_exists = rc != ZR_NOT_FOUND;
    if (rc != ZR_OK && rc != ZR_NOT_FOUND) {
        engine.setSystemError(errno);
        return rc;
    }
    if (m_exists) {
        if (const int undo = write::UndoJournal::recover(m_path); undo != ZR_OK)
            return undo;
    }
    m_ownership = write::ownershipOf(m_path);
    return ZR_OK;
}

void recoverBeforeReading(const TZipEngine& engine)
{
    if (engine.ZipFileName.empty())
        return;
    const std::string path = write::followLinks(engine.ZipFileName);
    if (write::SplitStaging::pending(path))
        write::SplitStaging::recover(path);
    if (write::UndoJournal::pending(path)) {
        write::ArchiveLock lock;
        if (lock.tryAcquire(path) == ZR_OK)
            write::UndoJournal::recover(path);
    }
}

} // namespace quorvane::engine::ops
