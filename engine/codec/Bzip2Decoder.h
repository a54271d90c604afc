/*
 * Declares the bzip2 decoder, which keeps one libbz2 stream open for its lifetime.
 */
#pragma once
// Method 12: bzip2 through libbz2.

#include "LimitedDecoder.h"

#include "CodecLibraries.h"

namespace quorvane::engine::codec {

class Bzip2Decoder final : public LimitedDecoder {
public:
    Bzip2Decoder(ByteSourcePtr in, uint64_t declaredSize);
    ~Bzip2Decoder() override;

protected:
    Step decode(uint8_t* out, std::size_t cap, std::size_t& produced) override;

private:
    const Bzip2Library* m_lib = bzip2Library();
    bz_stream m_stream{};
    // Set once BZ2_bzDecompressInit succeeds; guards both decoding and cleanup.
    bool m_ready = false;
};

} // namespace quorvane::engine::codec
