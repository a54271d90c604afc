#pragma once
// The help topics' titles in the user's language, for the contents tree and the window's
// title. The topics themselves are in English; their titles are translated here.

#include <QStringList>
#include <QStyledItemDelegate>

namespace quorvane {

// The title in the user's language; a title not in the table is returned as it is.
QString helpTopicTitle(const QString& title);
// Every title of the contents and of the topic pages, in English.
const QStringList& helpTopicTitles();

// Shows the contents tree's titles in the user's language.
class THelpTitleDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
};

} // namespace quorvane
