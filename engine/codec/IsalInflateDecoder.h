#pragma once
// Method 8: raw deflate through Intel ISA-L's streaming inflater, about three times
// the speed of zlib's on large entries, with the same bounded memory.

#include "LimitedDecoder.h"

#include <memory>

struct inflate_state;

namespace quorvane::engine::codec {

class IsalInflateDecoder final : public LimitedDecoder {
public:
    // Only when isalLibrary() has loaded.
    IsalInflateDecoder(ByteSourcePtr in, uint64_t declaredSize);
    ~IsalInflateDecoder() override;

protected:
    Step decode(uint8_t* out, std::size_t cap, std::size_t& produced) override;

private:
    // About 50 KB of tables and history: kept on the heap, apart from the object.
    std::unique_ptr<inflate_state> m_state;
};

} // namespace quorvane::engine::codec
