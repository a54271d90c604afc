/*
 * Turns text into desktop-entry form in two layers that must be applied in order. execLine() joins
 * a program with arguments that quoteExecArgument() has quoted, and the caller then runs the whole
 * line through escapeValue(), which doubles the backslashes the quoting put in. An argument a$b
 * becomes "a\$b" and is stored as "a\\$b".
 */
#include "DesktopEntry.h"

namespace quorvane::platform::desktop_entry {

QString escapeValue(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case ' ':
            // Readers drop blanks after the "=", so one at the start would be lost; later ones
            // stay as they are.
            out += i == 0 ? QStringLiteral("\\s") : QStringLiteral(" ");
            break;
        default: out += c;
        }
    }
    return out;
}

QString quoteExecArgument(const QString& argument)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : argument) {
        switch (c.unicode()) {
        case '"':
        case '`':
        case '$':
        case '\\':
            out += QLatin1Char('\\');
            out += c;
            break;
        case '%': out += QStringLiteral("%%"); break;
        default: out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString execLine(const QString& program, const QStringList& arguments)
{
    // The program goes in unquoted, so a blank in it would split it into program and argument.
    QString line = program;
    for (const QString& argument : arguments)
        line += QLatin1Char(' ') + quoteExecArgument(argument);
    return line;
}

bool representable(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != '\n' && u != '\t' && u != '\r') || u == 0x7f)
            return false;
    }
    return true;
}

} // namespace quorvane::platform::desktop_entry
