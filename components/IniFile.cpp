#include "IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <limits>
#include <optional>

namespace quorvane {

namespace {

constexpr int kMaxValueLength = 1023;

// The file as lines, each kept with its own line ending so that untouched lines go back
// byte for byte.
struct Lines {
    QList<QByteArray> lines;
    QByteArray newline = "\n";
};

Lines readLines(const QString& path)
{
    Lines result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QByteArray data = file.readAll();
    if (data.contains("\r\n"))
        result.newline = "\r\n";
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        end = end < 0 ? data.size() : end + 1;
        result.lines.append(data.mid(start, end - start));
        start = end;
    }
    return result;
}

QString lineText(const QByteArray& line)
{
    QByteArray text = line;
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    return QString::fromUtf8(text);
}

// The section's name when the line opens one.
std::optional<QString> sectionName(const QString& text)
{
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return std::nullopt;
}

// The key and value when the line holds one.
std::optional<std::pair<QString, QString>> keyValue(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return std::nullopt;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return std::nullopt;
    return std::make_pair(t.left(eq).trimmed(), t.mid(eq + 1).trimmed());
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a key stands: its section's header line, the key's line, and the last line of
// the section that holds something.
struct Location {
    qsizetype section = -1;
    qsizetype key = -1;
    qsizetype lastContent = -1;
};

Location locate(const Lines& file, const QString& section, const QString& key)
{
    Location loc;
    bool inside = false;
    for (qsizetype i = 0; i < file.lines.size(); ++i) {
        const QString text = lineText(file.lines[i]);
        if (const auto name = sectionName(text)) {
            if (inside)
                break;
            if (loc.section < 0 && sameName(*name, section)) {
                inside = true;
                loc.section = i;
                loc.lastContent = i;
            }
            continue;
        }
        if (!inside)
            continue;
        if (!text.trimmed().isEmpty())
            loc.lastContent = i;
        if (const auto kv = keyValue(text); kv && loc.key < 0 && sameName(kv->first, key))
            loc.key = i;
    }
    return loc;
}

// Characters that end a line for some reader of such files, besides CR and LF.
bool breaksLine(char16_t u)
{
    return u == 0x85 || u == 0x2028 || u == 0x2029;
}

// Whether a value must be written in quotes to read back as it is and within its line:
// it holds a control character or a line break, it begins with "[" (a section's mark),
// it begins or ends with a blank (reading trims them), or it is in quotes itself.
bool needsQuotes(const QString& value)
{
    if (value.isEmpty())
        return false;
    if (value.front() == QLatin1Char('[') || value.front().isSpace() || value.back().isSpace())
        return true;
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return true;
    for (const QChar c : value)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || breaksLine(c.unicode()))
            return true;
    return false;
}

// The value as its line holds it: as it is, or in quotes with "\\" for a backslash,
// "\r" and "\n", "\xHH" for the other controls and "\uHHHH" for the other line breaks.
QByteArray encodeValue(const QString& value)
{
    if (!needsQuotes(value))
        return value.toUtf8();
    QString inner;
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u == '\\')
            inner += QStringLiteral("\\\\");
        else if (u == '\r')
            inner += QStringLiteral("\\r");
        else if (u == '\n')
            inner += QStringLiteral("\\n");
        else if (u < 0x20 || u == 0x7f)
            inner += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else if (breaksLine(u))
            inner += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            inner += c;
    }
    return '"' + inner.toUtf8() + '"';
}

// The hexadecimal number of `digits` digits at text[at], or -1.
int hexAt(const QString& text, qsizetype at, int digits)
{
    if (at + digits > text.size())
        return -1;
    int value = 0;
    for (qsizetype i = at; i < at + digits; ++i) {
        const int digit = QChar(text[i]).isDigit() && text[i].unicode() < 128 ? text[i].unicode() - '0'
                          : (text[i].unicode() >= 'a' && text[i].unicode() <= 'f') ? text[i].unicode() - 'a' + 10
                          : (text[i].unicode() >= 'A' && text[i].unicode() <= 'F') ? text[i].unicode() - 'A' + 10
                                                                                   : -1;
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// The inside of a quoted value with the escapes above undone; a backslash that starts
// none of them stands for itself (a quoted value typed by hand).
QString decodeQuoted(const QString& inner)
{
    QString value;
    value.reserve(inner.size());
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar c = inner[i];
        if (c != QLatin1Char('\\') || i + 1 >= inner.size()) {
            value += c;
            continue;
        }
        const QChar next = inner[i + 1];
        int code = -1;
        if (next == QLatin1Char('\\')) {
            value += next;
            ++i;
        } else if (next == QLatin1Char('n') || next == QLatin1Char('r')) {
            value += next == QLatin1Char('n') ? QLatin1Char('\n') : QLatin1Char('\r');
            ++i;
        } else if (next == QLatin1Char('x') && (code = hexAt(inner, i + 2, 2)) >= 0) {
            value += QChar(code);
            i += 3;
        } else if (next == QLatin1Char('u') && (code = hexAt(inner, i + 2, 4)) >= 0) {
            value += QChar(code);
            i += 5;
        } else {
            value += c;
        }
    }
    return value;
}

std::optional<QString> findValue(const QString& path, const QString& section, const QString& key)
{
    const Lines file = readLines(path);
    const Location loc = locate(file, section, key);
    if (loc.key < 0)
        return std::nullopt;
    const QString value = keyValue(lineText(file.lines[loc.key]))->second;
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return decodeQuoted(value.mid(1, value.size() - 2));
    return value;
}

// Whole-text integer reading: decimal with an optional sign, or hexadecimal after "$"
// (also after a sign) or a leading "0x"/"0X". Hexadecimal covers the unsigned 32-bit
// range, as "$FFFFFFFF" for -1.
std::optional<int> parseInteger(QString text)
{
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        text = QLatin1Char('$') + text.mid(2);
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    }
    if (i >= text.size())
        return std::nullopt;
    const qint64 limit = base == 16 ? qint64(std::numeric_limits<quint32>::max())
                                    : qint64(std::numeric_limits<qint32>::max()) + (negative ? 1 : 0);
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const ushort c = text[i].unicode();
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        if (value > limit)
            return std::nullopt;
    }
    const auto bits = static_cast<quint32>(value);
    return negative ? static_cast<int>(0u - bits) : static_cast<int>(bits);
}

} // namespace

IniWriteError::IniWriteError(const QString& fileName)
    : std::runtime_error(QCoreApplication::translate("TIniFile", "Unable to write to %1").arg(fileName).toStdString())
{
}

TIniFile::TIniFile(const QString& fileName) : m_fileName(fileName)
{
    m_path = fileName.contains(QLatin1Char('/')) ? fileName : QDir(configFolder()).filePath(fileName);
}

QString TIniFile::configFolder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/quorvane");
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const auto value = findValue(m_path, section, key);
    if (!value)
        return def;
    const QList<uint> points = value->toUcs4();
    if (points.size() <= kMaxValueLength)
        return *value;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), kMaxValueLength);
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    const auto value = findValue(m_path, section, key);
    if (!value)
        return def;
    return parseInteger(*value).value_or(def);
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    Lines file = readLines(m_path);
    const Location loc = locate(file, section, key);
    const QByteArray nl = file.newline;
    const QByteArray encoded = encodeValue(value);
    if (loc.key >= 0) {
        // Keep the key as it is spelled in the file; replace only what follows "=".
        const QByteArray old = file.lines[loc.key];
        const qsizetype eq = old.indexOf('=');
        QByteArray ending = old.endsWith("\r\n") ? QByteArray("\r\n") : old.endsWith('\n') ? QByteArray("\n") : nl;
        file.lines[loc.key] = old.left(eq + 1) + encoded + ending;
    } else if (loc.section >= 0) {
        QByteArray& last = file.lines[loc.lastContent];
        if (!last.endsWith('\n'))
            last += nl;
        file.lines.insert(loc.lastContent + 1, key.toUtf8() + '=' + encoded + nl);
    } else {
        if (!file.lines.isEmpty() && !file.lines.last().endsWith('\n'))
            file.lines.last() += nl;
        file.lines.append('[' + section.toUtf8() + ']' + nl);
        file.lines.append(key.toUtf8() + '=' + encoded + nl);
    }

    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const bool created = !QFileInfo::exists(m_path);
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly))
        throw IniWriteError(m_fileName);
    // A new file is the user's alone: it may come to hold a password typed into it.
    if (created)
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const QByteArray& line : std::as_const(file.lines)) {
        if (out.write(line) != line.size()) {
            out.cancelWriting();
            throw IniWriteError(m_fileName);
        }
    }
    if (!out.commit())
        throw IniWriteError(m_fileName);
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace quorvane
