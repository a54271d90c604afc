/*
 * Checks how archive paths are shortened for display and how the recent archives are kept, both as
 * MRU keys in the settings file and as items of the File menu. The shortening cases call one
 * static function, while the RecentList tests queue a chosen path, run a menu command and then
 * compare the menu's captions with the stored keys. The number in a caption is the number of its
 * key, so a gap in the keys shows as a gap in the menu.
 */
#include "ArchiveCommandsFixture.h"

#include "IniFile.h"

#include <QAction>
#include <QMenu>

namespace quorvane::test {
namespace {

// ---- Display text ----

struct ShortenCase {
    const char* path;
    const char* shown;
};

class ShortenRecentPath : public ::testing::TestWithParam<ShortenCase> {};

TEST_P(ShortenRecentPath, KeepsShortPathsAndShortensLongOnes)
{
    EXPECT_EQ(TMainFormFm::ShortenRecentPath(QString::fromUtf8(GetParam().path)),
              QString::fromUtf8(GetParam().shown));
}

// In the two long-name cases the 40-character limit covers the part that starts at "... /": 5
// characters and 35 of the name. The root's slash comes before that part, so the result for the
// root is 41 characters long and the relative one 40.
INSTANTIATE_TEST_SUITE_P(Examples, ShortenRecentPath, ::testing::Values(
    // 30 characters are shown whole, 31 are shortened.
    ShortenCase{"/home/user/archives/backup.zip", "/home/user/archives/backup.zip"},
    ShortenCase{"/home/user/archives/backup1.zip", "/home/user/... /backup1.zip"},
    ShortenCase{"/usr/Program Files/Archives/backup.zip", "/usr/Program Files/... /backup.zip"},
    ShortenCase{"/d/Data/Projects/Clients/2024/report-final.zip", "/d/Data/Projects/Cli... /report-final.zip"},
    // A long name in the root: the root, then "... /" and the name, cut to 40 characters.
    ShortenCase{"/a-very-long-archive-name-for-the-root-folder.zip",
                "/... /a-very-long-archive-name-for-the-ro"},
    ShortenCase{"relative-name-without-any-folder.zip", "... /relative-name-without-any-folder.zi"},
    // Characters, not bytes, are counted.
    ShortenCase{"/home/ü/ääääääääääääääääää.zip", "/home/ü/ääääääääääääääääää.zip"},
    ShortenCase{"/home/ü/äääääääääääääääääää.zip", "/home/... /äääääääääääääääääää.zip"}));

// ---- The list in the file and in the menu ----

class RecentList : public CommandsTest {
protected:
    // Recent items of the File menu, top to bottom, as (caption).
    QStringList recentCaptions()
    {
        QStringList captions;
        for (QAction* item : window().FileMn->actions())
            if (item->property("RecentNumber").isValid())
                captions << item->text();
        return captions;
    }
    // The fallback "-" tells a missing key from one stored with an empty value.
    QString mru(int n) { return window().iniFile().ReadString("OpenedFiles", "MRU" + QString::number(n), "-"); }
    // Counts from 0 in menu order, not by MRU number, so gaps in the numbers do not matter here.
    // Other menu entries are passed over without being counted, and nullptr comes back when there
    // are too few recent items.
    QAction* recentItem(int index)
    {
        int seen = 0;
        for (QAction* item : window().FileMn->actions())
            if (item->property("RecentNumber").isValid() && seen++ == index)
                return item;
        return nullptr;
    }
    // The path has to be queued before the click, which uses it up.
    void openByDialog(const fs::path& archive)
    {
        choose(archive);
        window().FileOpenMnClick();
    }
    static QString caption(int n, const fs::path& p)
    {
        return "&" + QString::number(n) + " " + TMainFormFm::ShortenRecentPath(qs(p));
    }
};

// A repeat is dropped only when it is already on top: a after a adds nothing, but a after b goes
// to the top while the older a stays, giving a, b, a.
TEST_F(RecentList, OpeningABThenAGivesThreeItemsAndTheSameTwiceChangesNothing)
{
    const fs::path a = makeZip("a.zip", {{"1.txt", "1"}});
    const fs::path b = makeZip("b.zip", {{"2.txt", "2"}});
    openByDialog(a);
    openByDialog(a);
    EXPECT_EQ(recentCaptions(), QStringList({caption(1, a)}));
    openByDialog(b);
    EXPECT_EQ(recentCaptions(), QStringList({caption(1, b), caption(2, a)}));
    openByDialog(a);
    EXPECT_EQ(recentCaptions(), QStringList({caption(1, a), caption(2, b), caption(3, a)}));
    EXPECT_EQ(mru(1), qs(a));
    EXPECT_EQ(mru(2), qs(b));
    EXPECT_EQ(mru(3), qs(a));

    // Recent items sit between the separator after Fix and a separator above Exit.
    const QList<QAction*> items = window().FileMn->actions();
    const qsizetype first = items.indexOf(recentItem(0));
    EXPECT_EQ(items[first - 1], window().RecentSeparator);
    // Three recent items fill first to first + 2, so the closing separator is at first + 3.
    EXPECT_TRUE(items[first + 3]->isSeparator());
    EXPECT_EQ(items[first + 4], window().FileExitMn);
}

TEST_F(RecentList, AFifthArchivePushesTheOldestOut)
{
    std::vector<fs::path> archives;
    for (int i = 1; i <= 5; ++i)
        archives.push_back(makeZip("n" + std::to_string(i) + ".zip", {{"x.txt", "x"}}));
    for (const auto& archive : archives)
        openByDialog(archive);
    // Four is the limit: after n1 to n5, n5 is number 1 and n2 is number 4, while n1 is gone.
    EXPECT_EQ(recentCaptions(), QStringList({caption(1, archives[4]), caption(2, archives[3]),
                                             caption(3, archives[2]), caption(4, archives[1])}));
    EXPECT_EQ(mru(4), qs(archives[1]));
}

TEST_F(RecentList, StoredGapsKeepTheirNumbersAndMoveDownTogether)
{
    const fs::path first = makeZip("first.zip", {{"x.txt", "x"}});
    const fs::path third = makeZip("third.zip", {{"x.txt", "x"}});
    {
        TIniFile ini(TMainFormFm::settingsFileName());
        ini.WriteString("OpenedFiles", "MRU1", qs(first));
        ini.WriteString("OpenedFiles", "MRU3", qs(third));
    }
    EXPECT_EQ(recentCaptions(), QStringList({caption(1, first), caption(3, third)}));

    const fs::path x = makeZip("x.zip", {{"x.txt", "x"}});
    choose(x);
    window().FileNewMnClick();
    // The stored entries move down by one number, the empty one included: 1 to 2, 2 to 3 and 3 to
    // 4.
    EXPECT_EQ(recentCaptions(), QStringList({caption(1, x), caption(2, first), caption(4, third)}));
    EXPECT_EQ(mru(1), qs(x));
    EXPECT_EQ(mru(2), qs(first));
    // Empty rather than "-", so the key is in the file but holds no text.
    EXPECT_EQ(mru(3), QString());
    EXPECT_EQ(mru(4), qs(third));
}

TEST_F(RecentList, ItemOpensTheArchiveStoredUnderItsNumber)
{
    const fs::path a = makeZip("a.zip", {{"1.txt", "1"}});
    const fs::path b = makeZip("b.zip", {{"2.txt", "2"}});
    openByDialog(a);
    openByDialog(b);
    window().FileCloseMnClick();
    const QString lastDirectory = window().Settings.LastDirectory;

    recentItem(1)->trigger();   // item 2: a
    EXPECT_EQ(window().zipFileName(), qs(a));
    EXPECT_EQ(rowPaths(), QStringList({"1.txt"}));
    // Opening from the list leaves the order alone: b stays first, whereas opening a by the dialog
    // would have put it on top.
    EXPECT_EQ(recentCaptions(), QStringList({caption(1, b), caption(2, a)}));   // unchanged
    EXPECT_EQ(window().Settings.LastDirectory, lastDirectory);
}

TEST_F(RecentList, MissingArchiveShowsTheMessageAndStaysInTheList)
{
    const fs::path gone = makeZip("gone.zip", {{"x.txt", "x"}});
    openByDialog(gone);
    window().FileCloseMnClick();
    fs::remove(gone);
    clearAsked();

    recentItem(0)->trigger();
    ASSERT_EQ(asked().size(), 1);
    EXPECT_EQ(asked()[0].box, BoxKind::Information);
    EXPECT_EQ(asked()[0].text, "The archive file, " + qs(gone) + ", Cannot be located.  Please select another archive.");
    EXPECT_FALSE(window().archiveOpen());
    EXPECT_EQ(recentCaptions().size(), 1);
}

TEST_F(RecentList, AmpersandInAFolderNameIsShownAsItself)
{
    const fs::path archive = dir / "R&D.zip";
    choose(archive);
    window().FileNewMnClick();
    ASSERT_EQ(recentCaptions().size(), 1);
    // A menu text takes a single & as the mark of a shortcut key, as in the leading "&1", so one
    // that belongs to the path is doubled.
    EXPECT_TRUE(recentCaptions()[0].contains(QStringLiteral("/R&&D.zip")));
    recentItem(0)->trigger();   // the number still comes from the item
    EXPECT_TRUE(messages().last().contains(qs(archive)));   // not created yet: missing
}

} // namespace
} // namespace quorvane::test
