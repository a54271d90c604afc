#include "IniFile.h"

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

std::optional<QString> findValue(const QString& path, const QString& section, const QString& key)
{
    const Lines file = readLines(path);
    const Location loc = locate(file, section, key);
    if (loc.key < 0)
        return std::nullopt;
    QString value = keyValue(lineText(file.lines[loc.key]))->second;
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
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
    : std::runtime_error(QStringLiteral("Unable to write to %1").arg(fileName).toStdString())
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
    if (loc.key >= 0) {
        // Keep the key as it is spelled in the file; replace only what follows "=".
        const QByteArray old = file.lines[loc.key];
        const qsizetype eq = old.indexOf('=');
        QByteArray ending = old.endsWith("\r\n") ? QByteArray("\r\n") : old.endsWith('\n') ? QByteArray("\n") : nl;
        file.lines[loc.key] = old.left(eq + 1) + value.toUtf8() + ending;
    } else if (loc.section >= 0) {
        QByteArray& last = file.lines[loc.lastContent];
        if (!last.endsWith('\n'))
            last += nl;
        file.lines.insert(loc.lastContent + 1, key.toUtf8() + '=' + value.toUtf8() + nl);
    } else {
        if (!file.lines.isEmpty() && !file.lines.last().endsWith('\n'))
            file.lines.last() += nl;
        file.lines.append('[' + section.toUtf8() + ']' + nl);
        file.lines.append(key.toUtf8() + '=' + value.toUtf8() + nl);
    }

    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly))
        throw IniWriteError(m_fileName);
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
