#include "PasswordPrompt.h"

#include "CommandLine.h"
#include "ZipEngine.h"

#include <csignal>
#include <cstdio>
#include <iterator>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace quorvane::cli {

namespace {

// The terminal's settings while a prompt has echo off, for the signal handler.
termios g_saved {};
volatile sig_atomic_t g_echoOff = 0;

constexpr int kEndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

void restoreEchoAndEnd(int signal)
{
    if (g_echoOff)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);   // async-signal-safe
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Echo off for its lifetime, and back on when a signal ends the program meanwhile.
class EchoOff {
public:
    EchoOff()
    {
        if (::tcgetattr(STDIN_FILENO, &g_saved) != 0)
            return;
        struct sigaction handler {};
        handler.sa_handler = restoreEchoAndEnd;
        sigemptyset(&handler.sa_mask);
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
            ::sigaction(kEndingSignals[i], nullptr, &m_previous[i]);
            if (m_previous[i].sa_handler != SIG_IGN)   // a signal ignored by the caller stays so
                ::sigaction(kEndingSignals[i], &handler, nullptr);
        }
        termios quiet = g_saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        g_echoOff = 1;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        m_active = true;
    }
    ~EchoOff()
    {
        if (!m_active)
            return;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
        g_echoOff = 0;
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
            ::sigaction(kEndingSignals[i], &m_previous[i], nullptr);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    struct sigaction m_previous[std::size(kEndingSignals)] {};
    bool m_active = false;
};

// Shows the prompt and reads one line from standard input with the terminal's echo off.
// False at the end of input. Echo goes off before the prompt shows and without flushing,
// so an answer typed as soon as the prompt appears is neither echoed nor lost.
bool readHiddenLine(const std::string& prompt, std::string& line)
{
    EchoOff quiet;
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

bool askNewPassword(std::string& password, std::string& problem)
{
    if (!::isatty(STDIN_FILENO)) {
        problem = "--ask-password needs a terminal (a script gives --password-file)";
        return false;
    }
    std::string again;
    if (!readHiddenLine("Password for the new entries: ", password) || password.empty()) {
        problem = "no password was typed";
        return false;
    }
    if (!readHiddenLine("The same password again: ", again) || again != password) {
        problem = "the two passwords differ";
        return false;
    }
    return true;
}

} // namespace quorvane::cli
