#pragma once
// Small helpers shared by the test binaries: scratch folders, files, and running the
// peer tools (zip, unzip, 7zz, python3) and our own command line.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvane::test {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return m_path; }
    fs::path operator/(const std::string& name) const { return m_path / name; }

private:
    fs::path m_path;
};

struct CommandResult {
    int exitCode = -1;
    std::string output;   // stdout and stderr together
};

// The folder where this test process's undo records of changes in place are kept.
fs::path undoRecordFolder();

// Runs a shell command line (through /bin/sh), capturing its output.
CommandResult run(const std::string& commandLine);
// Quotes a word for /bin/sh.
std::string shellQuote(const std::string& word);
// True when the program is on PATH.
bool haveTool(const std::string& program);

void writeFile(const fs::path& path, const std::string& contents);
std::string readFile(const fs::path& path);
// Deterministic bytes: text-like when `compressible`, otherwise random-looking.
std::string makeData(std::size_t size, uint32_t seed, bool compressible = true);

} // namespace quorvane::test
