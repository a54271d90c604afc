#include "IniFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using quorvane::IniWriteError;
using quorvane::TIniFile;
using quorvane::test::readFile;
using quorvane::test::TempDir;
using quorvane::test::writeFile;

class IniFileTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path() const { return (dir / "test.ini").string(); }
    TIniFile ini() const { return TIniFile(QString::fromStdString(path())); }
};

TEST_F(IniFileTest, ReadsStringsMatchingSectionsAndKeysWithoutCase)
{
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
    try {
        file.WriteString("S", "K", "v");
        FAIL() << "no error raised";
    } catch (const IniWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path());
    }
}

} // namespace
