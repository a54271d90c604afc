#pragma once
// An exclusive lock on an archive for the whole length of a change, so that a second
// writer, in this program or another run of it, is told instead of having its change
// silently lost. It is a write lock of the open file description (F_OFD_SETLK), taken on
// a descriptor open for writing, so that only someone who may change the archive can
// hold it. A reader may still hold a read lock against it; the writer then goes on under
// its user's own lock (a file in the private state folder, which every writer of this
// user also holds), so that no reader can keep the owner from writing. Readers take no
// lock and are never blocked.
//
// A writer that replaces the archive by a new file (a rename) leaves its lock on the old
// file; acquire() therefore checks, once it holds the lock, that the name still leads to
// the locked file, and locks the new one otherwise.

#include <string>

namespace quorvane::engine::write {

class ArchiveLock {
public:
    ArchiveLock() = default;
    ~ArchiveLock() { release(); }
    ArchiveLock(const ArchiveLock&) = delete;
    ArchiveLock& operator=(const ArchiveLock&) = delete;

    // Locks the file at `path` (links already followed). ZR_OK; ZR_BUSY when another
    // holder has it and `wait` is false (or `waitSeconds`, when above 0, passed first);
    // ZR_NOT_FOUND when there is no such file; ZR_ACCESS when it cannot be written;
    // another result code when it cannot be opened.
    int acquire(const std::string& path, bool wait, int waitSeconds = 0);
    bool held() const { return m_fd >= 0; }
    void release();

private:
    int m_fd = -1;      // the archive, with its write lock (or a reader's read lock in the way)
    int m_ownFd = -1;   // this user's own lock for it
    int m_ownFolderFd = -1;
    std::string m_ownName;
};

} // namespace quorvane::engine::write
