#pragma once
// What every operation that changes an archive does around its work, so that a change
// keeps the old archive or makes the new one whatever stops it, and two writers never
// lose each other's change:
//  - the archive's real file is changed (symbolic links followed; the link stays);
//  - an exclusive lock is held on it for the whole change (ZR_BUSY when another program
//    is changing it, or a wait for it when the engine's WaitForLock is set);
//  - under that lock, a change an earlier run left unfinished is finished or undone
//    first (only when it is this user's own and matches the archive as it is), and that
//    run's temporary files are removed;
//  - the file's mode and owner are known, for a new file that takes its place.

#include "ZipEngine.h"
#include "read/FileOverlay.h"
#include "write/ArchiveLock.h"
#include "write/DurableFiles.h"

#include <memory>
#include <string>

namespace quorvane::engine::ops {

class ArchiveChange {
public:
    // For the engine's ZipFileName. A missing archive is no failure (exists() says so):
    // it is made by the change (TempArchive only puts it at its name when no other file
    // took the name meanwhile).
    int begin(TZipEngine& engine);
    // The file to read and change.
    const std::string& path() const { return m_path; }
    bool exists() const { return m_exists; }
    const write::FileOwnership& ownership() const { return m_ownership; }

private:
    std::string m_path;
    bool m_exists = false;
    write::FileOwnership m_ownership;
    write::ArchiveLock m_lock;
};

// For an operation that only reads: the archive as it was before a change in place of
// this user's that has not finished (null: read the file as it is). Nothing is written.
std::shared_ptr<const read::FileOverlay> oldStateForReading(const TZipEngine& engine);

} // namespace quorvane::engine::ops
