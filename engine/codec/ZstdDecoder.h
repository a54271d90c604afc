/*
 * Keeps one libzstd stream object for the decoder's lifetime, plus the frame state that must
 * survive between decode calls.
 */
#pragma once
// Methods 93 and 20: Zstandard frames through libzstd's streaming decoder.

#include "LimitedDecoder.h"

#include "CodecLibraries.h"

namespace quorvane::engine::codec {

class ZstdDecoder final : public LimitedDecoder {
public:
    ZstdDecoder(ByteSourcePtr in, uint64_t declaredSize);
    ~ZstdDecoder() override;

protected:
    Step decode(uint8_t* out, std::size_t cap, std::size_t& produced) override;

private:
    const ZstdLibrary* m_lib = zstdLibrary();
    ZSTD_DStream* m_stream = nullptr;
    // Starts false, so input without a single frame is truncated, not empty.
    bool m_frameDone = false;
};

} // namespace quorvane::engine::codec
