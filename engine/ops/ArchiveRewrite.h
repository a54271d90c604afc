#pragma once
// Writing an archive again with some of its entries and a comment, for Delete and for
// a comment change: a temporary file that replaces the archive at the end, or the
// directory rewritten in place under an undo record.

#include <cstddef>
#include <string>
#include <vector>

namespace quorvane::engine {
class TZipEngine;
}
namespace quorvane::engine::read {
class ArchiveReader;
}

namespace quorvane::engine::ops {

class ArchiveChange;

// Opens the archive for a change (its lock taken, what an earlier run left dealt with):
// refuses a missing (100) or read-only one (400) before reading it.
int openForChange(TZipEngine& engine, ArchiveChange& change, read::ArchiveReader& reader);

// Writes the entries `kept` (ascending positions in reader.entries(), which it takes
// from the reader) and `comment` (as stored) to a temporary file in the engine's
// TempPath and renames it over the archive. An abort (190) or a failure leaves the
// archive as it was.
int rewriteArchive(TZipEngine& engine, const ArchiveChange& change, read::ArchiveReader& reader,
                   const std::vector<std::size_t>& kept, const std::string& comment);

// Writes a new directory and end record with `comment` over the old ones, in place. A
// failure or a crash leaves the old ones.
int rewriteDirectory(TZipEngine& engine, const ArchiveChange& change, read::ArchiveReader& reader,
                     const std::string& comment);

} // namespace quorvane::engine::ops
