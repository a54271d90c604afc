// Add when things go wrong: aborts with and without the temporary file, a full disk,
// a read-only archive. The rule throughout: the old archive is never lost; a change that
// does not finish leaves the archive as it was.

#include "WriteTestSupport.h"

#include <sys/mount.h>
#include <unistd.h>

namespace quorvane::test {
namespace {

// An archive with two entries, and three more files to add to it.
struct AbortFixture {
    TempDir tmp;
    fs::path archive = tmp / "a.zip";
    // The archive's bytes before the change under test. Comparing with them catches any altered
    // byte, even one that would leave the archive readable.
    std::string before;

    AbortFixture()
    {
        writeFile(tmp / "old1.txt", "old one");
        writeFile(tmp / "old2.txt", makeData(100000, 1));
        WriteRecorder rec;
        // EXPECT, since gtest's ASSERT macros return from the function in a way a constructor does
        // not allow.
        EXPECT_EQ(rec.add(archive, {tmp / "old1.txt", tmp / "old2.txt"}), 0);
        // 3 MiB each, seeded 11 to 13 so that their contents differ. They are only written to disk
        // here and are not yet in the archive.
        for (int i = 1; i <= 3; ++i)
            writeFile(tmp / ("new" + std::to_string(i) + ".txt"), makeData(3u << 20, 10 + i));
        before = readFile(archive);
    }
    std::vector<fs::path> newFiles() const { return {tmp / "new1.txt", tmp / "new2.txt", tmp / "new3.txt"}; }
    // Looks for names that begin with ".a.zip"; rfind with position 0 is a prefix test. The
    // sources and a.zip itself do not match, and whether a.zip still exists is left to the
    // comparison with before.
    bool onlyArchiveLeft() const
    {
        for (const auto& e : fs::directory_iterator(tmp.path())) {
            if (e.path().filename().string().rfind(".a.zip", 0) == 0)
                return false;   // a temporary file was left behind
        }
        return true;
    }
};

// Where the abort comes: between files, once new1.txt has had its turn, or at the first status
// report of the run.
enum class AbortAt { SecondFileAnnounced, FirstStatus };

// The parameters are UseTempFile and the moment of the abort, tried in all four combinations.
class WriteAbort : public ::testing::TestWithParam<std::tuple<bool, AbortAt>> {};

TEST_P(WriteAbort, LeavesTheOldArchiveAsItWas)
{
    const auto [tempFile, at] = GetParam();
    AbortFixture f;
    WriteRecorder rec;
    rec.engine.UseTempFile = tempFile;
    if (at == AbortAt::SecondFileAnnounced) {
        rec.engine.OnAdding = [](engine::TZipEngine& e, const engine::TZipFileStats& s) {
            if (s.FileName == "new2.txt")
                e.Abort = true;
        };
    } else {
        // Sets Abort again at each later report too, which changes nothing: the first one decides.
        rec.engine.OnStatus = [](engine::TZipEngine& e, const engine::TZipFileStats&) { e.Abort = true; };
    }
    EXPECT_EQ(rec.add(f.archive, f.newFiles()), 190);
    EXPECT_TRUE(f.onlyArchiveLeft()) << "no temporary file or undo record is left";
    // With or without a temporary file, an abort is all or nothing.
    EXPECT_EQ(readFile(f.archive), f.before);
}

INSTANTIATE_TEST_SUITE_P(TempFileOrInPlace, WriteAbort,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(AbortAt::SecondFileAnnounced, AbortAt::FirstStatus)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, AbortAt>>& info) {
                             // Gives names such as InPlace_FirstStatus. gtest wants them unique
                             // and made of letters, digits and underscores.
                             return std::string(std::get<0>(info.param) ? "TempFile" : "InPlace") +
                                    (std::get<1>(info.param) == AbortAt::SecondFileAnnounced ? "_SecondFileAnnounced"
                                                                                             : "_FirstStatus");
                         });

TEST(WriteAbort, AbortLeftFromBeforeHasNoEffect)
{
    AbortFixture f;
    WriteRecorder rec;
    // Set before the run starts, so add has to clear it; otherwise this would end with 190 like
    // the aborts above.
    rec.engine.Abort = true;
    EXPECT_EQ(rec.add(f.archive, {f.tmp / "new1.txt"}), 0);
    // The two old entries and new1.txt.
    EXPECT_EQ(entryNames(f.archive).size(), 3u);
}

TEST(WriteReplaceInPlace, LastEntriesReplacedWithoutCopyingTheArchive)
{
    for (const bool abort : {false, true}) {
        AbortFixture f;
        // Changes the source on disk only. The archive still holds the 100000 bytes of old2.txt as
        // its last entry, after old1.txt.
        writeFile(f.tmp / "old2.txt", "replaced content");
        WriteRecorder rec;
        if (abort) {
            // old2.txt comes first in the list, so its replacement has already been handled when
            // new1.txt is announced. The abort must bring the old entry back.
            rec.engine.OnAdding = [](engine::TZipEngine& e, const engine::TZipFileStats& s) {
                if (s.FileName == "new1.txt")
                    e.Abort = true;
            };
        }
        const int rc = rec.add(f.archive, {f.tmp / "old2.txt", f.tmp / "new1.txt"});
        EXPECT_TRUE(f.onlyArchiveLeft());
        if (abort) {
            // Nothing old was touched before the abort.
            EXPECT_EQ(rc, 190);
            EXPECT_EQ(readFile(f.archive), f.before);
            // The checks below are for the run that finishes.
            continue;
        }
        ASSERT_EQ(rc, 0);
        // Only old2.txt counts as updated; new1.txt had no earlier entry.
        EXPECT_EQ(rec.updated, std::vector<std::string>{"old2.txt"});
        EXPECT_EQ(entryNames(f.archive), (std::vector<std::string>{"old1.txt", "old2.txt", "new1.txt"}));
        const auto back = readBack(f.archive);
        EXPECT_EQ(back.at("old1.txt").content, "old one");
        EXPECT_EQ(back.at("old2.txt").content, "replaced content");
        EXPECT_EQ(back.at("new1.txt").content, readFile(f.tmp / "new1.txt"));
        if (haveTool("unzip")) {
            const CommandResult r = run("unzip -t " + shellQuote(f.archive.string()));
            EXPECT_EQ(r.exitCode, 0) << r.output;
        }
    }
}

// A small file system of its own, mounted for the test (root only).
class SmallFileSystem {
public:
    // A failed mount, as without root, does not throw. Callers must ask mounted() and skip, or
    // they would be writing to the ordinary disk, where nothing runs full.
    explicit SmallFileSystem(const fs::path& where, const char* options) : m_where(where)
    {
        fs::create_directories(where);
        m_mounted = ::mount("tmpfs", where.c_str(), "tmpfs", 0, options) == 0;
    }
    ~SmallFileSystem()
    {
        // MNT_DETACH takes the mount out of the tree at once, even if a file on it is still open.
        if (m_mounted)
            ::umount2(m_where.c_str(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }

private:
    fs::path m_where;
    bool m_mounted = false;
};

TEST(WriteDiskFull, Gives150AndKeepsTheOldArchive)
{
    for (const bool tempFile : {true, false}) {
        TempDir tmp;
        // Declared after tmp, so it is unmounted before tmp removes the directory underneath.
        SmallFileSystem small(tmp / "disk", "size=1m");
        if (!small.mounted())
            GTEST_SKIP() << "cannot mount a tmpfs here";
        const fs::path archive = tmp / "disk/a.zip";
        // The sources lie outside the small disk and take none of its 1 MiB.
        writeFile(tmp / "small.txt", makeData(200000, 1));
        // 3 MiB of incompressible data cannot fit in 1 MiB however it is packed.
        writeFile(tmp / "huge.bin", makeData(3u << 20, 2, false));
        WriteRecorder first;
        ASSERT_EQ(first.add(archive, {tmp / "small.txt"}), 0);
        const std::string before = readFile(archive);

        WriteRecorder rec;
        rec.engine.UseTempFile = tempFile;
        EXPECT_EQ(rec.add(archive, {tmp / "huge.bin"}), 150) << "temp file " << tempFile;
        EXPECT_EQ(readFile(archive), before) << "temp file " << tempFile;
        // The same when the big file replaces the archive's last entry.
        writeFile(tmp / "small.txt", makeData(3u << 20, 3, false));
        WriteRecorder replace;
        replace.engine.UseTempFile = tempFile;
        EXPECT_EQ(replace.add(archive, {tmp / "small.txt"}), 150) << "temp file " << tempFile;
        EXPECT_EQ(readFile(archive), before) << "temp file " << tempFile;
        // One name on the disk, a.zip: neither a temporary file nor an undo record remains after
        // the two failures.
        EXPECT_EQ(std::distance(fs::directory_iterator(tmp / "disk"), fs::directory_iterator()), 1);
    }
}

// A large entry is written while the next piece is decoded; a full disk still ends
// the extraction with 150 and leaves no partial file.
TEST(ExtractDiskFull, LargeEntryGives150AndLeavesNothingBehind)
{
    TempDir tmp;
    SmallFileSystem small(tmp / "disk", "size=4m");
    if (!small.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    // Ten times the size of the disk, so the space runs out well before the last piece. The
    // archive itself is kept outside.
    writeFile(tmp / "large.txt", makeData(40u << 20, 5));
    WriteRecorder maker;
    ASSERT_EQ(maker.add(tmp / "a.zip", {tmp / "large.txt"}), 0);
    engine::TZipEngine e;
    e.ZipFileName = (tmp / "a.zip").string();
    e.ExtractDirectory = (tmp / "disk").string();
    EXPECT_EQ(e.Extract(0), 150);
    // The disk must be empty again, with no shortened large.txt.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp / "disk"), fs::directory_iterator()), 0);
}

TEST(WriteReadOnly, ArchiveOnAReadOnlyMountGives400)
{
    TempDir tmp;
    const fs::path dir = tmp / "ro";
    fs::create_directories(dir);
    writeFile(tmp / "x.txt", "x");
    WriteRecorder first;
    ASSERT_EQ(first.add(dir / "a.zip", {tmp / "x.txt"}), 0);
    // Binds the directory onto itself, which makes it a mount of its own: it can turn read-only
    // while the rest of tmp stays writable. Permission bits would not do, because mounting takes
    // root and root may write regardless of them.
    if (::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot bind-mount here";
    // Set up between the two mount calls, so the skip below also unmounts. Being declared after
    // tmp, it runs before tmp is removed.
    struct Unmount {
        fs::path p;
        ~Unmount() { ::umount2(p.c_str(), MNT_DETACH); }
    } unmount{dir};
    // A second call is needed because Linux ignores MS_RDONLY while making a bind mount; only the
    // remount applies it.
    if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        GTEST_SKIP() << "cannot make the mount read-only";
    const std::string before = readFile(dir / "a.zip");
    for (const bool tempFile : {true, false}) {
        WriteRecorder rec;
        rec.engine.UseTempFile = tempFile;
        writeFile(tmp / "y.txt", "y");
        EXPECT_EQ(rec.add(dir / "a.zip", {tmp / "y.txt"}), 400);
    }
    // Deleting rewrites the archive too and must give the same code.
    WriteRecorder del;
    del.engine.ZipFileName = (dir / "a.zip").string();
    del.engine.FilesToProcess = {"x.txt"};
    EXPECT_EQ(del.engine.Delete(), 400);
    EXPECT_EQ(readFile(dir / "a.zip"), before);
}

} // namespace
} // namespace quorvane::test
