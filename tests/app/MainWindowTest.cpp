// The window shell: start-up, command line, busy sections, the Abort rule, the status
// bar layout, the View toggles, hints and the closing sequence.

#include "MainWindowFixture.h"

#include "SpeedButton.h"
#include "StatusBar.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QElapsedTimer>
#include <QMenu>
#include <QProgressBar>
#include <QStatusTipEvent>
#include <QTableView>
#include <QToolBar>

namespace quorvane::test {
namespace {

struct ButtonStates {
    bool newZip, open, close, add, extract, remove, view, configure, abort;
};

// Reads the buttons with enabled(), so the result means the same before and after the window is
// shown. The values are listed in the order of the fields of ButtonStates and have to stay so, as
// a swapped pair of bools would still compile.
ButtonStates buttons(const TMainFormFm& w)
{
    return {enabled(w.SpdBtnNew),     enabled(w.SpdBtnOpen),   enabled(w.SpdBtnClose),
            enabled(w.SpdBtnAdd),     enabled(w.SpdBtnExtract), enabled(w.SpdBtnRemove),
            enabled(w.SpdBtnView),    enabled(w.ToolButton10), enabled(w.AbortSB)};
}

// Runs the event loop for at least ms milliseconds, so that timers and posted events get their
// turn. Each processEvents call returns early when nothing is pending, hence the outer loop on the
// elapsed time.
void processFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST_F(MainWindowTest, StartsWithNoArchive)
{
    TMainFormFm& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Untitled - Quorvane for Windows 95"));
    EXPECT_EQ(qApp->property("Title").toString(), w.windowTitle());
    const ButtonStates b = buttons(w);
    EXPECT_TRUE(b.newZip && b.open && b.configure);
    EXPECT_FALSE(b.close || b.add || b.extract || b.remove || b.view || b.abort);
    EXPECT_FALSE(w.ToolBar->isEnabled()) << "disabled until first shown";
    w.show();
    EXPECT_TRUE(w.ToolBar->isEnabled());
    EXPECT_EQ(w.ToolBar->findChildren<TSpeedButton*>().size(), 9);
    EXPECT_EQ(w.ListModel->columnCount(), 7);
}

struct CommandLineCase {
    std::vector<std::string> args;   // "@" stands for the scratch folder
    std::string opened;              // "" when nothing is opened
    const char* caption;
};

class CommandLineTest : public MainWindowTest, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLineTest, JoinsTheFirstEightArguments)
{
    const std::string base = dir.path().string();
    auto expand = [&](std::string s) {
        // Only the first "@" is replaced. An empty string comes back empty, so the same lambda
        // also serves for the expected name when nothing is opened.
        if (auto at = s.find('@'); at != std::string::npos)
            s.replace(at, 1, base);
        return s;
    };
    QStringList args;
    for (const std::string& a : GetParam().args)
        args << QString::fromStdString(expand(a));
    TMainFormFm& w = open(args);
    EXPECT_EQ(w.MainXz.ZipFileName, expand(GetParam().opened));
    EXPECT_EQ(w.windowTitle(), QString::fromLatin1(GetParam().caption));
    EXPECT_TRUE(asked().isEmpty()) << "a missing archive opens silently";
    // The named archives do not exist on disk, yet the window counts them as open: it shows a
    // summary of zero entries and enables Close and Add. Without a name the status text stays
    // empty.
    EXPECT_EQ(w.StatusText(), GetParam().opened.empty() ? QString() : QStringLiteral("0 Entries, 0 Bytes, 0 Bytes."));
    EXPECT_EQ(enabled(w.SpdBtnClose), !GetParam().opened.empty());
    EXPECT_EQ(enabled(w.SpdBtnAdd), !GetParam().opened.empty());
}

// The arguments are joined with single spaces, so an unquoted path with a space is found again:
// "@/My" and "Files/A.ZIP" give "@/My Files/A.ZIP". An empty first argument opens nothing,
// whatever follows it. Spaces at both ends are dropped, including those that joining empty
// arguments leaves. Of the ten arguments in the last case, "9" and "10.zip" are ignored.
INSTANTIATE_TEST_SUITE_P(
    Args, CommandLineTest,
    ::testing::Values(
        CommandLineCase{{}, "", "Untitled - Quorvane for Windows 95"},
        CommandLineCase{{"", "@/x.zip"}, "", "Untitled - Quorvane for Windows 95"},
        CommandLineCase{{"@/My", "Files/A.ZIP"}, "@/My Files/A.ZIP", "A.ZIP - Quorvane for Windows 95"},
        CommandLineCase{{"  @/a.zip", "", ""}, "@/a.zip", "a.zip - Quorvane for Windows 95"},
        CommandLineCase{{"@/1", "2", "3", "4", "5", "6", "7", "8", "9", "10.zip"}, "@/1 2 3 4 5 6 7 8",
                        "1 2 3 4 5 6 7 8 - Quorvane for Windows 95"}));

TEST_F(MainWindowTest, NestedBusySectionsStayBusyUntilTheOutermostCloses)
{
    TMainFormFm& w = open();
    w.show();
    w.EnableControls(false);
    w.EnableControls(false);
    EXPECT_EQ(w.BusyCount, 2);
    // Gives the status bar a text that the inner close must replace, although one section is still
    // open then.
    w.SetStatusText(QStringLiteral("working"));
    w.EnableControls(true);
    EXPECT_EQ(w.BusyCount, 1);
    EXPECT_EQ(w.StatusText(), QStringLiteral("0 Entries, 0 Bytes, 0 Bytes.")) << "written at every close";
    EXPECT_FALSE(w.FileMn->menuAction()->isEnabled());
    EXPECT_FALSE(w.HelpMn->menuAction()->isEnabled());
    EXPECT_FALSE(enabled(w.ListView));
    EXPECT_FALSE(enabled(w.SpdBtnNew));
    EXPECT_EQ(w.cursor().shape(), Qt::WaitCursor);
    EXPECT_TRUE(enabled(w.ToolButton10)) << "Configure keeps its state";
    EXPECT_TRUE(w.View1->menuAction()->isEnabled()) << "the View menu keeps its state";
    w.EnableControls(true);
    EXPECT_EQ(w.BusyCount, 0);
    // All seven command buttons come back, even with no archive open.
    const ButtonStates b = buttons(w);
    EXPECT_TRUE(b.newZip && b.open && b.close && b.add && b.extract && b.remove && b.view);
    EXPECT_TRUE(w.FileMn->menuAction()->isEnabled() && w.EditMn->menuAction()->isEnabled() &&
                w.OptionsMn->menuAction()->isEnabled() && w.HelpMn->menuAction()->isEnabled());
    EXPECT_NE(w.cursor().shape(), Qt::WaitCursor);
}

TEST_F(MainWindowTest, ClosingASectionThatWasNeverOpenedStaysAtZero)
{
    TMainFormFm& w = open();
    // A value other than 0, so that the reset made by the unmatched close can be seen. The count
    // has to stop at 0: at -1, the next EnableControls(false) would bring it to 0 and the window
    // would look idle during an operation.
    w.ProgressBar2->setValue(40);
    w.EnableControls(true);
    EXPECT_EQ(w.BusyCount, 0);
    EXPECT_TRUE(enabled(w.SpdBtnRemove));
    EXPECT_EQ(w.ProgressBar2->value(), 0);
    EXPECT_EQ(w.StatusText(), QStringLiteral("0 Entries, 0 Bytes, 0 Bytes."));
}

TEST_F(MainWindowTest, SummaryUsesTheNumberForm)
{
    TMainFormFm& w = open();
    w.TotalSize = 1234567;
    // The cast makes the whole product 64 bits wide; multiplied as plain ints, 5,000,000,000 would
    // overflow.
    w.TotalPacked = int64_t(5) * 1000 * 1000 * 1000;   // beyond 32 bits
    EXPECT_EQ(w.SummaryText(), QStringLiteral("0 Entries, 1,234,567 Bytes, 5,000,000,000 Bytes."));
    EXPECT_EQ(TMainFormFm::NumberForm(-1234), QStringLiteral("-1,234"));
}

// Every write keeps the old or the new archive wherever it stops, and reading changes
// nothing: Abort is offered during every operation, with a temporary file or without.
TEST_F(MainWindowTest, AbortIsOfferedWhileAnyOperationRuns)
{
    struct Case {
        bool busy, useTempFile, enabled;
    };
    for (const Case c : {Case{false, false, false}, Case{false, true, false}, Case{true, false, true},
                         Case{true, true, true}}) {
        // Each case gets a new window, so a section left open by a busy case does not count in the
        // next one.
        TMainFormFm& w = open();
        w.MainXz.UseTempFile = c.useTempFile;
        w.EnableControls(false);
        // The idle cases open a section and close it again, so they check that Abort goes off
        // after an operation and not just that it starts off.
        if (!c.busy)
            w.EnableControls(true);
        EXPECT_EQ(enabled(w.AbortSB), c.enabled) << "busy " << c.busy << " temp file " << c.useTempFile;
    }
}

// Disabling the list for an operation takes the keyboard focus from it: it comes back
// when the window is idle again, so that the arrow keys go on working in the list.
TEST_F(MainWindowTest, TheListHasTheFocusBackWhenAnOperationEnds)
{
    TMainFormFm& w = open();
    w.show();
    w.activateWindow();
    // hasFocus() is true only in the active window, so the checks below mean nothing until the
    // window has been activated.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.ListView->setFocus();
    ASSERT_TRUE(w.ListView->hasFocus());
    w.EnableControls(false);
    w.EnableControls(false);   // nested sections
    EXPECT_FALSE(w.ListView->hasFocus());
    w.EnableControls(true);
    EXPECT_FALSE(w.ListView->hasFocus()) << "still busy";
    w.EnableControls(true);
    EXPECT_TRUE(w.ListView->hasFocus());
}

TEST_F(MainWindowTest, ProgressBarFollowsTheWidth)
{
    // The width is that of the whole frame; the rest is the expected layout. From 445 up, the rows
    // fit a panel of width - 180 and a bar of 153 starting 5 after it: 600 gives 420, 425 and 153.
    // At 444 and below the panel stays at 260, the bar starts at 264 and takes width - 287: 444
    // gives 157 and 300 gives 13.
    struct Case {
        int width, panel, left, barWidth;
    };
    TMainFormFm& w = open();
    w.show();
    // resize() sets the size without the window frame, so the frame's share is taken off the
    // widths in the table.
    const int frame = w.frameGeometry().width() - w.width();
    for (const Case c : {Case{444, 260, 264, 157}, Case{445, 265, 270, 153}, Case{600, 420, 425, 153},
                         Case{300, 260, 264, 13}}) {
        w.resize(c.width - frame, 335);
        ASSERT_EQ(w.frameGeometry().width(), c.width);
        EXPECT_EQ(w.StatusBar1->panelWidth(0), c.panel) << c.width;
        EXPECT_EQ(w.ProgressBar2->x(), c.left) << c.width;
        EXPECT_EQ(w.ProgressBar2->width(), c.barWidth) << c.width;
        EXPECT_EQ(w.ProgressBar2->height(), 13);
        EXPECT_EQ(w.ProgressBar2->y(), 4) << "status bar top + 4";
    }
    // By the rule for narrow windows the bar would be 250 - 287 = -37 wide, so it has to be
    // hidden.
    w.resize(250 - frame, 335);
    EXPECT_FALSE(w.ProgressBar2->isVisible()) << "no room left for the bar";
}

TEST_F(MainWindowTest, ViewTogglesInvertAndApply)
{
    TMainFormFm& w = open();
    // isVisible() is false for the children of a window that is not shown, so the visibility
    // checks below need this.
    w.show();
    w.MnTextLabels->trigger();
    EXPECT_FALSE(w.MnTextLabels->isChecked());
    EXPECT_EQ(w.SpdBtnNew->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_TRUE(w.SpdBtnNew->autoRaise()) << "flat without captions";
    w.MnTextLabels->trigger();
    EXPECT_TRUE(w.MnTextLabels->isChecked());
    EXPECT_EQ(w.SpdBtnNew->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_FALSE(w.SpdBtnNew->autoRaise());

    w.MnStatusbar->trigger();
    EXPECT_FALSE(w.MnStatusbar->isChecked());
    EXPECT_FALSE(w.StatusBar1->isVisible());
    EXPECT_FALSE(w.ProgressBar2->isVisible());
    // No action is triggered here, so the method has to do the inversion itself and cannot count
    // on the action having changed its check mark first.
    w.MnStatusbarClick();   // called directly it inverts too
    EXPECT_TRUE(w.StatusBar1->isVisible());

    w.MnDisplayButtons->trigger();
    EXPECT_FALSE(w.ToolBar->isVisible());
    w.MnDisplayButtons->trigger();
    EXPECT_TRUE(w.ToolBar->isVisible());
}

TEST_F(MainWindowTest, HintsGoToTheFirstPanel)
{
    TMainFormFm& w = open();
    // The event Qt sends when the pointer rests on a menu item, sent by hand. An empty tip clears
    // the panel; it does not bring the summary back.
    QStatusTipEvent tip(w.FileNewMn->statusTip());
    QApplication::sendEvent(&w, &tip);
    EXPECT_EQ(w.StatusText(), QStringLiteral("Create a new Archive file."));
    QStatusTipEvent none{QString()};
    QApplication::sendEvent(&w, &none);
    EXPECT_EQ(w.StatusText(), QString());
}

TEST_F(MainWindowTest, MenusCarryTheirShortcutsAndHelpContexts)
{
    TMainFormFm& w = open();
    EXPECT_EQ(w.FileNewMn->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(w.FileNewMn->property(TMainFormFm::HelpContextProperty).toInt(), 1012);
    // The space at the end of this text, and of "&View " below, is part of what is expected: the
    // comparison is exact.
    EXPECT_EQ(w.RenameArchive1->statusTip(), QStringLiteral("Rename or move the Open Archive "));
    EXPECT_EQ(w.EditView1->text(), QStringLiteral("&View "));
    EXPECT_EQ(w.QuickStartTutorial1->property(TMainFormFm::HelpContextProperty).toInt(), 1036);
    EXPECT_TRUE(w.SortbyName->isChecked());
    EXPECT_TRUE(w.SaveSettingsonExit1->isChecked());
}

TEST_F(MainWindowTest, ClosingSavesAndDeletesTheTemporaryCopies)
{
    TMainFormFm& w = open();
    w.show();
    writeFile(dir / "view1.txt", "a");
    // One path that does not exist and one listed twice: by the second time view1.txt is already
    // gone. Both deletions fail, and neither may stop the closing or raise a question.
    w.TempFiles << qstr(dir / "view1.txt") << qstr(dir / "already-gone.txt") << qstr(dir / "view1.txt");
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(fs::exists(dir / "view1.txt"));
    EXPECT_TRUE(asked().isEmpty()) << "failed deletions are passed over silently";
    EXPECT_TRUE(fs::exists(iniPath())) << "saved on exit";
}

TEST_F(MainWindowTest, ACloseWhileBusyWaitsForTheCommand)
{
    TMainFormFm& w = open();
    w.show();
    w.EnableControls(false);
    // The close is refused but remembered. Nothing may be saved or hidden while the section is
    // open, even after the event loop has run for a while.
    EXPECT_FALSE(w.close());
    processFor(300);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(fs::exists(iniPath()));
    // Ending the section is enough: the window then closes from the event loop without a second
    // call of close(), which is why events are processed before the checks.
    w.EnableControls(true);
    processFor(400);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(fs::exists(iniPath()));
}

TEST_F(MainWindowTest, PlacementIsSavedWhenTheWindowGoes)
{
    open().show();
    form->setGeometry(50, 60, 500, 400);
    // Destroys the window without close(), so the placement has to be written on this path as
    // well. The old window must be gone before the next open(), which reads the file.
    form.reset();
    const std::string ini = readFile(iniPath());
    EXPECT_NE(ini.find("[Screens]"), std::string::npos) << ini;
    // The last four numbers are edges and not a size: left 50, top 60, right 50 + 500 = 550,
    // bottom 60 + 400 = 460.
    EXPECT_NE(ini.find("MainFormFm=0,1,-1,-1,-1,-1,50,60,550,460"), std::string::npos) << ini;
    TMainFormFm& again = open();
    again.show();
    EXPECT_EQ(again.geometry(), QRect(50, 60, 500, 400));
}

} // namespace
} // namespace quorvane::test
