#pragma once
// Passwords typed on the terminal, without echo. Echo comes back however the prompt
// ends: an answer, the end of input, or a signal that ends the program (Ctrl-C, Ctrl-\,
// a hang-up, kill), whose default action then goes on.

#include <string>

namespace quorvane::engine {
class TZipEngine;
}

namespace quorvane::cli {

// Handles OnPwdQuery by asking on the terminal, when standard input is one; otherwise
// the entry is skipped as before (a script gives the password another way).
void askPasswordOnTerminal(engine::TZipEngine& engine);

// The password for new entries, typed twice on the terminal. False, with `problem` set,
// when standard input is not a terminal, nothing was typed, or the two differ.
bool askNewPassword(std::string& password, std::string& problem);

} // namespace quorvane::cli
