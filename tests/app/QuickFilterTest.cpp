// The quick filter: which rows stay for a text, the summary, Esc, typing on and back,
// sorting while it is on, and the commands that act on the rows it keeps.

#include "ScriptedBoxesFixture.h"

#include "QuickFilter.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

namespace quorvane::test {
namespace {

// Checks the filter at three levels: the filter row of a window with a four-entry archive open,
// TEntryFilter with one text and one path, and TPathIndex over a list of paths. The window tests
// set the text with type(), read the rows that are left with rowPaths() and run commands on them.
// The other two levels have their own case tables and need no window. The contents differ in
// length so that sorting by size gives a definite order.
const std::map<std::string, std::string> kEntries = {
    {"docs/Readme.TXT", "read me"}, {"src/main.cpp", "int main"}, {"src/util.cpp", "u"}, {"zz/notes.txt", "notes"}};

struct FilterCase {
    const char* label;
    QString text;
    QStringList rows;
    QString summary;
};

void PrintTo(const FilterCase& c, std::ostream* os)
{
    *os << c.label;
}


// An empty summary stands for the window's usual text ending in "Bytes.". "S/R" finds
// docs/Readme.TXT because the match runs over the whole path: the last letter of the folder, the
// slash and the first letter of the name.
const FilterCase kCases[] = {
    {"EmptyShowsAll", QString(), {"docs/Readme.TXT", "src/main.cpp", "src/util.cpp", "zz/notes.txt"}, QString()},
    {"PartOfAFolder", "src", {"src/main.cpp", "src/util.cpp"}, "2 of 4 entries"},
    {"CaseIgnored", "README", {"docs/Readme.TXT"}, "1 of 4 entries"},
    {"AcrossTheSlash", "S/R", {"docs/Readme.TXT"}, "1 of 4 entries"},
    {"NothingMatches", "zzz", {}, "0 of 4 entries"},
};

class QuickFilter : public ScriptedBoxesTest, public ::testing::WithParamInterface<FilterCase> {
protected:
    // The expected rows are listed in path order, so the sort column is set before the archive is
    // opened.
    void SetUp() override
    {
        ScriptedBoxesTest::SetUp();
        window().Settings.ActiveColumn = lcPath;
        open(makeZip("data.zip", kEntries));
    }
    void type(const QString& text) { window().QuickFilter->EdFilter->setText(text); }
};

TEST_P(QuickFilter, KeepsTheRowsWhosePathContainsTheText)
{
    const FilterCase& c = GetParam();
    auto& w = window();
    w.QuickFilter->QuickFilterMn->trigger();
    EXPECT_TRUE(w.QuickFilter->isVisibleTo(&w));
    type(c.text);
    EXPECT_EQ(rowPaths(), c.rows);
    if (c.summary.isEmpty()) {
        EXPECT_TRUE(w.StatusText().endsWith(QStringLiteral(" Bytes."))) << w.StatusText().toStdString();
    } else {
        EXPECT_EQ(w.StatusText(), c.summary);
    }
    // Typed letter by letter, and back to nothing, it ends the same way.
    type({});
    // For "src" this sets "s", "sr" and "src", so rows kept for a shorter text are narrowed step
    // by step. For the empty text the loop does not run and all four rows stay.
    for (int n = 1; n <= c.text.size(); ++n)
        type(c.text.left(n));
    EXPECT_EQ(rowPaths(), c.rows);
    QTest::keyClick(w.QuickFilter->EdFilter, Qt::Key_Escape);
    EXPECT_FALSE(w.QuickFilter->isVisibleTo(&w));
    EXPECT_TRUE(w.QuickFilter->EdFilter->text().isEmpty());
    EXPECT_EQ(rowPaths().size(), 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuickFilter, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FilterCase>& info) { return info.param.label; });

// If Select All also took hidden rows, the list would be empty once the text is cleared. The Yes
// is queued before the command because the question comes up while it runs.
TEST_F(QuickFilter, SelectAllAndRemoveActOnTheRowsThatStay)
{
    auto& w = window();
    w.QuickFilter->showFilter();
    type("src");
    w.EditSelectAllMnClick();
    press(Answer::Yes);
    w.EditDeleteMnClick();
    type({});
    EXPECT_EQ(rowPaths(), QStringList({"docs/Readme.TXT", "zz/notes.txt"}));
}

TEST_F(QuickFilter, ExtractWithoutSelectionTakesTheRowsThatStay)
{
    auto& w = window();
    w.QuickFilter->showFilter();
    type("main");
    w.ExtractFiles(qs(dir / "out"));
    // Either place will do, since the test does not set whether folders are kept.
    EXPECT_TRUE(fs::exists(dir / "out" / "main.cpp") || fs::exists(dir / "out" / "src" / "main.cpp"));
    EXPECT_FALSE(fs::exists(dir / "out" / "util.cpp") || fs::exists(dir / "out" / "src" / "util.cpp"));
    // No row is left now, which must not be taken as "no filter, extract everything". The folder
    // is removed first so that earlier output cannot confuse the check.
    type("zzz");
    fs::remove_all(dir / "out");
    w.ExtractFiles(qs(dir / "out"));
    EXPECT_FALSE(fs::exists(dir / "out" / "Readme.TXT"));
}

TEST_F(QuickFilter, SortingKeepsTheSelectionOnItsRow)
{
    auto& w = window();
    w.QuickFilter->showFilter();
    type("cpp");
    selectPaths({"src/util.cpp"});
    // By path, main.cpp is row 0 and util.cpp row 1; by size, util.cpp (1 byte) comes before
    // main.cpp (8 bytes). A selection kept by row number would therefore end up on main.cpp.
    w.ListViewColumnClick(lcSize);
    QStringList selected;
    for (const QModelIndex& index : w.ListView->selectionModel()->selectedRows())
        selected << w.ListModel->pathText(index.row());
    EXPECT_EQ(selected, QStringList({"src/util.cpp"}));
    EXPECT_EQ(rowPaths().first(), QStringLiteral("src/util.cpp"));   // the smallest
    // Texts typed after the sort find their rows in the list's new order.
    type("t");
    // The sizes are 1, 5 and 7 bytes; main.cpp has no "t" in its path.
    EXPECT_EQ(rowPaths(), QStringList({"src/util.cpp", "zz/notes.txt", "docs/Readme.TXT"}));
    type("tx");
    EXPECT_EQ(rowPaths(), QStringList({"zz/notes.txt", "docs/Readme.TXT"}));
}

struct MatchCase {
    const char* label;
    QString text;
    QByteArray path;
    bool matches;
};

void PrintTo(const MatchCase& c, std::ostream* os)
{
    *os << c.label;
}

// "[" and "{" differ only in the bit that separates ASCII capitals from small letters, so folding
// every byte by that bit would wrongly match them. NonAsciiMissing shows that an accented letter
// does not match its plain one.
const MatchCase kMatchCases[] = {
    {"AsciiInUtf8Path", "CAF", QByteArray("\xc3\x89t\xc3\xa9/caf\xc3\xa9.txt"), true},
    {"NonAsciiFolded", QString::fromUtf8("\xc3\x89T\xc3\x89"), QByteArray("\xc3\xa9t\xc3\xa9/x"), true},
    {"NonAsciiMissing", QString::fromUtf8("\xc3\xa0"), QByteArray("a/b"), false},
    {"LongerThanPath", "abcdef", QByteArray("abc"), false},
    {"AtTheEnd", "TXT", QByteArray("a.txt"), true},
    {"PunctuationIsNotFolded", "[", QByteArray("a{b"), false},
};

class EntryFilterMatches : public ::testing::TestWithParam<MatchCase> {};

TEST_P(EntryFilterMatches, Case)
{
    EXPECT_EQ(TEntryFilter(GetParam().text).matches(GetParam().path), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryFilterMatches, ::testing::ValuesIn(kMatchCases),
                         [](const ::testing::TestParamInfo<MatchCase>& info) { return info.param.label; });

struct IndexCase {
    const char* label;
    std::vector<QByteArray> paths;
    QByteArray needle;              // ASCII, lower case
    std::vector<uint32_t> found;
};

void PrintTo(const IndexCase& c, std::ostream* os)
{
    *os << c.label;
}

// "ab" and "cd" laid end to end would contain "bc", so a match must stay within one row. Empty
// rows still take a number, hence 1 and 3. "aa" occurs three times in "aaaa", yet row 0 is listed
// once.
const IndexCase kIndexCases[] = {
    {"EveryRowOnce", {"a/x.txt", "B/X.TXT", "c"}, "x.t", {0, 1}},
    {"NotAcrossTwoRows", {"ab", "cd"}, "bc", {}},
    {"EmptyRowsBetween", {"", "xy", "", "xy"}, "xy", {1, 3}},
    {"TwiceInOneRowCountsOnce", {"aaaa", "a"}, "aa", {0}},
    {"AtTheVeryEnd", {"one", "two"}, "wo", {1}},
    {"EmptyNeedleKeepsAll", {"a", "b"}, "", {0, 1}},
};

class PathIndexFind : public ::testing::TestWithParam<IndexCase> {};

TEST_P(PathIndexFind, RowsHoldingTheText)
{
    const IndexCase& c = GetParam();
    TPathIndex index;
    index.build(c.paths.size(), [&](std::size_t i) -> const QByteArray& { return c.paths[i]; });
    std::vector<uint32_t> rows;
    index.find(c.needle, rows);
    EXPECT_EQ(rows, c.found);
    // Narrowing every row gives the same.
    std::vector<uint32_t> all(c.paths.size());
    // Starts from every row number, because narrow cuts down the list it is given; the result must
    // then equal what find collected from nothing.
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = uint32_t(i);
    index.narrow(c.needle, all);
    EXPECT_EQ(all, c.found);
}

INSTANTIATE_TEST_SUITE_P(Cases, PathIndexFind, ::testing::ValuesIn(kIndexCases),
                         [](const ::testing::TestParamInfo<IndexCase>& info) { return info.param.label; });

} // namespace
} // namespace quorvane::test
