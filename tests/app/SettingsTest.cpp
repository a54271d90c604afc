// Loading and saving the settings file: defaults, every malformed-value rule, the
// order of the keys, the password kept out of the file, and a failing write.

#include "MainWindowFixture.h"

#include "IniFile.h"
#include "StatusBar.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QTableView>
#include <QToolBar>

namespace quorvane::test {
namespace {

using platform::BoxKind;

// Adjacent literals join without a line break, so the value stays on one line of the settings
// file. It is longer than the 255 characters that loading keeps of LastDirectory.
const char* const kLongText =
    "dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd"
    "dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd"
    "dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd";   // 300 characters

// No settings are written before open(), so every value checked here comes from the program
// itself.
TEST_F(MainWindowTest, FirstRunUsesTheDefaults)
{
    TMainFormFm& w = open();
    w.show();
    EXPECT_TRUE(w.ToolBar->isVisible());
    EXPECT_TRUE(w.MnTextLabels->isChecked());
    EXPECT_EQ(w.SpdBtnNew->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_TRUE(w.MnStatusbar->isChecked());
    // The designed widths, made for an 8-point font, grow with the desktop's font.
    const double scale = TMainFormFm::ColumnScale(w.ListView->fontMetrics());
    // The scale may enlarge the designed widths but never shrink them.
    EXPECT_GE(scale, 1.0);
    const int widths[] = {90, 70, 70, 60, 60, 38, 90};
    const QFontMetrics font = w.ListView->fontMetrics();
    // The loop leaves out column 6, which stretches with the window and so has only a lower bound,
    // checked after it.
    for (int c = 0; c < 6; ++c) {
        // Adding 0.5 before the cast rounds to the nearest pixel. At a scale of 1.25, 90 becomes
        // 112.5 and then 113, where a bare cast would give 112.
        int width = int(widths[c] * scale + 0.5);
        // These two columns take the larger of the scaled width and the width of 1073741824 as
        // NumberForm writes it, plus 14 pixels, so the expected value depends on the font in two
        // ways.
        if (c == lcSize || c == lcPacked)   // wide enough for a gigabyte
            width = qMax(width, font.horizontalAdvance(TMainFormFm::NumberForm(1073741824)) + 14);
        EXPECT_EQ(w.ListView->horizontalHeader()->sectionSize(c), width) << c;
    }
    EXPECT_GE(w.ListView->horizontalHeader()->sectionSize(6), int(widths[6] * scale + 0.5));   // Path fills the rest
    EXPECT_TRUE(w.SortbyName->isChecked());
    const TSettings& s = w.Settings;
    EXPECT_EQ(s.CompressionLevel, 6);
    EXPECT_TRUE(s.ConfirmAdd && s.ConfirmExtract && s.ConfirmRemove);
    EXPECT_EQ(s.Overwrite, 2);
    // The setting is a number and the engine has its own enumeration; 2 must arrive there as
    // zowAsk.
    EXPECT_EQ(w.MainXz.Overwrite, engine::zowAsk);
    QString tmp = QDir::tempPath();
    // The program drops one trailing slash from the folder, so the expected value does the same.
    // The size check keeps a bare "/" from becoming an empty path.
    if (tmp.size() > 1 && tmp.endsWith(QLatin1Char('/')))
        tmp.chop(1);
    EXPECT_EQ(s.TempFolder, tmp);
    EXPECT_EQ(w.MainXz.TempPath, tmp.toStdString());
    EXPECT_EQ(w.MainXz.Compression, 6);
    EXPECT_TRUE(w.MainXz.ClearDisks);
    EXPECT_TRUE(w.MainXz.IncludeHiddenFiles);
    EXPECT_FALSE(w.MainXz.UseTempFile);
    EXPECT_EQ(w.MainXz.StoredExtensions, ".ZIP;.LZH;.ARC;.ARJ;.ZOO");
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    // A start without settings must not raise any message or question.
    EXPECT_TRUE(asked().isEmpty());
}

// One malformed or unusual value each: what is loaded, and what the next save writes.
struct ValueCase {
    const char* key;
    const char* value;
    // Runs after loading and before the save, so it sees the loaded state alone.
    std::function<void(TMainFormFm&)> check;
    const char* savedLine;   // nullptr: not checked
};

// GoogleTest builds a new fixture object for each row of the table, so the rows can stand in any
// order.
class SettingsValueTest : public MainWindowTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(SettingsValueTest, LoadsAndSavesBack)
{
    const ValueCase& c = GetParam();
    writeIni(std::string("[Settings]\n") + c.key + "=" + c.value + "\n");
    TMainFormFm& w = open();
    c.check(w);
    // The save goes through the same window that loaded the value, so the line found in the file
    // shows whether loading corrected the value or kept it as typed.
    if (c.savedLine) {
        w.SaveSettingsNow1Click();
        const std::string ini = readFile(iniPath());
        // The line breaks on both sides make this a match of the whole line: "Overwrite=2" would
        // not be satisfied by "Overwrite=20", and "StoredExt=" passes only with an empty value.
        EXPECT_NE(ini.find(std::string("\n") + c.savedLine + "\n"), std::string::npos) << ini;
    }
}

// Loading follows a few rules. Text that is no number gives the default, so "fast" becomes 6,
// while "$A" and "0x3" are read as hexadecimal 10 and 3. A switch set to 2 counts as on and is
// saved as 1. Overwrite -1 is replaced by 2 in the file as well, but 7 stays in the file and only
// the engine falls back to asking.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsValueTest,
    ::testing::Values(
        ValueCase{"CompressionLevel", "fast", [](TMainFormFm& w) { EXPECT_EQ(w.MainXz.Compression, 6); },
                  "CompressionLevel=6"},
        ValueCase{"CompressionLevel", "$A", [](TMainFormFm& w) { EXPECT_EQ(w.Settings.CompressionLevel, 10); },
                  nullptr},
        ValueCase{"CompressionLevel", "0x3", [](TMainFormFm& w) { EXPECT_EQ(w.MainXz.Compression, 3); }, nullptr},
        ValueCase{"ConfirmAdd", "2", [](TMainFormFm& w) { EXPECT_TRUE(w.Settings.ConfirmAdd); }, "ConfirmAdd=1"},
        ValueCase{"ConfirmAdd", "yes", [](TMainFormFm& w) { EXPECT_TRUE(w.Settings.ConfirmAdd); }, "ConfirmAdd=1"},
        ValueCase{"ConfirmAdd", "0", [](TMainFormFm& w) { EXPECT_FALSE(w.Settings.ConfirmAdd); }, "ConfirmAdd=0"},
        ValueCase{"Overwrite", "-1", [](TMainFormFm& w) { EXPECT_EQ(w.MainXz.Overwrite, engine::zowAsk); },
                  "Overwrite=2"},
        ValueCase{"Overwrite", "7", [](TMainFormFm& w) { EXPECT_EQ(w.MainXz.Overwrite, engine::zowAsk); },
                  "Overwrite=7"},
        ValueCase{"Overwrite", "0", [](TMainFormFm& w) { EXPECT_EQ(w.MainXz.Overwrite, engine::zowNever); },
                  "Overwrite=0"},
        ValueCase{"Overwrite", "1", [](TMainFormFm& w) { EXPECT_EQ(w.MainXz.Overwrite, engine::zowAlways); },
                  "Overwrite=1"},
        ValueCase{"ActiveColumn", "9",
                  [](TMainFormFm& w) {
                      // Columns run from 0 to 6, so 9 names none. The number is kept and saved
                      // again, while the sort menu falls back to Name.
                      EXPECT_EQ(w.Settings.ActiveColumn, 9);
                      EXPECT_TRUE(w.SortbyName->isChecked());
                  },
                  "ActiveColumn=9"},
        ValueCase{"ActiveColumn", "4", [](TMainFormFm& w) { EXPECT_TRUE(w.SortbyPackedSize->isChecked()); },
                  "ActiveColumn=4"},
        ValueCase{"StoredExt", "", [](TMainFormFm& w) { EXPECT_EQ(w.MainXz.StoredExtensions, ""); }, "StoredExt="},
        ValueCase{"TempFolder", "/data/tmp/",
                  [](TMainFormFm& w) {
                      // Just one trailing slash is removed, in the setting and in the engine's
                      // copy alike. The next two rows mark the limits: "/data/tmp//" keeps one
                      // slash, and "/" stays whole.
                      EXPECT_EQ(w.Settings.TempFolder, QStringLiteral("/data/tmp"));
                      EXPECT_EQ(w.MainXz.TempPath, "/data/tmp");
                  },
                  "TempFolder=/data/tmp"},
        ValueCase{"TempFolder", "/data/tmp//", [](TMainFormFm& w) { EXPECT_EQ(w.MainXz.TempPath, "/data/tmp/"); },
                  "TempFolder=/data/tmp/"},
        ValueCase{"TempFolder", "/", [](TMainFormFm& w) { EXPECT_EQ(w.MainXz.TempPath, "/"); }, "TempFolder=/"},
        ValueCase{"LastDirectory", kLongText,
                  [](TMainFormFm& w) { EXPECT_EQ(w.Settings.LastDirectory.size(), 255); }, nullptr},
        ValueCase{"Toolbar", "0",
                  [](TMainFormFm& w) {
                      // A child widget of a window not yet shown reports itself invisible, so
                      // without show() the toolbar check below would pass even if the setting were
                      // ignored.
                      w.show();
                      EXPECT_FALSE(w.MnDisplayButtons->isChecked());
                      EXPECT_FALSE(w.ToolBar->isVisible());
                  },
                  "Toolbar=0"},
        ValueCase{"StatusBar", "0",
                  [](TMainFormFm& w) {
                      w.show();
                      EXPECT_FALSE(w.MnStatusbar->isChecked());
                      EXPECT_FALSE(w.StatusBar1->isVisible());
                  },
                  "StatusBar=0"},
        ValueCase{"TextLabels", "0",
                  [](TMainFormFm& w) {
                      EXPECT_FALSE(w.MnTextLabels->isChecked());
                      w.show();
                      EXPECT_EQ(w.SpdBtnNew->toolButtonStyle(), Qt::ToolButtonIconOnly);
                  },
                  "TextLabels=0"},
        ValueCase{"OnTop", "1", [](TMainFormFm& w) { EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint); },
                  "OnTop=1"},
        ValueCase{"UseTempFile", "1", [](TMainFormFm& w) { EXPECT_TRUE(w.MainXz.UseTempFile); }, "UseTempFile=1"}));

TEST_F(MainWindowTest, SaveWritesEveryKeyInOrder)
{
    TMainFormFm& w = open();
    // An unset LastDirectory is not written at all, so it needs a value here for its key to appear
    // in the list below.
    w.Settings.LastDirectory = QStringLiteral("/home/u/zips");
    // Path normally takes the remaining width; a fixed 123 gives the last line of the section a
    // known value.
    w.ListView->horizontalHeader()->resizeSection(6, 123);
    w.SaveSettingsNow1Click();
    const std::string ini = readFile(iniPath());
    // Most entries end at the equals sign and leave the value open. "Password=\n" also demands
    // that the value is empty.
    const char* const order[] = {
        "[Settings]",       "CompressionLevel=", "ConfirmRemove=", "ConfirmExtract=", "ConfirmAdd=",
        "TempFolder=",      "OnTop=",            "UseTempFile=",   "Password=\n",     "CloseBrowser=",
        "MouseAction=",     "ClearDisk=",        "IncludeHidden=", "MoveFiles=",      "StorePath=",
        "Recurse=",         "StoredExt=",        "Overwrite=",     "DefaultExtractPath=", "ExtractPath=",
        "LastDirectory=/home/u/zips", "ExtractMethod=", "ActiveColumn=", "StatusBar=", "TextLabels=",
        "Toolbar=",
    };
    size_t at = 0;
    for (const char* key : order) {
        // Each search starts at the previous match, so a key that occurs only further up is not
        // found. The assertion ends the test there, because later positions would mean nothing.
        const size_t found = ini.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " after position " << at << " in\n" << ini;
        at = found;
    }
    // The whole section is built as one string, so the heading and its seven keys must follow one
    // another with nothing between them. The six widths are read from the header because they vary
    // with the font.
    std::string columns = "[Columns]\n";
    const char* const keys[] = {"Name", "Date", "Time", "Size", "Packed", "Ratio"};
    for (int c = 0; c < 6; ++c)
        columns += std::string(keys[c]) + "=" + std::to_string(w.ListView->horizontalHeader()->sectionSize(c)) + "\n";
    EXPECT_NE(ini.find(columns + "Path=123\n"), std::string::npos) << ini;
}

// Values that differ from the defaults are saved by one window and read by a second one, so a key
// that was lost would show up as its default.
TEST_F(MainWindowTest, RoundTrip)
{
    {
        TMainFormFm& w = open();
        TSettings& s = w.Settings;
        s.CompressionLevel = 2;
        s.ConfirmRemove = false;
        s.UseTempFile = true;
        s.MouseAction = 2;
        s.StoredExt = QStringLiteral(".7Z;.ZIP");
        s.Overwrite = 1;
        s.ExtractMethod = 2;
        s.LastDirectory = QStringLiteral("/home/u");
        s.Password = QStringLiteral("open sesame");
        // The sort column and the text labels are changed through their handlers instead of the
        // settings, which checks that what the user does in the window reaches the file too.
        w.ListViewColumnClick(lcRatio);
        w.MnTextLabelsClick();
        w.ListView->horizontalHeader()->resizeSection(0, 150);
        w.SaveSettingsNow1Click();
        // Destroys the first window, so the next open() has to load everything again. The
        // references w and s end with this block because they would dangle after it.
        form.reset();
    }
    TMainFormFm& w = open();
    const TSettings& s = w.Settings;
    EXPECT_EQ(s.CompressionLevel, 2);
    EXPECT_EQ(w.MainXz.Compression, 2);
    EXPECT_FALSE(s.ConfirmRemove);
    EXPECT_TRUE(w.MainXz.UseTempFile);
    EXPECT_EQ(s.MouseAction, 2);
    EXPECT_EQ(w.MainXz.StoredExtensions, ".7Z;.ZIP");
    EXPECT_EQ(w.MainXz.Overwrite, engine::zowAlways);
    EXPECT_EQ(s.ExtractMethod, 2);
    EXPECT_EQ(s.LastDirectory, QStringLiteral("/home/u"));
    EXPECT_EQ(s.ActiveColumn, lcRatio);
    EXPECT_TRUE(w.SortbyRatio->isChecked());
    EXPECT_FALSE(w.MnTextLabels->isChecked());
    EXPECT_EQ(w.ListView->horizontalHeader()->sectionSize(0), 150);
    // The password came back from the store (here the in-memory one), never from the file.
    EXPECT_EQ(s.Password, QStringLiteral("open sesame"));
    EXPECT_EQ(w.MainXz.Password, "open sesame");
    // Searches for the password itself and not for its key, so it must not appear under any key or
    // in any section.
    EXPECT_EQ(readFile(iniPath()).find("open sesame"), std::string::npos);
}

// Without a Secret Service to take it, a password left in the file stays there (it
// would otherwise be stored nowhere); PasswordMendTest covers a keyring that takes it.
TEST_F(MainWindowTest, WithoutASecretServiceAPasswordLeftInTheFileStaysThere)
{
    writeIni("[Settings]\nPassword=plain text\n");
    TMainFormFm& w = open();
    EXPECT_EQ(w.Settings.Password, QStringLiteral("plain text"));
    EXPECT_EQ(w.MainXz.Password, "plain text");
    w.SaveSettingsNow1Click();
    EXPECT_NE(readFile(iniPath()).find("\nPassword=plain text\n"), std::string::npos);
    // The second window can know the password only by reading it again, which shows that the saved
    // line is still usable.
    form.reset();
    EXPECT_EQ(open().Settings.Password, QStringLiteral("plain text"));
}

// Clearing counts as a change by the user, so the old key is emptied, whereas an unchanged
// password stays in the file when no service can take it.
TEST_F(MainWindowTest, AClearedPasswordEmptiesTheFileEvenWithoutASecretService)
{
    writeIni("[Settings]\nPassword=plain text\n");
    TMainFormFm& w = open();
    w.Settings.Password.clear();
    w.SaveSettingsNow1Click();
    EXPECT_EQ(readFile(iniPath()).find("plain text"), std::string::npos);
}

TEST_F(MainWindowTest, SavingOnExitFollowsItsMenuItem)
{
    {
        TMainFormFm& w = open();
        // The item starts checked, and trigger() toggles it as a click would.
        w.SaveSettingsonExit1->trigger();   // unchecked
        EXPECT_FALSE(w.SaveSettingsonExit1->isChecked());
        // This save obeys the menu item and so must write nothing. The absent file also shows that
        // opening the window does not create one. SaveSettingsNow1Click writes whatever the item
        // says.
        w.SaveSettings(&w);
        EXPECT_FALSE(fs::exists(iniPath()));
        w.SaveSettingsNow1Click();
        EXPECT_TRUE(fs::exists(iniPath()));
    }
    const std::string ini = readFile(iniPath());
    EXPECT_EQ(ini.find("LastDirectory"), std::string::npos) << "never set, never written";
}

TEST_F(MainWindowTest, SavingKeepsWhatOthersWrote)
{
    // The file mixes a comment, two foreign sections and an unknown key with one key the program
    // does know. Saving has to change the file in place, since writing it anew from the settings
    // would lose the rest.
    writeIni("; kept comment\n[OpenedFiles]\nMRU1=/a.zip\n[Screens]\nFrmBrowse=0,1,-1,-1,-1,-1,1,2,3,4\n"
             "[Settings]\nLastDirectory=/old\nUnknownKey=stays\n");
    TMainFormFm& w = open();
    w.SaveSettingsNow1Click();
    const std::string ini = readFile(iniPath());
    for (const char* line : {"; kept comment", "MRU1=/a.zip", "FrmBrowse=0,1,-1,-1,-1,-1,1,2,3,4",
                             "LastDirectory=/old", "UnknownKey=stays"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << "\n" << ini;
}

TEST_F(MainWindowTest, AFailedWriteStopsTheSaveWithAnError)
{
    TMainFormFm& w = open();
    // Made after open(), so loading is not affected. A folder cannot be opened for writing even by
    // root, which removing write permission would not ensure.
    fs::create_directories(iniPath());   // a folder where the file should be: every write fails
    w.SaveSettingsNow1Click();
    // One message and no more: the save ends at the first write that fails instead of reporting
    // each key in turn.
    ASSERT_EQ(asked().size(), 1);
    EXPECT_EQ(asked()[0].box, BoxKind::Error);
    EXPECT_EQ(asked()[0].text, QStringLiteral("Unable to write to QUORVANE.INI"));
}

} // namespace
} // namespace quorvane::test
