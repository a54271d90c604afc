#pragma once
// Method 14: LZMA in ZIP's form (2-byte version, 2-byte size of the properties, the
// 5-byte properties, then raw LZMA1 data) through liblzma's raw decoder.

#include "LimitedDecoder.h"

#include "CodecLibraries.h"

#include <array>

namespace quorvane::engine::codec {

class LzmaDecoder final : public LimitedDecoder {
public:
    LzmaDecoder(ByteSourcePtr in, uint64_t declaredSize);
    ~LzmaDecoder() override;

protected:
    Step decode(uint8_t* out, std::size_t cap, std::size_t& produced) override;

private:
    Step start();

    const LzmaLibrary* m_lib = lzmaLibrary();
    lzma_stream m_stream = LZMA_STREAM_INIT;
    std::array<uint8_t, 9> m_header{};
    std::size_t m_headerSize = 0;
    bool m_started = false;
    bool m_finished = false;
};

} // namespace quorvane::engine::codec
