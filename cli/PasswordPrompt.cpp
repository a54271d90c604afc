#include "PasswordPrompt.h"

#include "CommandLine.h"
#include "ZipEngine.h"

#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace quorvane::cli {

namespace {

// Shows the prompt and reads one line from standard input with the terminal's echo off.
// False at the end of input. Echo goes off before the prompt shows and without flushing,
// so an answer typed as soon as the prompt appears is neither echoed nor lost.
bool readHiddenLine(const std::string& prompt, std::string& line)
{
    termios saved {};
    const bool terminal = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::fputs(prompt.c_str(), stderr);
    std::fflush(stderr);
    line.clear();
    bool got = false;
    for (int c; (c = std::getchar()) != EOF;) {
        got = true;
        if (c == '\n')
            break;
        line += static_cast<char>(c);
    }
    if (terminal)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return got;
}

} // namespace

void askPasswordOnTerminal(engine::TZipEngine& engine)
{
    if (!::isatty(STDIN_FILENO))
        return;
    engine.OnPwdQuery = [](engine::TZipEngine&, engine::TZipPwdQuery& query) {
        if (query.Attempt > 0)
            std::fputs("Wrong password.\n", stderr);
        const std::string prompt = "Password for \"" + printableName(query.FileName) + "\" (empty to skip it): ";
        std::string line;
        if (!readHiddenLine(prompt, line)) {
            std::fputc('\n', stderr);
            query.Action = engine::zpaAbort;
            return;
        }
        if (line.empty()) {
            query.Action = engine::zpaSkip;
            return;
        }
        query.Password = line;
        query.Action = engine::zpaTry;
    };
}

} // namespace quorvane::cli
