#pragma once
// A pull stream of bytes. Readers of entry data chain them: the raw bytes of an entry
// (across volumes), then decryption, then decompression.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace quorvane::engine {

enum class StreamError {
    None,
    Io,            // the underlying file could not be read (or ended early)
    Corrupt,       // the compressed data is malformed
    BadPassword,   // missing or wrong password
    Damaged,       // the password matched but the data does not authenticate (changed data)
    Unsupported,   // a method or encryption the engine does not know
    DictionaryTooLarge,   // an LZMA dictionary over the size the engine allocates
    Memory,
};

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to n bytes into buf. Returns how many (0 at the end of the stream), or
    // -1 on failure, after which error() tells why.
    virtual int64_t read(uint8_t* buf, std::size_t n) = 0;
    virtual StreamError error() const { return m_error; }

protected:
    int64_t fail(StreamError e)
    {
        m_error = e;
        return -1;
    }
    StreamError m_error = StreamError::None;
};

using ByteSourcePtr = std::unique_ptr<ByteSource>;

} // namespace quorvane::engine
