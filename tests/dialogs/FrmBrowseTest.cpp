// The archive browser driven directly: a scripted folder chooser, a main window stood in
// for by a recording host.

#include "BrowseRows.h"
#include "FrmBrowse.h"
#include "HelpSeam.h"
#include "Prompts.h"

#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QListView>
#include <QPointer>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace quorvane::test {
namespace {

// The tests build file names as fs::path and the browser works with QString. This goes through the
// path's narrow string, read as UTF-8, so a name with bytes beyond ASCII compares as the same text
// on both sides.
QString qs(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

// A small archive made by Python's zipfile, with a comment when one is given.
void makeZip(const fs::path& path, const std::string& comment = {})
{
    // With -c, sys.argv[1] is the path and sys.argv[2] the comment. The script reads both
    // unconditionally, so the comment has to be passed even when it is empty. Both are quoted
    // because tests use names with blanks and commas.
    const CommandResult r =
        run("python3 -c " +
            shellQuote("import zipfile,sys\n"
                       "with zipfile.ZipFile(sys.argv[1],'w') as z:\n"
                       "  z.comment=sys.argv[2].encode()\n"
                       "  z.writestr('a.txt','a')\n") +
            " " + shellQuote(path.string()) + " " + shellQuote(comment));
    // ASSERT works here because the function returns void. It ends only makeZip, not the test that
    // called it, so a failed archive is followed by the test's own failures.
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

// Holds what a browser test needs around the window: a private configuration folder, a scripted
// folder chooser and a host whose callbacks only record. A test puts archives into dir, calls
// make() for a window and browse() to fill its list, then reads paths(), opened and
// broughtToFront. Any prompt that finds the folders queue empty gets a default reply, which the
// browser takes as a cancelled chooser.
class FrmBrowseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // qgetenv gives a null array for a variable that is not set, which differs from one set to
        // an empty value. TearDown relies on that difference to choose between unsetting and
        // restoring.
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((dir / "config").string()));
        // BrowseFolder is static and outlives each window, so a folder left by one test would
        // change where the chooser starts in the next.
        TFrmBrowse::BrowseFolder.clear();
        platform::Prompts::clearAsked();
        platform::Prompts::setScript([this](const platform::PromptRequest& request) {
            platform::PromptReply reply;
            // Each folder request takes one entry from the front of the queue. With two entries,
            // the first request gets the first folder, the second gets the other, and a third is
            // cancelled.
            if (request.kind == platform::RequestKind::ChooseFolder && !folders.empty()) {
                reply.paths = {folders.front()};
                folders.erase(folders.begin());
            }
            return reply;
        });
    }
    void TearDown() override
    {
        // The window goes first, while XDG_CONFIG_HOME still points into dir, because its
        // placement is written to the settings file there. The pointer is null when the browser
        // has already deleted itself, and deleting null does nothing.
        delete browser.data();
        platform::Prompts::setScript(nullptr);
        platform::Prompts::clearAsked();
        TFrmBrowse::BrowseFolder.clear();
        if (m_savedConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_savedConfig);
    }

    // May be called more than once in a test, but browser then points only to the newest window,
    // and the test must delete the earlier one itself.
    TFrmBrowse& make()
    {
        TBrowseHost host;
        // The callbacks capture the fixture and read its members when they are called, so a test
        // can change mainBusy or closeBrowser after the window has been made.
        host.OpenZipFile = [this](const QString& path) { opened << path; };
        host.BringToFront = [this] { ++broughtToFront; };
        host.Busy = [this] { return mainBusy; };
        host.CloseBrowser = [this] { return closeBrowser; };
        browser = new TFrmBrowse(host);
        browser->show();
        return *browser;
    }
    // Chooses `folder` with the Browse button.
    void browse(const fs::path& folder)
    {
        // The folder must be queued before the click, because click() runs the chooser and the
        // listing before it returns. The callers depend on this and look at the rows straight
        // away.
        folders.push_back(qs(folder));
        browser->SpdBtnBrowse->click();
    }
    // Full paths in row order, taken from the model's records and not from the text shown, which
    // holds only file names.
    QStringList paths() const
    {
        QStringList list;
        for (int i = 0; i < browser->Rows->rowCount(); ++i)
            list << browser->Rows->row(i).path;
        return list;
    }
    void select(std::initializer_list<int> rows)
    {
        // Clearing first makes a second call replace the selection. The rows are then added one at
        // a time in the order given, which lets a test select them out of row order.
        browser->FilesLb->clearSelection();
        for (int r : rows)
            browser->FilesLb->selectionModel()->select(browser->Rows->index(r), QItemSelectionModel::Select);
    }
    // Counts the requests since SetUp cleared the record, cancelled ones included. Each comparison
    // adds 1 or 0.
    int chooserRequests() const
    {
        int n = 0;
        for (const auto& r : platform::Prompts::asked())
            n += r.kind == platform::RequestKind::ChooseFolder;
        return n;
    }
    // Lets deferred deletions happen.
    static void settle()
    {
        // A window that closes itself is deleted through a deferred event, which processEvents()
        // alone does not deliver outside a running event loop. It is therefore sent explicitly
        // before the rest is processed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    TempDir dir;
    // Turns null by itself when the window is destroyed, which is how tests see that a browser has
    // gone.
    QPointer<TFrmBrowse> browser;
    // Answers still to be given by the scripted chooser, first one next.
    QStringList folders;
    QStringList opened;
    int broughtToFront = 0;
    bool mainBusy = false;
    bool closeBrowser = false;

private:
    QByteArray m_savedConfig;
};

TEST_F(FrmBrowseTest, StartsEmptyWithItsTextsAndOpenDisabled)
{
    // Set before the window is made, to show that a remembered folder alone does not fill the
    // list.
    TFrmBrowse::BrowseFolder = QStringLiteral("/tmp");   // known from an earlier window
    TFrmBrowse& b = make();
    EXPECT_EQ(b.windowTitle(), QStringLiteral("Quorvane Archive Browser"));
    EXPECT_EQ(b.Rows->rowCount(), 0);
    EXPECT_FALSE(b.SpdBtnOpen->isEnabled());
    EXPECT_TRUE(b.SpdBtnBrowse->isEnabled());
    EXPECT_EQ(b.SpdBtnBrowse->statusTip(), QStringLiteral("Select Archive Directory to Browse"));
    // The blank at the end is part of the expected text.
    EXPECT_EQ(b.SpdBtnOpen->statusTip(), QStringLiteral("Open the Selected Archive "));
    // Reached from the keyboard: Tab stops at the buttons, and each has a key of its own.
    EXPECT_EQ(b.SpdBtnBrowse->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(b.SpdBtnBrowse->shortcut(), QKeySequence(Qt::ALT | Qt::Key_D));
    EXPECT_EQ(b.SpdBtnOpen->shortcut(), QKeySequence(Qt::ALT | Qt::Key_O));
    // An icon whose picture cannot be loaded gives a null pixmap, so this notices a missing
    // resource.
    EXPECT_FALSE(b.SpdBtnBrowse->icon().pixmap(32).isNull());   // the pictures are there
    EXPECT_FALSE(b.SpdBtnOpen->icon().pixmap(32).isNull());
    EXPECT_EQ(b.FilesHd->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Archive Name"));
    EXPECT_EQ(b.FilesHd->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Archive Comment"));
    // The designed widths, for an 8-point font, grow with the font; the comment column
    // takes what the window has left.
    const double scale = qMax(1.0, b.fontMetrics().height() / 13.0);
    EXPECT_EQ(b.FilesHd->sectionSize(0), int(150 * scale));
    EXPECT_GE(b.FilesHd->sectionSize(1), int(300 * scale));
    EXPECT_TRUE(b.FilesHd->stretchLastSection());
    EXPECT_FALSE(b.FilesHd->sectionsClickable());
    EXPECT_EQ(b.FilesLb->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(FrmBrowseTest, ListsArchivesSortedWithoutRegardToCase)
{
    // Made in the reverse of the expected order, with names that a plain byte comparison would
    // sort the other way, since 'B' (0x42) comes before 'a' (0x61). The upper-case extension must
    // count as an archive too.
    makeZip(dir / "B.ZIP", "second");
    makeZip(dir / "a.zip", "first");
    writeFile(dir / "notes.txt", "not an archive");
    // A file whose whole name is "zip" has no extension and must not be listed.
    writeFile(dir / "zip", "no dot");
    make();
    browse(dir.path());
    ASSERT_EQ(paths(), (QStringList{qs(dir / "a.zip"), qs(dir / "B.ZIP")}));
    EXPECT_EQ(browser->Rows->row(0).comment, QStringLiteral("first"));
    EXPECT_EQ(browser->Rows->row(1).comment, QStringLiteral("second"));
    EXPECT_EQ(TFrmBrowse::BrowseFolder, qs(dir.path()));
    EXPECT_EQ(browser->FilesLb->statusTip(), QStringLiteral("Archives in ") + qs(dir.path()));
}

// One kind of file and what its comment cell must show.
struct CommentCase {
    const char* label;
    // Creates something at the path it is given. It need not be an archive, or even a file.
    std::function<void(const fs::path&)> make;
    std::string expectedPrefix;   // of the comment column
    // True when the text must equal expectedPrefix, false when it only has to begin with it, as
    // for errors whose number is left open.
    bool exact;
};

class CommentColumnTest : public FrmBrowseTest, public ::testing::WithParamInterface<CommentCase> {};

TEST_P(CommentColumnTest, Shows)
{
    // The entry must exist before browse(), which reads the folder once, during the click.
    GetParam().make(dir / "x.zip");
    make();
    browse(dir.path());
    ASSERT_EQ(browser->Rows->rowCount(), 1);
    // What the comment column shows.
    const std::string comment =
        browser->Rows->data(browser->Rows->index(0), TBrowseRows::CommentRole).toString().toStdString();
    // Starting rfind at position 0 lets it match only at the very beginning. It returns 0 for
    // "Error #" followed by any number, and npos when the text starts otherwise.
    if (GetParam().exact)
        EXPECT_EQ(comment, GetParam().expectedPrefix);
    else
        EXPECT_EQ(comment.rfind(GetParam().expectedPrefix, 0), 0u) << comment;
}

// The damaged file, the empty file and the folder all have to appear as a row, because an entry is
// listed by its name and the failure to read it is told in the comment column. The long comment
// shows the limit: 400 characters go in and the first 255 are shown. The labels become part of the
// test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Archives, CommentColumnTest,
    ::testing::Values(CommentCase{"NoComment", [](const fs::path& p) { makeZip(p); }, "", true},
                      CommentCase{"Comment", [](const fs::path& p) { makeZip(p, "hello, world"); }, "hello, world", true},
                      CommentCase{"LongCommentCutAt255",
                                  [](const fs::path& p) { makeZip(p, std::string(400, 'c')); }, std::string(255, 'c'),
                                  true},
                      CommentCase{"Damaged", [](const fs::path& p) { writeFile(p, std::string(500, 'j')); }, "Error #",
                                  false},
                      CommentCase{"Empty", [](const fs::path& p) { writeFile(p, ""); }, "Error #", false},
                      CommentCase{"FolderNamedLikeAnArchive", [](const fs::path& p) { fs::create_directory(p); },
                                  "Error #", false}),
    [](const auto& info) { return std::string(info.param.label); });

// Both the folder and the archive have a comma in their names. If the paths were joined with
// commas and split again on the way, the single expected entry would come back in pieces.
TEST_F(FrmBrowseTest, FolderWithCommaListsAndOpensWhole)
{
    const fs::path folder = dir / "one, two";
    fs::create_directory(folder);
    makeZip(folder / "c,d.zip", "x");
    make();
    browse(folder);
    ASSERT_EQ(paths(), QStringList{qs(folder / "c,d.zip")});
    select({0});
    browser->FilesLbDblClick();
    EXPECT_EQ(opened, QStringList{qs(folder / "c,d.zip")});
}

TEST_F(FrmBrowseTest, OpenWithNothingToOpenDoesNothing)
{
    make();
    // The handler is called directly, since the Open button is disabled without a selection and a
    // click on it would not arrive.
    browser->FilesLbDblClick();   // empty list
    makeZip(dir / "a.zip");
    browse(dir.path());
    // Makes sure that nothing is selected, whatever the listing left, so the second call has a row
    // to offer but none chosen.
    browser->FilesLb->clearSelection();
    browser->FilesLbDblClick();   // no selected row
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(broughtToFront, 0);
}

TEST_F(FrmBrowseTest, OpenTakesTheTopmostSelectedRowAndBringsTheMainWindowForward)
{
    for (const char* n : {"a.zip", "b.zip", "c.zip", "d.zip"})
        makeZip(dir / n);
    make();
    browse(dir.path());
    // Selected as d, b, c. The result has to be b, the lowest row number, and neither the first
    // nor the last one selected. Only that one archive is opened.
    select({3, 1, 2});
    EXPECT_TRUE(browser->SpdBtnOpen->isEnabled());
    browser->SpdBtnOpen->click();
    EXPECT_EQ(opened, QStringList{qs(dir / "b.zip")});
    EXPECT_EQ(broughtToFront, 1);
}

class CloseBrowserTest : public FrmBrowseTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CloseBrowserTest, BrowserStaysOrGoesAfterOpening)
{
    // The parameter stands for the host's setting, which the browser asks for through the
    // CloseBrowser callback.
    closeBrowser = GetParam();
    makeZip(dir / "a.zip");
    makeZip(dir / "b.zip");
    make();
    browse(dir.path());
    select({0});
    browser->FilesLbDblClick();
    // Without this the window would still exist when it is checked, because its deletion is only
    // posted.
    settle();
    EXPECT_EQ(browser.isNull(), closeBrowser);
    // A browser that stays must also still work: its list is intact, and a second archive opens
    // after the first.
    if (!closeBrowser) {
        select({1});
        browser->FilesLbDblClick();
        EXPECT_EQ(opened, (QStringList{qs(dir / "a.zip"), qs(dir / "b.zip")}));
    }
}

INSTANTIATE_TEST_SUITE_P(Setting, CloseBrowserTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "CloseBrowserOn" : "CloseBrowserOff"; });

TEST_F(FrmBrowseTest, EnterOpensTheSelectedArchive)
{
    makeZip(dir / "a.zip");
    makeZip(dir / "b.zip");
    make();
    browse(dir.path());
    select({1});
    // The key goes to the list itself. select() changes the selection but not the list's current
    // row, so b.zip shows that Enter goes by the selected row.
    QTest::keyClick(browser->FilesLb, Qt::Key_Return);
    EXPECT_EQ(opened, QStringList{qs(dir / "b.zip")});
}

TEST_F(FrmBrowseTest, CancellingTheChooserKeepsListAndFolder)
{
    makeZip(dir / "a.zip");
    make();
    browse(dir.path());
    // The queue was used up by browse(), so this request gets no folder. It still counts, which
    // makes two requests in all.
    browser->SpdBtnBrowse->click();   // no folder scripted: cancelled
    EXPECT_EQ(chooserRequests(), 2);
    EXPECT_EQ(platform::Prompts::asked().last().directory, qs(dir.path()));   // starts at the browse folder
    EXPECT_EQ(paths(), QStringList{qs(dir / "a.zip")});
    EXPECT_EQ(TFrmBrowse::BrowseFolder, qs(dir.path()));
}

TEST_F(FrmBrowseTest, BrowseFolderIsSharedAndChooserStartsInTheCurrentFolderFirst)
{
    make();
    browser->SpdBtnBrowse->click();
    // SetUp cleared BrowseFolder, so the chooser has no earlier folder and falls back to the
    // current one. This request is cancelled and leaves BrowseFolder empty for the next step.
    EXPECT_EQ(platform::Prompts::asked().last().directory, QDir::currentPath());
    browse(dir.path());
    // Kept here because the next make() overwrites browser, and TearDown deletes only the window
    // that browser points to.
    QPointer<TFrmBrowse> first = browser;
    make();   // a second window
    EXPECT_EQ(browser->Rows->rowCount(), 0);   // not filled until a folder is chosen
    browser->SpdBtnBrowse->click();
    EXPECT_EQ(platform::Prompts::asked().last().directory, qs(dir.path()));
    delete first.data();
}

TEST_F(FrmBrowseTest, DraggingTheHeaderBorderMovesTheCommentColumnAtOnce)
{
    makeZip(dir / "a.zip", "comment");
    make();
    browser->resize(700, 300);
    browse(dir.path());
    select({0});
    const QColor highlight = browser->FilesLb->palette().color(QPalette::Active, QPalette::Highlight);
    // Grabs the viewport afresh on each call and reads a pixel 3 down from the top, inside the
    // first row. No events are processed after the border moves, so the new position must show up
    // in the very next drawing.
    auto colourAt = [&](int x) {
        const QImage image = browser->FilesLb->viewport()->grab().toImage();
        return QColor(image.pixel(x, 3));
    };
    // The selection covers the two cells, and the comment column reaches the window's edge.
    QHeaderView* header = browser->FilesHd;
    // length() is the sum of the two sections. It equals the header's width only while the last
    // section fills what the first leaves.
    EXPECT_EQ(header->length(), header->width());
    EXPECT_EQ(colourAt(header->sectionSize(0) + 3), highlight);
    EXPECT_EQ(colourAt(header->length() - 3), highlight);
    // With a header W pixels wide the comment column must now start at 60 and be W - 60 wide. The
    // selection is probed just inside both ends, at 63 and at W - 3.
    header->resizeSection(0, 60);
    EXPECT_EQ(header->sectionPosition(1), 60);
    EXPECT_EQ(header->length(), header->width());
    EXPECT_EQ(colourAt(60 + 3), highlight);
    EXPECT_EQ(colourAt(header->length() - 3), highlight);
}

// The first column shows each archive's file name (all rows share the folder, which the
// tooltip and the list's hint give), the comment column follows the window's width, the
// buttons are reached from the keyboard, and a first window opens over the main window.
TEST_F(FrmBrowseTest, NamesFitTheColumnAndTheKeyboardReachesTheButtons)
{
    makeZip(dir / "Backups-2024.zip", "the yearly backup");
    make();
    browse(dir.path());
    ASSERT_EQ(browser->Rows->rowCount(), 1);
    const QModelIndex row = browser->Rows->index(0);
    EXPECT_EQ(row.data(Qt::DisplayRole).toString(), QStringLiteral("Backups-2024.zip"));
    EXPECT_TRUE(row.data(Qt::ToolTipRole).toString().contains(qs(dir / "Backups-2024.zip")));   // as plain text
    EXPECT_EQ(browser->Rows->row(0).path, qs(dir / "Backups-2024.zip"));   // opened by its whole path

    // One narrower and one wider size, so that the comment column is seen to both shrink and grow.
    // The events are processed first because the layout follows the resize through them.
    for (const int width : {500, 900}) {
        browser->resize(width, 300);
        QApplication::processEvents();
        EXPECT_EQ(browser->FilesHd->length(), browser->FilesHd->width()) << width;
    }

    // Alt+D picks a folder; Tab goes from the folder button to Open to the list.
    browser->activateWindow();
    // Shortcuts are matched only in the active window, so the keys below would go nowhere before
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(browser));
    // A button's key presses it the way a click would show: a moment later.
    const auto waitFor = [](const std::function<bool()>& done) {
        // Looks up to 100 times, 20 ms apart, so it gives up after about two seconds. The
        // condition is asked once more at the end, to count a change made during the last wait.
        for (int i = 0; i < 100 && !done(); ++i)
            QTest::qWait(20);
        return done();
    };
    // One request has been made by browse(), so the key must bring the count to two. That second
    // chooser is cancelled, and the row stays for the Alt+O step.
    const int before = chooserRequests();
    QTest::keyClick(browser, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(waitFor([&] { return chooserRequests() == before + 1; }));
    browser->SpdBtnBrowse->setFocus();
    EXPECT_EQ(browser->SpdBtnBrowse->nextInFocusChain(), browser->SpdBtnOpen);
    select({0});
    QTest::keyClick(browser, Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(waitFor([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList{qs(dir / "Backups-2024.zip")});
}

TEST_F(FrmBrowseTest, AFirstWindowOpensOverTheMainWindow)
{
    QWidget owner;
    owner.setGeometry(200, 150, 600, 400);
    owner.show();
    TBrowseHost host;
    // Only Owner is set. The other callbacks stay empty, which is enough for a window that is
    // shown but never used to open anything.
    host.Owner = &owner;
    browser = new TFrmBrowse(host);
    browser->show();
    const QPoint centre = browser->frameGeometry().center();
    // The distance is the sum of the horizontal and vertical offsets. A browser 16 pixels off in
    // both directions has 32 and passes. The slack leaves room for window frames and small
    // placement shifts.
    EXPECT_LE((centre - owner.frameGeometry().center()).manhattanLength(), 40)
        << centre.x() << "," << centre.y();
}

TEST_F(FrmBrowseTest, StatusBarShowsTheHint)
{
    make();
    QStatusTipEvent tip(QStringLiteral("Archives in /somewhere"));
    // Sent to the list and not to the window, the way hovering over the list would, so the hint
    // has to find its way up to the window's status bar.
    QApplication::sendEvent(browser->FilesLb, &tip);
    EXPECT_EQ(browser->hintText(), QStringLiteral("Archives in /somewhere"));
}

TEST_F(FrmBrowseTest, HelpKeyOpensItsTopic)
{
    int context = -1;
    // The handler refers to a local variable and must be removed before the test returns. The
    // starting value of -1 shows when no help was asked for.
    platform::HelpSeam::setHandler([&](platform::HelpRequest, int c) { context = c; });
    make();
    browser->activateWindow();
    QApplication::setActiveWindow(browser);
    QTest::keyClick(browser->FilesLb, Qt::Key_F1);
    platform::HelpSeam::setHandler(nullptr);
    EXPECT_EQ(context, 1048);
}

TEST_F(FrmBrowseTest, PlacementIsSavedUnderItsEntry)
{
    make();
    browser->move(40, 50);
    // By the time the window is gone its placement must be in the file, which lies under the
    // configuration folder set in SetUp. browser is null after this, so TearDown has nothing left
    // to delete.
    delete browser.data();
    const std::string ini = readFile(dir / "config" / "quorvane" / "QUORVANE.INI");
    EXPECT_NE(ini.find("FrmBrowse="), std::string::npos) << ini;
}

// ---- While an engine works ----

TEST_F(FrmBrowseTest, SecondBrowseAndCloseDuringAListingWaitForIt)
{
    for (int i = 0; i < 5; ++i)
        makeZip(dir / ("a" + std::to_string(i) + ".zip"));
    make();
    int pumps = 0;
    bool buttonsOffDuringListing = true;
    // The engine calls this while it works through the folder, once for each of the five archives
    // here. The test uses it to act as the user in the middle of the listing.
    browser->ZipEngine1.ProcessMessages = [&] {
        ++pumps;
        // Once false it stays false, so a single call that finds either button enabled fails the
        // test.
        buttonsOffDuringListing = buttonsOffDuringListing && !browser->SpdBtnBrowse->isEnabled() &&
                                  !browser->SpdBtnOpen->isEnabled();
        // What a user could do while the window handles its messages.
        browser->SpdBtnBrowseClick();
        // Closing is asked for in each of the five calls. The window must note the wish and stay
        // alive, since the listing is still running in its own engine.
        browser->close();
    };
    folders.push_back(qs(dir.path()));
    // Left in the queue on purpose: a second listing would take it and raise the request count to
    // 2.
    folders.push_back(qs(dir.path()));   // would be taken by a second listing
    browser->SpdBtnBrowse->click();
    EXPECT_EQ(pumps, 5);
    EXPECT_TRUE(buttonsOffDuringListing);
    EXPECT_EQ(chooserRequests(), 1);   // no second listing started
    settle();
    EXPECT_TRUE(browser.isNull());      // the close took effect when the listing had ended
}

TEST_F(FrmBrowseTest, CloseDuringAnOpenWaitsForIt)
{
    makeZip(dir / "a.zip");
    TBrowseHost host;
    bool aliveAfterOpen = false;
    QPointer<TFrmBrowse> self = browser;
    // self is captured by reference, so the callbacks see the window assigned to it further down.
    host.OpenZipFile = [&](const QString&) {
        self->close();   // the user closes the browser while the archive is read
        // Delivers any deletion already posted, so a browser that did not postpone its close would
        // be destroyed here, inside its own call.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Runs after OpenZipFile has returned. The flag starts false, so the test also fails if this
    // callback is never reached.
    host.BringToFront = [&] { aliveAfterOpen = !self.isNull(); };
    TFrmBrowse* b = new TFrmBrowse(host);
    b->show();
    self = b;
    folders.push_back(qs(dir.path()));
    b->SpdBtnBrowse->click();
    // Selected by hand because this window is not the fixture's browser, which select() works on.
    b->FilesLb->selectionModel()->select(b->Rows->index(0), QItemSelectionModel::Select);
    b->FilesLbDblClick();
    EXPECT_TRUE(aliveAfterOpen);
    settle();
    EXPECT_TRUE(self.isNull());
}

TEST_F(FrmBrowseTest, MainWindowBusyDisablesButtonsAndRefusesOpen)
{
    makeZip(dir / "a.zip");
    make();
    browse(dir.path());
    select({0});
    EXPECT_TRUE(browser->SpdBtnOpen->isEnabled());
    mainBusy = true;   // the main window's engine is adding files
    // Tells the browser that the host's state has changed, so that it asks Busy again and sets its
    // buttons to match.
    browser->HostBusyChanged();
    EXPECT_FALSE(browser->SpdBtnOpen->isEnabled());
    EXPECT_FALSE(browser->SpdBtnBrowse->isEnabled());
    // The handlers are called past the disabled buttons, and Enter reaches the list, which has no
    // button in between. Each way must refuse by itself while the host is busy.
    browser->FilesLbDblClick();
    QTest::keyClick(browser->FilesLb, Qt::Key_Return);
    browser->SpdBtnBrowseClick();
    EXPECT_TRUE(opened.isEmpty());
    // The one request is from the browse() before the host became busy.
    EXPECT_EQ(chooserRequests(), 1);
    mainBusy = false;
    browser->HostBusyChanged();
    EXPECT_TRUE(browser->SpdBtnOpen->isEnabled());
    EXPECT_TRUE(browser->SpdBtnBrowse->isEnabled());
}

// A comment that reads like the browser's own error, and names that reorder or hide
// their characters: the error is drawn unlike any comment, and the names show what
// they hold.
TEST_F(FrmBrowseTest, ErrorsAndSpoofingNamesAreToldApart)
{
    makeZip(dir / "a-spoof.zip", "Error #160");
    writeFile(dir / "b-broken.zip", std::string(500, 'j'));
    // The three bytes are U+202E in UTF-8, which makes the text after it run from right to left.
    // The literal is split because the 'e' of "exe" would otherwise be read as another digit of
    // the hex escape. The prefixes a, b and c fix the row order.
    makeZip(dir / "c-safe \xe2\x80\xae" "exe.gnp.zip", "line\rover \xe2\x80\xae" "txt.exe");
    make();
    browse(dir.path());
    ASSERT_EQ(browser->Rows->rowCount(), 3);
    const auto shown = [this](int row, int role) { return browser->Rows->data(browser->Rows->index(row), role); };
    EXPECT_EQ(shown(0, TBrowseRows::CommentRole).toString(), QStringLiteral("Error #160"));
    EXPECT_EQ(shown(1, TBrowseRows::CommentRole).toString(), QStringLiteral("Error #160"));
    // The words are the same in both rows, so only this role tells a real failure from an archive
    // comment that imitates one.
    EXPECT_FALSE(shown(0, TBrowseRows::ErrorRole).toBool());
    EXPECT_TRUE(shown(1, TBrowseRows::ErrorRole).toBool());
    EXPECT_TRUE(shown(1, Qt::ToolTipRole).toString().contains(QStringLiteral("could not be read")));
    EXPECT_FALSE(shown(0, Qt::ToolTipRole).toString().contains(QStringLiteral("could not be read")));
    EXPECT_EQ(shown(2, Qt::DisplayRole).toString(), QStringLiteral("c-safe \\u202Eexe.gnp.zip"));
    EXPECT_TRUE(shown(2, Qt::ToolTipRole).toString().contains(qs(dir.path()) + QStringLiteral("/c-safe \\u202Eexe.gnp.zip")));
    EXPECT_EQ(shown(2, TBrowseRows::CommentRole).toString(), QStringLiteral("line^Mover \\u202Etxt.exe"));
    // The path opened is the file's own.
    EXPECT_EQ(browser->Rows->row(2).path, qs(dir / "c-safe \xe2\x80\xae" "exe.gnp.zip"));

    // Drawn: the comment cells of the first two rows, the same words, differ.
    browser->resize(500, 300);
    QApplication::processEvents();   // the list lays its rows out
    // Forces the layout now, so that the row rectangles taken below match the picture.
    browser->FilesLb->doItemsLayout();
    const QImage image = browser->FilesLb->viewport()->grab().toImage();
    const QRect first = browser->FilesLb->visualRect(browser->Rows->index(0));
    const QRect second = browser->FilesLb->visualRect(browser->Rows->index(1));
    // The cut starts where the name column ends. The differing file names stay out of both
    // pictures, and what is compared is how the same words are drawn.
    const int left = browser->FilesHd->sectionSize(0);
    const int width = browser->FilesHd->sectionSize(1);
    const QImage spoof = image.copy(QRect(left, first.top(), width, first.height()));
    const QImage error = image.copy(QRect(left, second.top(), width, second.height()));
    EXPECT_NE(spoof, error);
}

} // namespace
} // namespace quorvane::test
