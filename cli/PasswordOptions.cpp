#include "PasswordOptions.h"

#include "PasswordPrompt.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::cli {

namespace {

PasswordOutcome failed(const std::string& message, int exitCode)
{
    std::fprintf(stderr, "quorvane-zip: %s\n", message.c_str());
    PasswordOutcome outcome;
    outcome.exitCode = exitCode;
    return outcome;
}

// The first line of a password file, read a byte at a time up to its end, so that no more
// than the line is taken from a pipe, and no more than kMaxLine bytes from anything.
bool readPasswordFile(const std::string& path, std::string& line, std::string& problem)
{
    constexpr std::size_t kMaxLine = 4096;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        problem = "cannot read a password from " + printableName(path);
        return false;
    }
    struct stat st {};
    // Like ssh with a key: a password that others can read is told (not refused: a FIFO
    // from process substitution or a file in a private folder is fine).
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
        std::fprintf(stderr, "quorvane-zip: warning: %s can be read by others (mode %03o); keep it 0600\n",
                     printableName(path).c_str(), static_cast<unsigned>(st.st_mode & 0777));
    bool ended = false, got = false;
    char c = 0;
    while (line.size() <= kMaxLine) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got = true;
        if (c == '\n') {
            ended = true;
            break;
        }
        line += c;
    }
    ::close(fd);
    if (!ended && line.size() > kMaxLine) {
        problem = "the first line of " + printableName(path) + " is longer than 4096 bytes";
        return false;
    }
    if (!got) {
        problem = "cannot read a password from " + printableName(path);
        return false;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.empty()) {
        problem = "the first line of " + printableName(path) + " is empty";
        return false;
    }
    return true;
}

} // namespace

PasswordOutcome takePassword(const ParsedArgs& parsed)
{
    const auto given = parsed.value("--password");
    const auto file = parsed.value("--password-file");
    const bool ask = parsed.has(kAskPasswordFlag);
    if (int(given.has_value()) + int(file.has_value()) + int(ask) > 1)
        return failed("give the password one way only: --password, --password-file or --ask-password", 2);

    PasswordOutcome outcome;
    if (given) {
        outcome.password = *given;
    } else if (file) {
        std::string line, problem;
        if (!readPasswordFile(*file, line, problem))
            return failed(problem, 2);
        outcome.password = line;
    } else if (ask) {
        std::string typed, problem;
        if (!askNewPassword(typed, problem))
            return failed(problem + "; nothing was changed", 1);
        outcome.password = typed;
    } else if (const char* variable = std::getenv(kPasswordVariable); variable && *variable) {
        outcome.password = variable;
    }
    return outcome;
}

} // namespace quorvane::cli
