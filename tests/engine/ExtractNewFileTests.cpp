// Files that do not exist yet are written straight under their own names: they get the
// stored permissions whatever the umask, and a write that fails leaves no file behind.
#include "ReadTestSupport.h"

#include <csignal>
#include <ctime>
#include <sys/resource.h>
#include <sys/stat.h>

namespace quorvane::test {
namespace {

// Extracts all of `archive` into `out` with the umask at 022, restored afterwards.
int extractUnderUmask022(const fs::path& archive, const fs::path& out)
{
    const mode_t old = ::umask(022);
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    r.engine.ExtractDirectory = out.string();
    const int rc = r.engine.Extract(0);
    ::umask(old);
    return rc;
}

struct ModeCase {
    const char* label;
    const char* mode;     // Python literal of the stored Unix mode, or "None" (not made on Unix)
    mode_t expected;      // under umask 022
};

// Each case also with an entry of some hundred kilobytes, which a worker writes to an
// unnamed file that is then linked into place.
constexpr std::size_t kLargeSize = 600000;

class NewFileMode : public ::testing::TestWithParam<std::tuple<ModeCase, std::size_t>> {};

TEST_P(NewFileMode, IsTheStoredOneWhateverTheUmask)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "m.zip";
    const std::string mode = std::get<0>(GetParam()).mode;
    const std::size_t size = std::get<1>(GetParam());
    pythonZip(archive, "e = {'name': b'd/f.txt', 'data': b'x' * " + std::to_string(size) + "}\n" +
                           (mode == "None" ? std::string() : "e['mode'] = 0o100000 | " + mode + "\n") +
                           "open(p, 'wb').write(build([e, {'name': b'g.txt', 'data': b'y'}]))\n");
    ASSERT_EQ(extractUnderUmask022(archive, work / "out"), 0);
    struct stat st {};
    ASSERT_EQ(::stat((work / "out" / "d" / "f.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, std::get<0>(GetParam()).expected);
    std::tm stored{};   // the entry's time: 2016-01-01 00:00, local
    stored.tm_year = 116;
    stored.tm_mday = 1;
    stored.tm_isdst = -1;
    EXPECT_EQ(st.st_mtime, std::mktime(&stored));
    EXPECT_EQ(readFile(work / "out" / "d" / "f.txt"), std::string(size, 'x'));
}

INSTANTIATE_TEST_SUITE_P(Extract, NewFileMode,
                         ::testing::Combine(::testing::Values(ModeCase{"rw_all_kept_past_umask", "0o666", 0666},
                                           ModeCase{"rw_owner_read_others", "0o644", 0644},
                                           ModeCase{"owner_only", "0o600", 0600},
                                           ModeCase{"executable", "0o755", 0755},
                                           ModeCase{"read_only", "0o444", 0444},
                                           ModeCase{"setuid_dropped", "0o4755", 0755},
                                           ModeCase{"not_made_on_unix", "None", 0644}),
                                            ::testing::Values(std::size_t{40}, kLargeSize)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).label) +
                                    (std::get<1>(info.param) == kLargeSize ? "_large" : "_small");
                         });

// Folders made by the extraction get the stored permissions too (always with the
// owner's rights, so that their files can be written), and a folder that already exists
// gets them as well.
TEST(ExtractNewFile, FolderModesWhateverTheUmask)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "f.zip";
    pythonZip(archive, "open(p, 'wb').write(build([{'name': b'open/', 'data': b'', 'mode': 0o40777},"
                       " {'name': b'usual/', 'data': b'', 'mode': 0o40755},"
                       " {'name': b'private/', 'data': b'', 'mode': 0o40700},"
                       " {'name': b'readonly/', 'data': b'', 'mode': 0o40555},"
                       " {'name': b'there/', 'data': b'', 'mode': 0o40750}]))\n");
    fs::create_directories(work / "out" / "there");
    ::chmod((work / "out" / "there").c_str(), 0777);
    ASSERT_EQ(extractUnderUmask022(archive, work / "out"), 0);
    const std::pair<const char*, mode_t> expected[] = {
        {"open", 0777}, {"usual", 0755}, {"private", 0700}, {"readonly", 0755}, {"there", 0750}};
    for (const auto& [name, mode] : expected) {
        struct stat st {};
        ASSERT_EQ(::stat((work / "out" / name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 07777, mode) << name;
    }
}

// An abort from the progress of the file being written leaves no file of it.
class AbortAtProgress : public ::testing::TestWithParam<std::size_t> {};

TEST_P(AbortAtProgress, LeavesNoFileOfTheEntry)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "a.zip";
    pythonZip(archive, "open(p, 'wb').write(build([{'name': b'first.txt', 'data': b'f' * " + std::to_string(GetParam()) +
                           "}, {'name': b'second.txt', 'data': b's'}]))\n");
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    r.engine.ExtractDirectory = (work / "out").string();
    r.engine.OnStatus = [](engine::TZipEngine& e, const engine::TZipFileStats&) { e.Abort = true; };
    EXPECT_EQ(r.engine.Extract(0), engine::ZR_ABORTED);
    EXPECT_TRUE(fs::is_empty(work / "out"));
}

INSTANTIATE_TEST_SUITE_P(ExtractNewFile, AbortAtProgress, ::testing::Values(std::size_t{40}, kLargeSize),
                         [](const auto& info) { return info.param == kLargeSize ? "large" : "small"; });

// A file size limit makes the write of the larger file fail part of the way in.
struct CutWriteCase {
    const char* label;
    std::size_t size;
    rlim_t limit;
};

class CutWrite : public ::testing::TestWithParam<CutWriteCase> {};

TEST_P(CutWrite, LeavesNoFile)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "w.zip";
    pythonZip(archive, "open(p, 'wb').write(build([{'name': b'big.txt', 'data': b'b' * " +
                           std::to_string(GetParam().size) + "}, {'name': b'small.txt', 'data': b's' * 10}]))\n");
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    r.engine.ExtractDirectory = (work / "out").string();
    fs::create_directories(work / "out");
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = old;
    limit.rlim_cur = GetParam().limit;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const int rc = r.engine.Extract(0);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(rc, engine::ZR_SKIPPED);
    EXPECT_EQ(r.skipReasonOf("big.txt"), engine::zsrCannotOpen);
    EXPECT_FALSE(fs::exists(work / "out" / "big.txt"));
    EXPECT_EQ(readFile(work / "out" / "small.txt"), std::string(10, 's'));
    for (const auto& item : fs::directory_iterator(work / "out"))
        EXPECT_EQ(item.path().filename(), "small.txt") << "left behind: " << item.path();
}

INSTANTIATE_TEST_SUITE_P(ExtractNewFile, CutWrite,
                         ::testing::Values(CutWriteCase{"small_entry", 3000, 1000},
                                           CutWriteCase{"entry_written_by_a_worker", 700000, 600000}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace quorvane::test
