#pragma once
// The second half of replacing entries in place. The first half appended the new
// entries after the archive's old end and a directory for them after those, and synced
// it; no old byte was touched, so until then the old archive was whole. Now the
// replaced entries' bytes are unused, and they are tidied up:
//  - when the replaced entries are the last ones, the new entries (added ones too) and
//    their directory go from the first replaced entry on, and the file is cut after
//    them. When they would reach the appended copies, those are first copied once more
//    after the appended directory, with a directory of their own;
//  - otherwise each new entry that fits in the place of an entry it replaced is copied
//    there, the directory is written where the old one was, and the file is cut after
//    it: the archive is as large as before but for the size difference, and nothing is
//    left that a reader scanning local headers (7-Zip does) could take for an entry;
//  - or else the replaced entries' local header signatures are cleared, so such a
//    reader does not list them beside their replacements.
// Only bytes that the archive's last end record does not name are written until that
// step's end record, and the file is synced between steps: a crash or failure anywhere
// leaves the archive with the new entries.

#include "ZipEntry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::engine::ops {

struct Replacement {
    std::size_t entry = 0;                 // position of the new entry in the directory
    std::vector<std::size_t> replaced;     // positions of the entries it replaced in the old list
};

struct AppendedLayout {
    uint64_t oldDirectory = 0;   // where the old directory starts
    uint64_t oldEnd = 0;         // the old file size: the new entries start here
    uint64_t newDirectory = 0;   // where the appended directory starts
    uint64_t newEnd = 0;         // the file size after the appended directory and end records
    std::optional<uint64_t> tailStart;   // set when the replaced entries are the last ones: the first's start
};

// `directory` is the archive's directory as it was written after the new entries; its
// offsets are moved to where the entries end up. Best effort: a failure stops the tidy
// up where it is, which leaves a correct archive.
void tidyReplacedSlots(const std::string& path, const std::vector<ZipEntry>& oldEntries,
                       std::vector<ZipEntry>& directory, const std::vector<Replacement>& replacements,
                       const AppendedLayout& layout, const std::string& comment);

} // namespace quorvane::engine::ops
