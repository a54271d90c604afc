// Fix: the archive rebuilt into a temporary file from the entries whose data verifies,
// which then replaces the original in one rename.
//
// Entries are found by their local headers (one pass over the file); the data of an
// entry whose size is known and whose end meets the next record is stepped over, so
// that the members of a stored archive inside it are not taken for entries. The
// directory Fix goes by is the one that accounts for the most of those entries: the one
// the end record names, or, when the end record is damaged or missing or names fewer,
// a run of central records found by their signatures. Each directory record claims the
// local header at its offset (or, when the offset is damaged, the unclaimed header of
// the same name). Where a record and its header disagree about the data, the data and
// its CRC decide.
//
// Normal mode keeps the directory's entries; aggressive mode keeps every entry found by
// its local header. Bytes before the first entry (a self-extractor's program) are kept.
// What was written is read back and tested before it replaces anything, and nothing is
// replaced by an archive that holds fewer entries than could be read from the input, or
// (normal mode) that lacks an entry whose data is whole: normal mode then refuses (110)
// and leaves the recovery to the aggressive form.
#include "ArchiveChange.h"
#include "CentralRuns.h"
#include "FixVersions.h"
#include "Operations.h"
#include "ReadCommon.h"
#include "RecordScan.h"
#include "read/Bytes.h"
#include "read/VolumeSet.h"
#include "write/ArchiveWriter.h"
#include "write/TempArchive.h"
#include "write/ZipFormat.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace quorvane::engine::ops {

namespace {

using read::le16;
using read::le32;
using read::le64;

constexpr std::size_t kCopyChunk = 4u << 20;

// A local header found in the file.
struct LocalEntry {
    uint64_t at = 0;
    uint64_t dataStart = 0;
    ZipEntry fields;            // from the header; sizes from its descriptor when it has one
    bool sizeKnown = false;
    bool chained = false;       // not inside the data of an entry before it
    int record = -1;            // the directory record that claims it
};

// The directory Fix goes by: records, and what turns their offsets into positions.
struct Directory {
    std::vector<const CentralRecord*> records;
    int64_t shift = 0;
    std::string comment;   // as stored
};

// The end record the reader trusts, when there is one.
struct EndInfo {
    read::ArchiveLayout layout;
    std::string comment;
};

// Spans of the file's data [first, second), sorted by their start: is a position inside one?
class Spans {
public:
    void add(uint64_t from, uint64_t to) { m_spans.emplace_back(from, to); }
    void seal()
    {
        std::sort(m_spans.begin(), m_spans.end());
        m_reach.resize(m_spans.size());
        uint64_t reach = 0;
        for (std::size_t i = 0; i < m_spans.size(); ++i)
            m_reach[i] = reach = std::max(reach, m_spans[i].second);
    }
    bool contains(uint64_t at) const
    {
        const auto it = std::upper_bound(m_spans.begin(), m_spans.end(), std::make_pair(at, UINT64_MAX));
        return it != m_spans.begin() && m_reach[static_cast<std::size_t>(it - m_spans.begin()) - 1] > at;
    }

private:
    std::vector<std::pair<uint64_t, uint64_t>> m_spans;
    std::vector<uint64_t> m_reach;   // the furthest end of the spans up to each one
};

// Refuses an archive that cannot be written (a read-only file or file system) before
// anything is read: Fix replaces the file, which must not happen behind its mode.
int refuseReadOnly(TZipEngine& engine, const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        engine.setSystemError(errno);
        return write::resultFromErrno(errno);
    }
    ::close(fd);
    return ZR_OK;
}

class Fixer {
public:
    Fixer(TZipEngine& engine, bool aggressive) : m_engine(engine), m_aggressive(aggressive), m_versions(engine, m_whole) {}
    // Reads from memory instead of ZipFileName.
    void useImage(const uint8_t* data, std::size_t size)
    {
        m_image = data;
        m_imageSize = size;
    }
    // Repairs ZipFileName in place.
    int run();
    // Writes the repaired archive to `path`.
    int runInto(const std::string& path);

private:
    int openReaders();
    bool otherVolumesExist() const;
    int findLocalEntries();
    Directory chooseDirectory();
    int64_t shiftFor(const CentralRun& run) const;
    std::string commentAfter(uint64_t directoryEnd);
    std::size_t score(const std::vector<const CentralRecord*>& records, int64_t shift) const;
    std::optional<uint64_t> positionOf(const ZipEntry& record, int64_t shift) const;
    void claimHeaders(std::vector<int>& match);
    int decideEntries();
    bool overlapsAnother(const LocalEntry& local, const ZipEntry* record) const;
    int inputReadable(std::size_t& readable);
    int collect();
    int copyPrefix();
    int write(const std::string& path, const std::string& comment);
    int testWritten(const std::string& path, bool& sound);
    int writeTested(const std::string& path);

    TZipEngine& m_engine;
    bool m_aggressive;
    const uint8_t* m_image = nullptr;
    std::size_t m_imageSize = 0;
    read::ArchiveReader m_input;   // the input as the other operations read it
    read::ArchiveReader m_whole;   // the whole file as entry data
    FixVersions m_versions;
    uint64_t m_fileSize = 0;
    bool m_inputRead = false;      // m_input holds the directory
    bool m_endNamesVolumes = false;   // the end record names volumes that are not there
    std::optional<EndInfo> m_end;
    RecordScan m_scan;
    std::vector<LocalEntry> m_locals;
    std::unordered_map<uint64_t, std::size_t> m_localAt;     // position -> index in m_locals
    std::unordered_map<std::string, std::vector<std::size_t>> m_chainedByName;   // stored name -> indexes
    Spans m_stepped;               // data stepped over while finding the entries
    std::vector<CentralRun> m_runs;
    Directory m_directory;
    std::vector<uint64_t> m_recordHeaders;   // sorted
    bool m_haveDirectory = false;
    bool m_inputHadEntries = false;
    std::vector<ZipEntry> m_plan;  // the entries to write, as decided
    uint64_t m_prefixSize = 0;
    write::ArchiveWriter m_writer;
    std::vector<ZipEntry> m_written;
};

bool Fixer::otherVolumesExist() const
{
    // An end record that names other volumes is believed only when they are there: a
    // damaged disk number must not make a single file unrepairable.
    if (m_image)
        return false;
    read::VolumeSet set(m_engine.ZipFileName, nullptr, false);
    set.setCount(2);
    struct stat st {};
    return ::stat(set.pathOf(0).c_str(), &st) == 0;
}

int Fixer::openReaders()
{
    int rc = m_image ? m_whole.openMemoryWithoutDirectory(m_image, m_imageSize) : m_whole.openWithoutDirectory(m_engine.ZipFileName);
    if (rc != ZR_OK)
        return rc;
    m_fileSize = m_whole.volumeSize(0);
    if (m_image) {
        rc = m_input.openMemory(m_image, m_imageSize, openOptions(m_engine));
    } else {
        rc = openArchive(m_engine, m_input);
    }
    m_inputRead = rc == ZR_OK;
    if (rc == ZR_CORRUPT_DIR || rc == ZR_CORRUPT) {
        // The directory is damaged; its end record may still say where it was.
        rc = m_image ? m_input.openMemoryEndRecords(m_image, m_imageSize, openOptions(m_engine))
                     : m_input.openEndRecords(m_engine.ZipFileName, openOptions(m_engine));
    }
    if (rc == ZR_OK && m_input.layout().volumeCount != 1)
        rc = ZR_NOT_MULTIDISK;
    if (rc == ZR_NOT_MULTIDISK) {
        // Repair works on single files: a split set is joined first. An end record that
        // names volumes which are not there is damaged, unless the directory's records
        // name them too (the last volume of a set whose others are gone).
        m_inputRead = false;
        m_endNamesVolumes = true;
        return otherVolumesExist() ? ZR_NOT_MULTIDISK : ZR_OK;
    }
    if (rc == ZR_OK) {
        m_end = EndInfo{m_input.layout(), m_input.rawComment()};
        return ZR_OK;
    }
    return rc == ZR_CORRUPT_DIR || rc == ZR_CORRUPT ? ZR_OK : rc;
}

int Fixer::findLocalEntries()
{
    if (const int rc = m_scan.build(m_engine, m_whole, m_fileSize); rc != ZR_OK)
        return rc;
    const std::size_t found = m_scan.localHeaders().size();
    m_locals.reserve(found);
    m_localAt.reserve(found);
    m_chainedByName.reserve(found);
    std::vector<uint8_t> header;
    uint64_t next = 0;   // the end of the data stepped over last
    for (const uint64_t at : m_scan.localHeaders()) {
        if (m_engine.checkAbortThrottled())
            return ZR_ABORTED;
        uint8_t fixed[kLocalHeaderSize];
        if (at + kLocalHeaderSize > m_fileSize || !m_whole.readAt(0, at, fixed, sizeof fixed))
            continue;
        const uint64_t headerSize = kLocalHeaderSize + le16(fixed + 26) + le16(fixed + 28);
        if (headerSize > m_fileSize - at)
            continue;   // a name or extra field longer than the file
        header.resize(static_cast<std::size_t>(headerSize));
        if (!m_whole.readAt(0, at, header.data(), header.size()))
            continue;
        LocalEntry local;
        local.at = at;
        local.dataStart = at + headerSize;
        if (read::parseLocalRecord(header.data(), header.size(), local.fields) != headerSize)
            continue;
        ZipEntry& f = local.fields;
        f.localHeaderOffset = at;
        const uint64_t dataStart = local.dataStart;
        const Descriptor* descriptor =
            f.hasDataDescriptor() && f.compressedSize == 0 ? m_scan.descriptorFor(dataStart) : nullptr;
        local.sizeKnown = !(f.hasDataDescriptor() && f.compressedSize == 0) || descriptor;
        if (descriptor) {
            f.crc32 = descriptor->crc;
            f.compressedSize = descriptor->packed;
            f.uncompressedSize = descriptor->size;
        }
        if (f.compressedSize > m_fileSize - dataStart)
            local.sizeKnown = false;
        m_inputHadEntries = true;
        // Data whose size is known and whose end meets the next record is stepped
        // over: headers inside it (a stored archive) are part of it. Only where the size
        // is unknown, or leads nowhere, is the data looked into.
        local.chained = at >= next;
        m_localAt.emplace(at, m_locals.size());
        if (local.chained) {
            m_chainedByName[f.storedName()].push_back(m_locals.size());
            if (local.sizeKnown && m_versions.endsCleanly(f, dataStart)) {
                next = dataStart + f.compressedSize;
                m_stepped.add(dataStart, next);
            }
        }
        m_locals.push_back(std::move(local));
    }
    m_stepped.seal();
    return ZR_OK;
}

std::optional<uint64_t> Fixer::positionOf(const ZipEntry& record, int64_t shift) const
{
    const uint64_t offset = record.localHeaderOffset;
    if (shift < 0 && offset < static_cast<uint64_t>(-shift))
        return std::nullopt;
    const uint64_t at = offset + static_cast<uint64_t>(shift);
    if (at >= m_fileSize || (shift > 0 && at < offset))
        return std::nullopt;
    return at;
}

std::size_t Fixer::score(const std::vector<const CentralRecord*>& records, int64_t shift) const
{
    std::size_t n = 0;
    for (const CentralRecord* r : records)
        if (const auto at = positionOf(r->entry, shift)) {
            const auto it = m_localAt.find(*at);
            n += it != m_localAt.end() && m_locals[it->second].chained;
        }
    return n;
}

int64_t Fixer::shiftFor(const CentralRun& run) const
{
    // Offsets count from the archive's start; with bytes before it (or taken from it)
    // they are off by the same amount. The shift is the one that takes the most records
    // to a header; tried: none, and what takes one of the first records to a header of
    // its name.
    std::vector<const CentralRecord*> records;
    for (const CentralRecord& r : run.records)
        records.push_back(&r);
    int64_t best = 0;
    std::size_t bestScore = score(records, 0);
    if (bestScore == records.size())
        return 0;
    constexpr std::size_t kTried = 4;
    for (std::size_t i = 0; i < std::min(kTried, records.size()); ++i) {
        const auto named = m_chainedByName.find(records[i]->entry.storedName());
        if (named == m_chainedByName.end())
            continue;
        for (std::size_t j = 0; j < std::min(kTried, named->second.size()); ++j) {
            const int64_t shift = static_cast<int64_t>(m_locals[named->second[j]].at) -
                                  static_cast<int64_t>(records[i]->entry.localHeaderOffset);
            if (const std::size_t s = score(records, shift); s > bestScore) {
                best = shift;
                bestScore = s;
            }
        }
    }
    return best;
}

std::string Fixer::commentAfter(uint64_t directoryEnd)
{
    // The end records that follow a directory found by its records, their signatures
    // perhaps damaged: the comment is believed when its length reaches the file's end.
    uint64_t pos = directoryEnd;
    uint8_t head[kEndSize];
    if (pos + 12 <= m_fileSize && m_whole.readAt(0, pos, head, 12) && le32(head) == kZip64EndSig) {
        const uint64_t size = le64(head + 4);
        if (size > m_fileSize - pos - 12)
            return {};
        pos += 12 + size;
        if (pos + 4 <= m_fileSize && m_whole.readAt(0, pos, head, 4) && le32(head) == kZip64LocatorSig)
            pos += 20;
    }
    if (pos > m_fileSize || m_fileSize - pos < kEndSize || !m_whole.readAt(0, pos, head, kEndSize))
        return {};
    const uint16_t length = le16(head + 20);
    if (pos + kEndSize + length != m_fileSize)
        return {};
    std::string comment(length, '\0');
    if (length && !m_whole.readAt(0, pos + kEndSize, comment.data(), length))
        return {};
    return comment;
}

Directory Fixer::chooseDirectory()
{
    // The directory the end record names, then every run of records found elsewhere
    // (none inside an entry's data): the first that takes the most records to entries
    // wins.
    Directory best;
    std::size_t bestScore = 0;
    uint64_t regionStart = 0, regionEnd = 0;
    if (m_end) {
        const read::ArchiveLayout& layout = m_end->layout;
        regionStart = layout.centralDirOffset;
        regionEnd = layout.centralDirOffset + layout.centralDirSize;
        if (!m_stepped.contains(regionStart) && !m_stepped.contains(layout.endRecordOffset)) {
            for (const CentralRun& run : m_runs)
                for (const CentralRecord& r : run.records)
                    if (r.at >= regionStart && r.at < regionEnd)
                        best.records.push_back(&r);
            best.shift = static_cast<int64_t>(layout.prefixSize);
            best.comment = m_end->comment;
            bestScore = score(best.records, best.shift);
            m_haveDirectory = true;
        }
    }
    for (const CentralRun& run : m_runs) {
        if ((m_haveDirectory && run.begin >= regionStart && run.end <= regionEnd) || m_stepped.contains(run.begin))
            continue;
        const int64_t shift = shiftFor(run);
        std::vector<const CentralRecord*> records;
        for (const CentralRecord& r : run.records)
            records.push_back(&r);
        const std::size_t s = score(records, shift);
        if (!m_haveDirectory || s > bestScore) {
            best.records = std::move(records);
            best.shift = shift;
            best.comment = commentAfter(run.end);
            bestScore = s;
            m_haveDirectory = true;
        }
    }
    return best;
}

void Fixer::claimHeaders(std::vector<int>& match)
{
    // A record claims the header at its offset when the names agree; failing that, a
    // header of its name that no record claims and no entry's data holds (its offset is
    // damaged); failing that, the header at its offset, whose name wins (the header
    // travels with the data). A second record of the same header and name claims nothing.
    const auto& records = m_directory.records;
    match.assign(records.size(), -1);
    std::vector<std::optional<uint64_t>> at(records.size());
    auto claim = [&](std::size_t k, std::size_t l) {
        match[k] = static_cast<int>(l);
        m_locals[l].record = static_cast<int>(k);
    };
    auto localAt = [&](std::size_t k) -> LocalEntry* {
        if (!at[k])
            return nullptr;
        const auto it = m_localAt.find(*at[k]);
        return it == m_localAt.end() ? nullptr : &m_locals[it->second];
    };
    for (std::size_t k = 0; k < records.size(); ++k) {
        at[k] = positionOf(records[k]->entry, m_directory.shift);
        const LocalEntry* there = localAt(k);
        if (there && there->record < 0 && there->fields.storedName() == records[k]->entry.storedName())
            claim(k, m_localAt.at(there->at));
    }
    // Headers no record claimed yet, by name and position.
    std::unordered_map<std::string, std::set<std::pair<uint64_t, std::size_t>>> unclaimed;
    for (const auto& [name, indexes] : m_chainedByName)
        for (const std::size_t l : indexes)
            if (m_locals[l].record < 0)
                unclaimed[name].emplace(m_locals[l].at, l);
    for (std::size_t k = 0; k < records.size(); ++k) {
        if (match[k] >= 0)
            continue;
        if (const LocalEntry* there = localAt(k);
            there && (there->record < 0 || there->fields.storedName() == records[k]->entry.storedName()))
            continue;   // the header at its offset is its own, or it repeats another record
        const auto named = unclaimed.find(records[k]->entry.storedName());
        if (named == unclaimed.end() || named->second.empty())
            continue;
        // The nearest unclaimed header of that name.
        auto& headers = named->second;
        const uint64_t want = at[k].value_or(0);
        auto pick = headers.lower_bound({want, 0});
        if (pick == headers.end() || (pick != headers.begin() && want - std::prev(pick)->first < pick->first - want))
            pick = std::prev(pick);
        claim(k, pick->second);
        headers.erase(pick);
    }
    for (std::size_t k = 0; k < records.size(); ++k)
        if (const LocalEntry* there = localAt(k); match[k] < 0 && there && there->record < 0)
            claim(k, m_localAt.at(there->at));
}

bool Fixer::overlapsAnother(const LocalEntry& local, const ZipEntry* record) const
{
    // Data that runs over another entry's header by every size it is given (the
    // overlapping-entry bomb) is not carried over, and not decoded either.
    uint64_t packed = UINT64_MAX;
    if (local.sizeKnown)
        packed = local.fields.compressedSize;
    if (record)
        packed = std::min(packed, record->compressedSize);
    const uint64_t end = packed > UINT64_MAX - local.dataStart ? UINT64_MAX : local.dataStart + packed;
    const auto next = std::upper_bound(m_recordHeaders.begin(), m_recordHeaders.end(), local.at);
    return next != m_recordHeaders.end() && *next < end;
}

int Fixer::decideEntries()
{
    std::vector<int> match;
    if (m_haveDirectory)
        claimHeaders(match);
    // The headers the directory's records lead to.
    for (std::size_t k = 0; k < m_directory.records.size(); ++k) {
        const auto at = positionOf(m_directory.records[k]->entry, m_directory.shift);
        if (match[k] >= 0)
            m_recordHeaders.push_back(m_locals[static_cast<std::size_t>(match[k])].at);
        else if (at && m_scan.isLocalHeader(*at))
            m_recordHeaders.push_back(*at);
    }
    std::sort(m_recordHeaders.begin(), m_recordHeaders.end());
    struct Candidate {
        const ZipEntry* record;
        std::size_t local;
    };
    std::vector<Candidate> candidates;
    int lost = 0;
    if (m_aggressive) {
        for (std::size_t l = 0; l < m_locals.size(); ++l)
            if (m_locals[l].chained || m_locals[l].record >= 0)
                candidates.push_back({m_locals[l].record >= 0 ? &m_directory.records[m_locals[l].record]->entry : nullptr, l});
        for (const int m : match)
            lost += m < 0;
    } else {
        for (std::size_t k = 0; k < m_directory.records.size(); ++k) {
            if (match[k] < 0)
                ++lost;
            else
                candidates.push_back({&m_directory.records[k]->entry, static_cast<std::size_t>(match[k])});
        }
    }
    Spans kept;
    uint64_t keptEnd = 0;
    for (const Candidate& c : candidates) {
        const LocalEntry& local = m_locals[c.local];
        // In the aggressive form, a header inside data kept before it is part of it.
        if (!c.record && local.at < keptEnd)
            continue;
        m_engine.raiseFileName(m_engine.OnFixing, c.record ? c.record->name : local.fields.name);
        if (m_engine.Abort)
            return ZR_ABORTED;
        if (overlapsAnother(local, c.record)) {
            ++lost;
            continue;
        }
        int stop = 0;
        std::optional<ZipEntry> chosen = m_versions.choose(c.record, local.fields, local.sizeKnown, local.dataStart, stop);
        if (stop)
            return stop;
        if (!chosen) {
            ++lost;
            continue;
        }
        read::DataLocation loc;
        if (m_whole.locateData(*chosen, loc) != ZR_OK) {
            ++lost;
            continue;
        }
        kept.add(loc.offset, loc.offset + chosen->compressedSize);
        keptEnd = std::max(keptEnd, loc.offset + chosen->compressedSize);
        m_plan.push_back(std::move(*chosen));
    }
    kept.seal();
    m_engine.setFixSummary({static_cast<int>(m_plan.size()), lost});
    if (!m_aggressive) {
        // An entry whose data is whole and which the directory lacks would be lost.
        for (const LocalEntry& local : m_locals) {
            if (!local.chained || local.record >= 0 || !local.sizeKnown || kept.contains(local.at))
                continue;
            int stop = 0;
            const Verdict v = m_versions.verdict(local.fields, stop);
            if (stop)
                return stop;
            if (v != Verdict::Bad)
                return ZR_CORRUPT;
        }
    }
    return ZR_OK;
}

int Fixer::inputReadable(std::size_t& readable)
{
    // The entries the other operations read from the input: their data is whole where
    // they look for it.
    readable = 0;
    if (!m_inputRead)
        return ZR_OK;
    const auto& entries = m_input.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].diskStart != 0 || m_input.overlapsAnother(i) || !m_input.localNameMatches(entries[i]))
            continue;
        int stop = 0;
        if (m_versions.verdict(entries[i], stop) != Verdict::Bad)
            ++readable;
        if (stop)
            return stop;
    }
    return ZR_OK;
}

int Fixer::collect()
{
    int rc = openReaders();
    if (rc != ZR_OK)
        return rc;
    if ((rc = findLocalEntries()) != ZR_OK)
        return rc;
    if ((rc = findCentralRuns(m_engine, m_whole, m_fileSize, m_scan.centralRecords(), m_runs)) != ZR_OK)
        return rc;
    if (m_endNamesVolumes)
        for (const CentralRun& run : m_runs)
            for (const CentralRecord& r : run.records)
                if (r.entry.diskStart != 0 && !m_stepped.contains(run.begin))
                    return ZR_NOT_MULTIDISK;
    m_directory = chooseDirectory();
    if (!m_haveDirectory && !m_aggressive)
        return ZR_CORRUPT;
    if (!m_directory.records.empty() || (m_end && m_end->layout.declaredEntries > 0))
        m_inputHadEntries = true;
    if ((rc = decideEntries()) != ZR_OK)
        return rc;
    // An empty result stands only for an empty archive: one with entries, or a file
    // with nothing of an archive in it, is not replaced by one.
    if (m_plan.empty() && (m_inputHadEntries || !m_end))
        return ZR_CORRUPT;
    std::size_t readable = 0;
    if ((rc = inputReadable(readable)) != ZR_OK)
        return rc;
    if (m_plan.size() < readable)
        return ZR_CORRUPT;
    // The bytes before the first entry stay (a self-extractor's program), but never a
    // header the scan recognised.
    m_prefixSize = m_plan.empty() ? 0 : UINT64_MAX;
    for (const ZipEntry& e : m_plan)
        m_prefixSize = std::min(m_prefixSize, e.localHeaderOffset);
    for (const LocalEntry& local : m_locals)
        m_prefixSize = std::min(m_prefixSize, local.at);
    return ZR_OK;
}

int Fixer::copyPrefix()
{
    std::vector<uint8_t> buffer;
    for (uint64_t pos = 0; pos < m_prefixSize;) {
        const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(kCopyChunk, m_prefixSize - pos));
        buffer.resize(n);
        if (!m_whole.readAt(0, pos, buffer.data(), n))
            return m_whole.lastReadError();
        if (const int rc = m_writer.writePrefix(buffer.data(), n); rc != ZR_OK)
            return rc;
        pos += n;
    }
    return ZR_OK;
}

int Fixer::write(const std::string& path, const std::string& comment)
{
    m_written.clear();
    int rc = m_writer.create(path);
    if (rc != ZR_OK)
        return rc;
    rc = copyPrefix();
    for (std::size_t i = 0; rc == ZR_OK && i < m_plan.size(); ++i) {
        if (m_engine.checkAbort()) {
            rc = ZR_ABORTED;
            break;
        }
        ZipEntry entry = m_plan[i];
        ByteSourcePtr raw;
        rc = m_whole.openRaw(entry, raw);
        if (rc == ZR_OK)
            rc = m_writer.copyEntry(entry, *raw);
        if (rc == ZR_OK)
            m_written.push_back(std::move(entry));
    }
    if (rc == ZR_OK)
        rc = m_writer.finish(m_written, comment);
    if (rc != ZR_OK)
        m_writer.abandon();
    return rc;
}

int Fixer::testWritten(const std::string& path, bool& sound)
{
    // What was written must read back as written, and pass Test.
    sound = false;
    read::ArchiveReader out;
    const int rc = out.open(path);
    if (rc != ZR_OK)
        return rc == ZR_CORRUPT_DIR || rc == ZR_CORRUPT ? ZR_OK : rc;
    const auto& entries = out.entries();
    if (entries.size() != m_written.size())
        return ZR_OK;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].storedName() != m_written[i].storedName() || entries[i].crc32 != m_written[i].crc32 ||
            out.overlapsAnother(i) || !out.localNameMatches(entries[i]))
            return ZR_OK;
        int stop = 0;
        if (m_versions.verdictIn(out, entries[i], stop) == Verdict::Bad)
            return stop;
        if (stop)
            return stop;
    }
    sound = true;
    return ZR_OK;
}

int Fixer::writeTested(const std::string& path)
{
    // A comment that holds an end record would make readers take it for the archive's
    // end: it is cut there. Should what was written still not read back as written, it
    // is written once more without any comment.
    std::string comment = m_directory.comment;
    if (const auto sig = comment.find("PK\x05\x06"); sig != std::string::npos)
        comment.resize(sig);
    for (;;) {
        int rc = write(path, comment);
        if (rc != ZR_OK)
            return rc;
        bool sound = false;
        if ((rc = testWritten(path, sound)) != ZR_OK)
            return rc;
        if (sound)
            return ZR_OK;
        if (comment.empty())
            return ZR_CORRUPT;
        comment.clear();
    }
}

int Fixer::run()
{
    ArchiveChange change;
    int rc = change.begin(m_engine);
    if (rc != ZR_OK)
        return rc;
    if (!change.exists())
        return ZR_NOT_FOUND;
    if ((rc = refuseReadOnly(m_engine, change.path())) != ZR_OK)
        return rc;
    if ((rc = collect()) != ZR_OK)
        return rc;
    write::TempArchive temp;
    if ((rc = temp.prepare(change.path(), m_engine.TempPath)) != ZR_OK)
        return rc;
    if ((rc = writeTested(temp.path())) != ZR_OK)
        return rc;
    rc = temp.commit(change.ownership());
    m_engine.raiseSafetyNotes(temp.notes());
    return rc;
}

int Fixer::runInto(const std::string& path)
{
    const int rc = collect();
    return rc != ZR_OK ? rc : writeTested(path);
}

} // namespace

int fixArchive(TZipEngine& engine, bool aggressive)
{
    ClearAbortAtEnd clearAbort(engine);
    engine.setFixSummary({});
    Fixer fixer(engine, aggressive);
    return fixer.run();
}

int fixArchiveImage(TZipEngine& engine, bool aggressive, const uint8_t* data, std::size_t size, const std::string& outPath)
{
    ClearAbortAtEnd clearAbort(engine);
    engine.setFixSummary({});
    Fixer fixer(engine, aggressive);
    fixer.useImage(data, size);
    return fixer.runInto(outPath);
}

} // namespace quorvane::engine::ops
