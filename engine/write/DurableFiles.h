#pragma once
// Small file-system steps that every change of an archive shares: syncing a folder after
// a name in it changed, following symbolic links to the file that really changes, and
// keeping a file's mode and owner when a new file takes its place.

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

namespace quorvane::engine::write {

// The folder part of a path ("." when it has none, "/" for a file in the root).
std::string folderOf(const std::string& path);
// The last part of a path.
std::string baseOf(const std::string& path);

// Makes the names in `folder` durable (a rename, a new or a removed file). 0 or errno.
int syncFolder(const std::string& folder);
// Makes the data of the file at `path` durable. 0 or errno.
int syncFile(const std::string& path);

// Writes all of `data` at `offset` (EINTR and short writes taken care of). A test's
// write budget (WriteBudget.h) applies. False with errno set.
bool writeAllAt(int fd, const void* data, std::size_t size, uint64_t offset);

// The path of the file that `path` leads to: symbolic links are followed, a dangling
// last link included (a new archive is made where it points). Paths that are no links
// come back unchanged.
std::string followLinks(const std::string& path);

// Mode and owner of an archive, for the new file that replaces it.
struct FileOwnership {
    mode_t mode = 0644;
    uid_t uid = static_cast<uid_t>(-1);
    gid_t gid = static_cast<gid_t>(-1);
    bool existing = false;   // taken from a file; otherwise the mode a new file gets (0666 less the umask)
};
FileOwnership ownershipOf(const std::string& path);
// Gives the open file `fd` that mode and, where this process may, that owner and group.
// 0 or errno (of the mode change: owners are kept on a best-effort basis).
int applyOwnership(int fd, const FileOwnership& ownership);

} // namespace quorvane::engine::write
