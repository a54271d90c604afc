// After Add, Remove and Update the list is read again as a whole: the view is told once
// that every row changed, never row by row, and the rows come in the order of the sort
// column.

#include "ArchiveCommandsFixture.h"

#include <QSignalSpy>

#include <functional>

namespace quorvane::test {
namespace {

struct RefreshCase {
    const char* label;
    std::function<void(CommandsTest&, TMainFormFm&)> run;
    QStringList rows;   // the list afterwards, sorted by Path
};

std::ostream& operator<<(std::ostream& out, const RefreshCase& c)
{
    return out << c.label;
}

class BulkRefresh : public CommandsTest, public ::testing::WithParamInterface<RefreshCase> {
public:
    void chooseFiles(const QStringList& files) { choose(files); }
    void selectRows(const QStringList& paths) { selectPaths(paths); }
    QString source(const char* name) { return qs(dir / "src" / name); }
};

const RefreshCase kCases[] = {
    {"Add",
     [](CommandsTest& t, TMainFormFm& w) {
         auto& b = static_cast<BulkRefresh&>(t);
         b.chooseFiles({b.source("m.txt"), b.source("a0.txt"), b.source("z.txt")});
         w.EditAddMnClick();
     },
     {"a.txt", "a0.txt", "b.txt", "c.txt", "d.txt", "m.txt", "z.txt"}},
    {"Remove",
     [](CommandsTest& t, TMainFormFm& w) {
         static_cast<BulkRefresh&>(t).selectRows({"b.txt", "d.txt"});
         w.EditDeleteMnClick();
     },
     {"a.txt", "c.txt"}},
    {"Update",
     [](CommandsTest& t, TMainFormFm& w) {
         auto& b = static_cast<BulkRefresh&>(t);
         b.chooseFiles({b.source("m.txt")});
         w.EditUpdateMnClick();
     },
     {"a.txt", "b.txt", "c.txt", "d.txt", "m.txt"}},
};

TEST_P(BulkRefresh, FillsTheListInOneGoInTheSortOrder)
{
    const RefreshCase& c = GetParam();
    const fs::path zip = makeZip("data.zip", {{"d.txt", "4"}, {"b.txt", "2"}, {"c.txt", "3"}, {"a.txt", "1"}});
    for (const char* name : {"m.txt", "a0.txt", "z.txt"})
        writeFile(dir / "src" / name, name);
    auto& w = window();
    w.Settings.StorePath = false;
    w.Settings.ConfirmAdd = w.Settings.ConfirmRemove = false;
    w.Settings.ActiveColumn = lcPath;
    open(zip);
    QSignalSpy inserted(w.ListModel, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(w.ListModel, &QAbstractItemModel::rowsRemoved);
    QSignalSpy resets(w.ListModel, &QAbstractItemModel::modelReset);
    QSignalSpy layouts(w.ListModel, &QAbstractItemModel::layoutChanged);
    c.run(*this, w);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(layouts.count(), 0);
    // Emptied, then filled and sorted: one reset each.
    EXPECT_LE(resets.count(), 3);
    EXPECT_EQ(rowPaths(), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Table, BulkRefresh, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RefreshCase>& info) { return std::string(info.param.label); });

} // namespace
} // namespace quorvane::test
