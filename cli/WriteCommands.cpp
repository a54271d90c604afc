// The writing commands: add, delete, touch, and setting the archive comment.
#include "CommandLine.h"
#include "Operations.h"
#include "Utf8.h"
#include "ZipEngine.h"

#include <cctype>
#include <cstdint>
#include <optional>

namespace quorvane::cli {

using engine::TZipEngine;

namespace {

bool prepare(TZipEngine& engine, const ParsedArgs& parsed, std::size_t minPositional, int& exitCode)
{
    if (!parsed.error.empty()) {
        exitCode = usageError(parsed.error);
        return false;
    }
    if (parsed.positional.size() < minPositional) {
        exitCode = usageError("wrong number of arguments");
        return false;
    }
    engine.ZipFileName = parsed.positional[0];
    wireEvents(engine, parsed.has("-v"));
    return true;
}

// A size in bytes, or with a k, m or g suffix.
std::optional<uint64_t> parseSize(const std::string& text)
{
    std::size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])))
        ++digits;
    if (digits == 0 || digits > 15)
        return std::nullopt;
    uint64_t value = std::stoull(text.substr(0, digits));
    std::string unit = text.substr(digits);
    for (auto& c : unit)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (unit == "k" || unit == "kb")
        value <<= 10;
    else if (unit == "m" || unit == "mb")
        value <<= 20;
    else if (unit == "g" || unit == "gb")
        value <<= 30;
    else if (!unit.empty() && unit != "b")
        return std::nullopt;
    if (value == 0)
        return std::nullopt;
    return value;
}

} // namespace

int addCommand(const Args& args)
{
    const ParsedArgs parsed =
        parseArgs(args, {"--recurse", "--update", "--no-paths", "--move", "--hidden", "--temp-file"},
                  {"--password", "--level", "--store-ext", "--split"});
    TZipEngine engine;
    int exitCode = 0;
    if (!prepare(engine, parsed, 2, exitCode))
        return exitCode;
    if (const auto level = parsed.value("--level")) {
        if (level->size() != 1 || !std::isdigit(static_cast<unsigned char>((*level)[0])))
            return usageError("--level takes a number from 0 to 9");
        engine.Compression = (*level)[0] - '0';
    }
    if (const auto split = parsed.value("--split")) {
        const auto size = parseSize(*split);
        if (!size)
            return usageError("--split takes a size in bytes, optionally with k, m or g");
        engine.MultidiskMode = true;
        engine.VolumeSize = *size;
    }
    if (const auto password = parsed.value("--password"))
        engine.Password = *password;
    if (const auto extensions = parsed.value("--store-ext"))
        engine.StoredExtensions = *extensions;
    engine.Recurse = parsed.has("--recurse");
    engine.UsePaths = !parsed.has("--no-paths");
    engine.MoveFiles = parsed.has("--move");
    engine.IncludeHiddenFiles = parsed.has("--hidden");
    engine.UseTempFile = parsed.has("--temp-file");
    engine.FilesToProcess.assign(parsed.positional.begin() + 1, parsed.positional.end());
    const bool update = parsed.has("--update");
    return finish(engine.Add(update ? 2 : 0), update ? "updating" : "adding");
}

int deleteCommand(const Args& args)
{
    const ParsedArgs parsed = parseArgs(args, {}, {});
    TZipEngine engine;
    int exitCode = 0;
    if (!prepare(engine, parsed, 2, exitCode))
        return exitCode;
    reportSkippedEntries(engine);   // a name that matches no entry
    engine.FilesToProcess.assign(parsed.positional.begin() + 1, parsed.positional.end());
    return finish(engine.Delete(), "deleting");
}

int touchCommand(const Args& args)
{
    const ParsedArgs parsed = parseArgs(args, {}, {});
    TZipEngine engine;
    int exitCode = 0;
    if (!prepare(engine, parsed, 1, exitCode))
        return exitCode;
    if (parsed.positional.size() != 1)
        return usageError("wrong number of arguments");
    return finish(engine.UpdateZipDate(), "updating zip date");
}

int setCommentCommand(const Args& args)
{
    const ParsedArgs parsed = parseArgs(args, {}, {});
    TZipEngine engine;
    int exitCode = 0;
    if (!prepare(engine, parsed, 2, exitCode))
        return exitCode;
    if (parsed.positional.size() != 2)
        return usageError("wrong number of arguments");
    // The engine's SetArchiveComment reports nothing; a script needs to know whether the
    // comment was written, so the operation behind it is called directly.
    return finish(engine::ops::writeArchiveComment(engine, engine::utf8Left(parsed.positional[1], 255)), "updating");
}

} // namespace quorvane::cli
