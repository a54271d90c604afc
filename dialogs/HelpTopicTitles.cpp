/*
 * Keeps the help's English titles in one table, marked so that Qt's translation tools collect
 * them, and translates a title when it is shown. The delegate does this for the strings a view
 * draws, so the model behind it keeps its English text. The English title is the lookup key: a
 * table entry has to match the topic's title letter for letter, or the title stays in English.
 */
#include "HelpTopicTitles.h"

#include <QCoreApplication>

namespace quorvane {

namespace {
// Must equal the context written in each macro below, which needs a literal there for the tools to
// read. If the two differ, the lookups miss.
constexpr const char* kContext = "HelpTopics";
} // namespace

// The list is built on the first call, and later calls return the same object. The macro leaves
// its text unchanged, so the list is in English whatever the user's language.
const QStringList& helpTopicTitles()
{
    static const QStringList titles = [] {
        static const char* const sources[] = {
            QT_TRANSLATE_NOOP("HelpTopics", "Quorvane Help Contents"),
            QT_TRANSLATE_NOOP("HelpTopics", "Quick Start Tutorial"),
            QT_TRANSLATE_NOOP("HelpTopics", "The Quorvane Window"),
            QT_TRANSLATE_NOOP("HelpTopics", "Working with Archive Files"),
            QT_TRANSLATE_NOOP("HelpTopics", "New Archive"),
            QT_TRANSLATE_NOOP("HelpTopics", "Open Archive"),
            QT_TRANSLATE_NOOP("HelpTopics", "Close Archive"),
            QT_TRANSLATE_NOOP("HelpTopics", "Copy, Rename and Delete Archive"),
            QT_TRANSLATE_NOOP("HelpTopics", "Browse Archives"),
            QT_TRANSLATE_NOOP("HelpTopics", "Archive Information"),
            QT_TRANSLATE_NOOP("HelpTopics", "Test Archive"),
            QT_TRANSLATE_NOOP("HelpTopics", "Fix Archive"),
            QT_TRANSLATE_NOOP("HelpTopics", "Working with the Files in an Archive"),
            QT_TRANSLATE_NOOP("HelpTopics", "Add Files"),
            QT_TRANSLATE_NOOP("HelpTopics", "Remove Files"),
            QT_TRANSLATE_NOOP("HelpTopics", "Extract Files"),
            QT_TRANSLATE_NOOP("HelpTopics", "View a File"),
            QT_TRANSLATE_NOOP("HelpTopics", "Update Files"),
            QT_TRANSLATE_NOOP("HelpTopics", "Archive Comment"),
            QT_TRANSLATE_NOOP("HelpTopics", "Create Group"),
            QT_TRANSLATE_NOOP("HelpTopics", "Update Archive Date"),
            QT_TRANSLATE_NOOP("HelpTopics", "Name Encoding"),
            QT_TRANSLATE_NOOP("HelpTopics", "Select All"),
            QT_TRANSLATE_NOOP("HelpTopics", "Deselect All"),
            QT_TRANSLATE_NOOP("HelpTopics", "Options"),
            QT_TRANSLATE_NOOP("HelpTopics", "Configuration"),
            QT_TRANSLATE_NOOP("HelpTopics", "Options Tab"),
            QT_TRANSLATE_NOOP("HelpTopics", "Add Options Tab"),
            QT_TRANSLATE_NOOP("HelpTopics", "Extract Options Tab"),
            QT_TRANSLATE_NOOP("HelpTopics", "Password Tab"),
            QT_TRANSLATE_NOOP("HelpTopics", "Other Tab"),
            QT_TRANSLATE_NOOP("HelpTopics", "Multidisk Mode"),
            QT_TRANSLATE_NOOP("HelpTopics", "Saving Settings"),
            QT_TRANSLATE_NOOP("HelpTopics", "Messages"),
            QT_TRANSLATE_NOOP("HelpTopics", "How to Use Help"),
            QT_TRANSLATE_NOOP("HelpTopics", "The Help Menu"),
            QT_TRANSLATE_NOOP("HelpTopics", "Configuration: Add Options Tab"),
            QT_TRANSLATE_NOOP("HelpTopics", "Configuration: Extract Options Tab"),
            QT_TRANSLATE_NOOP("HelpTopics", "Configuration: Options Tab"),
            QT_TRANSLATE_NOOP("HelpTopics", "Configuration: Other Tab"),
            QT_TRANSLATE_NOOP("HelpTopics", "Configuration: Password Tab"),
        };
        QStringList list;
        for (const char* source : sources)
            list << QString::fromUtf8(source);
        return list;
    }();
    return titles;
}

// Looks the title up at each call, so a translator installed later takes effect without rebuilding
// anything.
QString helpTopicTitle(const QString& title)
{
    return QCoreApplication::translate(kContext, title.toUtf8().constData());
}

// Values that are not strings keep the base class's formatting for the locale.
QString THelpTitleDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    if (value.typeId() == QMetaType::QString)
        return helpTopicTitle(value.toString());
    return QStyledItemDelegate::displayText(value, locale);
}

} // namespace quorvane
