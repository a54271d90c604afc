#include "Decoders.h"

#include "Bzip2Decoder.h"
#include "CodecLibraries.h"
#include "Deflate64Decoder.h"
#include "InflateDecoder.h"
#ifdef QUORVANE_HAVE_ISAL
#include "IsalInflateDecoder.h"
#endif
#include "LzmaDecoder.h"
#include "ShrinkDecoder.h"
#include "SmallInflate.h"
#include "StoredDecoder.h"
#include "XzDecoder.h"
#include "ZstdDecoder.h"

#include <libdeflate.h>

#include <memory>

namespace quorvane::engine::codec {

namespace {

enum Method : uint16_t {
    Stored = 0,
    Shrink = 1,
    Deflate = 8,
    Deflate64 = 9,
    Bzip2 = 12,
    Lzma = 14,
    ZstdOld = 20,   // the number zstd had before the format registered 93
    Zstd = 93,
    Xz = 95,
};

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

} // namespace

bool isSupportedMethod(uint16_t method)
{
    switch (method) {
    case Stored:
    case Shrink:
    case Deflate:
    case Deflate64:
    case Bzip2:
    case Lzma:
    case ZstdOld:
    case Zstd:
    case Xz:
        return true;
    default:
        return false;
    }
}

ByteSourcePtr makeDecoder(uint16_t method, ByteSourcePtr compressed, uint64_t uncompressedSize)
{
    switch (method) {
    case Stored:
        return std::make_unique<StoredDecoder>(std::move(compressed), uncompressedSize);
    case Shrink:
        return std::make_unique<ShrinkDecoder>(std::move(compressed), uncompressedSize);
    case Deflate:
#ifdef QUORVANE_HAVE_ISAL
        if (isalLibrary())
            return std::make_unique<IsalInflateDecoder>(std::move(compressed), uncompressedSize);
#endif
        return std::make_unique<InflateDecoder>(std::move(compressed), uncompressedSize);
    case Deflate64:
        return std::make_unique<Deflate64Decoder>(std::move(compressed), uncompressedSize);
    case Bzip2:
        return std::make_unique<Bzip2Decoder>(std::move(compressed), uncompressedSize);
    case Lzma:
        return std::make_unique<LzmaDecoder>(std::move(compressed), uncompressedSize);
    case ZstdOld:
    case Zstd:
        return std::make_unique<ZstdDecoder>(std::move(compressed), uncompressedSize);
    case Xz:
        return std::make_unique<XzDecoder>(std::move(compressed), uncompressedSize);
    default:
        return nullptr;
    }
}

bool inflateWhole(const uint8_t* in, std::size_t inSize, uint8_t* out, std::size_t outSize)
{
    // Up to about a kilobyte, building the Huffman tables is most of the work, and the
    // small inflater builds them in a third less time; libdeflate decodes longer streams
    // faster, and has the last word on any stream the small one is unsure of.
    constexpr std::size_t kSmallOutput = 1024;
    if (outSize <= kSmallOutput && smallInflate(in, inSize, out, outSize) == SmallInflateOutcome::Done)
        return true;
    // One decompressor per thread: allocating it costs more than inflating a small entry.
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
        libdeflate_alloc_decompressor());
    if (!decompressor)
        return false;
    // A null actual-size pointer makes libdeflate require exactly outSize bytes.
    return libdeflate_deflate_decompress(decompressor.get(), in, inSize, out, outSize, nullptr) == LIBDEFLATE_SUCCESS;
}

} // namespace quorvane::engine::codec
