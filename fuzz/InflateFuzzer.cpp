// Arbitrary bytes as a raw deflate stream, through the small inflater and through
// libdeflate: wherever the small one says it decoded the stream, libdeflate must decode
// it too, to the same bytes. The first two bytes give the output size (up to 1 KiB, the
// small inflater's range).
#include "codec/SmallInflate.h"

#include <libdeflate.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace quorvane::engine::codec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t outSize = (data[0] | data[1] << 8) % 1025;
    data += 2;
    size -= 2;
    std::vector<uint8_t> small(outSize), reference(outSize);
    if (smallInflate(data, size, small.data(), outSize) != SmallInflateOutcome::Done)
        return 0;
    static libdeflate_decompressor* const decompressor = libdeflate_alloc_decompressor();
    if (libdeflate_deflate_decompress(decompressor, data, size, reference.data(), outSize, nullptr) != LIBDEFLATE_SUCCESS ||
        small != reference)
        std::abort();
    return 0;
}
