/*
 * Creates the folders of archive entries in advance, one prepare() call per position of the order
 * list, each worker using its own folder chain, buffers and record of what it made. The paths that
 * must not become folders are gathered in the constructor and only read afterwards, so the workers
 * share them without a lock. The marks set by reached() are read only in removeUnused(), which
 * joins them with the workers' records and therefore has to run after the last prepare().
 */
#include "FolderPreparer.h"

#include "read/SafePath.h"

#include <algorithm>
#include <fcntl.h>

namespace quorvane::engine::ops {

namespace {

std::string joined(const std::vector<std::string>& parts, std::size_t count)
{
    std::string path;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            path += '/';
        path += parts[i];
    }
    return path;
}

} // namespace

FolderPreparer::FolderPreparer(int root, std::size_t rootLength, const std::vector<ZipEntry>& entries,
                               const std::vector<std::size_t>& order, unsigned workers)
    : m_root(root), m_rootLength(rootLength), m_entries(entries), m_order(order), m_reached(order.size(), false)
{
    m_workers.reserve(workers);
    for (unsigned w = 0; w < workers; ++w)
        m_workers.emplace_back(root);
    std::vector<std::string> parts;
    for (const std::size_t index : order) {
        const ZipEntry& entry = entries[index];
        // A name that does not split is left out, as prepare() makes no folders for it either.
        if (!entry.isDirectory() && read::splitEntryName(entry.name, parts))
            m_notFolders.insert(joined(parts, parts.size()));
    }
}

void FolderPreparer::prepare(unsigned worker, std::size_t k)
{
    Worker& w = m_workers[worker];
    const ZipEntry& entry = m_entries[m_order[k]];
    // Names Extract refuses are left alone; a link in the way stops the walk as it
    // stops Extract's own.
    if (!read::splitEntryName(entry.name, w.parts) || !read::withinExtractLimits(w.parts, m_rootLength))
        return;
    std::size_t count = entry.isDirectory() ? w.parts.size() : w.parts.size() - 1;
    // Up to the first folder that a file or link of the archive would take the place of.
    w.path.clear();
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            w.path += '/';
        w.path += w.parts[i];
        // With a link "a/b" and a file "a/b/c/d.txt" in the archive, the walk for the file stops
        // at i = 1 and only "a" is made.
        if (m_notFolders.count(w.path)) {
            count = i;
            break;
        }
    }
    if (count == 0)
        return;
    int fd = -1;
    w.folders.open(w.parts, count, true, fd, false, [&](std::size_t depth) {
        // The position is stored with the folder so that removeUnused() can tell whether Extract
        // got to the entry it was made for.
        w.made.push_back({k, std::vector<std::string>(w.parts.begin(), w.parts.begin() + depth)});
    });
}

void FolderPreparer::removeUnused(const std::function<std::set<std::vector<std::string>>()>& kept)
{
    std::vector<const Made*> unused;
    for (const Worker& w : m_workers)
        for (const Made& m : w.made)
            if (!m_reached[m.position])
                unused.push_back(&m);
    if (unused.empty())
        return;
    const std::set<std::vector<std::string>> keep = kept();
    std::erase_if(unused, [&](const Made* m) { return keep.count(m->parts) != 0; });
    // A folder can only go after those inside it: "a/b" (2 parts) is tried before "a" (1 part),
    // which would otherwise still hold it and stay.
    std::stable_sort(unused.begin(), unused.end(),
                     [](const Made* a, const Made* b) { return a->parts.size() > b->parts.size(); });
    FolderChain walk(m_root);
    for (const Made* m : unused) {
        int parent = -1;
        if (walk.open(m->parts, m->parts.size() - 1, false, parent) == 0)
            ::unlinkat(parent, m->parts.back().c_str(), AT_REMOVEDIR);   // fails, as it should, when not empty
    }
}

} // namespace quorvane::engine::ops
