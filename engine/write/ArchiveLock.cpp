#include "ArchiveLock.h"

#include "OwnedFiles.h"
#include "ResultCodes.h"
#include "ZipFormat.h"

#include <cerrno>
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

// This user's own lock for the archive `st`, in the private state folder: nobody else
// can open it, so no reader can hold it. -1 (errno EWOULDBLOCK when another run of this
// user holds it).
int lockOwn(const struct stat& st)
{
    const int folder = openStateFolder("locks");
    if (folder < 0)
        return -2;   // no state folder: the archive's lock alone
    const std::string name = std::to_string(static_cast<unsigned long long>(st.st_dev)) + "-" +
                             std::to_string(static_cast<unsigned long long>(st.st_ino));
    const int fd = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    ::close(folder);
    if (fd < 0)
        return -2;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return err == EWOULDBLOCK ? -1 : -2;
    }
    return fd;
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
        int own = lockOwn(held);
        while (own == -1 && mayWait()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            own = lockOwn(held);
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
        if (state == Held::Busy || state == Held::Failed) {
            const int err = errno;
            ::close(fd);
            if (own >= 0)
                ::close(own);
            return state == Held::Busy ? ZR_BUSY : resultFromErrno(err);
        }
        struct stat named {};
        if (::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            m_fd = fd;
            m_ownFd = own;
            return ZR_OK;
        }
        // The writer before us put a new file in its place: lock that one.
        ::close(fd);
        if (own >= 0)
            ::close(own);
    }
}

void ArchiveLock::release()
{
    for (int* fd : {&m_fd, &m_ownFd}) {
        if (*fd >= 0)
            ::close(*fd);   // closing the descriptor releases its lock
        *fd = -1;
    }
}

} // namespace quorvane::engine::write
