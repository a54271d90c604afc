/*
 * Decompresses a bzip2 stream in steps, filling the buffer its base class passes to decode. The
 * constructor only records whether libbz2 loaded and started; decode reports either failure on its
 * first call.
 */
#include "Bzip2Decoder.h"

#include <algorithm>
#include <climits>

namespace quorvane::engine::codec {

Bzip2Decoder::Bzip2Decoder(ByteSourcePtr in, uint64_t declaredSize) : LimitedDecoder(std::move(in), declaredSize)
{
    // bzip2's own memory need is bounded by its largest block size (about 3.6 MB).
    m_ready = m_lib && m_lib->BZ2_bzDecompressInit(&m_stream, 0, 0) == BZ_OK;
}

Bzip2Decoder::~Bzip2Decoder()
{
    // Only a stream that was initialised may be ended.
    if (m_ready)
        m_lib->BZ2_bzDecompressEnd(&m_stream);
}

LimitedDecoder::Step Bzip2Decoder::decode(uint8_t* out, std::size_t cap, std::size_t& produced)
{
    if (!m_lib)
        return failWith(StreamError::Unsupported);
    if (!m_ready)
        return failWith(StreamError::Memory);
    while (produced < cap) {
        if (!refill())
            return failTruncated();
        // bz_stream counts in unsigned int, so larger buffers are passed in pieces.
        const unsigned inChunk = static_cast<unsigned>(std::min<std::size_t>(inAvail(), UINT_MAX));
        const unsigned outChunk = static_cast<unsigned>(std::min<std::size_t>(cap - produced, UINT_MAX));
        m_stream.next_in = reinterpret_cast<char*>(const_cast<uint8_t*>(inData()));
        m_stream.avail_in = inChunk;
        m_stream.next_out = reinterpret_cast<char*>(out + produced);
        m_stream.avail_out = outChunk;
        const int rc = m_lib->BZ2_bzDecompress(&m_stream);
        // avail_in now holds what was left unread: 1000 offered with 200 left consumes 800. Both
        // counts are settled before rc is examined, so the final bytes are kept.
        consume(inChunk - m_stream.avail_in);
        produced += outChunk - m_stream.avail_out;
        if (rc == BZ_STREAM_END)
            return Step::End;
        if (rc == BZ_MEM_ERROR)
            return failWith(StreamError::Memory);
        if (rc != BZ_OK)
            return failWith(StreamError::Corrupt);
        if (inChunk == m_stream.avail_in && outChunk == m_stream.avail_out)
            return failWith(StreamError::Corrupt);   // no progress with input and room: never loop
    }
    return Step::More;
}

} // namespace quorvane::engine::codec
