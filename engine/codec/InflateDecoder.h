#pragma once
// Method 8: raw deflate through zlib's streaming inflater.

#include "LimitedDecoder.h"

#include <zlib.h>

namespace quorvane::engine::codec {

class InflateDecoder final : public LimitedDecoder {
public:
    InflateDecoder(ByteSourcePtr in, uint64_t declaredSize);
    ~InflateDecoder() override;

protected:
    Step decode(uint8_t* out, std::size_t cap, std::size_t& produced) override;

private:
    z_stream m_stream{};
    bool m_ready = false;
};

} // namespace quorvane::engine::codec
