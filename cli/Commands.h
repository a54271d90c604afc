#pragma once
// The subcommands of quorvane-zip. Each parses its own options from args (the words
// after the command name) and returns the process exit code.

#include <string>
#include <vector>

namespace quorvane::engine {
class TZipEngine;
}

namespace quorvane::cli {

using Args = std::vector<std::string>;

int listCommand(const Args& args);
int testCommand(const Args& args);
int extractCommand(const Args& args);
int commentCommand(const Args& args);
int fixCommand(const Args& args);
int addCommand(const Args& args);
int deleteCommand(const Args& args);
int touchCommand(const Args& args);
// `comment ARCHIVE TEXT`: sets the comment (first 255 characters) and reports the
// result, which the engine's SetArchiveComment does not.
int setCommentCommand(const Args& args);

// Common ending: prints "quorvane-zip: error CODE: MESSAGE" for a non-zero result and
// returns the exit code (0 or 1). `verb` words the message as the program does.
int finish(int result, const std::string& verb);
// The same for an operation that changes the archive: a result of 180 says that another
// program is changing it (and names it).
int finishChange(const engine::TZipEngine& engine, int result, const std::string& verb);
// Prints a usage error and returns 2.
int usageError(const std::string& message);

} // namespace quorvane::cli
