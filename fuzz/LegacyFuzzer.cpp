// Arbitrary bytes as the data of an entry made with a method of PKZIP 1 (the decoders that
// are the program's own): the first byte picks the method, the next two give the declared
// size (up to 64 KiB). The decoder must end or fail cleanly, never produce more than the
// declared size, and never run past its caps.
#include "ByteSource.h"
#include "codec/Decoders.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace quorvane::engine;

namespace {

class Memory final : public ByteSource {
public:
    Memory(const uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    int64_t read(uint8_t* buf, std::size_t n) override
    {
        n = std::min(n, m_size - m_pos);
        std::memcpy(buf, m_data + m_pos, n);
        m_pos += n;
        return static_cast<int64_t>(n);
    }

private:
    const uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

constexpr uint16_t kMethods[] = {1};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const uint16_t method = kMethods[data[0] % (sizeof kMethods / sizeof kMethods[0])];
    const uint64_t declared = data[1] | data[2] << 8;
    auto decoder = codec::makeDecoder(method, std::make_unique<Memory>(data + 3, size - 3), declared);
    if (!decoder)
        std::abort();
    static uint8_t out[4096];
    uint64_t total = 0;
    for (;;) {
        const int64_t got = decoder->read(out, 1 + total % sizeof out);
        if (got <= 0)
            break;
        total += static_cast<uint64_t>(got);
        if (total > declared)
            std::abort();
    }
    return 0;
}
