/*
 * Judges names and link targets by their text alone, cut at both kinds of slash and handed part by
 * part to a callback. splitEntryName produces the parts whose joined length withinExtractLimits
 * then measures, while linkTargetStaysInside only counts depth.
 */
#include "SafePath.h"

namespace quorvane::engine::read {

namespace {

template <typename Fn>
void forEachPart(const std::string& text, Fn fn)
{
    std::size_t start = 0;
    // Runs one step past the last character so that the final part is delivered too. "a//b" gives
    // "a", "" and "b", which is why the callbacks have to skip empty parts.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '/' || text[i] == '\\') {
            fn(text.substr(start, i - start));
            start = i + 1;
        }
    }
}

bool isDriveLetter(const std::string& part)
{
    return part.size() >= 2 && part[1] == ':' &&
           ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z'));
}

} // namespace

bool splitEntryName(const std::string& name, std::vector<std::string>& parts)
{
    parts.clear();
    if (name.empty() || name.find('\0') != std::string::npos || name[0] == '/' || name[0] == '\\')
        return false;
    bool safe = true;
    bool first = true;
    forEachPart(name, [&](const std::string& part) {
        if (first && isDriveLetter(part))
            safe = false;
        first = false;
        if (part == "..")
            safe = false;
        else if (!part.empty() && part != ".")
            parts.push_back(part);
    });
    // On false, parts may still hold entries ("a/../b" leaves "a" and "b"), so the result has to
    // be checked before they are used.
    return safe && !parts.empty();
}

bool withinExtractLimits(const std::vector<std::string>& parts, std::size_t rootLength)
{
    if (parts.size() > kMaxExtractDepth)
        return false;
    std::size_t length = rootLength;
    // The 1 is the slash before each part: a root of 10 bytes with "ab" and "c" gives 10 + 3 + 2 =
    // 15.
    for (const std::string& part : parts)
        length += 1 + part.size();
    return length <= kMaxExtractPath;
}

bool linkTargetStaysInside(const std::string& target, std::size_t linkDepth)
{
    if (target.empty() || target.find('\0') != std::string::npos || target[0] == '/' || target[0] == '\\')
        return false;
    bool inside = true;
    bool first = true;
    bool descending = false;
    std::size_t depth = linkDepth;
    // ".." is allowed only before the first named part: after one, that part may itself
    // be a link, and "link/.." is wherever the link's parent is, not where it seems.
    forEachPart(target, [&](const std::string& part) {
        if (first && isDriveLetter(part))
            inside = false;
        first = false;
        if (part == "..") {
            // From depth 1, "../x" drops to 0 and passes, while "../../x" fails at its second
            // "..".
            if (depth == 0 || descending)
                inside = false;
            else
                --depth;
        } else if (!part.empty() && part != ".") {
            descending = true;
            ++depth;
        }
    });
    return inside;
}

} // namespace quorvane::engine::read
