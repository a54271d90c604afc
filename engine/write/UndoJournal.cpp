#include "UndoJournal.h"

#include "DurableFiles.h"
#include "ResultCodes.h"
#include "VolumeOutput.h"
#include "ZipFormat.h"
#include "compress/Deflate.h"
#include "read/Bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::engine::write {

namespace {

constexpr char kMagic[8] = {'Q', 'Z', 'U', 'N', 'D', 'O', '1', '\n'};
constexpr std::size_t kHeadSize = 8 + 8 + 8 + 8 + 8 + 4 + 4;
constexpr uint64_t kFingerprintBytes = 64 * 1024;
constexpr std::size_t kRangeHeadSize = 16;
constexpr std::size_t kChunk = 1 << 20;

struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

std::string besidePath(const std::string& archive)
{
    return folderOf(archive) + "/." + baseOf(archive) + ".qz-undo";
}

// Where records go when the archive's folder cannot take one.
std::string stateFolder()
{
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/')
        return std::string(state) + "/quorvane/undo";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::string(home) + "/.local/state/quorvane/undo";
    return {};
}

std::string statePath(const struct stat& st)
{
    const std::string folder = stateFolder();
    if (folder.empty())
        return {};
    return folder + "/" + std::to_string(static_cast<unsigned long long>(st.st_dev)) + "-" +
           std::to_string(static_cast<unsigned long long>(st.st_ino));
}

int makeFolders(const std::string& folder)
{
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/')
            continue;
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    return 0;
}

bool readAllAt(int fd, uint8_t* out, std::size_t size, uint64_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pread(fd, out, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        out += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<uint64_t>(n);
    }
    return true;
}

std::vector<ByteRange> normalised(std::vector<ByteRange> ranges, uint64_t fileSize)
{
    std::vector<ByteRange> out;
    for (ByteRange& r : ranges) {
        if (r.offset >= fileSize || r.length == 0)
            continue;
        r.length = std::min(r.length, fileSize - r.offset);
        out.push_back(r);
    }
    std::sort(out.begin(), out.end(), [](const ByteRange& a, const ByteRange& b) { return a.offset < b.offset; });
    std::vector<ByteRange> merged;
    for (const ByteRange& r : out) {
        if (!merged.empty() && r.offset <= merged.back().offset + merged.back().length) {
            ByteRange& last = merged.back();
            last.length = std::max(last.offset + last.length, r.offset + r.length) - last.offset;
        } else {
            merged.push_back(r);
        }
    }
    return merged;
}

// What a complete record holds, read from its head; the range bytes follow the heads.
struct Record {
    uint64_t dev = 0, ino = 0, oldSize = 0;
    uint64_t fingerprintLength = 0;
    uint32_t fingerprint = 0;
    std::vector<ByteRange> ranges;
    uint64_t dataStart = 0;
};

// Reads and checks a record: false when it is cut short or damaged.
bool readRecord(int fd, Record& record)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    const auto size = static_cast<uint64_t>(st.st_size);
    uint8_t head[kHeadSize];
    if (size < kHeadSize + 4 || !readAllAt(fd, head, kHeadSize, 0) || std::memcmp(head, kMagic, 8) != 0)
        return false;
    record.dev = read::le64(head + 8);
    record.ino = read::le64(head + 16);
    record.oldSize = read::le64(head + 24);
    record.fingerprintLength = read::le64(head + 32);
    record.fingerprint = read::le32(head + 40);
    const uint32_t count = read::le32(head + 44);
    if (count > (size - kHeadSize) / kRangeHeadSize)
        return false;
    std::vector<uint8_t> heads(count * kRangeHeadSize);
    if (!heads.empty() && !readAllAt(fd, heads.data(), heads.size(), kHeadSize))
        return false;
    uint64_t expected = kHeadSize + heads.size() + 4;
    for (uint32_t i = 0; i < count; ++i) {
        const ByteRange r{read::le64(heads.data() + i * kRangeHeadSize), read::le64(heads.data() + i * kRangeHeadSize + 8)};
        if (r.length > size || expected + r.length > size)
            return false;
        expected += r.length;
        record.ranges.push_back(r);
    }
    if (expected != size)
        return false;
    record.dataStart = kHeadSize + heads.size();
    // The CRC covers everything before it.
    uint32_t crc = 0;
    std::vector<uint8_t> buffer(static_cast<std::size_t>(std::min<uint64_t>(kChunk, size)));
    for (uint64_t at = 0; at < size - 4;) {
        const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(buffer.size(), size - 4 - at));
        if (!readAllAt(fd, buffer.data(), n, at))
            return false;
        crc = compress::crc32(crc, buffer.data(), n);
        at += n;
    }
    uint8_t stored[4];
    return readAllAt(fd, stored, 4, size - 4) && read::le32(stored) == crc;
}

// The CRC of the first bytes below `oldSize` that no kept range holds: bytes the change
// never writes. `length` gets how many there were.
bool fingerprintOf(int fd, const std::vector<ByteRange>& ranges, uint64_t oldSize, uint64_t& length, uint32_t& crc)
{
    length = 0;
    crc = 0;
    std::vector<uint8_t> buffer;
    uint64_t at = 0;
    auto take = [&](uint64_t from, uint64_t to) {
        const uint64_t n = std::min(to - from, kFingerprintBytes - length);
        buffer.resize(static_cast<std::size_t>(n));
        if (n == 0)
            return true;
        if (!readAllAt(fd, buffer.data(), buffer.size(), from))
            return false;
        crc = compress::crc32(crc, buffer.data(), buffer.size());
        length += n;
        return true;
    };
    for (const ByteRange& r : ranges) {
        if (r.offset > at && !take(at, std::min(r.offset, oldSize)))
            return false;
        at = std::max(at, r.offset + r.length);
    }
    return at >= oldSize || take(at, oldSize);
}

// Puts the record's bytes back into the archive (only where they differ, so a
// rollback after a failed write needs no room it does not have) and cuts it.
int restore(int recordFd, const Record& record, int archiveFd)
{
    std::vector<uint8_t> kept(kChunk), now(kChunk);
    uint64_t from = record.dataStart;
    for (const ByteRange& r : record.ranges) {
        for (uint64_t done = 0; done < r.length;) {
            const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(kChunk, r.length - done));
            if (!readAllAt(recordFd, kept.data(), n, from + done))
                return errno;
            const bool same = readAllAt(archiveFd, now.data(), n, r.offset + done) &&
                              std::memcmp(kept.data(), now.data(), n) == 0;
            if (!same && !writeAllAt(archiveFd, kept.data(), n, r.offset + done))
                return errno;
            done += n;
        }
        from += r.length;
    }
    struct stat st {};
    if (::fstat(archiveFd, &st) != 0)
        return errno;
    if (static_cast<uint64_t>(st.st_size) != record.oldSize && ::ftruncate(archiveFd, static_cast<off_t>(record.oldSize)) != 0)
        return errno;
    return ::fdatasync(archiveFd) == 0 ? 0 : errno;
}

int removeRecord(const std::string& record)
{
    if (::unlink(record.c_str()) != 0 && errno != ENOENT)
        return errno;
    return syncFolder(folderOf(record));
}

// Rolls the archive back from the record at `recordPath`, or removes a record that was
// never complete or belongs to another file. 0 or errno.
int applyRecord(const std::string& recordPath, const std::string& archive, bool beside)
{
    Fd record(::open(recordPath.c_str(), O_RDONLY | O_CLOEXEC));
    if (record.fd < 0)
        return errno == ENOENT ? 0 : errno;
    Record r;
    if (!readRecord(record.fd, r))
        return removeRecord(recordPath);   // cut short: the archive was not touched yet
    Fd target(::open(archive.c_str(), O_RDWR | O_CLOEXEC));
    if (target.fd < 0)
        return errno;
    struct stat st {};
    if (::fstat(target.fd, &st) != 0)
        return errno;
    // The record's own file: the same inode (on the same device, unless the record lies
    // beside it: a removable disk may come back under another device number) whose
    // bytes that the change never writes are still the same.
    uint64_t length = 0;
    uint32_t crc = 0;
    const bool same = static_cast<uint64_t>(st.st_ino) == r.ino &&
                      (beside || static_cast<uint64_t>(st.st_dev) == r.dev) &&
                      fingerprintOf(target.fd, r.ranges, r.oldSize, length, crc) && length == r.fingerprintLength &&
                      crc == r.fingerprint;
    if (!same)
        return removeRecord(recordPath);   // the file it was made for is gone
    if (const int err = restore(record.fd, r, target.fd); err != 0)
        return err;
    return removeRecord(recordPath);
}

} // namespace

int UndoJournal::begin(const std::string& archive, std::vector<ByteRange> ranges)
{
    m_archive = archive;
    m_record.clear();
    Fd source(::open(archive.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (source.fd < 0 || ::fstat(source.fd, &st) != 0)
        return resultFromErrno(errno);
    const auto size = static_cast<uint64_t>(st.st_size);
    ranges = normalised(std::move(ranges), size);

    uint64_t fingerprintLength = 0;
    uint32_t fingerprint = 0;
    if (!fingerprintOf(source.fd, ranges, size, fingerprintLength, fingerprint))
        return resultFromErrno(errno);

    std::string path = besidePath(archive);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
        // A record the caller's recovery found incomplete and could not remove.
        ::unlink(path.c_str());
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    }
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        path = statePath(st);
        if (!path.empty() && makeFolders(folderOf(path)) == 0) {
            ::unlink(path.c_str());
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        }
    }
    if (fd < 0)
        return errno == ENOSPC || errno == EDQUOT ? ZR_DISK_FULL : ZR_TEMP_FILE;
    Fd record(fd);

    ByteBuffer head;
    head.bytes(reinterpret_cast<const uint8_t*>(kMagic), sizeof kMagic);
    head.u64(static_cast<uint64_t>(st.st_dev));
    head.u64(static_cast<uint64_t>(st.st_ino));
    head.u64(size);
    head.u64(fingerprintLength);
    head.u32(fingerprint);
    head.u32(static_cast<uint32_t>(ranges.size()));
    for (const ByteRange& r : ranges) {
        head.u64(r.offset);
        head.u64(r.length);
    }
    uint32_t crc = compress::crc32(0, head.data().data(), head.size());
    uint64_t at = 0;
    auto put = [&](const uint8_t* data, std::size_t n) {
        if (!writeAllAt(record.fd, data, n, at))
            return false;
        at += n;
        return true;
    };
    bool ok = put(head.data().data(), head.size());
    std::vector<uint8_t> buffer;
    for (const ByteRange& r : ranges) {
        buffer.resize(static_cast<std::size_t>(std::min<uint64_t>(kChunk, r.length)));
        for (uint64_t done = 0; ok && done < r.length;) {
            const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(buffer.size(), r.length - done));
            ok = readAllAt(source.fd, buffer.data(), n, r.offset + done) && put(buffer.data(), n);
            crc = compress::crc32(crc, buffer.data(), n);
            done += n;
        }
    }
    uint8_t tail[4];
    putU32(tail, crc);
    ok = ok && put(tail, sizeof tail) && ::fsync(record.fd) == 0;
    const int err = ok ? syncFolder(folderOf(path)) : errno;
    if (err != 0) {
        ::unlink(path.c_str());
        return resultFromErrno(err);
    }
    m_record = path;
    m_ranges = ranges;
    m_rangeAt.clear();
    uint64_t dataAt = head.size();
    for (const ByteRange& r : ranges) {
        m_rangeAt.push_back(dataAt);
        dataAt += r.length;
    }
    return ZR_OK;
}

bool UndoJournal::findKept(uint64_t offset, uint64_t length, uint64_t& at) const
{
    for (std::size_t i = 0; i < m_ranges.size(); ++i) {
        const ByteRange& r = m_ranges[i];
        if (offset >= r.offset && offset + length <= r.offset + r.length) {
            at = m_rangeAt[i] + (offset - r.offset);
            return true;
        }
    }
    return false;
}

int UndoJournal::commit()
{
    if (m_record.empty())
        return ZR_OK;
    const int err = removeRecord(m_record);
    if (err == 0)
        m_record.clear();
    return err == 0 ? ZR_OK : resultFromErrno(err);
}

int UndoJournal::rollBack()
{
    if (m_record.empty())
        return ZR_OK;
    const int err = applyRecord(m_record, m_archive, m_record == besidePath(m_archive));
    if (err == 0)
        m_record.clear();
    return err == 0 ? ZR_OK : resultFromErrno(err);
}

bool UndoJournal::pending(const std::string& archive)
{
    struct stat st {};
    if (::lstat(besidePath(archive).c_str(), &st) == 0)
        return true;
    const std::string folder = stateFolder();
    if (folder.empty() || ::stat(archive.c_str(), &st) != 0)
        return false;
    struct stat record {};
    return ::lstat(statePath(st).c_str(), &record) == 0;
}

int UndoJournal::recover(const std::string& archive)
{
    int err = applyRecord(besidePath(archive), archive, true);
    struct stat st {};
    if (err == 0 && ::stat(archive.c_str(), &st) == 0) {
        if (const std::string other = statePath(st); !other.empty())
            err = applyRecord(other, archive, false);
    }
    return err == 0 ? ZR_OK : resultFromErrno(err);
}

} // namespace quorvane::engine::write
