#pragma once
// Where a command's password comes from, in this order:
//   --password P          on the command line, where every local user can read it (ps)
//   --password-file FILE  the first line of FILE (a trailing CR is dropped)
//   --ask-password        add only: typed twice on the terminal, without echo
//   QUORVANE_PASSWORD     the environment variable, when set and not empty
// At most one of the options may be given. list, test and extract without any of them
// ask on the terminal for each encrypted entry that needs one (PasswordPrompt.h).

#include "CommandLine.h"

#include <optional>
#include <string>

namespace quorvane::cli {

inline constexpr const char* kAskPasswordFlag = "--ask-password";
inline constexpr const char* kPasswordVariable = "QUORVANE_PASSWORD";

struct PasswordOutcome {
    std::optional<std::string> password;   // none: no source gave one
    int exitCode = 0;                      // non-zero: stop with it (the message is printed)
};

// Takes the password from the first source that gives one.
PasswordOutcome takePassword(const ParsedArgs& parsed);

} // namespace quorvane::cli
