#include "EntryFilter.h"

#include <cstring>

namespace quorvane {

namespace {

inline unsigned char lowerAscii(unsigned char c)
{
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

bool TEntryFilter::matches(const QByteArray& utf8Path) const
{
    if (m_text.isEmpty())
        return true;
    if (!m_ascii)
        return QString::fromUtf8(utf8Path).toCaseFolded().contains(m_folded);
    const auto* hay = reinterpret_cast<const unsigned char*>(utf8Path.constData());
    const std::size_t n = static_cast<std::size_t>(utf8Path.size());
    const std::size_t m = static_cast<std::size_t>(m_asciiLower.size());
    if (m > n)
        return false;
    const auto* needle = reinterpret_cast<const unsigned char*>(m_asciiLower.constData());
    for (std::size_t i = 0, last = n - m; i <= last; ++i) {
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
    return m_folded.contains(wider.m_folded);
}

} // namespace quorvane
