/*
 * Opens files and folders that must belong to this user alone, and tells whether two descriptors
 * led to the same file. Owner, type and mode are checked with fstat on the open descriptor, not on
 * the name, so a name exchanged in between cannot change the answer. The openOwned functions hand
 * out a descriptor only with Trust::Ours and otherwise leave fd at -1. openStateFolder goes down
 * from the user's state base one level at a time, and makes missing levels only when `create` is
 * set.
 */
#include "OwnedFiles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace quorvane::engine::write {

// An inode number can be used again after its file is deleted, so the file handle and the birth
// time must agree too. Either is compared only when both sides have it.
bool FileIdentity::sameFileAs(const FileIdentity& other) const
{
    if (dev != other.dev || ino != other.ino)
        return false;
    if (handleBytes != 0 && other.handleBytes != 0 &&
        (handleType != other.handleType || handleBytes != other.handleBytes ||
         std::memcmp(handle, other.handle, handleBytes) != 0))
        return false;
    // Two zeros mean that the birth time is unknown.
    const bool born = birthSeconds != 0 || birthNanoseconds != 0;
    const bool otherBorn = other.birthSeconds != 0 || other.birthNanoseconds != 0;
    return !(born && otherBorn && (birthSeconds != other.birthSeconds || birthNanoseconds != other.birthNanoseconds));
}

// Only a failing fstat makes this false. File systems may lack handles or birth times; those
// fields then stay zero, which sameFileAs takes as unknown.
bool identityOf(int fd, FileIdentity& out)
{
    out = FileIdentity{};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    out.dev = static_cast<uint64_t>(st.st_dev);
    out.ino = static_cast<uint64_t>(st.st_ino);
    alignas(struct file_handle) uint8_t buffer[sizeof(struct file_handle) + sizeof out.handle];
    auto* handle = reinterpret_cast<struct file_handle*>(buffer);
    // Tells the kernel how much room there is; on success it holds the length used.
    handle->handle_bytes = sizeof out.handle;
    int mountId = 0;
    if (::name_to_handle_at(fd, "", handle, &mountId, AT_EMPTY_PATH) == 0 && handle->handle_bytes <= sizeof out.handle) {
        out.handleType = handle->handle_type;
        out.handleBytes = handle->handle_bytes;
        std::memcpy(out.handle, handle->f_handle, handle->handle_bytes);
    }
    struct statx sx {};
    // statx can succeed without a birth time, so the mask must be tested as well.
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME)) {
        out.birthSeconds = sx.stx_btime.tv_sec;
        out.birthNanoseconds = sx.stx_btime.tv_nsec;
    }
    return true;
}

Trust openOwnedFile(int dirFd, const std::string& name, int flags, mode_t mode, int& fd, struct stat& st)
{
    // O_NONBLOCK keeps a FIFO from blocking the open before its type is checked. `flags` take
    // effect before the checks below, so O_TRUNC would empty a file not yet known to be ours.
    fd = ::openat(dirFd, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT)
            return Trust::Missing;
        // A link (ELOOP), or a name this user may not open: not ours.
        return errno == ELOOP || errno == EACCES || errno == EPERM || errno == ENXIO || errno == EISDIR ? Trust::Foreign
                                                                                                          : Trust::Failed;
    }
    if (::fstat(fd, &st) != 0) {
        // close() may change errno, and the caller needs the one from fstat.
        const int err = errno;
        ::close(fd);
        fd = -1;
        errno = err;
        return Trust::Failed;
    }
    // The mode must match exactly: with 0600 asked for, 0640 is Foreign. A second hard link means
    // the file can also be reached under another name.
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 07777) != mode || st.st_nlink != 1) {
        ::close(fd);
        fd = -1;
        return Trust::Foreign;
    }
    return Trust::Ours;
}

Trust openOwnedFolder(int dirFd, const std::string& name, int& fd)
{
    fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return Trust::Missing;
        // With O_DIRECTORY a link may be reported as ENOTDIR instead of ELOOP.
        return errno == ELOOP || errno == ENOTDIR || errno == EACCES || errno == EPERM ? Trust::Foreign : Trust::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        fd = -1;
        errno = err;
        return Trust::Failed;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 07777) != 0700) {
        ::close(fd);
        fd = -1;
        return Trust::Foreign;
    }
    return Trust::Ours;
}

// Looser than openOwnedFolder: others may read the folder but not write to it, so 0755 passes and
// 0775 does not.
bool folderIsPrivate(int dirFd)
{
    struct stat st {};
    return ::fstat(dirFd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0;
}

namespace {

std::string stateBase()
{
    // A relative value is passed over, since it would depend on the current folder.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/')
        return state;
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::string(home) + "/.local/state";
    return {};
}

// Opens (making it when missing) the folder `name` in `dirFd` for this user alone.
int ownFolderAt(int dirFd, const char* name, bool create)
{
    int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && create) {
        // Another process may have made the folder since the first open; the checks below apply
        // whoever made it.
        if (::mkdirat(dirFd, name, 0700) != 0 && errno != EEXIST)
            return -1;
        fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) {
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    // With `create` a folder of another mode, such as 0755, is set to 0700; without it the folder
    // is refused and left unchanged.
    if ((st.st_mode & 07777) != 0700 && (!create || ::fchmod(fd, 0700) != 0)) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

} // namespace

std::string stateFolderPath(const char* leaf)
{
    const std::string base = stateBase();
    return base.empty() ? std::string() : base + "/quorvane/" + leaf;
}

int openStateFolder(const char* leaf, bool create)
{
    const std::string base = stateBase();
    if (base.empty()) {
        errno = ENOENT;
        return -1;
    }
    // The base is the user's own (their home); when missing it is made as mkdir -p would.
    int baseFd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (baseFd < 0 && errno == ENOENT && create) {
        // For /home/u/.local/state this makes /home, /home/u, /home/u/.local and then the whole
        // path, passing over those that exist.
        for (std::size_t at = 1; at <= base.size(); ++at) {
            if (at != base.size() && base[at] != '/')
                continue;
            if (::mkdir(base.substr(0, at).c_str(), 0700) != 0 && errno != EEXIST)
                return -1;
        }
        baseFd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (baseFd < 0)
        return -1;
    // The base itself may be a link, but neither of the two levels below it.
    const int program = ownFolderAt(baseFd, "quorvane", create);
    ::close(baseFd);
    if (program < 0)
        return -1;
    const int fd = ownFolderAt(program, leaf, create);
    const int err = errno;
    ::close(program);
    errno = err;
    return fd;
}

} // namespace quorvane::engine::write
