#include "ReplacedSlots.h"

#include "ResultCodes.h"
#include "write/ArchiveWriter.h"

#include <algorithm>
#include <fcntl.h>
#include <map>
#include <optional>
#include <set>
#include <unistd.h>

namespace quorvane::engine::ops {

namespace {

struct Move {
    std::size_t entry;     // in the directory
    uint64_t from;         // where it was appended
    uint64_t length;       // local header, data and descriptor
    uint64_t to;           // start of the slot it goes to
};

// Where each old entry's bytes end: at the next entry's start, or at the old directory.
// None when an entry lies at or after the directory (then the slots are not known).
std::optional<std::vector<uint64_t>> slotEnds(const std::vector<ZipEntry>& oldEntries, uint64_t oldDirectory)
{
    std::vector<uint64_t> starts;
    starts.reserve(oldEntries.size());
    for (const auto& e : oldEntries) {
        if (e.localHeaderOffset >= oldDirectory)
            return std::nullopt;
        starts.push_back(e.localHeaderOffset);
    }
    std::vector<uint64_t> sorted = starts;
    std::sort(sorted.begin(), sorted.end());
    std::vector<uint64_t> ends;
    ends.reserve(starts.size());
    for (const uint64_t s : starts) {
        const auto next = std::upper_bound(sorted.begin(), sorted.end(), s);
        ends.push_back(next == sorted.end() ? oldDirectory : *next);
    }
    return ends;
}

// Where entries of the new directory start among the old bytes: a replaced entry that
// shares its start with one of them (a damaged or crafted archive) is left alone.
std::set<uint64_t> startsInUse(const std::vector<ZipEntry>& directory, const AppendedLayout& layout)
{
    std::set<uint64_t> starts;
    for (const auto& e : directory) {
        if (e.localHeaderOffset < layout.oldEnd)
            starts.insert(e.localHeaderOffset);
    }
    return starts;
}

// Each appended entry with a slot of its own among the entries it replaced; none when
// one of them does not fit (then the appended entries stay where they are).
std::optional<std::vector<Move>> planMoves(const std::vector<ZipEntry>& oldEntries, const std::vector<ZipEntry>& directory,
                                           const std::vector<Replacement>& replacements, const AppendedLayout& layout)
{
    const auto ends = slotEnds(oldEntries, layout.oldDirectory);
    if (!ends)
        return std::nullopt;
    // The appended entries follow each other from the old end on.
    std::map<uint64_t, std::size_t> appended;
    for (std::size_t i = 0; i < directory.size(); ++i) {
        if (directory[i].localHeaderOffset >= layout.oldEnd)
            appended[directory[i].localHeaderOffset] = i;
    }
    std::vector<Move> moves;
    std::set<uint64_t> used = startsInUse(directory, layout);
    for (const auto& r : replacements) {
        const uint64_t from = directory[r.entry].localHeaderOffset;
        const auto at = appended.find(from);
        if (at == appended.end())
            return std::nullopt;
        const auto next = std::next(at);
        const uint64_t length = (next == appended.end() ? layout.newDirectory : next->first) - from;
        std::optional<std::size_t> slot;
        for (const std::size_t old : r.replaced) {
            const uint64_t start = oldEntries[old].localHeaderOffset;
            if (!used.count(start) && (*ends)[old] - start >= length)
                slot = old;
        }
        if (!slot)
            return std::nullopt;
        used.insert(oldEntries[*slot].localHeaderOffset);
        moves.push_back({r.entry, from, length, oldEntries[*slot].localHeaderOffset});
    }
    if (moves.size() != appended.size())
        return std::nullopt;
    return moves;
}

int copyWithin(int readFd, write::ArchiveWriter& writer, uint64_t from, uint64_t to, uint64_t length)
{
    std::vector<uint8_t> chunk(static_cast<std::size_t>(std::min<uint64_t>(length, 1u << 20)));
    for (uint64_t done = 0; done < length;) {
        const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(length - done, chunk.size()));
        const ssize_t got = ::pread(readFd, chunk.data(), n, static_cast<off_t>(from + done));
        if (got <= 0)
            return ZR_GENERIC;
        if (const int rc = writer.patchAt(to + done, chunk.data(), static_cast<std::size_t>(got)); rc != ZR_OK)
            return rc;
        done += static_cast<uint64_t>(got);
    }
    return ZR_OK;
}

// Copies the appended entries (`length` bytes at `from`) to `to`, writes their directory
// after them and cuts the file there. What it writes must not reach the entries and the
// directory that the archive's last end record names: they are the archive until the cut.
bool relocateAppended(const std::string& path, std::vector<ZipEntry>& directory, uint64_t from, uint64_t to,
                      uint64_t length, const std::string& comment)
{
    write::ArchiveWriter writer;
    if (writer.openForAppend(path, to + length) != ZR_OK)
        return false;
    const int readFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const int rc = readFd < 0 ? ZR_GENERIC : copyWithin(readFd, writer, from, to, length);
    if (readFd >= 0)
        ::close(readFd);
    // `directory` names the copies from here on; after a failure it is used no more.
    for (ZipEntry& e : directory) {
        if (e.localHeaderOffset >= from)
            e.localHeaderOffset = e.localHeaderOffset - from + to;
    }
    if (rc != ZR_OK || writer.finish(directory, comment) != ZR_OK) {
        // A copy upwards starts at the old end of the file: bytes left after the last end
        // record would hide it from readers that look for it only near the end.
        if (to > from)
            writer.closeAt(to);
        else
            writer.abandon();
        return false;
    }
    return true;
}

// The replaced entries were the last ones: the new entries and their directory go from
// the first replaced entry's start on. When they would reach the appended copies, they
// are first copied once more after the appended directory, with a directory of their
// own, which is the archive's from then on; the move into place then writes over the
// first copies only.
void tidyReplacedTail(const std::string& path, std::vector<ZipEntry>& directory, const AppendedLayout& layout,
                      const std::string& comment)
{
    const uint64_t length = layout.newDirectory - layout.oldEnd;
    const uint64_t directorySize = layout.newEnd - layout.newDirectory;
    uint64_t from = layout.oldEnd;
    if (*layout.tailStart + length + directorySize > layout.oldEnd) {
        if (!relocateAppended(path, directory, from, layout.newEnd, length, comment))
            return;
        from = layout.newEnd;
    }
    relocateAppended(path, directory, from, *layout.tailStart, length, comment);
}

} // namespace

void tidyReplacedSlots(const std::string& path, const std::vector<ZipEntry>& oldEntries,
                       std::vector<ZipEntry>& directory, const std::vector<Replacement>& replacements,
                       const AppendedLayout& layout, const std::string& comment)
{
    if (layout.tailStart) {
        tidyReplacedTail(path, directory, layout, comment);
        return;
    }
    write::ArchiveWriter writer;
    if (writer.openForAppend(path, layout.oldDirectory) != ZR_OK)
        return;
    std::optional<std::vector<Move>> moves = planMoves(oldEntries, directory, replacements, layout);
    // The directory written where the old one was must end before the appended entries.
    if (moves && layout.oldDirectory + (layout.newEnd - layout.newDirectory) > layout.oldEnd)
        moves.reset();

    std::set<uint64_t> keepsSignature = startsInUse(directory, layout);
    if (moves) {
        const int readFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (readFd < 0) {
            moves.reset();
        } else {
            for (const Move& m : *moves) {
                if (copyWithin(readFd, writer, m.from, m.to, m.length) != ZR_OK) {
                    ::close(readFd);
                    writer.abandon();
                    return;
                }
            }
            ::close(readFd);
            for (const Move& m : *moves)
                keepsSignature.insert(m.to);
        }
    }
    // The replaced entries that no new entry took over: no longer local headers.
    const uint8_t cleared[4] = {};
    for (const auto& r : replacements) {
        for (const std::size_t old : r.replaced) {
            const uint64_t start = oldEntries[old].localHeaderOffset;
            if (keepsSignature.insert(start).second && writer.patchAt(start, cleared, sizeof cleared) != ZR_OK) {
                writer.abandon();
                return;
            }
        }
    }
    if (writer.sync() != ZR_OK || !moves) {
        writer.abandon();
        return;
    }
    // The copies are on the disk: the directory naming them goes where the old one was,
    // and the file is cut after it. Until the cut the appended directory is the last one.
    for (const Move& m : *moves)
        directory[m.entry].localHeaderOffset = m.to;
    if (writer.finish(directory, comment) != ZR_OK)
        writer.abandon();
}

} // namespace quorvane::engine::ops
