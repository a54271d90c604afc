/*
 * Walks a path one component at a time, opening each relative to the descriptor of the one before,
 * so that renaming or replacing a folder already passed cannot redirect the rest of the walk. A
 * missing component goes to makeFolderAt, a refused link to an ownership test. The caller's
 * descriptor is assigned only once everything has succeeded.
 */
#include "DestinationFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::engine::ops {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// A symbolic link the user may have made: theirs or root's.
bool trustedLink(int parent, const char* name)
{
    struct stat st {};
    return ::fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode) &&
           (st.st_uid == ::geteuid() || st.st_uid == 0);
}

} // namespace

int makeFolderAt(int parent, const std::string& name, FileDescriptor& out)
{
    if (::mkdirat(parent, name.c_str(), 0777) != 0)
        return errno;
    FileDescriptor made(::openat(parent, name.c_str(), kFolderFlags | O_NOFOLLOW));
    if (made.get() < 0)
        return errno;   // ELOOP: already a link
    // Asks the open descriptor, not the name, so the owner tested is that of the very folder
    // handed back.
    struct stat st {};
    if (::fstat(made.get(), &st) != 0)
        return errno;
    if (st.st_uid != ::geteuid())
        return EPERM;   // someone else's folder in place of ours
    out = std::move(made);
    return 0;
}

int openDestination(const std::string& path, FileDescriptor& out)
{
    if (path.empty())
        return ENOENT;
    FileDescriptor current(::open(path[0] == '/' ? "/" : ".", kFolderFlags));
    if (current.get() < 0)
        return errno;
    std::size_t at = 0;
    while (at < path.size()) {
        std::size_t end = path.find('/', at);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(at, end - at);
        at = end + 1;
        // For "/a//./b/" only "a" and "b" are opened; ".." is not filtered and is opened like a
        // name.
        if (part.empty() || part == ".")
            continue;
        FileDescriptor next(::openat(current.get(), part.c_str(), kFolderFlags | O_NOFOLLOW));
        if (next.get() < 0 && errno == ENOENT) {
            const int err = makeFolderAt(current.get(), part, next);
            if (err == EEXIST)   // made by another program just now: taken as it is found
                next.reset(::openat(current.get(), part.c_str(), kFolderFlags | O_NOFOLLOW));
            else if (err != 0)
                return err;
        }
        if (next.get() < 0) {
            const int err = errno;
            // O_NOFOLLOW with O_DIRECTORY may report a link as ELOOP or ENOTDIR. A plain file
            // gives ENOTDIR too and is turned away by the S_ISLNK test.
            if ((err != ELOOP && err != ENOTDIR) || !trustedLink(current.get(), part.c_str()))
                return err;
            next.reset(::openat(current.get(), part.c_str(), kFolderFlags));
            if (next.get() < 0)
                return errno;
        }
        current = std::move(next);
    }
    out = std::move(current);
    return 0;
}

} // namespace quorvane::engine::ops
