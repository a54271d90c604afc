#pragma once
// Common frame of the decoders: a fixed input buffer filled from the compressed
// stream, and the declared-size limit. A subclass only turns input into output.

#include "ByteSource.h"

#include <cstdint>
#include <vector>

namespace quorvane::engine::codec {

class LimitedDecoder : public ByteSource {
public:
    // Never returns more than the declared size in all; data past it fails the
    // stream with Corrupt. A stream that ends early just ends: the caller compares
    // sizes and CRC. Pass UINT64_MAX when the size is not known.
    int64_t read(uint8_t* buf, std::size_t n) final;

protected:
    LimitedDecoder(ByteSourcePtr in, uint64_t declaredSize);

    enum class Step { More, End, Failed };
    // Decodes up to `cap` bytes into `out`, adding the count to `produced`. Returns
    // More when `cap` bytes were produced, End at the end of the stream, Failed after
    // setting the error. Must not return More without filling `cap`.
    virtual Step decode(uint8_t* out, std::size_t cap, std::size_t& produced) = 0;

    // Unread input, kept in a buffer of fixed size.
    const uint8_t* inData() const { return m_in.data() + m_inPos; }
    std::size_t inAvail() const { return m_inEnd - m_inPos; }
    void consume(std::size_t n) { m_inPos += n; }
    // Reads more compressed input when the buffer is empty. Returns false at the end
    // of the input (error() stays None) or when the input fails (error() set).
    bool refill();
    // True when compressed input remains after the end of the stream.
    bool inputRemains();
    Step failWith(StreamError e)
    {
        fail(e);
        return Step::Failed;
    }
    // Input ran out inside the stream: the underlying error, else a truncated stream.
    Step failTruncated() { return failWith(m_error != StreamError::None ? m_error : StreamError::Corrupt); }

    uint64_t declaredSize() const { return m_declared; }

private:
    ByteSourcePtr m_source;
    std::vector<uint8_t> m_in;
    std::size_t m_inPos = 0;
    std::size_t m_inEnd = 0;
    bool m_inputEnded = false;
    uint64_t m_declared;
    uint64_t m_produced = 0;
    bool m_ended = false;
};

} // namespace quorvane::engine::codec
