#pragma once
// Makes the folders of the entries ahead of Extract, on its decoding workers: making a
// folder costs the file system more than writing a small file into it, and two threads
// make folders faster than one. A folder is never made where an entry that is not a
// folder (a file or a link) will go, so that the archive comes out as without it; and
// folders made for entries that Extract never reached (it was aborted, or skipped them)
// are removed again at the end when they are empty.

#include "FolderChain.h"
#include "ZipEntry.h"

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace quorvane::engine::ops {

class FolderPreparer {
public:
    // `rootLength`: of the extraction folder's whole path (read::withinExtractLimits).
    FolderPreparer(int root, std::size_t rootLength, const std::vector<ZipEntry>& entries,
                   const std::vector<std::size_t>& order, unsigned workers);

    // On worker `worker`: makes the folders of position k's entry.
    void prepare(unsigned worker, std::size_t k);
    // On the caller's thread: Extract opened the folders of position k itself.
    void reached(std::size_t k) { m_reached[k] = true; }
    // Once the workers have stopped: removes the empty folders made only for positions
    // never reached, deepest first, except those `kept` (folders extracted as entries of
    // their own), which is asked only when there are such folders.
    void removeUnused(const std::function<std::set<std::vector<std::string>>()>& kept);

private:
    struct Made {
        std::size_t position;
        std::vector<std::string> parts;
    };
    struct Worker {
        explicit Worker(int root) : folders(root) {}
        FolderChain folders;
        std::vector<std::string> parts;
        std::string path;
        std::vector<Made> made;
    };
    int m_root;
    std::size_t m_rootLength;
    const std::vector<ZipEntry>& m_entries;
    const std::vector<std::size_t>& m_order;
    std::vector<Worker> m_workers;
    std::vector<bool> m_reached;
    std::unordered_set<std::string> m_notFolders;   // paths of the entries that are not folders
};

} // namespace quorvane::engine::ops
