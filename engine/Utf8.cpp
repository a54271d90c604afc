/*
 * Counts, cuts and checks text by code points rather than bytes, and converts single-byte names to
 * UTF-8. utf8Left and utf8Length only look for bytes that are not continuation bytes, so malformed
 * input still gives a result; isValidUtf8 is the strict test.
 */
#include "Utf8.h"

#include "names/NameDecoding.h"

#include <cstdint>

namespace quorvane::engine {

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

} // namespace

std::string utf8Left(const std::string& text, std::size_t count)
{
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[i]))) {
            // Cuts before the first byte of the character that is one too many, so no sequence is
            // split: for "éa" and a count of 1 it stops at index 2 and keeps both bytes of the é.
            if (chars == count)
                return text.substr(0, i);
            ++chars;
        }
    }
    return text;
}

std::size_t utf8Length(const std::string& text)
{
    std::size_t chars = 0;
    for (unsigned char c : text)
        if (!isContinuation(c))
            ++chars;
    return chars;
}

bool isValidUtf8(const std::string& text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= n)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if (!isContinuation(cc))
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Indexed by extra, to refuse overlong forms: E0 80 AF decodes to 0x2F, below the 0x800
        // that three bytes must reach.
        static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string cp437ToUtf8(const std::string& bytes)
{
    // Built once per thread, on its first call, so later calls reuse it and threads do not share a
    // decoder.
    thread_local names::NameDecoder cp437(names::kFallbackEncoding);
    return cp437.decode(bytes);
}

bool isAscii(const std::string& text)
{
    for (unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

} // namespace quorvane::engine
