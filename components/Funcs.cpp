/*
 * Helpers for text, numbers, folder names and file copies. QString counts UTF-16 units, so the
 * text functions convert to UTF-32 to count or cut whole code points, which keeps a surrogate pair
 * in one piece. TextToInt reads up to the first character it cannot use and reports no error,
 * while CopyFileByStreams reports failure through its result.
 */
#include "Funcs.h"

#include <QFile>

#include <cctype>
#include <cstdint>
#include <limits>

namespace quorvane {

namespace {

QList<uint> codePoints(const QString& text) { return text.toUcs4(); }

QString fromCodePoints(const QList<uint>& points, qsizetype from, qsizetype count)
{
    const auto* begin = reinterpret_cast<const char32_t*>(points.constData()) + from;
    return QString::fromUcs4(begin, count);
}

} // namespace

int TextPos(const QString& text, const QString& part)
{
    // This offset is in UTF-16 units; converting the text before it gives characters. With one
    // surrogate pair in front, a match at unit 2 follows one character and gives position 2.
    const qsizetype unit = text.indexOf(part);
    if (unit < 0 || part.isEmpty())
        return 0;
    return static_cast<int>(text.left(unit).toUcs4().size()) + 1;
}

int TextLength(const QString& text)
{
    return static_cast<int>(codePoints(text).size());
}

QString TextCopy(const QString& text, int start, int count)
{
    const auto points = codePoints(text);
    const qsizetype length = points.size();
    if (count < 0)
        return {};
    if (start < 1)
        start = 1;
    if (start > length)
        return {};
    const qsizetype from = start - 1;
    // Capped by what is left: start 4 and count 10 in "hello" give from 3 and n 2, so "lo".
    const qsizetype n = std::min<qsizetype>(count, length - from);
    return fromCodePoints(points, from, n);
}

QString TextLeft(const QString& text, int count)
{
    return TextCopy(text, 1, count);
}

QString TextRight(const QString& text, int count)
{
    const auto points = codePoints(text);
    if (count <= 0 || points.isEmpty())
        return {};
    if (count >= points.size())
        return text;
    return fromCodePoints(points, points.size() - count, count);
}

QString IntToText(int value)
{
    return QString::number(value);
}

int TextToInt(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    int base = 10;
    // A sign and "$" exclude each other here: "-$10" stops at "$" with no digit read and gives 0.
    if (i < n && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // A magnitude past the 32-bit range stops the reading like any other bad character.
    const int64_t limit = base == 16 ? int64_t(std::numeric_limits<uint32_t>::max())
                                     : int64_t(std::numeric_limits<int32_t>::max()) + (negative ? 1 : 0);
    int64_t value = 0;
    bool anyDigit = false;
    for (; i < n; ++i) {
        const int digit = QChar(text[i]).digitValue() >= 0 && text[i].unicode() < 128
            ? text[i].unicode() - '0'
            : (base == 16 && text[i].unicode() < 128 && std::isxdigit(text[i].unicode()))
                ? (std::tolower(text[i].unicode()) - 'a' + 10)
                : -1;
        // Tested before value grows, so value stays within limit: "3000000000" stops at its last
        // digit and gives 300000000.
        if (digit < 0 || digit >= base || value * base + digit > limit)
            return anyDigit ? static_cast<int>(static_cast<uint32_t>(value)) : 0;
        value = value * base + digit;
        anyDigit = true;
    }
    if (!anyDigit)
        return 0;
    // Negating as unsigned avoids signed overflow for -2147483648, and "$FFFFFFFF" becomes -1.
    const auto asUnsigned = static_cast<uint32_t>(value);
    return negative ? static_cast<int>(0u - asUnsigned) : static_cast<int>(asUnsigned);
}

bool CopyFileByStreams(const QString& source, const QString& dest)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // The source is already open here, so a missing source leaves dest untouched.
    QFile out(dest);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 got = in.read(buffer, sizeof buffer);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        if (out.write(buffer, got) != got)
            return false;
    }
    // QFile buffers writes, so a full disk may show up only at this flush.
    return out.flush();
}

QString WithoutTrailingSlash(const QString& folder)
{
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        return folder.left(folder.size() - 1);
    return folder;
}

} // namespace quorvane
