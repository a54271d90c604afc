// quorvane-zip asks for a missing password once on a terminal, and never when its
// input is not a terminal or --password is given.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorvane::test {
namespace {

// Runs the command line on a pseudo-terminal, typing `typed` (lines) whenever it asks.
// Prints what it wrote, then "EXIT n".
const char* const kOnTerminal = R"PY(
import os, pty, signal, sys
signal.alarm(120)   # a prompt never answered fails the case instead of hanging the suite
typed = sys.argv[1].split(",") if sys.argv[1] else []
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[2], sys.argv[2:])
out = b""
answered = 0
while True:
    try:
        chunk = os.read(fd, 4096)
    except OSError:
        break
    if not chunk:
        break
    out += chunk
    # A prompt can arrive in pieces: answer each one once, when it is whole.
    while out.count(b"skip it):") > answered:
        answered += 1
        os.write(fd, ((typed.pop(0) if typed else "") + "\n").encode())
_, status = os.waitpid(pid, 0)
sys.stdout.write(out.decode(errors="replace") + "EXIT %d\n" % os.waitstatus_to_exitcode(status))
)PY";

// One run of extract on an archive of three encrypted files, with what it must print and leave
// behind. The prompt and wrong-password numbers are exact counts, so an extra question fails the
// case too.
struct PromptCase {
    const char* label;
    // Used only on a terminal. Once the answers run out, or when there are none, each further
    // prompt gets an empty line.
    const char* typed;           // comma-separated answers
    const char* extra;           // options before the archive
    bool onTerminal;
    int prompts;
    int wrong;                   // "Wrong password." lines
    int exitCode;
    bool extracted;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label for a parameter
// instead of its raw bytes.
void PrintTo(const PromptCase& c, std::ostream* os)
{
    *os << c.label;
}

// A right answer is reused for the remaining entries, hence one prompt for three files. A wrong
// one is asked again, which makes two prompts and one "Wrong password." line. An empty answer
// skips just the one entry, so three files give three prompts and exit code 1.
const PromptCase kCases[] = {
    {"AsksOnceForAllEntries", "SECRET", "", true, 1, 0, 0, true},
    {"WrongThenRight", "nope,SECRET", "", true, 2, 1, 0, true},
    {"EmptyAnswerSkips", "", "", true, 3, 0, 1, false},
    {"PasswordOptionAsksNothing", "", "--password SECRET", true, 0, 0, 0, true},
    {"NoTerminalAsksNothing", "", "", false, 0, 0, 1, false},
};

class CliPasswordPrompt : public ::testing::TestWithParam<PromptCase> {
protected:
    void SetUp() override
    {
        if (!haveTool("7zz") || !haveTool("python3"))
            GTEST_SKIP() << "7zz or python3 is not installed";
        fs::create_directories(work / "src");
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            writeFile(work / "src" / name, std::string(name) + " contents");
        ASSERT_EQ(run("cd " + shellQuote((work / "src").string()) + " && 7zz a -bd -tzip -pSECRET -mem=AES256 ../s.zip " +
                      "a.txt b.txt c.txt >/dev/null")
                      .exitCode,
                  0);
    }
    TempDir work;
};

// Counts occurrences by searching on from one character after each hit, so overlapping ones count
// as well: "aa" occurs twice in "aaa".
int count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST_P(CliPasswordPrompt, Extract)
{
    const PromptCase& c = GetParam();
    const std::string out = (work / "out").string();
    std::string args = std::string("extract ") + c.extra + " " + shellQuote((work / "s.zip").string()) + " " + shellQuote(out);
    std::string output;
    int exitCode = -1;
    if (c.onTerminal) {
        // The script takes the answers as its first argument and runs everything after it as the
        // command. An empty answer list must still be passed as a quoted empty argument, or the
        // program's path would take its place.
        const CommandResult r = run("python3 -c " + shellQuote(kOnTerminal) + " " + shellQuote(c.typed) + " " +
                                    shellQuote(QUORVANE_ZIP_CLI) + " " + args);
        output = r.output;
        // The script prints its EXIT line last, so the search runs from the end. Skipping the 5
        // characters of "EXIT " leaves the number.
        const auto at = output.rfind("EXIT ");
        ASSERT_NE(at, std::string::npos) << output;
        exitCode = std::stoi(output.substr(at + 5));
    } else {
        // Input from /dev/null is not a terminal, so the tool must fail without asking.
        const CommandResult r = run(std::string(QUORVANE_ZIP_CLI) + " " + args + " </dev/null");
        output = r.output;
        exitCode = r.exitCode;
    }
    EXPECT_EQ(count(output, "Password for \""), c.prompts) << output;
    EXPECT_EQ(count(output, "Wrong password."), c.wrong) << output;
    // Terminal output would include typed characters if echo were on, so this shows that the
    // password stays hidden while it is typed.
    EXPECT_EQ(count(output, "SECRET"), 0) << "echoed: " << output;
    EXPECT_EQ(exitCode, c.exitCode) << output;
    // The existence check comes first so that a missing file is not read. The last of the three
    // files stands for the whole extraction.
    EXPECT_EQ(fs::exists(work / "out" / "c.txt") && readFile(work / "out" / "c.txt") == "c.txt contents", c.extracted);
}

INSTANTIATE_TEST_SUITE_P(Cases, CliPasswordPrompt, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PromptCase>& info) { return info.param.label; });

} // namespace
} // namespace quorvane::test
