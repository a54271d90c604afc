#pragma once
// Decoding one entry and checking it, for Test and Fix: in memory in one piece when it
// is small, streamed with progress (OnStatus) and Abort checks when it is large.

#include "ZipEngine.h"
#include "read/ArchiveReader.h"

#include <optional>

namespace quorvane::engine::ops {

struct CheckOutcome {
    bool good = false;
    TZipSkipReason reason = zsrCorrupt;   // when not good
    int stop = 0;                         // ZR_ABORTED or ZR_NOT_MULTIDISK: the operation ends
};

// Checks the entry at `index`: overlapping data, then the full decode, CRC and size.
// Raises OnStatus while a large entry is read when `progress` is true.
CheckOutcome checkEntry(TZipEngine& engine, read::ArchiveReader& reader, std::size_t index, const std::string& password,
                        bool progress);
// The same for an entry as given (its data decoded, CRC and size checked), without the
// overlap check.
CheckOutcome checkData(TZipEngine& engine, read::ArchiveReader& reader, const ZipEntry& entry, const std::string& password,
                       bool progress);

// For an entry at `index` whose check failed (`outcome`): when its local header describes
// the data otherwise than its directory record does (method, sizes) and the data checks out
// that way, `outcome` becomes good, the engine is told what disagreed (a warning), and
// the entry as the header describes it is returned. Nothing otherwise.
std::optional<ZipEntry> readableByLocalHeader(TZipEngine& engine, read::ArchiveReader& reader, std::size_t index,
                                              const std::string& password, CheckOutcome& outcome);

} // namespace quorvane::engine::ops
