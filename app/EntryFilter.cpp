/*
 * Finds the paths that contain a typed text, ignoring case, either one path at a time or across a
 * whole list packed into one buffer. The filter folds its text once: ASCII text is then searched
 * as bytes, while other text needs each path decoded and case folded. The index folds its paths as
 * they are appended, so its needle must already be in ASCII lower case. A full search gives
 * ascending rows, which a longer text can then thin out in place.
 */
#include "EntryFilter.h"

#include <algorithm>
#include <cstring>
#include <string.h>   // memmem

namespace quorvane {

namespace {

inline unsigned char lowerAscii(unsigned char c)
{
    // Bytes from 0x80 up pass unchanged, so multi-byte UTF-8 sequences stay intact.
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

} // namespace

TEntryFilter::TEntryFilter(const QString& text) : m_text(text), m_folded(text.toCaseFolded())
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            m_ascii = false;
            break;
        }
    }
    if (m_ascii && !text.isEmpty()) {
        m_asciiLower = text.toLatin1();
        for (char& c : m_asciiLower)
            c = static_cast<char>(lowerAscii(static_cast<unsigned char>(c)));
        m_firstLower = static_cast<unsigned char>(m_asciiLower.at(0));
        m_firstUpper = (m_firstLower >= 'a' && m_firstLower <= 'z') ? static_cast<unsigned char>(m_firstLower - 32)
                                                                    : m_firstLower;
    }
}

bool TEntryFilter::matches(std::string_view utf8Path) const
{
    if (m_text.isEmpty())
        return true;
    if (!m_ascii)
        return QString::fromUtf8(utf8Path.data(), qsizetype(utf8Path.size())).toCaseFolded().contains(m_folded);
    const auto* hay = reinterpret_cast<const unsigned char*>(utf8Path.data());
    const std::size_t n = static_cast<std::size_t>(utf8Path.size());
    const std::size_t m = static_cast<std::size_t>(m_asciiLower.size());
    if (m > n)
        return false;
    const auto* needle = reinterpret_cast<const unsigned char*>(m_asciiLower.constData());
    for (std::size_t i = 0, last = n - m; i <= last; ++i) {
        // Testing the first byte in both cases rejects most positions without folding; the loop
        // below then starts at the second byte.
        const unsigned char c = hay[i];
        if (c != m_firstLower && c != m_firstUpper)
            continue;
        std::size_t k = 1;
        while (k < m && lowerAscii(hay[i + k]) == needle[k])
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

bool TEntryFilter::narrows(const TEntryFilter& wider) const
{
    // "abc" narrows "ab", since any path holding the first holds the second.
    return m_folded.contains(wider.m_folded);
}

void TPathIndex::clear()
{
    m_text.clear();
    m_text.shrink_to_fit();
    // Leaves not even the leading 0, so built() is false for zero rows too.
    m_starts.clear();
    m_starts.shrink_to_fit();
}

void TPathIndex::append(const char* data, std::size_t size)
{
    const std::size_t at = m_text.size();
    m_text.append(data, size);
    for (std::size_t i = at; i < m_text.size(); ++i)
        m_text[i] = static_cast<char>(lowerAscii(static_cast<unsigned char>(m_text[i])));
}

void TPathIndex::find(const QByteArray& needle, std::vector<uint32_t>& rows) const
{
    rows.clear();
    const std::size_t m = std::size_t(needle.size());
    const std::size_t rowCount = m_starts.empty() ? 0 : m_starts.size() - 1;
    if (m == 0) {
        rows.resize(rowCount);
        for (std::size_t i = 0; i < rowCount; ++i)
            rows[i] = uint32_t(i);
        return;
    }
    // One search through the whole buffer; a hit that runs into the next row does not count.
    const char* text = m_text.data();
    std::size_t pos = 0, row = 0;
    while (pos < m_text.size() && row < rowCount) {
        const void* hit = ::memmem(text + pos, m_text.size() - pos, needle.constData(), m);
        if (!hit)
            break;
        const std::size_t at = std::size_t(static_cast<const char*>(hit) - text);
        // With starts 0, 5, 9 a hit at 6 gives upper_bound index 2, hence row 1.
        if (m_starts[row + 1] <= at)
            row = std::size_t(std::upper_bound(m_starts.begin() + std::ptrdiff_t(row), m_starts.end(), at) -
                              m_starts.begin()) - 1;
        if (at + m <= m_starts[row + 1]) {
            rows.push_back(uint32_t(row));
            // Jumping to the next row lists each row once, however many hits it has.
            pos = m_starts[++row];
        } else {
            // With those starts, three bytes found at 4 end at 7, past 5. The search resumes one
            // byte on, as a real hit may overlap this one.
            pos = at + 1;
        }
    }
}

void TPathIndex::narrow(const QByteArray& needle, std::vector<uint32_t>& rows) const
{
    const std::size_t m = std::size_t(needle.size());
    std::size_t kept = 0;
    for (uint32_t r : rows) {
        // The rows must come from this same index, or these offsets would be wrong.
        const std::size_t start = m_starts[r], size = m_starts[r + 1] - start;
        if (size >= m && ::memmem(m_text.data() + start, size, needle.constData(), m))
            rows[kept++] = r;
    }
    rows.resize(kept);
}

} // namespace quorvane
