// The program group dialog: its defaults, the command texts it sends (read through the
// program manager's seam), and the launchers the real service makes from hostile names.

#include "FrmCreateGroup.h"
#include "HelpSeam.h"
#include "ProgramManager.h"
#include "Prompts.h"
#include "Settings.h"
#include "ZipEngine.h"

#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace quorvane::test {
namespace {

// The path's bytes are read as UTF-8, so expected texts built with this match the QString values
// that the dialog sends.
QString qs(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

// An archive whose entries carry the given names (UTF-8), each holding its own name.
void makeZip(const fs::path& path, const std::vector<std::string>& names)
{
    // Each name ends in a NUL rather than a newline or comma, because the tests use names holding
    // both. {"a", "b"} becomes a, NUL, b, NUL; the script's split then yields a trailing empty
    // string, which [:-1] drops, leaving two names.
    std::string list;
    for (const std::string& n : names)
        list += n + '\0';
    // The names go through a file beside the archive, so quotes, line breaks and backticks in them
    // never pass through the shell. The side file stays there, in the same folder as the archive.
    writeFile(path.string() + ".names", list);
    const CommandResult r =
        run("python3 -c " +
            shellQuote("import zipfile,sys\n"
                       "names=open(sys.argv[2],'rb').read().decode().split('\\0')[:-1]\n"
                       "with zipfile.ZipFile(sys.argv[1],'w') as z:\n"
                       "  for n in names: z.writestr(n, n)\n") +
            " " + shellQuote(path.string()) + " " + shellQuote(path.string() + ".names"));
    // An ASSERT in a helper returns only from the helper. After a failure here the calling test
    // still runs on, without a usable archive, so its later failures follow from this one.
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

class FrmCreateGroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Prompts::clearAsked();
        // The reply is a default-built one whatever is asked, so tests check which prompts came up
        // instead of steering the dialog through its answers.
        platform::Prompts::setScript([](const platform::PromptRequest&) { return platform::PromptReply{}; });
        // The text is recorded before the answer is given, so sent also holds what was offered to
        // an unreachable service. serviceReachable is read at each call, which lets a test change
        // it after SetUp.
        platform::ProgramManager::setHandler([this](const QString& text) {
            sent << text;
            return serviceReachable;
        });
        zip.OnReplace = [](engine::TZipEngine&, engine::TZipReplace&) {};
        // Collects the names the engine reports as skipped. Entries left out through
        // FilesToProcess are not reported here, as LaunchersOnlyForFilesTheExtractionWrote shows.
        zip.OnSkippingFile = [this](engine::TZipEngine&, const engine::TZipSkipping& s) { skipped.push_back(s.FileName); };
    }
    void TearDown() override
    {
        // The handler is set through a static call and captures this, so it has to be taken off
        // before the fixture is destroyed; otherwise a later send would call into a dead object.
        platform::ProgramManager::setHandler(nullptr);
        platform::Prompts::setScript(nullptr);
        platform::Prompts::clearAsked();
    }

    // Each call builds a new dialog over the same zip and settings, so a test can change a setting
    // and ask for another one. The callbacks capture the fixture, so the dialog must not outlive
    // the test body.
    std::unique_ptr<TFrmCreateGroup> dialog()
    {
        TCreateGroupHost host;
        host.MainXz = &zip;
        host.Settings = &settings;
        host.EditSelectAllMnClick = [this] { ++selectAll; };
        host.ExtractFiles = [this](const QString& folder) {
            extractedTo << folder;
            // An empty list means the whole archive: ThreeEntriesFlat leaves it empty and gets all
            // three files. These properties must be in place before Extract, which takes its
            // folder, path mode and overwrite mode from them.
            zip.FilesToProcess = onlyThese;   // the rows the quick filter leaves, when set
            zip.ExtractDirectory = folder.toStdString();
            // Read at the moment of extraction. False drops the stored folders, so sub/notes.hlp
            // is written as notes.hlp; true keeps them below the chosen folder.
            zip.UsePaths = settings.ExtractPath;
            zip.Overwrite = engine::zowAlways;
            zip.Extract(0);
        };
        return std::make_unique<TFrmCreateGroup>(host);
    }
    // Leaves out the CreateGroup text and keeps the order of sending, so tests can check the first
    // and last launcher by position.
    QStringList itemTexts() const
    {
        QStringList items;
        for (const QString& t : sent)
            if (t.startsWith(QStringLiteral("[AddItem(")))
                items << t;
        return items;
    }

    // Declared first and therefore destroyed last: the engine, which may have worked on files in
    // this folder, is gone before the folder object is.
    TempDir dir;
    engine::TZipEngine zip;
    TSettings settings;
    QStringList sent;
    QStringList extractedTo;
    std::vector<std::string> skipped;
    std::vector<std::string> onlyThese;
    int selectAll = 0;
    bool serviceReachable = true;
};

// One row of the defaults table. The label becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct DefaultsCase {
    const char* label;
    const char* zipFileName;
    const char* defaultExtractPath;   // "" : the current folder
    const char* folder;               // expected; "@" stands for the current folder
    const char* group;
};

class DefaultsTest : public FrmCreateGroupTest, public ::testing::WithParamInterface<DefaultsCase> {};

TEST_P(DefaultsTest, Fields)
{
    zip.ZipFileName = GetParam().zipFileName;
    settings.DefaultExtractPath = QString::fromUtf8(GetParam().defaultExtractPath);
    auto d = dialog();
    QString folder = QString::fromUtf8(GetParam().folder);
    // The current folder is known only when the test runs, so the table holds a placeholder. With
    // /work as the current folder, "@/TOOLS" becomes "/work/TOOLS".
    folder.replace(QLatin1Char('@'), QDir::currentPath());
    EXPECT_EQ(d->Edit1->text(), folder);
    EXPECT_EQ(d->Edit2->text(), QString::fromUtf8(GetParam().group));
}

INSTANTIATE_TEST_SUITE_P(
    Archives, DefaultsTest,
    ::testing::Values(DefaultsCase{"DefaultExtractPath", "/zips/TOOLS.ZIP", "/temp", "/temp/TOOLS", "TOOLS"},
                      DefaultsCase{"CurrentFolder", "/zips/TOOLS.ZIP", "", "@/TOOLS", "TOOLS"},
                      DefaultsCase{"FirstDotEndsTheBaseName", "/zips/MY.BACKUP.ZIP", "/temp", "/temp/MY", "MY"},
                      DefaultsCase{"NoDotTakesTheWholeName", "/zips/TOOLS", "/temp", "/temp/TOOLS", "TOOLS"},
                      DefaultsCase{"DotInFolderOnly", "/zi.ps/TOOLS", "/temp", "/temp/TOOLS", "TOOLS"},
                      DefaultsCase{"TrailingSlash", "/zips/a.zip", "/temp/", "/temp/a", "a"},
                      DefaultsCase{"NonAscii", "/zips/r\xc3\xa9sum\xc3\xa9.zip", "/t", "/t/r\xc3\xa9sum\xc3\xa9",
                                   "r\xc3\xa9sum\xc3\xa9"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(FrmCreateGroupTest, TextsAndPlaces)
{
    zip.ZipFileName = "/zips/TOOLS.ZIP";
    auto d = dialog();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Create Program Group"));
    // Only the opening of the long explanation is pinned; the rest of the label may change without
    // failing this test.
    EXPECT_TRUE(d->Label3->text().startsWith(QStringLiteral("This option will extract all files within this archive "
                                                            "to the selected directory.  It will")));
    EXPECT_EQ(d->Label1->text(), QStringLiteral("Extract to Folder:"));
    EXPECT_EQ(d->Label2->text(), QStringLiteral("Program Group Name:"));
    EXPECT_EQ(d->BtnOk->text(), QStringLiteral("OK"));
    EXPECT_TRUE(d->BtnOk->isDefault());
    EXPECT_EQ(d->BtnCancel->text(), QStringLiteral("Cancel"));
    // Tab order: Edit1, Edit2, OK, Cancel.
    QList<QWidget*> tabOrder;
    // Qt's focus chain is a ring holding all the window's widgets, labels included. The walk
    // therefore keeps those that Tab can reach and stops on coming back to Edit1; the check sits
    // at the end of the loop because the start is also the end.
    QWidget* w = d->Edit1;
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            tabOrder << w;
        w = w->nextInFocusChain();
    } while (w != d->Edit1);
    EXPECT_EQ(tabOrder, (QList<QWidget*>{d->Edit1, d->Edit2, d->BtnOk, d->BtnCancel}));
    EXPECT_FALSE(d->windowFlags() & Qt::WindowStaysOnTopHint);
    settings.OnTop = true;
    // The flag is checked on a second dialog, built after the setting was changed.
    EXPECT_TRUE(dialog()->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(FrmCreateGroupTest, HelpKeyOpensItsTopic)
{
    // Starts at a value other than the expected topic, so a key press that opens no help fails the
    // test.
    int context = -1;
    // The handler refers to a local variable, so it is removed again before the test returns. No
    // ASSERT may stand between the two calls, or an early return would leave it in place.
    platform::HelpSeam::setHandler([&](platform::HelpRequest, int c) { context = c; });
    auto d = dialog();
    d->show();
    d->activateWindow();
    QApplication::setActiveWindow(d.get());
    // The key is sent to the edit field rather than to the dialog, which covers F1 pressed while
    // typing.
    QTest::keyClick(d->Edit1, Qt::Key_F1);
    platform::HelpSeam::setHandler(nullptr);
    EXPECT_EQ(context, 1013);
}

TEST_F(FrmCreateGroupTest, ThreeEntriesFlat)
{
    makeZip(dir / "TOOLS.ZIP", {"a.txt", "b.exe", "sub/notes.hlp"});
    zip.ZipFileName = (dir / "TOOLS.ZIP").string();
    settings.DefaultExtractPath = qs(dir.path());
    auto d = dialog();
    d->BtnOkClick();
    const QString folder = qs(dir / "TOOLS");
    EXPECT_EQ(extractedTo, QStringList{folder});
    EXPECT_EQ(selectAll, 1);
    // The group must come before its items, and the items follow archive order. Each text is one
    // bracketed command ended by CR LF. In flat mode the path stands in quotes, and the label
    // after the comma is the bare file name.
    EXPECT_EQ(sent, (QStringList{QStringLiteral("[CreateGroup(TOOLS)]\r\n"),
                                 "[AddItem(\"" + folder + "/a.txt\",a.txt)]\r\n",
                                 "[AddItem(\"" + folder + "/b.exe\",b.exe)]\r\n",
                                 "[AddItem(\"" + folder + "/notes.hlp\",notes.hlp)]\r\n"}));
    EXPECT_TRUE(fs::exists(dir / "TOOLS" / "notes.hlp"));
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_TRUE(platform::Prompts::asked().isEmpty());
}

TEST_F(FrmCreateGroupTest, WithStoredFoldersTheCommandLineIsBare)
{
    makeZip(dir / "TOOLS.ZIP", {"DOCS/README.TXT"});
    zip.ZipFileName = (dir / "TOOLS.ZIP").string();
    settings.DefaultExtractPath = qs(dir.path());
    settings.ExtractPath = true;
    dialog()->BtnOkClick();
    // With stored folders kept, the path is sent without quotes, and the label is still only the
    // last part: DOCS/README.TXT is labelled README.TXT.
    EXPECT_EQ(itemTexts(), QStringList{"[AddItem(" + qs(dir / "TOOLS") + "/DOCS/README.TXT,README.TXT)]\r\n"});
    EXPECT_TRUE(fs::exists(dir / "TOOLS" / "DOCS" / "README.TXT"));
}

TEST_F(FrmCreateGroupTest, NameStoredWithBackslashesNamesTheFileWhereItWasExtracted)
{
    // The C++ escape puts one real backslash into the entry name. Extraction takes it as a folder
    // separator, so the launcher's path has to use the converted form to point at a file that
    // exists.
    makeZip(dir / "TOOLS.ZIP", {"DOCS\\README.TXT"});
    zip.ZipFileName = (dir / "TOOLS.ZIP").string();
    settings.DefaultExtractPath = qs(dir.path());
    settings.ExtractPath = true;
    dialog()->BtnOkClick();
    EXPECT_EQ(itemTexts(), QStringList{"[AddItem(" + qs(dir / "TOOLS") + "/DOCS/README.TXT,README.TXT)]\r\n"});
    EXPECT_TRUE(fs::exists(dir / "TOOLS" / "DOCS" / "README.TXT"));
}

TEST_F(FrmCreateGroupTest, SixtyEntriesGetFiftyOneIcons)
{
    std::vector<std::string> names;
    // Counts down so that archive order and name order differ: sorting by name would put f0.txt
    // first, not f59.txt.
    for (int i = 59; i >= 0; --i)   // archive order is not name order
        names.push_back("f" + std::to_string(i) + ".txt");
    makeZip(dir / "many.zip", names);
    zip.ZipFileName = (dir / "many.zip").string();
    settings.DefaultExtractPath = qs(dir.path());
    dialog()->BtnOkClick();
    const QStringList items = itemTexts();
    // The limit lets 51 items through, so the entries from f59 down to f9 get one (59 - 9 + 1 =
    // 51) and f8 to f0 get none.
    ASSERT_EQ(items.size(), 51);
    EXPECT_TRUE(items.first().endsWith(QStringLiteral(",f59.txt)]\r\n")));
    EXPECT_TRUE(items.last().endsWith(QStringLiteral(",f9.txt)]\r\n")));
}

TEST_F(FrmCreateGroupTest, EmptyFolderFieldExtractsIntoTheCurrentFolder)
{
    makeZip(dir / "a.zip", {"x.txt"});
    zip.ZipFileName = (dir / "a.zip").string();
    // The current folder belongs to the whole process, so it is put back before the checks; a
    // failing check then cannot leave later tests running in a temporary folder.
    const QString saved = QDir::currentPath();
    fs::create_directory(dir / "cwd");
    QDir::setCurrent(qs(dir / "cwd"));
    auto d = dialog();
    d->Edit1->clear();
    d->BtnOkClick();
    QDir::setCurrent(saved);
    EXPECT_EQ(extractedTo, QStringList{qs(dir / "cwd")});
    EXPECT_TRUE(fs::exists(dir / "cwd" / "x.txt"));
}

TEST_F(FrmCreateGroupTest, RelativeFolderIsMadeWholeForTheLaunchers)
{
    makeZip(dir / "a.zip", {"x.txt"});
    zip.ZipFileName = (dir / "a.zip").string();
    const QString saved = QDir::currentPath();
    QDir::setCurrent(qs(dir.path()));
    auto d = dialog();
    d->Edit1->setText(QStringLiteral("out"));
    d->BtnOkClick();
    // Restored only after the click, because the relative "out" is resolved against the current
    // folder while the dialog works.
    QDir::setCurrent(saved);
    EXPECT_EQ(itemTexts(), QStringList{"[AddItem(\"" + qs(dir / "out") + "/x.txt\",x.txt)]\r\n"});
}

TEST_F(FrmCreateGroupTest, CancelAndEscapeDoNothing)
{
    makeZip(dir / "a.zip", {"x.txt"});
    zip.ZipFileName = (dir / "a.zip").string();
    auto d = dialog();
    d->BtnCancel->click();
    EXPECT_EQ(d->result(), QDialog::Rejected);
    auto e = dialog();
    e->show();
    // This dialog is shown first, so finding it hidden afterwards proves that the key closed it.
    QTest::keyClick(e.get(), Qt::Key_Escape);
    EXPECT_FALSE(e->isVisible());
    EXPECT_TRUE(extractedTo.isEmpty());
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(selectAll, 0);
}

TEST_F(FrmCreateGroupTest, UnreachableServiceSaysSoAndStillTriesTheItems)
{
    makeZip(dir / "a.zip", {"x.txt", "y.txt"});
    zip.ZipFileName = (dir / "a.zip").string();
    settings.DefaultExtractPath = qs(dir.path());
    serviceReachable = false;
    dialog()->BtnOkClick();
    // An ASSERT rather than an EXPECT, because first() below needs a non-empty list. Three texts
    // fail here, one group and two items, yet there is a single message.
    ASSERT_EQ(platform::Prompts::asked().size(), 1);
    EXPECT_EQ(platform::Prompts::asked().first().text, QStringLiteral("Unable to create group."));
    EXPECT_EQ(platform::Prompts::asked().first().box, platform::BoxKind::Information);
    EXPECT_EQ(platform::Prompts::asked().first().buttons, platform::BoxButtons::Ok);
    EXPECT_EQ(itemTexts().size(), 2);
}

TEST_F(FrmCreateGroupTest, UnreadableArchiveSendsOnlyTheGroup)
{
    writeFile(dir / "bad.zip", "not an archive at all, not at all");
    zip.ZipFileName = (dir / "bad.zip").string();
    settings.DefaultExtractPath = qs(dir.path());
    dialog()->BtnOkClick();
    // The group is sent even though no entry can be read, and its name still comes from the file
    // name: bad.zip gives bad.
    EXPECT_EQ(sent, QStringList{QStringLiteral("[CreateGroup(bad)]\r\n")});
}

TEST_F(FrmCreateGroupTest, EntryThatClimbsOutOfTheFolderGetsNoIcon)
{
    // With stored folders kept, the first entry would resolve to a place beside the folder "a"
    // instead of inside it. The entry after it must still be handled.
    makeZip(dir / "a.zip", {"../outside.txt", "ok.txt"});
    zip.ZipFileName = (dir / "a.zip").string();
    settings.DefaultExtractPath = qs(dir.path());
    settings.ExtractPath = true;
    dialog()->BtnOkClick();
    EXPECT_EQ(itemTexts(), QStringList{"[AddItem(" + qs(dir / "a") + "/ok.txt,ok.txt)]\r\n"});
}


// ---- What cannot be made is told ----

struct GroupNameCase {
    const char* label;
    const char* name;
    const char* problem;
};

// GoogleTest finds this by the type's namespace and uses it to print the parameter. Without it,
// the raw fields would go to the output, including control characters and a name of 300 letters.
void PrintTo(const GroupNameCase& c, std::ostream* os)
{
    *os << c.label;
}

// Must stay above the table: objects in one source file are initialised in order, and the table
// keeps a pointer into this string.
const std::string kLongName(300, 'g');

// Covers three reasons for refusal. Blanks alone count as no name, and a control character is
// refused at the end of a name as well as at its start.
const GroupNameCase kRefusedNames[] = {
    {"Empty", "", "Type a name for the program group."},
    {"BlanksOnly", "   ", "Type a name for the program group."},
    {"ControlCharacter", "tools\x01", "The program group name cannot hold control characters."},
    {"Escape", "\x1b[2Jtools", "The program group name cannot hold control characters."},
    {"ThreeHundredCharacters", kLongName.c_str(), "The program group name is too long."},
};

class RefusedGroupName : public FrmCreateGroupTest, public ::testing::WithParamInterface<GroupNameCase> {};

TEST_P(RefusedGroupName, IsToldBeforeAnythingIsExtractedAndTheDialogStays)
{
    makeZip(dir / "a.zip", {"x.txt"});
    zip.ZipFileName = (dir / "a.zip").string();
    settings.DefaultExtractPath = qs(dir.path());
    auto d = dialog();
    // Shown so that isVisible() after the click tells whether the dialog stayed open.
    d->show();
    d->Edit2->setText(QString::fromUtf8(GetParam().name));
    d->BtnOkClick();
    ASSERT_EQ(platform::Prompts::asked().size(), 1);
    EXPECT_EQ(platform::Prompts::asked().first().text, QString::fromUtf8(GetParam().problem));
    EXPECT_EQ(platform::Prompts::asked().first().box, platform::BoxKind::Error);
    EXPECT_TRUE(extractedTo.isEmpty());
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(selectAll, 0);
    EXPECT_TRUE(d->isVisible());
    EXPECT_NE(d->result(), QDialog::Accepted);
}

INSTANTIATE_TEST_SUITE_P(Names, RefusedGroupName, ::testing::ValuesIn(kRefusedNames),
                         [](const ::testing::TestParamInfo<GroupNameCase>& info) { return info.param.label; });

// Launchers only for the files this extraction wrote: not for entries the engine
// refused, nor for rows the quick filter left out, even when a file of that name is
// there from before.
TEST_F(FrmCreateGroupTest, LaunchersOnlyForFilesTheExtractionWrote)
{
    // Four entries for four outcomes: ../outside.txt is selected but refused by the engine,
    // one.txt is not selected and never written, two.txt is selected and written, and three.txt is
    // not selected but already on disk. Only two.txt earns a launcher.
    makeZip(dir / "a.zip", {"../outside.txt", "one.txt", "two.txt", "three.txt"});
    zip.ZipFileName = (dir / "a.zip").string();
    settings.DefaultExtractPath = qs(dir.path());
    fs::create_directories(dir / "a");
    writeFile(dir / "a" / "three.txt", "from before");
    // Lies exactly where ../outside.txt would resolve to from the folder "a", so a mere check that
    // the file exists would wrongly give that entry a launcher.
    writeFile(dir / "outside.txt", "not the archive's");
    onlyThese = {"../outside.txt", "two.txt"};
    dialog()->BtnOkClick();
    EXPECT_EQ(itemTexts(), QStringList{"[AddItem(\"" + qs(dir / "a") + "/two.txt\",two.txt)]\r\n"});
    EXPECT_FALSE(fs::exists(dir / "a" / "one.txt"));
    EXPECT_EQ(skipped, std::vector<std::string>{"../outside.txt"});
    EXPECT_TRUE(platform::Prompts::asked().isEmpty());
}

TEST_F(FrmCreateGroupTest, AFileWhosePathIsTooLongForALauncherIsTold)
{
    // 244 characters in all, which stays below the usual limit of 255 bytes for one file name, so
    // the file can be extracted; the launcher's own limit is what it exceeds once the folder is
    // added.
    const std::string longName = std::string(240, 'n') + ".txt";
    makeZip(dir / "a.zip", {"short.txt", longName});
    zip.ZipFileName = (dir / "a.zip").string();
    settings.DefaultExtractPath = qs(dir.path());
    dialog()->BtnOkClick();
    EXPECT_EQ(itemTexts(), QStringList{"[AddItem(\"" + qs(dir / "a") + "/short.txt\",short.txt)]\r\n"});
    // The file is kept although it gets no launcher: only the icon is given up.
    EXPECT_TRUE(fs::exists(dir / "a" / longName));
    ASSERT_EQ(platform::Prompts::asked().size(), 1);
    EXPECT_EQ(platform::Prompts::asked().first().text,
              "No launcher could be made for these files:\n" + QString::fromStdString(longName) +
                  " (its path is too long for a launcher)");
}

// ---- With the real program manager of this desktop ----

class RealServiceTest : public FrmCreateGroupTest {
protected:
    // The base class comes first because it installs the recording handler, which is then taken
    // off so that the texts reach the real service. As a result sent stays empty in these tests,
    // and they check the files written instead.
    void SetUp() override
    {
        FrmCreateGroupTest::SetUp();
        platform::ProgramManager::setHandler(nullptr);
        // The old values are saved before any is changed. The new ones point into the temporary
        // folder, so the menu of the user running the tests is left alone.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_MENU_PREFIX"})
            m_saved.emplace_back(name, qgetenv(name));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((dir / "config").string()));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((dir / "data").string()));
        // A desktop session may set this prefix, which changes the name of the menu file; without
        // it the result does not depend on the session.
        qunsetenv("XDG_MENU_PREFIX");
    }
    void TearDown() override
    {
        // A null value marks a variable that was not set at all. It is removed again rather than
        // set to an empty text, which programs may treat differently.
        for (const auto& [name, value] : m_saved)
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        FrmCreateGroupTest::TearDown();
    }
    // Hidden files are listed too, so leftovers under a dotted name would be counted. A folder
    // that does not exist gives an empty list, not an error.
    QStringList filesUnder(const fs::path& folder) const
    {
        QStringList files;
        QDirIterator it(qs(folder), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }

private:
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

TEST_F(RealServiceTest, HostileNamesGiveLaunchersOfExactlyTheirFiles)
{
    if (!haveTool("gio") || !haveTool("desktop-file-validate"))
        GTEST_SKIP() << "needs gio and desktop-file-validate";
    // Each name strains a different layer: quotes, dollar signs and backticks the shell's rules,
    // percent signs the launcher's field codes, line breaks its line format, and commas and
    // brackets the command text. The last one contains a complete AddItem command, which must
    // remain part of a name.
    const std::vector<std::string> names = {
        "my file.txt",  "say \"hi\".txt", "it's.txt",          "$HOME.txt",      "`touch pwned`.txt",
        "100% %f.txt",  "a;b.txt",        "back\\slash.txt",   "line\nbreak.txt", "a,b).txt",
        "r\xc3\xa9sum\xc3\xa9.txt",       "x)]\r\n[AddItem(\"/bin/sh\",sh)]"};
    makeZip(dir / "hostile.zip", names);
    zip.ZipFileName = (dir / "hostile.zip").string();
    settings.DefaultExtractPath = qs(dir.path());
    // Runs twice over the same group, first flat and then with folders, so the second pass also
    // meets launchers that already exist.
    for (const bool withFolders : {false, true}) {
        settings.ExtractPath = withFolders;
        dialog()->BtnOkClick();
        EXPECT_TRUE(platform::Prompts::asked().isEmpty());
    }
    // Each launcher runs xdg-open (here a recorder) with one extracted file, whole.
    const fs::path bin = dir / "bin";
    fs::create_directories(bin);
    // Writes its first argument to the file named by RECORD with no line break added, so a path
    // that itself contains one comes back exactly.
    writeFile(bin / "xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"$RECORD\"\n");
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const QStringList launchers = filesUnder(dir / "data" / "applications");
    std::set<std::string> opened;
    for (const QString& launcher : launchers) {
        const CommandResult valid = run("desktop-file-validate " + shellQuote(launcher.toStdString()));
        EXPECT_EQ(valid.exitCode, 0) << valid.output;
        const fs::path record = dir / "record";
        // Removed before each launch, so the wait below cannot be satisfied by the previous
        // launcher's record.
        fs::remove(record);
        // The recorder's folder is put first on PATH so that it is found before the real xdg-open.
        // The launched program may still be running when gio returns, hence the wait of up to 100
        // rounds of 0.05 seconds, about 5 seconds.
        run("RECORD=" + shellQuote(record.string()) + " PATH=" + shellQuote(bin.string()) +
            ":$PATH gio launch " + shellQuote(launcher.toStdString()) + "; for i in $(seq 1 100); do [ -e " +
            shellQuote(record.string()) + " ] && break; sleep 0.05; done");
        ASSERT_TRUE(fs::exists(record)) << launcher.toStdString();
        const std::string path = readFile(record);
        opened.insert(path);
        ASSERT_TRUE(fs::is_regular_file(path)) << path;
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the path begins with the extraction folder.
        EXPECT_EQ(path.rfind((dir / "hostile").string() + "/", 0), 0u) << path;
        const std::string name = path.substr(path.rfind('/') + 1);
        const std::string content = readFile(path);   // each file holds its entry's name
        // Compares only the end, because the content is the full entry name while the file may
        // carry just its last part: back\slash.txt extracted flat is the file slash.txt, and the
        // last 9 characters match. The min keeps the start position from wrapping below zero when
        // the content is shorter than the name.
        EXPECT_EQ(content.substr(content.size() - std::min(content.size(), name.size())), name) << path;
    }
    // Every name once; the two with folders in them ("/", and "\\" which extraction takes
    // as a folder too) twice, flat and in their folders: the other launchers were made
    // twice and replaced in place.
    EXPECT_EQ(opened.size(), names.size() + 2);
    // Ten of the twelve names give one launcher and two give two, so 10 + 4 = 14. With as many
    // distinct paths opened as there are launchers, no two of them open the same file.
    EXPECT_EQ(launchers.size(), int(names.size() + 2));
    for (const QString& f : filesUnder(dir / "data" / "desktop-directories")) {
        const CommandResult valid = run("desktop-file-validate " + shellQuote(f.toStdString()));
        EXPECT_EQ(valid.exitCode, 0) << valid.output;
    }
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST_F(RealServiceTest, UnwritableDataFolderGivesTheMessageAndNoHalfMadeGroup)
{
    makeZip(dir / "a.zip", {"x.txt"});
    zip.ZipFileName = (dir / "a.zip").string();
    settings.DefaultExtractPath = qs(dir.path());
    // A plain file at the data folder's path makes creating anything below it fail, even for a
    // user whom folder permissions would not stop.
    writeFile(dir / "data", "a file where the data folder should be");
    dialog()->BtnOkClick();
    ASSERT_EQ(platform::Prompts::asked().size(), 1);
    EXPECT_EQ(platform::Prompts::asked().first().text, QStringLiteral("Unable to create group."));
    // Nothing may remain on the configuration side either, so a failed group leaves no menu entry
    // pointing at missing data.
    EXPECT_TRUE(filesUnder(dir / "config").isEmpty());
    EXPECT_TRUE(fs::is_regular_file(dir / "data"));
}

TEST_F(RealServiceTest, AGroupAndItemsTheMenuRefusesAreTold)
{
    makeZip(dir / "a.zip", {"ok.txt", "bell\x07.txt"});
    zip.ZipFileName = (dir / "a.zip").string();
    settings.DefaultExtractPath = qs(dir.path());
    dialog()->BtnOkClick();
    EXPECT_EQ(filesUnder(dir / "data" / "applications").size(), 1);
    ASSERT_EQ(platform::Prompts::asked().size(), 1);
    // The control character is shown as ^G, so the message holds no raw one. The refused file is
    // named together with its reason, while ok.txt still gets its launcher.
    EXPECT_EQ(platform::Prompts::asked().first().text,
              QStringLiteral("No launcher could be made for these files:\nbell^G.txt (the menu did not take it)"));
}

} // namespace
} // namespace quorvane::test
