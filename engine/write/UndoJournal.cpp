/*
 * Lets an archive be changed in place and still be put back, by first saving the old bytes in a
 * record file named after the archive's device and inode. The order is fixed: begin() writes and
 * syncs the record, the caller changes the archive, seal() appends CRCs of the new bytes, and then
 * commit() removes the record or rollBack() restores from it. After a stop, recover() and the
 * reading oldState() find the record again, readRecord() tells how far it got, and judge() decides
 * whether to drop it, roll back or treat it as not belonging.
 */
#include "UndoJournal.h"

#include "DurableFiles.h"
#include "OwnedFiles.h"
#include "ResultCodes.h"
#include "VolumeOutput.h"
#include "ZipFormat.h"
#include "compress/Deflate.h"
#include "read/Bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::engine::write {

namespace {

// The three parts of a record, in file order, each open with their own mark. The seal and the done
// mark also repeat the change id, which ties them to the head they follow.
constexpr char kMagic[8] = {'Q', 'Z', 'U', 'N', 'D', 'O', '2', '\n'};
constexpr char kSealMagic[8] = {'Q', 'Z', 'S', 'E', 'A', 'L', '2', '\n'};
constexpr char kDoneMagic[8] = {'Q', 'Z', 'D', 'O', 'N', 'E', '2', '\n'};
// Bounds what each of the two samples costs, however large the archive is.
constexpr uint64_t kSampleBytes = 64 * 1024;
constexpr uint64_t kBlock = 4096;   // a page: what a power cut keeps or loses as one
constexpr std::size_t kChunk = 1 << 20;
// An entry is the block's offset (8 bytes), its length (4) and its CRC (4).
constexpr std::size_t kSealEntrySize = 16;
constexpr std::size_t kDoneSize = 8 + 16 + 4;
constexpr mode_t kRecordMode = 0600;

// Owns one descriptor, so every early return closes it. release() hands it on, to the journal's
// members or to an overlay, and leaves nothing here to close.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

std::string recordNameOf(const struct stat& st)
{
    // Device 2049 and inode 131 give "2049-131". The path plays no part, so the record is still
    // found after the archive is renamed. A later file that is given the same inode number finds
    // it too, which is why judge() compares the full identity.
    return std::to_string(static_cast<unsigned long long>(st.st_dev)) + "-" +
           std::to_string(static_cast<unsigned long long>(st.st_ino));
}

// Reads exactly `size` bytes; false with errno (EIO when the file ends first).
bool readAllAt(int fd, uint8_t* out, std::size_t size, uint64_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pread(fd, out, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // pread() returning 0 is no error and leaves errno alone, so it is set here for the
            // callers that turn errno into a result code.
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

// Reads what the file has at [offset, offset + size), zeros past its end.
bool readOrZeros(int fd, uint8_t* out, std::size_t size, uint64_t offset)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    // The archive can be shorter than the range asked for, for instance after a change that cut
    // it. Zeros stand for the missing part, just as they would if the file were extended again.
    std::fill(out + done, out + size, uint8_t{0});
    return true;
}

std::vector<ByteRange> normalised(std::vector<ByteRange> ranges, uint64_t fileSize)
{
    // Gives ranges that are sorted, apart and inside the file, as untouched() and the check in
    // readRecord() need them. With a file of 1000 bytes, {900,200}, {150,50} and {100,50} become
    // {100,100} and {900,100}.
    std::vector<ByteRange> out;
    for (ByteRange& r : ranges) {
        // Dropping offsets at or past the end also keeps the subtraction below from wrapping
        // around.
        if (r.offset >= fileSize || r.length == 0)
            continue;
        r.length = std::min(r.length, fileSize - r.offset);
        out.push_back(r);
    }
    std::sort(out.begin(), out.end(), [](const ByteRange& a, const ByteRange& b) { return a.offset < b.offset; });
    std::vector<ByteRange> merged;
    for (const ByteRange& r : out) {
        // Ranges that only touch are joined as well, so findKept() can answer for a stretch that
        // runs across the seam.
        if (!merged.empty() && r.offset <= merged.back().offset + merged.back().length) {
            ByteRange& last = merged.back();
            last.length = std::max(last.offset + last.length, r.offset + r.length) - last.offset;
        } else {
            merged.push_back(r);
        }
    }
    return merged;
}

// The bytes below the old size that no kept range holds: the change never writes them.
std::vector<ByteRange> untouched(const std::vector<ByteRange>& kept, uint64_t oldSize)
{
    // Needs sorted ranges. With {100,50} and {300,100} kept of 1000 bytes, the result is {0,100},
    // {150,150} and {400,600}.
    std::vector<ByteRange> out;
    uint64_t at = 0;
    for (const ByteRange& r : kept) {
        if (r.offset > at)
            out.push_back({at, r.offset - at});
        at = std::max(at, r.offset + r.length);
    }
    if (at < oldSize)
        out.push_back({at, oldSize - at});
    return out;
}

// A sample of the untouched bytes: at most kSampleBytes from the front (or the back).
ByteRange sampleOf(const std::vector<ByteRange>& free, bool back)
{
    uint64_t total = 0;
    for (const ByteRange& r : free)
        total += r.length;
    // With 100000 untouched bytes the front sample is {0,65536} and the back one {34464,65536}, so
    // the two overlap. With 65536 or fewer, both cover everything.
    const uint64_t want = std::min(total, kSampleBytes);
    // As a range of the untouched bytes counted in order; the caller walks them.
    return back ? ByteRange{total - want, want} : ByteRange{0, want};
}

// The CRC of the bytes [sample.offset, +length) of `free`, counted in order.
bool sampleCrc(int fd, const std::vector<ByteRange>& free, ByteRange sample, uint32_t& crc)
{
    crc = 0;
    std::vector<uint8_t> buffer;
    uint64_t counted = 0;
    for (const ByteRange& r : free) {
        // `counted` is the number of untouched bytes before this range, which turns a sample
        // position into a file offset. For the ranges {0,100} and {150,150}, the sample {90,20}
        // reads the file at 90 to 100 and then at 150 to 160.
        const uint64_t from = std::max(sample.offset, counted);
        const uint64_t to = std::min(sample.offset + sample.length, counted + r.length);
        if (from < to) {
            buffer.resize(static_cast<std::size_t>(to - from));
            if (!readOrZeros(fd, buffer.data(), buffer.size(), r.offset + (from - counted)))
                return false;
            crc = compress::crc32(crc, buffer.data(), buffer.size());
        }
        counted += r.length;
    }
    return true;
}

// What the change writes: the kept ranges (up to the new size) and what lies past the
// old size, cut into blocks at page boundaries of the file.
std::vector<ByteRange> writtenBlocks(const std::vector<ByteRange>& kept, uint64_t oldSize, uint64_t newSize)
{
    std::vector<ByteRange> regions;
    for (const ByteRange& r : kept) {
        // A kept range past the new size was cut off, not written, so there is nothing in the new
        // file to take a CRC of.
        if (r.offset < newSize)
            regions.push_back({r.offset, std::min(r.length, newSize - r.offset)});
    }
    if (newSize > oldSize)
        regions.push_back({oldSize, newSize - oldSize});
    std::vector<ByteRange> blocks;
    for (const ByteRange& r : regions) {
        for (uint64_t at = r.offset; at < r.offset + r.length;) {
            // A region from 5000 to 10000 becomes the blocks 5000 to 8192 and 8192 to 10000. No
            // block crosses a page or is longer than kBlock, so the callers' buffers of kBlock
            // bytes are large enough.
            const uint64_t end = std::min(r.offset + r.length, (at / kBlock + 1) * kBlock);
            blocks.push_back({at, end - at});
            at = end;
        }
    }
    return blocks;
}

// How far the change got. Each state needs the checks of the one before it to have passed as well.
enum class RecordState { Incomplete, Begun, Sealed, Done };

// A record as decoded from its file, or as begin() puts it together for the head. newSize, blocks
// and blockCrcs mean something only in the states Sealed and Done; blockCrcs can be partly filled
// when a seal was rejected halfway.
struct Record {
    RecordState state = RecordState::Incomplete;
    uint8_t changeId[16] = {};
    uint32_t uid = 0;
    FileIdentity identity;
    uint64_t oldSize = 0;
    ByteRange frontSample, backSample;
    uint32_t frontCrc = 0, backCrc = 0;
    std::vector<ByteRange> ranges;
    // Where the saved bytes of ranges[i] start in the record file, one entry for each range.
    // readRecord() fills it; begin() keeps the same offsets in m_rangeAt.
    std::vector<uint64_t> rangeAt;
    uint64_t begunSize = 0;   // the begun part's own size, CRC included
    uint64_t newSize = 0;
    std::vector<ByteRange> blocks;
    std::vector<uint32_t> blockCrcs;
};

void putIdentity(ByteBuffer& b, const FileIdentity& id)
{
    // All 128 bytes of the handle are written, however many are in use, so that the head keeps a
    // fixed size. Size and order must match kFixedHead and the offsets in readRecord().
    b.u64(id.dev);
    b.u64(id.ino);
    b.u32(static_cast<uint32_t>(id.handleType));
    b.u32(id.handleBytes);
    b.bytes(id.handle, sizeof id.handle);
    b.u64(static_cast<uint64_t>(id.birthSeconds));
    b.u32(id.birthNanoseconds);
}

ByteBuffer headOf(const Record& r)
{
    // The order of the fields is the file format: readRecord() picks them out at fixed offsets, so
    // a change here needs the same change there and in kFixedHead. The range count comes last
    // because the table it counts follows directly.
    ByteBuffer head;
    head.bytes(reinterpret_cast<const uint8_t*>(kMagic), sizeof kMagic);
    head.bytes(r.changeId, sizeof r.changeId);
    head.u32(r.uid);
    putIdentity(head, r.identity);
    head.u64(r.oldSize);
    head.u64(r.frontSample.offset);
    head.u64(r.frontSample.length);
    head.u32(r.frontCrc);
    head.u64(r.backSample.offset);
    head.u64(r.backSample.length);
    head.u32(r.backCrc);
    head.u32(static_cast<uint32_t>(r.ranges.size()));
    for (const ByteRange& range : r.ranges) {
        head.u64(range.offset);
        head.u64(range.length);
    }
    return head;
}

// Adds up to 244 bytes. The range table comes next with 16 bytes for each range, then the saved
// bytes, then a CRC over all of it.
constexpr std::size_t kFixedHead = 8 + 16 + 4 + (8 + 8 + 4 + 4 + 128 + 8 + 4) + 8 + (8 + 8 + 4) * 2 + 4;

// Reads a record. False only when it could not be read (errno); a record cut short or
// damaged reads as Incomplete, a seal or mark cut short as the state before it.
bool readRecord(int fd, uint64_t size, Record& r)
{
    r = Record{};
    // Even a record without ranges has the fixed head and its CRC, 248 bytes in all.
    if (size < kFixedHead + 4)
        return true;
    uint8_t fixed[kFixedHead];
    if (!readAllAt(fd, fixed, sizeof fixed, 0))
        return false;
    if (std::memcmp(fixed, kMagic, 8) != 0)
        return true;
    const uint8_t* p = fixed + 8;
    std::memcpy(r.changeId, p, 16);
    p += 16;
    r.uid = read::le32(p);
    p += 4;
    r.identity.dev = read::le64(p);
    r.identity.ino = read::le64(p + 8);
    r.identity.handleType = static_cast<int32_t>(read::le32(p + 16));
    // The CRC has not been checked yet, so the count is limited to the array it describes.
    r.identity.handleBytes = std::min<uint32_t>(read::le32(p + 20), sizeof r.identity.handle);
    std::memcpy(r.identity.handle, p + 24, sizeof r.identity.handle);
    p += 24 + sizeof r.identity.handle;
    r.identity.birthSeconds = static_cast<int64_t>(read::le64(p));
    r.identity.birthNanoseconds = read::le32(p + 8);
    p += 12;
    r.oldSize = read::le64(p);
    r.frontSample = {read::le64(p + 8), read::le64(p + 16)};
    r.frontCrc = read::le32(p + 24);
    r.backSample = {read::le64(p + 28), read::le64(p + 36)};
    r.backCrc = read::le32(p + 44);
    const uint32_t count = read::le32(p + 48);
    // The count is held against the record's own size before memory is taken for the table, so a
    // damaged count cannot ask for more than the file could hold.
    if (count > (size - kFixedHead) / 16)
        return true;
    std::vector<uint8_t> heads(std::size_t{count} * 16);
    if (!heads.empty() && !readAllAt(fd, heads.data(), heads.size(), kFixedHead))
        return false;
    uint64_t at = kFixedHead + heads.size();
    uint64_t lastEnd = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // The order of the tests below matters. The offset is compared with oldSize before it is
        // subtracted from it, and the length with the record's size before it is added to `at`, so
        // neither step can wrap. With an old size of 1000, {900,200} is refused because 200 is
        // more than the 100 bytes left.
        const ByteRange range{read::le64(heads.data() + i * 16), read::le64(heads.data() + i * 16 + 8)};
        // Sorted, apart, inside the old file and inside the record: nothing else was written.
        if (range.offset < lastEnd || range.length == 0 || range.offset > r.oldSize ||
            range.length > r.oldSize - range.offset || range.length > size || at + range.length > size)
            return true;
        lastEnd = range.offset + range.length;
        r.ranges.push_back(range);
        r.rangeAt.push_back(at);
        at += range.length;
    }
    if (at + 4 > size)
        return true;
    uint32_t crc = 0;
    // `at` is at least the fixed head here, so the buffer is never empty and the loop always moves
    // on.
    std::vector<uint8_t> buffer(static_cast<std::size_t>(std::min<uint64_t>(kChunk, at)));
    for (uint64_t done = 0; done < at;) {
        const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(buffer.size(), at - done));
        if (!readAllAt(fd, buffer.data(), n, done))
            return false;
        crc = compress::crc32(crc, buffer.data(), n);
        done += n;
    }
    uint8_t stored[4];
    if (!readAllAt(fd, stored, 4, at))
        return false;
    // begin() reports success only after the whole record is synced, so a wrong CRC here is read
    // as a record whose change had not started.
    if (read::le32(stored) != crc)
        return true;
    // The seal starts here. With one range of 100 bytes, the saved bytes start at 244 + 16 = 260,
    // the CRC is at 360 and begunSize is 364.
    r.begunSize = at + 4;
    r.state = RecordState::Begun;

    // The seal: what the change wrote.
    uint64_t sealAt = r.begunSize;
    uint8_t sealHead[8 + 16 + 8 + 4];
    if (size < sealAt + sizeof sealHead + 4)
        return true;
    if (!readAllAt(fd, sealHead, sizeof sealHead, sealAt))
        return false;
    if (std::memcmp(sealHead, kSealMagic, 8) != 0 || std::memcmp(sealHead + 8, r.changeId, 16) != 0)
        return true;
    const uint64_t newSize = read::le64(sealHead + 24);
    const uint32_t blockCount = read::le32(sealHead + 32);
    // Two blocks give 36 + 2 * 16 + 4 = 72 bytes.
    const uint64_t sealSize = sizeof sealHead + uint64_t{blockCount} * kSealEntrySize + 4;
    if (blockCount > (size - sealAt) / kSealEntrySize || size < sealAt + sealSize)
        return true;
    std::vector<uint8_t> seal(static_cast<std::size_t>(sealSize));
    if (!readAllAt(fd, seal.data(), seal.size(), sealAt))
        return false;
    // Checked before newSize is used: writtenBlocks() makes a block for every page of growth, so a
    // damaged size could make it build a huge list.
    if (compress::crc32(0, seal.data(), seal.size() - 4) != read::le32(seal.data() + seal.size() - 4))
        return true;
    // The blocks must be the ones this change writes, or the seal is not believed.
    const std::vector<ByteRange> expected = writtenBlocks(r.ranges, r.oldSize, newSize);
    if (expected.size() != blockCount)
        return true;
    for (uint32_t i = 0; i < blockCount; ++i) {
        const uint8_t* e = seal.data() + sizeof sealHead + std::size_t{i} * kSealEntrySize;
        if (read::le64(e) != expected[i].offset || read::le32(e + 8) != expected[i].length)
            return true;
        r.blockCrcs.push_back(read::le32(e + 12));
    }
    r.blocks = expected;
    r.newSize = newSize;
    r.state = RecordState::Sealed;

    uint8_t done[kDoneSize];
    const uint64_t doneAt = sealAt + sealSize;
    if (size < doneAt + kDoneSize)
        return true;
    if (!readAllAt(fd, done, sizeof done, doneAt))
        return false;
    // A done mark that does not match leaves the record Sealed, and judge() then finds out from
    // the archive's own bytes whether the change was finished.
    if (std::memcmp(done, kDoneMagic, 8) == 0 && std::memcmp(done + 8, r.changeId, 16) == 0 &&
        compress::crc32(0, done, kDoneSize - 4) == read::le32(done + kDoneSize - 4))
        r.state = RecordState::Done;
    return true;
}

// Remove and RollBack both end with the record deleted, RollBack after its bytes are back in the
// archive. Foreign means the record does not fit this archive and must not be applied. Failed
// means nothing could be decided, so both files stay as they are.
enum class Judgement { Remove, RollBack, Foreign, Failed };

// The old bytes of [offset, offset + length), from the record where a kept range holds
// them, zeros past the old size.
bool oldBytes(int recordFd, const Record& r, uint64_t offset, uint8_t* out, std::size_t length)
{
    // Each kept range adds the part that overlaps the request. With the range {100,50} saved at
    // 260, a request for 100 bytes from 120 reads 30 bytes at record offset 280, and the rest
    // stays zero.
    std::fill(out, out + length, uint8_t{0});
    for (std::size_t i = 0; i < r.ranges.size(); ++i) {
        const ByteRange& k = r.ranges[i];
        const uint64_t from = std::max(offset, k.offset);
        const uint64_t to = std::min(offset + length, k.offset + k.length);
        if (from < to && !readAllAt(recordFd, out + (from - offset), static_cast<std::size_t>(to - from),
                                    r.rangeAt[i] + (from - k.offset)))
            return false;
    }
    return true;
}

// Whether the archive holds exactly the sealed new bytes (`exact`), or each written
// block holds its old or its new bytes (`partial`). False when it could not be read.
bool compareBlocks(int recordFd, const Record& r, int archiveFd, bool& exact, bool& partial)
{
    // With no blocks both answers stay true, and judge() decides by the file's size alone.
    exact = partial = true;
    std::vector<uint8_t> now(kBlock), old(kBlock);
    for (std::size_t i = 0; i < r.blocks.size(); ++i) {
        const ByteRange& b = r.blocks[i];
        const auto n = static_cast<std::size_t>(b.length);
        if (!readOrZeros(archiveFd, now.data(), n, b.offset))
            return false;
        const uint32_t crc = compress::crc32(0, now.data(), n);
        if (crc == r.blockCrcs[i])
            continue;
        exact = false;
        if (!oldBytes(recordFd, r, b.offset, old.data(), n))
            return false;
        if (std::memcmp(now.data(), old.data(), n) != 0) {
            // `exact` is already false, so no later block can change either answer.
            partial = false;
            return true;
        }
    }
    return true;
}

// What the record at `recordFd` means for the archive `archiveFd` (see the header's
// table). A reader reads the old archive where a writer would roll back.
Judgement judge(int recordFd, const Record& r, int archiveFd)
{
    if (r.state == RecordState::Incomplete)
        return Judgement::Remove;   // cut short while it was written: the archive was not touched
    // The archive is not looked at: it may have been changed again since, and that does not
    // concern a finished change.
    if (r.state == RecordState::Done)
        return Judgement::Remove;
    FileIdentity now;
    if (!identityOf(archiveFd, now))
        return Judgement::Failed;
    // Comes before any comparison of contents, because an inode number that was given to a new
    // file leads to this record as well.
    if (r.uid != ::geteuid() || !now.sameFileAs(r.identity))
        return Judgement::Foreign;
    const std::vector<ByteRange> free = untouched(r.ranges, r.oldSize);
    uint32_t front = 0, back = 0;
    if (!sampleCrc(archiveFd, free, r.frontSample, front) || !sampleCrc(archiveFd, free, r.backSample, back))
        return Judgement::Failed;
    // The change never writes these bytes, so a difference means that something else has altered
    // the archive since, and restoring old bytes into it would mix two versions.
    if (front != r.frontCrc || back != r.backCrc)
        return Judgement::Foreign;
    struct stat st {};
    if (::fstat(archiveFd, &st) != 0)
        return Judgement::Failed;
    const auto size = static_cast<uint64_t>(st.st_size);
    // Without a seal the new bytes are unknown, so the archive cannot be shown to be finished. The
    // old state is the only one the record can vouch for, and newSize must not be used here.
    if (r.state == RecordState::Begun)
        return Judgement::RollBack;
    // Neither the old nor the new state is that long. With 1000 bytes before and 1200 after, a
    // file of 1300 was extended by something else.
    if (size > std::max(r.oldSize, r.newSize))
        return Judgement::Foreign;
    bool exact = false, partial = false;
    if (!compareBlocks(recordFd, r, archiveFd, exact, partial))
        return Judgement::Failed;
    // The size has to match too. For a change that only cuts 1000 bytes to 800 there are no
    // blocks: at 800 the change is finished, and at 1000 it is rolled back.
    if (exact && size == r.newSize)
        return Judgement::Remove;   // finished; only its removal was cut
    return partial ? Judgement::RollBack : Judgement::Foreign;
}

// Puts the record's bytes back into the archive (only where they differ, so a
// rollback after a failed write needs no room it does not have) and cuts it.
int restore(int recordFd, const Record& record, int archiveFd)
{
    // Can be run again after a stop, since it only moves the archive towards the old state and the
    // callers remove the record after it has succeeded.
    std::vector<uint8_t> kept(kChunk), now(kChunk);
    for (std::size_t i = 0; i < record.ranges.size(); ++i) {
        const ByteRange& r = record.ranges[i];
        for (uint64_t done = 0; done < r.length;) {
            const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(kChunk, r.length - done));
            if (!readAllAt(recordFd, kept.data(), n, record.rangeAt[i] + done))
                return errno;
            if (!readOrZeros(archiveFd, now.data(), n, r.offset + done))
                return errno;
            if (std::memcmp(kept.data(), now.data(), n) != 0 && !writeAllAt(archiveFd, kept.data(), n, r.offset + done))
                return errno;
            done += n;
        }
    }
    struct stat st {};
    if (::fstat(archiveFd, &st) != 0)
        return errno;
    // Also lengthens an archive that the change had cut. Saved zeros past the present end compare
    // equal above and are not written; extending the file supplies them.
    if (static_cast<uint64_t>(st.st_size) != record.oldSize && ::ftruncate(archiveFd, static_cast<off_t>(record.oldSize)) != 0)
        return errno;
    // The old bytes have to be on the disk before the caller deletes the record, which is the only
    // other copy of them.
    return ::fdatasync(archiveFd) == 0 ? 0 : errno;
}

int syncFd(int fd)
{
    if (::fsync(fd) == 0)
        return 0;
    // Some file systems cannot sync a folder and answer with one of these two errors; that does
    // not count as a failure.
    return errno == EINVAL || errno == EROFS ? 0 : errno;
}

int removeRecord(int folderFd, const std::string& name)
{
    // A record that is already gone is as good as removed. The folder is synced either way,
    // because a record that came back after a power cut could undo a change reported as made.
    if (::unlinkat(folderFd, name.c_str(), 0) != 0 && errno != ENOENT)
        return errno;
    return syncFd(folderFd);
}

// Renames a record that is not to be applied, so that it is told once and kept for
// whoever wants to look at it. Its new name, or "" when it could not be moved.
std::string setAside(int folderFd, const std::string& name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The time is in seconds, so a second record set aside within the same second gets "-1",
        // the next one "-2", and so on. The new name is no longer the plain device and inode pair,
        // so openRecordOf() does not find it again.
        const std::string aside = name + ".set-aside-" + std::to_string(static_cast<long long>(std::time(nullptr))) +
                                  (attempt ? "-" + std::to_string(attempt) : std::string());
        if (::renameat2(folderFd, name.c_str(), folderFd, aside.c_str(), RENAME_NOREPLACE) == 0) {
            (void)syncFd(folderFd);
            return aside;
        }
        if (errno != EEXIST)
            break;
    }
    return {};
}

std::string setAsideNote(const std::string& archive, const std::string& aside)
{
    return "The undo record of an unfinished change to " + archive +
           " does not belong to the archive as it is now (replaced or changed since); the archive was left as it "
           "is, and the record set aside as " +
           stateFolderPath("undo") + "/" + aside + ".";
}

std::string foreignNote(const std::string& archive, const std::string& name)
{
    return "A file that this program did not make for you, " + stateFolderPath("undo") + "/" + name +
           ", stands where the undo record of " + archive + " would be; it was left alone.";
}

void fillRandom(uint8_t* out, std::size_t n)
{
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::getrandom(out + done, n - done, 0);
        if (got <= 0) {
            if (got < 0 && errno == EINTR)
                continue;
            // No randomness: the time and the process still tell changes apart.
            const auto now = static_cast<uint64_t>(std::time(nullptr)) ^ (static_cast<uint64_t>(::getpid()) << 32);
            // The value has 8 bytes, so a 16-byte id made entirely here holds them twice.
            for (; done < n; ++done)
                out[done] = static_cast<uint8_t>(now >> ((done % 8) * 8));
            return;
        }
        done += static_cast<std::size_t>(got);
    }
}

// The record of the file `archiveFd` in the state folder, opened when it is this
// user's. Sets `name`; `folderFd` gets the state folder (or -1 when there is none).
Trust openRecordOf(int archiveFd, int& folderFd, std::string& name, int& recordFd, struct stat& recordStat)
{
    // Both descriptors are set before the first return, because the callers wrap them in Fd
    // without looking at the result first.
    folderFd = -1;
    recordFd = -1;
    struct stat st {};
    if (::fstat(archiveFd, &st) != 0)
        return Trust::Failed;
    name = recordNameOf(st);
    folderFd = openStateFolder("undo", false);   // no folder, no record: nothing is made
    if (folderFd < 0)
        return Trust::Missing;
    return openOwnedFile(folderFd, name, O_RDONLY, kRecordMode, recordFd, recordStat);
}

} // namespace

UndoJournal::~UndoJournal()
{
    // Only closes the descriptors. A journal dropped without commit() or rollBack() leaves its
    // record in the state folder, where recover() finds it.
    close();
}

void UndoJournal::close()
{
    // m_recordFd also tells whether a change is open: at -1, seal(), commit() and rollBack()
    // return ZR_OK at once.
    for (int* fd : {&m_recordFd, &m_archiveFd, &m_folderFd}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

bool UndoJournal::available()
{
    // Tries the same call that begin() makes, so a missing folder is created here already.
    const int fd = openStateFolder("undo");
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// `ranges` must cover every old byte the change will overwrite or cut off, since nothing else can
// be restored. The archive may be written to only after this has returned ZR_OK.
int UndoJournal::begin(const std::string& archive, std::vector<ByteRange> ranges)
{
    close();
    m_sealed = false;
    m_archive = archive;
    // Opened for writing because rollBack() later restores through this descriptor. O_NONBLOCK
    // keeps the open from waiting on a FIFO, which the file type check then refuses.
    Fd target(::open(archive.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat st {};
    if (target.get() < 0 || ::fstat(target.get(), &st) != 0)
        return resultFromErrno(errno);
    if (!S_ISREG(st.st_mode))
        return ZR_ACCESS;
    Fd folder(openStateFolder("undo"));
    if (folder.get() < 0)
        return ZR_TEMP_FILE;

    Record r;
    fillRandom(r.changeId, sizeof r.changeId);
    r.uid = static_cast<uint32_t>(::geteuid());
    if (!identityOf(target.get(), r.identity))
        return resultFromErrno(errno);
    r.oldSize = static_cast<uint64_t>(st.st_size);
    r.ranges = normalised(std::move(ranges), r.oldSize);
    const std::vector<ByteRange> free = untouched(r.ranges, r.oldSize);
    r.frontSample = sampleOf(free, false);
    r.backSample = sampleOf(free, true);
    if (!sampleCrc(target.get(), free, r.frontSample, r.frontCrc) || !sampleCrc(target.get(), free, r.backSample, r.backCrc))
        return resultFromErrno(errno);

    const std::string name = recordNameOf(st);
    int fd = ::openat(folder.get(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kRecordMode);
    if (fd < 0 && errno == EEXIST) {
        // One the recovery before this change left (it could not be removed): moved away.
        if (setAside(folder.get(), name).empty())
            return ZR_TEMP_FILE;
        fd = ::openat(folder.get(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kRecordMode);
    }
    if (fd < 0)
        return errno == ENOSPC || errno == EDQUOT ? ZR_DISK_FULL : ZR_TEMP_FILE;
    Fd record(fd);
    (void)::fchmod(fd, kRecordMode);   // whatever the umask

    const ByteBuffer head = headOf(r);
    // Runs over the head and then the saved bytes in file order, the same stretch that
    // readRecord() checks in one pass.
    uint32_t crc = compress::crc32(0, head.data().data(), head.size());
    uint64_t at = 0;
    auto put = [&](const uint8_t* data, std::size_t n) {
        if (!writeAllAt(record.get(), data, n, at))
            return false;
        // Moves on only after a complete write, so `at` is both the next offset and the record's
        // size so far.
        at += n;
        return true;
    };
    bool ok = put(head.data().data(), head.size());
    std::vector<uint8_t> buffer;
    m_rangeAt.clear();
    for (const ByteRange& range : r.ranges) {
        m_rangeAt.push_back(at);
        buffer.resize(static_cast<std::size_t>(std::min<uint64_t>(kChunk, range.length)));
        for (uint64_t done = 0; ok && done < range.length;) {
            const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(buffer.size(), range.length - done));
            ok = readAllAt(target.get(), buffer.data(), n, range.offset + done) && put(buffer.data(), n);
            crc = compress::crc32(crc, buffer.data(), n);
            done += n;
        }
    }
    uint8_t tail[4];
    putU32(tail, crc);
    // The record's contents are synced before the folder entry that names it. Both must be on the
    // disk before the first write to the archive, or a power cut could leave a changed archive
    // with no way back.
    ok = ok && put(tail, sizeof tail) && ::fsync(record.get()) == 0;
    const int err = ok ? syncFd(folder.get()) : errno;
    if (err != 0) {
        ::unlinkat(folder.get(), name.c_str(), 0);
        return err == ENOSPC || err == EDQUOT ? ZR_DISK_FULL : resultFromErrno(err);
    }
    // The members take over only now. A failure further up leaves the journal closed, and its
    // local descriptors close themselves.
    std::memcpy(m_changeId, r.changeId, sizeof m_changeId);
    m_oldSize = r.oldSize;
    m_recordSize = at;
    m_ranges = r.ranges;
    m_recordName = name;
    m_folderFd = folder.release();
    m_recordFd = record.release();
    m_archiveFd = target.release();
    return ZR_OK;
}

// To be called when the last write to the archive is done: the CRCs are taken from the file as it
// is now, and a later write would make them wrong.
int UndoJournal::seal()
{
    if (m_recordFd < 0)
        return ZR_OK;
    struct stat st {};
    if (::fstat(m_archiveFd, &st) != 0)
        return resultFromErrno(errno);
    const auto newSize = static_cast<uint64_t>(st.st_size);
    // readRecord() rebuilds this same list from the ranges and the two sizes and refuses the seal
    // if they differ, so both sides have to use writtenBlocks().
    const std::vector<ByteRange> blocks = writtenBlocks(m_ranges, m_oldSize, newSize);
    ByteBuffer seal;
    seal.bytes(reinterpret_cast<const uint8_t*>(kSealMagic), sizeof kSealMagic);
    seal.bytes(m_changeId, sizeof m_changeId);
    seal.u64(newSize);
    seal.u32(static_cast<uint32_t>(blocks.size()));
    std::vector<uint8_t> buffer(kBlock);
    for (const ByteRange& b : blocks) {
        const auto n = static_cast<std::size_t>(b.length);
        if (!readAllAt(m_archiveFd, buffer.data(), n, b.offset))
            return resultFromErrno(errno);
        seal.u64(b.offset);
        seal.u32(static_cast<uint32_t>(b.length));
        seal.u32(compress::crc32(0, buffer.data(), n));
    }
    seal.u32(compress::crc32(0, seal.data().data(), seal.size()));
    // After a failure m_sealed stays false and commit() takes its other path. A seal written only
    // in part reads back as Begun, which leads to a rollback.
    if (!writeAllAt(m_recordFd, seal.data().data(), seal.size(), m_recordSize) || ::fdatasync(m_recordFd) != 0)
        return errno == ENOSPC || errno == EDQUOT ? ZR_DISK_FULL : resultFromErrno(errno);
    // The done mark goes directly behind the seal.
    m_recordSize += seal.size();
    m_sealed = true;
    return ZR_OK;
}

int UndoJournal::commit()
{
    if (m_recordFd < 0)
        return ZR_OK;
    if (m_sealed) {
        // Sealed and the archive synced: the change stands whatever follows, since a
        // sealed record over exactly the new archive is only removed.
        ByteBuffer done;
        // If the removal below fails, this mark still lets judge() drop the record without
        // comparing anything. A record that is only sealed would be set aside once the archive had
        // been changed again.
        done.bytes(reinterpret_cast<const uint8_t*>(kDoneMagic), sizeof kDoneMagic);
        done.bytes(m_changeId, sizeof m_changeId);
        done.u32(compress::crc32(0, done.data().data(), done.size()));
        if (writeAllAt(m_recordFd, done.data().data(), done.size(), m_recordSize))
            (void)::fdatasync(m_recordFd);
        (void)removeRecord(m_folderFd, m_recordName);
        close();
        return ZR_OK;
    }
    // Not sealed (there was no room for the seal): the record's removal makes the change.
    const int err = removeRecord(m_folderFd, m_recordName);
    if (err != 0)
        return resultFromErrno(err);   // the next command takes the change back
    close();
    return ZR_OK;
}

bool UndoJournal::findKept(uint64_t offset, uint64_t length, uint64_t& at) const
{
    for (std::size_t i = 0; i < m_ranges.size(); ++i) {
        const ByteRange& r = m_ranges[i];
        // The whole stretch has to lie in one range. With {100,50} saved at 260, 10 bytes from 120
        // are found at 280, while 20 bytes from 140 run past the end at 150 and give false.
        if (offset >= r.offset && offset + length <= r.offset + r.length) {
            at = m_rangeAt[i] + (offset - r.offset);
            return true;
        }
    }
    return false;
}

int UndoJournal::rollBack()
{
    if (m_recordFd < 0)
        return ZR_OK;
    Record r;
    // The record is read back from its file rather than rebuilt from the members, so its CRC is
    // checked before anything is written to the archive. judge() is not needed, because the
    // archive is still the file begin() opened.
    if (!readRecord(m_recordFd, m_recordSize, r) || r.state == RecordState::Incomplete)
        return resultFromErrno(errno ? errno : EIO);
    int err = restore(m_recordFd, r, m_archiveFd);
    if (err == 0)
        err = removeRecord(m_folderFd, m_recordName);
    if (err != 0)
        return resultFromErrno(err);   // the record stays for the next command
    close();
    return ZR_OK;
}

int UndoJournal::recover(const std::string& archive, std::vector<std::string>& notes)
{
    // Needs write access, since a rollback goes through this descriptor.
    Fd target(::open(archive.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (target.get() < 0) {
        // A read-only archive is refused by its writer anyway; a missing one has nothing.
        return errno == ENOENT || errno == EACCES || errno == EROFS || errno == EPERM ? ZR_OK : resultFromErrno(errno);
    }
    int folderFd = -1, recordFd = -1;
    std::string name;
    struct stat recordStat {};
    const Trust trust = openRecordOf(target.get(), folderFd, name, recordFd, recordStat);
    // From here on every return closes both, whatever the answer was.
    Fd folder(folderFd), record(recordFd);
    switch (trust) {
    case Trust::Missing:
        return ZR_OK;
    case Trust::Failed:
        return resultFromErrno(errno);
    case Trust::Foreign:
        if (const std::string aside = setAside(folder.get(), name); !aside.empty())
            notes.push_back(foreignNote(archive, aside));
        return ZR_OK;
    case Trust::Ours:
        break;
    }
    Record r;
    if (!readRecord(record.get(), static_cast<uint64_t>(recordStat.st_size), r))
        return resultFromErrno(errno);   // both kept: a read error says nothing of the record
    int err = 0;
    switch (judge(record.get(), r, target.get())) {
    case Judgement::Failed:
        return resultFromErrno(errno ? errno : EIO);
    case Judgement::Foreign:
        if (const std::string aside = setAside(folder.get(), name); !aside.empty())
            notes.push_back(setAsideNote(archive, aside));
        return ZR_OK;
    case Judgement::Remove:
        err = removeRecord(folder.get(), name);
        break;
    case Judgement::RollBack:
        // Restoring comes before removing. A stop between the two leaves a record that is judged
        // again next time and leads to the same rollback, which then finds nothing left to write.
        err = restore(record.get(), r, target.get());
        if (err == 0)
            err = removeRecord(folder.get(), name);
        break;
    }
    return err == 0 ? ZR_OK : resultFromErrno(err);
}

// For readers: gives the archive as it was before an unfinished change, without writing to the
// archive or the record. A null result means there is no old state to lay over the file, also when
// something could not be read.
std::shared_ptr<const read::FileOverlay> UndoJournal::oldState(const std::string& archive)
{
    Fd target(::open(archive.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (target.get() < 0)
        return nullptr;
    int folderFd = -1, recordFd = -1;
    std::string name;
    struct stat recordStat {};
    const Trust trust = openRecordOf(target.get(), folderFd, name, recordFd, recordStat);
    Fd folder(folderFd), record(recordFd);
    if (trust != Trust::Ours)
        return nullptr;
    Record r;
    if (!readRecord(record.get(), static_cast<uint64_t>(recordStat.st_size), r))
        return nullptr;
    if (judge(record.get(), r, target.get()) != Judgement::RollBack)
        return nullptr;
    std::vector<read::FileOverlay::Patch> patches;
    // Each patch maps a stretch of the old archive to its saved bytes in the record file.
    for (std::size_t i = 0; i < r.ranges.size(); ++i)
        patches.push_back({r.ranges[i].offset, r.ranges[i].length, r.rangeAt[i]});
    // The descriptor is released to the overlay; otherwise `record` would close it on return,
    // while the patches still point into that file.
    return std::make_shared<read::FileOverlay>(record.release(), r.oldSize, std::move(patches));
}

// Called by TempArchive::commit() once a new file has the archive's name. That file may have been
// given the inode number of an earlier one and so meet its record, which is renamed without being
// read, whatever state it is in.
void UndoJournal::forgetStale(const std::string& archive, std::vector<std::string>& notes)
{
    Fd target(::open(archive.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (target.get() < 0)
        return;
    int folderFd = -1, recordFd = -1;
    std::string name;
    struct stat recordStat {};
    const Trust trust = openRecordOf(target.get(), folderFd, name, recordFd, recordStat);
    Fd folder(folderFd), record(recordFd);
    if (trust == Trust::Ours || trust == Trust::Foreign) {
        if (const std::string aside = setAside(folder.get(), name); !aside.empty())
            notes.push_back(setAsideNote(archive, aside));
    }
}

} // namespace quorvane::engine::write
