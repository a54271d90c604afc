// quorvane-zip: the engine on the command line, for scripts and for measuring it.
#include "Commands.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

// Kept by hand: an option added to or removed from a command's parseArgs call has to be changed
// here as well.
constexpr const char* kUsage =
    "usage:\n"
    "  quorvane-zip list    [--password P | --password-file FILE] [-O CHARSET] ARCHIVE\n"
    "  quorvane-zip test    [--password P | --password-file FILE] [-O CHARSET] ARCHIVE\n"
    "  quorvane-zip extract [--password P | --password-file FILE] [-O CHARSET] [--overwrite always|never] [--freshen|--update] [--flat] ARCHIVE DESTDIR [NAMES...]\n"
    "  quorvane-zip extract [options] --here|--new-folder ARCHIVES...\n"
    "  quorvane-zip add     [--password P | --password-file FILE | --ask-password] [--level N] [--recurse] [--update] [--no-paths] [--move] [--hidden]\n"
    "                       [--store-ext LIST] [--temp-file] [--split SIZE] [--wait[=SECONDS]] ARCHIVE FILES...\n"
    "  quorvane-zip add     [options] --new-archive FILES...\n"
    "  quorvane-zip delete  [--wait[=SECONDS]] ARCHIVE NAMES...\n"
    "  quorvane-zip comment [--temp-file] [--wait[=SECONDS]] ARCHIVE [TEXT]\n"
    "  quorvane-zip fix     [--aggressive] [--wait[=SECONDS]] ARCHIVE\n"
    "  quorvane-zip touch   [--wait[=SECONDS]] ARCHIVE\n"
    "  quorvane-zip --help | --version\n"
    "Every command takes -v to print per-file events on stderr, and -- to end its options.\n"
    "--here extracts each archive into its own folder, --new-folder into a new folder beside it\n"
    "named after it; --new-archive adds the files to a new archive beside the first, named after\n"
    "it, by their names relative to its folder. Existing files are kept unless --overwrite always.\n"
    "-O CHARSET reads names stored without the UTF-8 flag in that code page (CP866,\n"
    "Windows-1251, Shift-JIS, GB18030, Big5, ... or any name iconv knows) instead of the one\n"
    "guessed from them (CP437 in doubt); list -v prints the guess on stderr.\n"
    "A command that changes an archive another program is changing fails with error 180, or\n"
    "waits with --wait (or --wait=SECONDS, at most that long).\n"
    "A password given with --password can be read by every user of this computer (in the\n"
    "process list): prefer --password-file, --ask-password (add: typed twice, not shown) or\n"
    "the environment variable QUORVANE_PASSWORD.\n";

} // namespace

// Picks the command by the first word and returns its exit code. Help and version are handled
// before the lookup, so they are not entries in the table.
int main(int argc, char** argv)
{
    using namespace quorvane::cli;
    // The handlers share one signature, so a new command needs only its declaration and a row
    // here. setCommentCommand has no row because commentCommand calls it when a text is given.
    const std::map<std::string, int (*)(const Args&)> commands = {
        {"list", listCommand},     {"test", testCommand},   {"extract", extractCommand},
        {"comment", commentCommand}, {"fix", fixCommand},   {"add", addCommand},
        {"delete", deleteCommand}, {"touch", touchCommand},
    };
    Args words(argv + 1, argv + argc);
    // The empty test comes first and guards words[0]. Help that was asked for goes to stdout with
    // 0; a call without words is a usage error, so the same text goes to stderr with 2.
    if (words.empty() || words[0] == "-h" || words[0] == "--help") {
        std::fputs(kUsage, words.empty() ? stderr : stdout);
        return words.empty() ? 2 : 0;
    }
    if (words[0] == "--version") {
        // The two parts are joined at compile time, so QUORVANE_VERSION has to be a macro that
        // expands to a string literal.
        std::puts("quorvane-zip " QUORVANE_VERSION);
        return 0;
    }
    // The match is exact and case-sensitive: "List" or "ls" ends as an unknown command with 2.
    const auto it = commands.find(words[0]);
    if (it == commands.end()) {
        std::fprintf(stderr, "quorvane-zip: unknown command '%s'\n%s", words[0].c_str(), kUsage);
        return 2;
    }
    // Drops the command name, so "list -v a.zip" reaches listCommand as "-v" and "a.zip". Options
    // are therefore recognised only after the command.
    return it->second(Args(words.begin() + 1, words.end()));
}
