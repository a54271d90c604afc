#include "CommandLine.h"

#include "ResultCodes.h"
#include "ZipEngine.h"

#include <cstdio>

namespace quorvane::cli {

using engine::TZipEngine;
using engine::TZipFileStats;

std::optional<std::string> ParsedArgs::value(const std::string& option) const
{
    const auto it = values.find(option);
    if (it == values.end())
        return std::nullopt;
    return it->second;
}

ParsedArgs parseArgs(const Args& args, const std::set<std::string>& flagNames,
                     const std::set<std::string>& valueNames)
{
    ParsedArgs parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            parsed.positional.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
        } else if (word == "-v" || flagNames.count(word)) {
            parsed.flags.insert(word);
        } else if (valueNames.count(word)) {
            if (i + 1 >= args.size()) {
                parsed.error = "option " + word + " needs a value";
                return parsed;
            }
            parsed.values[word] = args[++i];
        } else {
            parsed.error = "unknown option " + word;
            return parsed;
        }
    }
    return parsed;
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

int usageError(const std::string& message)
{
    std::fprintf(stderr, "quorvane-zip: %s (see quorvane-zip --help)\n", message.c_str());
    return 2;
}

std::string printableName(const std::string& name)
{
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7f) {
            out += '^';
            out += static_cast<char>(c ^ 0x40);
        } else if (c == 0xc2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(name[i + 1]) <= 0x9f) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned char>(name[++i]));
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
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
    if (!verbose)
        return;
    auto print = [](const char* word) {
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
        std::fprintf(stderr, "Skipping \"%s\", %s\n", printableName(s.FileName).c_str(), engine::skipReasonText(s.Reason));
    };
}

} // namespace quorvane::cli
