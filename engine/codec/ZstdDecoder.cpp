/*
 * Feeds buffered input to libzstd, which writes frames back to back into the output. The
 * constructor creates the stream object and sets its window limit, and successive decode calls
 * share it. A missing library or stream object is reported by decode, not by the constructor.
 */
#include "ZstdDecoder.h"

namespace quorvane::engine::codec {

namespace {
// Frames asking for a larger window than 128 MiB (zstd's own default limit) are
// refused rather than allocated.
constexpr int MaxWindowLog = 27;
}

ZstdDecoder::ZstdDecoder(ByteSourcePtr in, uint64_t declaredSize) : LimitedDecoder(std::move(in), declaredSize)
{
    m_stream = m_lib ? m_lib->ZSTD_createDStream() : nullptr;
    if (m_stream)
        m_lib->ZSTD_DCtx_setParameter(m_stream, ZSTD_d_windowLogMax, MaxWindowLog);
}

ZstdDecoder::~ZstdDecoder()
{
    if (m_stream)
        m_lib->ZSTD_freeDStream(m_stream);
}

LimitedDecoder::Step ZstdDecoder::decode(uint8_t* out, std::size_t cap, std::size_t& produced)
{
    if (!m_lib)
        return failWith(StreamError::Unsupported);
    if (!m_stream)
        return failWith(StreamError::Memory);
    while (produced < cap) {
        if (!refill()) {
            // The data may hold several frames; it ends cleanly only after a whole one.
            if (m_frameDone && error() == StreamError::None)
                return Step::End;
            return failTruncated();
        }
        ZSTD_inBuffer input{inData(), inAvail(), 0};
        // Positions count from out: with 40 bytes already produced and 25 added, output.pos ends
        // at 65, the new total.
        ZSTD_outBuffer output{out, cap, produced};
        const std::size_t rc = m_lib->ZSTD_decompressStream(m_stream, &output, &input);
        consume(input.pos);
        const bool progress = input.pos > 0 || output.pos > produced;
        produced = output.pos;
        if (m_lib->ZSTD_isError(rc)) {
            const ZSTD_ErrorCode code = m_lib->ZSTD_getErrorCode(rc);
            const bool memory = code == ZSTD_error_memory_allocation || code == ZSTD_error_frameParameter_windowTooLarge;
            return failWith(memory ? StreamError::Memory : StreamError::Corrupt);
        }
        // Zero means a frame is fully decoded and flushed. Starting another frame clears the flag,
        // so input that ends inside it counts as truncated.
        m_frameDone = rc == 0;
        if (!progress)
            return failWith(StreamError::Corrupt);
    }
    return Step::More;
}

} // namespace quorvane::engine::codec
