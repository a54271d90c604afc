#pragma once
// Method 0: the data as it is, within the declared size.

#include "LimitedDecoder.h"

namespace quorvane::engine::codec {

class StoredDecoder final : public LimitedDecoder {
public:
    StoredDecoder(ByteSourcePtr in, uint64_t declaredSize);

protected:
    Step decode(uint8_t* out, std::size_t cap, std::size_t& produced) override;
};

} // namespace quorvane::engine::codec
