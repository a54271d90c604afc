// Extract's workers make the folders of the entries ahead of it. The outcome must be
// the one of making each folder when its entry comes: no folder where a file or a link
// of the archive goes, and no folder left by an entry that an abort never reached.
#include "ReadTestSupport.h"

#include <chrono>
#include <set>
#include <thread>

namespace quorvane::test {
namespace {

// A first entry whose event waits a moment, so that the workers are well ahead; and an
// abort at the entry named `abortAt`, if any.
constexpr const char* kSlowFirst = "{'name': b'first.txt', 'data': b'1'}";

void waitAtFirst(RecordingEngine& r, const std::string& abortAt = {})
{
    r.engine.OnExtracting = [&r, abortAt](engine::TZipEngine& e, const engine::TZipFileStats& s) {
        if (r.extracted.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        r.extracted.push_back(s);
        if (s.FileName == abortAt)
            e.Abort = true;
    };
}

std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& item : fs::directory_iterator(folder))
        names.insert(item.path().filename().string());
    return names;
}

TEST(ExtractFoldersAhead, NoFolderWhereAFileOrALinkOfTheArchiveGoes)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "c.zip";
    pythonZip(archive, std::string("open(p, 'wb').write(build([") + kSlowFirst +
                           ", {'name': b'a', 'data': b'file a'}, {'name': b'a/x.txt', 'data': b'x'},"
                           " {'name': b't/', 'data': b''}, {'name': b'l', 'data': b't', 'mode': 0o120777},"
                           " {'name': b'l/y.txt', 'data': b'y'}, {'name': b'l/deeper/z.txt', 'data': b'z'}]))\n");
    RecordingEngine r;
    waitAtFirst(r);
    r.engine.ZipFileName = archive.string();
    const fs::path out = work / "out";
    r.engine.ExtractDirectory = out.string();
    EXPECT_EQ(r.engine.Extract(0), engine::ZR_SKIPPED);
    EXPECT_EQ(readFile(out / "a"), "file a");
    EXPECT_EQ(r.skipReasonOf("a/x.txt"), engine::zsrCannotOpen);
    ASSERT_TRUE(fs::is_symlink(out / "l"));
    EXPECT_EQ(fs::read_symlink(out / "l"), "t");
    EXPECT_EQ(r.skipReasonOf("l/y.txt"), engine::zsrUnsafeName);
    EXPECT_EQ(r.skipReasonOf("l/deeper/z.txt"), engine::zsrUnsafeName);
    EXPECT_TRUE(fs::is_empty(out / "t"));
}

TEST(ExtractFoldersAhead, AnAbortLeavesNoFolderOfEntriesNotReached)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "abort.zip";
    // Each file in a folder of its own; a folder entry early whose folder also holds a
    // file after the abort; and one folder entry reached but left empty.
    pythonZip(archive, std::string("entries = [") + kSlowFirst +
                           ", {'name': b'empty/', 'data': b''}, {'name': b'late/', 'data': b''}]\n"
                           "entries += [{'name': b'd%d/f.txt' % i, 'data': b'f'} for i in range(100)]\n"
                           "entries.insert(90, {'name': b'late/z.txt', 'data': b'z'})\n"
                           "open(p, 'wb').write(build(entries))\n");
    RecordingEngine r;
    waitAtFirst(r, "d49/f.txt");
    r.engine.ZipFileName = archive.string();
    const fs::path out = work / "out";
    r.engine.ExtractDirectory = out.string();
    EXPECT_EQ(r.engine.Extract(0), engine::ZR_ABORTED);
    // Up to d49, whose folder Extract itself had made when the abort came.
    std::set<std::string> expected = {"first.txt", "empty", "late"};
    for (int i = 0; i < 50; ++i)
        expected.insert("d" + std::to_string(i));
    EXPECT_EQ(namesIn(out), expected);
    EXPECT_TRUE(fs::is_empty(out / "d49"));
    EXPECT_TRUE(fs::is_empty(out / "late"));
}

} // namespace
} // namespace quorvane::test
