/*
 * Gives the test binaries a state folder of their own, scratch folders that clean up after
 * themselves, shell commands with captured output, whole-file reads and writes, and repeatable
 * test data. The state folder is set up by a global's constructor during static initialisation, so
 * code that reads XDG_STATE_HOME later, in this process or in a command started by run(), gets the
 * private one.
 */
#include "TestSupport.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

namespace quorvane::test {

namespace {

// Each test process keeps the program's state (the undo records of changes made in
// place) in a folder of its own, so that no test sees another's, nor the user's.
struct PrivateStateFolder {
    // Stays empty when mkdtemp fails; the destructor then removes nothing.
    std::string path;
    PrivateStateFolder()
    {
        std::string templ = (fs::temp_directory_path() / "quorvane-state-XXXXXX").string();
        if (mkdtemp(templ.data())) {
            path = templ;
            setenv("XDG_STATE_HOME", path.c_str(), 1);
        }
    }
    ~PrivateStateFolder()
    {
        std::error_code ec;
        if (!path.empty())
            fs::remove_all(path, ec);
    }
} g_stateFolder;

} // namespace

fs::path undoRecordFolder()
{
    return fs::path(g_stateFolder.path) / "quorvane" / "undo";
}

TempDir::TempDir()
{
    std::string templ = (fs::temp_directory_path() / "quorvane-test-XXXXXX").string();
    if (!mkdtemp(templ.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = templ;
}

TempDir::~TempDir()
{
    // Errors go into a code because an exception leaving a destructor would end the process.
    std::error_code ec;
    // Tests may leave read-only folders behind; make them writable before removing.
    for (auto it = fs::recursive_directory_iterator(m_path, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // is_directory follows links, so the symlink test keeps the change from reaching a folder
        // outside. The permission is added before the iterator steps on and opens the folder.
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

CommandResult run(const std::string& commandLine)
{
    CommandResult result;
    const std::string full = commandLine + " 2>&1";
    FILE* pipe = popen(full.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    // A command ended by a signal has no exit status and gives -1, as does a failed popen.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string shellQuote(const std::string& word)
{
    // A quote inside closes the quoting, adds an escaped quote and opens it again: it's becomes
    // 'it'\''s'.
    std::string quoted = "'";
    for (char c : word) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

bool haveTool(const std::string& program)
{
    return run("command -v " + shellQuote(program) + " >/dev/null").exitCode == 0;
}

void writeFile(const fs::path& path, const std::string& contents)
{
    if (path.has_parent_path())
        fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string readFile(const fs::path& path)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string makeData(std::size_t size, uint32_t seed, bool compressible)
{
    static const char* const words[] = {"archive ", "entry ", "deflate ", "window ", "folder ",
                                        "quorvane ", "record\n", "central ", "volume ", "{ x = 1; }\n"};
    std::string data;
    data.reserve(size);
    // The + 1 starts seed 0 at 1; from 0 the xorshift below would yield nothing but zeros.
    uint32_t state = seed * 2654435761u + 1;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    while (data.size() < size) {
        if (compressible)
            data += words[next() % 10];
        else
            data += static_cast<char>(next() & 0xFF);
    }
    // The last word may run past the end: for size 10, "archive " and "entry " make 14 bytes, cut
    // to 10.
    data.resize(size);
    return data;
}

} // namespace quorvane::test
