// Opening an archive, the rows the listing makes, the totals, the progress while a
// large archive is read, and the sort orders of the list.

#include "MainWindowFixture.h"

#include "EntrySort.h"
#include "StatusBar.h"

#include <QAction>
#include <QDate>
#include <QItemSelectionModel>
#include <QLocale>
#include <QProgressBar>
#include <QTableView>
#include <QTime>

namespace quorvane::test {
namespace {

// Feeds entries to the window's list and checks the cells, totals, sort orders, selection and
// progress that come of them. Tests built on listed() take the engine's part: beginListing, one
// MainXzListing for each entry, then endListing, which sorts. The model's sort and the radix sort
// below it are also run alone against std::stable_sort, while the last tests read real files
// through the engine. Dates are counts of days from 30 December 1899 with the time as a fraction,
// so dayCount gives noon as a value ending in .5.
double dayCount(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0)
{
    return double(QDate(1899, 12, 30).daysTo(QDate(y, m, d))) + (hh * 3600 + mm * 60 + ss) / 86400.0;
}

// The ratio is stored as given and not worked out from the sizes, so a test can pick sizes and
// ratio independently.
engine::TZipFileStats entry(const std::string& name, int64_t size, int64_t packed, uint8_t ratio, double when)
{
    engine::TZipFileStats s;
    s.FileName = name;
    s.UncompressedSize = size;
    s.CompressedSize = packed;
    s.CompressionRatio = ratio;
    s.DateTime = when;
    return s;
}

class ListTest : public MainWindowTest {
protected:
    // Lists the rows as the engine would, sorted once at the end.
    TMainFormFm& listed(const std::vector<engine::TZipFileStats>& rows)
    {
        TMainFormFm& w = open();
        // Rows may be added only between beginListing and endListing; the tests rely on the sort
        // in endListing when they speak of row 0.
        w.ListModel->beginListing();
        for (const auto& r : rows)
            w.MainXzListing(w.MainXz, r);
        w.ListModel->endListing(w.Settings.ActiveColumn);
        return w;
    }

    // Reads one column from top to bottom as displayed, so the result also shows the order of the
    // rows.
    static QStringList column(const TMainFormFm& w, int col)
    {
        QStringList out;
        for (int r = 0; r < w.ListModel->rowCount(); ++r)
            out << w.ListModel->cellText(r, col);
        return out;
    }
};

TEST_F(ListTest, RowShowsTheSevenColumns)
{
    // README.TXT comes first in the list because names sort by byte, and upper case stands before
    // lower case.
    TMainFormFm& w = listed({entry("DOCS/README.TXT", 1234567, 530000, 57, dayCount(2024, 3, 5, 13, 2, 3)),
                             entry("plain.txt", 5, 5, 0, dayCount(1980, 1, 1))});
    ASSERT_EQ(w.ListModel->rowCount(), 2);
    EXPECT_EQ(w.ListModel->cellText(0, lcName), QStringLiteral("README.TXT"));
    EXPECT_EQ(w.ListModel->cellText(0, lcPath), QStringLiteral("DOCS/README.TXT"));
    EXPECT_EQ(w.ListModel->cellText(0, lcSize), QStringLiteral("1,234,567"));
    EXPECT_EQ(w.ListModel->cellText(0, lcPacked), QStringLiteral("530,000"));
    EXPECT_EQ(w.ListModel->cellText(0, lcRatio), QStringLiteral("57"));
    // The expected date is built from the current locale, so the test does not depend on one date
    // format.
    EXPECT_EQ(w.ListModel->cellText(0, lcDate), QLocale().toString(QDate(2024, 3, 5), QLocale::ShortFormat));
    // 13:02:03 must appear on the twelve-hour clock, without a leading zero and with PM at the
    // very end.
    const QString time = w.ListModel->cellText(0, lcTime);
    EXPECT_TRUE(time.startsWith(QStringLiteral("1:02:03"))) << time.toStdString();
    EXPECT_TRUE(time.endsWith(QStringLiteral("PM"))) << "no time zone after the time: " << time.toStdString();
    EXPECT_EQ(w.ListModel->cellText(1, lcName), QStringLiteral("plain.txt"));
    EXPECT_EQ(w.ListModel->cellText(1, lcPath), QStringLiteral("plain.txt"));
    EXPECT_EQ(w.ListModel->headerData(lcPacked, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Packed"));
    // Masked because the role's value may hold a vertical flag beside the horizontal one.
    EXPECT_EQ(w.ListModel->data(w.ListModel->index(0, lcSize), Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              int(Qt::AlignRight));
}

TEST_F(ListTest, TotalsAreSixtyFourBit)
{
    // Widened before the shift, since 3 << 30 does not fit a 32-bit int. The value is
    // 3,221,225,472, and two of them pass the unsigned 32-bit limit as well.
    const int64_t three = int64_t(3) << 30;
    TMainFormFm& w = listed({entry("a", three, three - 1, 0, 0), entry("b", three, 1, 100, 0)});
    // The packed sizes are chosen to add up to the same number: (three - 1) + 1.
    EXPECT_EQ(w.TotalSize, 2 * three);
    EXPECT_EQ(w.TotalPacked, three);
    // Enabling the controls puts the summary into the status text that is checked next.
    w.EnableControls(true);
    EXPECT_EQ(w.StatusText(), QStringLiteral("2 Entries, 6,442,450,944 Bytes, 3,221,225,472 Bytes."));
}

struct SortCase {
    int column;
    std::vector<std::string> expectedPaths;
};

class SortTest : public ListTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortTest, SortsAscendingByTheColumn)
{
    // The four entries give the columns different orders. alpha and the accented name share a
    // date, the latter being an hour earlier; the date column ignores the time and leaves alpha
    // ahead, as it stood before the click.
    TMainFormFm& w = listed({
        entry("x/alpha.txt", 1234, 900, 27, dayCount(2024, 1, 2, 9, 0, 0)),
        entry("b/Zeta.txt", 987, 987, 0, dayCount(1999, 12, 31, 23, 59, 59)),
        entry("a/\xc3\xa9t\xc3\xa9.txt", 1000000, 10, 99, dayCount(2024, 1, 2, 8, 0, 0)),
        entry("c/Beta.txt", 5, 600, 3, dayCount(1985, 6, 1, 12, 0, 0)),
    });
    // Takes the same route as a click on the header, so the active column changes along with the
    // order.
    w.ListViewColumnClick(GetParam().column);
    std::vector<std::string> paths;
    for (int r = 0; r < w.ListModel->rowCount(); ++r)
        paths.push_back(w.ListModel->pathText(r).toStdString());
    EXPECT_EQ(paths, GetParam().expectedPaths);
    // Choosing the same key again sorts the same way (ascending only).
    w.ListViewColumnClick(GetParam().column);
    std::vector<std::string> again;
    for (int r = 0; r < w.ListModel->rowCount(); ++r)
        again.push_back(w.ListModel->pathText(r).toStdString());
    EXPECT_EQ(again, paths);
    EXPECT_EQ(w.Settings.ActiveColumn, GetParam().column);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, SortTest,
    ::testing::Values(
        // Byte order: upper case before lower case, non-ASCII after ASCII.
        SortCase{lcName, {"c/Beta.txt", "b/Zeta.txt", "x/alpha.txt", "a/\xc3\xa9t\xc3\xa9.txt"}},
        SortCase{lcDate, {"c/Beta.txt", "b/Zeta.txt", "x/alpha.txt", "a/\xc3\xa9t\xc3\xa9.txt"}},
        SortCase{lcTime, {"a/\xc3\xa9t\xc3\xa9.txt", "x/alpha.txt", "c/Beta.txt", "b/Zeta.txt"}},
        // By value: 987 before 1,234.
        SortCase{lcSize, {"c/Beta.txt", "b/Zeta.txt", "x/alpha.txt", "a/\xc3\xa9t\xc3\xa9.txt"}},
        SortCase{lcPacked, {"a/\xc3\xa9t\xc3\xa9.txt", "c/Beta.txt", "x/alpha.txt", "b/Zeta.txt"}},
        SortCase{lcRatio, {"b/Zeta.txt", "c/Beta.txt", "x/alpha.txt", "a/\xc3\xa9t\xc3\xa9.txt"}},
        SortCase{lcPath, {"a/\xc3\xa9t\xc3\xa9.txt", "b/Zeta.txt", "c/Beta.txt", "x/alpha.txt"}}));

// The fast sorts give exactly the order of a stable sort by the row comparison, from
// whatever order the list had before: texts that share more than their first eight
// bytes, that begin each other or hold zero bytes, negative and very large numbers; a
// list small enough for one thread and one sorted on two; paths that all start alike.
struct SortRowsCase {
    int rows;
    // A common start makes the first bytes of the paths useless for telling them apart, so the
    // sort has to look further in.
    std::string prefix;   // put before every path
    const char* label;
};

class EntrySortTest : public ::testing::TestWithParam<SortRowsCase> {};

TEST_P(EntrySortTest, AgreesWithTheRowComparison)
{
    // A fixed seed gives the same rows on every run, so a failure can be repeated.
    uint32_t seed = 7;
    // The comma operator first advances the seed and then yields its upper 24 bits; the low bits
    // of such a generator repeat after short periods.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8); };
    // The stems with zero bytes are given with their lengths, because a plain literal would end at
    // the first zero. "folder12/" alone is nine bytes, so several stems agree beyond the first
    // eight.
    const std::string stems[] = {"folder12/File 1",
                                 "folder12/File",
                                 "folder12/",
                                 std::string("folder12/File 1\0", 16),
                                 std::string("folder12/File 1\0\0\0\0\0\0\0\0x", 25),
                                 "F",
                                 "",
                                 "\xc3\xa9t\xc3\xa9",
                                 "Zeta",
                                 "alpha",
                                 "a/long/folder/name/that/many/entries/share/"};
    const size_t stemCount = std::size(stems);
    TEntryListModel model;
    model.beginListing();
    for (int i = 0; i < GetParam().rows; ++i) {
        engine::TZipFileStats s;
        // Few stems and numbers below 50 make many equal paths, and only ties can show whether a
        // sort is stable.
        s.FileName = stems[next() % stemCount] + (next() % 4 == 0 ? std::string() : std::to_string(next() % 50));
        if (next() % 3 == 0)
            s.FileName = "d/" + s.FileName;
        s.FileName = GetParam().prefix + s.FileName;
        // From -10 to 89, so that negative sizes are ordered too.
        s.UncompressedSize = int64_t(next() % 100) - 10;
        // At most 99 shifted left by 50 bits, about 1.1 * 10^17, which still fits a signed 64-bit
        // number.
        s.CompressedSize = (int64_t(next() % 100) << 30) * (next() % 7 == 0 ? 1 << 20 : 1);
        s.CompressionRatio = uint8_t(next() % 101);
        // Whole days run from -40000 to 39999, with a fraction in thousandths, so date and time
        // are also taken from negative day counts.
        s.DateTime = double(int(next() % 80000) - 40000) + double(next() % 1000) / 1000.0;
        model.appendRow(s);
    }
    model.endListing(-1);   // keeps the archive's order
    // Each column in turn, each starting from the order the one before left.
    for (int column : {lcName, lcDate, lcTime, lcSize, lcPacked, lcRatio, lcPath, lcSize, lcName, lcTime, lcPath,
                       lcRatio, lcDate}) {
        std::vector<int> viewRows(size_t(model.rowCount()));
        for (size_t i = 0; i < viewRows.size(); ++i)
            viewRows[i] = int(i);
        // Ties keep the order the view has now, which is what the model's own sort has to do as
        // well; this must therefore run before sortRows changes the view.
        std::stable_sort(viewRows.begin(), viewRows.end(),
                         [&](int a, int b) { return model.ListViewCompare(a, b, column) < 0; });
        std::vector<uint32_t> expected;
        // rowNumber names the entry behind a view row, so entries with equal cells can still be
        // told apart.
        for (int v : viewRows)
            expected.push_back(model.rowNumber(v));
        // sortedOrder is checked before sortRows, so an error in working out the order shows
        // separately from one in applying it.
        EXPECT_EQ(model.sortedOrder(column), expected) << "column " << column;
        model.sortRows(column);
        // An assertion, so that one wrong row ends the test instead of reporting thousands.
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(model.rowNumber(int(i)), expected[i]) << "column " << column << ", row " << i;
    }
}

// The two-thread cases are sized from kTwoThreadsFrom and follow it when it changes; the 3000-row
// cases stay on one thread only while it is above 3000.
INSTANTIATE_TEST_SUITE_P(Rows, EntrySortTest,
                         ::testing::Values(SortRowsCase{3000, "", "OneThread"},
                                           SortRowsCase{3000, "top folder/", "OneThreadCommonStart"},
                                           SortRowsCase{int(kTwoThreadsFrom) + 5000, "", "TwoThreads"},
                                           SortRowsCase{int(kTwoThreadsFrom) + 5000, "top/", "TwoThreadsCommonStart"}),
                         [](const ::testing::TestParamInfo<SortRowsCase>& info) { return info.param.label; });

// The radix sort against std::stable_sort, for keys whose bytes take few values (sorted
// by their ranks), keys that take many (sorted byte by byte), and lists short and long.
struct RadixCase {
    const char* label;
    std::size_t count;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    uint64_t (*key)(uint32_t random);
};

class RadixSortTest : public ::testing::TestWithParam<RadixCase> {};

TEST_P(RadixSortTest, SortsAsAStableSortDoes)
{
    uint32_t seed = 11;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8); };
    // spare is working room for the radix sort and has to be as long as items.
    std::vector<TSortItem> items(GetParam().count), spare(GetParam().count);
    // Two draws fill the lower and upper half of the key. For FewValuesLong the upper one is
    // shifted out altogether, 40 + 32 bits, which leaves just five different keys. The row is the
    // starting position.
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i] = {GetParam().key(next()) ^ (uint64_t(GetParam().key(next())) << 32), uint32_t(i)};
    std::vector<TSortItem> expected = items;
    // Compares the key alone; with the row included there would be no ties and stability would go
    // untested.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const TSortItem& a, const TSortItem& b) { return a.key < b.key; });
    // The result has to end up in items, whichever buffer the last pass wrote to.
    RadixSortStable(items.data(), spare.data(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        ASSERT_EQ(items[i].key, expected[i].key) << i;
        // Equal keys must keep rising row numbers, which is the actual test of stability.
        ASSERT_EQ(items[i].row, expected[i].row) << i;
    }
}

// The digit keys have bytes from 0x30 to 0x37 only: a draw of 0x00123456 is masked to 0x00020406
// and becomes 0x30323436. Multiplying by a large odd number instead spreads the draw over many
// byte values.
INSTANTIATE_TEST_SUITE_P(
    Keys, RadixSortTest,
    ::testing::Values(RadixCase{"DigitsShort", 40, [](uint32_t r) { return uint64_t(0x30303030u | (r & 0x07070707u)); }},
                      RadixCase{"DigitsMiddle", 3000, [](uint32_t r) { return uint64_t(0x30303030u | (r & 0x07070707u)); }},
                      RadixCase{"DigitsLong", 50000, [](uint32_t r) { return uint64_t(0x30303030u | (r & 0x07070707u)); }},
                      RadixCase{"EveryBitLong", 50000, [](uint32_t r) { return uint64_t(r) * 2654435761u; }},
                      RadixCase{"EveryBitMiddle", 3000, [](uint32_t r) { return uint64_t(r) * 2654435761u; }},
                      RadixCase{"FewValuesLong", 50000, [](uint32_t r) { return uint64_t(r % 5) << 40; }}),
    [](const ::testing::TestParamInfo<RadixCase>& info) { return info.param.label; });

TEST_F(ListTest, ListingEndsSortedByTheActiveColumn)
{
    TMainFormFm& w = open();
    // Set before the listing ends, because endListing is given this column to sort by.
    w.Settings.ActiveColumn = lcSize;
    w.ListModel->beginListing();
    for (int64_t size : {30, 10, 20})
        w.MainXzListing(w.MainXz, entry("f" + std::to_string(size), size, size, 0, 0));
    w.ListModel->endListing(w.Settings.ActiveColumn);
    EXPECT_EQ(column(w, lcSize), (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")}));
}

TEST_F(ListTest, NumberCellsReadBackByValue)
{
    // Commas and surrounding white space are dropped and a decimal point is kept, while empty text
    // or text that is no number reads as 0.
    const std::pair<const char*, const char*> cases[] = {
        {"1,234,567", "1234567"}, {"  987 ", "987"}, {"", "0"}, {"abc", "0"}, {"1.5", "1.5"}, {"\t12\n", "12"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(NumericText(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
    // The comparison agrees with reading the cells back through NumericText.
    TMainFormFm& w = listed({entry("a", 1234, 0, 0, 0), entry("b", 987, 0, 0, 0)});
    // 987 has to come before 1,234; compared as text the cells would stand the other way round.
    w.ListViewColumnClick(lcSize);
    EXPECT_LT(NumericText(w.ListModel->cellText(0, lcSize)).toLongLong(),
              NumericText(w.ListModel->cellText(1, lcSize)).toLongLong());
}

TEST_F(ListTest, SortItemsFormARadioGroup)
{
    // b has the lower ratio, so sorting by ratio puts it first, while by path or name a leads.
    TMainFormFm& w = listed({entry("a", 1, 1, 50, 0), entry("b", 1, 1, 10, 0)});
    w.SortbyRatio->trigger();
    EXPECT_TRUE(w.SortbyRatio->isChecked());
    EXPECT_FALSE(w.SortbyName->isChecked());
    EXPECT_EQ(w.Settings.ActiveColumn, lcRatio);
    EXPECT_EQ(w.ListModel->pathText(0), QStringLiteral("b"));
    // Choosing the checked item again removes its check but keeps the key.
    w.SortbyRatio->trigger();
    for (QAction* a : {w.SortbyName, w.SortbyDate, w.SortbyTime, w.SortbySize, w.SortbyPackedSize, w.SortbyRatio,
                       w.SortbyPath})
        EXPECT_FALSE(a->isChecked()) << a->text().toStdString();
    // The sort key is held in ActiveColumn and not in the check marks, so the order survives with
    // no item checked.
    EXPECT_EQ(w.Settings.ActiveColumn, lcRatio);
    EXPECT_EQ(w.ListModel->pathText(0), QStringLiteral("b"));
    // A header click checks its item.
    w.ListViewColumnClick(lcPath);
    EXPECT_TRUE(w.SortbyPath->isChecked());
    EXPECT_EQ(w.ListModel->pathText(0), QStringLiteral("a"));
}

TEST_F(ListTest, SelectionFollowsItsRowsWhenSorted)
{
    TMainFormFm& w = listed({entry("c", 1, 1, 0, 0), entry("a", 3, 1, 0, 0), entry("b", 2, 1, 0, 0)});
    w.ListView->selectRow(0);   // "a" after the listing's sort by name
    EXPECT_EQ(w.ListModel->pathText(0), QStringLiteral("a"));
    // NoUpdate moves the current cell without touching the selection, so the two sit on different
    // rows and have to be carried along separately.
    w.ListView->selectionModel()->setCurrentIndex(w.ListModel->index(2, 1), QItemSelectionModel::NoUpdate);   // "c"
    // By size the order becomes c, b, a: the selected row goes from 0 to 2 and the current one
    // from 2 to 0.
    w.ListViewColumnClick(lcSize);
    std::vector<std::string> names;
    w.CollectSelectedPaths(w.ListView, names);
    EXPECT_EQ(names, std::vector<std::string>{"a"});
    EXPECT_EQ(w.ListModel->pathText(w.ListView->currentIndex().row()), QStringLiteral("c"));
    // The current cell keeps its column too, not just its row.
    EXPECT_EQ(w.ListView->currentIndex().column(), 1);
}

TEST_F(ListTest, CollectSelectedPathsGoesDownTheList)
{
    std::vector<engine::TZipFileStats> rows;
    for (char c = 'a'; c <= 'f'; ++c)
        rows.push_back(entry(std::string("d/") + c, 1, 1, 0, 0));
    TMainFormFm& w = listed(rows);
    // The entry already there shows that the method appends to the vector and does not clear it.
    std::vector<std::string> names{"kept"};
    w.CollectSelectedPaths(w.ListView, names);
    EXPECT_EQ(names, std::vector<std::string>{"kept"}) << "nothing selected: nothing appended";
    auto* sel = w.ListView->selectionModel();
    // Row 4 is selected before row 1, yet the result has d/b before d/e: list order counts, not
    // the order of selecting.
    sel->select(w.ListModel->index(4, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    sel->select(w.ListModel->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w.CollectSelectedPaths(w.ListView, names);
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "d/b", "d/e"}));
    // Called directly because a selection made through the model is not a click; the buttons are
    // checked after it has run.
    w.ListViewClick();
    EXPECT_TRUE(enabled(w.SpdBtnRemove) && enabled(w.SpdBtnExtract) && enabled(w.SpdBtnView));
    sel->clearSelection();
    w.ListViewClick();
    EXPECT_FALSE(enabled(w.SpdBtnRemove) || enabled(w.SpdBtnExtract) || enabled(w.SpdBtnView));
}

// A real archive through the engine: the "Reading" text and the progress bar appear
// only for more than 100 entries.
TEST_F(MainWindowTest, LargeArchivesShowTheirProgress)
{
    // The two counts stand on either side of the limit.
    for (int count : {100, 101}) {
        const fs::path zip = makeZip("n" + std::to_string(count) + ".zip", count);
        TMainFormFm& w = open();
        std::vector<QString> texts;
        int highest = 0, maximum = 0;
        // Records the peak while reading, since the bar is back at 0 by the time RefreshListing's
        // results are checked.
        QObject::connect(w.ProgressBar2, &QProgressBar::valueChanged, [&](int v) {
            highest = std::max(highest, v);
            maximum = w.ProgressBar2->maximum();
        });
        // A marker text: if it is still there afterwards, the reading wrote nothing to the status
        // line.
        w.SetStatusText(QStringLiteral("before"));
        w.MainXz.ZipFileName = zip.string();
        w.EnableControls(false);
        w.RefreshListing();
        // Has to be read before the controls are enabled again, because that replaces the text
        // with the summary.
        const QString during = w.StatusText();
        w.EnableControls(true);
        EXPECT_EQ(w.ListModel->rowCount(), count);
        if (count == 100) {
            EXPECT_EQ(during, QStringLiteral("before"));
            EXPECT_EQ(highest, 0);
        } else {
            EXPECT_EQ(during, QStringLiteral("Reading 101 items..."));
            EXPECT_EQ(highest, 101);
            EXPECT_EQ(maximum, 101);
        }
        // The bar must be back at 0 of 100 in both cases, whatever maximum the reading used.
        EXPECT_EQ(w.ProgressBar2->value(), 0);
        EXPECT_EQ(w.ProgressBar2->maximum(), 100);
        EXPECT_EQ(w.ListView->statusTip(), w.SummaryText());
        EXPECT_TRUE(asked().isEmpty());
    }
}

TEST_F(MainWindowTest, OpeningAnArchiveListsItsEntries)
{
    const fs::path zip = makeZip("three.zip", 3);
    TMainFormFm& w = open({qstr(zip)});
    EXPECT_EQ(w.windowTitle(), QStringLiteral("three.zip - Quorvane for Windows 95"));
    ASSERT_EQ(w.ListModel->rowCount(), 3);
    EXPECT_EQ(w.ListModel->pathText(0), QStringLiteral("dir/f00000.txt"));
    EXPECT_EQ(w.ListModel->cellText(0, lcName), QStringLiteral("f00000.txt"));
    // The three files made by makeZip hold 1, 2 and 3 bytes.
    EXPECT_EQ(w.TotalSize, 1 + 2 + 3);
    // The packed size depends on the compressor, so that part of the text is formatted from the
    // window's own total.
    EXPECT_EQ(w.StatusText(), QStringLiteral("3 Entries, 6 Bytes, ") + w.NumberForm(w.TotalPacked) +
                                  QStringLiteral(" Bytes."));
    // Each step that marks the window busy must have been undone, or the count would stay above
    // zero.
    EXPECT_EQ(w.BusyCount, 0);
}

TEST_F(MainWindowTest, OpeningADamagedArchiveSaysSo)
{
    // Two hundred equal bytes contain no zip signature, so no entry can be found.
    writeFile(dir / "bad.zip", std::string(200, 'x'));
    TMainFormFm& w = open({qstr(dir / "bad.zip")});
    EXPECT_EQ(w.ListModel->rowCount(), 0);
    // The file counts as the open archive even though nothing could be listed from it.
    EXPECT_TRUE(w.archiveOpen());
    // Either the corruption message or nothing (a code without a message of its own
    // stays silent while opening), never the generic one.
    for (const auto& r : asked())
        EXPECT_EQ(r.text, QStringLiteral("The archive file is corrupted. Try using the Fix option on it."));
    // The flag is static and outlives the window, so left set it would carry over into later
    // operations.
    EXPECT_FALSE(TMainFormFm::SuppressGenericError);
}

} // namespace
} // namespace quorvane::test
