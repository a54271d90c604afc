#pragma once
// The central directory records of a damaged archive, found by their signatures, for
// Fix: grouped in runs of records that follow each other without a gap (a whole
// directory, or the part of one before or after a damaged record). A signature inside a
// record that was read (in its extra field or comment) starts no record of its own.

#include "ZipEngine.h"
#include "ZipEntry.h"
#include "read/ArchiveReader.h"

#include <cstdint>
#include <vector>

namespace quorvane::engine::ops {

struct CentralRecord {
    uint64_t at = 0;    // position of the record in the file
    ZipEntry entry;     // as the record states it (offsets not corrected)
};

struct CentralRun {
    uint64_t begin = 0;
    uint64_t end = 0;   // first byte after the last record
    std::vector<CentralRecord> records;
};

// Reads the records at `signatures` (ascending positions) through `whole`, which holds
// the whole file. Result code: ZR_OK, ZR_ABORTED or a read error.
int findCentralRuns(TZipEngine& engine, read::ArchiveReader& whole, uint64_t fileSize,
                    const std::vector<uint64_t>& signatures, std::vector<CentralRun>& runs);

} // namespace quorvane::engine::ops
