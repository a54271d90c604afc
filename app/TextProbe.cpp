/*
 * Decides from a file's first bytes whether it is text, and formats bytes as a hex dump. When the
 * file goes on, a character split by the cut is trimmed before strict UTF-8 decoding. Empty input
 * counts as text and gives an empty dump.
 */
#include "TextProbe.h"

#include <QStringDecoder>

namespace quorvane {

namespace {

// Bytes at the end of `head` that start a UTF-8 sequence the cut left unfinished.
qsizetype unfinishedTail(const QByteArray& head)
{
    const qsizetype n = head.size();
    for (qsizetype back = 1; back <= 3 && back <= n; ++back) {
        const auto c = static_cast<unsigned char>(head.at(n - back));
        if ((c & 0xC0) == 0x80)
            continue;   // a continuation byte: look further back for the lead
        const qsizetype length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // For a head ending in E2 82, the lead E2 is found at back = 2 and wants 3 bytes, so 2 are
        // dropped. With E2 82 AC the sequence is complete and nothing is.
        return length > back ? back : 0;
    }
    return 0;
}

} // namespace

bool LooksLikeText(const QByteArray& head, bool cut)
{
    // NUL is valid UTF-8, so the decoder would let it through.
    if (head.contains('\0'))
        return false;
    const QByteArray whole = cut ? head.left(head.size() - unfinishedTail(head)) : head;
    // Stateless makes an incomplete sequence at the end an error instead of keeping it for a next
    // call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString text = decoder.decode(whole);
    return !decoder.hasError();
}

QString HexDump(const QByteArray& bytes)
{
    static const char digits[] = "0123456789abcdef";
    QString out;
    out.reserve(bytes.size() / 16 * 78 + 80);
    for (qsizetype line = 0; line < bytes.size(); line += 16) {
        out += QStringLiteral("%1  ").arg(line, 8, 16, QLatin1Char('0'));
        QString ascii;
        for (qsizetype i = line; i < line + 16; ++i) {
            if (i < bytes.size()) {
                const auto c = static_cast<unsigned char>(bytes.at(i));
                out += QLatin1Char(digits[c >> 4]);
                out += QLatin1Char(digits[c & 15]);
                out += QLatin1Char(' ');
                ascii += (c >= 32 && c < 127) ? QLatin1Char(char(c)) : QLatin1Char('.');
            } else {
                // Pads a short last line so that its ASCII column stays aligned.
                out += QStringLiteral("   ");
            }
            if (i == line + 7)
                out += QLatin1Char(' ');
        }
        out += QLatin1Char(' ');
        out += ascii;
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace quorvane
