/*
 * Decodes an .xz stream by handing buffered input to liblzma and consuming exactly what it took.
 * The library state is set up on the first decode call, carried from call to call and released by
 * the destructor. No concatenation flag is given, so decoding stops at the end of the first
 * stream, and input left after it is reported as corrupt.
 */
#include "XzDecoder.h"

namespace quorvane::engine::codec {

namespace {
// LZMA's cap on the dictionary (LzmaDecoder.cpp) and room for the decoder's own state.
constexpr uint64_t MaxMemory = (256u << 20) + (16u << 20);
}

XzDecoder::XzDecoder(ByteSourcePtr in, uint64_t declaredSize) : LimitedDecoder(std::move(in), declaredSize)
{
}

XzDecoder::~XzDecoder()
{
    if (m_lib)
        m_lib->lzma_end(&m_stream);
}

LimitedDecoder::Step XzDecoder::decode(uint8_t* out, std::size_t cap, std::size_t& produced)
{
    if (m_finished) {
        if (inputRemains())
            return failWith(StreamError::Corrupt);
        return error() == StreamError::None ? Step::End : Step::Failed;
    }
    if (!m_started) {
        if (!m_lib)
            return failWith(StreamError::Unsupported);
        const lzma_ret rc = m_lib->lzma_stream_decoder(&m_stream, MaxMemory, 0);
        if (rc == LZMA_MEM_ERROR)
            return failWith(StreamError::Memory);
        if (rc != LZMA_OK)
            return failWith(StreamError::Corrupt);
        m_started = true;
    }
    while (produced < cap) {
        if (!refill() && error() != StreamError::None)
            return Step::Failed;
        const std::size_t inChunk = inAvail();
        m_stream.next_in = inData();
        m_stream.avail_in = inChunk;
        m_stream.next_out = out + produced;
        m_stream.avail_out = cap - produced;
        // Reaching this with an empty chunk means the input ended without an error; LZMA_FINISH
        // tells liblzma that no more will come, while it can still deliver pending output.
        const lzma_ret rc = m_lib->lzma_code(&m_stream, inChunk > 0 ? LZMA_RUN : LZMA_FINISH);
        const std::size_t used = inChunk - m_stream.avail_in;
        const std::size_t made = (cap - produced) - m_stream.avail_out;
        consume(used);
        produced += made;
        if (rc == LZMA_STREAM_END) {
            m_finished = true;
            if (inputRemains())
                return failWith(StreamError::Corrupt);
            return error() == StreamError::None ? Step::End : Step::Failed;
        }
        if (rc == LZMA_MEMLIMIT_ERROR)
            return failWith(StreamError::DictionaryTooLarge);
        if (rc == LZMA_MEM_ERROR)
            return failWith(StreamError::Memory);
        if (rc != LZMA_OK && rc != LZMA_BUF_ERROR)
            return failWith(StreamError::Corrupt);
        // LZMA_BUF_ERROR passes the check above because it is not fatal by itself. A pass that
        // moves no bytes either way would repeat forever, so it ends here as truncation.
        if (used == 0 && made == 0)
            return failTruncated();
    }
    return Step::More;
}

} // namespace quorvane::engine::codec
