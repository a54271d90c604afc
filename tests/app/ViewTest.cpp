/*
 * Drives the View command on small ZIP archives and checks which copy is opened, where it lies and
 * what remains after the window closes. A view extracts the selected rows into a private folder
 * listed in ViewFolders, hands the first file to the desktop and records it in TempFiles, which
 * closing the window uses to clean up. The desktop's opener is replaced by a recorder for the
 * whole process, so it has to be set before a view and taken back after the test. The last test
 * reaches the same command through a double click.
 */
#include "ArchiveCommandsFixture.h"

#include "TextViewer.h"

#include <QDesktopServices>
#include <QUrl>

namespace quorvane::test {
namespace {

// Stands in for the desktop's opener: records what it was asked to open.
class Opener : public QObject {
    Q_OBJECT
public:
    // Grows with every view, so tests that view more than once clear it before they compare.
    QStringList opened;
public slots:
    // QDesktopServices calls this by its name through the meta-object, so it must stay a slot
    // called openUrl, and the class needs Q_OBJECT and the moc include at the end.
    void openUrl(const QUrl& url) { opened << url.toLocalFile(); }
};

class ViewTest : public CommandsTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because the folder and the window used below belong to it.
        CommandsTest::SetUp();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "openUrl");
        fs::create_directories(dir / "tmp");
        archive = makeZip("data.zip", {{"docs/a.txt", "alpha"}, {"b.txt", "beta"}, {"c.txt", "gamma"}});
        window().Settings.TempFolder = qs(dir / "tmp");
        open(archive);
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // Text windows are children of the main window. findChildren returns a separate list, so
        // deleting them while going through it is fine.
        for (TTextViewer* viewer : window().findChildren<TTextViewer*>())
            delete viewer;
        CommandsTest::TearDown();
    }

    // View's own folder inside the temporary folder (made by the first View).
    fs::path viewDir()
    {
        const QStringList folders = window().ViewFolders;
        // ASSERT cannot be used in a function that returns a value, so the check goes on after a
        // failure and the empty list is handled below. One folder is expected however many views
        // were made.
        EXPECT_EQ(folders.size(), 1);
        return folders.isEmpty() ? fs::path() : fs::path(folders.first().toStdString());
    }

    Opener opener;
    fs::path archive;
};

TEST_F(ViewTest, SeveralRowsAreExtractedButOnlyTheFirstIsOpenedAndRecorded)
{
    auto& w = window();
    selectPaths({"c.txt", "docs/a.txt"});   // rows in list order: a.txt (docs/), c.txt
    w.SpdBtnView1Click();
    const fs::path view = viewDir();
    EXPECT_EQ(view.parent_path(), dir / "tmp");
    const QString target = qs(view / "a.txt");
    EXPECT_EQ(opener.opened, QStringList({target}));
    EXPECT_EQ(w.TempFiles, QStringList({target}));
    EXPECT_EQ(readFile(view / "a.txt"), "alpha");
    EXPECT_EQ(readFile(view / "c.txt"), "gamma");   // extracted along, not recorded
    EXPECT_FALSE(fs::exists(view / "docs"));        // without stored folders
    EXPECT_TRUE(asked().isEmpty());
}

TEST_F(ViewTest, TheSameEntryTwiceIsReplacedWithoutAQuestionAndDeletedOnceAtClose)
{
    auto& w = window();
    // Both the setting and the engine are set to ask, so the missing question is due to View
    // itself.
    w.Settings.Overwrite = 2;
    w.MainXz.Overwrite = engine::zowAsk;
    selectPaths({"b.txt"});
    w.SpdBtnView1Click();
    const fs::path view = viewDir();
    // Altering the copy makes the second extraction visible: "beta" can return only if the file
    // was really replaced.
    writeFile(view / "b.txt", "edited by the viewer");
    w.SpdBtnView1Click();
    EXPECT_TRUE(asked().isEmpty());
    EXPECT_EQ(readFile(view / "b.txt"), "beta");
    const QString target = qs(view / "b.txt");
    // The path is recorded once per view, so closing meets it a second time when the file is
    // already gone and must not complain.
    EXPECT_EQ(w.TempFiles, QStringList({target, target}));

    // Keeps closing from saving the settings, so only the cleanup is at work.
    w.SaveSettingsonExit1->setChecked(false);
    w.close();
    EXPECT_FALSE(fs::exists(view / "b.txt"));
    EXPECT_FALSE(fs::exists(view));
    EXPECT_TRUE(asked().isEmpty());
}

// A file of the user's in the temporary folder that has an entry's name is neither
// replaced by View nor deleted when the window closes.
TEST_F(ViewTest, AFileOfTheSameNameInTheTemporaryFolderIsLeftAlone)
{
    auto& w = window();
    writeFile(dir / "tmp" / "b.txt", "the user's own notes");
    selectPaths({"b.txt"});
    w.SpdBtnView1Click();
    EXPECT_EQ(opener.opened, QStringList({qs(viewDir() / "b.txt")}));
    EXPECT_EQ(readFile(dir / "tmp" / "b.txt"), "the user's own notes");
    w.SaveSettingsonExit1->setChecked(false);
    w.close();
    EXPECT_EQ(readFile(dir / "tmp" / "b.txt"), "the user's own notes");
}

TEST_F(ViewTest, ExtractPathAndOverwriteAreRestoredAfterAGoodAndAFailedView)
{
    auto& w = window();
    struct Policy {
        int setting;
        engine::TZipOverwrite engine;
    };
    // The last pair does not match what loading gives, where 7 means asking. View must therefore
    // put back the engine's own earlier value; working it out again from the setting would give
    // zowAsk and fail.
    for (const Policy& p : {Policy{0, engine::zowNever}, Policy{1, engine::zowAlways}, Policy{2, engine::zowAsk},
                            Policy{7, engine::zowNever}}) {
        w.Settings.ExtractPath = true;
        w.Settings.Overwrite = p.setting;
        w.MainXz.Overwrite = p.engine;
        selectPaths({"b.txt"});
        w.SpdBtnView1Click();
        EXPECT_TRUE(w.Settings.ExtractPath);
        EXPECT_EQ(w.MainXz.Overwrite, p.engine) << p.setting;
    }

    // A failed view: the archive is damaged; nothing is opened or recorded.
    opener.opened.clear();
    w.TempFiles.clear();
    // The list still holds the rows read earlier, so the row selected in the loop can be viewed
    // although the file is no longer an archive.
    writeFile(archive, std::string(300, 'x'));
    w.Settings.Overwrite = 2;
    w.MainXz.Overwrite = engine::zowAsk;
    w.SpdBtnView1Click();
    EXPECT_FALSE(messages().isEmpty());
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(w.TempFiles.isEmpty());
    EXPECT_TRUE(w.Settings.ExtractPath);
    EXPECT_EQ(w.MainXz.Overwrite, engine::zowAsk);
}

TEST_F(ViewTest, TempFolderWithATrailingSlashGivesTheSameTarget)
{
    auto& w = window();
    // Assigned directly, so the trimming done when the settings file is loaded does not apply and
    // View meets the slash itself.
    w.Settings.TempFolder = qs(dir / "tmp") + "/";
    selectPaths({"b.txt"});
    w.SpdBtnView1Click();
    const fs::path view = viewDir();
    EXPECT_EQ(view.parent_path(), dir / "tmp");
    EXPECT_EQ(w.TempFiles, QStringList({qs(view / "b.txt")}));
}

TEST_F(ViewTest, NoSelectionDoesNothing)
{
    window().SpdBtnView1Click();
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(window().TempFiles.isEmpty());
    EXPECT_TRUE(asked().isEmpty());
}

TEST_F(ViewTest, WithoutADesktopProgramTheTextWindowShowsTheFile)
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));   // offscreen: nothing opens files
    auto& w = window();
    selectPaths({"b.txt"});
    w.SpdBtnView1Click();
    const auto viewers = w.findChildren<TTextViewer*>();
    ASSERT_EQ(viewers.size(), 1);
    EXPECT_TRUE(viewers[0]->isVisible());
    EXPECT_EQ(viewers[0]->text(), QStringLiteral("beta"));
    EXPECT_EQ(viewers[0]->windowTitle(), QStringLiteral("b.txt"));
}

TEST_F(ViewTest, FreshenAndUpdateStillOpenTheTargetWhenTheEngineSucceeds)
{
    auto& w = window();
    // Only the opened path is compared, and clearing the recorder keeps the first method's result
    // from counting for the second.
    for (int method : {1, 2}) {
        opener.opened.clear();
        w.Settings.ExtractMethod = method;
        selectPaths({"b.txt"});
        w.SpdBtnView1Click();
        EXPECT_EQ(opener.opened, QStringList({qs(viewDir() / "b.txt")})) << method;
    }
}

// A name near the file system's limit (here 240 characters) makes a path longer than
// 255 characters: the whole path is opened, and the copy removed at close.
TEST_F(ViewTest, ANameOfTwoHundredFortyCharactersIsViewedAndRemoved)
{
    auto& w = window();
    // 236 letters and the 4 of ".txt" make 240, which still fits the 255 bytes Linux file systems
    // commonly allow for one name.
    const std::string name = std::string(236, 'n') + ".txt";
    const fs::path longArchive = makeZip("long.zip", {{name, "long one"}});
    open(longArchive);
    selectPaths({QString::fromStdString(name)});
    w.SpdBtnView1Click();
    const fs::path target = viewDir() / name;
    // Guards the premise: the folder part must add at least 16 characters, or the test would not
    // reach a path of 256.
    ASSERT_GT(target.string().size(), 255u);
    EXPECT_EQ(opener.opened, QStringList({qs(target)}));
    EXPECT_EQ(w.TempFiles, QStringList({qs(target)}));
    EXPECT_EQ(readFile(target), "long one");
    EXPECT_TRUE(asked().isEmpty());
    w.SaveSettingsonExit1->setChecked(false);
    w.close();
    EXPECT_FALSE(fs::exists(target));
}

// ---- Double click ----

TEST_F(ViewTest, DoubleClickRunsTheConfiguredAction)
{
    auto& w = window();
    struct Case {
        int action;
        bool selected;
        std::vector<Answer> answers;     // Cancel also closes the folder chooser
        // The kinds of request expected, in the order they appear.
        std::vector<RequestKind> asks;
    };
    const Case cases[] = {
        {0, false, {}, {}},                                                          // view, no row: nothing
        {1, false, {Answer::Cancel}, {RequestKind::ChooseFolder}},                   // extract, no row: no question
        {1, true, {Answer::Yes, Answer::Cancel}, {RequestKind::Message, RequestKind::ChooseFolder}},
        {2, true, {Answer::No}, {RequestKind::Message}},                             // remove: its question
        {5, true, {}, {}},                                                           // anything else: nothing
    };
    for (const Case& c : cases) {
        clearAsked();
        w.Settings.MouseAction = c.action;
        if (c.selected)
            selectPaths({"b.txt"});
        else
            w.ListView->clearSelection();
        // Answers are queued before the double click because the prompts use them up while the
        // handler runs.
        for (Answer a : c.answers)
            answer(a);
        w.ListViewDblClick();
        std::vector<RequestKind> asks;
        for (const PromptRequest& r : asked())
            asks.push_back(r.kind);
        EXPECT_EQ(asks, c.asks) << c.action;
        EXPECT_TRUE(opener.opened.isEmpty()) << c.action;
    }
    // Answering No to the removal has left all three entries in place.
    EXPECT_EQ(rowPaths().size(), 3);

    // Action 0 with a selected row views it.
    w.Settings.MouseAction = 0;
    selectPaths({"b.txt"});
    w.ListViewDblClick();
    EXPECT_EQ(opener.opened, QStringList({qs(viewDir() / "b.txt")}));
}

} // namespace
} // namespace quorvane::test

#include "ViewTest.moc"
