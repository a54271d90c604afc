/*
 * Builds the command texts and parses them under matching rules. The builders limit the name,
 * quote it where needed, wrap it in the command and cut the result to the limit last. whole()
 * finds out whether that cut did damage by parsing the text again.
 */
#include "ProgramManagerCommand.h"

#include "Funcs.h"

namespace quorvane::platform::progman {

namespace {

bool needsQuotes(const QString& text)
{
    // Stays bare, since parse() reads nothing between the separators as an empty parameter; the
    // test also guards front() and back().
    if (text.isEmpty())
        return false;
    if (text.front().isSpace() || text.back().isSpace())
        return true;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == ',' || u == '(' || u == ')' || u == '"' || u < 0x20 || u == 0x7f)
            return true;
    }
    return false;
}

QString finish(const QString& body)
{
    // The line end counts towards the limit: a body of 254 characters makes 256, loses its LF, and
    // parse() then refuses it because it ends in neither CR LF nor ")]".
    return TextLeft(body + QStringLiteral("\r\n"), kCommandLimit);
}

} // namespace

QString quoted(const QString& text)
{
    QString inner = text;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString argument(const QString& text)
{
    return needsQuotes(text) ? quoted(text) : text;
}

QString createGroup(const QString& groupName)
{
    return finish(QStringLiteral("[CreateGroup(") + argument(TextLeft(groupName, kTextLimit)) + QStringLiteral(")]"));
}

QString addItem(const QString& commandLine, const QString& itemName)
{
    return finish(QStringLiteral("[AddItem(") + commandLine + QLatin1Char(',') +
                  argument(TextLeft(itemName, kTextLimit)) + QStringLiteral(")]"));
}

bool whole(const QString& text)
{
    return parse(text).has_value();
}

std::optional<ProgramManagerCommand> parse(const QString& text)
{
    QString body = text;
    if (body.endsWith(QStringLiteral("\r\n")))
        body.chop(2);
    if (!body.startsWith(QLatin1Char('[')) || !body.endsWith(QStringLiteral(")]")))
        return std::nullopt;
    const qsizetype open = body.indexOf(QLatin1Char('('));
    // Covers a missing "(" (-1) and an empty name (1). In [AddItem(a,b)] it is 8, which gives the
    // 7 letters of the name.
    if (open < 2)
        return std::nullopt;
    ProgramManagerCommand command;
    command.name = body.mid(1, open - 1);
    for (const QChar c : command.name)
        if (!c.isLetterOrNumber() || c.unicode() > 0x7f)
            return std::nullopt;

    const qsizetype end = body.size() - 2;   // the closing ")"
    qsizetype i = open + 1;
    for (;;) {
        QString arg;
        if (i < end && body.at(i) == QLatin1Char('"')) {
            ++i;
            for (;;) {
                if (i >= end)
                    return std::nullopt;   // no closing quote
                if (body.at(i) == QLatin1Char('"')) {
                    // Two quotes stand for one, so "a""b" reads as a"b; a single one closes the
                    // parameter.
                    if (i + 1 < end && body.at(i + 1) == QLatin1Char('"')) {
                        arg += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                arg += body.at(i++);
            }
        } else {
            while (i < end && body.at(i) != QLatin1Char(',') && body.at(i) != QLatin1Char(')'))
                arg += body.at(i++);
        }
        command.arguments.append(arg);
        // Checked after the append, so () gives one empty parameter and a trailing comma adds
        // another.
        if (i == end)
            return command;
        if (body.at(i) != QLatin1Char(','))
            return std::nullopt;   // a ")" or text after a quoted parameter
        ++i;
    }
}

} // namespace quorvane::platform::progman
