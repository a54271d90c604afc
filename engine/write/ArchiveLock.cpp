#include "ArchiveLock.h"

#include "ResultCodes.h"
#include "ZipFormat.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quorvane::engine::write {

namespace {

// A write lock of the open file description: only a descriptor open for writing can
// take it, so a reader cannot hold a writer off.
int tryLock(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    int rc;
    do
        rc = ::fcntl(fd, F_OFD_SETLK, &lock);
    while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

} // namespace

int ArchiveLock::acquire(const std::string& path, bool wait, int waitSeconds)
{
    release();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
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
        int err = tryLock(fd);
        while ((err == EAGAIN || err == EACCES) && wait &&
               (waitSeconds <= 0 || std::chrono::steady_clock::now() < deadline)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            err = tryLock(fd);
        }
        if (err != 0) {
            ::close(fd);
            return err == EAGAIN || err == EACCES ? ZR_BUSY : resultFromErrno(err);
        }
        struct stat named {};
        if (::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            m_fd = fd;
            return ZR_OK;
        }
        // The writer before us put a new file in its place: lock that one.
        ::close(fd);
    }
}

void ArchiveLock::release()
{
    if (m_fd >= 0) {
        ::close(m_fd);   // closing the descriptor releases its lock
        m_fd = -1;
    }
}

} // namespace quorvane::engine::write
