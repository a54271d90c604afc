#pragma once
// Copies entries of an existing archive into the one being written, unchanged: their
// compressed bytes are never decoded. Runs of entries that lie back to back in a
// single-file archive go across verbatim (the kernel copies them); anything else gets
// its local header rebuilt and its data copied raw.

#include "ZipEntry.h"

#include <functional>
#include <vector>

namespace quorvane::engine::read {
class ArchiveReader;
}
namespace quorvane::engine::write {
class ArchiveWriter;
}

namespace quorvane::engine::ops {

// Copies `indexes` (positions in reader.entries(), in the order to write them) and
// appends their entries, with their new positions, to `written`. `stop` is asked at
// least every megabyte; when it says true the copy ends with ZR_ABORTED.
int copyEntries(read::ArchiveReader& reader, const std::vector<std::size_t>& indexes, write::ArchiveWriter& writer,
                std::vector<ZipEntry>& written, const std::function<bool()>& stop);
// The same for `entries`, the reader's entry table taken from it (takeEntries) by a
// caller that needs it no more, and `indexes` in ascending order: `entries` becomes the
// table of the copied entries with their new positions, without a second table beside
// it (a million entries take some hundred megabytes).
int copyTakenEntries(read::ArchiveReader& reader, std::vector<ZipEntry>& entries, const std::vector<std::size_t>& indexes,
                     write::ArchiveWriter& writer, const std::function<bool()>& stop);

} // namespace quorvane::engine::ops
