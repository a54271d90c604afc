/*
 * Resolves asked names to archive entries in two steps: a hash lookup by slash-normalised key
 * gathers candidates, then nameFit grades each one. The constructor builds the lookup, and both
 * selects and positionsIn go through it and record which names were met. unmatched reads those
 * records, so it means something only after one of them has run over the entries.
 */
#include "EntryNames.h"

#include <algorithm>
#include <unordered_set>

namespace quorvane::engine::ops {

std::string nameKey(std::string_view name)
{
    std::string key(name);
    std::replace(key.begin(), key.end(), '\\', '/');
    return key;
}

NameFit nameFit(const ZipEntry& entry, std::string_view asked)
{
    // Tested from best to worst, since the first hit is returned and positionsIn compares the
    // grades.
    if (asked == entry.storedName())
        return NameFit::Stored;
    if (asked == entry.name)
        return NameFit::Shown;
    const std::string key = nameKey(asked);
    if (key == nameKey(entry.name) || key == nameKey(entry.storedName()))
        return NameFit::Loose;
    return NameFit::None;
}

EntrySelection::EntrySelection(const std::vector<std::string>& names) : m_all(names.empty())
{
    std::unordered_set<std::string> seen;
    for (const std::string& name : names) {
        if (!seen.insert(name).second)
            continue;
        // The size before the push is the index this name is about to get; names differing only in
        // their slashes share one key and keep separate indexes.
        m_byKey[nameKey(name)].push_back(m_names.size());
        m_names.push_back(name);
    }
    m_matched.assign(m_names.size(), false);
}

template <typename Fn>
void EntrySelection::forEachCandidate(const ZipEntry& entry, Fn fn) const
{
    const std::string key = nameKey(entry.name);
    if (const auto it = m_byKey.find(key); it != m_byKey.end())
        for (std::size_t asked : it->second)
            fn(asked);
    if (entry.rawName.empty())
        return;
    const std::string storedKey = nameKey(entry.rawName);
    // Equal keys lead to the same list, so a second lookup would report each candidate twice.
    if (storedKey == key)
        return;
    if (const auto it = m_byKey.find(storedKey); it != m_byKey.end())
        for (std::size_t asked : it->second)
            fn(asked);
}

bool EntrySelection::selects(const ZipEntry& entry)
{
    if (m_all)
        return true;
    bool selected = false;
    forEachCandidate(entry, [&](std::size_t asked) {
        // Even a Loose fit counts here, because a better one further on can't be known yet.
        if (nameFit(entry, m_names[asked]) != NameFit::None) {
            m_matched[asked] = true;
            selected = true;
        }
    });
    return selected;
}

std::vector<std::size_t> EntrySelection::positionsIn(const std::vector<ZipEntry>& entries)
{
    std::vector<std::size_t> positions;
    if (m_all) {
        positions.resize(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
            positions[i] = i;
        return positions;
    }
    struct Fit {
        std::size_t entry;
        std::size_t asked;
        NameFit fit;
    };
    std::vector<Fit> fits;   // in archive order
    std::vector<NameFit> best(m_names.size(), NameFit::None);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        forEachCandidate(entries[i], [&](std::size_t asked) {
            const NameFit fit = nameFit(entries[i], m_names[asked]);
            if (fit == NameFit::None)
                return;
            fits.push_back({i, asked, fit});
            best[asked] = std::max(best[asked], fit);
        });
    }
    // A second pass is needed because a later entry can raise a name's best fit: Loose at entry 0
    // is dropped once entry 3 is Stored.
    for (const Fit& fit : fits) {
        if (fit.fit != best[fit.asked])
            continue;
        m_matched[fit.asked] = true;
        // Fits of one entry are adjacent, so checking the last position is enough to avoid
        // duplicates.
        if (positions.empty() || positions.back() != fit.entry)
            positions.push_back(fit.entry);
    }
    return positions;
}

std::vector<std::string> EntrySelection::unmatched() const
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < m_names.size(); ++i)
        if (!m_matched[i])
            out.push_back(m_names[i]);
    return out;
}

} // namespace quorvane::engine::ops
