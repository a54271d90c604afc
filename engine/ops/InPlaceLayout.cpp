/*
 * Decides, by arithmetic on offsets alone, which bytes of an archive may be written over when
 * entries are replaced in place. The constructor works out each entry's extent, the offset where
 * writing starts and which old places are saved whole and so open to reuse. After that
 * rangesToKeep() names the bytes to save, takePlace() hands out saved places, and
 * signaturesToClear() leaves out the places given away, so it has to be asked after the last
 * takePlace().
 */
#include "InPlaceLayout.h"

#include <algorithm>

namespace quorvane::engine::ops {

namespace {

// The undo record keeps what is written over; these bound what it may cost. A larger
// run of replaced last entries is left unused after the new ones (until a rewrite), as
// is the place of a larger replaced entry.
constexpr uint64_t kTailLimit = 64ull << 20;
constexpr uint64_t kPlaceLimit = 16ull << 20;
// Bounds the sum over all kept places, while the limit above bounds a single one.
constexpr uint64_t kPlacesTotal = 64ull << 20;

} // namespace

InPlaceLayout::InPlaceLayout(const std::vector<ZipEntry>& entries, const std::set<std::size_t>& replaced,
                             uint64_t directoryOffset, uint64_t fileSize)
    : m_replaced(replaced), m_directoryOffset(directoryOffset), m_fileSize(fileSize)
{
    std::vector<uint64_t> starts;
    starts.reserve(entries.size());
    std::set<uint64_t> keptStarts;
    bool keptAfterDirectory = false;
    std::optional<uint64_t> keptMaxStart;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ZipEntry& e = entries[i];
        starts.push_back(e.localHeaderOffset);
        if (replaced.count(i))
            continue;
        keptStarts.insert(e.localHeaderOffset);
        // The highest start of an entry that stays: only replaced entries beyond it can be written
        // over as one run.
        keptMaxStart = std::max(keptMaxStart.value_or(0), e.localHeaderOffset);
        // At least its header, name and data: an entry running into the directory.
        if (e.localHeaderOffset + 30 + e.storedName().size() + e.compressedSize > directoryOffset)
            keptAfterDirectory = true;
    }
    std::vector<uint64_t> sorted = starts;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());

    m_places.resize(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const uint64_t start = starts[i];
        // The end is the next different start, so entries sharing a start get the same extent.
        // With starts 0, 300 and 600 and the directory at 1000, the extents are 300, 300 and 400
        // bytes long.
        const auto next = std::upper_bound(sorted.begin(), sorted.end(), start);
        uint64_t end = next == sorted.end() ? fileSize : *next;
        if (start < directoryOffset)
            end = std::min(end, directoryOffset);
        m_places[i].range = {start, end > start ? end - start : 0};
        m_places[i].shared = replaced.count(i) && keptStarts.count(start);
    }

    // When a kept entry reaches past the directory's start, writing there would damage it, so
    // everything new goes after the end of the file.
    m_writeFrom = keptAfterDirectory ? fileSize : directoryOffset;
    if (!keptAfterDirectory) {
        // Replaced entries after every kept one: the new entries start at the first.
        std::optional<uint64_t> tail;
        for (const std::size_t i : replaced) {
            const uint64_t start = starts[i];
            // With starts 0, 300 and 600 and the directory at 1000, replacing only the third makes
            // writing start at 600. Replacing only the second leaves it at 1000, as 300 lies
            // before the kept 600.
            if (start < directoryOffset && (!keptMaxStart || start > *keptMaxStart))
                tail = std::min(tail.value_or(start), start);
        }
        if (tail && directoryOffset - *tail <= kTailLimit)
            m_writeFrom = *tail;
    }

    uint64_t keptBytes = 0;
    for (const std::size_t i : replaced) {
        Place& p = m_places[i];
        // overwritten() reads m_writeFrom, so this loop has to follow the choice above. A place
        // below 30 bytes cannot hold even the fixed part of a local header. One that would exceed
        // the total is passed over, and a later, smaller one may still fit.
        if (p.shared || overwritten(i) || p.range.length < 30 || p.range.length > kPlaceLimit ||
            keptBytes + p.range.length > kPlacesTotal)
            continue;
        p.kept = true;
        keptBytes += p.range.length;
    }
}

bool InPlaceLayout::overwritten(std::size_t entry) const
{
    return m_places[entry].range.offset >= m_writeFrom;
}

write::ByteRange InPlaceLayout::extentOf(std::size_t entry) const
{
    return m_places[entry].range;
}

std::vector<write::ByteRange> InPlaceLayout::rangesToKeep() const
{
    std::vector<write::ByteRange> ranges;
    if (m_writeFrom < m_fileSize)
        ranges.push_back({m_writeFrom, m_fileSize - m_writeFrom});
    // A kept place is saved whole, its signature included; for other replaced entries outside the
    // run, the 4 signature bytes are enough, being all that is changed there.
    for (const std::size_t i : m_replaced) {
        const Place& p = m_places[i];
        if (p.kept)
            ranges.push_back(p.range);
        else if (!p.shared && !overwritten(i))
            ranges.push_back({p.range.offset, 4});
    }
    return ranges;
}

std::optional<uint64_t> InPlaceLayout::takePlace(const std::vector<std::size_t>& replaced, uint64_t size)
{
    // The first place that fits is used, not the tightest; bytes left over at its end stay unused.
    for (const std::size_t i : replaced) {
        Place& p = m_places[i];
        if (!p.kept || p.taken || p.range.length < size)
            continue;
        if (!m_takenStarts.insert(p.range.offset).second)
            continue;   // another entry of the same start was given a new one
        p.taken = true;
        return p.range.offset;
    }
    return std::nullopt;
}

std::vector<uint64_t> InPlaceLayout::signaturesToClear(const std::set<std::size_t>& stillReplaced) const
{
    // The set drops repeated starts and returns the offsets in ascending order. A place given to a
    // new entry is left out, since its signature is now that of the new header.
    std::set<uint64_t> clear;
    for (const std::size_t i : stillReplaced) {
        const Place& p = m_places[i];
        if (!p.shared && !overwritten(i) && !m_takenStarts.count(p.range.offset))
            clear.insert(p.range.offset);
    }
    return {clear.begin(), clear.end()};
}

} // namespace quorvane::engine::ops
