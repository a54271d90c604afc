#pragma once
// The folders of one path below an extraction folder, opened part by part with
// openat(O_NOFOLLOW) so that a symbolic link in the way is never followed, made when
// asked. The folders of the path used last stay open: entries of one folder follow each
// other, and the next path usually shares most of its parts, so only the parts that
// differ are opened.

#include "FileDescriptor.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace quorvane::engine::ops {

class FolderChain {
public:
    explicit FolderChain(int root) : m_root(root) {}

    // Opens (making them when `create`) the folders of the first `count` parts; `fd` is
    // the last one's, valid until the next call. Returns 0 or an errno; ELOOP means a
    // symbolic link was in the way. `likelyThere`: the folders probably exist already,
    // so opening is tried before making. `made` (when set) is told the number of parts
    // of each folder this call made.
    int open(const std::vector<std::string>& parts, std::size_t count, bool create, int& fd, bool likelyThere = false,
             const std::function<void(std::size_t)>& made = {});
    // Whether the last open() made the folder it returned.
    bool madeLast() const { return m_madeLast; }

private:
    int m_root;
    std::vector<std::string> m_openParts;
    std::vector<FileDescriptor> m_openFolders;   // m_openFolders[i]: the folder of parts 0..i
    FileDescriptor m_deepFolder;                 // a folder deeper than the chain keeps
    bool m_madeLast = false;
};

} // namespace quorvane::engine::ops
