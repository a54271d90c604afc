/*
 * Lets a test run the engine on real files and then look at both sides of the result: what it
 * raised and what it wrote. WriteRecorder hooks its lists to the engine's events when it is built;
 * add() names the archive and the files and starts Add, and the lists fill while that runs.
 * readBack and entryNames open the finished archive from disk with a reader of their own, so they
 * share nothing with the recorder.
 */
#pragma once
// Helpers for the writing side's tests: an engine that records what Add, Delete and
// the split writer raise, a tree of sample files, and reading an archive back with
// our own reader.

#include "TestSupport.h"
#include "ZipEngine.h"
#include "read/ArchiveReader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace quorvane::test {

// The handlers keep a pointer to this object, so it has to stay where it was built: handlers
// copied to another recorder would go on filling this one's lists.
struct WriteRecorder {
    engine::TZipEngine engine;
    std::vector<std::string> added, updated, deleted;
    std::vector<std::pair<std::string, int>> skipped;
    std::vector<int> newdisks;
    int statusEvents = 0;

    WriteRecorder()
    {
        using engine::TZipEngine;
        using engine::TZipFileStats;
        engine.UsePaths = false;
        engine.UseTempFile = false;
        engine.OnAdding = [this](TZipEngine&, const TZipFileStats& s) { added.push_back(s.FileName); };
        engine.OnUpdating = [this](TZipEngine&, const TZipFileStats& s) { updated.push_back(s.FileName); };
        engine.OnStatus = [this](TZipEngine&, const TZipFileStats&) { ++statusEvents; };
        engine.OnDeleting = [this](TZipEngine&, const std::string& n) { deleted.push_back(n); };
        engine.OnSkippingFile = [this](TZipEngine&, const engine::TZipSkipping& s) {
            skipped.emplace_back(s.FileName, s.Reason);
        };
        engine.OnNewdisk = [this](TZipEngine&, int d) { newdisks.push_back(d); };
    }

    // The first match counts; -1 means the name was not skipped.
    int skipReasonOf(const std::string& name) const
    {
        for (const auto& [n, r] : skipped)
            if (n == name)
                return r;
        return -1;
    }

    int add(const fs::path& archive, const std::vector<fs::path>& files, int mode = 0)
    {
        engine.ZipFileName = archive.string();
        for (const auto& f : files)
            engine.FilesToProcess.push_back(f.string());
        return engine.Add(mode);
    }
};

struct ReadBackEntry {
    std::string content;
    int64_t mtime = 0;
    uint32_t mode = 0;
    bool encrypted = false;
};

// Every entry of `archive`, decoded with `password`; fails the test when one does not
// decode.
inline std::map<std::string, ReadBackEntry> readBack(const fs::path& archive, const std::string& password = "")
{
    // Keyed by name, so of two entries with the same name only the later is left.
    std::map<std::string, ReadBackEntry> out;
    engine::read::ArchiveReader reader;
    const int rc = reader.open(archive.string());
    // EXPECT and an early return instead of ASSERT, which needs a function returning void.
    EXPECT_EQ(rc, 0) << archive;
    if (rc != 0)
        return out;
    for (const auto& e : reader.entries()) {
        std::vector<uint8_t> bytes;
        engine::TZipSkipReason why{};
        EXPECT_TRUE(reader.readWhole(e, password, bytes, why)) << e.name << " reason " << int(why);
        out[e.name] = {std::string(bytes.begin(), bytes.end()), e.mtime, e.unixMode(), e.encrypted()};
    }
    return out;
}

// In archive order with duplicates kept; an archive that does not open gives an empty list and no
// failure.
inline std::vector<std::string> entryNames(const fs::path& archive)
{
    std::vector<std::string> names;
    engine::read::ArchiveReader reader;
    if (reader.open(archive.string()) == 0) {
        for (const auto& e : reader.entries())
            names.push_back(e.name);
    }
    return names;
}

inline void setMtime(const fs::path& path, int64_t seconds)
{
    const std::string cmd = "touch -d @" + std::to_string(seconds) + " " + shellQuote(path.string());
    ASSERT_EQ(run(cmd).exitCode, 0);
}

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test's body,
// not in a helper.
#define WRITE_REQUIRE_TOOL(tool)                             \
    do {                                                     \
        if (!::quorvane::test::haveTool(tool))               \
            GTEST_SKIP() << tool << " is not installed";     \
    } while (0)

} // namespace quorvane::test
