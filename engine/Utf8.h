#pragma once
// UTF-8 helpers: limits count Unicode characters and never cut one in half.

#include <cstddef>
#include <string>

namespace quorvane::engine {

// The first `count` characters of `text` (all of it when shorter).
std::string utf8Left(const std::string& text, std::size_t count);
// Number of characters (code points) in `text`.
std::size_t utf8Length(const std::string& text);
// True when `text` is well-formed UTF-8.
bool isValidUtf8(const std::string& text);
// Code page 437 bytes to UTF-8.
std::string cp437ToUtf8(const std::string& bytes);
// True when every byte is below 0x80.
bool isAscii(const std::string& text);

} // namespace quorvane::engine
