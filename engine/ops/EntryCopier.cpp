#include "EntryCopier.h"

#include "ResultCodes.h"
#include "read/ArchiveReader.h"
#include "write/ArchiveWriter.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace quorvane::engine::ops {

namespace {

constexpr uint64_t kPiece = 1 << 20;

struct Extent {
    uint64_t start = 0;
    uint64_t end = 0;   // 0: not safe to copy verbatim
};

// Where each entry's bytes (header, data, descriptor) lie: from its header to the next
// header or the directory. An entry whose data does not fit there is copied rebuilt.
std::vector<Extent> extentsOf(const std::vector<ZipEntry>& entries, uint64_t directory)
{
    std::vector<Extent> extents(entries.size());
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Writers list their entries in the order they wrote them: mostly nothing to sort.
    const auto before = [&](std::size_t a, std::size_t b) {
        return entries[a].localHeaderOffset < entries[b].localHeaderOffset;
    };
    if (!std::is_sorted(order.begin(), order.end(), before))
        std::sort(order.begin(), order.end(), before);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const ZipEntry& e = entries[order[k]];
        const uint64_t next = k + 1 < order.size() ? entries[order[k + 1]].localHeaderOffset : directory;
        const uint64_t minimum = e.localHeaderOffset + 30 + e.storedName().size() + e.compressedSize;
        if (next > e.localHeaderOffset && minimum <= next)
            extents[order[k]] = {e.localHeaderOffset, next};
    }
    return extents;
}

// `take(i)` gives entry i of `entries`, a copy or the entry itself when the caller has
// no more use for it; `put(e)` keeps an entry as written.
template <typename Entries, typename Take, typename Put>
int copyWith(read::ArchiveReader& reader, Entries& entries, const std::vector<std::size_t>& indexes,
             write::ArchiveWriter& writer, const std::function<bool()>& stop, Take take, Put put)
{
    const bool verbatim = reader.layout().volumeCount == 1 && !writer.output().split();
    std::vector<Extent> extents;
    int fd = -1;
    if (verbatim) {
        extents = extentsOf(entries, reader.layout().centralDirOffset);
        fd = ::open(reader.path().c_str(), O_RDONLY | O_CLOEXEC);
    }
    struct Closer {
        int fd;
        ~Closer()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } closer{fd};

    std::size_t i = 0;
    while (i < indexes.size()) {
        if (stop())
            return ZR_ABORTED;
        const std::size_t first = indexes[i];
        if (fd >= 0 && extents[first].end != 0) {
            // Gather the run of entries that follow each other on disk.
            std::size_t last = i;
            while (last + 1 < indexes.size() && extents[indexes[last + 1]].end != 0 &&
                   extents[indexes[last + 1]].start == extents[indexes[last]].end)
                ++last;
            const uint64_t runStart = extents[first].start;
            const uint64_t runEnd = extents[indexes[last]].end;
            const uint64_t target = writer.position();
            for (uint64_t at = runStart; at < runEnd; at += kPiece) {
                if (at != runStart && stop())
                    return ZR_ABORTED;
                if (const int rc = writer.copyVerbatim(fd, at, std::min(kPiece, runEnd - at)); rc != 0)
                    return rc;
            }
            for (std::size_t k = i; k <= last; ++k) {
                ZipEntry e = take(indexes[k]);
                e.localHeaderOffset = e.localHeaderOffset - runStart + target;
                e.diskStart = 0;
                put(std::move(e));
            }
            i = last + 1;
            continue;
        }
        ZipEntry e = take(first);
        ByteSourcePtr raw;
        if (const int rc = reader.openRaw(e, raw); rc != 0)
            return rc;
        if (const int rc = writer.copyEntry(e, *raw); rc != 0)
            return rc;
        put(std::move(e));
        ++i;
    }
    return ZR_OK;
}

} // namespace

int copyEntries(read::ArchiveReader& reader, const std::vector<std::size_t>& indexes, write::ArchiveWriter& writer,
                std::vector<ZipEntry>& written, const std::function<bool()>& stop)
{
    const auto& entries = reader.entries();
    return copyWith(
        reader, entries, indexes, writer, stop, [&](std::size_t i) { return entries[i]; },
        [&](ZipEntry&& e) { written.push_back(std::move(e)); });
}

int copyTakenEntries(read::ArchiveReader& reader, std::vector<ZipEntry>& entries, const std::vector<std::size_t>& indexes,
                     write::ArchiveWriter& writer, const std::function<bool()>& stop)
{
    // Ascending indexes: an entry is kept at a position at or before its own, once it
    // has been taken from there.
    std::size_t kept = 0;
    const int rc = copyWith(
        reader, entries, indexes, writer, stop, [&](std::size_t i) { return std::move(entries[i]); },
        [&](ZipEntry&& e) { entries[kept++] = std::move(e); });
    entries.resize(kept);
    return rc;
}

} // namespace quorvane::engine::ops
