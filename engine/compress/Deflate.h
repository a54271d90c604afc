#pragma once
// Raw deflate (the ZIP method 8) of data held in memory. Thread-safe: each thread
// keeps its own compressor state.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvane::engine::compress {

// Compresses a whole buffer at `level` (1..9) with libdeflate. Returns false when the
// result would not be smaller than the input (the caller then stores it).
bool deflateWhole(const uint8_t* data, std::size_t size, int level, std::vector<uint8_t>& out);

// One piece of a deflate stream cut into chunks that are compressed independently
// (on several threads) and concatenated in order: `dictionary` is the end (at most
// 32 KiB) of the chunk before, so matches reach back across the cut; the output ends
// with a sync flush, on a byte boundary, so the next chunk can follow it. A chunk
// that does not compress is stored in non-final stored blocks instead. Close the
// stream with finalBlock().
void deflateChunk(const uint8_t* data, std::size_t size, const uint8_t* dictionary, std::size_t dictionarySize,
                  int level, std::vector<uint8_t>& out);

// The empty final stored block that ends a stream made of chunks.
void finalBlock(std::vector<uint8_t>& out);

// CRC-32 of `data` continuing from `crc` (0 to start).
uint32_t crc32(uint32_t crc, const uint8_t* data, std::size_t size);

} // namespace quorvane::engine::compress
