/*
 * Builds the new archive under a locked temporary name and renames it over the target once it is
 * finished. prepare() makes the file and keeps its descriptor, the caller fills the file at
 * path(), and commit() sets mode and owner, renames and syncs the folder. A commit that fails
 * keeps the temporary name in m_temp, so discard() or the destructor still removes the file. The
 * lock on the open descriptor links one run to the next: removeStale() deletes a leftover only
 * when it can take that lock itself.
 */
#include "TempArchive.h"

#include "ResultCodes.h"
#include "UndoJournal.h"
#include "VolumeOutput.h"
#include "ZipFormat.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quorvane::engine::write {

namespace {

constexpr const char* kTempMark = ".qz-";
constexpr std::size_t kRandomPart = 6;   // mkstemp's XXXXXX

bool copyFile(const std::string& from, int out)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    bool ok = true;
    std::vector<char> buffer(1 << 20);
    uint64_t at = 0;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            break;
        if (n < 0 || !writeAllAt(out, buffer.data(), static_cast<std::size_t>(n), at)) {
            ok = false;
            break;
        }
        at += static_cast<uint64_t>(n);
    }
    // commit() reads errno after a false return, so the value from the failed read or write is
    // kept across close().
    const int err = errno;
    ::close(in);
    if (ok && ::fdatasync(out) != 0)
        return false;
    errno = err;
    return ok;
}

} // namespace

int makeLockedTemp(const std::string& folder, const std::string& base, std::string& out)
{
    std::string templ = folder + "/." + base + kTempMark + "XXXXXX";
    const int fd = ::mkostemp(templ.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    ::flock(fd, LOCK_EX | LOCK_NB);
    out = templ;
    return fd;
}

bool isTempNameOf(const std::string& name, const std::string& base)
{
    // For the base "a.zip" the prefix ".a.zip.qz-" has 10 characters, so only names of exactly 16
    // pass. A split staging folder such as ".a.zip.qz-split-Ab12Cd" has 12 characters after the
    // mark and is therefore not taken for a temporary file.
    const std::string prefix = "." + base + kTempMark;
    if (name.size() != prefix.size() + kRandomPart || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

int renameNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only these two errors lead to the fallback. Others go back as they are, because commit()
    // acts on EXDEV and EEXIST by value.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: a second name, then the first one goes.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    ::unlink(from.c_str());
    return 0;
}

TempArchive::~TempArchive()
{
    discard();
}

int TempArchive::prepare(const std::string& target, const std::string& tempFolder)
{
    discard();
    m_target = target;
    const std::string folder = tempFolder.empty() ? folderOf(target) : tempFolder;
    m_lockFd = makeLockedTemp(folder, baseOf(target), m_temp);
    if (m_lockFd < 0)
        return errno == ENOSPC || errno == EDQUOT ? ZR_DISK_FULL : ZR_TEMP_FILE;
    return ZR_OK;
}

int TempArchive::commit(const FileOwnership& ownership)
{
    if (m_temp.empty())
        return ZR_TEMP_FILE;
    std::string finished = m_temp;
    int err = applyOwnership(m_lockFd, ownership);
    if (err == 0) {
        // A target that existed is replaced by a plain rename. One that did not must not overwrite
        // a file that appeared since prepare(), so that case fails with EEXIST, which becomes
        // ZR_BUSY below.
        err = ownership.existing ? (std::rename(finished.c_str(), m_target.c_str()) == 0 ? 0 : errno)
                                 : renameNoReplace(finished, m_target);
    }
    if (err == EXDEV) {
        // The temporary folder is on another file system: copy next to the target first
        // so that the final step is still a rename.
        std::string near;
        const int nearFd = makeLockedTemp(folderOf(m_target), baseOf(m_target), near);
        if (nearFd < 0)
            return resultFromErrno(errno);
        err = copyFile(finished, nearFd) ? applyOwnership(nearFd, ownership) : errno;
        if (err == 0) {
            err = ownership.existing ? (std::rename(near.c_str(), m_target.c_str()) == 0 ? 0 : errno)
                                     : renameNoReplace(near, m_target);
        }
        if (err != 0)
            ::unlink(near.c_str());
        ::close(nearFd);
        // The copy now has the target's name, so the first temporary in the other folder is
        // removed and its lock released. After a failure it stays until discard() or the
        // destructor.
        if (err == 0)
            discard();
    }
    if (err == EEXIST)
        return ZR_BUSY;   // another program made the archive meanwhile
    if (err != 0)
        return resultFromErrno(err);
    // A new file has the archive's name now: nothing an earlier run left for a file
    // there is to be applied to it.
    UndoJournal::forgetStale(m_target, m_notes);
    // The file no longer goes by this name. Were it kept, the destructor would unlink whatever
    // carries the name by then.
    m_temp.clear();
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
    err = syncFolder(folderOf(m_target));
    return err == 0 ? ZR_OK : resultFromErrno(err);
}

void TempArchive::discard()
{
    // The name goes before the descriptor is closed, so the lock is held for as long as the file
    // can be found.
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

void TempArchive::removeStale(const std::string& target, const std::string& tempFolder)
{
    const std::string base = baseOf(target);
    std::vector<std::string> folders{folderOf(target)};
    if (!tempFolder.empty() && tempFolder != folders[0])
        folders.push_back(tempFolder);
    for (const std::string& folder : folders) {
        const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd < 0)
            continue;
        // The names are collected first and removed afterwards, so the folder does not change
        // while readdir() walks it. The stream gets a duplicate descriptor because closedir()
        // closes it, and dirFd is still needed for the openat() and unlinkat() calls below.
        std::vector<std::string> stale;
        if (DIR* dir = ::fdopendir(::dup(dirFd))) {
            while (const dirent* d = ::readdir(dir)) {
                if (isTempNameOf(d->d_name, base))
                    stale.push_back(d->d_name);
            }
            ::closedir(dir);
        }
        for (const std::string& name : stale) {
            // Only this user's regular files that nobody else may change: a link, a FIFO
            // or another user's file of that name is never opened through or removed.
            const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
            if (fd < 0)
                continue;
            struct stat st {}, named {};
            // A writer still at work holds the lock; the name must still lead to this file.
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0 &&
                ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                ::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == st.st_dev &&
                named.st_ino == st.st_ino)
                ::unlinkat(dirFd, name.c_str(), 0);
            ::close(fd);
        }
        ::close(dirFd);
    }
}

} // namespace quorvane::engine::write
