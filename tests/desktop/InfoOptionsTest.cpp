// --help and --version of both programs: answered at once, on stdout, with exit code 0,
// and without a display.
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace quorvane::test {
namespace {

struct InfoCase {
    const char* name;
    const char* program;
    const char* argument;
    const char* expectedStart;   // what the output begins with
};

void PrintTo(const InfoCase& c, std::ostream* os) { *os << c.name; }


const InfoCase kCases[] = {
    {"WindowVersion", QUORVANE_WINDOW_PROGRAM, "--version", "quorvane " QUORVANE_VERSION "\n"},
    {"WindowHelp", QUORVANE_WINDOW_PROGRAM, "--help", "Usage: quorvane [ARCHIVE]\n"},
    {"CliVersion", QUORVANE_ZIP_CLI, "--version", "quorvane-zip " QUORVANE_VERSION "\n"},
    {"CliHelp", QUORVANE_ZIP_CLI, "--help", "usage:\n  quorvane-zip list "},
    {"CliShortHelp", QUORVANE_ZIP_CLI, "-h", "usage:\n  quorvane-zip list "},
};

class InfoOptions : public ::testing::TestWithParam<InfoCase> {};

TEST_P(InfoOptions, PrintAndExitWithoutADisplay)
{
    const InfoCase& c = GetParam();
    // stdout alone: the answer must not go to stderr.
    const CommandResult r = run("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + shellQuote(c.program) + " " +
                                c.argument + " 2>/dev/null");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.rfind(c.expectedStart, 0), 0u) << r.output;
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, InfoOptions, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<InfoCase>& info) { return info.param.name; });

TEST(InfoOptions, WindowHelpNamesTheArchiveAndBothOptions)
{
    const CommandResult r = run(shellQuote(QUORVANE_WINDOW_PROGRAM) + " --help");
    for (const char* word : {"ARCHIVE", "--help", "--version"})
        EXPECT_NE(r.output.find(word), std::string::npos) << word;
}

} // namespace
} // namespace quorvane::test
