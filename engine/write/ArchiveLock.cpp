#include "ArchiveLock.h"

#include "ResultCodes.h"
#include "ZipFormat.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::engine::write {

int ArchiveLock::acquire(const std::string& path, bool wait)
{
    release();
    for (;;) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            return errno == ENOENT ? ZR_NOT_FOUND : resultFromErrno(errno);
        int rc;
        do
            rc = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
        while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            const int err = errno;
            ::close(fd);
            return err == EWOULDBLOCK ? ZR_BUSY : resultFromErrno(err);
        }
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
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
        ::close(m_fd);   // closing the last descriptor of the lock releases it
        m_fd = -1;
    }
}

} // namespace quorvane::engine::write
