#include "NameScore.h"

#include <vector>

namespace quorvane::engine::names {

namespace {

enum class Script : unsigned char { None, Latin, Greek, Cyrillic, Han, Kana, Hangul };

struct Char {
    char32_t cp = 0;
    Script script = Script::None;
    bool letter = false;
    bool upper = false;
    bool lower = false;
    unsigned char rarity = 0;   // a letter's penalty: rarely seen in names
    unsigned char symbol = 0;   // a symbol's penalty (0: not a symbol)
    bool box = false;           // box drawing and block elements (DOS names drew with them)
};

Char letter(char32_t cp, Script script, bool upper, bool lower, unsigned char rarity = 0)
{
    Char c;
    c.cp = cp;
    c.script = script;
    c.letter = true;
    c.upper = upper;
    c.lower = lower;
    c.rarity = rarity;
    return c;
}

Char symbol(char32_t cp, unsigned char weight)
{
    Char c;
    c.cp = cp;
    c.symbol = weight;
    return c;
}

Char neutral(char32_t cp)
{
    Char c;
    c.cp = cp;
    return c;
}

// Latin Extended-A alternates capital and small letter, with the pairs shifted by one in
// two stretches.
Char latinExtendedA(char32_t cp)
{
    if (cp == 0x138 || cp == 0x149 || cp == 0x17F)
        return letter(cp, Script::Latin, false, true, 1);
    if (cp == 0x178)
        return letter(cp, Script::Latin, true, false);
    const bool shifted = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
    const bool upper = shifted ? (cp & 1) != 0 : (cp & 1) == 0;
    return letter(cp, Script::Latin, upper, !upper);
}

Char classify(char32_t cp)
{
    if (cp < 0x80) {
        if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z'))
            return letter(cp, Script::Latin, cp <= 'Z', cp >= 'a');
        return neutral(cp);   // digits, punctuation, controls: the same in every page
    }
    if (cp < 0xA0)
        return symbol(cp, 5);   // C1 controls: never in a name
    if (cp < 0xC0)
        return symbol(cp, 1);   // no-break space, ¡ £ § « ° ² ¿ ...
    if (cp == 0xD7 || cp == 0xF7)
        return symbol(cp, 1);
    if (cp < 0xDF)
        return letter(cp, Script::Latin, true, false);
    if (cp < 0x100)
        return letter(cp, Script::Latin, false, true);
    if (cp < 0x180)
        return latinExtendedA(cp);
    if (cp < 0x250)
        return letter(cp, Script::Latin, false, false, 2);   // ƒ and rarer
    if (cp >= 0x386 && cp <= 0x3AB && cp != 0x387 && cp != 0x38B && cp != 0x38D && cp != 0x3A2)
        return letter(cp, Script::Greek, true, false);
    if (cp >= 0x3AC && cp <= 0x3CE)
        return letter(cp, Script::Greek, false, true);
    if (cp >= 0x400 && cp <= 0x45F) {
        const bool upper = cp < 0x430;
        const char32_t small = upper ? cp + 0x20 : cp;
        // Russian, Ukrainian and Belarusian letters are common; the rest of the block less.
        const bool common = (small >= 0x430 && small <= 0x44F) || small == 0x451 || small == 0x454 ||
                            small == 0x456 || small == 0x457 || small == 0x45E;
        return letter(cp, Script::Cyrillic, upper, !upper, common ? 0 : 1);
    }
    if (cp >= 0x460 && cp <= 0x4FF)
        return letter(cp, Script::Cyrillic, (cp & 1) == 0, (cp & 1) != 0, cp == 0x490 || cp == 0x491 ? 0 : 2);
    if (cp >= 0x1E00 && cp <= 0x1EFF)
        return letter(cp, Script::Latin, (cp & 1) == 0, (cp & 1) != 0, 1);
    if (cp == 0x3000 || (cp >= 0x3001 && cp <= 0x303F) || (cp >= 0xFF01 && cp <= 0xFF5E))
        return neutral(cp);   // CJK punctuation and full-width forms
    if (cp >= 0x3040 && cp <= 0x30FF)
        return letter(cp, Script::Kana, false, false);
    if (cp >= 0xFF61 && cp <= 0xFF9F)
        return letter(cp, Script::Kana, false, false, 1);   // half-width kana
    if ((cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF))
        return letter(cp, Script::Han, false, false);
    if (cp >= 0xAC00 && cp <= 0xD7A3)
        return letter(cp, Script::Hangul, false, false);
    if (cp >= 0x3130 && cp <= 0x318F)
        return letter(cp, Script::Hangul, false, false, 2);   // loose jamo
    if (cp >= 0xE000 && cp <= 0xF8FF)
        return symbol(cp, 5);   // private use
    if (cp >= 0x2500 && cp <= 0x259F) {
        Char c = symbol(cp, 1);
        c.box = true;
        return c;
    }
    return symbol(cp, 1);   // dashes, quotes, arrows, mathematical and other signs
}

// UTF-8 to code points; iconv wrote it, so it is well formed.
void decodeLine(std::string_view text, std::vector<Char>& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
        for (int k = 1; k < length && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(classify(cp));
        i += static_cast<std::size_t>(length);
    }
}

bool isCjk(Script s) { return s == Script::Han || s == Script::Kana || s == Script::Hangul; }

// Two letters of different scripts side by side.
std::size_t mixedScripts(const std::vector<Char>& line, std::size_t i)
{
    const Script a = line[i - 1].script;
    const Script b = line[i].script;
    if ((a == Script::Han && b == Script::Kana) || (a == Script::Kana && b == Script::Han))
        return 0;
    if ((a == Script::Han && b == Script::Hangul) || (a == Script::Hangul && b == Script::Han))
        return 1;
    if ((a == Script::Latin && isCjk(b)) || (isCjk(a) && b == Script::Latin)) {
        // "資料v2" is ordinary; one ideograph alone between Latin letters is a Latin
        // letter's byte taken for the start of a double-byte character.
        const std::size_t cjk = isCjk(b) ? i : i - 1;
        const bool latinBefore = cjk > 0 && line[cjk - 1].letter && line[cjk - 1].script == Script::Latin;
        const bool latinAfter = cjk + 1 < line.size() && line[cjk + 1].letter && line[cjk + 1].script == Script::Latin;
        return latinBefore && latinAfter ? 2 : 0;   // counted at both sides
    }
    return 3;
}

std::size_t lineOddness(const std::vector<Char>& line, bool japanese)
{
    std::size_t odd = 0;
    std::size_t wordHigh = 0;    // non-ASCII Latin letters of the current word
    bool wordAscii = false;      // the current word holds an ASCII letter
    bool wordLatin = true;       // ...and Latin letters only
    const auto endWord = [&] {
        // A Latin word of accented letters only ("ÉÍÍ", "ÀÄÙ") is box drawing or
        // another script read in the wrong page.
        if (wordLatin && !wordAscii && wordHigh >= 2)
            odd += wordHigh;
        wordHigh = 0;
        wordAscii = false;
        wordLatin = true;
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Char& c = line[i];
        if (!c.letter) {
            endWord();
            if (c.symbol) {
                // The run of symbols this one is in: between letters it is inside a word.
                std::size_t left = i;
                while (left > 0 && line[left - 1].symbol)
                    --left;
                std::size_t right = i + 1;
                while (right < line.size() && line[right].symbol)
                    ++right;
                const bool letterBefore = left > 0 && line[left - 1].letter;
                const bool letterAfter = right < line.size() && line[right].letter;
                // Box drawing standing apart from letters is what DOS names drew with.
                if (!c.box || letterBefore || letterAfter)
                    odd += c.symbol;
                odd += 2 * (static_cast<std::size_t>(letterBefore) + letterAfter);
            }
            continue;
        }
        const bool high = c.cp >= 0x80;
        odd += c.rarity;
        if (c.script == Script::Kana && !japanese)
            odd += 2;
        if (c.script != Script::Latin)
            wordLatin = false;
        else if (high)
            ++wordHigh;
        else
            wordAscii = true;
        if (i == 0 || !line[i - 1].letter)
            continue;
        const Char& before = line[i - 1];
        if (before.script != c.script)
            odd += mixedScripts(line, i);
        else if (before.lower && c.upper && (high || before.cp >= 0x80))
            odd += 2;   // "cafÉ", "crŐme": a capital after a small letter, not camel case
    }
    endWord();
    return odd;
}

// Double-byte code pages order their characters roughly by use: a character from a rarer
// row is a sign of bytes of another page.
std::size_t rareRows(std::string_view raw, std::string_view charset)
{
    enum { Sjis, Gbk, Big5, Uhc } page;
    if (charset == "CP932")
        page = Sjis;
    else if (charset == "GB18030")
        page = Gbk;
    else if (charset == "CP950")
        page = Big5;
    else if (charset == "CP949")
        page = Uhc;
    else
        return 0;
    std::size_t rare = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const auto lead = static_cast<unsigned char>(raw[i]);
        if (lead < 0x81 || (page == Sjis && lead >= 0xA1 && lead <= 0xDF) || i + 1 == raw.size())
            continue;
        const auto trail = static_cast<unsigned char>(raw[++i]);
        switch (page) {
        case Sjis:   // JIS level 2 kanji and the extensions
            rare += (lead >= 0x99 && lead <= 0x9F) || lead >= 0xE0;
            break;
        case Gbk:    // outside GB2312
            rare += lead < 0xA1 || trail < 0xA1;
            break;
        case Big5:   // outside the frequent characters
            rare += lead < 0xA4 || lead >= 0xC9;
            break;
        case Uhc:    // outside KS X 1001's syllables (extension syllables, hanja)
            rare += lead < 0xA1 || trail < 0xA1 || lead >= 0xCA;
            break;
        }
    }
    return rare;
}

} // namespace

std::size_t oddnessOf(std::string_view raw, std::string_view text, std::string_view charset)
{
    const bool japanese = charset == "CP932";
    std::size_t odd = rareRows(raw, charset);
    std::vector<Char> line;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        decodeLine(text.substr(0, end), line);
        odd += lineOddness(line, japanese);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return odd;
}

} // namespace quorvane::engine::names
