/*
 * Decodes raw deflate by lending zlib the base class's input buffer and the caller's output
 * buffer, one chunk at a time. decode loops until the output is full or zlib reports the end, and
 * turns zlib's result codes into stream errors. The z_stream carries the state between calls.
 */
#include "InflateDecoder.h"

#include <algorithm>
#include <climits>

namespace quorvane::engine::codec {

InflateDecoder::InflateDecoder(ByteSourcePtr in, uint64_t declaredSize) : LimitedDecoder(std::move(in), declaredSize)
{
    // Negative window bits select raw deflate, with no zlib header or checksum. A failed init is
    // remembered and reported by the first decode.
    m_ready = inflateInit2(&m_stream, -MAX_WBITS) == Z_OK;
}

InflateDecoder::~InflateDecoder()
{
    if (m_ready)
        inflateEnd(&m_stream);
}

LimitedDecoder::Step InflateDecoder::decode(uint8_t* out, std::size_t cap, std::size_t& produced)
{
    if (!m_ready)
        return failWith(StreamError::Memory);
    while (produced < cap) {
        if (!refill())
            return failTruncated();
        // zlib counts in 32-bit units.
        const uInt inChunk = static_cast<uInt>(std::min<std::size_t>(inAvail(), UINT_MAX));
        const uInt outChunk = static_cast<uInt>(std::min<std::size_t>(cap - produced, UINT_MAX));
        m_stream.next_in = const_cast<Bytef*>(inData());
        m_stream.avail_in = inChunk;
        m_stream.next_out = out + produced;
        m_stream.avail_out = outChunk;
        const int rc = inflate(&m_stream, Z_NO_FLUSH);
        // Only what zlib took is consumed; the rest stays buffered and is offered again.
        consume(inChunk - m_stream.avail_in);
        produced += outChunk - m_stream.avail_out;
        switch (rc) {
        case Z_STREAM_END:
            return Step::End;
        case Z_OK:
            break;
        case Z_BUF_ERROR:
            // No progress was possible although input and room were there.
            if (m_stream.avail_in > 0)
                return failWith(StreamError::Corrupt);
            break;
        case Z_MEM_ERROR:
            return failWith(StreamError::Memory);
        default:
            return failWith(StreamError::Corrupt);
        }
    }
    return Step::More;
}

} // namespace quorvane::engine::codec
