// The configuration dialog on its own: what it shows for the settings it is given,
// what OK writes back and applies to the engine, what Cancel leaves alone, the password
// edit, stay-on-top and help.

#include "FrmConfiguration.h"
#include "HelpSeam.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

namespace quorvane {

// Readable failures: the fields that matter when two settings differ.
void PrintTo(const TSettings& s, std::ostream* os)
{
    *os << "{level " << s.CompressionLevel << ", temp '" << s.TempFolder.toStdString() << "', onTop " << s.OnTop
        << ", mouse " << s.MouseAction << ", ext '" << s.StoredExt.toStdString() << "', overwrite " << s.Overwrite
        << ", extractPath '" << s.DefaultExtractPath.toStdString() << "', storedFolders " << s.ExtractPath
        << ", method " << s.ExtractMethod << ", confirm " << s.ConfirmRemove << s.ConfirmAdd << s.ConfirmExtract
        << ", add " << s.ClearDisk << s.IncludeHidden << s.MoveFiles << s.StorePath << s.Recurse << ", useTemp "
        << s.UseTempFile << ", closeBrowser " << s.CloseBrowser << ", password length " << s.Password.size() << "}";
}

namespace {

// Gives each test its own settings, engine and main window, and a dialog built on them. A test
// changes settings before calling dialog(), works the controls, and clicks Button2 for OK or
// Button1 for Cancel. It then compares settings and engine with what it expects. The dialog is
// mostly used without being shown; only tests that need keyboard focus show it.
class ConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has no trailing slash, so that confirming leaves it alone and comparisons of whole
        // settings differ only where a test means them to.
        settings.TempFolder = QStringLiteral("/var/tmp");
        // Six characters, which the password test later counts as six asterisks.
        settings.Password = QStringLiteral("secret");
        platform::HelpSeam::setHandler([this](platform::HelpRequest request, int context) {
            // Records only requests for a certain topic. Other kinds of help request are ignored.
            if (request == platform::HelpRequest::Context)
                helpAsked.push_back(context);
        });
    }
    // The handler captures the fixture, so it has to go before the fixture does.
    void TearDown() override { platform::HelpSeam::setHandler(nullptr); }

    // Builds a fresh dialog from the present settings and replaces the one before. A reference
    // from an earlier call is dead afterwards.
    TFrmConfiguration& dialog(bool passwordKept = true)
    {
        form = std::make_unique<TFrmConfiguration>(settings, engine, &mainWindow, passwordKept);
        return *form;
    }

    TSettings settings;
    engine::TZipEngine engine;
    QWidget mainWindow;
    // Declared after settings, engine and mainWindow. Members are destroyed in reverse order, so
    // the dialog goes before the objects it was given.
    std::unique_ptr<TFrmConfiguration> form;
    std::vector<int> helpAsked;
};

// ---- Opening and confirming without a change ----

struct UnchangedCase {
    // Becomes part of the test's name, so it may hold only letters and digits.
    const char* name;
    std::function<void(TSettings&)> stored;     // the setting as the dialog finds it
    // Works on a copy that already has the stored values, so a case names only what OK changes. An
    // empty function means that the settings must come back as they were.
    std::function<void(TSettings&)> expected;   // what OK leaves (applied to the stored settings)
};

class ConfirmUnchangedTest : public ConfigurationTest, public ::testing::WithParamInterface<UnchangedCase> {};

TEST_P(ConfirmUnchangedTest, LeavesSettingsAsTheRulesSay)
{
    const UnchangedCase& c = GetParam();
    c.stored(settings);
    TSettings expected = settings;
    c.expected(expected);
    // OK is clicked with no control touched. Any difference comes from the dialog's own handling
    // of values when it loads or writes them.
    dialog().Button2->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(settings, expected);
}

// The cases after the first two give the rules for values out of range. Compression is held to 0
// to 8, so 9 becomes 8 and -4 becomes 0. Overwrite becomes 2 from either side. The mouse action is
// held to -1 to 2, where -1 means that none is selected. An extract method outside 0 to 2 becomes
// -1. A temporary folder loses a single trailing slash, so "/data/tmp//" keeps one, and the root
// folder keeps its only one.
INSTANTIATE_TEST_SUITE_P(
    Rules, ConfirmUnchangedTest,
    ::testing::Values(
        UnchangedCase{"Defaults", [](TSettings&) {}, [](TSettings&) {}},
        UnchangedCase{"EveryValueUnusual",
                      [](TSettings& s) {
                          s.CompressionLevel = 3;
                          s.ConfirmRemove = s.ConfirmAdd = s.ConfirmExtract = false;
                          s.OnTop = false;
                          s.UseTempFile = true;
                          s.CloseBrowser = true;
                          s.MouseAction = 1;
                          s.ClearDisk = s.IncludeHidden = s.StorePath = false;
                          s.MoveFiles = s.Recurse = true;
                          // A null string compares equal to the empty text that an empty edit
                          // gives back.
                          s.StoredExt = QString();
                          s.Overwrite = 0;
                          s.DefaultExtractPath = QStringLiteral("/home/u/out");
                          s.ExtractPath = true;
                          s.ExtractMethod = 2;
                          // Exactly the longest password the edit accepts, so it has to survive
                          // uncut.
                          s.Password = QString(80, QLatin1Char('p'));
                      },
                      [](TSettings&) {}},
        UnchangedCase{"TempFolderLosesOneTrailingSlash",
                      [](TSettings& s) { s.TempFolder = QStringLiteral("/data/tmp//"); },
                      [](TSettings& s) { s.TempFolder = QStringLiteral("/data/tmp/"); }},
        UnchangedCase{"RootTempFolderStays", [](TSettings& s) { s.TempFolder = QStringLiteral("/"); },
                      [](TSettings&) {}},
        UnchangedCase{"CompressionAboveEight", [](TSettings& s) { s.CompressionLevel = 9; },
                      [](TSettings& s) { s.CompressionLevel = 8; }},
        UnchangedCase{"CompressionBelowZero", [](TSettings& s) { s.CompressionLevel = -4; },
                      [](TSettings& s) { s.CompressionLevel = 0; }},
        UnchangedCase{"OverwriteAboveTwo", [](TSettings& s) { s.Overwrite = 7; },
                      [](TSettings& s) { s.Overwrite = 2; }},
        UnchangedCase{"OverwriteBelowZero", [](TSettings& s) { s.Overwrite = -1; },
                      [](TSettings& s) { s.Overwrite = 2; }},
        UnchangedCase{"MouseActionAboveTwo", [](TSettings& s) { s.MouseAction = 5; },
                      [](TSettings& s) { s.MouseAction = 2; }},
        UnchangedCase{"MouseActionBelowZero", [](TSettings& s) { s.MouseAction = -3; },
                      [](TSettings& s) { s.MouseAction = -1; }},
        UnchangedCase{"ExtractMethodAboveTwo", [](TSettings& s) { s.ExtractMethod = 3; },
                      [](TSettings& s) { s.ExtractMethod = -1; }},
        UnchangedCase{"ExtractMethodBelowZero", [](TSettings& s) { s.ExtractMethod = -2; },
                      [](TSettings& s) { s.ExtractMethod = -1; }}),
    [](const ::testing::TestParamInfo<UnchangedCase>& info) { return std::string(info.param.name); });

// ---- Each check box shows its setting and writes it back, and only it ----

struct CheckCase {
    // The object name under which the check box is found, and also the name of the test.
    const char* control;
    // A pointer to the member, so one test body can read and write whichever setting the case
    // names.
    bool TSettings::*setting;
};

class CheckBoxTest : public ConfigurationTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckBoxTest, ShowsAndWritesItsSetting)
{
    const CheckCase& c = GetParam();
    // Both starting values are tried, each with a new dialog, so a box that ignores its setting
    // cannot pass by luck.
    for (bool value : {false, true}) {
        settings.*c.setting = value;
        auto* box = dialog().findChild<QCheckBox*>(QString::fromLatin1(c.control));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->isChecked(), value);
        TSettings expected = settings;
        // Only this one field is flipped in the copy. Comparing the whole settings afterwards
        // shows that the box wrote its own setting and disturbed no other.
        expected.*c.setting = !value;
        box->setChecked(!value);
        form->Button2->click();
        EXPECT_EQ(settings, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Controls, CheckBoxTest,
    ::testing::Values(CheckCase{"CkBxOnTop", &TSettings::OnTop}, CheckCase{"CkBxUseTemp", &TSettings::UseTempFile},
                      CheckCase{"CkBxRemove", &TSettings::ConfirmRemove}, CheckCase{"CkBxAdd", &TSettings::ConfirmAdd},
                      CheckCase{"CkBxExtract", &TSettings::ConfirmExtract},
                      CheckCase{"CkBxClearDisk", &TSettings::ClearDisk},
                      CheckCase{"CkBxIncludeHidden", &TSettings::IncludeHidden},
                      CheckCase{"CkBxMoveFiles", &TSettings::MoveFiles},
                      CheckCase{"CkBxStorePath", &TSettings::StorePath},
                      CheckCase{"CkBxRecurse", &TSettings::Recurse},
                      CheckCase{"CkBxExtractPath", &TSettings::ExtractPath},
                      CheckCase{"CkBxCloseBrowser", &TSettings::CloseBrowser}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.control); });

// ---- Captions, items and limits ----

TEST_F(ConfigurationTest, TabsCaptionsAndHelpContexts)
{
    TFrmConfiguration& d = dialog();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Quorvane Configuration"));
    // The pages in order with the help topic of each. The topic numbers do not follow the page
    // order, so they have to be paired by page.
    const std::pair<const char*, int> tabs[] = {
        {"Options", 1007}, {"Add Options", 1005}, {"Extract Options", 1006}, {"Password", 1009}, {"Other", 1008}};
    ASSERT_EQ(d.PageControl1->count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(d.PageControl1->tabText(i), QString::fromLatin1(tabs[i].first));
        // A page without the property would give 0 here, and so fail.
        EXPECT_EQ(d.PageControl1->widget(i)->property("HelpContext").toInt(), tabs[i].second) << tabs[i].first;
    }
    EXPECT_EQ(d.PageControl1->currentIndex(), 0);
    // text() returns the caption with its ampersand, so these lines also fix the letter that works
    // with Alt. The blank after "Remove &Files" belongs to the text.
    const std::pair<QCheckBox*, const char*> captions[] = {
        {d.CkBxOnTop, "&Always on Top"},
        {d.CkBxUseTemp, "Use &Temp File during Add and Delete Options"},
        {d.CkBxRemove, "Remove Button Pressed"},
        {d.CkBxAdd, "Add Button Pressed"},
        {d.CkBxExtract, "Extract Button Pressed"},
        {d.CkBxClearDisk, "Clear Disks on Multiple &Disk Archive"},
        {d.CkBxIncludeHidden, "Include &Hidden Files"},
        {d.CkBxMoveFiles, "Remove &Files "},
        {d.CkBxStorePath, "&Store Folder Path in Archive"},
        {d.CkBxRecurse, "&Recurse Folders into Archive"},
        {d.CkBxExtractPath, "Extract Files to &Stored Folder"},
        {d.CkBxCloseBrowser, "Close Archive &Browser after opening an Archive"},
    };
    for (const auto& [box, caption] : captions)
        EXPECT_EQ(box->text(), QString::fromLatin1(caption));
    EXPECT_EQ(d.CmOverwrite->count(), 3);
    EXPECT_EQ(d.CmOverwrite->itemText(0), QStringLiteral("Never Overwrite"));
    EXPECT_EQ(d.CmOverwrite->itemText(1), QStringLiteral("Always Overwrite"));
    EXPECT_EQ(d.CmOverwrite->itemText(2), QStringLiteral("Prompt User"));
    EXPECT_EQ(d.CmExtractMethod->itemText(0), QStringLiteral("Extract All"));
    EXPECT_EQ(d.CmExtractMethod->itemText(1), QStringLiteral("Freshen"));
    EXPECT_EQ(d.CmExtractMethod->itemText(2), QStringLiteral("Update"));
    EXPECT_FALSE(d.CmOverwrite->isEditable());
    EXPECT_EQ(d.RdGrpMouseAction->title(), QStringLiteral("&Mouse Double Click Action:"));
    EXPECT_EQ(d.RdGrpMouseAction->toolTip(),
              QStringLiteral("Select Action for Quorvane to Perform when you Double Click on a File in an Archive"));
    EXPECT_EQ(d.MouseActionItems->button(1)->text(), QStringLiteral("&Extract the File from the Archive"));
    // The same 0 to 8 that an out-of-range compression level is brought into.
    EXPECT_EQ(d.TrackBar1->minimum(), 0);
    EXPECT_EQ(d.TrackBar1->maximum(), 8);
    EXPECT_EQ(d.TrackBar1->tickPosition(), QSlider::TicksBelow);
    d.EdStoredExt->clear();
    // Typed key by key, as a user would, so the edit's own limit stops the text at 255 of the 300
    // characters.
    QTest::keyClicks(d.EdStoredExt, QString(300, QLatin1Char('e')));
    EXPECT_EQ(d.EdStoredExt->text().size(), 255);
    EXPECT_TRUE(d.Button2->isDefault());
    EXPECT_EQ(d.Button3->text(), QStringLiteral("&Help"));
}

TEST_F(ConfigurationTest, TabOrderIsPagesThenOkCancelHelp)
{
    TFrmConfiguration& d = dialog();
    // The focus chain, read from the page area on, with the widgets inside controls left out.
    const QList<QWidget*> expected = {
        d.PageControl1, d.CkBxOnTop, d.CkBxUseTemp, d.EdTempFolder, d.CkBxRemove, d.CkBxAdd, d.CkBxExtract,
        d.TrackBar1, d.CkBxClearDisk, d.CkBxIncludeHidden, d.CkBxMoveFiles, d.CkBxStorePath, d.CkBxRecurse,
        d.EdStoredExt, d.CmOverwrite, d.EdDefaultExtractPath, d.CmExtractMethod, d.CkBxExtractPath, d.EdPassword,
        d.MouseActionItems->button(0), d.MouseActionItems->button(1), d.MouseActionItems->button(2),
        d.CkBxCloseBrowser, d.Button2, d.Button1, d.Button3};
    QList<QWidget*> chain;
    // The chain is a ring, so the walk starts at the page area and ends when it comes round to it
    // again.
    QWidget* w = d.PageControl1;
    do {
        // Skips widgets that are not in the expected list, such as the inner parts of a control. A
        // control missing from the chain leaves the result shorter and fails the comparison below.
        if (expected.contains(w) && !chain.contains(w))
            chain << w;
        w = w->nextInFocusChain();
    } while (w != d.PageControl1);
    EXPECT_EQ(chain, expected);
}

TEST_F(ConfigurationTest, TextsAreCutWhenConfirmed)
{
    TFrmConfiguration& d = dialog();
    // Set directly instead of typed, and checked in the settings after OK, where each of the three
    // must hold 255 of its 300 characters.
    d.EdTempFolder->setText(QString(300, QLatin1Char('t')));
    d.EdDefaultExtractPath->setText(QString(300, QLatin1Char('d')));
    d.EdStoredExt->setText(QString(300, QLatin1Char('e')));
    d.Button2->click();
    EXPECT_EQ(settings.TempFolder.size(), 255);
    EXPECT_EQ(settings.DefaultExtractPath.size(), 255);
    EXPECT_EQ(settings.StoredExt.size(), 255);
}

TEST_F(ConfigurationTest, PasswordIsAsterisksAndAtMostEightyCharacters)
{
    TFrmConfiguration& d = dialog();
    EXPECT_EQ(d.EdPassword->echoMode(), QLineEdit::Password);
    // displayText() gives what is drawn, not the text held. It must be asterisks, one for each
    // character of "secret", whatever mask character the style would use.
    EXPECT_EQ(d.EdPassword->displayText(), QStringLiteral("******"));
    d.EdPassword->clear();
    QTest::keyClicks(d.EdPassword, QString(100, QLatin1Char('x')));
    EXPECT_EQ(d.EdPassword->text().size(), 80);
    d.Button2->click();
    // The same 80 characters must reach both places: the settings as they are stored, and the
    // engine for its next work.
    EXPECT_EQ(settings.Password, QString(80, QLatin1Char('x')));
    EXPECT_EQ(engine.Password, std::string(80, 'x'));
}

TEST_F(ConfigurationTest, PasswordTabSaysWhenThePasswordIsKeptForThisRunOnly)
{
    // isHidden() is asked because the dialog is never shown. isVisible() would be false in both
    // cases and prove nothing. The first dialog is used only within this line, since the next call
    // replaces it.
    EXPECT_TRUE(dialog(true).LblPasswordNotKept->isHidden());
    TFrmConfiguration& d = dialog(false);
    EXPECT_FALSE(d.LblPasswordNotKept->isHidden());
    EXPECT_TRUE(d.LblPasswordNotKept->text().contains(QStringLiteral("this run only")));
}

TEST_F(ConfigurationTest, OkAppliesTheEngineSettingsAtOnce)
{
    TFrmConfiguration& d = dialog();
    // Set to a value other than the one chosen in the list below. If the dialog wrote its choice
    // to the engine, the last checks would notice.
    engine.Overwrite = engine::zowAlways;
    d.TrackBar1->setValue(2);
    d.CkBxClearDisk->setChecked(false);
    d.CkBxUseTemp->setChecked(true);
    // The trailing slash must be gone both in the settings and in the path the engine gets.
    d.EdTempFolder->setText(QStringLiteral("/scratch/"));
    // The capital letter shows that the extension reaches the engine as typed.
    d.EdStoredExt->setText(QStringLiteral(".7Z"));
    d.CkBxRecurse->setChecked(true);
    d.CkBxMoveFiles->setChecked(true);
    d.CkBxIncludeHidden->setChecked(false);
    d.EdPassword->setText(QStringLiteral("new one"));
    d.CmOverwrite->setCurrentIndex(0);
    engine.UsePaths = false;
    d.Button2->click();
    EXPECT_EQ(engine.Compression, 2);
    EXPECT_FALSE(engine.ClearDisks);
    EXPECT_TRUE(engine.UseTempFile);
    EXPECT_EQ(settings.TempFolder, QStringLiteral("/scratch"));
    EXPECT_EQ(engine.TempPath, "/scratch");
    EXPECT_EQ(engine.StoredExtensions, ".7Z");
    EXPECT_TRUE(engine.Recurse);
    EXPECT_TRUE(engine.MoveFiles);
    EXPECT_FALSE(engine.IncludeHiddenFiles);
    // The engine takes the new password from this same OK, without waiting for the next archive to
    // be opened.
    EXPECT_EQ(engine.Password, "new one");
    // Overwrite goes to the engine through the caller, StorePath through Add and Update.
    EXPECT_EQ(settings.Overwrite, 0);
    EXPECT_EQ(engine.Overwrite, engine::zowAlways);
    EXPECT_FALSE(engine.UsePaths);
}

TEST_F(ConfigurationTest, CancelAndCloseChangeNothing)
{
    // The three ways out are the Cancel button, the Escape key and closing the window. The copy is
    // taken anew each time, before the dialog is made.
    for (int way = 0; way < 3; ++way) {
        const TSettings before = settings;
        TFrmConfiguration& d = dialog();
        // Changes one control of each kind, so that a value written too early, while it is being
        // edited, would show in the settings.
        d.TrackBar1->setValue(1);
        d.CkBxOnTop->setChecked(true);
        d.EdPassword->setText(QStringLiteral("other"));
        d.CmOverwrite->setCurrentIndex(1);
        d.MouseActionItems->button(2)->setChecked(true);
        if (way == 0)
            d.Button1->click();
        else if (way == 1)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            d.close();
        EXPECT_EQ(d.result(), QDialog::Rejected) << way;
        EXPECT_EQ(settings, before) << way;
        // The level the engine had from the start, since nothing in this test sets it.
        EXPECT_EQ(engine.Compression, 6);
        // Still empty although the settings hold a password: opening the dialog does not hand the
        // settings to the engine; only OK does.
        EXPECT_TRUE(engine.Password.empty());
        // The box was ticked, but ticking alone must not touch the main window.
        EXPECT_FALSE(mainWindow.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
}

TEST_F(ConfigurationTest, AlwaysOnTopTakesEffectAtOnceBothWays)
{
    // Shown first because Qt hides a visible window when its flags are changed. The visibility
    // checks after each OK make sure that it is shown again.
    mainWindow.show();
    TFrmConfiguration& d = dialog();
    EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    d.CkBxOnTop->setChecked(true);
    d.Button2->click();
    EXPECT_TRUE(mainWindow.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(mainWindow.isVisible());
    // The next opening is on top too.
    TFrmConfiguration& again = dialog();
    EXPECT_TRUE(again.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    again.CkBxOnTop->setChecked(false);
    again.Button2->click();
    EXPECT_FALSE(mainWindow.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST_F(ConfigurationTest, RadioGroupAndListsFollowTheirSettings)
{
    settings.MouseAction = 1;
    settings.Overwrite = 0;
    settings.ExtractMethod = 2;
    settings.CompressionLevel = 4;
    TFrmConfiguration& d = dialog();
    EXPECT_TRUE(d.MouseActionItems->button(1)->isChecked());
    EXPECT_EQ(d.CmOverwrite->currentIndex(), 0);
    EXPECT_EQ(d.CmExtractMethod->currentIndex(), 2);
    EXPECT_EQ(d.TrackBar1->value(), 4);
    // Values that match no item: -1 leaves all three radio buttons unchecked, and 3 lies past the
    // end of the overwrite list, which then has no current item.
    settings.MouseAction = -1;
    settings.Overwrite = 3;
    EXPECT_EQ(dialog().mouseActionIndex(), -1);
    // form is the dialog made by the call just before, so both checks look at the same one.
    EXPECT_EQ(form->CmOverwrite->currentIndex(), -1);
    // A selection made after none was selected is taken.
    form->MouseActionItems->button(0)->setChecked(true);
    form->Button2->click();
    EXPECT_EQ(settings.MouseAction, 0);
    // The overwrite list was left without a selection, and OK turns that into 2, the item "Prompt
    // User".
    EXPECT_EQ(settings.Overwrite, 2);
}

TEST_F(ConfigurationTest, HelpOpensTheConfigurationTopicAndF1TheTabsOwn)
{
    TFrmConfiguration& d = dialog();
    // Asks for the dialog's own topic, 1010, whichever page is in front. It comes first in the
    // record because it is clicked first.
    d.Button3->click();
    // Page 3 is the password page. F1 is then pressed in an edit on it, and the topic must be the
    // page's, 1009, and not the dialog's.
    d.PageControl1->setCurrentIndex(3);
    d.show();
    d.activateWindow();
    // The dialog has to be shown and active here, as the key is to be handled as it would be for a
    // user.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QTest::keyClick(d.EdPassword, Qt::Key_F1);
    EXPECT_EQ(helpAsked, (std::vector<int>{1010, 1009}));
    EXPECT_TRUE(d.isVisible());   // help leaves the dialog open
}

TEST_F(ConfigurationTest, KeyboardTicksStoredFolderOnTheExtractTab)
{
    TFrmConfiguration& d = dialog();
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    // Goes from the first page to the second, then the third. The focus widget is asked for again
    // before each key, because changing the page can move the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(d.PageControl1->currentWidget(), d.TabExtractOptions);
    // A box on the add page has the letter S as well. Its page is hidden now, and a hidden
    // widget's shortcut does not fire, so the key belongs to this page's box alone.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    // A mnemonic clicks its button after a short press animation.
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.CkBxExtractPath->isChecked(); }));
    // Return reaches the default button, Button2, from wherever the focus is, so the whole change
    // is made without the mouse.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(settings.ExtractPath);
}

} // namespace
} // namespace quorvane
