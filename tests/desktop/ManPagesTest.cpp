// The manual pages render without a warning and name every option the programs' --help
// lists.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace quorvane::test {
namespace {

// Checks the manual page of each program in kPages against the program itself. Each TEST_P runs
// once per entry, and the fixture's page() turns that entry into the path of the page's source.
// The tests hand the page to groff and man, compare it with its compressed copy, and look up in it
// the options the program prints for --help.
const fs::path kSource = fs::path(QUORVANE_SOURCE_DIR) / "desktop";

struct ManPage {
    const char* page;       // under desktop/man
    const char* program;    // the program it documents
};

void PrintTo(const ManPage& c, std::ostream* os) { *os << c.page; }


const ManPage kPages[] = {{"quorvane.1", QUORVANE_WINDOW_PROGRAM}, {"quorvane-zip.1", QUORVANE_ZIP_CLI}};

std::string caseName(const ::testing::TestParamInfo<ManPage>& info)
{
    std::string name = info.param.page;
    // gtest takes only letters, digits and underscores in a parameter's name, so "quorvane-zip.1"
    // becomes "quorvane_zip_1".
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// The options a text names: long ones ("--level", "--no-paths") and short ones standing
// as words ("-v", "-O"; not the "-file" of "per-file").
std::set<std::string> optionsIn(const std::string& text)
{
    std::set<std::string> options;
    // Group 1 leaves out the character before the option. The lookahead refuses "-r" in "-rf" and
    // consumes nothing, so in "-h --help" the space can still open the second match.
    const std::regex option(R"((?:^|[^\w-])(--[a-z][a-z-]*|-[A-Za-z])(?![\w-]))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        options.insert((*it)[1].str());
    return options;
}

class ManPages : public ::testing::TestWithParam<ManPage> {
protected:
    fs::path page() const { return kSource / "man" / GetParam().page; }
};

TEST_P(ManPages, GroffFindsNothingToWarnAbout)
{
    // -z drops the formatted page, so any output left is a complaint.
    const CommandResult r = run("groff -ww -man -z " + shellQuote(page().string()));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "");
}

TEST_P(ManPages, ManRendersItWithoutWarnings)
{
    // The order of the redirections matters: stderr takes over the captured stdout first, and only
    // then is the page thrown away. Turned round, both would be lost and the empty output would
    // prove nothing.
    const CommandResult r = run("MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l " + shellQuote(page().string()) +
                                " 2>&1 >/dev/null");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "");
    const CommandResult text = run("MANWIDTH=80 LC_ALL=C.UTF-8 man -l " + shellQuote(page().string()) + " 2>/dev/null");
    EXPECT_NE(text.output.find("SYNOPSIS"), std::string::npos);
}

TEST_P(ManPages, CarriesTheProgramsVersion)
{
    const std::string roff = readFile(page());
    const std::string title = roff.substr(0, roff.find('\n'));
    // The closing quote is part of the text sought, so a longer version with the same beginning
    // does not match.
    EXPECT_NE(title.find("\"Quorvane " QUORVANE_VERSION "\""), std::string::npos) << title;
}

TEST_P(ManPages, InstalledCopyIsTheSamePageCompressed)
{
    const fs::path gz = fs::path(QUORVANE_BUILD_DIR) / "desktop" / "man" / (std::string(GetParam().page) + ".gz");
    const CommandResult r = run("gzip -dc " + shellQuote(gz.string()));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, readFile(page()));
}

TEST_P(ManPages, NameEveryOptionOfTheProgramsHelp)
{
    const CommandResult help = run(shellQuote(GetParam().program) + " --help");
    ASSERT_EQ(help.exitCode, 0) << help.output;
    std::string roff = readFile(page());
    // A page writes the hyphens of options as "\-". Left so, "\-\-level" would not be found as a
    // long option.
    roff = std::regex_replace(roff, std::regex(R"(\\-)"), "-");
    const std::set<std::string> documented = optionsIn(roff);
    const std::set<std::string> offered = optionsIn(help.output);
    // With no options found, the loop below would pass without checking anything.
    ASSERT_FALSE(offered.empty());
    for (const std::string& option : offered)
        EXPECT_TRUE(documented.count(option)) << option << " is not in " << GetParam().page;
}

INSTANTIATE_TEST_SUITE_P(Both, ManPages, ::testing::ValuesIn(kPages), caseName);

} // namespace
} // namespace quorvane::test
