// Every title the help shows (the contents' sections and the topics' own titles) is in
// the table of titles that translations take.

#include "HelpTopicTitles.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// Section titles come out of the help project file and page titles out of the topic files, both by
// regular expression, and the joined list is checked against helpTopicTitles(). The raw files of
// the source tree are read, not a built collection. A file that cannot be opened fails the test
// and then counts as empty text.
QString readText(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The pattern needs a capture group, because only group 1 of each match is kept.
QStringList matches(const QString& text, const QString& pattern)
{
    QStringList found;
    const QRegularExpression re(pattern);
    for (auto it = re.globalMatch(text); it.hasNext();)
        found << it.next().captured(1);
    return found;
}

TEST(HelpTopicTitlesTest, EveryContentsSectionAndTopicTitleCanBeTranslated)
{
    const QString help = QStringLiteral(QUORVANE_SOURCE_DIR "/help");
    QStringList titles =
        matches(readText(help + QStringLiteral("/Quorvane.qhp")), QStringLiteral("<section title=\"([^\"]*)\""));
    // Without this floor a pattern that matched nothing would leave the loop below with little to
    // check.
    ASSERT_GE(titles.size(), 30);
    const QDir topics(help + QStringLiteral("/topics"));
    for (const QString& name : topics.entryList({QStringLiteral("*.html")}, QDir::Files))
        titles << matches(readText(topics.filePath(name)), QStringLiteral("<title>([^<]*)</title>"));
    for (const QString& title : titles)
        EXPECT_TRUE(helpTopicTitles().contains(title)) << title.toStdString();
    EXPECT_EQ(helpTopicTitle(QStringLiteral("Quick Start Tutorial")), QStringLiteral("Quick Start Tutorial"));
}

} // namespace
} // namespace quorvane
