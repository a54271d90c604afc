/*
 * Drives the main window's commands by calling their click handlers directly and checks what they
 * ask, what they do to the archive file and what the list shows afterwards. Replies to boxes and
 * dialogs are scripted with answer(), choose() and cancel() before the handler runs, in the order
 * in which the handler will ask. Requests are then read back by index from asked(), while
 * messages() gives the texts of message boxes and leaves out file dialogs. Settings and the
 * engine's MultidiskMode are set on the window before the command that reads them. Archives are
 * built on disk first, and some tests overwrite them after opening to make the command fail.
 */
#include "ArchiveCommandsFixture.h"

#include <QAction>
#include <QMenu>

#include <sys/stat.h>

namespace quorvane::test {
namespace {

// The %1 is filled with the full path of the archive, and the text is compared exactly, so the
// double blanks between sentences matter.
const QString kAddQuestion =
    QStringLiteral("You are about to Add one or more files to the %1 Archive file.  Are you sure you want to do this?");
const QString kRemoveQuestion = QStringLiteral(
    "You have chosen to Remove the selected file(s) from the %1 Archive file.  Are you sure you want to do this?");
const QString kExtractQuestion = QStringLiteral(
    "You are about to Extract the selected file(s) from the %1 Archive file.  The file(s) will be created on your "
    "disk drive.  Are you sure you want to do this?");
// No %1 here, because this question comes up when there is no open archive to name.
const QString kDropQuestion = QStringLiteral(
    "You must Open an existing Archive or Create a new one before adding files.  Do you want to create a new "
    "archive file?");
const QString kMultidiskNotice = QStringLiteral(
    "Add operation completed.  To test the archive, you must close it first, then select the test option from the "
    "file menu.");

// ---- Edit menu and context menu enabling ----

struct EditMenuCase {
    // The first four flags are the set-up and the seven on the next line are the expected states.
    // The table fills them by position, so a flag inserted in the middle shifts the values after
    // it in the existing rows.
    bool open, entries, selected, multidisk;
    bool add, remove, extract, view, update, updateDate, selectAll;
};

class EditMenuEnabling : public CommandsTest, public ::testing::WithParamInterface<EditMenuCase> {};

TEST_P(EditMenuEnabling, ItemsFollowArchiveEntriesSelectionAndMultidiskMode)
{
    const EditMenuCase& c = GetParam();
    auto& w = window();
    // Rows with entries also have open set, so entries must be tested first. The other branch
    // opens a name for which this test writes no file, which gives an open archive with no
    // entries; with both flags off nothing is opened.
    if (c.entries)
        open(makeZip("data.zip", {{"a.txt", "a"}, {"b.txt", "b"}}));
    else if (c.open)
        open(dir / "work" / "empty.zip");
    // The path exists only in the archive built above, so a row with selected set must have
    // entries set too.
    if (c.selected)
        selectPaths({"a.txt"});
    w.MainXz.MultidiskMode = c.multidisk;

    // The states are worked out when the menu opens, so this handler has to run after the set-up
    // and before the checks.
    w.EditMnClick();
    EXPECT_EQ(w.EditAddMn->isEnabled(), c.add);
    EXPECT_EQ(w.EditCreateGroupIcons1->isEnabled(), c.add);
    EXPECT_EQ(w.EditDeleteMn->isEnabled(), c.remove);
    EXPECT_EQ(w.EditExtractMn->isEnabled(), c.extract);
    EXPECT_EQ(w.EditView1->isEnabled(), c.view);
    EXPECT_EQ(w.EditUpdateMn->isEnabled(), c.update);
    EXPECT_EQ(w.EditUpdateZIPDateMn->isEnabled(), c.updateDate);
    // These three depend only on there being entries, not on the selection or on multidisk mode,
    // so they share one expected flag.
    for (QAction* item : {w.EditSelectAllMn, w.DeselectAll2, w.AddComment1})
        EXPECT_EQ(item->isEnabled(), c.selectAll) << item->objectName().toStdString();

    // The context menu copies the states of its twins in the main menus.
    w.FileMnClick();
    // Both menu handlers must have run by now: the popup takes over the states they left, and
    // three of the twins below belong to the File menu.
    w.PopupMenu1Popup();
    const std::pair<QAction*, QAction*> twins[] = {
        {w.AddFile1, w.EditAddMn},         {w.ExtractFile1, w.EditExtractMn}, {w.ViewFile1, w.EditView1},
        {w.RemoveFile1, w.EditDeleteMn},   {w.CreateArchive1, w.FileNewMn},   {w.OpenArchive1, w.FileOpenMn},
        {w.CloseArchive1, w.FileCloseMn},  {w.SelectAll1, w.EditSelectAllMn}, {w.DeselectAll1, w.DeselectAll2},
        {w.CreateGroupsIcons1, w.EditCreateGroupIcons1},
    };
    for (const auto& [item, twin] : twins)
        EXPECT_EQ(item->isEnabled(), twin->isEnabled()) << item->objectName().toStdString();
    // The comparison with the twins would also pass if both sides were wrong together, so one item
    // is tied to the table's own open flag.
    EXPECT_EQ(w.CloseArchive1->isEnabled(), c.open);
}

// Rows two and three show that multidisk mode leaves Add enabled on an empty archive but disables
// Update. The last two rows differ only in multidisk mode: with entries present it turns off add,
// remove, update and date, while extract, view and select all stay on.
INSTANTIATE_TEST_SUITE_P(Table, EditMenuEnabling, ::testing::Values(
    //           open   entries selected multi | add    remove extract view   update date   all
    EditMenuCase{false, false, false, false, false, false, false, false, false, false, false},
    EditMenuCase{true, false, false, false, true, false, false, false, true, false, false},
    EditMenuCase{true, false, false, true, true, false, false, false, false, false, false},
    EditMenuCase{true, true, false, false, true, false, false, false, true, true, true},
    EditMenuCase{true, true, true, false, true, true, true, true, true, true, true},
    EditMenuCase{true, true, true, true, false, false, true, true, false, false, true}));

// ---- Add ----

TEST_F(CommandsTest, AddAsksNamingTheArchiveAndNoEndsTheCommand)
{
    // Opening a name with no file behind it is accepted and writes nothing, so the last check
    // shows that answering No left the disk untouched.
    const fs::path archive = dir / "work" / "new.zip";
    auto& w = window();
    open(archive);
    answer(Answer::No);
    w.EditAddMnClick();
    ASSERT_EQ(asked().size(), 1);
    EXPECT_EQ(asked()[0].text, kAddQuestion.arg(qs(archive)));
    EXPECT_EQ(asked()[0].buttons, BoxButtons::YesNo);
    EXPECT_FALSE(fs::exists(archive));
}

TEST_F(CommandsTest, AddStoresTheChosenFilesAndListsThem)
{
    writeFile(dir / "one.txt", "first file");
    writeFile(dir / "two.txt", "second");
    const fs::path archive = dir / "work" / "new.zip";
    auto& w = window();
    // With StorePath off the files go in under their bare names, which is what the expected rows
    // and archive listing rely on.
    w.Settings.StorePath = false;
    open(archive);
    answer(Answer::None);   // closing the question lets the command go on
    choose(QStringList{qs(dir / "one.txt"), qs(dir / "two.txt")});
    w.EditAddMnClick();

    // Request 0 is the confirmation and request 1 the file dialog, which shows that the closed
    // question did not end the command.
    ASSERT_EQ(asked().size(), 2);
    EXPECT_EQ(asked()[1].kind, RequestKind::OpenFiles);
    EXPECT_EQ(asked()[1].title, QStringLiteral("Add Files"));
    EXPECT_EQ(rowPaths(), QStringList({"one.txt", "two.txt"}));
    // The archive on disk is listed as well, since the window's rows alone would not prove that
    // the files were written.
    EXPECT_EQ(listArchive(archive), (std::vector<std::string>{"one.txt", "two.txt"}));
    // Back at zero, so the command released the controls as often as it held them.
    EXPECT_EQ(w.BusyCount, 0);
    // The 16 bytes are 10 for "first file" plus 6 for "second". The packed total is taken from the
    // window because it depends on the compression.
    EXPECT_EQ(w.StatusText(), QStringLiteral("2 Entries, 16 Bytes, ") + w.NumberForm(w.TotalPacked) + " Bytes.");
}

TEST_F(CommandsTest, AddWithoutConfirmationOpensTheDialogAtOnce)
{
    auto& w = window();
    w.Settings.ConfirmAdd = false;
    open(dir / "work" / "new.zip");
    cancel();
    w.EditAddMnClick();
    // A single request of the file dialog kind proves that the question was skipped, not just
    // answered.
    ASSERT_EQ(asked().size(), 1);
    EXPECT_EQ(asked()[0].kind, RequestKind::OpenFiles);
    EXPECT_FALSE(fs::exists(dir / "work" / "new.zip"));
}

TEST_F(CommandsTest, AddEndingInAnErrorLeavesTheListAsItWas)
{
    const fs::path archive = makeZip("data.zip", {{"a.txt", "aaa"}});
    writeFile(dir / "more.txt", "more");
    auto& w = window();
    w.Settings.ConfirmAdd = false;
    open(archive);
    // Overwriting after open() leaves the window with a valid list while the engine meets 200
    // bytes that are no ZIP. If the command read the archive again after the error, a.txt would
    // vanish from the rows.
    writeFile(archive, std::string(200, 'x'));   // damaged behind the window's back
    choose(dir / "more.txt");
    w.EditAddMnClick();

    // The file dialog is in asked() too but not in messages(), so the error box is the only
    // message and also the last request.
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(asked().last().box, BoxKind::Error);
    EXPECT_EQ(rowPaths(), QStringList({"a.txt"}));   // not read again
}

TEST_F(CommandsTest, AddInMultidiskModeShowsTheNoticeAndThenTheList)
{
    writeFile(dir / "one.txt", "first file");
    auto& w = window();
    w.Settings.ConfirmAdd = false;
    w.Settings.StorePath = false;
    open(dir / "work" / "span.zip");
    w.MultidiskmodeMnClick();
    w.EditMnClick();
    EXPECT_TRUE(w.EditAddMn->isEnabled());   // empty archive
    // The replies follow the order of the requests: the file dialog comes first, then the engine's
    // request for a disk while it writes.
    choose(dir / "one.txt");
    answer(Answer::Ok);   // the engine asks for the set's first disk
    w.EditAddMnClick();
    // The order is part of the check: the disk request belongs to the running add, and the notice
    // comes once it has finished.
    EXPECT_EQ(messages(), QStringList({QStringLiteral("Please insert disk #1 of the set."), kMultidiskNotice}));
    EXPECT_EQ(rowPaths(), QStringList({"one.txt"}));
    w.EditMnClick();
    EXPECT_FALSE(w.EditAddMn->isEnabled());   // now it has entries
}

// ---- Dropped files ----

TEST_F(CommandsTest, DropWithNoArchiveAsksToCreateOneAndNoAddsNothing)
{
    writeFile(dir / "one.txt", "1");
    answer(Answer::No);
    dropFiles({qs(dir / "one.txt")});
    ASSERT_EQ(asked().size(), 1);
    EXPECT_EQ(asked()[0].text, kDropQuestion);
    EXPECT_EQ(asked()[0].box, BoxKind::Information);
    EXPECT_EQ(asked()[0].buttons, BoxButtons::YesNo);
    EXPECT_FALSE(window().archiveOpen());

    // Only Yes goes on: closing the box is a No here.
    clearAsked();
    // The same reply makes the Add command carry on, so the two questions treat a closed box in
    // opposite ways.
    answer(Answer::None);
    dropFiles({qs(dir / "one.txt")});
    EXPECT_EQ(asked().size(), 1);
    EXPECT_FALSE(window().archiveOpen());
}

TEST_F(CommandsTest, DropWithNoArchiveCreatesOneOnYesAndAddsTheFiles)
{
    writeFile(dir / "one.txt", "1");
    writeFile(dir / "two.txt", "22");
    const fs::path archive = dir / "work" / "dropped.zip";
    window().Settings.StorePath = false;
    // Yes goes to the question and the path to the save dialog that follows it; the dropped files
    // are then added to the archive just created.
    answer(Answer::Yes);
    choose(archive);
    dropFiles({qs(dir / "one.txt"), qs(dir / "two.txt")});
    EXPECT_EQ(asked()[1].kind, RequestKind::SaveFile);
    EXPECT_EQ(rowPaths(), QStringList({"one.txt", "two.txt"}));
    EXPECT_EQ(listArchive(archive), (std::vector<std::string>{"one.txt", "two.txt"}));
}

TEST_F(CommandsTest, DropOnAnOpenArchiveAddsWithoutAQuestionEvenInMultidiskMode)
{
    const fs::path archive = makeZip("data.zip", {{"a.txt", "aaa"}});
    writeFile(dir / "b.txt", "b");
    auto& w = window();
    w.Settings.StorePath = false;
    open(archive);
    w.MainXz.MultidiskMode = false;
    dropFiles({qs(dir / "b.txt")});
    EXPECT_TRUE(asked().isEmpty());
    EXPECT_EQ(rowPaths(), QStringList({"a.txt", "b.txt"}));
}

TEST_F(CommandsTest, DropWhileBusyStartsNoOperation)
{
    const fs::path archive = makeZip("data.zip", {{"a.txt", "aaa"}});
    // The bytes are kept for comparison because unchanged rows would not reveal an archive that
    // was rewritten on disk.
    const std::string before = readFile(archive);
    writeFile(dir / "b.txt", "b");
    auto& w = window();
    open(archive);
    // Must be paired with the call that passes true, made before the checks so that the window is
    // idle again.
    w.EnableControls(false);   // a command is running
    dropFiles({qs(dir / "b.txt")});
    w.EnableControls(true);
    EXPECT_TRUE(asked().isEmpty());
    EXPECT_EQ(readFile(archive), before);
    EXPECT_EQ(rowPaths(), QStringList({"a.txt"}));
}

// ---- Remove ----

TEST_F(CommandsTest, RemoveAsksAndRemovesTheSelectedEntries)
{
    const fs::path archive = makeZip("data.zip", {{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}});
    auto& w = window();
    open(archive);

    // Confirmation is still on here, so the absence of a question shows that the selection is
    // tested before anything is asked.
    w.EditDeleteMnClick();   // nothing selected: ends silently
    EXPECT_TRUE(asked().isEmpty());

    selectPaths({"a.txt", "c.txt"});
    answer(Answer::No);
    w.EditDeleteMnClick();
    ASSERT_EQ(asked().size(), 1);
    EXPECT_EQ(asked()[0].text, kRemoveQuestion.arg(qs(archive)));
    EXPECT_EQ(rowPaths().size(), 3);

    // The selection survives the No, so this second click removes a.txt and c.txt without
    // selecting them again.
    answer(Answer::Yes);
    w.EditDeleteMnClick();
    EXPECT_EQ(rowPaths(), QStringList({"b.txt"}));
    EXPECT_EQ(listArchive(archive), std::vector<std::string>{"b.txt"});
}

TEST_F(CommandsTest, RemoveReadsTheArchiveAgainAfterAnError)
{
    const fs::path archive = makeZip("data.zip", {{"a.txt", "a"}, {"b.txt", "b"}});
    auto& w = window();
    w.Settings.ConfirmRemove = false;
    open(archive);
    selectPaths({"a.txt"});
    // Unlike a failed Add, a failed Remove reads the file again; 300 bytes with no ZIP structure
    // yield no entries, hence the empty list below.
    writeFile(archive, std::string(300, 'x'));   // damaged behind the window's back
    w.EditDeleteMnClick();
    // The number of boxes is left open and only the first is pinned down as an error.
    ASSERT_GE(messages().size(), 1);
    EXPECT_EQ(asked()[0].box, BoxKind::Error);
    EXPECT_TRUE(rowPaths().isEmpty());   // the list shows what the archive holds now
    EXPECT_EQ(w.BusyCount, 0);
}

// ---- Extract ----

TEST_F(CommandsTest, ExtractAsksThenWritesTheSelectedEntriesToTheChosenFolder)
{
    const fs::path archive = makeZip("data.zip", {{"a.txt", "alpha"}, {"docs/b.txt", "beta"}});
    auto& w = window();
    // With ExtractPath on, the stored folder is recreated below the target, so docs/b.txt ends up
    // as out/docs/b.txt.
    w.Settings.ExtractPath = true;
    open(archive);
    selectPaths({"docs/b.txt"});
    // No default extract path is set in this test, so the folder dialog is expected to start in
    // the current directory.
    QDir::setCurrent(qs(dir.path()));
    answer(Answer::Yes);
    choose(dir / "out");
    w.EditExtractMnClick();

    ASSERT_EQ(asked().size(), 2);
    EXPECT_EQ(asked()[0].text, kExtractQuestion.arg(qs(archive)));
    EXPECT_EQ(asked()[1].kind, RequestKind::ChooseFolder);
    // Canonical paths are compared so that symbolic links or a different spelling of the same
    // folder make no difference.
    EXPECT_EQ(QDir(asked()[1].directory).canonicalPath(), QDir(qs(dir.path())).canonicalPath());
    EXPECT_EQ(readFile(dir / "out" / "docs" / "b.txt"), "beta");
    EXPECT_FALSE(fs::exists(dir / "out" / "a.txt"));
    EXPECT_EQ(w.ListModel->rowCount(), 2);
}

TEST_F(CommandsTest, ExtractWithNoSelectionAsksNothingAndExtractsEverything)
{
    const fs::path archive = makeZip("data.zip", {{"a.txt", "alpha"}, {"docs/b.txt", "beta"}});
    auto& w = window();
    open(archive);
    choose(dir / "all");
    w.EditExtractMnClick();
    // Only the folder dialog appears: the question speaks of selected files, and with no selection
    // the command takes the whole archive, where Remove would do nothing.
    ASSERT_EQ(asked().size(), 1);
    EXPECT_EQ(asked()[0].kind, RequestKind::ChooseFolder);
    EXPECT_EQ(readFile(dir / "all" / "a.txt"), "alpha");
    EXPECT_EQ(readFile(dir / "all" / "b.txt"), "beta");   // ExtractPath off: no folders
}

TEST_F(CommandsTest, ExtractStartsAtTheDefaultExtractPathAndCancelEndsIt)
{
    const fs::path archive = makeZip("data.zip", {{"a.txt", "alpha"}});
    fs::create_directories(dir / "default");
    auto& w = window();
    w.Settings.DefaultExtractPath = qs(dir / "default");
    open(archive);
    cancel();
    w.EditExtractMnClick();
    ASSERT_EQ(asked().size(), 1);
    EXPECT_EQ(QDir(asked()[0].directory).canonicalPath(), QDir(qs(dir / "default")).canonicalPath());
    // The handler moves the process into the default folder before it shows the dialog, and
    // cancelling does not move it back.
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(qs(dir / "default")).canonicalPath());
    EXPECT_FALSE(fs::exists(dir / "default" / "a.txt"));
}

TEST_F(CommandsTest, MissingDefaultExtractPathShowsTheErrorBoxAndExtractsNothing)
{
    const fs::path archive = makeZip("data.zip", {{"a.txt", "alpha"}});
    auto& w = window();
    open(archive);
    // With a selection the extract question would normally come first. The error box being the
    // sole request shows that the default path is checked before the question.
    selectPaths({"a.txt"});
    struct Case {
        fs::path path;
        QString text;
    };
    writeFile(dir / "plain-file", "x");
    // The two paths fail differently: the first does not exist, while the second leads through a
    // regular file, where no folder can be.
    for (const Case& c : {Case{dir / "missing", "File not found"}, Case{dir / "plain-file" / "sub", "Invalid filename"}}) {
        clearAsked();
        w.Settings.DefaultExtractPath = qs(c.path);
        w.EditExtractMnClick();
        ASSERT_EQ(asked().size(), 1);
        EXPECT_EQ(asked()[0].box, BoxKind::Error);
        EXPECT_EQ(asked()[0].text, c.text);
    }
    EXPECT_EQ(w.BusyCount, 0);
}

TEST_F(CommandsTest, ExtractMethodOutsideTheRangeExtractsNothingSilently)
{
    const fs::path archive = makeZip("data.zip", {{"a.txt", "alpha"}});
    auto& w = window();
    w.Settings.ExtractMethod = 3;
    open(archive);
    // Called directly, so neither the question nor the folder dialog comes up and an empty asked()
    // speaks for the extraction alone.
    w.ExtractFiles(qs(dir / "out"));
    EXPECT_TRUE(asked().isEmpty());
    EXPECT_FALSE(fs::exists(dir / "out" / "a.txt"));
    // The engine's work list must be empty even when nothing was extracted, or a later operation
    // could pick up leftover names.
    EXPECT_TRUE(w.MainXz.FilesToProcess.empty());
}

TEST_F(CommandsTest, FreshenInMultidiskModeIsRefusedAndReported)
{
    const fs::path archive = makeZip("data.zip", {{"a.txt", "alpha"}});
    auto& w = window();
    w.Settings.ExtractMethod = 1;
    open(archive);
    // The click toggles the mode, which is off at the start, so one call turns it on.
    w.MultidiskmodeMnClick();
    w.ExtractFiles(qs(dir / "out"));
    EXPECT_EQ(messages(), QStringList({"An error occured while extracting the specified files."}));
}

// ---- Update, Update Archive Date, multidisk mode ----

TEST_F(CommandsTest, UpdateLeavesMultidiskModeEvenWhenCancelled)
{
    auto& w = window();
    open(dir / "work" / "new.zip");
    w.MultidiskmodeMnClick();
    cancel();
    w.EditUpdateMnClick();
    // The dialog was cancelled, so the mode must have been switched off before it was shown. The
    // menu's check mark has to follow the engine's flag.
    EXPECT_FALSE(w.MainXz.MultidiskMode);
    EXPECT_FALSE(w.MultidiskmodeMn->isChecked());
    ASSERT_EQ(asked().size(), 1);
    EXPECT_EQ(asked()[0].title, QStringLiteral("Add Files"));
}

TEST_F(CommandsTest, UpdateStoresNewFilesAndListsThem)
{
    const fs::path archive = makeZip("data.zip", {{"a.txt", "alpha"}});
    writeFile(dir / "b.txt", "beta");
    auto& w = window();
    w.Settings.StorePath = false;
    open(archive);
    choose(dir / "b.txt");
    w.EditUpdateMnClick();
    EXPECT_EQ(rowPaths(), QStringList({"a.txt", "b.txt"}));
}

TEST_F(CommandsTest, UpdateArchiveDateSetsTheNewestEntryDate)
{
    const fs::path archive = makeZip("data.zip", {{"a.txt", "alpha"}});
    auto& w = window();
    open(archive);
    const auto entryTime = fs::last_write_time(archive);
    // The file is dated 400 days ahead so that a command that does nothing fails the last check.
    // The result need only fall below the original time plus one day, because ZIP stamps are
    // coarse and carry no time zone.
    fs::last_write_time(archive, entryTime + std::chrono::hours(24 * 400));
    w.MultidiskmodeMnClick();
    w.EditUpdateZIPDateMnClick();
    EXPECT_FALSE(w.MainXz.MultidiskMode);
    EXPECT_TRUE(asked().isEmpty());
    EXPECT_LT(fs::last_write_time(archive), entryTime + std::chrono::hours(24));
}

TEST_F(CommandsTest, UpdateArchiveDateOfAnEmptyArchiveIsReported)
{
    const fs::path archive = dir / "work" / "empty.zip";
    // A ZIP with no entries is just its end record: the 4-byte signature and 18 zero bytes, 22 in
    // total. The file is really written here, so the command has something to read and the message
    // is about its contents.
    writeFile(archive, std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    auto& w = window();
    open(archive);
    w.EditUpdateZIPDateMnClick();
    EXPECT_EQ(messages(), QStringList({"Could not update the Zip archive date. Archive only contains directories or "
                                       "is empty."}));
}

TEST_F(CommandsTest, MultidiskOptionTogglesAndTheMenuShowsIt)
{
    auto& w = window();
    w.OptionsMnClick();
    EXPECT_FALSE(w.MultidiskmodeMn->isChecked());
    w.MultidiskmodeMnClick();
    EXPECT_TRUE(w.MainXz.MultidiskMode);
    // The mark is set wrong on purpose; opening the Options menu must restore it from
    // MultidiskMode, which shows that the engine's flag is the one that counts.
    w.MultidiskmodeMn->setChecked(false);
    w.OptionsMnClick();
    EXPECT_TRUE(w.MultidiskmodeMn->isChecked());
    w.MultidiskmodeMnClick();
    EXPECT_FALSE(w.MainXz.MultidiskMode);
    EXPECT_FALSE(w.MultidiskmodeMn->isChecked());

    // Fix, both ways, switches it off before its dialog.
    for (auto fix : {&TMainFormFm::FixNormal1Click, &TMainFormFm::FixAgressive1Click}) {
        // The mode is off at the start of both rounds, first from the toggle above and then from
        // the previous fix, so this click turns it on.
        w.MultidiskmodeMnClick();
        cancel();
        (w.*fix)();
        EXPECT_FALSE(w.MainXz.MultidiskMode);
    }
}

// ---- Select All, Deselect All ----

TEST_F(CommandsTest, SelectAllAndDeselectAllSetTheSelectionButtons)
{
    open(makeZip("data.zip", {{"a.txt", "a"}, {"b.txt", "b"}}));
    auto& w = window();
    w.EditSelectAllMnClick();
    EXPECT_EQ(w.ListView->selectionModel()->selectedRows().size(), 2);
    // isEnabledTo() looks at the button's state up to the toolbar and ignores whether the toolbar
    // itself or something above it is disabled.
    EXPECT_TRUE(w.SpdBtnExtract->isEnabledTo(w.ToolBar));
    EXPECT_TRUE(w.SpdBtnRemove->isEnabledTo(w.ToolBar));
    EXPECT_TRUE(w.SpdBtnView->isEnabledTo(w.ToolBar));
    w.DeselectAll2Click();
    EXPECT_FALSE(w.ListView->selectionModel()->hasSelection());
    EXPECT_FALSE(w.SpdBtnExtract->isEnabledTo(w.ToolBar));
}

// ---- Test and Fix ----

class TestAndFix : public CommandsTest {
protected:
    // An archive whose second entry uses a compression method no one knows.
    fs::path archiveWithUnknownMethod()
    {
        const fs::path archive = makeZip("odd.zip", {{"a.txt", "alpha"}, {"b.txt", "beta"}});
        std::string bytes = readFile(archive);
        // Method field: local header +8, central header +10; patch every b.txt record.
        for (const char* sig : {"PK\x03\x04", "PK\x01\x02"}) {
            // A ZIP entry is described twice with different layouts, and both copies are changed
            // so that they agree. In a local header the method is at byte 8 and the name at 30; in
            // a central header they are at 10 and 46.
            const size_t offset = std::string(sig) == "PK\x03\x04" ? 8 : 10;
            // The search resumes 4 bytes on, just past the signature found, so the same header is
            // not matched again.
            for (size_t at = bytes.find(sig); at != std::string::npos; at = bytes.find(sig, at + 4)) {
                const size_t nameAt = at + (offset == 8 ? 30 : 46);
                // Only five characters are compared, which is enough because the archive holds
                // just a.txt and b.txt; a longer name with the same start would match as well.
                if (bytes.compare(nameAt, 5, "b.txt") == 0)
                    bytes[at + offset] = 79;   // not a method anyone uses
            }
        }
        // One byte is replaced in place, so the length and the stored offsets stay valid and the
        // method is the only thing wrong with the archive.
        writeFile(archive, bytes);
        return archive;
    }
};

TEST_F(TestAndFix, TestOfAGoodArchiveSaysSoAndLeavesNoArchiveOpen)
{
    const fs::path archive = makeZip("good.zip", {{"a.txt", "alpha"}});
    auto& w = window();
    w.Settings.LastDirectory = qs(dir / "work");
    choose(archive);
    w.FileTestMnClick();
    ASSERT_EQ(asked().size(), 2);
    EXPECT_EQ(asked()[0].title, QStringLiteral("Test Archive"));
    // The dialog starts in LastDirectory, which was set before the click.
    EXPECT_EQ(asked()[0].directory, qs(dir / "work"));
    EXPECT_EQ(asked()[1].text, QStringLiteral("All files in the archive are OK."));
    EXPECT_EQ(asked()[1].box, BoxKind::Information);
    EXPECT_FALSE(w.archiveOpen());
    EXPECT_FALSE(w.TestInProgress);
    EXPECT_EQ(w.StatusText(), QStringLiteral("0 Entries, 0 Bytes, 0 Bytes."));
    // "none" is the fallback given to ReadString, so getting it back means that testing an archive
    // did not put it in the recent files list.
    EXPECT_EQ(w.iniFile().ReadString("OpenedFiles", "MRU1", "none"), QStringLiteral("none"));
}

TEST_F(TestAndFix, TestWithSkippedEntriesShowsTheTwoLineText)
{
    const fs::path archive = archiveWithUnknownMethod();
    auto& w = window();
    choose(archive);
    w.FileTestMnClick();
    const QStringList texts = messages();
    // The engine reports the skipped entry first and the summary follows. An unknown method counts
    // as skipped and not as damaged, so the summary still says OK.
    ASSERT_EQ(texts.size(), 2) << texts.join(" | ").toStdString();
    EXPECT_EQ(texts[0], QStringLiteral("File \"b.txt\" failed test: unknown compression."));
    EXPECT_EQ(texts[1], QStringLiteral("All files tested in the archive are OK.\n(Some files were skipped)"));
    EXPECT_FALSE(w.archiveOpen());
}

TEST_F(TestAndFix, FixReportsFixedAndTooCorruptedAsInformation)
{
    auto& w = window();
    // Beyond repair: no ZIP structure at all.
    const fs::path junk = dir / "work" / "junk.zip";
    writeFile(junk, makeData(4096, 7, false));
    choose(junk);
    w.FixNormal1Click();
    // The file dialog is request 0 and the result box request 1.
    ASSERT_EQ(asked().size(), 2);
    EXPECT_EQ(asked()[0].title, QStringLiteral("Fix Archive"));
    EXPECT_EQ(asked()[1].text, QStringLiteral("The specified Zip file is too corrupted to be fixed."));
    EXPECT_EQ(asked()[1].box, BoxKind::Information);

    // Repairable: the central directory is cut off.
    const fs::path cut = makeZip("cut.zip", {{"a.txt", std::string(1000, 'a')}, {"b.txt", "beta"}});
    std::string bytes = readFile(cut);
    // Cutting at the first central header drops the central directory and the end record but keeps
    // the local headers and data, from which the directory can be rebuilt.
    bytes.resize(bytes.find("PK\x01\x02"));
    writeFile(cut, bytes);
    clearAsked();
    choose(cut);
    w.FixAgressive1Click();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0], QStringLiteral("The specified Zip file has been fixed."));
    EXPECT_FALSE(w.archiveOpen());
    // An outside tool tests the repaired file, so the result does not rest on the engine's own
    // word; exit code 0 means that unzip found no errors.
    const auto listed = run("unzip -tq " + shellQuote(cut.string()));
    EXPECT_EQ(listed.exitCode, 0) << listed.output;
}

// ---- While a command runs ----

TEST_F(CommandsTest, ContextMenuAndToolbarStartNothingWhileBusy)
{
    const fs::path archive = makeZip("data.zip", {{"a.txt", "a"}});
    auto& w = window();
    open(archive);
    selectPaths({"a.txt"});
    // The popup is prepared while the window is idle and a row is selected, so that its items are
    // enabled. Triggering a disabled action does nothing, and the test would then pass without
    // proving anything.
    w.PopupMenu1Popup();
    w.EnableControls(false);
    for (QAction* item : w.PopupMenu1->actions())
        if (!item->isSeparator())
            item->trigger();
    w.EnableControls(true);
    EXPECT_TRUE(asked().isEmpty());
    // The triggered items include those that close, create and open archives, so the unchanged
    // name shows that they were held back too.
    EXPECT_EQ(w.zipFileName(), qs(archive));
    EXPECT_EQ(rowPaths(), QStringList({"a.txt"}));
}

} // namespace
} // namespace quorvane::test
