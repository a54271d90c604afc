// The bash completion of quorvane-zip, asked as bash asks it when Tab is pressed at the
// end of a command line, in a folder with an archive, a text file and a sub-folder.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace quorvane::test {
namespace {

const fs::path kCompletion = fs::path(QUORVANE_SOURCE_DIR) / "desktop" / "quorvane-zip.bash-completion";
// The script run by bash for each question. It is given the completion file and the command line,
// and its output is taken as the list of candidates.
const fs::path kDriver = fs::path(QUORVANE_SOURCE_DIR) / "tests" / "desktop" / "complete.sh";

bool haveBashCompletion() { return fs::exists("/usr/share/bash-completion/bash_completion"); }

class CompletionFolder : public ::testing::Test {
protected:
    TempDir work;
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so a machine without these tools
        // reports skipped tests, not failures.
        if (!haveBashCompletion() || !haveTool("python3"))
            GTEST_SKIP() << "needs bash-completion and python3";
        // A plain file and a folder stand beside the archives, so a case can show which kinds an
        // argument accepts: "list" offers sub but not notes.txt.
        writeFile(work / "notes.txt", "notes");
        fs::create_directories(work / "sub");
        // An entry name that would run a command if the completion expanded it.
        ASSERT_EQ(run("cd " + shellQuote(work.path().string()) +
                      " && python3 -c \"import zipfile\nwith zipfile.ZipFile('a.zip', 'w') as z:\n"
                      "    [z.writestr(n, 'x') for n in ('docs/readme.txt', 'data.bin', '\\$(touch pwned)')]\n"
                      "with zipfile.ZipFile('dash.zip', 'w') as z:\n"
                      "    [z.writestr(n, 'x') for n in ('-rf', 'a b.txt', 'notes.txt')]\n"
                      // A name stored in Windows-1251, without the UTF-8 flag.
                      "class Cp1251(zipfile.ZipInfo):\n"
                      "    def _encodeFilenameFlags(self): return self.filename.encode('cp1251'), self.flag_bits\n"
                      "with zipfile.ZipFile('cyr.zip', 'w') as z:\n"
                      "    z.writestr(Cp1251('\\u041e\\u0442\\u0447\\u0451\\u0442.txt'), 'x')\"")
                      .exitCode,
                  0);
    }

    // The candidates for `line`, one a line and sorted.
    std::string complete(const std::string& line) const
    {
        // The folder of the built program goes first in PATH, so a completion that calls
        // quorvane-zip gets that one. $PATH stays outside the quotes for the shell to expand, and
        // the cd makes the offered file names relative to the work folder.
        const std::string cliFolder = fs::path(QUORVANE_ZIP_CLI).parent_path().string();
        const CommandResult r = run("cd " + shellQuote(work.path().string()) + " && PATH=" + shellQuote(cliFolder) +
                                    ":$PATH bash " + shellQuote(kDriver.string()) + " " +
                                    shellQuote(kCompletion.string()) + " " + shellQuote(line));
        // ASSERT_ cannot be used in a function that returns a value. The output is returned even
        // after a failure and is compared by the caller.
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return r.output;
    }
};

// The expected text is the complete output, one candidate a line with a line feed after the last.
// An empty text means that nothing may be offered.
struct CompletionCase {
    const char* name;
    const char* line;
    const char* expected;
};

void PrintTo(const CompletionCase& c, std::ostream* os) { *os << c.name; }


// A blank at the end of a line matters: it starts a new, empty word, so all candidates for that
// place are offered. Without it the last word is a prefix, as "ex" is for extract.
const CompletionCase kCases[] = {
    {"Commands", "quorvane-zip ", "--help\n--version\nadd\ncomment\ndelete\nextract\nfix\nlist\ntest\ntouch\n"},
    {"CommandPrefix", "quorvane-zip ex", "extract\n"},
    {"ArchiveIsAZipOrAFolder", "quorvane-zip list ", "a.zip\ncyr.zip\ndash.zip\nsub\n"},
    {"OptionsOfFix", "quorvane-zip fix -", "--\n--aggressive\n--wait\n-v\n"},
    {"OverwriteValues", "quorvane-zip extract --overwrite ", "always\nnever\n"},
    {"CodePagesForO", "quorvane-zip list -O Win", "Windows-1250\nWindows-1251\nWindows-1252\n"},
    {"ExtractNamesInTheCodePageOfO", "quorvane-zip extract -O Windows-1251 cyr.zip out ", "Отчёт.txt\n"},
    {"Levels", "quorvane-zip add --level ", "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n"},
    {"NothingForAPassword", "quorvane-zip test --password ", ""},
    {"PasswordFileIsAFile", "quorvane-zip test --password-file no", "notes.txt\n"},
    {"ExtractDestinationIsAFolder", "quorvane-zip extract a.zip ", "sub\n"},
    {"ExtractNamesComeFromTheArchive", "quorvane-zip extract --flat a.zip out d", "data.bin\ndocs/readme.txt\n"},
    {"QuotedArchive", "quorvane-zip delete 'a.zip' do", "docs/readme.txt\n"},
    {"EntryNamesAreNeverRun", "quorvane-zip delete a.zip ", "$(touch pwned)\ndata.bin\ndocs/readme.txt\n"},
    {"AddTakesAnyFile", "quorvane-zip add new.zip no", "notes.txt\n"},
    // An entry that begins with "-" comes with "--" before it, the other names quoted alike.
    {"DashEntryEndsTheOptions", "quorvane-zip delete dash.zip ", "-- -rf\na\\ b.txt\nnotes.txt\n"},
    {"DashPrefixOffersTheEntryAfterEndOfOptions", "quorvane-zip delete dash.zip -r", "-- -rf\n"},
    {"DashEntryAfterTheOptionsEnded", "quorvane-zip delete -- dash.zip -", "-rf\n"},
    {"ExtractBesideTakesArchives", "quorvane-zip extract --new-folder ", "a.zip\ncyr.zip\ndash.zip\nsub\n"},
    {"NewArchiveTakesAnyFile", "quorvane-zip add --new-archive no", "notes.txt\n"},
};

class Completion : public CompletionFolder, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(Completion, OffersTheExpectedWords)
{
    EXPECT_EQ(complete(GetParam().line), GetParam().expected);
    // Had a shell expanded the entry name, touch would have left this file in the work folder,
    // where the command runs.
    EXPECT_FALSE(fs::exists(work / "pwned"));
}

INSTANTIATE_TEST_SUITE_P(Lines, Completion, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CompletionCase>& info) { return info.param.name; });

// Each command's long options, as `quorvane-zip --help` lists them.
std::map<std::string, std::set<std::string>> optionsByCommand()
{
    std::map<std::string, std::set<std::string>> options;
    std::istringstream help(run(shellQuote(QUORVANE_ZIP_CLI) + " --help").output);
    // The blanks before the program's name are required, so a line that begins with the name
    // itself starts no command.
    const std::regex commandLine(R"(^\s+quorvane-zip ([a-z]+)\b)");
    // Long options, and short ones standing as words ("-O", not the "-file" of "per-file").
    const std::regex option(R"((?:^|[^\w-])(--[a-z][a-z-]*|-[A-Za-z])(?![\w-]))");
    std::string line, command;
    while (std::getline(help, line)) {
        std::smatch m;
        // The command is remembered from line to line, because its options may run on. A following
        // line whose first character after the blanks is "[" still belongs to it; an empty line or
        // other text ends it.
        if (std::regex_search(line, m, commandLine))
            command = m[1];
        else if (line.find_first_not_of(' ') == std::string::npos || line[line.find_first_not_of(' ')] != '[')
            command.clear();   // not a continuation of the command's line
        if (command.empty())
            continue;
        // Creates the entry even when the line lists no option, so the command is still counted
        // and asked about.
        options[command];
        // Group 1 leaves out the character matched before the option: "[--wait]" gives "--wait".
        for (auto it = std::sregex_iterator(line.begin(), line.end(), option); it != std::sregex_iterator(); ++it)
            options[command].insert((*it)[1].str());
    }
    return options;
}

TEST_F(CompletionFolder, OffersEveryOptionTheHelpListsForEachCommand)
{
    const auto options = optionsByCommand();
    // Stops the test if the help could not be read as expected; with an empty map the loop below
    // would check nothing and pass.
    ASSERT_EQ(options.size(), 8u);
    for (const auto& [command, expected] : options) {
        std::string offered = complete("quorvane-zip " + command + " -");
        // The line feed is part of the search, so "--password" is not taken as found because
        // "--password-file" is offered.
        for (const std::string& option : expected)
            EXPECT_NE(offered.find(option + "\n"), std::string::npos) << command << " " << option << ":\n" << offered;
    }
}

} // namespace
} // namespace quorvane::test
