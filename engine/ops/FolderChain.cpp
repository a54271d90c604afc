#include "FolderChain.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace quorvane::engine::ops {

namespace {

// Folders below this depth are opened for the moment only, so that a path of
// thousands of parts cannot use up the process's descriptors.
constexpr std::size_t kMaxOpenDepth = 64;

int openDirectory(int parent, const char* part)
{
    return ::openat(parent, part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Opens (making when asked) the folder `part` inside `parent`, never through a symbolic
// link; `made` tells whether this call made it. Returns 0 or an errno.
int openPart(int parent, const char* part, bool create, bool likelyThere, FileDescriptor& out, bool& made)
{
    made = false;
    int next = likelyThere || !create ? openDirectory(parent, part) : -1;
    // Extracting mostly makes new folders: making it first spares a failed open each.
    if (next < 0 && create && (!likelyThere || errno == ENOENT)) {
        if (::mkdirat(parent, part, 0777) == 0)
            made = true;
        else if (errno != EEXIST)
            return errno;
        next = openDirectory(parent, part);
    }
    if (next < 0) {
        const int err = errno;
        struct stat st {};
        if (err == ENOTDIR && ::fstatat(parent, part, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
            return ELOOP;
        return err;
    }
    out.reset(next);
    return 0;
}

} // namespace

int FolderChain::open(const std::vector<std::string>& parts, std::size_t count, bool create, int& fd, bool likelyThere,
                      const std::function<void(std::size_t)>& made)
{
    std::size_t same = 0;
    while (same < count && same < m_openParts.size() && m_openParts[same] == parts[same])
        ++same;
    m_openParts.resize(same);
    m_openFolders.resize(same);
    const std::size_t kept = std::min(count, kMaxOpenDepth);
    m_madeLast = false;
    bool madeNow = false;
    for (std::size_t i = same; i < kept; ++i) {
        FileDescriptor next;
        const int parent = i == 0 ? m_root : m_openFolders[i - 1].get();
        if (const int err = openPart(parent, parts[i].c_str(), create, likelyThere, next, madeNow); err != 0)
            return err;
        if (madeNow && made)
            made(i + 1);
        m_madeLast = i + 1 == count && madeNow;
        m_openFolders.push_back(std::move(next));
        m_openParts.push_back(parts[i]);
    }
    fd = kept == 0 ? m_root : m_openFolders[kept - 1].get();
    if (kept == count)
        return 0;
    FileDescriptor current(::dup(fd));
    if (current.get() < 0)
        return errno;
    for (std::size_t i = kept; i < count; ++i) {
        FileDescriptor next;
        if (const int err = openPart(current.get(), parts[i].c_str(), create, likelyThere, next, madeNow); err != 0)
            return err;
        if (madeNow && made)
            made(i + 1);
        m_madeLast = i + 1 == count && madeNow;
        current = std::move(next);
    }
    m_deepFolder = std::move(current);
    fd = m_deepFolder.get();
    return 0;
}

} // namespace quorvane::engine::ops
