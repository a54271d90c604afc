#include "PasswordOptions.h"

#include "PasswordPrompt.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace quorvane::cli {

namespace {

PasswordOutcome failed(const std::string& message, int exitCode)
{
    std::fprintf(stderr, "quorvane-zip: %s\n", message.c_str());
    PasswordOutcome outcome;
    outcome.exitCode = exitCode;
    return outcome;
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
        std::ifstream in(*file, std::ios::binary);
        std::string line;
        if (!in || !std::getline(in, line))
            return failed("cannot read a password from " + printableName(*file), 2);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            return failed("the first line of " + printableName(*file) + " is empty", 2);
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
