// The help keeps up with the program: every menu item and toolbar button, and every
// feature of the README's section on working in the window, is named by a help topic; and
// no topic carries an HTML entity, which the help's search would show raw in its snippets.

#include "MainFormFm.h"
#include "SpeedButton.h"

#include "TestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTextDocument>
#include <QToolBar>

#include <gtest/gtest.h>

#include <map>

namespace quorvane::test {
namespace {

// Every topic's text as a reader sees it, by file name.
std::map<QString, QString> topicTexts()
{
    std::map<QString, QString> texts;
    const QDir topics(QStringLiteral(QUORVANE_SOURCE_DIR "/help/topics"));
    for (const QString& name : topics.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        QFile file(topics.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        QTextDocument document;
        document.setHtml(QString::fromUtf8(file.readAll()));
        texts[name] = document.toPlainText().simplified();
    }
    return texts;
}

// The caption as the help names it: without "&" marks, dots or blanks at the end.
QString named(QString caption)
{
    caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
    while (caption.endsWith(QLatin1Char('.')) || caption.endsWith(QLatin1Char(' ')))
        caption.chop(1);
    return caption.trimmed();
}

QStringList topicsNaming(const std::map<QString, QString>& texts, const QString& phrase)
{
    QStringList found;
    for (const auto& [name, text] : texts)
        if (text.contains(phrase, Qt::CaseInsensitive))
            found << name;
    return found;
}

// The words a feature's title is known by: those of four letters or more, without a plural
// "s"; a topic names the feature when it holds all of them.
QStringList keyWords(const QString& title)
{
    QStringList words;
    for (const QString& word : title.split(QRegularExpression(QStringLiteral("[^\\w-]+")), Qt::SkipEmptyParts)) {
        if (word.size() < 4)
            continue;
        QString w = word.toLower();
        if (w.endsWith(QLatin1Char('s')) && !w.endsWith(QStringLiteral("ss")))
            w.chop(1);
        words << w;
    }
    return words;
}

class HelpCoverage : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((dir / "config").string()));
        texts = topicTexts();
        ASSERT_GT(texts.size(), 20u);
    }
    void TearDown() override
    {
        if (m_saved.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_saved);
    }

    TempDir dir;
    std::map<QString, QString> texts;

private:
    QByteArray m_saved;
};

void collect(const QMenu* menu, QStringList& captions)
{
    for (const QAction* item : menu->actions()) {
        if (item->isSeparator() || item->property("RecentNumber").isValid())
            continue;
        captions << named(item->text());
        if (item->menu())
            collect(item->menu(), captions);
    }
}

TEST_F(HelpCoverage, EveryMenuItemAndToolbarButtonIsNamedByATopic)
{
    TMainFormFm window;
    QStringList captions;
    for (const QAction* top : window.menuBar()->actions()) {
        captions << named(top->text());
        collect(top->menu(), captions);
    }
    collect(window.PopupMenu1, captions);
    for (const TSpeedButton* button : window.ToolBar->findChildren<TSpeedButton*>())
        captions << named(button->text());
    captions.removeDuplicates();
    ASSERT_GT(captions.size(), 50);
    for (const QString& caption : captions)
        EXPECT_FALSE(topicsNaming(texts, caption).isEmpty()) << "no help topic names \"" << caption.toStdString() << "\"";
}

TEST_F(HelpCoverage, EveryFeatureOfTheReadmesWindowSectionIsNamedByATopic)
{
    QFile readme(QStringLiteral(QUORVANE_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("## Working in the window"));
    ASSERT_GE(start, 0);
    const qsizetype end = text.indexOf(QStringLiteral("\n## "), start + 1);
    const QString section = text.mid(start, end - start);
    // Each feature is a bullet whose bold lead-in is its title: "- **Lock marks.** ...".
    const QRegularExpression bullet(QStringLiteral("\\n- \\*\\*(.+?)\\.?\\*\\*"));
    int features = 0;
    for (auto it = bullet.globalMatch(section); it.hasNext();) {
        const QString title = it.next().captured(1);
        ++features;
        const QStringList words = keyWords(title);
        bool named = false;
        for (const auto& [name, topic] : texts) {
            const QString lower = topic.toLower();
            named = named || std::all_of(words.begin(), words.end(), [&](const QString& w) { return lower.contains(w); });
        }
        EXPECT_TRUE(named) << "no help topic names the feature \"" << title.toStdString() << "\" ("
                           << words.join(QLatin1Char(' ')).toStdString() << ")";
    }
    EXPECT_GE(features, 15);
}

TEST_F(HelpCoverage, TopicsCarryNoHtmlEntities)
{
    const QDir topics(QStringLiteral(QUORVANE_SOURCE_DIR "/help/topics"));
    const QRegularExpression entity(QStringLiteral("&[A-Za-z#0-9]+;"));
    for (const QString& name : topics.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        QFile file(topics.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        const QRegularExpressionMatch match = entity.match(html);
        EXPECT_FALSE(match.hasMatch()) << name.toStdString() << ": " << match.captured().toStdString()
                                       << " (write the character itself)";
    }
}

} // namespace
} // namespace quorvane::test
