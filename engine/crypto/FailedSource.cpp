/*
 * Fills a buffer from a source that may return short reads, looping until the count is met.
 */
#include "FailedSource.h"

namespace quorvane::engine::crypto {

bool readExactly(ByteSource& source, uint8_t* buf, std::size_t n, StreamError& why)
{
    std::size_t have = 0;
    while (have < n) {
        const int64_t got = source.read(buf + have, n - have);
        if (got <= 0) {
            // A source that ends early returns 0, which is reported as Io.
            why = got < 0 && source.error() != StreamError::None ? source.error() : StreamError::Io;
            return false;
        }
        have += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace quorvane::engine::crypto
