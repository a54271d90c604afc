#include "Funcs.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace quorvane;

struct CopyCase {
    const char* text;
    int start;
    int count;
    const char* expected;
};

TEST(Funcs, TextCopyFollowsItsEdgeRules)
{
    const CopyCase cases[] = {
        {"abcdef", 2, 3, "bcd"},
        {"abcdef", 1, 100, "abcdef"},
        {"abcdef", 0, 2, "ab"},      // a start below 1 counts as 1, count not shortened
        {"abcdef", -5, 3, "abc"},
        {"abcdef", 6, 1, "f"},
        {"abcdef", 7, 1, ""},        // beyond the last character
        {"abcdef", 2, -1, ""},       // negative count
        {"abcdef", 2, 0, ""},
        {"", 1, 1, ""},
        {"h\xC3\xA9llo", 2, 2, "\xC3\xA9l"},   // characters, not bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextCopy(QString::fromUtf8(c.text), c.start, c.count), QString::fromUtf8(c.expected))
            << c.text << " " << c.start << " " << c.count;
}

TEST(Funcs, LeftRightLengthAndPos)
{
    EXPECT_EQ(TextLeft("abcdef", 2), "ab");
    EXPECT_EQ(TextLeft("abcdef", -1), "");
    EXPECT_EQ(TextRight("abcdef", 2), "ef");
    EXPECT_EQ(TextRight("abcdef", 6), "abcdef");
    EXPECT_EQ(TextRight("abcdef", 60), "abcdef");
    EXPECT_EQ(TextRight("abcdef", 0), "");
    EXPECT_EQ(TextRight("", 3), "");
    EXPECT_EQ(TextLength(QString::fromUtf8("\xF0\x9F\x93\xA6zip")), 4);   // one character outside the BMP
    EXPECT_EQ(TextPos("a,b,c", ","), 2);
    EXPECT_EQ(TextPos("a,b,c", ";"), 0);
    EXPECT_EQ(TextPos(QString::fromUtf8("\xF0\x9F\x93\xA6,x"), ","), 2);
    EXPECT_EQ(IntToText(-42), "-42");
    EXPECT_EQ(IntToText(2147483647), "2147483647");
}

struct IntCase {
    const char* text;
    int expected;
};

TEST(Funcs, TextToIntReadsLaxly)
{
    const IntCase cases[] = {
        {"123", 123},
        {"-123", -123},
        {"+7", 7},
        {"   42", 42},          // leading blanks skipped
        {"$ff", 255},
        {"$FF", 255},
        {"$7FFFFFFF", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"12x", 12},            // value so far at the first character that does not fit...
        {"-12x", 12},           // ...without the sign
        {"12 ", 12},
        {"$1g", 1},
        {"x12", 0},             // no digit before the bad character
        {"-", 0},
        {"$", 0},
        {"", 0},
        {"  ", 0},
        {"-$10", 0},            // "$" is not a decimal digit after a sign
        {"99999999999", 999999999},   // stops where the value would leave 32 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToInt(QString::fromUtf8(c.text)), c.expected) << '"' << c.text << '"';
}

TEST(Funcs, CopyFileByStreamsCopiesEveryByteAndReportsFailures)
{
    quorvane::test::TempDir dir;
    const std::string data = quorvane::test::makeData(300000, 7, false);
    quorvane::test::writeFile(dir / "src.bin", data);
    quorvane::test::writeFile(dir / "dst.bin", std::string(500000, 'x'));   // longer: must be emptied first

    const QString src = QString::fromStdString((dir / "src.bin").string());
    const QString dst = QString::fromStdString((dir / "dst.bin").string());
    ASSERT_TRUE(CopyFileByStreams(src, dst));
    EXPECT_EQ(quorvane::test::readFile(dir / "dst.bin"), data);

    EXPECT_FALSE(CopyFileByStreams(QString::fromStdString((dir / "missing").string()), dst));
    EXPECT_FALSE(CopyFileByStreams(src, QString::fromStdString((dir / "no/such/folder/x").string())));
}

} // namespace
