#include "PasswordPrompt.h"

#include "CommandLine.h"
#include "ZipEngine.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace quorvane::cli {

namespace {

// The terminal's settings before a prompt turned echo off, and while it has it off, for
// the signal handlers.
termios g_saved {};
termios g_quiet {};
volatile sig_atomic_t g_echoOff = 0;

constexpr int kEndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
constexpr int kStopSignals[] = {SIGTSTP, SIGCONT};

void restoreEchoAndEnd(int signal)
{
    if (g_echoOff)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);   // async-signal-safe
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Ctrl-Z at the prompt: the terminal goes back to how it was while the program is
// stopped, and echo goes off again when it continues (fg, or SIGCONT from anyone; the
// shell may have put its own settings back meanwhile).
void stopOrContinue(int signal)
{
    const int savedErrno = errno;
    if (signal == SIGTSTP) {
        if (g_echoOff)
            ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
        struct sigaction stop {}, ours {};
        stop.sa_handler = SIG_DFL;
        sigemptyset(&stop.sa_mask);
        ::sigaction(SIGTSTP, &stop, &ours);
        sigset_t tstp;
        sigemptyset(&tstp);
        sigaddset(&tstp, SIGTSTP);
        ::raise(SIGTSTP);   // pending while this handler blocks it
        ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);   // stops here until continued
        ::sigaction(SIGTSTP, &ours, nullptr);
    }
    if (g_echoOff)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &g_quiet);
    errno = savedErrno;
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
        struct sigaction stops {};
        stops.sa_handler = stopOrContinue;
        stops.sa_flags = SA_RESTART;   // the read of the answer goes on
        sigemptyset(&stops.sa_mask);
        for (const int s : kStopSignals)
            sigaddset(&stops.sa_mask, s);
        for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
            ::sigaction(kStopSignals[i], nullptr, &m_previousStop[i]);
            if (m_previousStop[i].sa_handler != SIG_IGN)
                ::sigaction(kStopSignals[i], &stops, nullptr);
        }
        g_quiet = g_saved;
        g_quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        g_quiet.c_lflag |= ECHONL;
        g_echoOff = 1;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &g_quiet);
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
        for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
            ::sigaction(kStopSignals[i], &m_previousStop[i], nullptr);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    struct sigaction m_previous[std::size(kEndingSignals)] {};
    struct sigaction m_previousStop[std::size(kStopSignals)] {};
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
