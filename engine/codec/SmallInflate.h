#pragma once
// Whole-buffer inflate for small deflate streams (entries of a few kilobytes).
//
// Inflating a stream of a few hundred bytes costs little more than building its Huffman
// tables; the libraries build tables sized for long streams (libdeflate fills 2,048
// literal/length slots for every dynamic block, and counts code lengths one symbol at a
// time). This inflater sizes each table to its longest code (at most 512 root slots, with
// subtables beyond), and counts the code lengths while it reads them.
//
// It handles the well-formed common case only: Huffman blocks with complete codes. Anything
// else (stored blocks, incomplete or over-full codes, damage of any kind) returns
// `SmallInflateOutcome::Unsure`, and the caller decodes the stream with the general inflater, which has
// the final word on what is damage.

#include <cstddef>
#include <cstdint>

namespace quorvane::engine::codec {

enum class SmallInflateOutcome { Done, Unsure };

// Decodes the raw deflate stream `in` into exactly `outSize` bytes at `out`. Done only when
// the stream's final block ends there, within `inSize` bytes of input.
SmallInflateOutcome smallInflate(const uint8_t* in, std::size_t inSize, uint8_t* out, std::size_t outSize);

} // namespace quorvane::engine::codec
