#pragma once
// The quick filter's test: does an entry's stored path contain the typed text, case
// ignored? Made for a million paths a keystroke: a text of ASCII characters (the usual
// case) is searched in the UTF-8 bytes with ASCII case folding, without decoding them.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

class TEntryFilter {
public:
    TEntryFilter() = default;
    explicit TEntryFilter(const QString& text);

    bool empty() const { return m_text.isEmpty(); }
    const QString& text() const { return m_text; }
    bool matches(std::string_view utf8Path) const;
    bool matches(const QByteArray& utf8Path) const
    {
        return matches(std::string_view(utf8Path.constData(), std::size_t(utf8Path.size())));
    }
    // True when every path this filter keeps is also kept by `wider` (it contains the
    // wider filter's text), so only the rows kept now need to be looked at again.
    bool narrows(const TEntryFilter& wider) const;
    // The text in ASCII lower case, for a search in folded paths; empty when the text
    // is not all ASCII (such a text is tested path by path with matches()).
    const QByteArray& asciiLower() const { return m_asciiLower; }

private:
    QString m_text;
    QString m_folded;          // m_text.toCaseFolded()
    QByteArray m_asciiLower;   // the text in lower case when it is all ASCII
    bool m_ascii = true;
    unsigned char m_firstLower = 0, m_firstUpper = 0;
};

// Every path of the list in one buffer, ASCII letters in lower case, in list order: a
// filter scans it at memory speed instead of visiting a million separate strings.
class TPathIndex {
public:
    // Takes the paths in list order (`path(i)` for i below count: a QByteArray or a
    // std::string_view).
    template <typename PathOf>
    void build(std::size_t count, PathOf path)
    {
        m_text.clear();
        m_starts.assign(1, 0);
        m_starts.reserve(count + 1);
        for (std::size_t i = 0; i < count; ++i) {
            const auto& p = path(i);
            append(p.data(), std::size_t(p.size()));
            m_starts.push_back(m_text.size());
        }
    }
    void clear();
    bool built(std::size_t count) const { return m_starts.size() == count + 1; }

    // The rows whose path holds `needle` (ASCII, lower case), in order.
    void find(const QByteArray& needle, std::vector<uint32_t>& rows) const;
    // Keeps those of `rows` whose path holds `needle`.
    void narrow(const QByteArray& needle, std::vector<uint32_t>& rows) const;

private:
    void append(const char* data, std::size_t size);

    std::string m_text;
    std::vector<std::size_t> m_starts;   // row i is m_text[m_starts[i], m_starts[i + 1])
};

} // namespace quorvane
