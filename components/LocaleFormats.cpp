/*
 * Filters the locale's long time pattern character by character, dropping the zone marks.
 */
#include "LocaleFormats.h"

#include <QLocale>

namespace quorvane {

QString LongTimeFormat()
{
    const QString format = QLocale().timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // Quoted text is literal, so a "t" in it stays.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    // Trims the blank that a removed zone leaves at the end.
    return out.trimmed();
}

} // namespace quorvane
