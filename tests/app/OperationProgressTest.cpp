// The overall panel: while an operation runs it counts the entries done (of all, where the
// command knows how many it asked for); when it has ended it says what was done, beside
// the summary, which the first panel shows as before.

#include "ArchiveCommandsFixture.h"

#include "OperationProgress.h"
#include "StatusBar.h"

#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTimer>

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

// The engine raises events for every entry; the handlers leave their values for the next
// paint, so that 10,000 entries cost no repaint, no status text and no count of their own.
TEST_F(CommandsTest, PerFileEventsReachTheWidgetsOnlyWhenPainted)
{
    auto& w = window();
    w.EnableControls(false);
    w.Progress->begin(10000, 10000 * 3);
    const QString overallAtStart = w.StatusBar1->overallText();
    w.SetStatusText(QStringLiteral("Extracting selected files."));
    int barChanges = 0;
    QObject::connect(w.ProgressBar2, &QProgressBar::valueChanged, [&] { ++barChanges; });
    engine::TZipFileStats stats;
    stats.UncompressedSize = 3;
    for (int i = 0; i < 10000; ++i) {
        stats.FileName = "d/f" + std::to_string(i);
        stats.PercentDone = 0;
        w.MainXzExtracting(w.MainXz, stats);
        stats.PercentDone = 100;
        w.MainXzStatus(w.MainXz, stats);
    }
    EXPECT_EQ(barChanges, 0);
    EXPECT_EQ(w.StatusText(), QStringLiteral("Extracting selected files."));
    EXPECT_EQ(w.StatusBar1->overallText(), overallAtStart);
    EXPECT_EQ(w.Progress->entriesDone(), 10000) << "every event is counted";
    w.PaintProgress();
    EXPECT_EQ(barChanges, 1);
    EXPECT_EQ(w.ProgressBar2->value(), 100);
    EXPECT_EQ(w.StatusText(), QStringLiteral("Extracting \"d/f9999\"."));
    EXPECT_EQ(w.StatusBar1->overallText(), QStringLiteral("10,000 of 10,000 files, 29.3 kB of 29.3 kB"));
    w.Progress->finish(QStringLiteral("done"));
    w.EnableControls(true);
    EXPECT_EQ(w.ProgressBar2->value(), 0);
    EXPECT_EQ(w.StatusBar1->overallText(), QStringLiteral("done"));
}

// An archive of many small entries through the real engine: while it runs the window is
// painted and its events handled, so that an Abort click stops the extraction at the next
// entry, and what the window says at the end is what happened.
class LargeExtract : public CommandsTest {
protected:
    fs::path makeManyEntries(int count)
    {
        const fs::path zip = dir / "work" / "many.zip";
        const auto result = run("python3 -c " + shellQuote("import sys, zipfile\n"
                                                           "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                                           "    for i in range(int(sys.argv[2])):\n"
                                                           "        z.writestr('d%d/f%05d.txt' % (i % 10, i), 'x' * (i % 50))\n") +
                                " " + shellQuote(zip.string()) + " " + std::to_string(count));
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return zip;
    }
};

TEST_F(LargeExtract, PaintsWhileItRunsAndAnAbortClickStopsItAtTheNextEntry)
{
    constexpr int kEntries = 20000;
    const fs::path zip = makeManyEntries(kEntries);
    auto& w = window();
    w.show();   // the tool bar works once the window has been shown
    open(zip);
    ASSERT_EQ(w.ListModel->rowCount(), kEntries);
    w.Settings.ExtractPath = true;
    answer(Answer::Ok);   // "Are you sure you want to abort the current process?"
    int64_t doneAtClick = -1;
    QStringList statusTexts, overallTexts;
    bool armed = false;
    const auto pump = w.MainXz.ProcessMessages;
    w.MainXz.ProcessMessages = [&] {
        if (!armed && w.Progress->entriesDone() >= 1000) {
            armed = true;
            QTimer::singleShot(0, w.AbortSB, [&] {
                doneAtClick = w.Progress->entriesDone();
                w.AbortSB->click();
            });
        }
        pump();
        if (statusTexts.isEmpty() || statusTexts.last() != w.StatusText())
            statusTexts << w.StatusText();
        if (overallTexts.isEmpty() || overallTexts.last() != w.StatusBar1->overallText())
            overallTexts << w.StatusBar1->overallText();
    };
    w.ExtractFiles(qs(dir / "out"));
    ASSERT_GE(doneAtClick, 1000) << "the click was handled while the extraction ran";
    EXPECT_LE(w.Progress->entriesDone(), doneAtClick + 1) << "the engine stopped at the next entry";
    EXPECT_LT(w.Progress->entriesDone(), kEntries);
    EXPECT_EQ(messages().value(1), QStringLiteral("The extracting operation was aborted."));
    // What was painted while it ran: files by name, and the count of all.
    EXPECT_TRUE(statusTexts.filter(QRegularExpression(QStringLiteral("^Extracting \"d\\d/f\\d{5}\\.txt\"\\.$"))).size() >= 1)
        << statusTexts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(overallTexts.filter(QRegularExpression(QStringLiteral("^[1-9][0-9,]* of 20,000 files, "))).size() >= 1)
        << overallTexts.join(QLatin1Char('|')).toStdString();
    // The end: the summary, the bar at rest, and no count left over from the run.
    EXPECT_EQ(w.StatusText(), w.SummaryText());
    EXPECT_EQ(w.ProgressBar2->value(), 0);
    EXPECT_FALSE(w.StatusBar1->overallText().contains(QStringLiteral(" of 20,000 files")))
        << w.StatusBar1->overallText().toStdString();
    EXPECT_EQ(w.BusyCount, 0);
}

TEST_F(LargeExtract, EndsWithTheCountOfEveryEntryAndTheSummary)
{
    constexpr int kEntries = 5000;
    const fs::path zip = makeManyEntries(kEntries);
    auto& w = window();
    open(zip);
    w.Settings.ExtractPath = true;
    w.ExtractFiles(qs(dir / "out"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.Progress->entriesDone(), kEntries);
    EXPECT_EQ(w.StatusBar1->overallText(), QStringLiteral("Extracted 5,000 files to ") + qs(dir / "out") + ".");
    EXPECT_EQ(w.StatusText(), w.SummaryText());
    EXPECT_EQ(w.ProgressBar2->value(), 0);
    EXPECT_TRUE(fs::exists(dir / "out" / "d9" / "f04999.txt"));
}

} // namespace
} // namespace quorvane::test
