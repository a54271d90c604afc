// The overall panel: while an operation runs it counts the entries done (of all, where the
// command knows how many it asked for); when it has ended it says what was done, beside
// the summary, which the first panel shows as before.

#include "ArchiveCommandsFixture.h"

#include "OperationProgress.h"
#include "StatusBar.h"

#include <QLabel>

#include <functional>

namespace quorvane::test {
namespace {

struct ProgressCase {
    const char* label;
    std::function<void(CommandsTest&, TMainFormFm&, const fs::path& zip)> run;
    const char* atStart;    // the panel's text when the engine first calls back
    const char* atEnd;      // %Z: the archive's file name, %F: the folder
};

std::ostream& operator<<(std::ostream& out, const ProgressCase& c)
{
    return out << c.label;
}

class OverallPanel : public CommandsTest, public ::testing::WithParamInterface<ProgressCase> {
public:
    void chooseFiles(const QStringList& files) { choose(files); }
    void answerYes() { answer(Answer::Yes); }
    void pickPath(const fs::path& p) { choose(p); }
    void selectRows(const QStringList& paths) { selectPaths(paths); }
    fs::path folder() { return dir / "out"; }
    fs::path source(const char* name) { return dir / "src" / name; }
    fs::path archivePath;
};

const ProgressCase kCases[] = {
    {"ExtractEverything",
     [](CommandsTest& t, TMainFormFm& w, const fs::path&) { w.ExtractFiles(qs(static_cast<OverallPanel&>(t).folder())); },
     "0 of 4 files, 0 bytes of 20 bytes", "Extracted 4 files to %F."},
    {"ExtractTheSelection",
     [](CommandsTest& t, TMainFormFm& w, const fs::path&) {
         auto& o = static_cast<OverallPanel&>(t);
         o.selectRows({"a.txt", "c.txt"});
         w.ExtractFiles(qs(o.folder()));
     },
     "0 of 2 files, 0 bytes of 10 bytes", "Extracted 2 files to %F."},
    {"Add",
     [](CommandsTest& t, TMainFormFm& w, const fs::path&) {
         auto& o = static_cast<OverallPanel&>(t);
         w.Settings.ConfirmAdd = false;
         o.chooseFiles({qs(o.source("x.txt")), qs(o.source("y.txt"))});
         w.EditAddMnClick();
     },
     "0 files", "Added 2 files to %Z."},
    {"Remove",
     [](CommandsTest& t, TMainFormFm& w, const fs::path&) {
         auto& o = static_cast<OverallPanel&>(t);
         w.Settings.ConfirmRemove = false;
         o.selectRows({"a.txt", "b.txt", "c.txt"});
         w.EditDeleteMnClick();
     },
     "0 of 3 files", "Removed 3 files from %Z."},
    {"Test",
     [](CommandsTest& t, TMainFormFm& w, const fs::path& zip) {
         auto& o = static_cast<OverallPanel&>(t);
         w.FileCloseMnClick();
         o.pickPath(zip);
         w.FileTestMnClick();
     },
     "0 of 4 files", "Tested 4 files in %Z."},
};

TEST_P(OverallPanel, CountsWhileItRunsAndSaysWhatWasDone)
{
    const ProgressCase& c = GetParam();
    const fs::path zip = makeZip("data.zip", {{"a.txt", "aaaaa"}, {"b.txt", "bbbbb"}, {"c.txt", "ccccc"}, {"d.txt", "ddddd"}});
    writeFile(source("x.txt"), "x");
    writeFile(source("y.txt"), "y");
    auto& w = window();
    open(zip);
    QString atStart;
    const auto pump = w.MainXz.ProcessMessages;
    w.MainXz.ProcessMessages = [&] {
        if (atStart.isNull() && w.Progress->running())
            atStart = w.StatusBar1->overallText();
        if (pump)
            pump();
    };
    c.run(*this, w, zip);
    EXPECT_EQ(atStart, QString::fromUtf8(c.atStart));
    QString done = QString::fromUtf8(c.atEnd);
    done.replace(QStringLiteral("%Z"), QStringLiteral("data.zip")).replace(QStringLiteral("%F"), qs(folder()));
    EXPECT_EQ(w.StatusBar1->overallText(), done);
    EXPECT_TRUE(w.StatusBar1->overallPanel()->isVisibleTo(&w));
    // The first panel shows the summary, as always.
    EXPECT_TRUE(w.StatusText().endsWith(QStringLiteral(" Bytes."))) << w.StatusText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, OverallPanel, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.label); });

TEST(OperationProgressText, CountsFilesAndBytesInTheLocalesForms)
{
    TStatusBar bar;
    TOperationProgress progress(&bar);
    progress.begin(120000, int64_t(3) << 30);
    EXPECT_EQ(bar.overallText(), QStringLiteral("0 of 120,000 files, 0 bytes of 3.0 GB"));
    for (int i = 0; i < 1234; ++i)
        progress.step(1 << 20);
    EXPECT_EQ(progress.countText(), QStringLiteral("1,234 of 120,000 files, 1.2 GB of 3.0 GB"));
    progress.finish(QStringLiteral("Extracted ") + TOperationProgress::files(1) + QStringLiteral(" to /x."));
    EXPECT_EQ(bar.overallText(), QStringLiteral("Extracted 1 file to /x."));
    progress.clear();
    EXPECT_TRUE(bar.overallText().isEmpty());
    EXPECT_FALSE(bar.overallPanel()->isVisibleTo(&bar));
}

} // namespace
} // namespace quorvane::test
