/*
 * Feeds compressed input to a subclass's decode and holds its output to the declared size. read
 * passes decode a capped buffer, and decode calls back into refill whenever the input buffer is
 * empty. Errors and the end of the stream are remembered, so later reads do not decode again.
 */
#include "LimitedDecoder.h"

#include <algorithm>

namespace quorvane::engine::codec {

namespace {
constexpr std::size_t InputBufferSize = 64 * 1024;
}

LimitedDecoder::LimitedDecoder(ByteSourcePtr in, uint64_t declaredSize)
    : m_source(std::move(in)), m_in(InputBufferSize), m_declared(declaredSize)
{
}

bool LimitedDecoder::refill()
{
    if (inAvail() > 0)
        return true;
    // After an end or an error the source is not read again.
    if (m_inputEnded || m_error != StreamError::None)
        return false;
    m_inPos = m_inEnd = 0;
    const int64_t got = m_source->read(m_in.data(), m_in.size());
    if (got < 0) {
        const StreamError e = m_source->error();
        fail(e == StreamError::None ? StreamError::Io : e);
        return false;
    }
    if (got == 0) {
        m_inputEnded = true;
        return false;
    }
    m_inEnd = static_cast<std::size_t>(got);
    return true;
}

bool LimitedDecoder::inputRemains()
{
    return refill();
}

int64_t LimitedDecoder::read(uint8_t* buf, std::size_t n)
{
    if (m_error != StreamError::None)
        return -1;
    if (m_ended || n == 0)
        return 0;
    const uint64_t left = m_declared - m_produced;
    // With 100 bytes declared and reads of 64, the calls get 64, then 36, and the third comes
    // here.
    if (left == 0) {
        // The declared size is reached: the stream must end here.
        uint8_t probe;
        std::size_t extra = 0;
        const Step step = decode(&probe, 1, extra);
        if (step == Step::Failed)
            return -1;
        if (extra > 0)
            return fail(StreamError::Corrupt);
        m_ended = true;
        return 0;
    }
    const std::size_t cap = static_cast<std::size_t>(std::min<uint64_t>(n, left));
    std::size_t produced = 0;
    const Step step = decode(buf, cap, produced);
    // Bytes decoded before the failure in this call are not reported.
    if (step == Step::Failed)
        return -1;
    if (step == Step::End)
        m_ended = true;
    m_produced += produced;
    return static_cast<int64_t>(produced);
}

} // namespace quorvane::engine::codec
