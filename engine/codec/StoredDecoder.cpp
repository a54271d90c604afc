/*
 * Copies input to output unchanged, one buffered piece at a time, until the caller's buffer is
 * full or the input ends.
 */
#include "StoredDecoder.h"

#include <algorithm>
#include <cstring>

namespace quorvane::engine::codec {

StoredDecoder::StoredDecoder(ByteSourcePtr in, uint64_t declaredSize) : LimitedDecoder(std::move(in), declaredSize)
{
}

LimitedDecoder::Step StoredDecoder::decode(uint8_t* out, std::size_t cap, std::size_t& produced)
{
    while (produced < cap) {
        if (!refill())
            return error() == StreamError::None ? Step::End : Step::Failed;
        // With 100 bytes of room and 60 buffered, this copies 60 and loops to refill.
        const std::size_t n = std::min(cap - produced, inAvail());
        std::memcpy(out + produced, inData(), n);
        consume(n);
        produced += n;
    }
    return Step::More;
}

} // namespace quorvane::engine::codec
