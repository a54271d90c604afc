#include "FixVersions.h"

#include "ReadCommon.h"
#include "ZipRecords.h"
#include "read/Bytes.h"
#include "read/EntryReader.h"

#include <algorithm>
#include <vector>

namespace quorvane::engine::ops {

namespace {

constexpr uint16_t kAesExtra = 0x9901;

bool traditionallyEncrypted(const ZipEntry& e) { return e.encrypted() && e.method != 99; }

// The fields that describe how the data is stored, and the rest taken from `details`.
// The AES record of the extra field travels with the method it names; the time with
// traditional encryption, whose password check it may hold.
ZipEntry withDataOf(const ZipEntry& details, const ZipEntry& data)
{
    ZipEntry v = details;
    v.flags = data.flags;
    v.method = data.method;
    v.crc32 = data.crc32;
    v.compressedSize = data.compressedSize;
    v.uncompressedSize = data.uncompressedSize;
    v.aesStrength = data.aesStrength;
    v.aesVersion = data.aesVersion;
    v.actualMethod = data.actualMethod;
    if (traditionallyEncrypted(data)) {
        v.dosTime = data.dosTime;
        v.dosDate = data.dosDate;
    }
    std::vector<uint8_t> extra;
    auto keep = [&extra](const std::vector<uint8_t>& from, bool aes) {
        for (std::size_t pos = 0; pos + 4 <= from.size();) {
            const uint16_t tag = read::le16(from.data() + pos);
            const std::size_t len = read::le16(from.data() + pos + 2);
            if (pos + 4 + len > from.size())
                break;
            if ((tag == kAesExtra) == aes)
                extra.insert(extra.end(), from.begin() + static_cast<std::ptrdiff_t>(pos),
                             from.begin() + static_cast<std::ptrdiff_t>(pos + 4 + len));
            pos += 4 + len;
        }
    };
    keep(details.centralExtra, false);
    keep(data.centralExtra, true);
    v.centralExtra = std::move(extra);
    return v;
}

bool sameData(const ZipEntry& a, const ZipEntry& b)
{
    return a.flags == b.flags && a.method == b.method && a.crc32 == b.crc32 && a.compressedSize == b.compressedSize &&
           a.uncompressedSize == b.uncompressedSize && a.aesStrength == b.aesStrength && a.actualMethod == b.actualMethod &&
           (!traditionallyEncrypted(a) || a.dosTime == b.dosTime);
}

} // namespace

FixVersions::FixVersions(TZipEngine& engine, read::ArchiveReader& whole)
    : m_engine(engine), m_whole(whole), m_password(engine.effectivePassword())
{
}

Verdict FixVersions::verdictIn(read::ArchiveReader& reader, const ZipEntry& entry, int& stop)
{
    stop = 0;
    read::DataLocation loc;
    if (reader.locateData(entry, loc) != ZR_OK) {
        stop = reader.operationStopper();
        return Verdict::Bad;
    }
    TZipSkipReason why = zsrCorrupt;
    bool good = false;
    if (entry.uncompressedSize <= kWholeEntryLimit) {
        std::vector<uint8_t> content;
        good = reader.readWhole(entry, m_password, content, why);
    } else if (auto stream = reader.openEntry(entry, m_password, why)) {
        std::vector<uint8_t> buffer(1 << 20);
        int64_t got = 0;
        while ((got = stream->read(buffer.data(), buffer.size())) > 0)
            if (m_engine.checkAbort()) {
                stop = ZR_ABORTED;
                return Verdict::Bad;
            }
        good = got == 0;
        if (!good)
            why = stream->failure();
    }
    if ((stop = reader.operationStopper()) != 0)
        return Verdict::Bad;
    if (good)
        return Verdict::Good;
    return why == zsrBadPassword || unreadableHere(why) ? Verdict::Unchecked : Verdict::Bad;
}

Verdict FixVersions::verdict(const ZipEntry& entry, int& stop)
{
    const Key key{entry.localHeaderOffset, entry.flags,  entry.method,       entry.crc32,
                  entry.compressedSize,    entry.uncompressedSize, entry.aesStrength, entry.actualMethod,
                  traditionallyEncrypted(entry) ? entry.dosTime : uint16_t{0}, static_cast<uint16_t>(entry.diskStart)};
    stop = 0;
    if (const auto it = m_known.find(key); it != m_known.end())
        return it->second;
    const Verdict v = verdictIn(m_whole, entry, stop);
    if (!stop)
        m_known.emplace(key, v);
    return v;
}

bool FixVersions::recordAt(uint64_t pos)
{
    const uint64_t fileSize = m_whole.volumeSize(0);
    if (pos == fileSize)
        return true;
    uint8_t sig[4];
    if (pos > fileSize || fileSize - pos < 4 || !m_whole.readAt(0, pos, sig, 4))
        return false;
    const uint32_t s = read::le32(sig);
    return s == kLocalHeaderSig || s == kCentralHeaderSig || s == kEndSig || s == kZip64EndSig || s == kZip64LocatorSig ||
           s == kDataDescriptorSig;
}

bool FixVersions::endsCleanly(const ZipEntry& entry, uint64_t dataStart)
{
    const uint64_t fileSize = m_whole.volumeSize(0);
    if (dataStart > fileSize || entry.compressedSize > fileSize - dataStart)
        return false;
    const uint64_t end = dataStart + entry.compressedSize;
    if (recordAt(end))
        return true;
    // An unsigned descriptor (12 bytes, or 20 with ZIP64 sizes) between the data and the
    // next record.
    return entry.hasDataDescriptor() && (recordAt(end + 12) || recordAt(end + 20));
}

namespace {

// A name is written as it is read: the part before a NUL byte.
ZipEntry withoutNul(ZipEntry entry)
{
    const std::size_t nul = entry.storedName().find('\0');
    if (nul != std::string::npos) {
        std::string raw = entry.storedName().substr(0, nul);
        entry.rawName = raw == entry.name ? std::string() : raw;
    }
    entry.nameCutAtNul = false;
    return entry;
}

} // namespace

std::optional<ZipEntry> FixVersions::choose(const ZipEntry* record, const ZipEntry& local, bool localKnown,
                                            uint64_t dataStart, int& stop)
{
    stop = 0;
    std::vector<ZipEntry> accounts;
    if (record) {
        ZipEntry c = *record;
        c.localHeaderOffset = local.localHeaderOffset;
        c.diskStart = 0;   // one file: a disk number other than the first is damage
        // The version needed is raised again by what the entry uses when it is written; a
        // damaged one must not make other tools refuse the entry.
        c.versionNeeded = std::min(c.versionNeeded, local.versionNeeded);
        if (c.storedName() != local.storedName()) {
            c.name = local.name;
            c.rawName = local.rawName;
        }
        accounts.push_back(std::move(c));
    }
    if (localKnown) {
        ZipEntry l = record ? withDataOf(accounts.front(), local) : local;
        if (!record || !sameData(accounts.front(), l))
            accounts.push_back(std::move(l));
    }
    if (accounts.empty())
        return std::nullopt;
    if (accounts.size() == 1) {
        const Verdict v = verdict(accounts.front(), stop);
        if (stop || v == Verdict::Bad)
            return std::nullopt;
        return withoutNul(std::move(accounts.front()));
    }
    // The record and the header disagree: the better verdict wins, then the account whose
    // data ends where the next record begins, then the shorter data (a decoder stops at
    // the end of its stream and leaves what follows unread), then the header's (it was
    // written with the data). One that cannot be checked needs the file's structure on its
    // side.
    using Rank = std::tuple<Verdict, bool, uint64_t, std::size_t>;
    int best = -1;
    Rank bestRank{};
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        const Verdict v = verdict(accounts[i], stop);
        if (stop)
            return std::nullopt;
        const Rank rank{v, endsCleanly(accounts[i], dataStart), ~accounts[i].compressedSize, i};
        if (best < 0 || rank > bestRank) {
            best = static_cast<int>(i);
            bestRank = rank;
        }
    }
    const Verdict v = std::get<0>(bestRank);
    const bool clean = std::get<1>(bestRank);
    const std::size_t index = std::get<3>(bestRank);
    if (v == Verdict::Bad || (v == Verdict::Unchecked && !clean))
        return std::nullopt;
    return withoutNul(std::move(accounts[index]));
}

} // namespace quorvane::engine::ops
