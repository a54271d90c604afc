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
    std::vector<std::string> notes;
    const int rc = m_lock.acquire(m_path, engine.WaitForLock, engine.WaitForLockSeconds);
    m_exists = rc != ZR_NOT_FOUND;
    if (rc != ZR_OK && rc != ZR_NOT_FOUND) {
        engine.setSystemError(errno);
        return rc;
    }
    // What earlier runs left is dealt with only by a holder of the lock (or, for an
    // archive not there yet, by the one run that makes it: a split set's staging folder
    // has its own lock).
    int recovered = write::SplitStaging::recover(m_path, notes);
    if (recovered == ZR_OK && !m_exists && m_lock.acquire(m_path, false) == ZR_OK)
        m_exists = true;   // a committed split set was just put in place
    if (recovered == ZR_OK && m_exists) {
        write::TempArchive::removeStale(m_path, engine.TempPath);
        recovered = write::UndoJournal::recover(m_path, notes);
    }
    engine.raiseSafetyNotes(notes);
    if (recovered != ZR_OK) {
        engine.setSystemError(errno);
        return recovered;
    }
    m_ownership = write::ownershipOf(m_path);
    return ZR_OK;
}

void ArchiveChange::lockNew(TZipEngine& engine)
{
    m_lock.acquire(m_path, false);
    std::vector<std::string> notes;
    write::UndoJournal::forgetStale(m_path, notes);
    engine.raiseSafetyNotes(notes);
}

std::shared_ptr<const read::FileOverlay> oldStateForReading(const TZipEngine& engine)
{
    if (engine.ZipFileName.empty())
        return nullptr;
    return write::UndoJournal::oldState(write::followLinks(engine.ZipFileName));
}

} // namespace quorvane::engine::ops
