#include "DurableFiles.h"

#include "WriteBudget.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quorvane::engine::write {

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

int syncPath(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int rc = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems do not sync folders; there is nothing more to do on those.
    return rc == EINVAL || rc == EROFS ? 0 : rc;
}

} // namespace

int syncFolder(const std::string& folder)
{
    return syncPath(folder, O_RDONLY | O_DIRECTORY);
}

int syncFile(const std::string& path)
{
    return syncPath(path, O_RDONLY);
}

bool writeAllAt(int fd, const void* data, std::size_t size, uint64_t offset)
{
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const std::size_t allowed = takeWriteBudget(size);
        if (allowed == 0) {
            reportWriteCut();
            errno = ENOSPC;
            return false;
        }
        const ssize_t n = ::pwrite(fd, p, allowed, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<uint64_t>(n);
    }
    return true;
}

std::string followLinks(const std::string& path)
{
    std::string current = path;
    std::vector<char> target(PATH_MAX + 1);
    // As many links as the kernel follows before it gives up (ELOOP).
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size() - 1);
        if (n <= 0)
            return current;
        std::string next(target.data(), static_cast<std::size_t>(n));
        if (next[0] != '/') {
            const auto slash = current.find_last_of('/');
            if (slash != std::string::npos)
                next = current.substr(0, slash + 1) + next;
        }
        current = next;
    }
    return path;   // a loop: the caller's operations fail on it as the kernel says
}

FileOwnership ownershipOf(const std::string& path)
{
    FileOwnership ownership;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        ownership.mode = st.st_mode & 07777;
        ownership.uid = st.st_uid;
        ownership.gid = st.st_gid;
        ownership.existing = true;
        return ownership;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ownership.mode = 0666 & ~mask;
    return ownership;
}

int applyOwnership(int fd, const FileOwnership& ownership)
{
    if (ownership.existing) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && (st.st_uid != ownership.uid || st.st_gid != ownership.gid)) {
            // Only root may give a file away; anyone may pass it to a group of their own.
            // When neither works the file stays the writer's, with the archive's mode.
            if (::fchown(fd, ownership.uid, ownership.gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), ownership.gid) != 0) {
            }
        }
    }
    // After the owner change, which clears the set-id bits.
    return ::fchmod(fd, ownership.mode) == 0 ? 0 : errno;
}

} // namespace quorvane::engine::write
