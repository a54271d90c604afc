/*
 * Runs TIniFile against real files in a temporary folder and checks both the values it reads and
 * the exact bytes it leaves on disk. A test puts text in place with writeFile, or lets the first
 * write create the file, and then reads or writes through one or more objects on the same path.
 * Expected contents are mostly compared as whole texts, so line ends, blanks and the order of
 * lines count. The last part sends a table of awkward values through a write and a read back, then
 * counts lines and section headers in the raw file.
 */
#include "IniFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using quorvane::IniWriteError;
using quorvane::TIniFile;
using quorvane::test::readFile;
using quorvane::test::TempDir;
using quorvane::test::writeFile;
namespace fs = std::filesystem;

class IniFileTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for every test, so no test finds a file left by another.
    TempDir dir;
    std::string path() const { return (dir / "test.ini").string(); }
    // Returns a new object on each call, so a read through ini() depends on the file and not on
    // members of an object used earlier.
    TIniFile ini() const { return TIniFile(QString::fromStdString(path())); }
};

TEST_F(IniFileTest, ReadsStringsMatchingSectionsAndKeysWithoutCase)
{
    // TempFolder stands in two sections with different values, so a lookup that ignored the
    // section would show. The Spaced line has blanks on both sides of key and value, and all of
    // them are dropped on reading.
    writeFile(path(), "; comment\n[Settings]\nTempFolder=/tmp/x\nEmpty=\n  Spaced  =  value  \n[other]\nTempFolder=no\n");
    EXPECT_EQ(ini().ReadString("settings", "TEMPFOLDER", "def"), "/tmp/x");
    EXPECT_EQ(ini().ReadString("Settings", "Empty", "def"), "");          // present but empty: not the default
    EXPECT_EQ(ini().ReadString("Settings", "Missing", "def"), "def");
    EXPECT_EQ(ini().ReadString("Missing", "TempFolder", "def"), "def");
    EXPECT_EQ(ini().ReadString("Settings", "spaced", "def"), "value");
    EXPECT_EQ(ini().ReadString("Other", "TempFolder", "def"), "no");
}

TEST_F(IniFileTest, MissingFileGivesDefaults)
{
    EXPECT_EQ(ini().ReadString("S", "K", "d"), "d");
    EXPECT_EQ(ini().ReadInteger("S", "K", 6), 6);
    EXPECT_TRUE(ini().ReadBool("S", "K", true));
}

TEST_F(IniFileTest, LongTextsAreCutTo1023Characters)
{
    writeFile(path(), "[S]\nK=" + std::string(2000, 'a') + "\n");
    EXPECT_EQ(ini().ReadString("S", "K", "").size(), 1023);
}

struct IntegerCase {
    const char* value;
    int expected;
};

TEST_F(IniFileTest, IntegersInDecimalOrHexElseTheDefault)
{
    // Hex may fill all 32 bits and wraps to a signed number, so $FFFFFFFF is -1, while decimal
    // 2147483648 is out of range and gives the default. No valid row yields 99, which makes the
    // default recognisable.
    const IntegerCase cases[] = {
        {"12", 12},     {"-3", -3},         {"+4", 4},        {"$1F", 31},     {"0x1f", 31},
        {"0X10", 16},   {"$FFFFFFFF", -1},  {"fast", 99},     {"", 99},        {"12a", 99},
        {"0x", 99},     {"$", 99},          {"2147483648", 99}, {"-2147483648", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        writeFile(path(), std::string("[S]\nK=") + c.value + "\n");
        EXPECT_EQ(ini().ReadInteger("S", "K", 99), c.expected) << '"' << c.value << '"';
    }
}

TEST_F(IniFileTest, BooleansAreIntegersNotZero)
{
    // With the default true, the row "0" proves that the stored value was used. "yes" would pass
    // either way, hence its second read with the default false.
    const std::pair<const char*, bool> cases[] = {{"1", true}, {"0", false}, {"2", true}, {"yes", true}, {"-1", true}};
    for (const auto& [value, expected] : cases) {
        writeFile(path(), std::string("[S]\nK=") + value + "\n");
        EXPECT_EQ(ini().ReadBool("S", "K", true), expected) << value;
        if (std::string(value) == "yes") {   // not a number: the default decides
            EXPECT_FALSE(ini().ReadBool("S", "K", false));
        }
    }
}

TEST_F(IniFileTest, WritingOneKeyKeepsEveryOtherLineByteForByte)
{
    // Only the text after the equals sign may change. The key keeps its spelling, its indent and
    // the blank before "=", although the call names it in lower case, and the CR LF ends stay.
    const std::string before =
        "; my notes\r\n[Screens]\r\nMainFormFm=0,1\r\n\r\n[Settings]\r\nConfirmAdd=1\r\nodd line without equals\r\n"
        "  TempFolder = /old  \r\n[Extra]\r\nX=y\r\n";
    writeFile(path(), before);
    auto file = ini();
    file.WriteString("SETTINGS", "tempfolder", "/new");
    EXPECT_EQ(readFile(path()),
              "; my notes\r\n[Screens]\r\nMainFormFm=0,1\r\n\r\n[Settings]\r\nConfirmAdd=1\r\nodd line without equals\r\n"
              "  TempFolder =/new\r\n[Extra]\r\nX=y\r\n");
}

TEST_F(IniFileTest, NewKeysJoinTheirSectionAndNewSectionsGoAtTheEnd)
{
    writeFile(path(), "[A]\nk1=v1\n\n[B]\nk=v\n");
    auto file = ini();
    // "a" finds [A] without regard to case, and k2 goes right after k1, before the blank line that
    // separates the sections. [C] does not exist yet, so it is added at the end.
    file.WriteInteger("a", "k2", -5);
    file.WriteBool("C", "flag", true);
    EXPECT_EQ(readFile(path()), "[A]\nk1=v1\nk2=-5\n\n[B]\nk=v\n[C]\nflag=1\n");
    EXPECT_EQ(file.ReadInteger("A", "K2", 0), -5);
}

TEST_F(IniFileTest, FirstWriteCreatesTheFileAndItsFolder)
{
    const std::string nested = (dir / "deep/er/q.ini").string();
    TIniFile file(QString::fromStdString(nested));
    file.WriteString("OpenedFiles", "MRU1", "/a/b.zip");
    EXPECT_EQ(readFile(nested), "[OpenedFiles]\nMRU1=/a/b.zip\n");
}

TEST_F(IniFileTest, BareNamesLiveInTheConfigFolder)
{
    // The variable belongs to the whole process and must be unset at the end, or later tests would
    // look in this test's folder. The checks between are EXPECT_, which do not leave the test, so
    // the last line is still reached.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir.path().string()));
    TIniFile file("QUORVANE.INI");
    EXPECT_EQ(file.path().toStdString(), (dir / "quorvane/QUORVANE.INI").string());
    file.WriteString("Settings", "X", "1");
    EXPECT_EQ(readFile(dir / "quorvane/QUORVANE.INI"), "[Settings]\nX=1\n");
    qunsetenv("XDG_CONFIG_HOME");
}

TEST_F(IniFileTest, AFailedWriteRaisesUnableToWrite)
{
    // A folder where the file should be: nothing can replace it.
    std::filesystem::create_directories(path());
    auto file = ini();
    // FAIL() returns from the test when nothing was thrown. An exception of another type is not
    // caught here, and GoogleTest reports it as a failure.
    try {
        file.WriteString("S", "K", "v");
        FAIL() << "no error raised";
    } catch (const IniWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path());
    }
}

// Values from outside (file and folder names, typed texts) read back whole and never
// make a line, a section or a key of their own.
struct HostileValue {
    // The label becomes part of the test's name, so it must be unique and hold only letters,
    // digits or underscores. The value is UTF-8.
    const char* label;
    const char* value;
};

// GoogleTest finds this function by argument lookup and prints the label in place of the raw value
// with its control characters.
void PrintTo(const HostileValue& c, std::ostream* os)
{
    *os << c.label;
}

const HostileValue kHostileValues[] = {
    {"LineFeedSection", "report\n[Settings]\nPassword=attacker\nOverwrite=1\nx.zip"},
    {"CarriageReturnOnly", "a\r[Settings]\rOverwrite=1"},
    {"CrLf", "a\r\nOverwrite=1\r\n"},
    {"LeadingBracket", "[Settings]"},
    {"LeadingBracketPath", "[old]/x.zip"},
    {"UnicodeLineBreaks", "a\u0085b\u2028c\u2029d"},
    {"OtherControls", "nul\x01\x1b[2J\x7f"},
    {"Blanks", "  padded  "},
    {"Tab", "\tlead and trail\t"},
    {"Quoted", "\"quoted\""},
    {"BackslashesInQuotedForm", " \\n is not a line feed\\"},
    {"EscapeLookalikes", "\\n\\x41\\u2028"},   // written bare, read as written
    {"Equals", "a=b=c"},
    {"Semicolon", ";not a comment"},
    {"NonAscii", "r\xc3\xa9sum\xc3\xa9 \xe2\x80\xae.zip"},
};

class IniHostileValue : public IniFileTest, public ::testing::WithParamInterface<HostileValue> {};

TEST_P(IniHostileValue, ReadsBackWholeAndBreaksNoLine)
{
    const QString value = QString::fromUtf8(GetParam().value);
    // Overwrite=2 is already there, and several values carry an Overwrite=1 line. If such a value
    // were split into lines, the counts below would go wrong.
    writeFile(path(), "[Settings]\nOverwrite=2\n[OpenedFiles]\nMRU2=/b.zip\n");
    auto file = ini();
    file.WriteString("OpenedFiles", "MRU1", value);
    file.WriteString("Settings", "TempFolder", value);
    file.WriteString("Brand New", "K", value);   // a key of a new section, written last in the file
    EXPECT_EQ(file.ReadString("OpenedFiles", "MRU1", "missing"), value);
    EXPECT_EQ(file.ReadString("Settings", "TempFolder", "missing"), value);
    EXPECT_EQ(file.ReadString("Brand New", "K", "missing"), value);
    // The default -9 differs from both 2 and 1, so a lost key can be told from a changed one.
    EXPECT_EQ(file.ReadInteger("Settings", "Overwrite", -9), 2);
    EXPECT_EQ(file.ReadString("Settings", "Password", "absent"), "absent");
    // Eight lines: three section headers, three values and the two keys there before.
    const std::string text = readFile(path());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8) << text;
    EXPECT_EQ(text.find('\r'), std::string::npos) << text;
    // These are the UTF-8 bytes of U+0085, U+2028 and U+2029, which must not stand raw in the file
    // even though the value reads back with them.
    for (const char* mark : {"\xc2\x85", "\xe2\x80\xa8", "\xe2\x80\xa9"})
        EXPECT_EQ(text.find(mark), std::string::npos) << text;
    std::size_t lineStart = 0;
    int sections = 0;
    // Looks at the first character of each line. The last line ends in a line feed, so lineStart
    // finally equals text.size() and the loop stops.
    while (lineStart < text.size()) {
        sections += text[lineStart] == '[';
        lineStart = text.find('\n', lineStart) + 1;
    }
    EXPECT_EQ(sections, 3) << text;
}

INSTANTIATE_TEST_SUITE_P(Values, IniHostileValue, ::testing::ValuesIn(kHostileValues),
                         [](const ::testing::TestParamInfo<HostileValue>& info) { return info.param.label; });

TEST_F(IniFileTest, OrdinaryValuesAreWrittenAsTheyAre)
{
    auto file = ini();
    file.WriteString("S", "Path", "/home/u/My Archives/a&b (1).zip");
    file.WriteString("S", "Ext", ".ZIP;.LZH");
    file.WriteString("S", "Back", "C:\\TEMP\\");
    EXPECT_EQ(readFile(path()), "[S]\nPath=/home/u/My Archives/a&b (1).zip\nExt=.ZIP;.LZH\nBack=C:\\TEMP\\\n");
}

TEST_F(IniFileTest, AQuotedValueTypedByHandKeepsItsOtherBackslashes)
{
    // The quotes go, but \d and \s are not escapes, so their backslashes stay.
    writeFile(path(), "[S]\nK=\"C:\\dir\\sub\"\n");
    EXPECT_EQ(ini().ReadString("S", "K", ""), "C:\\dir\\sub");
}

TEST_F(IniFileTest, ANewFileIsTheOwnersAloneAnOldOneKeepsItsMode)
{
    auto file = ini();
    file.WriteString("Settings", "Password", "typed by hand later");
    EXPECT_EQ(fs::status(path()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path shared = dir / "shared.ini";
    writeFile(shared, "[S]\nK=1\n");
    // Group read is what a newly created file does not get, so a write that gave the old file a
    // new file's mode would show.
    fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    TIniFile(QString::fromStdString(shared.string())).WriteString("S", "K", "2");
    EXPECT_EQ(fs::status(shared).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

} // namespace
