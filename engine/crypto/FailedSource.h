#pragma once
// A stream that fails at once: used when a cipher cannot even start (its header is
// missing or unreadable), so the caller sees why instead of a wrong password.

#include "ByteSource.h"

namespace quorvane::engine::crypto {

class FailedSource final : public ByteSource {
public:
    explicit FailedSource(StreamError e) { m_error = e; }
    int64_t read(uint8_t*, std::size_t) override { return -1; }
};

// Reads exactly n bytes; false (with `why` set) when the stream fails or ends first.
bool readExactly(ByteSource& source, uint8_t* buf, std::size_t n, StreamError& why);

} // namespace quorvane::engine::crypto
