/*
 * Splits a subcommand's words into flags, values and positional words, carries the shared options
 * over to a TZipEngine, and turns engine events and results into lines on stderr. Parsing comes
 * first, since takeWait and takeNameEncoding read the finished ParsedArgs; both return false after
 * storing usageError's code 2 in exitCode, while finish gives 1 for an engine result other than 0.
 * Text that may carry control characters, such as entry names, goes through printableText before
 * it is printed. wireEvents has to run before reportSkippedEntries, which looks at the handler the
 * former may have set.
 */
#include "CommandLine.h"

#include "PrintableText.h"
#include "ResultCodes.h"
#include "ZipEngine.h"
#include "names/NameDecoding.h"

#include <cstdio>

namespace quorvane::cli {

using engine::TZipEngine;
using engine::TZipFileStats;

// An absent option gives nullopt, which callers can tell apart from an option given with an empty
// value.
std::optional<std::string> ParsedArgs::value(const std::string& option) const
{
    const auto it = values.find(option);
    if (it == values.end())
        return std::nullopt;
    return it->second;
}

// Stops at the first bad word, leaving the words read so far in the result, so a caller must look
// at error before using the rest. When an option is repeated, its last value wins.
ParsedArgs parseArgs(const Args& args, const std::set<std::string>& flagNames,
                     const std::set<std::string>& valueNames)
{
    ParsedArgs parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // A lone "-" and an empty word are too short to be options and count as positional, as
        // does every word after "--".
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            parsed.positional.push_back(word);
            continue;
        }
        const auto equals = word.find('=');
        if (word == "--") {
            optionsEnded = true;
        } else if (word.compare(0, 2, "--") == 0 && equals != std::string::npos && flagNames.count(word.substr(0, equals)) &&
                   flagNames.count(word.substr(0, equals) + "=")) {
            // A flag that takes an optional value: --wait=SECONDS.
            parsed.flags.insert(word.substr(0, equals));
            // "--wait=30" sets the flag "--wait" and stores "30"; "--wait=" stores an empty
            // string, which takeWait refuses.
            parsed.values[word.substr(0, equals)] = word.substr(equals + 1);
        } else if (word == "-v" || flagNames.count(word)) {
            parsed.flags.insert(word);
        } else if (valueNames.count(word)) {
            if (i + 1 >= args.size()) {
                parsed.error = "option " + word + " needs a value";
                return parsed;
            }
            // The next word is taken whatever it looks like, so a value may itself begin with a
            // dash; ++i keeps the loop from reading it again as an option.
            parsed.values[word] = args[++i];
        } else {
            parsed.error = "unknown option " + word;
            return parsed;
        }
    }
    return parsed;
}

bool takeWait(TZipEngine& engine, const ParsedArgs& parsed, int& exitCode)
{
    engine.WaitForLock = parsed.has("--wait");
    // Zero stays in place for a plain --wait, which carries no number.
    engine.WaitForLockSeconds = 0;
    if (const auto seconds = parsed.value("--wait")) {
        char* end = nullptr;
        const long n = std::strtol(seconds->c_str(), &end, 10);
        // The empty check is needed because strtol leaves end on the terminator there, as after a
        // full parse. "10s" stops at 's' and is refused; an overflowing number comes back as
        // LONG_MAX or LONG_MIN and fails the range test. The upper limit, 31536000, also fits the
        // cast to int.
        if (seconds->empty() || *end != '\0' || n <= 0 || n > 86400 * 365) {
            exitCode = usageError("--wait=SECONDS needs a number of seconds");
            return false;
        }
        engine.WaitForLockSeconds = static_cast<int>(n);
    }
    return true;
}

int finish(int result, const std::string& verb)
{
    if (result == 0)
        return 0;
    std::string message = engine::describeResult(result, verb).message;
    if (message.empty())
        message = "notice";
    std::fprintf(stderr, "quorvane-zip: error %d: %s\n", result, message.c_str());
    return 1;
}

void reportWarnings(const engine::TZipEngine& engine)
{
    for (const std::string& warning : engine.Warnings())
        std::fprintf(stderr, "quorvane-zip: warning: %s\n", printableName(warning).c_str());
}

int usageError(const std::string& message)
{
    std::fprintf(stderr, "quorvane-zip: %s (see quorvane-zip --help)\n", message.c_str());
    return 2;
}

std::string printableName(const std::string& name)
{
    return engine::printableText(name);
}

// Splitting before escaping keeps the line breaks, which printableText would otherwise show as
// "^J". "a\r\nb" becomes "a\nb".
std::string printableComment(const std::string& comment)
{
    std::string out;
    std::size_t start = 0;
    // The test is <= so that a comment ending in a line feed gets one last, empty piece; the break
    // on last ends the loop.
    while (start <= comment.size()) {
        std::size_t end = comment.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = comment.size();
        std::size_t lineEnd = end;
        // Only a CR right before an LF belongs to the line ending; any other stays in the text and
        // is escaped.
        if (!last && lineEnd > start && comment[lineEnd - 1] == '\r')
            --lineEnd;
        out += engine::printableText(comment.substr(start, lineEnd - start));
        if (last)
            break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

bool takeNameEncoding(TZipEngine& engine, const ParsedArgs& parsed, int& exitCode)
{
    const auto asked = parsed.value("-O");
    if (!asked)
        return true;
    // An empty result means the name was not recognised. Without -O the function has already
    // returned and NameEncoding keeps its value.
    engine.NameEncoding = engine::names::canonicalEncoding(*asked);
    if (engine.NameEncoding.empty()) {
        exitCode = usageError("unknown character set '" + printableName(*asked) + "' for -O");
        return false;
    }
    return true;
}

void reportNameEncoding(const TZipEngine& engine)
{
    const std::string& guessed = engine.GuessedNameEncoding();
    if (guessed.empty())
        std::fprintf(stderr, "Name encoding: none needed (every name is ASCII or UTF-8).\n");
    else if (engine.NameEncoding.empty())
        std::fprintf(stderr, "Name encoding: %s (guessed).\n", guessed.c_str());
    else
        std::fprintf(stderr, "Name encoding: %s (-O; guessed: %s).\n", printableName(engine.NameEncoding).c_str(),
                     guessed.c_str());
}

void reportSkippedEntries(TZipEngine& engine)
{
    if (engine.OnSkippingFile)
        return;   // -v prints them already
    engine.OnSkippingFile = [](TZipEngine&, const engine::TZipSkipping& s) {
        std::fprintf(stderr, "%s: %s\n", printableName(s.FileName).c_str(), engine::skipReasonText(s.Reason));
    };
}

void wireEvents(TZipEngine& engine, bool verbose)
{
    // New disks: a script cannot change media, so every volume is taken as it comes.
    engine.OnNewdisk = [](TZipEngine&, int) {};
    engine.OnSafetyNote = [](const std::string& note) {
        std::fprintf(stderr, "quorvane-zip: %s\n", printableName(note).c_str());
    };
    if (!verbose)
        return;
    auto print = [](const char* word) {
        // word is captured by value because the handler outlives this call; the pointer stays
        // valid since only string literals are passed.
        return [word](TZipEngine&, const TZipFileStats& s) {
            std::fprintf(stderr, "%s \"%s\".\n", word, printableName(s.FileName).c_str());
        };
    };
    engine.OnAdding = print("Adding");
    engine.OnUpdating = print("Updating");
    engine.OnExtracting = print("Extracting");
    engine.OnTesting = print("Testing");
    engine.OnDeleting = [](TZipEngine&, const std::string& n) { std::fprintf(stderr, "Deleting \"%s\".\n", printableName(n).c_str());
    };
    engine.OnFixing = [](TZipEngine&, const std::string& n) { std::fprintf(stderr, "Fixing \"%s\".\n", printableName(n).c_str()); };
    engine.OnSkippingFile = [](TZipEngine&, const engine::TZipSkipping& s) {
        // A kept file is no skipped entry: the same line as without -v.
        const char* form = s.Reason == engine::zsrExists ? "%s: %s\n" : "Skipping \"%s\", %s\n";
        std::fprintf(stderr, form, printableName(s.FileName).c_str(), engine::skipReasonText(s.Reason));
    };
}

} // namespace quorvane::cli
