/*
 * Rebuilds old archive bytes in a caller's buffer by cutting each patch to the requested range and
 * reading that piece from the record file at its own position.
 */
#include "FileOverlay.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace quorvane::engine::read {

FileOverlay::FileOverlay(int recordFd, uint64_t oldSize, std::vector<Patch> patches)
    : m_fd(recordFd), m_size(oldSize), m_patches(std::move(patches))
{
}

FileOverlay::~FileOverlay()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FileOverlay::apply(uint64_t offset, uint8_t* out, std::size_t n) const
{
    const uint64_t end = offset + n;
    for (const Patch& p : m_patches) {
        // For offset 100 and n 50, a patch with offset 120, length 10 and at 40 gives from 120 and
        // to 130: ten bytes from record position 40 go to out + 20.
        const uint64_t from = std::max(offset, p.offset);
        const uint64_t to = std::min(end, p.offset + p.length);
        for (uint64_t at = from; at < to;) {
            const ssize_t got = ::pread(m_fd, out + (at - offset), static_cast<std::size_t>(to - at),
                                        static_cast<off_t>(p.at + (at - p.offset)));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            at += static_cast<uint64_t>(got);
        }
    }
    return true;
}

} // namespace quorvane::engine::read
