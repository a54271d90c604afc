#pragma once
// For Fix: which account of an entry's data to believe. A directory record and the local
// header beside the data may disagree (one of them is damaged); the data and its CRC
// decide between them. An account is judged by decoding the data it describes (Good,
// Bad, or Unchecked when a password or a decoder is missing) and by whether the data it
// describes ends where the next record begins.

#include "ZipEngine.h"
#include "ZipEntry.h"
#include "read/ArchiveReader.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace quorvane::engine::ops {

enum class Verdict { Bad, Unchecked, Good };

class FixVersions {
public:
    // Entries are read from `whole`, opened on the whole file without a directory.
    FixVersions(TZipEngine& engine, read::ArchiveReader& whole);

    // The entry to keep for the local header `local` (its position in localHeaderOffset)
    // and the directory record that claims it (or none): the record's details with the
    // data described by whichever of the two verifies; the header's alone without a
    // record. `localKnown` tells whether the header (or its descriptor) gives the data's
    // size; `dataStart` is where the data begins, after the header. Nothing when no account verifies, or when two disagree and neither can be
    // checked or shown by the file's structure. `stop` is set when the operation must end
    // (Abort, a read failure that ends it).
    std::optional<ZipEntry> choose(const ZipEntry* record, const ZipEntry& local, bool localKnown, uint64_t dataStart,
                                   int& stop);

    // The entry's data decoded and checked, read from the whole file (remembered for the
    // same entry and account).
    Verdict verdict(const ZipEntry& entry, int& stop);
    // The same through another reader, not remembered.
    Verdict verdictIn(read::ArchiveReader& reader, const ZipEntry& entry, int& stop);
    // True when the entry's data, starting at `dataStart`, ends at the file's end or where
    // a record begins (after its data descriptor, when it has one).
    bool endsCleanly(const ZipEntry& entry, uint64_t dataStart);

private:
    bool recordAt(uint64_t pos);

    TZipEngine& m_engine;
    read::ArchiveReader& m_whole;
    std::string m_password;
    using Key = std::tuple<uint64_t, uint16_t, uint16_t, uint32_t, uint64_t, uint64_t, uint8_t, uint16_t, uint16_t, uint16_t>;
    std::map<Key, Verdict> m_known;
};

} // namespace quorvane::engine::ops
