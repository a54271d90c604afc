// The reading commands: list, test, extract, comment and fix.
#include "BesideNames.h"
#include "CommandLine.h"
#include "PasswordOptions.h"
#include "PasswordPrompt.h"
#include "Operations.h"
#include "ZipEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>

namespace quorvane::cli {

using engine::TZipEngine;
using engine::TZipFileStats;

namespace {

// The entry's time as the engine reports it (a local day count), written as
// YYYY-MM-DD HH:MM:SS.
void formatDateTime(double dateTime, char* out, std::size_t size)
{
    // A day count of 25569.0 becomes second 0, which prints as 1970-01-01 00:00:00, and 25570.5
    // becomes 129600, which prints as 1970-01-02 12:00:00. Rounding matters because most times of
    // day have no exact fraction in a double, and cutting off the rest could show one second too
    // few.
    const auto seconds = static_cast<time_t>(std::llround((dateTime - 25569.0) * 86400.0));
    struct tm parts {};
    // The count is already local time, so it is broken down as if it were UTC; localtime_r would
    // apply the zone offset a second time.
    gmtime_r(&seconds, &parts);
    std::strftime(out, size, "%Y-%m-%d %H:%M:%S", &parts);
}

// Common start of list, test, comment and fix: checks the words, then names the archive, sets up
// the events and settles the password. On false, exitCode holds what the command must return.
// Extract has its own path because it may take several archives.
bool setupArchive(TZipEngine& engine, const ParsedArgs& parsed, std::size_t minPositional, std::size_t maxPositional,
                  int& exitCode)
{
    if (!parsed.error.empty()) {
        exitCode = usageError(parsed.error);
        return false;
    }
    // Callers pass a minimum of at least 1, which is what makes positional[0] below valid.
    if (parsed.positional.size() < minPositional || parsed.positional.size() > maxPositional) {
        exitCode = usageError("wrong number of arguments");
        return false;
    }
    engine.ZipFileName = parsed.positional[0];
    if (!takeNameEncoding(engine, parsed, exitCode))
        return false;
    wireEvents(engine, parsed.has("-v"));
    // A non-zero exitCode here means the message has already been printed, so it is only passed
    // on.
    const PasswordOutcome password = takePassword(parsed);
    if (password.exitCode != 0) {
        exitCode = password.exitCode;
        return false;
    }
    // With no password from any source, the prompt is installed instead; it does so only when
    // standard input is a terminal.
    if (password.password)
        engine.Password = *password.password;
    else
        askPasswordOnTerminal(engine);
    return true;
}

} // namespace

// Prints one line per entry from the OnListing callback, with tabs between name, size, compressed
// size, CRC as eight hex digits, and time.
int listCommand(const Args& args)
{
    const ParsedArgs parsed = parseArgs(args, {}, {"--password", "--password-file", "-O"});
    TZipEngine engine;
    int exitCode = 0;
    if (!setupArchive(engine, parsed, 1, 1, exitCode))
        return exitCode;
    // The buffer is static because stdout keeps using it until the program exits, after this
    // function has returned. setvbuf has to come before the first output to the stream.
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    engine.OnListing = [](TZipEngine&, const TZipFileStats& s) {
        char when[32];
        formatDateTime(s.DateTime, when, sizeof when);
        std::printf("%s\t%lld\t%lld\t%08x\t%s\n", printableName(s.FileName).c_str(), static_cast<long long>(s.UncompressedSize),
                    static_cast<long long>(s.CompressedSize), s.Crc32, when);
    };
    const int rc = engine.List();
    // Pushes the rows out before anything further goes to stderr, so the two keep their order when
    // both lead to the same place.
    std::fflush(stdout);
    if (rc == 0 && parsed.has("-v"))
        reportNameEncoding(engine);
    reportWarnings(engine);
    return finish(rc, "reading");
}

int testCommand(const Args& args)
{
    const ParsedArgs parsed = parseArgs(args, {}, {"--password", "--password-file", "-O"});
    TZipEngine engine;
    int exitCode = 0;
    if (!setupArchive(engine, parsed, 1, 1, exitCode))
        return exitCode;
    reportSkippedEntries(engine);
    const int rc = engine.Test();
    reportWarnings(engine);
    return finish(rc, "testing");
}

namespace {

// Extracts archive into destination: names, or every entry when empty. Without a
// password, one is asked for on the terminal when an entry needs it. `folder`: the
// destination's descriptor when the caller has it open, else -1.
int extractArchive(const ParsedArgs& parsed, const std::optional<std::string>& password, const std::string& archive,
                   const std::string& destination, const Args& names, int folder = -1)
{
    // A new engine for each call, so nothing set for one archive, including a password typed for
    // it, carries over to the next.
    TZipEngine engine;
    engine.ZipFileName = archive;
    int exitCode = 0;
    if (!takeNameEncoding(engine, parsed, exitCode))
        return exitCode;
    wireEvents(engine, parsed.has("-v"));
    if (password)
        engine.Password = *password;
    else
        askPasswordOnTerminal(engine);
    reportSkippedEntries(engine);
    // A script cannot answer questions: existing files are kept unless told otherwise.
    engine.Overwrite = parsed.value("--overwrite") == "always" ? engine::zowAlways : engine::zowNever;
    engine.ExtractDirectory = destination;
    engine.UsePaths = !parsed.has("--flat");
    engine.FilesToProcess = names;
    // extractCommand has already refused the two options together, so the order of this test
    // decides nothing.
    const int mode = parsed.has("--freshen") ? 1 : parsed.has("--update") ? 2 : 0;
    // 0 is a valid descriptor, which is why "none" is -1 and the test is >= 0.
    const int rc = folder >= 0 ? engine::ops::extractInto(engine, mode, folder) : engine.Extract(mode);
    reportWarnings(engine);
    return finish(rc, "extracting");
}

// --here and --new-folder: every word is an archive, extracted beside itself. A new
// folder is used through the descriptor that made it, never through its path again.
int extractBesideArchives(const ParsedArgs& parsed, const std::optional<std::string>& password)
{
    int exitCode = 0;
    // One archive that fails does not stop the others. The highest code is returned, so results of
    // 0, 1 and 0 give 1.
    for (const std::string& archive : parsed.positional) {
        if (!parsed.has("--new-folder")) {
            exitCode = std::max(exitCode, extractArchive(parsed, password, archive, folderOf(archive).string(), {}));
            continue;
        }
        std::string error;
        MadeFolder made;
        if (!makeFolderBeside(archive, made, error)) {
            std::fprintf(stderr, "quorvane-zip: %s: %s\n", printableName(archive).c_str(), error.c_str());
            exitCode = 1;
            continue;
        }
        // made owns both descriptors and get() only lends them, so it has to outlive the
        // extraction and the check below.
        exitCode = std::max(exitCode, extractArchive(parsed, password, archive, made.path.string(), {}, made.folder.get()));
        // Only when nothing was extracted into it, and only while the name is still the folder made.
        struct stat ours {}, named {};
        // Device and inode together identify a folder; the name is looked up without following a
        // symbolic link. AT_REMOVEDIR removes only an empty directory, so a folder that received
        // files stays, and that expected failure is ignored.
        if (::fstat(made.folder.get(), &ours) == 0 &&
            ::fstatat(made.parent.get(), made.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            ours.st_dev == named.st_dev && ours.st_ino == named.st_ino)
            ::unlinkat(made.parent.get(), made.name.c_str(), AT_REMOVEDIR);
    }
    return exitCode;
}

} // namespace

// Checks the whole command line before taking the password, so a usage error neither reads a
// password file nor uses up a pipe.
int extractCommand(const Args& args)
{
    const ParsedArgs parsed = parseArgs(args, {"--freshen", "--update", "--flat", "--here", "--new-folder"},
                                        {"--password", "--password-file", "--overwrite", "-O"});
    if (!parsed.error.empty())
        return usageError(parsed.error);
    if (parsed.has("--freshen") && parsed.has("--update"))
        return usageError("--freshen and --update exclude each other");
    if (parsed.has("--here") && parsed.has("--new-folder"))
        return usageError("--here and --new-folder exclude each other");
    if (const auto overwrite = parsed.value("--overwrite"); overwrite && *overwrite != "always" && *overwrite != "never")
        return usageError("--overwrite takes always or never");
    const bool beside = parsed.has("--here") || parsed.has("--new-folder");
    // With --here or --new-folder each word is an archive, so one is enough; otherwise the archive
    // and the destination are both required.
    if (parsed.positional.size() < (beside ? 1u : 2u))
        return usageError("wrong number of arguments");
    // Taken once for all archives, since a password file that is a pipe cannot be read again for
    // the second one.
    const PasswordOutcome password = takePassword(parsed);
    if (password.exitCode != 0)
        return password.exitCode;
    if (beside)
        return extractBesideArchives(parsed, password.password);
    // The check above guarantees two words, so begin() + 2 is valid; with exactly two the list of
    // names is empty and every entry is extracted.
    return extractArchive(parsed, password.password, parsed.positional[0], parsed.positional[1],
                          Args(parsed.positional.begin() + 2, parsed.positional.end()));
}

int commentCommand(const Args& args)
{
    // Parsed here mainly to count the words: two mean writing. The untouched args are then handed
    // on and parsed again there, while a parse error falls through to setupArchive, which reports
    // it.
    const ParsedArgs parsed = parseArgs(args, {"--wait", "--wait=", "--temp-file"}, {});
    if (parsed.error.empty() && parsed.positional.size() == 2)
        return setCommentCommand(args);   // writing it, with its result
    TZipEngine engine;
    int exitCode = 0;
    if (!setupArchive(engine, parsed, 1, 1, exitCode))
        return exitCode;
    std::string comment;
    const int rc = engine::ops::readArchiveComment(engine, comment);
    // An archive without a comment prints nothing, not even an empty line, and still ends with 0.
    if (rc == 0 && !comment.empty())
        std::printf("%s\n", printableComment(comment).c_str());
    return finish(rc, "reading");
}

int fixCommand(const Args& args)
{
    const ParsedArgs parsed = parseArgs(args, {"--aggressive", "--wait", "--wait="}, {});
    TZipEngine engine;
    int exitCode = 0;
    if (!setupArchive(engine, parsed, 1, 1, exitCode))
        return exitCode;
    if (!takeWait(engine, parsed, exitCode))
        return exitCode;
    const bool aggressive = parsed.has("--aggressive");
    const int rc = engine.Fix(aggressive);
    // Read after Fix whatever it returned, because the counts are worth showing for a failed
    // attempt too. With 1 kept, 2 lost and a result of 0 the line reads "1 entry kept, 2 could not
    // be recovered."
    const TZipEngine::TFixSummary summary = engine.LastFixSummary();
    if (summary.Kept + summary.Lost > 0)
        std::fprintf(stderr, "%d %s kept, %d could not be recovered%s.\n", summary.Kept,
                     summary.Kept == 1 ? "entry" : "entries", summary.Lost, rc == 0 ? "" : " (archive left unchanged)");
    if (rc == engine::ZR_CORRUPT) {
        // Fix's own word for 110; the generic one would send the user to Fix again.
        std::fprintf(stderr, "quorvane-zip: error %d: The specified Zip file is too corrupted to be fixed.%s\n", rc,
                     aggressive ? "" : " Try fix --aggressive on it.");
        return 1;
    }
    // Fix changes the archive, so it ends through finishChange, which words the busy result
    // separately.
    return finishChange(engine, rc, "fixing");
}

} // namespace quorvane::cli
