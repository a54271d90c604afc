#pragma once
// The quick filter's test: does an entry's stored path contain the typed text, case
// ignored? Made for a million paths a keystroke: a text of ASCII characters (the usual
// case) is searched in the UTF-8 bytes with ASCII case folding, without decoding them.

#include <QByteArray>
#include <QString>

namespace quorvane {

class TEntryFilter {
public:
    TEntryFilter() = default;
    explicit TEntryFilter(const QString& text);

    bool empty() const { return m_text.isEmpty(); }
    const QString& text() const { return m_text; }
    bool matches(const QByteArray& utf8Path) const;
    // True when every path this filter keeps is also kept by `wider` (it contains the
    // wider filter's text), so only the rows kept now need to be looked at again.
    bool narrows(const TEntryFilter& wider) const;

private:
    QString m_text;
    QString m_folded;          // m_text.toCaseFolded()
    QByteArray m_asciiLower;   // the text in lower case when it is all ASCII
    bool m_ascii = true;
    unsigned char m_firstLower = 0, m_firstUpper = 0;
};

} // namespace quorvane
