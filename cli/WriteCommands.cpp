// The writing commands: add, delete, touch, and setting the archive comment.
#include "BesideNames.h"
#include "CommandLine.h"
#include "Operations.h"
#include "PasswordOptions.h"
#include "Utf8.h"
#include "ZipEngine.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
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
    if (!takeWait(engine, parsed, exitCode))
        return false;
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

// --new-archive FILES...: the archive is new, beside the first file and named after it,
// and the files are stored by their names relative to its folder, as if given there.
// Puts the archive in front of the files and makes that folder the current one.
bool intoArchiveBeside(Args& files)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path first = fs::absolute(files.front(), ec);
    const fs::path archive = ec ? fs::path() : archiveBeside(first);
    if (archive.empty()) {
        std::fprintf(stderr, "quorvane-zip: %s: cannot name a new archive beside it\n", printableName(files.front()).c_str());
        return false;
    }
    const fs::path folder = archive.parent_path();
    Args words = {archive.string()};
    for (const std::string& file : files) {
        const fs::path relative = fs::absolute(file, ec).lexically_normal().lexically_relative(folder);
        words.push_back(relative.empty() ? file : relative.string());
    }
    fs::current_path(folder, ec);
    if (ec) {
        std::fprintf(stderr, "quorvane-zip: %s: %s\n", printableName(folder.string()).c_str(), ec.message().c_str());
        return false;
    }
    files = std::move(words);
    return true;
}

} // namespace

int finishChange(const TZipEngine& engine, int result, const std::string& verb)
{
    if (result != engine::ZR_BUSY)
        return finish(result, verb);
    std::fprintf(stderr, "quorvane-zip: error %d: %s is being changed by another program (--wait waits for it)\n",
                 result, printableName(engine.ZipFileName).c_str());
    return 1;
}

int addCommand(const Args& args)
{
    ParsedArgs parsed = parseArgs(
        args, {"--recurse", "--update", "--no-paths", "--move", "--hidden", "--temp-file", "--wait", "--wait=", "--new-archive",
               kAskPasswordFlag},
                  {"--password", "--password-file", "--level", "--store-ext", "--split"});
    // The password file is named from where the command was given, before --new-archive
    // moves into the archive's folder.
    if (const auto file = parsed.value("--password-file")) {
        std::error_code ec;
        const std::filesystem::path whole = std::filesystem::absolute(*file, ec);
        if (!ec)
            parsed.values["--password-file"] = whole.string();
    }
    if (parsed.error.empty() && parsed.has("--new-archive") && !parsed.positional.empty() &&
        !intoArchiveBeside(parsed.positional))
        return 1;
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
    const PasswordOutcome password = takePassword(parsed);
    if (password.exitCode != 0)
        return password.exitCode;
    if (password.password)
        engine.Password = *password.password;
    if (const auto extensions = parsed.value("--store-ext"))
        engine.StoredExtensions = *extensions;
    engine.Recurse = parsed.has("--recurse");
    engine.UsePaths = !parsed.has("--no-paths");
    engine.MoveFiles = parsed.has("--move");
    engine.IncludeHiddenFiles = parsed.has("--hidden");
    engine.UseTempFile = parsed.has("--temp-file");
    engine.FilesToProcess.assign(parsed.positional.begin() + 1, parsed.positional.end());
    const bool update = parsed.has("--update");
    return finishChange(engine, engine.Add(update ? 2 : 0), update ? "updating" : "adding");
}

int deleteCommand(const Args& args)
{
    const ParsedArgs parsed = parseArgs(args, {"--wait", "--wait="}, {});
    TZipEngine engine;
    int exitCode = 0;
    if (!prepare(engine, parsed, 2, exitCode))
        return exitCode;
    reportSkippedEntries(engine);   // a name that matches no entry
    engine.FilesToProcess.assign(parsed.positional.begin() + 1, parsed.positional.end());
    return finishChange(engine, engine.Delete(), "deleting");
}

int touchCommand(const Args& args)
{
    const ParsedArgs parsed = parseArgs(args, {"--wait", "--wait="}, {});
    TZipEngine engine;
    int exitCode = 0;
    if (!prepare(engine, parsed, 1, exitCode))
        return exitCode;
    if (parsed.positional.size() != 1)
        return usageError("wrong number of arguments");
    return finishChange(engine, engine.UpdateZipDate(), "updating zip date");
}

int setCommentCommand(const Args& args)
{
    const ParsedArgs parsed = parseArgs(args, {"--wait", "--wait=", "--temp-file"}, {});
    TZipEngine engine;
    int exitCode = 0;
    if (!prepare(engine, parsed, 2, exitCode))
        return exitCode;
    // As with add: in place unless a temporary file is asked for.
    engine.UseTempFile = parsed.has("--temp-file");
    if (parsed.positional.size() != 2)
        return usageError("wrong number of arguments");
    // The engine's SetArchiveComment reports nothing; a script needs to know whether the
    // comment was written, so the operation behind it is called directly.
    return finishChange(engine, engine::ops::writeArchiveComment(engine, engine::utf8Left(parsed.positional[1], 255)),
                        "updating");
}

} // namespace quorvane::cli
