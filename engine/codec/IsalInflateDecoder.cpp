#include "IsalInflateDecoder.h"

#include "CodecLibraries.h"

#include <algorithm>
#include <climits>

namespace quorvane::engine::codec {

IsalInflateDecoder::IsalInflateDecoder(ByteSourcePtr in, uint64_t declaredSize)
    : LimitedDecoder(std::move(in), declaredSize), m_state(std::make_unique_for_overwrite<inflate_state>())
{
    // Not zeroed: the init sets what the inflater reads, and zeroing 85 KB would make a
    // small entry slower than with zlib (it is faster at every size otherwise).
    isalLibrary()->isal_inflate_init(m_state.get());
    m_state->crc_flag = ISAL_DEFLATE;   // raw deflate: the entry's CRC is checked by the reader
}

IsalInflateDecoder::~IsalInflateDecoder() = default;

LimitedDecoder::Step IsalInflateDecoder::decode(uint8_t* out, std::size_t cap, std::size_t& produced)
{
    inflate_state& s = *m_state;
    while (produced < cap) {
        if (s.block_state == ISAL_BLOCK_FINISH)
            return Step::End;
        // At the end of the input ISA-L may still hold bits of it and output owed: it
        // gets one more call with no input before the stream counts as cut short.
        const bool haveInput = refill();
        if (!haveInput && error() != StreamError::None)
            return failTruncated();
        // ISA-L counts in 32-bit units.
        const auto inChunk = static_cast<uint32_t>(std::min<std::size_t>(inAvail(), UINT32_MAX));
        const auto outChunk = static_cast<uint32_t>(std::min<std::size_t>(cap - produced, UINT32_MAX));
        s.next_in = const_cast<uint8_t*>(inData());
        s.avail_in = inChunk;
        s.next_out = out + produced;
        s.avail_out = outChunk;
        const int rc = isalLibrary()->isal_inflate(&s);
        const uint32_t consumed = inChunk - s.avail_in;
        const uint32_t written = outChunk - s.avail_out;
        consume(consumed);
        produced += written;
        if (rc != ISAL_DECOMP_OK)
            return failWith(StreamError::Corrupt);
        if (s.block_state == ISAL_BLOCK_FINISH)
            return Step::End;
        if (consumed == 0 && written == 0)
            return haveInput ? failWith(StreamError::Corrupt) : failTruncated();
    }
    return Step::More;
}

} // namespace quorvane::engine::codec
