#pragma once
// Method 95: an .xz stream (LZMA2 and its filters, with its own check) through liblzma's
// stream decoder. Its memory is capped as LZMA's dictionary is: a stream that needs more
// is refused with that reason.

#include "LimitedDecoder.h"

#include "CodecLibraries.h"

namespace quorvane::engine::codec {

class XzDecoder final : public LimitedDecoder {
public:
    XzDecoder(ByteSourcePtr in, uint64_t declaredSize);
    ~XzDecoder() override;

protected:
    Step decode(uint8_t* out, std::size_t cap, std::size_t& produced) override;

private:
    const LzmaLibrary* m_lib = lzmaLibrary();
    lzma_stream m_stream = LZMA_STREAM_INIT;
    bool m_started = false;
    bool m_finished = false;
};

} // namespace quorvane::engine::codec
