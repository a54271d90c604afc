/*
 * Turns a stream of bytes into one file or a run of volume files, writing at explicit offsets:
 * m_written is where the buffer will land, and m_written plus the buffered bytes is the current
 * position. create() or openExisting() comes first; write() and copyFrom() then fill the current
 * volume, and startVolume() closes it and opens the next when room() runs out. finish() completes
 * the output, while abandon() undoes what create() made. Failed system calls go through fail(),
 * which keeps the errno beside the returned result code.
 */
#include "VolumeOutput.h"

#include "ResultCodes.h"
#include "DurableFiles.h"
#include "ZipFormat.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace quorvane::engine::write {

namespace {

// 1 MiB is both the fill level that triggers a flush and the block size from which write() goes
// straight to the file.
constexpr std::size_t kBufferSize = 1 << 20;

bool writeAll(int fd, const uint8_t* data, std::size_t size, uint64_t offset)
{
    return writeAllAt(fd, data, size, offset);
}

} // namespace

VolumeOutput::~VolumeOutput()
{
    // A descriptor still open here means finish() did not complete, so the output is treated as
    // given up.
    if (m_fd >= 0)
        abandon();
}

std::string VolumeOutput::volumeName(const std::string& path, int number)
{
    std::string base = path;
    const auto slash = base.find_last_of('/');
    const auto dot = base.find_last_of('.');
    // A dot counts as an extension only after the last slash: "a/b.zip" with number 3 gives
    // "a/b.z03", while "dir.d/file" keeps its whole path and gives "dir.d/file.z03".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        base.resize(dot);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".z%02d", number);
    return base + suffix;
}

int VolumeOutput::fail(int err)
{
    m_errno = err;
    return resultFromErrno(err);
}

int VolumeOutput::create(const std::string& path, const SplitOptions& split)
{
    m_path = path;
    m_split = split;
    m_created = true;
    m_finished = false;
    m_volumes.clear();
    // Zero is left alone because it selects the free space as the limit in startVolume().
    if (m_split.enabled && m_split.volumeSize != 0)
        m_split.volumeSize = std::max(m_split.volumeSize, kMinVolumeSize);
    m_buffer.reserve(kBufferSize);
    if (const int rc = startVolume(); rc != 0)
        return rc;
    if (m_split.enabled) {
        // Room for the split marker, filled in by finish() once the volume count is known.
        const uint8_t marker[4] = {};
        return writeWhole(marker, sizeof marker);
    }
    return 0;
}

int VolumeOutput::openExisting(const std::string& path, uint64_t keepBytes)
{
    m_path = path;
    m_split = {};
    m_created = false;
    m_finished = false;
    m_volumes.clear();
    m_fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (m_fd < 0)
        return fail(errno);
    m_volumes.push_back(path);
    // Writing resumes at this offset without moving the descriptor's file position. Old bytes
    // beyond it stay in the file until they are overwritten or finish() cuts them off.
    m_written = keepBytes;
    m_buffer.reserve(kBufferSize);
    return 0;
}

int VolumeOutput::startVolume()
{
    // The list holds the volumes opened so far, so with two in it the next number is 3.
    const int number = static_cast<int>(m_volumes.size()) + 1;
    if (m_fd >= 0) {
        // A finished volume is on the disk before the next one begins.
        if (const int rc = flush(); rc != 0)
            return rc;
        if (::fdatasync(m_fd) != 0)
            return fail(errno);
        ::close(m_fd);
        // Cleared before the callback and the open below, either of which can end the call, so
        // that abandon() does not close the same descriptor twice.
        m_fd = -1;
    }
    if (m_split.enabled && m_split.onNewVolume && !m_split.onNewVolume(number))
        return ZR_ABORTED;
    const std::string name = m_split.enabled ? volumeName(m_path, number) : m_path;
    m_fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (m_fd < 0)
        return fail(errno);
    // Recorded only after the open succeeded, and before the space check, so abandon() also
    // removes a volume that turns out to have no room.
    m_volumes.push_back(name);
    m_written = 0;
    m_writebackFrom = 0;
    m_capacity = UINT64_MAX;
    if (m_split.enabled) {
        struct statvfs vfs {};
        // If statvfs() fails, the free space counts as unlimited and only a configured volume size
        // caps the volume.
        uint64_t free = UINT64_MAX;
        if (statvfs(folderOf(name).c_str(), &vfs) == 0) {
            free = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
            // Leave the file system room for its own bookkeeping of the new file.
            free = free > free / 64 + 65536 ? free - free / 64 - 65536 : 0;
        }
        m_capacity = m_split.volumeSize != 0 ? std::min(m_split.volumeSize, free) : free;
        if (m_capacity < 1024)
            return fail(ENOSPC);
    }
    return 0;
}

uint64_t VolumeOutput::room() const
{
    if (!m_split.enabled)
        return UINT64_MAX;
    // Buffered bytes count as used, so the buffer does not collect more than the current volume
    // can take.
    const uint64_t used = position();
    return used >= m_capacity ? 0 : m_capacity - used;
}

int VolumeOutput::flush()
{
    if (m_buffer.empty())
        return 0;
    // On failure the buffer and m_written stay as they were; the position advances only after the
    // whole buffer is written.
    if (!writeAll(m_fd, m_buffer.data(), m_buffer.size(), m_written))
        return fail(errno);
    m_written += m_buffer.size();
    m_buffer.clear();
    startWriteback();
    return 0;
}

void VolumeOutput::startWriteback()
{
    // A new file is synced whole before it is used: its pages start for the disk as they
    // are written, so that the final sync waits for the last of them only.
    constexpr uint64_t kWritebackStep = 8u << 20;
    // With 1 MiB flushes from the start of a volume, the first request goes out at 8 MiB and
    // covers bytes 0 to 8 MiB, the next at 16 MiB. The call's result is ignored because durability
    // rests on the later fdatasync().
    if (!m_created || m_written < m_writebackFrom + kWritebackStep)
        return;
    ::sync_file_range(m_fd, static_cast<off64_t>(m_writebackFrom), static_cast<off64_t>(m_written - m_writebackFrom),
                      SYNC_FILE_RANGE_WRITE);
    m_writebackFrom = m_written;
}

int VolumeOutput::write(const void* data, std::size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        // A block may span volumes: with 100 bytes of room, a 250-byte block puts 100 in this
        // volume, and the next pass starts another for the remaining 150. Single-file output has
        // unlimited room and does not get here.
        if (room() == 0) {
            if (const int rc = startVolume(); rc != 0)
                return rc;
        }
        const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(size, room()));
        if (m_buffer.empty() && n >= kBufferSize) {
            // Large blocks skip the buffer.
            if (!writeAll(m_fd, p, n, m_written))
                return fail(errno);
            m_written += n;
            startWriteback();
        } else {
            // A partly filled buffer is topped up first to keep the bytes in order. With 256 KiB
            // buffered, a 3 MiB block gives 768 KiB to the buffer, which is flushed, and the
            // remaining 2.25 MiB goes out directly.
            const std::size_t take = std::min(n, kBufferSize - m_buffer.size());
            m_buffer.insert(m_buffer.end(), p, p + take);
            if (m_buffer.size() >= kBufferSize) {
                if (const int rc = flush(); rc != 0)
                    return rc;
            }
            p += take;
            size -= take;
            continue;
        }
        p += n;
        size -= n;
    }
    return 0;
}

int VolumeOutput::ensureRoom(std::size_t size)
{
    if (m_split.enabled && room() < size) {
        if (const int rc = startVolume(); rc != 0)
            return rc;
        // A block too large even for a fresh volume cannot be placed whole, so it fails as a full
        // disk.
        if (room() < size)
            return fail(ENOSPC);
    }
    return 0;
}

int VolumeOutput::writeWhole(const void* data, std::size_t size)
{
    // Once the room is assured, write() cannot change volumes in the middle of the block.
    if (const int rc = ensureRoom(size); rc != 0)
        return rc;
    return write(data, size);
}

int VolumeOutput::copyFrom(int fd, uint64_t offset, uint64_t length)
{
    if (!m_split.enabled) {
        // The kernel copy bypasses the buffer, so pending bytes must reach the file first to keep
        // their place ahead of the copied ones.
        if (const int rc = flush(); rc != 0)
            return rc;
        auto in = static_cast<off64_t>(offset);
        auto out = static_cast<off64_t>(m_written);
        while (length > 0) {
            // Each call asks for at most 1 GiB and may copy less. The kernel advances both
            // offsets, and the descriptors' own file positions stay untouched.
            const ssize_t n = copy_file_range(fd, &in, m_fd, &out, std::min<uint64_t>(length, 1u << 30), 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (n == 0 || errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
                    break;   // finish through the buffer
                return fail(errno);
            }
            length -= static_cast<uint64_t>(n);
            m_written += static_cast<uint64_t>(n);
            startWriteback();
        }
        // The buffered loop continues exactly where the kernel copy stopped; length already
        // excludes what was copied.
        offset = static_cast<uint64_t>(in);
    }
    std::vector<uint8_t> chunk(std::min<uint64_t>(length, kBufferSize));
    while (length > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<uint64_t>(length, chunk.size()));
        const ssize_t n = pread(fd, chunk.data(), want, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n == 0 ? EIO : errno);
        if (const int rc = write(chunk.data(), static_cast<std::size_t>(n)); rc != 0)
            return rc;
        offset += static_cast<uint64_t>(n);
        length -= static_cast<uint64_t>(n);
    }
    return 0;
}

int VolumeOutput::patch(uint32_t volume, uint64_t offset, const void* data, std::size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    if (volume == this->volume()) {
        // Without this flush, bytes still in the buffer would later be written over the patch.
        if (const int rc = flush(); rc != 0)
            return rc;
        return writeAll(m_fd, p, size, offset) ? 0 : fail(errno);
    }
    if (volume >= m_volumes.size())
        return fail(EINVAL);
    const int fd = ::open(m_volumes[volume].c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    // That volume was synced when it was closed: this change goes to the disk too.
    const bool ok = writeAll(fd, p, size, offset) && ::fdatasync(fd) == 0;
    // Saved before close(), which may change errno.
    const int err = errno;
    ::close(fd);
    return ok ? 0 : fail(err);
}

int VolumeOutput::sync()
{
    if (const int rc = flush(); rc != 0)
        return rc;
    return fdatasync(m_fd) == 0 ? 0 : fail(errno);
}

int VolumeOutput::seek(uint64_t offset)
{
    if (m_split.enabled)
        return fail(EINVAL);
    // Pending bytes belong at the old position, so they are written before it moves.
    if (const int rc = flush(); rc != 0)
        return rc;
    m_written = offset;
    return 0;
}

int VolumeOutput::rewind(uint64_t offset)
{
    if (m_split.enabled)
        return fail(EINVAL);
    m_buffer.clear();
    m_written = offset;
    return 0;
}

int VolumeOutput::finish()
{
    if (m_fd < 0)
        return fail(EBADF);
    if (const int rc = flush(); rc != 0)
        return rc;
    if (!m_split.enabled && !m_created) {
        // An archive changed in place ends where the new bytes end.
        if (ftruncate(m_fd, static_cast<off_t>(m_written)) != 0)
            return fail(errno);
    }
    if (m_split.enabled) {
        uint8_t marker[4];
        // The marker depends on the final volume count. patch() reaches the first volume through
        // the open descriptor when it is the only one, and reopens it by name otherwise.
        putU32(marker, m_volumes.size() > 1 ? kSplitMarker : kOneVolumeSplitMarker);
        if (const int rc = patch(0, 0, marker, sizeof marker); rc != 0)
            return rc;
    }
    if (m_beforeSync) {
        if (const int rc = m_beforeSync(); rc != 0)
            return rc;
    }
    // Nothing is reported done before it is on the disk.
    if (fdatasync(m_fd) != 0)
        return fail(errno);
    if (::close(m_fd) != 0) {
        // The descriptor is given up even when close() fails, since Linux releases it anyway and a
        // second close could hit a reused number.
        m_fd = -1;
        return fail(errno);
    }
    m_fd = -1;
    // From here abandon() leaves the files alone, including when the rename below fails.
    m_finished = true;
    if (m_split.enabled) {
        // Three volumes of "a.zip" were written as a.z01, a.z02 and a.z03; the last now becomes
        // a.zip, replacing any file of that name.
        if (std::rename(m_volumes.back().c_str(), m_path.c_str()) != 0)
            return fail(errno);
        m_volumes.back() = m_path;
    }
    return 0;
}

void VolumeOutput::abandon()
{
    if (m_finished)
        return;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_buffer.clear();
    // An archive from openExisting() is also in m_volumes, so this flag is what keeps it from
    // being deleted.
    if (m_created) {
        for (const auto& v : m_volumes)
            ::unlink(v.c_str());
        m_volumes.clear();
    }
}

int resultFromErrno(int err)
{
    switch (err) {
    case ENOSPC:
    case EDQUOT:
    // An exhausted quota and a file over the size limit are reported like a full disk. Codes not
    // listed, such as EIO, become the generic result, and lastErrno() still tells them apart.
    case EFBIG:
        return ZR_DISK_FULL;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return ZR_ACCESS;
    case ENOMEM:
        return ZR_MEMORY;
    default:
        return ZR_GENERIC;
    }
}

} // namespace quorvane::engine::write
