// Whatever shows another archive (or none) starts from a clean view: the quick filter
// typed for the last archive is cleared and hidden, and the status bar's line on what
// the last operation did goes.

#include "ScriptedBoxesFixture.h"

#include "OperationProgress.h"
#include "QuickFilter.h"
#include "StatusBar.h"

#include <QLineEdit>

#include <functional>

namespace quorvane::test {
namespace {

struct ResetCase {
    const char* label;
    // Shows the second archive (or none) the way the case says.
    std::function<void(ScriptedBoxesTest&, TMainFormFm&, const fs::path& second)> show;
    int rowsAfter;
};

std::ostream& operator<<(std::ostream& out, const ResetCase& c)
{
    return out << c.label;
}

class FilterAndProgressReset : public ScriptedBoxesTest, public ::testing::WithParamInterface<ResetCase> {
public:
    void pickPath(const fs::path& path) { pick(path); }
};

const ResetCase kCases[] = {
    {"OpenedByPath", [](ScriptedBoxesTest&, TMainFormFm& w, const fs::path& second) { w.OpenZipFile(qs(second)); },
     3},
    {"OpenedFromTheOpenDialog",
     [](ScriptedBoxesTest& t, TMainFormFm& w, const fs::path& second) {
         static_cast<FilterAndProgressReset&>(t).pickPath(second);
         w.FileOpenMnClick();
     },
     3},
    {"NewArchive",
     [](ScriptedBoxesTest& t, TMainFormFm& w, const fs::path& second) {
         static_cast<FilterAndProgressReset&>(t).pickPath(second.parent_path() / "new.zip");
         w.FileNewMnClick();
     },
     0},
    {"Closed", [](ScriptedBoxesTest&, TMainFormFm& w, const fs::path&) { w.FileCloseMnClick(); }, 0},
};

TEST_P(FilterAndProgressReset, ANewArchiveShowsAllItsEntries)
{
    const ResetCase& c = GetParam();
    auto& w = window();
    open(makeZip("first.zip", {{"alpha.txt", "a"}, {"beta.txt", "b"}}));
    const fs::path second = makeZip("second.zip", {{"one.txt", "1"}, {"two.txt", "2"}, {"three.txt", "3"}});
    // A filter typed for the first archive, and a line on an extraction from it.
    w.QuickFilter->showFilter();
    w.QuickFilter->EdFilter->setText(QStringLiteral("alpha"));
    ASSERT_EQ(w.ListModel->rowCount(), 1);
    w.Progress->begin(2, 2);
    w.Progress->finish(QStringLiteral("Extracted 2 files to /somewhere."));
    ASSERT_FALSE(w.StatusBar1->overallText().isEmpty());

    c.show(*this, w, second);

    EXPECT_FALSE(w.QuickFilter->isVisibleTo(&w));
    EXPECT_TRUE(w.QuickFilter->EdFilter->text().isEmpty());
    EXPECT_FALSE(w.ListModel->filtered());
    EXPECT_EQ(w.ListModel->rowCount(), c.rowsAfter);
    EXPECT_TRUE(w.StatusBar1->overallText().isEmpty());
    EXPECT_FALSE(w.StatusText().contains(QStringLiteral(" of "))) << w.StatusText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, FilterAndProgressReset, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ResetCase>& info) { return std::string(info.param.label); });

} // namespace
} // namespace quorvane::test
