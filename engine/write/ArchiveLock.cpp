#include "ArchiveLock.h"

#include "OwnedFiles.h"
#include "ResultCodes.h"
#include "ZipFormat.h"

#include <cerrno>
#include <dirent.h>
#include <vector>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quorvane::engine::write {

namespace {

enum class Held { Yes, Busy, ByAReader, Failed };

// A write lock of the open file description on the archive. Only a descriptor open for
// writing can take it; a reader can still hold a read lock against it, which is told
// apart (ByAReader) so that it never keeps the owner from writing.
Held lockArchive(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    int rc;
    do
        rc = ::fcntl(fd, F_OFD_SETLK, &lock);
    while (rc != 0 && errno == EINTR);
    if (rc == 0)
        return Held::Yes;
    if (errno != EAGAIN && errno != EACCES)
        return Held::Failed;
    struct flock other {};
    other.l_type = F_WRLCK;
    other.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_GETLK, &other) == 0 && other.l_type == F_RDLCK)
        return Held::ByAReader;
    return Held::Busy;
}

// This user's own lock for the archive `st`: a file in the private state folder, which
// nobody else can open, so no reader can hold it. It is removed by its holder before it
// lets go, so a taker checks that the name still leads to the file it locked.
// The descriptor, -1 (errno EWOULDBLOCK) when another run of this user holds it, or -2
// when there is no state folder (the archive's lock alone then).
int lockOwn(const struct stat& st, int& folderFd, std::string& name)
{
    folderFd = openStateFolder("locks");
    if (folderFd < 0)
        return -2;
    name = std::to_string(static_cast<unsigned long long>(st.st_dev)) + "-" +
           std::to_string(static_cast<unsigned long long>(st.st_ino));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::openat(folderFd, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0)
            break;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(fd);
            ::close(folderFd);
            folderFd = -1;
            errno = err;
            return err == EWOULDBLOCK ? -1 : -2;
        }
        struct stat locked {}, named {};
        if (::fstat(fd, &locked) == 0 && ::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            locked.st_ino == named.st_ino && locked.st_dev == named.st_dev)
            return fd;
        ::close(fd);   // its holder removed it meanwhile: take the new one
    }
    ::close(folderFd);
    folderFd = -1;
    return -2;
}

// Lock files of runs that stopped before they let go (a crash, a failed removal) name
// archives that may be gone: any that nobody holds is removed, as its holder would.
void sweepOwnLocks(int folderFd, const std::string& mine)
{
    std::vector<std::string> names;
    if (DIR* dir = ::fdopendir(::dup(folderFd))) {
        while (const dirent* d = ::readdir(dir)) {
            if (d->d_name[0] != '.' && mine != d->d_name)
                names.emplace_back(d->d_name);
        }
        ::closedir(dir);
    }
    for (const std::string& name : names) {
        const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat locked {}, named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &locked) == 0 && S_ISREG(locked.st_mode) &&
            ::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == locked.st_ino)
            ::unlinkat(folderFd, name.c_str(), 0);
        ::close(fd);
    }
}

} // namespace

int ArchiveLock::acquire(const std::string& path, bool wait, int waitSeconds)
{
    release();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
    auto mayWait = [&] { return wait && (waitSeconds <= 0 || std::chrono::steady_clock::now() < deadline); };
    for (;;) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) {
            if (errno == ENOENT)
                return ZR_NOT_FOUND;
            return errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY ? ZR_ACCESS
                                                                                            : resultFromErrno(errno);
        }
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            return ZR_ACCESS;
        }
        // This user's own lock first (a reader cannot hold it), then the archive's (which
        // other users' writers take too).
        int ownFolder = -1;
        std::string ownName;
        int own = lockOwn(held, ownFolder, ownName);
        while (own == -1 && mayWait()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            own = lockOwn(held, ownFolder, ownName);
        }
        if (own == -1) {
            ::close(fd);
            return ZR_BUSY;
        }
        Held state = lockArchive(fd);
        while (state == Held::Busy && mayWait()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            state = lockArchive(fd);
        }
        m_fd = fd;
        m_ownFd = own;
        m_ownFolderFd = ownFolder;
        m_ownName = ownName;
        if (state == Held::Busy || state == Held::Failed) {
            const int err = errno;
            release();
            return state == Held::Busy ? ZR_BUSY : resultFromErrno(err);
        }
        struct stat named {};
        if (::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            if (m_ownFolderFd >= 0)
                sweepOwnLocks(m_ownFolderFd, m_ownName);
            return ZR_OK;
        }
        // The writer before us put a new file in its place: lock that one.
        release();
    }
}

void ArchiveLock::release()
{
    if (m_ownFd >= 0) {
        // Removed while still held: a taker that opened it meanwhile sees it went.
        ::unlinkat(m_ownFolderFd, m_ownName.c_str(), 0);
        ::close(m_ownFd);
        m_ownFd = -1;
    }
    for (int* fd : {&m_fd, &m_ownFolderFd}) {
        if (*fd >= 0)
            ::close(*fd);   // closing the descriptor releases its lock
        *fd = -1;
    }
    m_ownName.clear();
}

} // namespace quorvane::engine::write
