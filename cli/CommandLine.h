#pragma once
// Option parsing shared by the subcommands: flags, options with a value, and the
// positional words, in the order given. "-v" is taken by every command.

#include "Commands.h"

#include <map>
#include <optional>
#include <set>
#include <string>

namespace quorvane::engine {
class TZipEngine;
}

namespace quorvane::cli {

struct ParsedArgs {
    std::set<std::string> flags;                  // "--recurse", "-v", ...
    std::map<std::string, std::string> values;    // "--password" -> "P"
    Args positional;
    std::string error;                            // non-empty when parsing failed

    bool has(const std::string& flag) const { return flags.count(flag) != 0; }
    std::optional<std::string> value(const std::string& option) const;
};

// `flagNames` are the options without a value, `valueNames` those with one.
ParsedArgs parseArgs(const Args& args, const std::set<std::string>& flagNames,
                     const std::set<std::string>& valueNames);

// --wait or --wait=SECONDS (the commands that change an archive): into the engine's
// WaitForLock and WaitForLockSeconds. False, with a usage error's exit code, for a
// number of seconds that cannot be used. `flagNames` of parseArgs name "--wait" and
// "--wait=".
bool takeWait(engine::TZipEngine& engine, const ParsedArgs& parsed, int& exitCode);

// -O CHARSET (list, test, extract): the code page of names stored without the UTF-8
// flag, into engine.NameEncoding. False, with a usage error's exit code, for a
// character set that cannot be used.
bool takeNameEncoding(engine::TZipEngine& engine, const ParsedArgs& parsed, int& exitCode);
// The code page the names were read in, for list -v: one line on stderr.
void reportNameEncoding(const engine::TZipEngine& engine);

// With -v: prints each per-file event on stderr. Always: answers the engine's
// questions as a script needs (new disks are taken as they come).
void wireEvents(engine::TZipEngine& engine, bool verbose);

// Without -v: names every entry that fails or is skipped on stderr, "NAME: reason"
// (test and extract).
void reportSkippedEntries(engine::TZipEngine& engine);

// An entry name as printed: control characters are shown as unzip shows them, "^J" for
// a line feed, "^I" for a tab, "^[" for an escape, "^?" for DEL; the C1 controls
// (U+0080 to U+009F), the bidirectional overrides and the line and paragraph separators
// as "\u0080", "\u202E", "\u2028" (PrintableText.h). A name can then neither forge a
// line of output, nor reach the terminal as a command, nor read in another order.
std::string printableName(const std::string& name);
// Prints the inconsistencies the engine read through ("quorvane-zip: warning: ...").
void reportWarnings(const engine::TZipEngine& engine);
// A comment as printed: its lines (ended by LF or CR LF) stay lines, and each is written
// like a name, so that no escape sequence in it reaches the terminal.
std::string printableComment(const std::string& comment);

} // namespace quorvane::cli
