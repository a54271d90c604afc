#pragma once
// Where an Add without a temporary file puts its bytes in the archive it changes. The
// new entries go where the directory starts (the directory and end record are written
// again after them) or, when the replaced entries are the last ones in the file, from the
// first of those on; a small new entry may also take the place of a replaced one it
// fits in. Everything these writes cover, and the local header signature of every
// other replaced entry (cleared so that a reader scanning headers does not list it),
// goes to the undo record first, which keeps the change all-or-nothing.

#include "ZipEntry.h"
#include "write/UndoJournal.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace quorvane::engine::ops {

class InPlaceLayout {
public:
    // `entries` are the archive's, `replaced` the positions among them that new files
    // replace, `directoryOffset` where its directory starts and `fileSize` its size.
    InPlaceLayout(const std::vector<ZipEntry>& entries, const std::set<std::size_t>& replaced, uint64_t directoryOffset,
                  uint64_t fileSize);

    // Where the new entries start.
    uint64_t writeFrom() const { return m_writeFrom; }
    // The bytes the undo record keeps.
    std::vector<write::ByteRange> rangesToKeep() const;
    // An entry in the run written over from writeFrom() on: should its replacement fail,
    // its bytes come back from the undo record.
    bool overwritten(std::size_t entry) const;
    // The bytes of an old entry: from its local header to the next entry or the directory.
    write::ByteRange extentOf(std::size_t entry) const;
    // The start of a kept place of one of `replaced` that takes `size` bytes, which is
    // then taken; none when no place fits.
    std::optional<uint64_t> takePlace(const std::vector<std::size_t>& replaced, uint64_t size);
    // Replaced entries whose signature is cleared at the end: neither overwritten nor
    // given to a new entry. `stillReplaced` says which were replaced after all.
    std::vector<uint64_t> signaturesToClear(const std::set<std::size_t>& stillReplaced) const;

private:
    struct Place {
        write::ByteRange range;
        bool kept = false;    // in the undo record, so a new entry may take it
        bool taken = false;
        bool shared = false;  // a kept entry starts there too (a crafted archive): left alone
    };

    std::vector<Place> m_places;     // by entry position
    std::set<std::size_t> m_replaced;
    std::set<uint64_t> m_takenStarts;
    uint64_t m_directoryOffset = 0;
    uint64_t m_fileSize = 0;
    uint64_t m_writeFrom = 0;
};

} // namespace quorvane::engine::ops
