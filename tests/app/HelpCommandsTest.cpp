// The Help menu's commands, F1 on menu items, the read-me's fallbacks and the about box,
// with the help seam recording what is asked of the help window.

#include "MainWindowFixture.h"

#include "DataFiles.h"
#include "FrmAbout.h"
#include "HelpSeam.h"
#include "MenuHelpKey.h"
#include "ReadMe.h"
#include "TextViewer.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QUrl>

#include <utility>
#include <vector>

namespace quorvane::test {
namespace {

using platform::HelpRequest;
using platform::HelpSeam;

// Triggers the main window's help commands and compares what reaches three outlets: the help seam,
// the desktop's URL opening and the prompt seam. The fixture's handler appends each help request
// with its context number to one vector, and tests compare that vector whole, so an extra request
// fails just as a missing one does. Opener takes the desktop's place and keeps the local paths it
// was asked to open. The help handler, the data folders and the URL handler are global to the
// process, so TearDown takes them back before the next test.
class Opener : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    // QDesktopServices calls this by its name through the meta-object system, so it must stay a
    // slot that takes a QUrl.
    void openUrl(const QUrl& url) { opened << url.toLocalFile(); }
};

class HelpCommandsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The handler captures this fixture, so it must not stay installed once the fixture is
        // gone; TearDown clears it.
        HelpSeam::setHandler([this](HelpRequest request, int context) { requests.emplace_back(request, context); });
    }
    void TearDown() override
    {
        HelpSeam::setHandler(nullptr);
        platform::DataFiles::setFolders({});
        // The Opener is a local of the test body and has already been destroyed when this runs.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        MainWindowTest::TearDown();
    }

    using Request = std::pair<HelpRequest, int>;
    std::vector<Request> requests;
};

TEST_F(HelpCommandsTest, EachHelpCommandAsksForItsPage)
{
    auto& w = open();
    w.HelpTopics1->trigger();
    w.Searchforhelpon1->trigger();
    w.HowtoUseHelp2->trigger();
    w.QuickStartTutorial1->trigger();
    // Context 0 is the contents page, the same request that F1 makes with no menu open. The order
    // is that of the four triggers.
    EXPECT_EQ(requests, (std::vector<Request>{{HelpRequest::Context, 0},
                                              {HelpRequest::Search, 0},
                                              {HelpRequest::HelpOnHelp, 0},
                                              {HelpRequest::Context, 1036}}));
}

TEST_F(HelpCommandsTest, F1WithNoMenuOpenShowsTheContents)
{
    auto& w = open();
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    // Qt matches a window's shortcuts only while the window is active, so the key is sent after
    // activation has really happened.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(requests, (std::vector<Request>{{HelpRequest::Context, 0}}));
}

// F1 on a highlighted item: the item's own context, else the nearest enclosing
// submenu item's, else the contents.
struct F1Case {
    const char* name;
    const char* menu;   // object name of the open menu
    const char* item;   // object name of the highlighted item, "" for none
    // 0 stands for the contents, which is also the result for items where no context is found.
    int expected;
    friend void PrintTo(const F1Case& c, std::ostream* os) { *os << c.name; }
};

class MenuF1Test : public HelpCommandsTest, public ::testing::WithParamInterface<F1Case> {};

TEST_P(MenuF1Test, AsksForTheHighlightedItemsTopic)
{
    auto& w = open();
    w.show();
    auto* menu = w.findChild<QMenu*>(QString::fromLatin1(GetParam().menu));
    ASSERT_NE(menu, nullptr);
    const QString itemName = QString::fromLatin1(GetParam().item);
    QAction* item = itemName.isEmpty() ? nullptr : w.findChild<QAction*>(itemName);
    // A misspelt item name would otherwise pass as "nothing highlighted", which also expects 0 and
    // could hide the mistake.
    ASSERT_TRUE(itemName.isEmpty() || item);
    menu->popup(w.mapToGlobal(QPoint(10, 10)));
    // popup() returns at once, unlike exec(), so the test waits until the menu is on screen before
    // it sends the key.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    if (item)
        menu->setActiveAction(item);
    // The key goes to the menu, not to the window, since an open popup is what receives the
    // keyboard.
    QTest::keyClick(menu, Qt::Key_F1);
    EXPECT_EQ(requests, (std::vector<Request>{{HelpRequest::Context, GetParam().expected}}));
    EXPECT_FALSE(menu->isVisible()) << "the menu closes as for any command";
}

INSTANTIATE_TEST_SUITE_P(
    Items, MenuF1Test,
    ::testing::Values(F1Case{"TestArchive", "FileMn", "FileTestMn", 1045},
                      F1Case{"OpenArchive", "FileMn", "FileOpenMn", 1026},
                      F1Case{"Configuration", "OptionsMn", "Configuration1", 1010},
                      F1Case{"SaveSettingsNow", "OptionsMn", "SaveSettingsNow1", 1039},
                      F1Case{"QuickStart", "HelpMn", "QuickStartTutorial1", 1036},
                      F1Case{"FixNormalInSubmenu", "FileFixMn", "FixNormal1", 1018},
                      F1Case{"ExitHasNoContext", "FileMn", "FileExitMn", 0},
                      F1Case{"SortItemHasNoContext", "View1", "SortbyName", 0},
                      F1Case{"ToolbarSubmenuItem", "Toolbar1", "MnTextLabels", 0},
                      F1Case{"ContextMenuItem", "PopupMenu1", "AddFile1", 0},
                      F1Case{"NothingHighlighted", "OptionsMn", "", 0}),
    [](const ::testing::TestParamInfo<F1Case>& info) { return std::string(info.param.name); });

TEST_F(HelpCommandsTest, AnItemWithoutItsOwnContextTakesItsSubmenusContext)
{
    auto& w = open();
    // An item added to the Fix submenu without a context of its own.
    auto* extra = new QAction(QStringLiteral("Extra"), &w);
    w.FileFixMn->addAction(extra);
    // The search steps from the item to the entry that opens the Fix submenu and finds 1018 there.
    EXPECT_EQ(TMenuHelpKey::contextFor(extra, w.FileFixMn), 1018);
    // A submenu without a context inside one that has one.
    auto* inner = w.FileFixMn->addMenu(QStringLiteral("Inner"));
    auto* deep = inner->addAction(QStringLiteral("Deep"));
    // Two steps up: neither Deep nor Inner has a context, so the value comes from the Fix entry
    // again.
    EXPECT_EQ(TMenuHelpKey::contextFor(deep, inner), 1018);
    // The enclosing menus of the menu bar have none.
    EXPECT_EQ(TMenuHelpKey::contextFor(w.FileExitMn, w.FileMn), 0);
    // With no item the search begins at the menu itself, so an open Fix submenu with nothing
    // highlighted still gives its own topic.
    EXPECT_EQ(TMenuHelpKey::contextFor(nullptr, w.FileFixMn), 1018);
}

TEST_F(HelpCommandsTest, F1InASubmenuOpenedAfterStartIsRoutedToo)
{
    auto& w = open();
    w.show();
    // The submenu is popped up directly, without its parent menu being opened first.
    w.FileFixMn->popup(w.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.FileFixMn));
    w.FileFixMn->setActiveAction(w.FixAgressive1);
    QTest::keyClick(w.FileFixMn, Qt::Key_F1);
    EXPECT_EQ(requests, (std::vector<Request>{{HelpRequest::Context, 1018}}));
}

// ---- The read-me ----

struct ReadMeCase {
    const char* name;
    bool document;          // README.html present
    bool text;              // README.TXT present
    bool desktopOpens;      // a program of the desktop opens the document
    bool expectOpened;      // the document went to the desktop
    bool expectViewer;      // the text window was shown
    // Read only when expectViewer is true; false then means that the window reports an unreadable
    // file.
    bool expectTextShown;   // ... with the text file's contents
    friend void PrintTo(const ReadMeCase& c, std::ostream* os) { *os << c.name; }
};

class ReadMeTest : public HelpCommandsTest, public ::testing::WithParamInterface<ReadMeCase> {};

TEST_P(ReadMeTest, FallsBackFromTheDocumentToTheTextWindow)
{
    const ReadMeCase& c = GetParam();
    auto& w = open();
    const fs::path data = dir / "share";
    fs::create_directories(data);
    if (c.document)
        writeFile(data / "README.html", "<html><body>Read me</body></html>");
    if (c.text)
        writeFile(data / "README.TXT", "The plain read-me.\n");
    // Only the temporary folder is searched, so read-me files elsewhere cannot turn a "not
    // present" case into a found one.
    platform::DataFiles::setFolders({qstr(data)});
    Opener opener;
    // Without this handler the file address goes to the platform's own opening, and the case
    // counts on that failing.
    if (c.desktopOpens)
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "openUrl");

    w.ReadMeFile1->trigger();

    // OnlyTheText runs with a desktop that would open files, yet expects an empty list: the text
    // file is not handed to the desktop.
    EXPECT_EQ(opener.opened, c.expectOpened ? QStringList{qstr(data / "README.html")} : QStringList{});
    const auto viewers = w.findChildren<TTextViewer*>();
    ASSERT_EQ(viewers.size(), c.expectViewer ? 1 : 0);
    if (c.expectViewer) {
        // The viewer carries the path of README.TXT even where that file does not exist, as in the
        // Neither case; its text then says that it cannot be read.
        EXPECT_EQ(viewers.first()->path(), qstr(data / "README.TXT"));
        if (c.expectTextShown)
            EXPECT_EQ(viewers.first()->text(), QStringLiteral("The plain read-me.\n"));
        else
            EXPECT_TRUE(viewers.first()->text().contains(QStringLiteral("cannot be read")));
        // The viewer is a child of the window; deleting a QObject takes it out of its parent's
        // list, so the window will not delete it a second time.
        delete viewers.first();
    }
    EXPECT_TRUE(requests.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadMeTest,
    ::testing::Values(ReadMeCase{"BothPresentDocumentOpens", true, true, true, true, false, false},
                      ReadMeCase{"BothPresentNothingOpensTheDocument", true, true, false, false, true, true},
                      ReadMeCase{"OnlyTheDocument", true, false, true, true, false, false},
                      ReadMeCase{"OnlyTheDocumentAndNothingOpensIt", true, false, false, false, true, false},
                      ReadMeCase{"OnlyTheText", false, true, true, false, true, true},
                      ReadMeCase{"Neither", false, false, true, false, true, false}),
    [](const ::testing::TestParamInfo<ReadMeCase>& info) { return std::string(info.param.name); });

TEST_F(HelpCommandsTest, TheReadMeFilesAreFoundInTheBuildTreesDataFolder)
{
    // No folders are set in this test, so the default search has to find both files, which must
    // therefore be in place before the tests run.
    EXPECT_FALSE(platform::DataFiles::find(ReadMe::documentName()).isEmpty());
    EXPECT_FALSE(platform::DataFiles::find(ReadMe::textName()).isEmpty());
}

// ---- The about box ----

TEST_F(HelpCommandsTest, AboutShowsTheAboutBoxThroughThePromptSeam)
{
    auto& w = open();
    QString title, product;
    // The script answers in the user's place. Title and label are copied out here because the
    // dialog is at hand only while the request is being answered.
    platform::Prompts::setScript([&](const platform::PromptRequest& request) {
        if (request.kind == platform::RequestKind::Dialog) {
            title = request.title;
            // A dialog of another class leaves product empty, and the comparison below then fails.
            if (auto* about = qobject_cast<TFrmAbout*>(request.dialog))
                product = about->Label2->text();
        }
        platform::PromptReply reply;
        reply.dialogResult = QDialog::Accepted;
        return reply;
    });
    w.HelpAboutMn->trigger();
    EXPECT_EQ(title, QStringLiteral("About Quorvane"));
    EXPECT_EQ(product, QStringLiteral("Quorvane Compression Utility"));
    EXPECT_TRUE(requests.empty());
}

} // namespace
} // namespace quorvane::test

#include "HelpCommandsTest.moc"
