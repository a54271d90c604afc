/*
 * Makes outside text fit to display: a quick scan lets ordinary names through unchanged, and the
 * rest are rebuilt character by character.
 */
#include "ShownText.h"

#include "PrintableText.h"

#include <QTextDocument>

namespace quorvane {

QString VisibleText(const QString& text)
{
    const auto needs = [](const QString& t) {
        for (const QChar c : t)
            if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && !c.isLetterOrNumber()))
                return true;
        return false;
    };
    if (!needs(text))
        return text;   // the usual name: nothing to look at twice
    QString shown;
    shown.reserve(text.size() + 8);
    // Works on whole code points. Half of a surrogate pair is no letter to the scan above, so an
    // emoji also comes this way.
    for (const char32_t c : text.toUcs4()) {
        if (engine::isShownEscaped(c))
            shown += QString::fromStdString(engine::escapedForm(c));
        else
            shown += QString::fromUcs4(&c, 1);
    }
    return shown;
}

QString PlainToolTip(const QString& text)
{
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

} // namespace quorvane
