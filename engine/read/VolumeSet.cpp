/*
 * Presents a file, a split set or a memory block as bytes addressed by volume index and offset.
 * readAt serves small reads from a window and passes the others to readDirect, which crosses
 * volume borders and gets sizes and descriptors through size and ensure. Volumes are opened on
 * demand, and the one opened longest ago is closed when the limit is reached. setCount renumbers
 * the last volume, so it has to come before reads that use the final disk numbers.
 */
#include "VolumeSet.h"

#include "ResultCodes.h"
#include "ZipEngine.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::engine::read {

namespace {
constexpr std::size_t kMaxOpenVolumes = 16;
constexpr int kNewdiskAttempts = 3;
constexpr std::size_t kWindowSize = 256 * 1024;
// Reads of this size or more bypass the window. It must not exceed kWindowSize, so that a smaller
// read within one volume always fits a fresh window.
constexpr std::size_t kSmallRead = 64 * 1024;
} // namespace

VolumeSet::VolumeSet(std::string lastVolume, TZipEngine* engine, bool multidisk)
    : m_last(std::move(lastVolume)), m_engine(engine), m_multidisk(multidisk), m_volumes(1)
{
}

VolumeSet::VolumeSet(const uint8_t* data, std::size_t size) : m_engine(nullptr), m_multidisk(false), m_volumes(1), m_image(data)
{
    m_volumes[0].size = size;
    // Known from the start, so size() answers without trying to open a file.
    m_volumes[0].sized = true;
}

VolumeSet::~VolumeSet()
{
    for (Volume& v : m_volumes)
        if (v.fd >= 0)
            ::close(v.fd);
}

void VolumeSet::setCount(uint32_t count)
{
    if (count == 0 || count == m_count || m_image)
        return;
    m_windowSize = 0;   // disk numbers change
    // The last volume keeps its descriptor under its new index.
    Volume last = m_volumes[m_count - 1];
    // Blanked so that the loop below does not close the descriptor just copied to last.
    m_volumes[m_count - 1] = Volume{};
    for (Volume& v : m_volumes)
        if (v.fd >= 0)
            ::close(v.fd);
    m_openOrder.clear();
    m_volumes.assign(count, Volume{});
    m_count = count;
    m_volumes[count - 1] = last;
    // m_openOrder lists exactly the volumes with an open descriptor, so the moved one is entered
    // again under its new index.
    if (last.fd >= 0)
        m_openOrder.push_back(count - 1);
}

std::string VolumeSet::pathOf(uint32_t disk) const
{
    // Indexes start at 0 and file numbers at 1: in a set of three ending in "a.zip", disk 0 is
    // "a.z01", disk 1 is "a.z02" and disk 2 is the given path.
    if (disk + 1 >= m_count)
        return m_last;
    std::string base = m_last;
    const auto slash = base.find_last_of('/');
    const auto dot = base.find_last_of('.');
    bool upper = false;
    // A dot in a folder name starts no extension: "/x.d/pack" keeps its whole text and becomes
    // "/x.d/pack.z01".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        upper = dot + 1 < base.size() && base[dot + 1] == 'Z';
        base.resize(dot);
    }
    char ext[16];
    std::snprintf(ext, sizeof ext, ".%c%02u", upper ? 'Z' : 'z', disk + 1);
    return base + ext;
}

int VolumeSet::openVolume(uint32_t disk)
{
    const std::string path = pathOf(disk);
    // Without blocking: a FIFO would otherwise wait for a writer forever. Only regular
    // files are read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    // The distinction matters to ensure, which asks for a volume only on ZR_NOT_FOUND and returns
    // other failures at once.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ZR_NOT_FOUND : ZR_ACCESS;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ZR_ACCESS;
    }
    // Done only after the new file has proved usable, so a failed open costs no other volume its
    // descriptor. The closed volume keeps its size, and ensure reopens it when it is read again.
    if (m_openOrder.size() >= kMaxOpenVolumes) {
        const uint32_t oldest = m_openOrder.front();
        m_openOrder.pop_front();
        ::close(m_volumes[oldest].fd);
        m_volumes[oldest].fd = -1;
    }
    m_volumes[disk].fd = fd;
    // With an overlay the size is the one before the change, as the file may be longer or shorter
    // by now.
    m_volumes[disk].size = overlaid(disk) ? m_overlay->size() : static_cast<uint64_t>(st.st_size);
    m_volumes[disk].sized = true;
    m_openOrder.push_back(disk);
    return ZR_OK;
}

int VolumeSet::openLast()
{
    return ensure(m_count - 1);
}

int VolumeSet::ensure(uint32_t disk)
{
    if (disk >= m_count)
        return ZR_CORRUPT;
    if (m_volumes[disk].fd >= 0 || m_image)
        return ZR_OK;
    int rc = openVolume(disk);
    // A missing last volume is reported as it is, without raising the event, since its path was
    // given by the caller.
    if (rc != ZR_NOT_FOUND || disk + 1 == m_count)
        return rc;
    if (!m_multidisk || !m_engine)
        return ZR_NOT_MULTIDISK;
    for (int attempt = 0; attempt < kNewdiskAttempts && rc == ZR_NOT_FOUND; ++attempt) {
        m_engine->raiseNewdisk(static_cast<int>(disk + 1));
        // Checked right after the event, so that an abort set during it ends the search before
        // another open.
        if (m_engine->Abort)
            return ZR_ABORTED;
        rc = openVolume(disk);
    }
    return rc == ZR_NOT_FOUND ? ZR_NOT_MULTIDISK : rc;
}

uint64_t VolumeSet::size(uint32_t disk, int& code)
{
    if (disk < m_count && m_volumes[disk].sized) {
        code = ZR_OK;
        return m_volumes[disk].size;
    }
    code = ensure(disk);
    return code == ZR_OK ? m_volumes[disk].size : 0;
}

int VolumeSet::readAt(uint32_t disk, uint64_t offset, void* buf, std::size_t n)
{
    auto* out = static_cast<uint8_t*>(buf);
    if (n >= kSmallRead || m_image || !m_readAhead)
        return readDirect(disk, offset, out, n);
    // The order of the tests keeps the unsigned subtractions from wrapping. With a 500-byte window
    // at 1000, a read of 100 at 1450 finds only 50 bytes left and causes a refill.
    if (m_windowSize == 0 || disk != m_windowDisk || offset < m_windowOffset || offset - m_windowOffset > m_windowSize ||
        n > m_windowSize - (offset - m_windowOffset)) {
        int rc = ZR_OK;
        const uint64_t volSize = size(disk, rc);
        if (rc != ZR_OK)
            return rc;
        if (offset >= volSize || n > volSize - offset)
            return readDirect(disk, offset, out, n);   // crosses into the next volume
        // No larger than the volume's rest: a small archive's reader fills no 256 KiB.
        const std::size_t fill = static_cast<std::size_t>(std::min<uint64_t>(kWindowSize, volSize - offset));
        if (m_window.size() < fill)
            m_window.resize(fill);
        // Marked empty before the buffer is overwritten: if the read fails, the old position must
        // not describe the new bytes.
        m_windowSize = 0;
        if ((rc = readDirect(disk, offset, m_window.data(), fill)) != ZR_OK)
            return rc;
        m_windowDisk = disk;
        m_windowOffset = offset;
        m_windowSize = fill;
    }
    std::memcpy(out, m_window.data() + (offset - m_windowOffset), n);
    return ZR_OK;
}

int VolumeSet::readDirect(uint32_t disk, uint64_t offset, uint8_t* out, std::size_t n)
{
    while (n > 0) {
        int rc = ZR_OK;
        const uint64_t volSize = size(disk, rc);
        if (rc != ZR_OK)
            return rc;
        // With volumes of 100 bytes, 30 bytes from offset 90 of disk 0 come as 10 from there and
        // 20 from the start of disk 1. An offset beyond the end, rather than at it, is an error
        // and is not carried over.
        if (offset >= volSize) {
            if (disk + 1 >= m_count || offset > volSize)
                return ZR_CORRUPT;
            ++disk;
            offset = 0;
            continue;
        }
        const uint64_t avail = volSize - offset;
        const std::size_t want = avail < n ? static_cast<std::size_t>(avail) : n;
        if (m_image) {
            std::memcpy(out, m_image + offset, want);
            out += want;
            n -= want;
            offset += want;
            continue;
        }
        // A known size does not mean an open descriptor, because the volume may have been closed
        // to make room for another.
        if ((rc = ensure(disk)) != ZR_OK)
            return rc;
        if (overlaid(disk)) {
            if ((rc = readOverlaid(disk, offset, out, want)) != ZR_OK)
                return rc;
            out += want;
            n -= want;
            offset += want;
            continue;
        }
        const ssize_t got = ::pread(m_volumes[disk].fd, out, want, static_cast<off_t>(offset));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return ZR_ACCESS;
        }
        if (got == 0)
            return ZR_CORRUPT;   // the file shrank under us
        // pread may deliver less than asked; the loop then goes on from the new offset.
        out += got;
        n -= static_cast<std::size_t>(got);
        offset += static_cast<uint64_t>(got);
    }
    return ZR_OK;
}

// The file's bytes (zeros where it is shorter now than it was), the old ones laid over.
int VolumeSet::readOverlaid(uint32_t disk, uint64_t offset, uint8_t* out, std::size_t n)
{
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(m_volumes[disk].fd, out + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return ZR_ACCESS;
        // Unlike in readDirect, the end of the file is no error here: the rest is zeroed below,
        // and the patches are laid over the whole range.
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    std::fill(out + done, out + n, uint8_t{0});
    return m_overlay->apply(offset, out, n) ? ZR_OK : ZR_ACCESS;
}

} // namespace quorvane::engine::read
