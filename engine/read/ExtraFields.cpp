// Central-record parsing and the extra fields the reader understands.
#include "ArchiveReader.h"

#include "Bytes.h"
#include "Utf8.h"
#include "names/NameDecoding.h"

#include <ctime>
#include <zlib.h>

namespace quorvane::engine::read {

namespace {

constexpr uint16_t kZip64Extra = 0x0001;
constexpr uint16_t kNtfsExtra = 0x000a;
constexpr uint16_t kExtTimeExtra = 0x5455;
constexpr uint16_t kUnicodePathExtra = 0x7075;
constexpr uint16_t kAesExtra = 0x9901;

constexpr int64_t kDos1980 = 315532800;   // 1980-01-01 00:00 UTC, the fallback's base

int64_t dos1980Local()
{
    struct tm parts {};
    parts.tm_year = 80;
    parts.tm_mday = 1;
    parts.tm_isdst = -1;
    const time_t t = mktime(&parts);
    return t == static_cast<time_t>(-1) ? kDos1980 : static_cast<int64_t>(t);
}

} // namespace

int64_t dosToUnixTime(uint16_t dosDate, uint16_t dosTime)
{
    const int day = dosDate & 0x1f;
    const int month = (dosDate >> 5) & 0x0f;
    const int year = 1980 + (dosDate >> 9);
    const int hour = dosTime >> 11;
    const int minute = (dosTime >> 5) & 0x3f;
    const int second = (dosTime & 0x1f) * 2;
    if (day < 1 || month < 1 || month > 12 || hour > 23 || minute > 59 || second > 59)
        return dos1980Local();
    // mktime is slow (it consults the time zone each call); entries share dates, so the
    // start of each local hour is remembered per thread.
    struct Slot {
        uint32_t key = 0xffffffff;
        int64_t hourStart = 0;
    };
    thread_local Slot cache[512];
    const uint32_t key = (static_cast<uint32_t>(dosDate) << 5) | static_cast<uint32_t>(hour);
    Slot& slot = cache[(key * 2654435761u) >> 23];
    if (slot.key != key) {
        struct tm parts {};
        parts.tm_year = year - 1900;
        parts.tm_mon = month - 1;
        parts.tm_mday = day;
        parts.tm_hour = hour;
        parts.tm_isdst = -1;
        const time_t t = mktime(&parts);
        if (t == static_cast<time_t>(-1) || parts.tm_mday != day)
            return dos1980Local();   // e.g. 31 February
        slot.key = key;
        slot.hourStart = static_cast<int64_t>(t);
    }
    return slot.hourStart + minute * 60 + second;
}

void applyExtraFields(const uint8_t* extra, std::size_t size, ZipEntry& entry, bool central)
{
    bool haveExtTime = false;
    std::size_t pos = 0;
    while (pos + 4 <= size) {
        const uint16_t tag = le16(extra + pos);
        const uint16_t len = le16(extra + pos + 2);
        const uint8_t* data = extra + pos + 4;
        if (pos + 4 + len > size)
            break;
        pos += 4 + static_cast<std::size_t>(len);
        switch (tag) {
        case kZip64Extra: {
            // Only the fields whose 32-bit value is saturated are present, in this order.
            std::size_t at = 0;
            auto take64 = [&](uint64_t& field) {
                if (at + 8 <= len) {
                    field = le64(data + at);
                    at += 8;
                }
            };
            uint64_t value = 0;
            if (entry.uncompressedSize == 0xffffffffu) {
                value = entry.uncompressedSize;
                take64(value);
                entry.uncompressedSize = value;
            }
            if (entry.compressedSize == 0xffffffffu) {
                value = entry.compressedSize;
                take64(value);
                entry.compressedSize = value;
            }
            if (central && entry.localHeaderOffset == 0xffffffffu) {
                value = entry.localHeaderOffset;
                take64(value);
                entry.localHeaderOffset = value;
            }
            if (central && entry.diskStart == 0xffffu && at + 4 <= len)
                entry.diskStart = le32(data + at);
            break;
        }
        case kExtTimeExtra:
            if (len >= 5 && (data[0] & 1)) {
                entry.mtime = static_cast<int32_t>(le32(data + 1));
                haveExtTime = true;
            }
            break;
        case kNtfsExtra:
            if (haveExtTime)
                break;
            for (std::size_t at = 4; at + 4 <= len;) {
                const uint16_t attr = le16(data + at);
                const uint16_t attrLen = le16(data + at + 2);
                if (at + 4 + attrLen > len)
                    break;
                if (attr == 1 && attrLen >= 8) {
                    const uint64_t ft = le64(data + at + 4);
                    entry.mtime = static_cast<int64_t>(ft / 10000000ull) - 11644473600LL;
                }
                at += 4 + attrLen;
            }
            break;
        case kUnicodePathExtra:
            // Version 1, CRC-32 of the stored name, then the name in UTF-8; ignored when
            // the stored name was changed after it was written.
            if (len >= 5 && data[0] == 1 && !(entry.flags & 0x0800)) {
                const uint32_t crc = le32(data + 1);
                const std::string& stored = entry.storedName();
                const auto rawCrc = static_cast<uint32_t>(
                    ::crc32(0, reinterpret_cast<const Bytef*>(stored.data()), static_cast<uInt>(stored.size())));
                std::string name(reinterpret_cast<const char*>(data + 5), len - 5);
                if (crc == rawCrc && isValidUtf8(name)) {
                    if (entry.rawName.empty())
                        entry.rawName = entry.name;
                    entry.name = std::move(name);
                    entry.codePageName = false;
                }
            }
            break;
        case kAesExtra:
            if (len >= 7 && data[2] == 'A' && data[3] == 'E') {
                entry.aesVersion = le16(data);
                entry.aesStrength = data[4];
                entry.actualMethod = le16(data + 5);
            }
            break;
        default:
            break;
        }
    }
}

namespace {

std::string decodeText(const std::string& raw, bool utf8Flag)
{
    if (isAscii(raw))
        return raw;
    if (utf8Flag && isValidUtf8(raw))
        return raw;
    return cp437ToUtf8(raw);
}

// Sizes and offsets of 2^63 and above (ZIP64 fields) exist in no file system: damage,
// and never to be shown as negative numbers.
bool sizesPlausible(const ZipEntry& entry)
{
    constexpr uint64_t kHighBit = uint64_t{1} << 63;
    return ((entry.compressedSize | entry.uncompressedSize | entry.localHeaderOffset) & kHighBit) == 0;
}

} // namespace

std::size_t parseLocalRecord(const uint8_t* p, std::size_t avail, ZipEntry& entry)
{
    if (avail < kLocalHeaderSize || le32(p) != kLocalHeaderSig)
        return 0;
    const std::size_t nameLen = le16(p + 26);
    const std::size_t extraLen = le16(p + 28);
    const std::size_t total = kLocalHeaderSize + nameLen + extraLen;
    if (total > avail || nameLen == 0)
        return 0;
    entry = ZipEntry{};
    entry.versionNeeded = le16(p + 4);
    entry.versionMadeBy = entry.versionNeeded & 0xff;
    entry.flags = le16(p + 6);
    entry.method = le16(p + 8);
    entry.actualMethod = entry.method;
    entry.dosTime = le16(p + 10);
    entry.dosDate = le16(p + 12);
    entry.crc32 = le32(p + 14);
    entry.compressedSize = le32(p + 18);
    entry.uncompressedSize = le32(p + 22);
    entry.rawName.assign(reinterpret_cast<const char*>(p + kLocalHeaderSize), nameLen);
    entry.name = decodeText(entry.rawName, (entry.flags & 0x0800) != 0);
    entry.mtime = dosToUnixTime(entry.dosDate, entry.dosTime);
    const uint8_t* extra = p + kLocalHeaderSize + nameLen;
    applyExtraFields(extra, extraLen, entry, false);
    if (!sizesPlausible(entry))
        return 0;
    // The central extra field is rebuilt from this one when the entry is written again;
    // keep the records that describe the entry, not the ZIP64 sizes of this header.
    for (std::size_t pos = 0; pos + 4 <= extraLen;) {
        const uint16_t tag = le16(extra + pos);
        const std::size_t len = le16(extra + pos + 2);
        if (pos + 4 + len > extraLen)
            break;
        if (tag != 0x0001)
            entry.centralExtra.insert(entry.centralExtra.end(), extra + pos, extra + pos + 4 + len);
        pos += 4 + len;
    }
    return total;
}

std::size_t parseCentralRecord(const uint8_t* p, std::size_t avail, ZipEntry& entry)
{
    if (avail < kCentralHeaderSize || le32(p) != kCentralHeaderSig)
        return 0;
    const std::size_t nameLen = le16(p + 28);
    const std::size_t extraLen = le16(p + 30);
    const std::size_t commentLen = le16(p + 32);
    const std::size_t total = kCentralHeaderSize + nameLen + extraLen + commentLen;
    if (total > avail)
        return 0;
    entry.versionMadeBy = le16(p + 4);
    entry.versionNeeded = le16(p + 6);
    entry.flags = le16(p + 8);
    entry.method = le16(p + 10);
    entry.dosTime = le16(p + 12);
    entry.dosDate = le16(p + 14);
    entry.crc32 = le32(p + 16);
    entry.compressedSize = le32(p + 20);
    entry.uncompressedSize = le32(p + 24);
    entry.diskStart = le16(p + 34);
    entry.internalAttributes = le16(p + 36);
    entry.externalAttributes = le32(p + 38);
    entry.localHeaderOffset = le32(p + 42);
    const char* name = reinterpret_cast<const char*>(p + kCentralHeaderSize);
    const bool utf8 = (entry.flags & 0x0800) != 0;
    // Without the flag, names are code page 437 -- except from Unix tools (Info-ZIP zip
    // among them), which store the system's own UTF-8 names without setting it. A name
    // taken as it is stored gets no second copy in rawName.
    const bool unixOrigin = (entry.versionMadeBy >> 8) == 3 || (entry.versionMadeBy >> 8) == 19;
    entry.name.assign(name, nameLen);
    entry.nameCutAtNul = false;
    entry.codePageName = !isAscii(entry.name) && !((utf8 || unixOrigin) && isValidUtf8(entry.name));
    if (!entry.codePageName) {
        entry.rawName.clear();
    } else {
        // Read as CP437 until the reader knows the archive's name encoding (readNames).
        entry.rawName.swap(entry.name);
        entry.name = cp437ToUtf8(entry.rawName);
    }
    entry.mtime = dosToUnixTime(entry.dosDate, entry.dosTime);
    entry.aesStrength = 0;
    entry.aesVersion = 0;
    entry.actualMethod = entry.method;
    const uint8_t* extra = p + kCentralHeaderSize + nameLen;
    entry.centralExtra.assign(extra, extra + extraLen);
    applyExtraFields(extra, extraLen, entry, true);
    if (!sizesPlausible(entry))
        return 0;
    if (commentLen)
        entry.comment = decodeText(std::string(reinterpret_cast<const char*>(extra + extraLen), commentLen), utf8);
    else
        entry.comment.clear();
    withForwardSlashes(entry);
    return total;
}

void withForwardSlashes(ZipEntry& entry)
{
    // Names written by Windows tools may use "\" between folders, also where the record
    // names another system as their maker; extraction takes "\" as a separator in every
    // name, so the name is reported as it is extracted, with "/". A name holding a NUL byte
    // is read, as other tools read it, as the part before it (no file name can hold one).
    // (Two searches of one byte each: memchr, faster than one search for either.)
    const std::size_t nul = entry.name.find('\0');
    entry.nameCutAtNul = nul != std::string::npos;
    if (!entry.nameCutAtNul && entry.name.find('\\') == std::string::npos)
        return;
    if (entry.rawName.empty())
        entry.rawName = entry.name;
    if (entry.nameCutAtNul)
        entry.name.resize(nul);
    for (char& c : entry.name)
        if (c == '\\')
            c = '/';
}

void readCodePageName(ZipEntry& entry, names::NameDecoder& decoder)
{
    entry.name = decoder.decode(entry.rawName);
    withForwardSlashes(entry);
}

} // namespace quorvane::engine::read
