/*
 * Rewrites text so that control and direction characters are shown instead of obeyed.
 * printableText walks the string, decodeAt decides whether a well-formed sequence starts at the
 * current position, and isShownEscaped and escapedForm settle how its code point is written.
 */
#include "PrintableText.h"

#include <cstdio>

namespace quorvane::engine {

namespace {

// The code point of the UTF-8 sequence at text[i] and its length; length 0 when the
// bytes there are not a well-formed sequence.
char32_t decodeAt(const std::string& text, std::size_t i, std::size_t& length)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    length = 0;
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    std::size_t extra = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    // i + extra is the index of the last byte needed, so a sequence cut off by the end of the text
    // is refused before it is read.
    if (i + extra >= text.size())
        return 0;
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past U+10FFFF: C0 80 decodes to 0, below the
    // least 0x80 for two bytes.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    length = extra + 1;
    return cp;
}

} // namespace

bool isShownEscaped(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string escapedForm(char32_t c)
{
    // Flipping bit 0x40 gives the visible character: 0x0A becomes 0x4A, "J", and 0x7F becomes
    // 0x3F, "?".
    if (c < 0x20 || c == 0x7F)
        return {'^', static_cast<char>(c ^ 0x40)};
    char code[12];
    std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(c));
    return code;
}

std::string printableText(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t length = 0;
        const char32_t c = decodeAt(utf8, i, length);
        if (length == 0) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(utf8[i]));
            out += code;
            // Passes over one byte only, so decoding resumes at the very next: E2 28 A1 comes out
            // as \xE2(\xA1.
            ++i;
            continue;
        }
        if (isShownEscaped(c))
            out += escapedForm(c);
        else
            out.append(utf8, i, length);
        i += length;
    }
    return out;
}

} // namespace quorvane::engine
