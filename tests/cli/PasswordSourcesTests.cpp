// quorvane-zip takes a password from a file, the environment or the terminal (add asks
// twice), and leaves the terminal's echo on when a password prompt is interrupted.
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace quorvane::test {
namespace {

// Runs the command line (argv[3:]) on a pseudo-terminal of its own. argv[1] lists the
// prompts to wait for, separated by "|"; at each, the next of argv[2]'s comma-separated
// answers is typed, "^C" pressing Ctrl-C instead. Prints what the program wrote, then
// "EXIT n" (or "SIGNAL n") and "ECHO 0|1", whether the terminal echoes once it has
// ended.
const char* const kOnTerminal = R"PY(
import fcntl, os, select, signal, sys, termios
signal.alarm(60)   # a prompt never answered fails the case instead of hanging the suite
prompts = [p.encode() for p in sys.argv[1].split("|")] if sys.argv[1] else []
answers = sys.argv[2].split(",") if sys.argv[2] else []
master, slave = os.openpty()
pid = os.fork()
if pid == 0:
    os.setsid()
    fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
    for fd in (0, 1, 2):
        os.dup2(slave, fd)
    os.close(master)
    os.close(slave)
    os.execv(sys.argv[3], sys.argv[3:])
out = b""
step = 0
status = None
# The slave stays open here (to read its settings at the end), so the end of the program
# shows as its exit, not as the end of its output.
while True:
    ready, _, _ = select.select([master], [], [], 0.05)
    if not ready:
        if status is not None:
            break
        done, code = os.waitpid(pid, os.WNOHANG)
        if done:
            status = code
        continue
    try:
        chunk = os.read(master, 4096)
    except OSError:
        chunk = b""
    if not chunk:
        break
    out += chunk
    while step < len(prompts) and out.count(prompts[step]) > prompts[:step].count(prompts[step]):
        answer = answers.pop(0) if answers else ""
        os.write(master, b"\x03" if answer == "^C" else (answer + "\n").encode())
        step += 1
if status is None:
    _, status = os.waitpid(pid, 0)
ended = "SIGNAL %d" % os.WTERMSIG(status) if os.WIFSIGNALED(status) else "EXIT %d" % os.WEXITSTATUS(status)
echo = 1 if termios.tcgetattr(slave)[3] & termios.ECHO else 0
sys.stdout.write(out.decode(errors="replace") + "\n%s\nECHO %d\n" % (ended, echo))
)PY";

// Fixture for the password tests. gtest builds a new object for each test, so each gets its own
// directory with a.txt in it and no new.zip yet; a test can therefore read the existence of
// new.zip as proof that add got through.
class CliPasswordSources : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 7zz serves as an independent reader and writer of encrypted archives, and python3 runs
        // the pseudo-terminal scripts. GTEST_SKIP in SetUp also keeps the test body from running,
        // so a machine without them reports a skip and no failure.
        if (!haveTool("7zz") || !haveTool("python3"))
            GTEST_SKIP() << "7zz or python3 is not installed";
        writeFile(work / "a.txt", "a contents");
    }
    // Already quoted for the shell, so it can be pasted into a command as it is; the tests look
    // for the same file unquoted as work / "new.zip".
    std::string archive() const { return shellQuote((work / "new.zip").string()); }
    std::string file() const { return shellQuote((work / "a.txt").string()); }
    // Whether 7-Zip reads the new archive with `password`, and only with it.
    bool encryptedWith(const std::string& password) const
    {
        // The command ends in -p so that the quoted password joins it as one word, as 7-Zip
        // expects; the shell accepts the redirections in the middle. The second run, with
        // "not-it", has to fail: an archive that was not encrypted at all would pass the first run
        // with whatever password it was given.
        const std::string test = "7zz t -bd " + archive() + " >/dev/null 2>&1 -p";
        return run(test + shellQuote(password)).exitCode == 0 && run(test + "not-it").exitCode != 0;
    }
    TempDir work;
};

// One way of giving add a password, and what must come of it. In the rows below a refused command
// line or password file ends with 2 and a prompt answered badly ends with 1; both go with an empty
// `password`, which makes the test demand that no archive exists.
struct SourceCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* label;
    // Null writes no file at all, although "@" still turns into its path; that is how the
    // missing-file row differs from the one whose file holds an empty line.
    const char* fileContents;   // of the password file, when the options name one
    const char* environment;    // QUORVANE_PASSWORD, "" to leave it unset
    const char* options;        // "@" stands for the password file
    const char* typed;          // answers on the terminal ("" : not run on one)
    int exitCode;
    const char* password;       // the archive's password when made ("" : not made)
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of SourceCase.
// Without it a failure would show the parameter as raw bytes.
void PrintTo(const SourceCase& c, std::ostream* os)
{
    *os << c.label;
}

// Some rows depend on details. The two differing answers share all but the last letter, so a
// comparison of beginnings would not do. The row with nothing typed uses "\n" and not "", because
// "" would send it down the branch without a terminal. Where file and environment are both set
// they hold different passwords, so the archive itself shows which one was used.
const SourceCase kSources[] = {
    {"FileFirstLine", "SECRET\nignored\n", "", "--password-file @", "", 0, "SECRET"},
    {"FileWithCrLf", "SECRET\r\n", "", "--password-file @", "", 0, "SECRET"},
    {"FileWithoutNewline", "SECRET", "", "--password-file @", "", 0, "SECRET"},
    {"EmptyFileRefused", "\n", "", "--password-file @", "", 2, ""},
    {"MissingFileRefused", nullptr, "", "--password-file @", "", 2, ""},
    {"Environment", nullptr, "FROMENV", "", "", 0, "FROMENV"},
    {"OptionBeforeEnvironment", "SECRET", "FROMENV", "--password-file @", "", 0, "SECRET"},
    {"TwoSourcesRefused", "SECRET", "", "--password other --password-file @", "", 2, ""},
    {"AskedTwice", nullptr, "", "--ask-password", "SECRET,SECRET", 0, "SECRET"},
    {"AskedTwiceDiffering", nullptr, "", "--ask-password", "SECRET,SECRE", 1, ""},
    {"AskedNothingTyped", nullptr, "", "--ask-password", "\n", 1, ""},
};

// WithParamInterface adds GetParam() without a second ::testing::Test base, which TestWithParam
// would bring in beside the one from CliPasswordSources.
class AddPasswordSource : public CliPasswordSources, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(AddPasswordSource, EncryptsWithThePasswordItGives)
{
    const SourceCase& c = GetParam();
    const fs::path passwordFile = work / "password";
    if (c.fileContents)
        writeFile(passwordFile, c.fileContents);
    std::string options = c.options;
    // The path goes in already quoted, and an option string without "@" stays as it is.
    // "--password other --password-file @" thus keeps its first option and gets the real path as
    // its last word.
    if (const auto at = options.find('@'); at != std::string::npos)
        options.replace(at, 1, shellQuote(passwordFile.string()));
    // An assignment in front of a command holds for that command alone. The other form unsets the
    // variable first, so that a password in the environment of whoever runs the tests cannot
    // answer for a row that is meant to have none.
    const std::string environment =
        *c.environment ? "QUORVANE_PASSWORD=" + shellQuote(c.environment) + " " : std::string("unset QUORVANE_PASSWORD; ");
    const std::string arguments = "add " + options + " " + archive() + " " + file();
    int exitCode = -1;
    std::string output;
    // With answers to type, the program runs under the script: the two prompts are its argv[1],
    // the answers its argv[2], and the command line starts at argv[3]. For "SECRET,SECRET" the
    // first goes in at "new entries: " and the second at "again: ".
    if (*c.typed) {
        const CommandResult r = run(environment + "python3 -c " + shellQuote(kOnTerminal) + " 'new entries: |again: ' " +
                                    shellQuote(c.typed) + " " + shellQuote(QUORVANE_ZIP_CLI) + " " + arguments);
        output = r.output;
        // The exit code of `run` here is that of python3, so the program's own has to be read from
        // the script's closing lines. Searching from the end passes over an "EXIT " the program
        // might have printed itself. From "EXIT 1\nECHO 1\n", stoi gets "1\nECHO 1\n" and stops at
        // the line break. A program killed by a signal leaves no "EXIT ", and the assertion ends
        // the test before stoi is reached.
        const auto at = output.rfind("EXIT ");
        ASSERT_NE(at, std::string::npos) << output;
        exitCode = std::stoi(output.substr(at + 5));
        // A terminal with echo on sends typed characters back to the master side, which the script
        // collects as output, so a password read with echo on would show up here.
        EXPECT_EQ(output.find("SECRET"), std::string::npos) << "echoed: " << output;
        // Hiding the answer must not outlast the program, whether the prompts ended well or in an
        // error.
        EXPECT_NE(output.find("ECHO 1"), std::string::npos) << output;
    } else {
        // Standard input is at its end from the start, so nothing can be typed by accident and a
        // read from it returns at once.
        const CommandResult r = run(environment + QUORVANE_ZIP_CLI + " " + arguments + " </dev/null");
        output = r.output;
        exitCode = r.exitCode;
    }
    EXPECT_EQ(exitCode, c.exitCode) << output;
    // A refused password must also leave nothing behind: an exit code of 1 or 2 beside a new.zip
    // would still fail here.
    if (*c.password)
        EXPECT_TRUE(encryptedWith(c.password)) << output;
    else
        EXPECT_FALSE(fs::exists(work / "new.zip")) << output;
}

// The label completes the name, as in
// Cases/AddPasswordSource.EncryptsWithThePasswordItGives/FileWithCrLf, so a single row can be
// picked with a filter.
INSTANTIATE_TEST_SUITE_P(Cases, AddPasswordSource, ::testing::ValuesIn(kSources),
                         [](const ::testing::TestParamInfo<SourceCase>& info) { return info.param.label; });

TEST_F(CliPasswordSources, ReadingCommandsTakeTheFileAndTheEnvironment)
{
    // The archive is made with a plain --password, so that the sources under test matter for
    // reading alone.
    ASSERT_EQ(run(std::string(QUORVANE_ZIP_CLI) + " add --password SECRET " + archive() + " " + file()).exitCode, 0);
    writeFile(work / "password", "SECRET\n");
    const std::string fromFile = " --password-file " + shellQuote((work / "password").string()) + " ";
    EXPECT_EQ(run(std::string(QUORVANE_ZIP_CLI) + " test" + fromFile + archive() + " </dev/null").exitCode, 0);
    EXPECT_EQ(run("QUORVANE_PASSWORD=SECRET " + std::string(QUORVANE_ZIP_CLI) + " test " + archive() + " </dev/null").exitCode, 0);
    // The wrong value has to fail, which shows that the variable's content is really tried; the
    // success above could otherwise come from a test that ignores it.
    EXPECT_EQ(run("QUORVANE_PASSWORD=wrong " + std::string(QUORVANE_ZIP_CLI) + " test " + archive() + " </dev/null").exitCode, 1);
    const CommandResult extracted = run(std::string(QUORVANE_ZIP_CLI) + " extract" + fromFile + archive() + " " +
                                        shellQuote((work / "out").string()) + " </dev/null");
    EXPECT_EQ(extracted.exitCode, 0) << extracted.output;
    // add was given an absolute path and stores it without the leading slash, so a.txt comes out
    // below "out" under the whole path of the work directory. relative_path() drops the root in
    // the same way: /tmp/x becomes tmp/x.
    EXPECT_EQ(readFile(work / "out" / work.path().relative_path() / "a.txt"), "a contents");
}

// One prompt to interrupt. `prompts` and `typed` are passed straight to the terminal script, so
// they follow its "|" and comma rules and need one answer per prompt.
struct InterruptCase {
    const char* label;
    // Goes into the shell command unquoted, to be split into words there; its file names are
    // relative because the test changes into the work directory first.
    const char* command;   // "@" stands for the archive
    const char* prompts;
    const char* typed;
};

void PrintTo(const InterruptCase& c, std::ostream* os)
{
    *os << c.label;
}

// In the last row the first prompt gets a real answer and Ctrl-C comes at the second, so the
// interrupt arrives after echo has already been switched once for an earlier answer.
const InterruptCase kInterrupts[] = {
    {"ExtractEntryPrompt", "extract @ out", "Password for \"", "^C"},
    {"AddFirstPrompt", "add --ask-password new.zip a.txt", "new entries: ", "^C"},
    {"AddSecondPrompt", "add --ask-password new.zip a.txt", "new entries: |again: ", "SECRET,^C"},
};

class InterruptedPrompt : public CliPasswordSources, public ::testing::WithParamInterface<InterruptCase> {};

TEST_P(InterruptedPrompt, CtrlCLeavesTheTerminalEchoing)
{
    const InterruptCase& c = GetParam();
    // 7-Zip makes an AES-encrypted s.zip for the extract row, which needs an entry to ask a
    // password for. The add rows have no use for it.
    ASSERT_EQ(run("cd " + shellQuote(work.path().string()) + " && 7zz a -bd -tzip -pSECRET -mem=AES256 s.zip a.txt >/dev/null")
                  .exitCode,
              0);
    std::string command = c.command;
    if (const auto at = command.find('@'); at != std::string::npos)
        command.replace(at, 1, "s.zip");
    // The variable is unset because a password found there could spare extract its question, and
    // the script would then wait for a prompt that does not come. The prompts are quoted since
    // they hold spaces, a double quote and "|", which the shell would take for its own.
    const CommandResult r = run("cd " + shellQuote(work.path().string()) + " && unset QUORVANE_PASSWORD; python3 -c " +
                                shellQuote(kOnTerminal) + " " + shellQuote(c.prompts) + " " + shellQuote(c.typed) + " " +
                                shellQuote(QUORVANE_ZIP_CLI) + " " + command);
    // The program has to die of SIGINT itself, so that its caller can tell an interrupt from an
    // error. Catching the signal and leaving with a code, say 130, would print "EXIT 130" and
    // fail. The line break in the search keeps "SIGNAL 20" from matching.
    EXPECT_NE(r.output.find("SIGNAL 2\n"), std::string::npos) << r.output;   // ended by the interrupt
    EXPECT_NE(r.output.find("ECHO 1\n"), std::string::npos) << r.output;
    // Counts for the add rows: a prompt that was broken off must not leave an archive.
    EXPECT_FALSE(fs::exists(work / "new.zip"));
}

INSTANTIATE_TEST_SUITE_P(Prompts, InterruptedPrompt, ::testing::ValuesIn(kInterrupts),
                         [](const ::testing::TestParamInfo<InterruptCase>& info) { return info.param.label; });

// One source for --password-file, with the exit code and the warning it must give.
struct FileCase {
    const char* label;
    const char* source;   // a bash word for --password-file; "@" is a file holding "SECRET\n"
    // 0 in the rows that read from something else; the test then gives its unused file 0600.
    mode_t mode;          // of that file
    int exitCode;
    bool warns;           // that others can read it
};

void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.label;
}

// The backslashes are doubled so that printf and tr receive \n and \0 and interpret them
// themselves. /dev/zero has neither a line break nor an end, so reading it finishes only if the
// length of the line is limited. The last row does end, but with 5000 characters and no line break
// it is over the limit as well.
const FileCase kFiles[] = {
    {"OwnerOnlyFileQuiet", "@", 0600, 0, false},
    {"FileOthersCanReadWarns", "@", 0644, 0, true},
    {"ProcessSubstitution", "<(printf 'SECRET\\nmore\\n')", 0, 0, false},
    {"EndlessLineRefused", "/dev/zero", 0, 2, false},
    {"LineOverFourKilobytesRefused", "<(head -c 5000 /dev/zero | tr '\\0' x)", 0, 2, false},
};

class PasswordFile : public CliPasswordSources, public ::testing::WithParamInterface<FileCase> {};

TEST_P(PasswordFile, TakesOneBoundedLineAndTellsWhoCanReadIt)
{
    const FileCase& c = GetParam();
    const fs::path passwordFile = work / "password";
    writeFile(passwordFile, "SECRET\n");
    // Sets the exact mode whatever the umask made of the new file; 0644 lets group and others read
    // it, 0600 the owner alone.
    fs::permissions(passwordFile, static_cast<fs::perms>(c.mode ? c.mode : 0600));
    std::string source = c.source;
    // Only a bare "@" becomes a quoted path. The other sources must reach bash unquoted, or
    // "<(...)" would be taken as a file name instead of being run.
    if (source == "@")
        source = shellQuote(passwordFile.string());
    const std::string command = std::string(QUORVANE_ZIP_CLI) + " add --password-file " + source + " " + archive() + " " + file();
    // Process substitution is bash syntax that a plain sh need not know. Quoting the command as a
    // whole hands it to bash as one word, and bash then undoes the quoting of the paths inside.
    const CommandResult r = run("bash -c " + shellQuote(command) + " </dev/null");
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    // Compares in both directions: the warning has to appear for 0644, and must be absent for the
    // private file, the pipe and the refused sources.
    EXPECT_EQ(r.output.find("can be read by others") != std::string::npos, c.warns) << r.output;
    if (c.exitCode == 0) {
        // Success alone would not show which password was taken. For the process substitution this
        // proves that "more" on the second line was left out.
        EXPECT_TRUE(encryptedWith("SECRET")) << r.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, PasswordFile, ::testing::ValuesIn(kFiles),
                         [](const ::testing::TestParamInfo<FileCase>& info) { return info.param.label; });

// Runs the command line as a job of a small shell on a pseudo-terminal: at the password
// prompt it presses Ctrl-Z; the shell reports the terminal's echo while the job is stopped,
// puts echo back on (as a shell puts its own settings back) and continues the job (fg);
// then the terminal's echo is reported again and the password typed.
const char* const kStopAndContinue = R"PY(
import fcntl, os, select, signal, sys, termios, time
signal.alarm(60)
master, slave = os.openpty()
report_r, report_w = os.pipe()
shell = os.fork()
if shell == 0:
    os.setsid()
    fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    job = os.fork()
    if job == 0:
        os.setpgid(0, 0)
        os.tcsetpgrp(slave, os.getpid())
        signal.signal(signal.SIGTTOU, signal.SIG_DFL)
        for fd in (0, 1, 2):
            os.dup2(slave, fd)
        os.execv(sys.argv[1], sys.argv[1:])
    while True:
        _, status = os.waitpid(job, os.WUNTRACED)
        if os.WIFSTOPPED(status):
            attrs = termios.tcgetattr(slave)
            os.write(report_w, b"STOPPED ECHO %d\n" % (1 if attrs[3] & termios.ECHO else 0))
            attrs[3] |= termios.ECHO
            termios.tcsetattr(slave, termios.TCSANOW, attrs)
            os.tcsetpgrp(slave, job)
            os.kill(job, signal.SIGCONT)
            continue
        os.write(report_w, b"EXIT %d\n" % os.waitstatus_to_exitcode(status))
        os._exit(0)
out = b""
report = b""
stage = 0
while b"EXIT" not in report:
    ready, _, _ = select.select([master, report_r], [], [], 0.05)
    if master in ready:
        try:
            out += os.read(master, 4096)
        except OSError:
            pass
    if report_r in ready:
        report += os.read(report_r, 4096)
    if stage == 0 and b"skip it):" in out:
        os.write(master, b"\x1a")
        stage = 1
    elif stage == 1 and b"STOPPED" in report:
        time.sleep(0.5)
        echo = 1 if termios.tcgetattr(slave)[3] & termios.ECHO else 0
        report += b"RESUMED ECHO %d\n" % echo
        os.write(master, b"SECRET\n")
        stage = 2
os.waitpid(shell, 0)
sys.stdout.write(out.decode(errors="replace") + "\n" + report.decode())
)PY";

// Covers stopping and continuing, where the terminal settings change hands twice: the program
// gives echo back before it stops, and has to take it away again once it is continued, because the
// shell has switched it on meanwhile.
TEST_F(CliPasswordSources, CtrlZAndFgAtThePromptKeepTheAnswerHidden)
{
    ASSERT_EQ(run("cd " + shellQuote(work.path().string()) + " && 7zz a -bd -tzip -pSECRET -mem=AES256 s.zip a.txt >/dev/null")
                  .exitCode,
              0);
    // The script takes no prompts or answers, so the command line follows it directly. As above,
    // the variable must be unset for the prompt to appear.
    const CommandResult r = run("cd " + shellQuote(work.path().string()) + " && unset QUORVANE_PASSWORD; python3 -c " +
                                shellQuote(kStopAndContinue) + " " + shellQuote(QUORVANE_ZIP_CLI) + " extract s.zip out");
    EXPECT_NE(r.output.find("STOPPED ECHO 1\n"), std::string::npos) << r.output;   // the terminal as it was
    EXPECT_NE(r.output.find("RESUMED ECHO 0\n"), std::string::npos) << r.output;   // hidden again
    // A job killed by a signal would be reported with a negative number, such as "EXIT -2".
    EXPECT_NE(r.output.find("EXIT 0\n"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("SECRET"), std::string::npos) << "echoed: " << r.output;
    // The password was typed after the job was continued, so the right contents show that the
    // interrupted prompt still read its answer in full.
    EXPECT_EQ(readFile(work / "out/a.txt"), "a contents");
}

} // namespace
} // namespace quorvane::test
