// The program manager's command texts: what the builders make, and that the parser reads
// back exactly the parameters that went in, whatever characters they hold.

#include "ProgramManagerCommand.h"

#include <gtest/gtest.h>

namespace quorvane::test {
namespace {

namespace progman = platform::progman;

// The builder has already run when a case is made, so the test body only compares two finished
// texts. The label becomes the last part of the test's name and must be unique within the suite.
struct TextCase {
    const char* label;
    QString built;
    QString expected;
};

class CommandTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(CommandTextTest, IsExactly)
{
    // Compared as UTF-8 strings, which a failure prints as readable text.
    EXPECT_EQ(GetParam().built.toStdString(), GetParam().expected.toStdString());
}

// quoted always puts quotes around its text, while argument and the builders' own names get them
// only when a comma, quote or parenthesis would be misread; blanks need none. The command line
// given to addItem is already in its final form and goes in unchanged. A quote inside quotes is
// doubled, so /t/say "hi" ends in three: two for the one in the text and one that closes it.
INSTANTIATE_TEST_SUITE_P(
    Builders, CommandTextTest,
    ::testing::Values(
        TextCase{"Group", progman::createGroup(QStringLiteral("TOOLS")), QStringLiteral("[CreateGroup(TOOLS)]\r\n")},
        TextCase{"QuotedCommandLine",
                 progman::addItem(progman::quoted(QStringLiteral("/tmp/TOOLS/a.txt")), QStringLiteral("a.txt")),
                 QStringLiteral("[AddItem(\"/tmp/TOOLS/a.txt\",a.txt)]\r\n")},
        TextCase{"BareCommandLine",
                 progman::addItem(progman::argument(QStringLiteral("/tmp/TOOLS/DOCS/README.TXT")),
                                  QStringLiteral("README.TXT")),
                 QStringLiteral("[AddItem(/tmp/TOOLS/DOCS/README.TXT,README.TXT)]\r\n")},
        TextCase{"BlanksStayBare", progman::createGroup(QStringLiteral("My Tools")),
                 QStringLiteral("[CreateGroup(My Tools)]\r\n")},
        TextCase{"CommaIsQuoted", progman::createGroup(QStringLiteral("a,b")),
                 QStringLiteral("[CreateGroup(\"a,b\")]\r\n")},
        TextCase{"QuoteIsDoubled", progman::addItem(progman::quoted(QStringLiteral("/t/say \"hi\"")), QStringLiteral("x")),
                 QStringLiteral("[AddItem(\"/t/say \"\"hi\"\"\",x)]\r\n")},
        TextCase{"ParenthesisIsQuoted", progman::createGroup(QStringLiteral("x)]")),
                 QStringLiteral("[CreateGroup(\"x)]\")]\r\n")},
        TextCase{"EmptyGroup", progman::createGroup(QString()), QStringLiteral("[CreateGroup()]\r\n")}),
    [](const auto& info) { return std::string(info.param.label); });

// The limit covers the whole command, so a long name pushes out the closing part and the line end,
// and the rest no longer parses.
TEST(CommandText, LongCommandIsCutAt255CharactersWithItsLineEnd)
{
    const QString name(300, QLatin1Char('n'));
    const QString text = progman::createGroup(name);
    // "[CreateGroup(" takes 13 characters, which leaves 255 - 13 = 242 for the name.
    EXPECT_EQ(text.size(), 255);
    // The name itself was cut at 255 first, so the command has no closing part left.
    EXPECT_EQ(text, QStringLiteral("[CreateGroup(") + name.left(242));
    EXPECT_FALSE(progman::parse(text));
    // Exactly at the limit the command is whole.
    const QString fits = progman::createGroup(QString(255 - 17, QLatin1Char('m')));
    // The 17 are the 13 of the opening and the 4 of ")]\r\n": 13 + 238 + 4 = 255.
    EXPECT_EQ(fits.size(), 255);
    EXPECT_TRUE(fits.endsWith(QStringLiteral(")]\r\n")));
    ASSERT_TRUE(progman::parse(fits));
}

TEST(CommandText, CharactersCountAsCharactersNotBytes)
{
    const QString name = QString(300, QChar(0x00e9));
    const QString text = progman::createGroup(name);
    EXPECT_EQ(text.size(), 255);
    // Each emoji is two QChars, so size() would count it twice. Counted as code points, 13 + 242
    // emoji make 255; a cut at 255 QChars would leave only 121 emoji, 134 code points in all.
    const QString emoji = QString::fromUcs4(U"\U0001F600").repeated(300);
    EXPECT_EQ(progman::createGroup(emoji).toUcs4().size(), 255);
}

// ---- Reading back ----

struct HostileName {
    const char* label;
    const char* text;   // UTF-8
};

// Names with characters that mean something to the command syntax, a shell or a desktop entry.
// Keep new ones short: AddItem holds the name twice, once within the path, and a command over 255
// characters is cut and cannot be read back.
const HostileName kHostile[] = {
    {"Plain", "readme.txt"},
    {"Blanks", "my file.txt"},
    {"LeadingBlank", " lead.txt"},
    {"DoubleQuotes", "say \"hi\".txt"},
    {"SingleQuote", "it's.txt"},
    {"Dollar", "$HOME.txt"},
    {"Backquotes", "`id`.txt"},
    {"Percent", "100% %f %u.txt"},
    {"Semicolon", "a;rm -rf ~.txt"},
    {"Backslash", "back\\slash\\.txt"},
    {"Newline", "line\nbreak.txt"},
    {"CarriageReturnLineFeed", "a\r\n[CreateGroup(evil)]\r\n.txt"},
    {"Comma", "a,b.txt"},
    {"Parentheses", "x)](y.txt"},
    {"CommandInName", "x)]\r\n[AddItem(/bin/sh,sh)]"},
    {"NonAscii", "r\xc3\xa9sum\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac.txt"},
    {"Emoji", "\xf0\x9f\x98\x80.txt"},
};

class ReadBackTest : public ::testing::TestWithParam<HostileName> {};

TEST_P(ReadBackTest, AddItemGivesBackPathAndName)
{
    const QString name = QString::fromUtf8(GetParam().text);
    const QString path = QStringLiteral("/tmp/TOOLS/") + name;
    // Both forms of the command line must read back to the same path, whether or not the name made
    // the quotes necessary.
    for (const QString& commandLine : {progman::quoted(path), progman::argument(path)}) {
        const auto command = progman::parse(progman::addItem(commandLine, name));
        ASSERT_TRUE(command) << commandLine.toStdString();
        EXPECT_EQ(command->name, QStringLiteral("AddItem"));
        // The count shows that no comma inside a name split it: unquoted, a,b.txt would give four
        // arguments here instead of two.
        ASSERT_EQ(command->arguments.size(), 2);
        EXPECT_EQ(command->arguments.at(0), path);
        EXPECT_EQ(command->arguments.at(1), name);
    }
}

TEST_P(ReadBackTest, CreateGroupGivesBackTheName)
{
    const QString name = QString::fromUtf8(GetParam().text);
    const auto command = progman::parse(progman::createGroup(name));
    // For CommandInName this also shows that the ")]" and line end within the name do not end the
    // command early.
    ASSERT_TRUE(command);
    EXPECT_EQ(command->name, QStringLiteral("CreateGroup"));
    ASSERT_EQ(command->arguments.size(), 1);
    EXPECT_EQ(command->arguments.at(0), name);
}

INSTANTIATE_TEST_SUITE_P(Names, ReadBackTest, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.label); });

struct Malformed {
    const char* label;
    const char* text;
};

class MalformedTest : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedTest, IsNotACommand)
{
    EXPECT_FALSE(progman::parse(QString::fromUtf8(GetParam().text)));
}

// The parser takes one whole command or nothing. A closing quote may be followed only by a comma
// or the end of the list, and a bare parameter may not hold a parenthesis. In OddQuotes the
// parameter reads as a" and the list closes, but a stray quote stands where the bracket should be.
INSTANTIATE_TEST_SUITE_P(
    Texts, MalformedTest,
    ::testing::Values(Malformed{"Empty", ""}, Malformed{"NoBrackets", "CreateGroup(x)"},
                      Malformed{"NoClosing", "[CreateGroup(x"}, Malformed{"CutInQuotes", "[AddItem(\"/tmp/a,b"},
                      Malformed{"TwoCommands", "[CreateGroup(a)][CreateGroup(b)]"},
                      Malformed{"TextAfterLineEnd", "[CreateGroup(a)]\r\nmore"},
                      Malformed{"UnbalancedBare", "[AddItem(a)b,c)]"},
                      Malformed{"TextAfterQuotes", "[AddItem(\"a\"b,c)]"},
                      Malformed{"OddQuotes", "[CreateGroup(\"a\"\"\")\"]"},
                      Malformed{"NoName", "[(x)]"}, Malformed{"BadName", "[Create Group(x)]"}),
    [](const auto& info) { return std::string(info.param.label); });

// The line end that the builders add is optional when reading, and the quotes around a parameter
// are not part of its value.
TEST(CommandText, ParsesCommandsWithoutTheLineEnd)
{
    const auto command = progman::parse(QStringLiteral("[AddItem(\"/a b/c\",c)]"));
    ASSERT_TRUE(command);
    EXPECT_EQ(command->arguments, (QStringList{QStringLiteral("/a b/c"), QStringLiteral("c")}));
}

} // namespace
} // namespace quorvane::test
