#pragma once
// The command line's answer to the engine's password question: when standard input is
// a terminal, the password is read from it without echo; otherwise the entry is
// skipped as before (a script gives --password).

namespace quorvane::engine {
class TZipEngine;
}

namespace quorvane::cli {

// Handles OnPwdQuery by asking on the terminal, when standard input is one.
void askPasswordOnTerminal(engine::TZipEngine& engine);

} // namespace quorvane::cli
