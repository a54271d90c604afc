#pragma once
// How a name given to an operation (FilesToProcess) finds the archive's entries.
//
// Every decision whether an asked name means an entry is made by nameFit, so that a new
// way of reading stored names changes this one place. An entry is found by its name's
// bytes as stored, by the name the engine reports for it, and, where neither fits, with
// "\" taken as "/" on both sides (some Windows tools write "\" between folders). For each
// asked name only the entries of its best fit are taken: in an archive holding both
// "x/y.txt" and "x\y.txt" (both reported as "x/y.txt"), asking for "x\y.txt" means only
// the second, and asking for "x/y.txt" only the first.

#include "ZipEntry.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvane::engine::ops {

// From worst to best.
enum class NameFit {
    None,
    Loose,    // the same name once every "\" is taken as "/"
    Shown,    // the name as the engine reports it
    Stored,   // the name's bytes as stored
};

NameFit nameFit(const ZipEntry& entry, std::string_view asked);

// The key under which entries and asked names meet ("\" as "/"): a name can fit an entry
// only when its key equals the key of the entry's reported name or of its stored name.
std::string nameKey(std::string_view name);

// The entries FilesToProcess names (all when it is empty), found as above.
class EntrySelection {
public:
    explicit EntrySelection(const std::vector<std::string>& names);
    bool all() const { return m_all; }
    // Whether any asked name fits the entry, for entries met one at a time.
    bool selects(const ZipEntry& entry);
    // The positions of the selected entries in `entries`, in archive order: for each
    // asked name, the entries of its best fit.
    std::vector<std::size_t> positionsIn(const std::vector<ZipEntry>& entries);
    // Names that matched no entry, as they were given, in the order given.
    std::vector<std::string> unmatched() const;

private:
    // Calls fn(i) for each asked name i whose key is that of the entry's name.
    template <typename Fn>
    void forEachCandidate(const ZipEntry& entry, Fn fn) const;

    bool m_all;
    std::vector<std::string> m_names;   // as given, each once
    std::unordered_map<std::string, std::vector<std::size_t>> m_byKey;
    std::vector<bool> m_matched;
};

} // namespace quorvane::engine::ops
