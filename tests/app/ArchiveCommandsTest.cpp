/*
 * Runs the archive commands by calling their handlers directly and checks what they asked, what is
 * on disk afterwards and what the window shows. A table covers which File menu items are enabled;
 * most other tests queue dialog replies, call a handler and compare title, rows, status text or
 * recent files. Replies are consumed in the order asked, with a file dialog's reply before the
 * answer to a replace question. Several tests compare file contents, not just existence, to show
 * that an archive was kept, copied or moved whole.
 */
#include "ArchiveCommandsFixture.h"

#include "IniFile.h"

#include <QAction>
#include <QMenu>

namespace quorvane::test {
namespace {

const QString kSuffix = QStringLiteral(" - Quorvane for Windows 95");

// ---- File menu enabling ----

struct FileMenuCase {
    bool open;
    bool multidisk;
    // Expected enabled states. The table fills them by position, so this order and its columns
    // must match.
    bool close, info, copy, rename, del, test, fix;
};

class FileMenuEnabling : public CommandsTest, public ::testing::WithParamInterface<FileMenuCase> {};

TEST_P(FileMenuEnabling, ItemsFollowTheOpenArchiveAndMultidiskMode)
{
    const FileMenuCase& c = GetParam();
    auto& w = window();
    if (c.open)
        open(dir / "work" / "new.zip");   // a new archive counts as open before it exists
    // Set on the engine directly, without the menu command, so FileMnClick alone has to bring the
    // items in line with it.
    w.MainXz.MultidiskMode = c.multidisk;
    w.FileMnClick();
    EXPECT_EQ(w.FileCloseMn->isEnabled(), c.close);
    EXPECT_EQ(w.ArchiveInformation1->isEnabled(), c.info);
    EXPECT_EQ(w.CopyArchive1->isEnabled(), c.copy);
    EXPECT_EQ(w.RenameArchive1->isEnabled(), c.rename);
    EXPECT_EQ(w.FileDeleteMn->isEnabled(), c.del);
    EXPECT_EQ(w.FileTestMn->isEnabled(), c.test);
    EXPECT_EQ(w.FileFixMn->menuAction()->isEnabled(), c.fix);
    for (QAction* always : {w.FileNewMn, w.FileOpenMn, w.BrowseArchives1, w.FileExitMn})
        EXPECT_TRUE(always->isEnabled()) << always->objectName().toStdString();
}

// Close through Delete follow the open flag and Test is its opposite; Fix needs both no archive
// and no multidisk mode. In the second row, nothing open but multidisk on, Test is therefore
// enabled and Fix is not.
INSTANTIATE_TEST_SUITE_P(Table, FileMenuEnabling, ::testing::Values(
    //           open   multi  close  info   copy   rename del    test   fix
    FileMenuCase{false, false, false, false, false, false, false, true, true},
    FileMenuCase{false, true, false, false, false, false, false, true, false},
    FileMenuCase{true, false, true, true, true, true, true, false, false},
    FileMenuCase{true, true, true, true, true, true, true, false, false}));

// ---- New, Open, Close ----

TEST_F(CommandsTest, NewDeletesAnExistingFileAndOpensAnEmptyArchive)
{
    const fs::path existing = makeZip("old.zip", {{"a.txt", "aaa"}});
    auto& w = window();
    choose(existing);
    w.FileNewMnClick();

    // ASSERT, since indexing an empty list below would go out of range.
    ASSERT_EQ(asked().size(), 1);
    EXPECT_EQ(asked()[0].kind, RequestKind::SaveFile);
    EXPECT_EQ(asked()[0].title, QStringLiteral("New Archive"));
    EXPECT_EQ(asked()[0].defaultSuffix, QStringLiteral("ZIP"));
    // Choosing an existing file in New removes it from disk at once, while the window keeps the
    // path as its open archive.
    EXPECT_FALSE(fs::exists(existing));
    EXPECT_EQ(w.zipFileName(), qs(existing));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("old.zip") + kSuffix);
    EXPECT_EQ(w.ListModel->rowCount(), 0);
    EXPECT_EQ(w.Settings.LastDirectory, qs(dir / "work"));
    EXPECT_EQ(w.iniFile().ReadString("OpenedFiles", "MRU1", {}), qs(existing));
    EXPECT_EQ(w.StatusText(), QStringLiteral("0 Entries, 0 Bytes, 0 Bytes."));
    EXPECT_EQ(w.BusyCount, 0);
}

TEST_F(CommandsTest, CancelledDialogsChangeNothing)
{
    auto& w = window();
    // Both commands run on the same window, so anything the first left behind would show in the
    // second round as well.
    for (auto command : {&TMainFormFm::FileNewMnClick, &TMainFormFm::FileOpenMnClick}) {
        cancel();
        (w.*command)();
        EXPECT_FALSE(w.archiveOpen());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Untitled") + kSuffix);
        // The default "none" coming back shows that no recent file was written.
        EXPECT_EQ(w.iniFile().ReadString("OpenedFiles", "MRU1", "none"), QStringLiteral("none"));
        EXPECT_EQ(w.BusyCount, 0);
    }
}

TEST_F(CommandsTest, OpenListsTheArchiveAndStartsAtTheLastDirectory)
{
    const fs::path archive = makeZip("data.zip", {{"a.txt", "aaa"}, {"docs/b.txt", "bbbb"}});
    auto& w = window();
    // A folder other than the archive's, so the starting directory and the one remembered
    // afterwards can be told apart: dir before, dir/work after.
    w.Settings.LastDirectory = qs(dir.path());
    choose(archive);
    w.FileOpenMnClick();

    ASSERT_EQ(asked().size(), 1);
    EXPECT_EQ(asked()[0].kind, RequestKind::OpenFile);
    EXPECT_EQ(asked()[0].title, QStringLiteral("Open Archive"));
    EXPECT_EQ(asked()[0].directory, qs(dir.path()));
    EXPECT_EQ(rowPaths(), QStringList({"a.txt", "docs/b.txt"}));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("data.zip") + kSuffix);
    EXPECT_EQ(w.Settings.LastDirectory, qs(dir / "work"));
    // isEnabledTo leaves out the state of the toolbar itself and of whatever holds it, so this
    // checks the button's own state.
    EXPECT_TRUE(w.SpdBtnClose->isEnabledTo(w.ToolBar));
    // The contents aaa and bbbb add up to 3 + 4 = 7 bytes.
    EXPECT_EQ(w.StatusText(), QStringLiteral("2 Entries, 7 Bytes, 7 Bytes."));
}

TEST_F(CommandsTest, CloseEmptiesTheWindowAndTheStatusText)
{
    const fs::path archive = makeZip("data.zip", {{"a.txt", "aaa"}});
    auto& w = window();
    open(archive);
    w.FileCloseMnClick();
    EXPECT_FALSE(w.archiveOpen());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Untitled") + kSuffix);
    EXPECT_EQ(w.ListModel->rowCount(), 0);
    EXPECT_EQ(w.TotalSize, 0);
    EXPECT_EQ(w.StatusText(), QString());
    EXPECT_FALSE(w.SpdBtnClose->isEnabledTo(w.ToolBar));
    EXPECT_FALSE(w.SpdBtnAdd->isEnabledTo(w.ToolBar));
    EXPECT_TRUE(asked().isEmpty());
}

// ---- Copy and Rename ----

const QString kReplaceQuestion = QStringLiteral("The file \"%1\" already exists. Do you want to replace this file?");

TEST_F(CommandsTest, CopyOntoAnExistingFileAsksAgainAndNoCopiesNothing)
{
    const fs::path archive = makeZip("data.zip", {{"a.txt", "aaa"}});
    const fs::path target = dir / "work" / "other.zip";
    writeFile(target, "keep me");
    auto& w = window();
    open(archive);

    choose(target);
    // The first reply goes to the file dialog and this one to the replace question.
    answer(Answer::No);
    w.CopyArchive1Click();
    ASSERT_EQ(asked().size(), 2);
    EXPECT_EQ(asked()[0].title, QStringLiteral("Copy Archive To"));
    EXPECT_EQ(asked()[1].text, kReplaceQuestion.arg(qs(target)));
    EXPECT_EQ(asked()[1].buttons, BoxButtons::YesNo);
    EXPECT_EQ(readFile(target), "keep me");

    clearAsked();
    choose(target);
    answer(Answer::Yes);
    w.CopyArchive1Click();
    EXPECT_EQ(readFile(target), readFile(archive));
    EXPECT_EQ(w.zipFileName(), qs(archive));   // the open archive stays
    // The copy dialog had its own title; the one New uses must be back afterwards.
    EXPECT_EQ(w.NewZipDg.Title, QStringLiteral("New Archive"));
    EXPECT_EQ(w.BusyCount, 0);
}

TEST_F(CommandsTest, CopyToANewFileAsksNothingMore)
{
    const fs::path archive = makeZip("data.zip", {{"a.txt", "aaa"}});
    auto& w = window();
    open(archive);
    choose(dir / "copy.zip");
    w.CopyArchive1Click();
    EXPECT_EQ(asked().size(), 1);
    EXPECT_EQ(readFile(dir / "copy.zip"), readFile(archive));
    // Neither OpenZipFile called directly nor the copy adds to the recent files, unlike New and
    // Rename.
    EXPECT_EQ(w.iniFile().ReadString("OpenedFiles", "MRU1", "none"), QStringLiteral("none"));
}

TEST_F(CommandsTest, CopyOrRenameOntoItselfKeepsTheArchive)
{
    const fs::path archive = makeZip("data.zip", {{"a.txt", "aaa"}});
    const std::string before = readFile(archive);
    auto& w = window();
    open(archive);
    for (auto command : {&TMainFormFm::CopyArchive1Click, &TMainFormFm::RenameArchive1Click}) {
        choose(archive);
        // Yes is the riskier reply: agreeing to replace the archive with itself must still leave
        // its bytes as they were.
        answer(Answer::Yes);
        (w.*command)();
        EXPECT_EQ(readFile(archive), before);
    }
    EXPECT_EQ(rowPaths(), QStringList({"a.txt"}));
}

TEST_F(CommandsTest, RenameMovesTheFileAndReopensItUnderTheNewName)
{
    const fs::path archive = makeZip("data.zip", {{"a.txt", "aaa"}});
    fs::create_directories(dir / "elsewhere");
    // A different folder as well as a different name, so the rename has to move the file.
    const fs::path target = dir / "elsewhere" / "renamed.zip";
    auto& w = window();
    open(archive);
    choose(target);
    w.RenameArchive1Click();

    EXPECT_EQ(asked()[0].title, QStringLiteral("Rename Archive To"));
    EXPECT_FALSE(fs::exists(archive));
    EXPECT_TRUE(fs::exists(target));
    EXPECT_EQ(w.zipFileName(), qs(target));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("renamed.zip") + kSuffix);
    EXPECT_EQ(rowPaths(), QStringList({"a.txt"}));
    EXPECT_EQ(w.iniFile().ReadString("OpenedFiles", "MRU1", {}), qs(target));
    EXPECT_EQ(w.NewZipDg.Title, QStringLiteral("New Archive"));
}

TEST_F(CommandsTest, RenameOverAnExistingFileReplacesItOnlyAfterYes)
{
    const fs::path archive = makeZip("data.zip", {{"a.txt", "aaa"}});
    const fs::path target = dir / "work" / "taken.zip";
    writeFile(target, "old");
    auto& w = window();
    open(archive);

    choose(target);
    answer(Answer::No);
    w.RenameArchive1Click();
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(w.zipFileName(), qs(archive));

    // Read before the rename, which takes the source file away.
    const std::string contents = readFile(archive);
    choose(target);
    answer(Answer::Yes);
    w.RenameArchive1Click();
    EXPECT_EQ(readFile(target), contents);
    EXPECT_FALSE(fs::exists(archive));
}

// ---- Delete ----

TEST_F(CommandsTest, DeleteAnsweredNoKeepsTheArchiveButLeavesMultidiskMode)
{
    const fs::path archive = makeZip("data.zip", {{"a.txt", "aaa"}});
    auto& w = window();
    open(archive);
    // Goes through the menu command, unlike the enabling test, because the check mark is tested
    // below along with the engine's flag.
    w.MultidiskmodeMnClick();
    answer(Answer::No);
    w.FileDeleteMnClick();

    ASSERT_EQ(asked().size(), 1);
    EXPECT_EQ(asked()[0].text, QStringLiteral("Are you sure you want to delete file\n\"") + qs(archive) + "\"?");
    EXPECT_EQ(asked()[0].box, BoxKind::Confirmation);
    EXPECT_EQ(asked()[0].buttons, BoxButtons::YesNo);
    EXPECT_TRUE(fs::exists(archive));
    EXPECT_TRUE(w.archiveOpen());
    EXPECT_FALSE(w.MainXz.MultidiskMode);
    EXPECT_FALSE(w.MultidiskmodeMn->isChecked());
}

TEST_F(CommandsTest, DeleteSendsTheArchiveToTheTrashFromWhereItCanBeRestored)
{
    const fs::path archive = makeZip("data.zip", {{"a.txt", "aaa"}});
    const std::string contents = readFile(archive);
    auto& w = window();
    open(archive);
    answer(Answer::Yes);
    w.FileDeleteMnClick();

    EXPECT_FALSE(fs::exists(archive));
    EXPECT_FALSE(w.archiveOpen());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Untitled") + kSuffix);
    // Deleting leaves zero counts in the status text, where Close leaves it empty.
    EXPECT_EQ(w.StatusText(), QStringLiteral("0 Entries, 0 Bytes, 0 Bytes."));
    // The Trash lies under dir/data because the fixture sets XDG_DATA_HOME there. The info file
    // records where the archive came from, so both parts are needed for restoring it.
    EXPECT_EQ(readFile(dir / "data" / "Trash" / "files" / "data.zip"), contents);
    EXPECT_TRUE(fs::exists(dir / "data" / "Trash" / "info" / "data.zip.trashinfo"));
}

TEST_F(CommandsTest, ConfirmReplaceAsksOnlyForAnExistingFile)
{
    auto& w = window();
    // None means there was nothing to ask about, which sets it apart from a Yes or No given by the
    // user.
    EXPECT_EQ(w.ConfirmReplace(qs(dir / "absent.zip")), Answer::None);
    EXPECT_TRUE(asked().isEmpty());
    writeFile(dir / "here.zip", "x");
    answer(Answer::Yes);
    EXPECT_EQ(w.ConfirmReplace(qs(dir / "here.zip")), Answer::Yes);
    EXPECT_EQ(asked().size(), 1);
}

TEST_F(CommandsTest, RecycleArchiveFailsForAMissingFile)
{
    EXPECT_FALSE(window().RecycleArchive(qs(dir / "absent.zip")));
}

} // namespace
} // namespace quorvane::test
