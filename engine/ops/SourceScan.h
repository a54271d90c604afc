#pragma once
// The files an Add operation is asked to store: the names given, folders descended
// when recursing, each with the name it gets in the archive.

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quorvane::engine::ops {

struct SourceFile {
    std::string path;        // as found on disk
    std::string storedName;  // "/" between folders, no leading "/"
    uint64_t size = 0;
    int64_t mtime = 0;
    uint32_t mode = 0;
    dev_t device = 0;
    ino_t inode = 0;
};

struct ScanOptions {
    bool recurse = false;
    bool usePaths = true;
    bool includeHidden = false;
    // Files never taken (the archive being written and its volumes).
    std::vector<std::pair<dev_t, ino_t>> excluded;
    std::string excludedVolumeBase;   // "dir/NAME." of the split set being written, or empty
};

struct ScanProblem {
    std::string name;
    uint8_t reason;   // zsrNotFound or zsrCannotOpen
};

struct ScanResult {
    std::vector<SourceFile> files;
    std::vector<ScanProblem> problems;
};

// Named files are always taken; hidden files (a name starting with ".") met while
// descending a folder only with includeHidden. Symbolic links to files are stored as
// the files they point to; linked folders are not descended. A file named twice is
// taken once.
ScanResult scanSources(const std::vector<std::string>& names, const ScanOptions& options);

// The name a file at `path` is stored under.
std::string storedNameFor(const std::string& path, bool usePaths);
// `path` made absolute and normalized, without its leading "/".
std::string absoluteName(const std::string& path);

} // namespace quorvane::engine::ops
