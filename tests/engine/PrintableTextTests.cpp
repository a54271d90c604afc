// The visible form of names and comments shared by the command line and the windows.
#include "PrintableText.h"

#include <gtest/gtest.h>

namespace quorvane::test {
namespace {

// Compares engine::printableText with a table of expected outputs: control characters, direction
// marks, line separators and invalid UTF-8 bytes must come out as visible escapes, and other text
// unchanged. Each row runs as a test of its own.
struct PrintableCase {
    const char* label;
    const char* text;
    const char* shown;
};

void PrintTo(const PrintableCase& c, std::ostream* os)
{
    *os << c.label;
}

const PrintableCase kCases[] = {
    {"Plain", "docs/read me.txt", "docs/read me.txt"},
    {"NonAsciiStays", "r\xc3\xa9sum\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80", "r\xc3\xa9sum\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80"},
    {"C0Controls", "a\tb\nc\rd\x1b[2J\x01", "a^Ib^Jc^Md^[[2J^A"},
    {"Delete", "x\x7fy", "x^?y"},
    {"C1Controls", "c1\xc2\x9b" "31m\xc2\x85", "c1\\u009B31m\\u0085"},
    {"RightToLeftOverride", "safe \xe2\x80\xae" "exe.gnp", "safe \\u202Eexe.gnp"},
    {"EmbeddingsAndPop", "\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad", "\\u202A\\u202B\\u202C\\u202D"},
    {"Isolates", "\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9", "\\u2066\\u2067\\u2068\\u2069"},
    {"Marks", "\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c", "\\u200E\\u200F\\u061C"},
    {"LineAndParagraphSeparators", "a\xe2\x80\xa8" "b\xe2\x80\xa9", "a\\u2028b\\u2029"},
    {"NotUtf8", "bad\xff\xc3", "bad\\xFF\\xC3"},
    {"OverlongSlash", "\xc0\xaf", "\\xC0\\xAF"},
    {"Empty", "", ""},
};

class PrintableText : public ::testing::TestWithParam<PrintableCase> {};

TEST_P(PrintableText, ShowsWhatActsAndKeepsTheRest)
{
    EXPECT_EQ(engine::printableText(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Texts, PrintableText, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PrintableCase>& info) { return info.param.label; });

} // namespace
} // namespace quorvane::test
