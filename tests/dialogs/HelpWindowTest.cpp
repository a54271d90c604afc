// The help window over the help collection the build makes: a topic for every help
// context the program uses, links that lead somewhere, the search, the index, and what
// the window says when the collection is missing or unreadable.

#include "HelpCollection.h"
#include "DataFiles.h"
#include "HelpWindow.h"
#include "MainFormFm.h"
#include "SecretStore.h"

#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEngine>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace quorvane::test {
namespace {

// Most tests here share one THelpWindow that the fixture opens on a copied collection; they read
// pages through its QHelpEngine and compare topics by URL. kProgramContexts ties the context tests
// together: one proves that each number in it has a real topic, two others that the numbers used
// by the main window and the sources are in it. Tests that show the shared window hide it again
// before they end. The later tests build windows of their own over missing, broken or copied
// collections and check when HelpCollection::usable() renews its copy.
QString qstr(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

// Every help context number of the program: the menu items' (checked against the main
// window below), the configuration dialog's tabs, the dialogs' own, the contents and
// the quick start.
const int kProgramContexts[] = {
    0,    1000, 1001, 1003, 1005, 1006, 1007, 1008, 1009, 1010, 1012, 1013, 1015, 1017,
    1018, 1024, 1026, 1036, 1037, 1039, 1040, 1041, 1045, 1046, 1047, 1048, 1049, 1050, 1051,
};

// One help window for all the tests, over a private copy of the built collection so
// that its search index does not meet another test run's.
class HelpWindowTest : public ::testing::Test {
protected:
    // Runs once per test suite, not once per test. HelpTopicTest inherits it, so that suite fills
    // the same two statics again with a directory and window of its own after this one has
    // released them, or before it takes them.
    static void SetUpTestSuite()
    {
        s_dir = new TempDir;
        const QString built = platform::DataFiles::find(platform::HelpCollection::fileName());
        ASSERT_FALSE(built.isEmpty()) << "the build makes the help collection";
        const QString copy = platform::HelpCollection::usable(built, qstr(*s_dir / "help"));
        ASSERT_FALSE(copy.isEmpty());
        s_window = new THelpWindow(copy);
    }
    // The window goes first, because the collection it has open lies inside the directory that
    // s_dir stands for.
    static void TearDownTestSuite()
    {
        delete s_window;
        s_window = nullptr;
        delete s_dir;
        s_dir = nullptr;
    }

    THelpWindow& window() { return *s_window; }
    QHelpEngine& engine() { return *s_window->engine(); }

    QString html(const QUrl& url) { return QString::fromUtf8(engine().fileData(url)); }

    // Gathers pages from every documentation set registered in the collection. The extension
    // filter keeps pictures and style sheets out, so callers can treat each result as HTML.
    QList<QUrl> topics()
    {
        QList<QUrl> result;
        for (const QString& ns : engine().registeredDocumentations())
            result += engine().files(ns, QString(), QStringLiteral("html"));
        return result;
    }

    static TempDir* s_dir;
    static THelpWindow* s_window;
};
TempDir* HelpWindowTest::s_dir = nullptr;
THelpWindow* HelpWindowTest::s_window = nullptr;

// The window is shared and topic 0 is expected to be current, so this must run before the tests
// that move it to another topic.
TEST_F(HelpWindowTest, OpensTheBuiltCollection)
{
    EXPECT_TRUE(window().isUsable()) << window().problem().toStdString();
    EXPECT_EQ(window().currentTopic(), window().topicUrl(0));
}

class HelpTopicTest : public HelpWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(HelpTopicTest, HasATitleAndARealBody)
{
    const QUrl url = window().topicUrl(GetParam());
    // The test has to stop here on an empty URL, since the checks below would then only report on
    // an empty page.
    ASSERT_FALSE(url.isEmpty()) << "no topic filed under " << THelpWindow::contextId(GetParam()).toStdString();
    QTextDocument document;
    document.setHtml(html(url));
    const QString title = document.metaInformation(QTextDocument::DocumentTitle);
    EXPECT_FALSE(title.trimmed().isEmpty());
    // The plain text has one line per block, and blank ones are dropped, so this counts paragraphs
    // that hold text. A heading with five paragraphs gives 6 and just passes; a stub with a
    // heading and one sentence fails here and most likely on the 700 characters as well.
    const QStringList lines = document.toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_GE(lines.size(), 6) << title.toStdString();
    EXPECT_GE(document.toPlainText().size(), 700) << title.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Contexts, HelpTopicTest, ::testing::ValuesIn(kProgramContexts),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // GoogleTest wants parameter names that are unique and made of
                             // letters, digits and underscores. 1010 becomes Context1010, and a
                             // number entered twice in kProgramContexts would clash here.
                             return "Context" + std::to_string(info.param);
                         });

TEST_F(HelpWindowTest, EveryContextOfTheMainWindowHasARowInTheTable)
{
    // The form is built with a fresh configuration folder and a bus address that leads nowhere, so
    // the settings and session services of whoever runs the test do not affect it.
    TempDir config;
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.path().string()));
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quorvane-test-bus");
    std::set<int> used;
    {
        // The inner block destroys the form before the environment is put back, so its destructor
        // still sees the test's values.
        TMainFormFm form;
        // An action without the property gives an invalid QVariant, which toInt() turns into 0.
        // That is the contents' number and has a row, so such actions pass.
        for (const QAction* action : form.findChildren<QAction*>())
            used.insert(action->property(TMainFormFm::HelpContextProperty).toInt());
        // A menu's own number is carried by its menuAction(), not by the menu object.
        for (const QMenu* menu : form.findChildren<QMenu*>())
            used.insert(menu->menuAction()->property(TMainFormFm::HelpContextProperty).toInt());
    }
    // A null array means that the variable was not set at all, so it has to be removed again;
    // writing an empty value would leave it defined.
    savedConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", savedConfig);
    savedBus.isNull() ? qunsetenv("DBUS_SESSION_BUS_ADDRESS") : qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus);
    // The set holds distinct numbers, so 20 actions that all lacked the property would count as
    // one and fail here.
    EXPECT_GE(used.size(), 20u);
    for (int context : used)
        EXPECT_TRUE(std::ranges::find(kProgramContexts, context) != std::end(kProgramContexts))
            << "help context " << context << " is used but has no row";
}

// The dialogs ask for their topics through the help seam or carry them as a property; a
// number written in the program's sources must have a row, and so a topic.
TEST_F(HelpWindowTest, EveryContextNamedInTheSourcesHasARowInTheTable)
{
    // The first alternative takes a number that directly closes a call or property pair, so
    // showContext(1036) puts 1036 in group 1. The second takes a four-digit number assigned to a
    // name containing help, so HelpContext = 1010 puts 1010 in group 2. A variable passed as
    // argument does not match, and neither does a comparison with ==.
    const QRegularExpression use(QStringLiteral(
        R"re((?:showContext\(\s*|"HelpContext"\s*,\s*|HelpContextProperty\s*,\s*)(\d+)\s*\)|\w*[Hh]elp\w*\s*=\s*(\d{4})\b)re"));
    int found = 0;
    for (const char* folder : {"app", "dialogs", "platform", "components"}) {
        const QDir dir(QStringLiteral(QUORVANE_SOURCE_DIR "/") + QLatin1String(folder));
        // entryList() stays in the folder itself, so sources in a subfolder are read only if that
        // subfolder is added to the list above.
        for (const QString& name : dir.entryList({QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files)) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = use.globalMatch(text); match.hasNext();) {
                const QRegularExpressionMatch m = match.next();
                // Only one alternative can match at a time, so exactly one of the two groups holds
                // the number.
                const int context = (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toInt();
                ++found;
                EXPECT_TRUE(std::ranges::find(kProgramContexts, context) != std::end(kProgramContexts))
                    << name.toStdString() << " asks for help context " << context << ", which has no row";
            }
        }
    }
    EXPECT_GE(found, 1) << "the Quick Start's 1036 at least";
}

TEST_F(HelpWindowTest, EveryLinkAndPictureOfEveryTopicLeadsSomewhere)
{
    const QList<QUrl> pages = topics();
    ASSERT_GE(pages.size(), 30);
    // Group 1 stops at the number sign, so the file part is what gets checked: page.html#part
    // gives page.html, and #part alone gives an empty target.
    const QRegularExpression reference(QStringLiteral(R"re((?:href|src)="([^"#]*)(#[^"]*)?")re"));
    for (const QUrl& page : pages) {
        const QString text = html(page);
        for (auto match = reference.globalMatch(text); match.hasNext();) {
            const QString target = match.next().captured(1);
            if (target.isEmpty() || target.contains(QLatin1Char(':')))
                continue;   // an anchor on the same page, or a web address
            // Targets are relative to the page that names them, so they are resolved against its
            // URL, as the viewer does. fileData() returns nothing for an unknown file, which means
            // an empty file would count as missing too.
            const QUrl resolved = page.resolved(QUrl(target));
            EXPECT_FALSE(engine().fileData(resolved).isEmpty())
                << page.toString().toStdString() << " refers to missing " << target.toStdString();
        }
    }
}

TEST_F(HelpWindowTest, ShowsTheTopicOfAContextAndTheContentsForAnUnknownOne)
{
    window().showContext(1010);
    EXPECT_EQ(window().currentTitle(), QStringLiteral("Configuration"));
    EXPECT_TRUE(window().isVisible());
    window().showContext(1036);
    EXPECT_EQ(window().currentTitle(), QStringLiteral("Quick Start Tutorial"));
    // 4711 has no row in kProgramContexts. The Quick Start is showing at this point, so a call
    // that merely ignored the unknown number would fail the next check.
    window().showContext(4711);
    EXPECT_EQ(window().currentTopic(), window().topicUrl(0));
    window().showHelpOnHelp();
    EXPECT_EQ(window().currentTitle(), QStringLiteral("How to Use Help"));
    window().hide();
}

TEST_F(HelpWindowTest, SearchOpensWithAnEmptyQuery)
{
    QHelpSearchQueryWidget* query = engine().searchEngine()->queryWidget();
    // Text is planted first, so that the empty query below proves that showSearch() cleared it and
    // not that it was never filled.
    query->setSearchInput(QStringLiteral("left over"));
    window().showSearch();
    // The navigation tab holds a container around the query widget, hence the comparison with its
    // parent.
    EXPECT_EQ(window().navigation()->currentWidget(), query->parentWidget());
    EXPECT_TRUE(query->searchInput().isEmpty());
    window().hide();
}

TEST_F(HelpWindowTest, SearchFindsATopicByAWordOnlyInItsBody)
{
    // "halfway" stands in the text of Fix Archive and nowhere else, not in a title.
    const QString word = QStringLiteral("halfway");
    QList<QUrl> holders;
    for (const QUrl& page : topics())
        if (html(page).contains(word, Qt::CaseInsensitive))
            holders << page;
    // These checks secure the premise of the search below. If the help texts change so that the
    // word is on no page or on several, or moves to another topic, the test stops here and a new
    // word has to be chosen.
    ASSERT_EQ(holders.size(), 1);
    ASSERT_EQ(holders.first(), window().topicUrl(1018));
    QTextDocument fix;
    fix.setHtml(html(holders.first()));
    ASSERT_FALSE(fix.metaInformation(QTextDocument::DocumentTitle).contains(word, Qt::CaseInsensitive));

    // A window of its own, whose indexing starts as it opens its collection.
    TempDir dir;
    // A folder of its own means that no index exists there yet, so the indexing has to run and its
    // end can be waited for.
    const QString copy = platform::HelpCollection::usable(
        platform::DataFiles::find(platform::HelpCollection::fileName()), qstr(dir / "help"));
    THelpWindow fresh(copy);
    QHelpSearchEngine* search = fresh.engine()->searchEngine();
    // The spy is attached before any event loop runs, so the end of an indexing that began in the
    // constructor is still seen by wait().
    QSignalSpy indexed(search, &QHelpSearchEngine::indexingFinished);
    ASSERT_TRUE(indexed.wait(60000));
    QSignalSpy finished(search, &QHelpSearchEngine::searchingFinished);
    // Searching is asynchronous: the count and the results are valid only after searchingFinished.
    search->search(word);
    ASSERT_TRUE(finished.wait(30000));
    const QList<QHelpSearchResult> results = search->searchResults(0, search->searchResultCount());
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.first().url(), holders.first());
    EXPECT_EQ(results.first().title(), QStringLiteral("Fix Archive"));

    // The snippets show text as the reader sees it, never a raw character reference.
    search->search(QStringLiteral("menu"));
    // The same spy serves again, because wait() looks for a new emission and the signal recorded
    // for the first search does not satisfy it.
    ASSERT_TRUE(finished.wait(30000));
    const QList<QHelpSearchResult> menus = search->searchResults(0, search->searchResultCount());
    EXPECT_GT(menus.size(), 5);
    // An ampersand escaped once is shown as a bare ampersand and does not match. Escaped twice, it
    // would still read as &amp; after the layout and be caught here.
    const QRegularExpression entity(QStringLiteral("&[A-Za-z#0-9]+;"));
    for (const QHelpSearchResult& result : menus) {
        QTextDocument shown;   // the snippet is markup (the word found in bold): as the result list shows it
        shown.setHtml(result.snippet());
        EXPECT_FALSE(entity.match(shown.toPlainText()).hasMatch()) << shown.toPlainText().toStdString();
    }
}

TEST_F(HelpWindowTest, TheIndexLeadsFromAKeywordToItsTopic)
{
    const QList<QHelpLink> links = engine().documentsForKeyword(QStringLiteral("password"));
    // Exactly one link is expected, so the keyword leads straight to a page with no choice between
    // topics.
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links.first().url, window().topicUrl(1009));
    EXPECT_FALSE(engine().documentsForKeyword(QStringLiteral("split archive")).isEmpty());
}

// Records whether a window is blocked by a modal one.
class BlockWatch : public QObject {
public:
    // Holds the state after the latest event: a block that is lifted again reads as false.
    bool blocked = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowBlocked)
            blocked = true;
        else if (event->type() == QEvent::WindowUnblocked)
            blocked = false;
        // Returning false lets every event go on to the window, so watching does not change how it
        // behaves.
        return false;
    }
};

TEST_F(HelpWindowTest, AModalDialogDoesNotBlockTheHelpItAsksFor)
{
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    // Confirms that the dialog really is modal at this moment; otherwise the window could not be
    // blocked and the test would prove nothing.
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    // The filter goes on after the dialog is shown, so it records only what happens from
    // showContext() onwards.
    BlockWatch watch;
    window().installEventFilter(&watch);
    window().showContext(1010);
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(watch.blocked) << "the help of a modal dialog can be read and scrolled";
    dialog.close();
    // The window outlives this test and its local watch, so both the filter and the visibility are
    // put back.
    window().removeEventFilter(&watch);
    window().hide();
}

// ---- A collection that cannot be used ----

TEST(HelpWindowProblem, AMissingCollectionIsToldInOneSentence)
{
    TempDir dir;
    THelpWindow missing(qstr(dir / "Quorvane.qhc"));
    EXPECT_FALSE(missing.isUsable());
    EXPECT_EQ(missing.problem(),
              QStringLiteral("Quorvane Help cannot be shown because its help file, Quorvane.qhc, is not installed."));
    EXPECT_FALSE(QFileInfo::exists(qstr(dir / "Quorvane.qhc"))) << "no empty collection is made in its place";
    // Asking for a topic must still bring the window up, since that is where the user reads the
    // problem.
    missing.showContext(1010);   // does nothing harmful
    missing.showSearch();
    EXPECT_TRUE(missing.isVisible());
    // An empty path must be handled like a missing file, as no collection may have been found at
    // all.
    THelpWindow none{QString()};
    EXPECT_FALSE(none.isUsable());
}

TEST(HelpWindowProblem, AnUnreadableCollectionIsToldInOneSentence)
{
    TempDir dir;
    // The file exists but its content is no collection, which sets this case apart from the
    // missing one and calls for the other wording.
    writeFile(dir / "Quorvane.qhc", "this is not a help collection");
    THelpWindow broken(qstr(dir / "Quorvane.qhc"));
    EXPECT_FALSE(broken.isUsable());
    EXPECT_TRUE(broken.problem().startsWith(QStringLiteral("Quorvane Help cannot be shown because its help file")));
    EXPECT_TRUE(broken.problem().endsWith(QStringLiteral("cannot be read.")));
    // A full stop followed by a space would start a second sentence. The dot inside Quorvane.qhc
    // and the closing one have no space after them.
    EXPECT_FALSE(broken.problem().contains(QStringLiteral(". "))) << "one sentence";
}

// ---- The copy in the cache ----

TEST(HelpCollectionCopy, AnInstallationIsCopiedOnceAndAgainWhenItChanges)
{
    TempDir dir;
    // Plain text stands in for both files, because only the copying is looked at here and no help
    // engine opens them.
    fs::create_directories(dir / "share");
    writeFile(dir / "share" / "Quorvane.qhc", "collection");
    writeFile(dir / "share" / "Quorvane.qch", "documentation 1");
    const QString installed = qstr(dir / "share" / "Quorvane.qhc");
    const QString cache = qstr(dir / "cache" / "help");

    const QString copy = platform::HelpCollection::usable(installed, cache);
    // The cache folder does not exist before this call, so usable() has to create it along with
    // the copy.
    EXPECT_EQ(copy, cache + QStringLiteral("/Quorvane.qhc"));
    EXPECT_EQ(readFile(dir / "cache" / "help" / "Quorvane.qch"), "documentation 1");

    // The help engine writes into its copy and keeps its index beside it; an unchanged
    // installation leaves both alone.
    writeFile(dir / "cache" / "help" / "Quorvane.qhc", "collection, as the engine left it");
    fs::create_directories(dir / "cache" / "help" / ".Quorvane" / "fts");
    EXPECT_EQ(platform::HelpCollection::usable(installed, cache), copy);
    EXPECT_EQ(readFile(dir / "cache" / "help" / "Quorvane.qhc"), "collection, as the engine left it");
    EXPECT_TRUE(fs::exists(dir / "cache" / "help" / ".Quorvane"));

    // A new installation replaces the copy and drops the old index.
    writeFile(dir / "share" / "Quorvane.qch", "documentation 2, longer");
    // Only the documentation file was changed, and it grew from 15 to 23 bytes. The collection
    // file must be renewed with it, which shows in the engine's changes being gone below.
    EXPECT_EQ(platform::HelpCollection::usable(installed, cache), copy);
    EXPECT_EQ(readFile(dir / "cache" / "help" / "Quorvane.qch"), "documentation 2, longer");
    EXPECT_EQ(readFile(dir / "cache" / "help" / "Quorvane.qhc"), "collection");
    EXPECT_FALSE(fs::exists(dir / "cache" / "help" / ".Quorvane"));

    // The installation's folder holds what it held: nothing is written beside it.
    std::set<std::string> installedNames;
    for (const auto& entry : fs::directory_iterator(dir / "share"))
        installedNames.insert(entry.path().filename().string());
    // Comparing sets makes the order in which the directory is listed irrelevant.
    EXPECT_EQ(installedNames, (std::set<std::string>{"Quorvane.qch", "Quorvane.qhc"}));
}

TEST(HelpCollectionCopy, TheCopyOfTheBuiltCollectionOpensInTheHelpWindow)
{
    TempDir dir;
    const QString built = platform::DataFiles::find(platform::HelpCollection::fileName());
    ASSERT_FALSE(built.isEmpty());
    const QString copy = platform::HelpCollection::usable(built, qstr(dir / "cache"));
    // usable() must not hand back the installed path, or the engine would write into the
    // installation.
    ASSERT_NE(copy, built);
    THelpWindow window(copy);
    EXPECT_TRUE(window.isUsable()) << window.problem().toStdString();
    // Finding a topic shows that the documentation is reachable from the copied collection, not
    // only that the collection file opens.
    EXPECT_FALSE(window.topicUrl(1036).isEmpty());
}

} // namespace
} // namespace quorvane::test
