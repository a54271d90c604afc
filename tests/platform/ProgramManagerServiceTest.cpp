// The program manager of this desktop: command texts become a submenu of the applications
// menu with one launcher per item. Checked with real readers: desktop-file-validate,
// GLib's launcher (gio launch, with xdg-open replaced by a recorder of its arguments) and
// the python3-xdg menu parser.

#include "DesktopEntry.h"
#include "ProgramManager.h"
#include "ProgramManagerCommand.h"
#include "ProgramManagerService.h"

#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace quorvane::test {
namespace {

namespace progman = platform::progman;
using platform::ProgramManagerService;

QString qs(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

constexpr const char* kSystemPython = "/usr/bin/python3";   // the one python3-xdg is installed for

// Each test gets its own scratch folder, so the file counts below start from nothing and the
// user's own menus are not touched. Tests follow the service's order of calls: connect(), then a
// CreateGroup text, then AddItem texts, which need a current group.
class ProgramManagerServiceTest : public ::testing::Test {
protected:
    ProgramManagerService::Folders folders() const
    {
        // Neither folder is created here, so the service has to make whatever it needs below them.
        // UnwritableDataFolderMakesNothing relies on this when it puts a plain file at the data
        // path first.
        return {qs(home / "config"), qs(home / "data"), QString()};
    }
    // Every file the service made, relative to the scratch folder.
    QStringList madeFiles() const
    {
        QStringList files;
        // Hidden files are listed too; otherwise a file made from a name like ".hidden" would
        // escape the checks on names and counts.
        QDirIterator it(qs(home.path()), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(qs(home.path())).relativeFilePath(it.next());
        // The directory iterator promises no order, so sorting keeps the result the same from run
        // to run.
        files.sort();
        return files;
    }
    QStringList launchers() const
    {
        // Gives bare file names, and an empty list when the folder was never made, so a test can
        // ask for "no launchers" without checking for the folder first.
        return QDir(qs(home / "data" / "applications")).entryList({QStringLiteral("*.desktop")}, QDir::Files);
    }
    // The arguments GLib starts the launcher's program with (xdg-open replaced by a recorder).
    std::vector<std::string> launchedArguments(const QString& desktopFile)
    {
        const fs::path bin = home / "bin";
        fs::create_directories(bin);
        const fs::path out = home / "argv";
        // HostileNameTest calls this twice in one test. A record left by the first launch would
        // end the wait below at once and be read as the result of the second.
        fs::remove(out);
        // Each argument is written with a NUL after it, the one byte an argument cannot contain,
        // so names with newlines or blanks come back unchanged. The record is written as argv.part
        // and then renamed, so once argv exists it is complete.
        writeFile(bin / "xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > " +
                                        shellQuote(out.string()) + ".part && mv " + shellQuote(out.string()) +
                                        ".part " + shellQuote(out.string()) + "\n");
        // Without the execute bit the PATH search would pass over the recorder and go on to a real
        // xdg-open.
        fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        // The scratch bin folder comes first in PATH so that the recorder is found before an
        // installed xdg-open. The launched program may still be running when gio returns, so the
        // shell polls for the record, at most 100 times 0.05 s, about 5 seconds.
        const CommandResult r = run("PATH=" + shellQuote(bin.string()) + ":$PATH gio launch " +
                                    shellQuote(desktopFile.toStdString()) + " 2>&1; for i in $(seq 1 100); do "
                                    "[ -e " + shellQuote(out.string()) + " ] && break; sleep 0.05; done");
        std::vector<std::string> args;
        if (!fs::exists(out)) {
            // ADD_FAILURE does not leave the function, as ASSERT macros need a void return type.
            // The empty list returned next then stops the caller at its check for one argument.
            ADD_FAILURE() << "the launcher did not run: " << r.output;
            return args;
        }
        const std::string raw = readFile(out);
        std::size_t start = 0;
        // Cuts at each NUL. For "ab\0c\0" the NUL at 2 gives "ab" and moves start to 3, and the
        // NUL at 4 gives "c". An empty argument is kept as an empty string, and a record without
        // bytes means the program got no arguments.
        for (std::size_t i = 0; i < raw.size(); ++i)
            if (raw[i] == '\0') {
                args.push_back(raw.substr(start, i - start));
                start = i + 1;
            }
        return args;
    }

    TempDir home;
};

struct Hostile {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores, as GoogleTest requires.
    const char* label;
    const char* name;   // UTF-8
};

// Every name here must survive several readers in turn: the command text with its brackets, commas
// and line ends, the desktop file with its escapes and percent codes, and a shell if one were
// involved. Names hold no slash, because the test appends them to a folder and expects one file.
// The backslash entry is back\slash\\.txt once the C++ escapes are read.
const Hostile kHostile[] = {
    {"Plain", "readme.txt"},
    {"Blanks", "my  file.txt"},
    {"LeadingBlank", " lead.txt"},
    {"DoubleQuotes", "say \"hi\".txt"},
    {"SingleQuote", "it's.txt"},
    {"Dollar", "$HOME $(id).txt"},
    {"Backquotes", "`touch pwned`.txt"},
    {"Percent", "100% %f %u %%.txt"},
    {"Semicolon", "a; rm -rf ~ ;.txt"},
    {"Backslash", "back\\slash\\\\.txt"},
    {"Newline", "line\nbreak.txt"},
    {"CrLfAndCommand", "a\r\n[CreateGroup(evil)]\r\n.txt"},
    {"ShellMeta", "a|b&c>d<e*f?g#h~i.txt"},
    {"Comma", "a,b.txt"},
    {"Parentheses", "x)](y.txt"},
    {"NonAscii", "r\xc3\xa9sum\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac.txt"},
    {"DashFirst", "-rf"},
};

class HostileNameTest : public ProgramManagerServiceTest, public ::testing::WithParamInterface<Hostile> {};

// Follows one name the whole way: command text, service, launcher file, validator, GLib, and the
// argument the opened program receives. The same name is used for the group, the path and the item
// title, so each place that writes it is tried.
TEST_P(HostileNameTest, LauncherOpensExactlyThatFile)
{
    if (!haveTool("gio") || !haveTool("desktop-file-validate"))
        GTEST_SKIP() << "needs gio and desktop-file-validate";
    const QString name = QString::fromUtf8(GetParam().name);
    const QString path = QStringLiteral("/srv/extracted/") + name;
    ProgramManagerService service(folders());
    ASSERT_TRUE(service.connect());
    ASSERT_TRUE(service.execute(progman::createGroup(QStringLiteral("Group ") + name)));
    // The same path is given in two spellings, as progman::quoted and as progman::argument write
    // it. Both must lead to the same launcher, which the count after the loop confirms.
    for (const QString& commandLine : {progman::quoted(path), progman::argument(path)}) {
        ASSERT_TRUE(service.execute(progman::addItem(commandLine, name))) << commandLine.toStdString();
        // The file name is worked out from the group, the path and the title, not from the command
        // line, so both spellings give one name. It uses the current group's id and therefore has
        // to come after createGroup.
        const QString file = qs(home / "data" / "applications") + QLatin1Char('/') +
                             ProgramManagerService::itemFileName(service.currentGroupId(), path, name);
        ASSERT_TRUE(QFile::exists(file));
        const CommandResult valid = run("desktop-file-validate " + shellQuote(file.toStdString()));
        EXPECT_EQ(valid.exitCode, 0) << valid.output;
        // The output is searched as well, so a reported error fails the test even if the validator
        // exits with 0.
        EXPECT_EQ(valid.output.find("error"), std::string::npos) << valid.output;
        const std::vector<std::string> args = launchedArguments(file);
        // Exactly one argument shows that blanks did not split the path and that nothing was added
        // to it. It has to be an ASSERT because args[0] is read next.
        ASSERT_EQ(args.size(), 1u);
        EXPECT_EQ(args[0], path.toStdString());
    }
    EXPECT_EQ(launchers().size(), 1);   // the same item made twice is one launcher
    // The group's name is as awkward as the item's, so the files that describe the group go
    // through the validator too.
    for (const QString& f : QDir(qs(home / "data" / "desktop-directories")).entryList(QDir::Files)) {
        const CommandResult valid =
            run("desktop-file-validate " + shellQuote((home / "data" / "desktop-directories" / f.toStdString()).string()));
        EXPECT_EQ(valid.exitCode, 0) << valid.output;
    }
    EXPECT_FALSE(fs::exists(home / "pwned"));
}

INSTANTIATE_TEST_SUITE_P(Names, HostileNameTest, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ProgramManagerServiceTest, MenuParserShowsTheGroupWithItsItems)
{
    // The import is tried with the very interpreter that runs the script later, since another
    // python3 on PATH may not have the module.
    if (!fs::exists(kSystemPython) ||
        run(std::string(kSystemPython) + " -c 'import xdg.Menu'").exitCode != 0)
        GTEST_SKIP() << "needs python3-xdg";
    ProgramManagerService service(folders());
    ASSERT_TRUE(service.connect());
    // The command is written out by hand here, line end included, so the parser is also tried on
    // text that did not come from progman::createGroup.
    ASSERT_TRUE(service.execute(QString::fromUtf8("[CreateGroup(My Tools \xc3\xa9)]\r\n")));
    ASSERT_TRUE(service.execute(progman::addItem(progman::quoted(QStringLiteral("/x/a.txt")), QStringLiteral("a.txt"))));
    ASSERT_TRUE(service.execute(progman::addItem(progman::quoted(QStringLiteral("/x/b c.exe")), QStringLiteral("b c.exe"))));
    ASSERT_TRUE(service.execute(progman::addItem(progman::quoted(QStringLiteral("/x/say \"hi\"")), QStringLiteral("say \"hi\""))));
    // A desktop's own applications menu: the standard folders and merge folders.
    writeFile(home / "config" / "menus" / "applications.menu",
              "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
              " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
              "<Menu><Name>Applications</Name><DefaultAppDirs/><DefaultDirectoryDirs/><DefaultMergeDirs/></Menu>\n");
    // Prints one MENU line per submenu and one ITEM line per entry in it, with name and Exec, so
    // the checks below are plain text searches.
    const std::string script =
        "import xdg.Menu\n"
        "m = xdg.Menu.parse()\n"
        "for sub in m.getEntries():\n"
        "    if isinstance(sub, xdg.Menu.Menu):\n"
        "        print('MENU ' + sub.getName())\n"
        "        for e in sub.getEntries():\n"
        "            if isinstance(e, xdg.Menu.MenuEntry):\n"
        "                print('ITEM ' + e.DesktopEntry.getName() + ' | ' + e.DesktopEntry.getExec())\n";
    writeFile(home / "menu.py", script);
    // The system folders point to a path that does not exist, which keeps installed applications
    // and menus out of the result. XDG_MENU_PREFIX is removed because a desktop session may set
    // it, and the parser would then look for a prefixed menu file instead of the applications.menu
    // written above.
    const CommandResult r = run("env -u XDG_MENU_PREFIX XDG_CONFIG_HOME=" + shellQuote((home / "config").string()) +
                                " XDG_CONFIG_DIRS=/nonexistent XDG_DATA_HOME=" + shellQuote((home / "data").string()) +
                                " XDG_DATA_DIRS=/nonexistent " + kSystemPython + " " +
                                shellQuote((home / "menu.py").string()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("MENU My Tools \xc3\xa9\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("ITEM a.txt | xdg-open \"/x/a.txt\""), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("ITEM b c.exe | xdg-open \"/x/b c.exe\""), std::string::npos) << r.output;
    // The expected Exec text has two backslashes before each inner quote: quoting the argument
    // turns " into \", and escaping the value doubles that backslash. The parser is expected to
    // hand the value back as it stands in the file.
    EXPECT_NE(r.output.find("ITEM say \"hi\" | xdg-open \"/x/say \\\\\"hi\\\\\"\""), std::string::npos) << r.output;
}

TEST_F(ProgramManagerServiceTest, GroupNameNeverNamesAFolderOrHiddenFile)
{
    ProgramManagerService service(folders());
    ASSERT_TRUE(service.connect());
    // The first name climbs two levels. From the merge folder or from desktop-directories that
    // still ends inside the scratch folder, where madeFiles() would list the stray file.
    for (const char* name : {"../../evil", ".hidden", "/etc/passwd", "a/b", "..", "."}) {
        ASSERT_TRUE(service.execute(progman::createGroup(QString::fromUtf8(name)))) << name;
        const QString id = service.currentGroupId();
        EXPECT_FALSE(id.contains(QLatin1Char('/'))) << name;
        EXPECT_FALSE(id.startsWith(QLatin1Char('.'))) << name;
    }
    for (const QString& f : madeFiles()) {
        EXPECT_TRUE(f.startsWith(QStringLiteral("config/menus/applications-merged/quorvane-")) ||
                    f.startsWith(QStringLiteral("data/desktop-directories/quorvane-")))
            << f.toStdString();
    }
    // Six groups with two files each, one in the merge folder and one in desktop-directories.
    // Fewer would mean that two names, such as ".." and ".", shared an id and overwrote each
    // other.
    EXPECT_EQ(madeFiles().size(), 12);
}

TEST_F(ProgramManagerServiceTest, RefusesWhatItCannotCarryOut)
{
    ProgramManagerService service(folders());
    ASSERT_TRUE(service.connect());
    // No group yet: an item has nowhere to go.
    EXPECT_FALSE(service.execute(progman::addItem(progman::quoted(QStringLiteral("/x/a")), QStringLiteral("a"))));
    EXPECT_FALSE(service.execute(progman::createGroup(QString())));
    EXPECT_FALSE(service.execute(QStringLiteral("[DeleteGroup(x)]\r\n")));
    EXPECT_FALSE(service.execute(QStringLiteral("[CreateGroup(a,b,c)]\r\n")));
    // From here on a group exists, so the refusals below must come from the item itself and not
    // from the missing group.
    ASSERT_TRUE(service.execute(progman::createGroup(QStringLiteral("G"))));
    // Relative paths, empty names and characters no desktop file can hold.
    EXPECT_FALSE(service.execute(progman::addItem(progman::quoted(QStringLiteral("x/a")), QStringLiteral("a"))));
    EXPECT_FALSE(service.execute(progman::addItem(progman::quoted(QStringLiteral("/x/")), QString())));
    EXPECT_FALSE(service.execute(progman::addItem(progman::quoted(QStringLiteral("/x/a\x01")), QStringLiteral("a"))));
    // A command cut at 255 characters is no command.
    EXPECT_FALSE(service.execute(progman::addItem(progman::quoted(QStringLiteral("/") + QString(260, QLatin1Char('p'))),
                                                  QStringLiteral("p"))));
    // A refusal must also leave no launcher behind, so this covers all the refused items above at
    // once.
    EXPECT_TRUE(launchers().isEmpty());
}

TEST_F(ProgramManagerServiceTest, UnwritableDataFolderMakesNothing)
{
    // A file where the data folder should be: nothing can be made below it (root ignores
    // permission bits, so this is the dependable way to make it unwritable).
    writeFile(home / "data", "not a folder");
    ProgramManagerService service(folders());
    EXPECT_FALSE(service.connect());
    QStringList made = madeFiles();
    // Takes out the file the test itself put there. The config folder could still be written, so a
    // menu file made before the failure was noticed would remain in this list.
    made.removeAll(QStringLiteral("data"));
    EXPECT_TRUE(made.isEmpty()) << made.join(QLatin1Char(' ')).toStdString();
}

TEST_F(ProgramManagerServiceTest, MergeFolderFollowsTheMenuPrefix)
{
    ProgramManagerService::Folders f = folders();
    // The prefix brings its own dash and goes straight before the folder name: "gnome-" gives
    // gnome-applications-merged.
    f.menuPrefix = QStringLiteral("gnome-");
    EXPECT_EQ(f.mergeFolder(), qs(home / "config" / "menus" / "gnome-applications-merged"));
}

TEST(ProgramManagerClient, TextsGoToTheInstalledHandlerExactly)
{
    QStringList sent;
    // The handler is static state that outlives pm, and this one refers to the local list. It
    // therefore has to be removed before the test ends, which also lets the next test reach the
    // real service.
    platform::ProgramManager::setHandler([&](const QString& text) {
        sent << text;
        return true;
    });
    platform::ProgramManager pm;
    EXPECT_TRUE(pm.execute(QStringLiteral("[CreateGroup(x)]\r\n")));
    pm.close();
    platform::ProgramManager::setHandler(nullptr);
    // Compares the whole list: the text arrives once, with its line end, and close() sends nothing
    // of its own.
    EXPECT_EQ(sent, QStringList{QStringLiteral("[CreateGroup(x)]\r\n")});
}

TEST(ProgramManagerClient, UnreachableServiceIsNotSent)
{
    TempDir home;
    writeFile(home / "data", "not a folder");
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    // Both variables are set before pm is made, so whichever step of the client looks up the
    // folders finds the scratch ones.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((home / "data").string()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((home / "config").string()));
    platform::ProgramManager pm;
    EXPECT_FALSE(pm.execute(QStringLiteral("[CreateGroup(x)]\r\n")));
    qputenv("XDG_DATA_HOME", savedData);
    qputenv("XDG_CONFIG_HOME", savedConfig);
    // qgetenv gives a null array for a variable that was not set. Putting that back would leave
    // the variable set but empty, so it is removed instead.
    if (savedData.isNull())
        qunsetenv("XDG_DATA_HOME");
    if (savedConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
}

struct EscapeCase {
    const char* label;
    const char* in;
    const char* out;
};

class ExecQuotingTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(ExecQuotingTest, ValueAsWritten)
{
    namespace de = platform::desktop_entry;
    // Two layers in a fixed order: execLine quotes the argument, then escapeValue escapes the
    // finished line for the file. A single backslash becomes two in the first layer and four in
    // the second.
    EXPECT_EQ(de::escapeValue(de::execLine(QStringLiteral("xdg-open"), {QString::fromUtf8(GetParam().in)})).toStdString(),
              GetParam().out);
}

// The expected texts are C++ literals, so four backslashes in the source are two in the file. The
// percent sign is doubled because a single one starts a field code in Exec, and a newline or tab
// ends up as \n or \t to keep the value on one line.
INSTANTIATE_TEST_SUITE_P(
    Rules, ExecQuotingTest,
    ::testing::Values(EscapeCase{"Plain", "/a/b", "xdg-open \"/a/b\""},
                      EscapeCase{"Quote", "/a\"b", "xdg-open \"/a\\\\\"b\""},
                      EscapeCase{"Backslash", "/a\\b", "xdg-open \"/a\\\\\\\\b\""},
                      EscapeCase{"DollarBackquote", "/$x`y`", "xdg-open \"/\\\\$x\\\\`y\\\\`\""},
                      EscapeCase{"Percent", "/100%", "xdg-open \"/100%%\""},
                      EscapeCase{"Newline", "/a\nb", "xdg-open \"/a\\nb\""},
                      EscapeCase{"Tab", "/a\tb", "xdg-open \"/a\\tb\""}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace quorvane::test
