#pragma once
// Decompressors for the ZIP methods the engine reads: 0 stored, 8 deflate,
// 9 deflate64, 12 bzip2, 14 LZMA (ZIP's LZMA header form), 93 zstd (also 20, the
// older zstd number).

#include "ByteSource.h"

#include <cstdint>

namespace quorvane::engine::codec {

bool isSupportedMethod(uint16_t method);

// Wraps `compressed` (the entry's data after decryption) in a decoder for `method`.
// `uncompressedSize` is the size the directory declares: a decoder never produces more
// than that (more output is reported as StreamError::Corrupt), and uses it to size
// buffers only up to a fixed bound. Returns nullptr for an unknown method. Deflate goes
// through ISA-L when the build has it (QUORVANE_HAVE_ISAL), else through zlib; both
// report damage and truncation alike.
ByteSourcePtr makeDecoder(uint16_t method, ByteSourcePtr compressed, uint64_t uncompressedSize);

// Whole-buffer deflate decoding for entries that fit in memory (fast path): streams of up
// to a kilobyte through the small inflater, the rest (and whatever it is unsure of) through
// libdeflate. Returns false when the data is malformed or does not decode to exactly
// `outSize` bytes.
bool inflateWhole(const uint8_t* in, std::size_t inSize, uint8_t* out, std::size_t outSize);

} // namespace quorvane::engine::codec
