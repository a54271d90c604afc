// The reading commands: list, test, extract, comment and fix.
#include "CommandLine.h"
#include "PasswordPrompt.h"
#include "Operations.h"
#include "ZipEngine.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace quorvane::cli {

using engine::TZipEngine;
using engine::TZipFileStats;

namespace {

// The entry's time as the engine reports it (a local day count), written as
// YYYY-MM-DD HH:MM:SS.
void formatDateTime(double dateTime, char* out, std::size_t size)
{
    const auto seconds = static_cast<time_t>(std::llround((dateTime - 25569.0) * 86400.0));
    struct tm parts {};
    gmtime_r(&seconds, &parts);
    std::strftime(out, size, "%Y-%m-%d %H:%M:%S", &parts);
}

bool setupArchive(TZipEngine& engine, const ParsedArgs& parsed, std::size_t minPositional, std::size_t maxPositional,
                  int& exitCode)
{
    if (!parsed.error.empty()) {
        exitCode = usageError(parsed.error);
        return false;
    }
    if (parsed.positional.size() < minPositional || parsed.positional.size() > maxPositional) {
        exitCode = usageError("wrong number of arguments");
        return false;
    }
    engine.ZipFileName = parsed.positional[0];
    wireEvents(engine, parsed.has("-v"));
    if (const auto password = parsed.value("--password"))
        engine.Password = *password;
    else
        askPasswordOnTerminal(engine);
    return true;
}

} // namespace

int listCommand(const Args& args)
{
    const ParsedArgs parsed = parseArgs(args, {}, {"--password"});
    TZipEngine engine;
    int exitCode = 0;
    if (!setupArchive(engine, parsed, 1, 1, exitCode))
        return exitCode;
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    engine.OnListing = [](TZipEngine&, const TZipFileStats& s) {
        char when[32];
        formatDateTime(s.DateTime, when, sizeof when);
        std::printf("%s\t%lld\t%lld\t%08x\t%s\n", printableName(s.FileName).c_str(), static_cast<long long>(s.UncompressedSize),
                    static_cast<long long>(s.CompressedSize), s.Crc32, when);
    };
    const int rc = engine.List();
    std::fflush(stdout);
    return finish(rc, "reading");
}

int testCommand(const Args& args)
{
    const ParsedArgs parsed = parseArgs(args, {}, {"--password"});
    TZipEngine engine;
    int exitCode = 0;
    if (!setupArchive(engine, parsed, 1, 1, exitCode))
        return exitCode;
    reportSkippedEntries(engine);
    return finish(engine.Test(), "testing");
}

int extractCommand(const Args& args)
{
    const ParsedArgs parsed = parseArgs(args, {"--freshen", "--update", "--flat"}, {"--password", "--overwrite"});
    TZipEngine engine;
    int exitCode = 0;
    if (!setupArchive(engine, parsed, 2, SIZE_MAX, exitCode))
        return exitCode;
    reportSkippedEntries(engine);
    if (parsed.has("--freshen") && parsed.has("--update"))
        return usageError("--freshen and --update exclude each other");
    // A script cannot answer questions: existing files are kept unless told otherwise.
    engine.Overwrite = engine::zowNever;
    if (const auto overwrite = parsed.value("--overwrite")) {
        if (*overwrite == "always")
            engine.Overwrite = engine::zowAlways;
        else if (*overwrite != "never")
            return usageError("--overwrite takes always or never");
    }
    engine.ExtractDirectory = parsed.positional[1];
    engine.UsePaths = !parsed.has("--flat");
    engine.FilesToProcess.assign(parsed.positional.begin() + 2, parsed.positional.end());
    const int mode = parsed.has("--freshen") ? 1 : parsed.has("--update") ? 2 : 0;
    return finish(engine.Extract(mode), "extracting");
}

int commentCommand(const Args& args)
{
    const ParsedArgs parsed = parseArgs(args, {"--wait", "--temp-file"}, {});
    if (parsed.error.empty() && parsed.positional.size() == 2)
        return setCommentCommand(args);   // writing it, with its result
    TZipEngine engine;
    int exitCode = 0;
    if (!setupArchive(engine, parsed, 1, 1, exitCode))
        return exitCode;
    std::string comment;
    const int rc = engine::ops::readArchiveComment(engine, comment);
    if (rc == 0 && !comment.empty())
        std::printf("%s\n", comment.c_str());
    return finish(rc, "reading");
}

int fixCommand(const Args& args)
{
    const ParsedArgs parsed = parseArgs(args, {"--aggressive", "--wait"}, {});
    TZipEngine engine;
    int exitCode = 0;
    if (!setupArchive(engine, parsed, 1, 1, exitCode))
        return exitCode;
    engine.WaitForLock = parsed.has("--wait");
    const int rc = engine.Fix(parsed.has("--aggressive"));
    const TZipEngine::TFixSummary summary = engine.LastFixSummary();
    if (summary.Kept + summary.Lost > 0)
        std::fprintf(stderr, "%d %s kept, %d could not be recovered%s.\n", summary.Kept,
                     summary.Kept == 1 ? "entry" : "entries", summary.Lost, rc == 0 ? "" : " (archive left unchanged)");
    return finishChange(engine, rc, "fixing");
}

} // namespace quorvane::cli
