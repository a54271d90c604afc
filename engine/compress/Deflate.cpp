#include "Deflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <memory>

namespace quorvane::engine::compress {

namespace {

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

libdeflate_compressor* compressorFor(int level)
{
    thread_local std::array<std::unique_ptr<libdeflate_compressor, CompressorDeleter>, 10> compressors;
    level = std::clamp(level, 1, 9);
    auto& slot = compressors[static_cast<std::size_t>(level)];
    if (!slot)
        slot.reset(libdeflate_alloc_compressor(level));
    return slot.get();
}

void storeBlocks(const uint8_t* data, std::size_t size, std::vector<uint8_t>& out)
{
    do {
        const std::size_t n = std::min<std::size_t>(size, 65535);
        out.push_back(0);   // BFINAL 0, BTYPE 00 (stored), then padding to the byte
        out.push_back(static_cast<uint8_t>(n));
        out.push_back(static_cast<uint8_t>(n >> 8));
        out.push_back(static_cast<uint8_t>(~n));
        out.push_back(static_cast<uint8_t>(~n >> 8));
        out.insert(out.end(), data, data + n);
        data += n;
        size -= n;
    } while (size > 0);
}

// Whether a chunk would come out of deflate no smaller, judged from a few samples
// compressed at the fastest level: deflating data that does not compress (already
// compressed or random) costs zlib nearly as much as text does, only to be stored. Each
// sample is larger than deflate's 32 KiB window, so that repeats within the window
// count; one sample that compresses is enough to deflate the whole chunk.
bool looksIncompressible(const uint8_t* data, std::size_t size)
{
    constexpr std::size_t kSample = 64u << 10;
    constexpr std::size_t kSamples = 4;
    if (size < kSample * kSamples)
        return false;
    libdeflate_compressor* fastest = compressorFor(1);
    if (!fastest)
        return false;
    thread_local std::vector<uint8_t> scratch(kSample);
    for (std::size_t i = 0; i < kSamples; ++i) {
        const uint8_t* sample = data + (size - kSample) * i / (kSamples - 1);
        // Room for 98 % of the sample: a sample that does not fit saves too little.
        if (libdeflate_deflate_compress(fastest, sample, kSample, scratch.data(), kSample * 98 / 100) != 0)
            return false;
    }
    return true;
}

} // namespace

bool deflateWhole(const uint8_t* data, std::size_t size, int level, std::vector<uint8_t>& out)
{
    libdeflate_compressor* c = compressorFor(level);
    if (!c || size == 0)
        return false;
    out.resize(size);
    const std::size_t n = libdeflate_deflate_compress(c, data, size, out.data(), size - 1);
    if (n == 0)
        return false;
    out.resize(n);
    return true;
}

void deflateChunk(const uint8_t* data, std::size_t size, const uint8_t* dictionary, std::size_t dictionarySize,
                  int level, std::vector<uint8_t>& out)
{
    out.clear();
    if (looksIncompressible(data, size)) {
        storeBlocks(data, size, out);
        return;
    }
    z_stream z{};
    if (deflateInit2(&z, std::clamp(level, 1, 9), Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        storeBlocks(data, size, out);
        return;
    }
    if (dictionarySize > 0)
        deflateSetDictionary(&z, dictionary, static_cast<uInt>(dictionarySize));
    out.resize(deflateBound(&z, static_cast<uLong>(size)) + 16);
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_SYNC_FLUSH);
    const std::size_t produced = out.size() - z.avail_out;
    deflateEnd(&z);
    const std::size_t storedSize = size + 5 * ((size + 65534) / 65535);
    if (rc != Z_OK || z.avail_in != 0 || produced >= storedSize) {
        out.clear();
        storeBlocks(data, size, out);
        return;
    }
    out.resize(produced);
}

void finalBlock(std::vector<uint8_t>& out)
{
    const uint8_t block[5] = {1, 0, 0, 0xFF, 0xFF};
    out.insert(out.end(), block, block + 5);
}

uint32_t crc32(uint32_t crc, const uint8_t* data, std::size_t size)
{
    return libdeflate_crc32(crc, data, size);
}

} // namespace quorvane::engine::compress
