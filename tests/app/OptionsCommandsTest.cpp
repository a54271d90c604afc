// The commands that open the configuration, archive information and comment dialogs,
// and the window's first-start size.

#include "MainWindowFixture.h"

#include "FrmArchiveInfo.h"
#include "FrmConfiguration.h"
#include "SpeedButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include <functional>

namespace quorvane::test {
namespace {

// Fires the window's configuration, information and comment commands and works their dialogs from
// a prompt script, so none waits for a user. A test opens the window, installs its lambda with
// onDialog and then fires the command; the lambda gets the dialog, sets or reads its widgets and
// returns the dialog's result. What the command did is then checked in the settings, the engine
// object or the archive on disk. Where dialogsShown is checked, it proves that the lambda ran,
// since its expectations would otherwise be skipped silently. The last test uses no dialog and
// measures the toolbar and the list's header.
class OptionsCommandsTest : public MainWindowTest {
protected:
    // Every dialog the commands show is handed to `use` instead of running modally.
    void onDialog(std::function<int(QDialog*)> use)
    {
        platform::Prompts::setScript([this, use](const platform::PromptRequest& request) {
            platform::PromptReply reply;
            // Other kinds of request get a default reply and are not counted, so dialogsShown
            // stays at 1 even if a command also raises a message.
            if (request.kind == platform::RequestKind::Dialog) {
                ++dialogsShown;
                reply.dialogResult = use(request.dialog);
            }
            return reply;
        });
    }
    int dialogsShown = 0;
};

TEST_F(OptionsCommandsTest, ConfigurationOkChangesTheSettingsAndTheOverwritePolicy)
{
    TMainFormFm& w = open();
    onDialog([](QDialog* dialog) {
        auto* d = qobject_cast<TFrmConfiguration*>(dialog);
        EXPECT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Quorvane Configuration"));
        d->CmOverwrite->setCurrentIndex(1);
        d->CkBxExtractPath->setChecked(true);
        // The dialog is not run modally, so the click only sets its result, which the next line
        // hands back in place of what exec would return.
        d->Button2->click();
        return d->result();
    });
    w.Configuration1->trigger();
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_EQ(w.Settings.Overwrite, 1);
    EXPECT_TRUE(w.Settings.ExtractPath);
    EXPECT_EQ(w.MainXz.Overwrite, engine::zowAlways);
}

TEST_F(OptionsCommandsTest, ConfigurationCancelAppliesTheUnchangedOverwriteSettingAgain)
{
    TMainFormFm& w = open();
    const TSettings before = w.Settings;
    // Differs from the zowAsk expected at the end, so the test fails if the command leaves the
    // engine's policy alone after Cancel.
    w.MainXz.Overwrite = engine::zowNever;   // as left by something else
    onDialog([](QDialog* dialog) {
        auto* d = qobject_cast<TFrmConfiguration*>(dialog);
        // Both edits must be lost: index 1 would show up in the settings, and the slider's 0 in
        // the engine's Compression, which has to stay at 6.
        d->CmOverwrite->setCurrentIndex(1);
        d->TrackBar1->setValue(0);
        d->Button1->click();
        return d->result();
    });
    w.show();                  // the toolbar works once the window is shown
    w.ToolButton10->click();   // the toolbar's Configure
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_EQ(w.Settings, before);
    EXPECT_EQ(w.MainXz.Overwrite, engine::zowAsk);
    EXPECT_EQ(w.MainXz.Compression, 6);
}

TEST_F(OptionsCommandsTest, ConfigurationSaysThePasswordIsKeptForThisRunOnlyWithoutASecretService)
{
    TMainFormFm& w = open();   // the fixture points the session bus nowhere
    bool noteShown = false;
    onDialog([&](QDialog* dialog) {
        // The dialog is never shown here, so isVisible would be false for any label in it;
        // isHidden tells whether the label itself was hidden.
        noteShown = !qobject_cast<TFrmConfiguration*>(dialog)->LblPasswordNotKept->isHidden();
        return 0;
    });
    w.Configuration1Click();
    EXPECT_TRUE(noteShown);
}

TEST_F(OptionsCommandsTest, InformationShowsTheOpenArchiveWithTheHourglassOnlyWhileGathering)
{
    TMainFormFm& w = open();
    w.OpenZipFile(qstr(makeZip("info.zip", 25)));
    ASSERT_EQ(w.ListModel->rowCount(), 25);
    onDialog([](QDialog* dialog) {
        auto* d = qobject_cast<TFrmArchiveInfo*>(dialog);
        EXPECT_TRUE(d);
        EXPECT_EQ(d->Tag, TFrmArchiveInfo::InformationMode);
        EXPECT_EQ(d->Label8->text(), QStringLiteral("25"));
        EXPECT_TRUE(d->Label6->toolTip().contains(QStringLiteral("/info.zip")));
        // Checked here and again after the command: the wait cursor must be gone before the dialog
        // is read, and none may be left on the stack afterwards.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        return 1;
    });
    w.ArchiveInformation1->trigger();
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The dialog's totals come from the listing: they are the sums of every entry's
// statistics as the engine reports them one index at a time.
TEST_F(OptionsCommandsTest, InformationTotalsAreTheSumsOfEveryEntrysStatistics)
{
    TMainFormFm& w = open();
    w.OpenZipFile(qstr(makeZip("sums.zip", 300)));
    int64_t size = 0, packed = 0;
    engine::TZipFileStats stats;
    for (int i = 0; i < w.ListModel->rowCount(); ++i) {
        ASSERT_TRUE(w.MainXz.GetEntryStats(i, stats));
        size += stats.UncompressedSize;
        packed += stats.CompressedSize;
    }
    // Guards the comparison below: without it, two sums of zero would agree with totals that were
    // never filled in.
    ASSERT_GT(size, packed);
    QString shown;
    onDialog([&](QDialog* dialog) {
        shown = qobject_cast<TFrmArchiveInfo*>(dialog)->Label9->text();
        return 1;
    });
    w.ArchiveInformation1Click();
    EXPECT_EQ(w.TotalSize, size);
    EXPECT_EQ(w.TotalPacked, packed);
    // The expected text is made by the dialog's own functions, so this checks the totals it was
    // given, not the formula or the wording.
    EXPECT_EQ(shown, TFrmArchiveInfo::CompressionText(TFrmArchiveInfo::Compression(packed, size)));
}

TEST_F(OptionsCommandsTest, AddCommentWritesTheEditedComment)
{
    TMainFormFm& w = open();
    const fs::path zip = makeZip("comment.zip", 2);
    w.OpenZipFile(qstr(zip));
    onDialog([](QDialog* dialog) {
        auto* d = qobject_cast<TFrmArchiveInfo*>(dialog);
        EXPECT_EQ(d->Tag, TFrmArchiveInfo::CommentMode);
        d->show();   // as exec would
        EXPECT_TRUE(d->EdComment->isVisible());
        d->EdComment->setText(QStringLiteral("a comment from the window"));
        d->Button1->click();
        return d->result();
    });
    w.AddComment1->trigger();
    EXPECT_EQ(dialogsShown, 1);
    // The comment is read back by another program, which proves that it reached the file and not
    // just the window.
    const CommandResult r = run("unzip -z " + shellQuote(zip.string()));
    EXPECT_NE(r.output.find("a comment from the window"), std::string::npos) << r.output;
}

TEST_F(OptionsCommandsTest, FirstStartIsWideEnoughForTheToolbarAndPathFillsTheList)
{
    TMainFormFm& w = open();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_GE(w.width(), w.ToolBar->sizeHint().width());
    // A tool bar that is too narrow hides the buttons that do not fit, so one hidden button is
    // enough to fail.
    for (TSpeedButton* b : w.ToolBar->findChildren<TSpeedButton*>())
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString() << " is in the overflow";
    QHeaderView* header = w.ListView->horizontalHeader();
    EXPECT_EQ(header->length(), w.ListView->viewport()->width());
    // The equal lengths above would also hold if another column took the spare room, so the Path
    // section is measured by itself.
    EXPECT_GT(header->sectionSize(lcPath), 90);
}

} // namespace
} // namespace quorvane::test
