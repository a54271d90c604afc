#include "ArchiveChange.h"

#include "write/SplitStaging.h"
#include "write/TempArchive.h"
#include "write/UndoJournal.h"
#include "write/ZipFormat.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::engine::ops {

namespace {

// Whether others than the folder's owner can put names in `folder` (a sticky /tmp, a
// group folder).
bool sharedFolder(const std::string& folder)
{
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && ((st.st_mode & (S_ISVTX | S_IWGRP | S_IWOTH)) != 0 || st.st_uid != ::geteuid());
}

// The file the archive's name leads to, resolved by the kernel (so that its protection
// of links in shared folders applies); a link that another user put in a shared folder
// is not followed. ZR_OK with `path` set, or a result code with a note.
int resolveArchive(const std::string& name, std::string& path, std::vector<std::string>& notes)
{
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && st.st_uid != ::geteuid() &&
        sharedFolder(write::folderOf(name))) {
        notes.push_back(name + " is a link that another user made in a folder others can write; it was not followed.");
        return ZR_ACCESS;
    }
    const int fd = ::open(name.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            return write::resultFromErrno(errno);
        // No file yet: a new archive is made where a link of the user's own points.
        path = write::followLinks(name);
        return ZR_OK;
    }
    char real[PATH_MAX + 1];
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(proc.c_str(), real, PATH_MAX);
    ::close(fd);
    path = n > 0 && real[0] == '/' ? std::string(real, static_cast<std::size_t>(n)) : write::followLinks(name);
    return ZR_OK;
}

} // namespace

int ArchiveChange::begin(TZipEngine& engine)
{
    if (engine.ZipFileName.empty())
        return ZR_NOT_FOUND;
    {
        std::vector<std::string> refused;
        if (const int rc = resolveArchive(engine.ZipFileName, m_path, refused); rc != ZR_OK) {
            engine.raiseSafetyNotes(refused);
            return rc;
        }
    }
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

std::shared_ptr<const read::FileOverlay> oldStateForReading(const TZipEngine& engine)
{
    if (engine.ZipFileName.empty())
        return nullptr;
    return write::UndoJournal::oldState(write::followLinks(engine.ZipFileName));
}

} // namespace quorvane::engine::ops
