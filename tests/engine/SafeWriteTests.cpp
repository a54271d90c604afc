// The pieces that keep a change all-or-nothing, one at a time: the lock two writers
// share, the undo record of a change in place, the temporary files of crashed runs and
// the staging folder of a split set. (tests/faults/ cuts whole commands at every call.)

#include "WriteTestSupport.h"
#include "write/ArchiveLock.h"
#include "write/SplitStaging.h"
#include "write/TempArchive.h"
#include "write/UndoJournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quorvane::test {
namespace {

using engine::write::ArchiveLock;
using engine::write::SplitStaging;
using engine::write::TempArchive;
using engine::write::UndoJournal;

fs::path makeArchive(const fs::path& folder, const std::string& name = "a.zip")
{
    writeFile(folder / "one.txt", "one");
    writeFile(folder / "two.txt", makeData(5000, 2));
    WriteRecorder rec;
    EXPECT_EQ(rec.add(folder / name, {folder / "one.txt", folder / "two.txt"}), 0);
    return folder / name;
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Another process holding the archive's lock, as a second run of the program would.
class LockHolder {
public:
    explicit LockHolder(const fs::path& path)
    {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        m_pid = ::fork();
        if (m_pid == 0) {
            const int fd = ::open(path.c_str(), O_RDWR);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            ::fcntl(fd, F_OFD_SETLKW, &lock);
            char c = 1;
            (void)!::write(ready[1], &c, 1);
            ::pause();
            ::_exit(0);
        }
        char c = 0;
        (void)!::read(ready[0], &c, 1);
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~LockHolder() { release(); }
    void release()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

private:
    pid_t m_pid = -1;
};

TEST(ArchiveLockTest, ASecondWriterIsToldOrWaits)
{
    TempDir tmp;
    const fs::path archive = makeArchive(tmp.path());
    const std::string before = readFile(archive);
    LockHolder other(archive);

    writeFile(tmp / "three.txt", "three");
    WriteRecorder refused;
    EXPECT_EQ(refused.add(archive, {tmp / "three.txt"}), engine::ZR_BUSY);
    EXPECT_EQ(readFile(archive), before);
    engine::TZipEngine deleting;
    deleting.ZipFileName = archive.string();
    deleting.FilesToProcess = {"one.txt"};
    EXPECT_EQ(deleting.Delete(), engine::ZR_BUSY);

    // Readers are never held up.
    EXPECT_EQ(entryNames(archive), (std::vector<std::string>{"one.txt", "two.txt"}));

    WriteRecorder waiting;
    waiting.engine.WaitForLock = true;
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        other.release();
    });
    EXPECT_EQ(waiting.add(archive, {tmp / "three.txt"}), 0);
    release.join();
    EXPECT_EQ(entryNames(archive), (std::vector<std::string>{"one.txt", "two.txt", "three.txt"}));
}

TEST(ArchiveLockTest, FollowsAnArchiveReplacedWhileWaiting)
{
    TempDir tmp;
    const fs::path archive = makeArchive(tmp.path());
    const fs::path replacement = makeArchive(tmp.path(), "b.zip");
    ArchiveLock first;
    ASSERT_EQ(first.acquire(archive.string(), false), 0);
    // The holder puts a new file in the archive's place and lets go, as a rename route does.
    fs::rename(replacement, archive);
    first.release();
    ArchiveLock second;
    ASSERT_EQ(second.acquire(archive.string(), false), 0);
    ArchiveLock third;
    EXPECT_EQ(third.acquire(archive.string(), false), engine::ZR_BUSY) << "the lock is on the file now at the name";
}

// Where the undo record of a change to `archive` is kept: the user's state folder, under
// the archive's device and inode.
fs::path recordOf(const fs::path& archive)
{
    struct stat st {};
    EXPECT_EQ(::stat(archive.c_str(), &st), 0);
    return fs::path(std::getenv("XDG_STATE_HOME")) / "quorvane" / "undo" /
           (std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino));
}

// Records set aside in the state folder.
std::vector<std::string> setAsideRecords()
{
    std::vector<std::string> names;
    const fs::path folder = fs::path(std::getenv("XDG_STATE_HOME")) / "quorvane" / "undo";
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(folder, ec)) {
        if (item.path().filename().string().find(".set-aside-") != std::string::npos)
            names.push_back(item.path().filename().string());
    }
    return names;
}

// The next command that changes the archive (it only sets the archive's date).
int nextWrite(const fs::path& archive)
{
    engine::TZipEngine next;
    next.ZipFileName = archive.string();
    return next.UpdateZipDate();
}

// An undo record and the archive as a crash left them, after `write` changed the archive.
struct CrashedChange {
    TempDir tmp;
    fs::path archive;
    std::string before;

    explicit CrashedChange(const std::function<void(const fs::path&)>& write)
    {
        archive = makeArchive(tmp.path());
        before = readFile(archive);
        UndoJournal journal;
        const auto size = fs::file_size(archive);
        EXPECT_EQ(journal.begin(archive.string(), {{size - 100, 100}, {0, 4}}), 0);
        write(archive);
        // No commit and no rollback: the run stopped here.
    }
    fs::path record() const { return recordOf(archive); }
};

void scribble(const fs::path& archive)
{
    const int fd = ::open(archive.c_str(), O_WRONLY | O_APPEND);
    (void)!::write(fd, "appended bytes", 14);
    (void)!::pwrite(fd, "XXXX", 4, 0);
    ::close(fd);
}

// Readers read the archive as it was and change nothing; the next writer puts it back.
TEST(UndoRecordTest, ReadersReadTheOldArchiveAndTheNextWriterPutsItBack)
{
    CrashedChange c(scribble);
    ASSERT_TRUE(fs::exists(c.record()));
    const std::string cut = readFile(c.archive);
    engine::TZipEngine reader;
    reader.ZipFileName = c.archive.string();
    EXPECT_EQ(reader.GetEntryCount(), 2);
    EXPECT_EQ(reader.List(), 0);
    EXPECT_EQ(entryNames(c.archive), (std::vector<std::string>{"one.txt", "two.txt"}));
    EXPECT_EQ(readFile(c.archive), cut) << "a reader changes no file";
    EXPECT_TRUE(fs::exists(c.record()));

    EXPECT_EQ(nextWrite(c.archive), 0);
    const std::string restored = readFile(c.archive);
    EXPECT_EQ(restored.size(), c.before.size());
    EXPECT_EQ(restored.substr(4, restored.size() - 104), c.before.substr(4, c.before.size() - 104));
    EXPECT_EQ(restored.substr(0, 4), c.before.substr(0, 4));
    EXPECT_FALSE(fs::exists(c.record()));
}

// A record belongs to its file: another file at the archive's name (another program's
// new archive, a copy) is never written with it; the record is set aside.
TEST(UndoRecordTest, ARecordOfAnotherFileIsSetAsideAndOneCutShortRemoved)
{
    {
        CrashedChange c(scribble);
        const std::string copied = readFile(c.archive);
        // The old file stays alive until the copy exists, so that the copy cannot be
        // given the old file's inode number again.
        const fs::path record = c.record();
        const fs::path old = c.archive.string() + ".old";
        fs::rename(c.archive, old);
        writeFile(c.archive, copied);   // the same bytes in a new file
        fs::remove(old);
        engine::TZipEngine next;
        next.ZipFileName = c.archive.string();
        next.List();
        EXPECT_EQ(readFile(c.archive), copied);
        EXPECT_TRUE(fs::exists(record)) << "kept under the old file's name";
        EXPECT_TRUE(setAsideRecords().empty());
    }
    fs::remove_all(undoRecordFolder());   // the orphan of the case above
    {
        CrashedChange c([](const fs::path& archive) {
            // Another program rewrote the same file from its start.
            const int fd = ::open(archive.c_str(), O_WRONLY);
            (void)!::pwrite(fd, "PK\x03\x04 something else", 20, 10);
            ::close(fd);
        });
        const std::string theirs = readFile(c.archive);
        std::vector<std::string> notes;
        engine::TZipEngine next;
        next.ZipFileName = c.archive.string();
        next.OnSafetyNote = [&](const std::string& note) { notes.push_back(note); };
        next.List();
        EXPECT_EQ(readFile(c.archive), theirs) << "a reader changes nothing";
        next.UpdateZipDate();
        EXPECT_EQ(readFile(c.archive), theirs) << "nor does the next writer";
        EXPECT_FALSE(fs::exists(c.record()));
        EXPECT_EQ(setAsideRecords().size(), 1u);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_NE(notes[0].find("set aside"), std::string::npos) << notes[0];
    }
    {
        CrashedChange c([](const fs::path&) {});
        const std::string record = readFile(c.record());
        writeFile(c.record(), record.substr(0, record.size() - 3));   // a crash while it was written
        fs::permissions(c.record(), fs::perms::owner_read | fs::perms::owner_write);
        engine::TZipEngine next;
        next.ZipFileName = c.archive.string();
        EXPECT_EQ(next.List(), 0);
        EXPECT_TRUE(fs::exists(c.record()));
        EXPECT_EQ(nextWrite(c.archive), 0);
        EXPECT_EQ(readFile(c.archive), c.before);
        EXPECT_FALSE(fs::exists(c.record()));
    }
}

TEST(UndoRecordTest, IsLeftAloneWhileItsWriterLives)
{
    CrashedChange c(scribble);
    const std::string changed = readFile(c.archive);
    LockHolder writer(c.archive);
    engine::TZipEngine reader;
    reader.ZipFileName = c.archive.string();
    reader.List();
    EXPECT_TRUE(fs::exists(c.record()));
    EXPECT_EQ(readFile(c.archive), changed);
}

TEST(LeftoversTest, TemporariesOfDeadRunsGoAndThoseOfLiveOnesStay)
{
    TempDir tmp;
    const fs::path archive = makeArchive(tmp.path());
    writeFile(tmp / ".a.zip.qz-AbC123", "a crashed run's copy");
    writeFile(tmp / ".a.zip.qz-notmine", "not one of ours: the name is longer");
    writeFile(tmp / ".b.zip.qz-AbC123", "another archive's");
    TempArchive live;
    ASSERT_EQ(live.prepare(archive.string(), ""), 0);
    fs::create_directories(tmp / ".a.zip.qz-split-Xy12Z9");
    fs::permissions(tmp / ".a.zip.qz-split-Xy12Z9", fs::perms::owner_all);
    writeFile(tmp / ".a.zip.qz-split-Xy12Z9" / "a.z01", "a crashed split write");

    writeFile(tmp / "three.txt", "three");
    WriteRecorder rec;
    ASSERT_EQ(rec.add(archive, {tmp / "three.txt"}), 0);
    const std::string liveName = fs::path(live.path()).filename().string();
    std::vector<std::string> want = {".a.zip.qz-notmine", ".b.zip.qz-AbC123", liveName, "a.zip", "one.txt", "three.txt",
                                     "two.txt"};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(namesIn(tmp.path()), want);
}

TEST(SplitStagingTest, ACommittedSetIsMovedIntoPlaceByTheNextCommand)
{
    TempDir tmp;
    writeFile(tmp / "data.bin", makeData(200000, 4, false));
    // The set a run wrote and committed before it stopped: its volumes still in the folder.
    const fs::path staging = tmp / ".a.zip.qz-split-commit";
    fs::create_directories(staging);
    fs::permissions(staging, fs::perms::owner_all);
    WriteRecorder rec;
    rec.engine.MultidiskMode = true;
    rec.engine.VolumeSize = 100000;
    ASSERT_EQ(rec.add(staging / "a.zip", {tmp / "data.bin"}), 0);
    ASSERT_GT(namesIn(staging).size(), 1u);
    fs::rename(staging / "a.z01", tmp / "a.z01");   // one volume had moved already

    // A reader changes nothing; the next writer finishes the set.
    engine::TZipEngine reader;
    reader.ZipFileName = (tmp / "a.zip").string();
    reader.List();
    EXPECT_TRUE(fs::exists(staging));
    engine::TZipEngine next;
    next.ZipFileName = (tmp / "a.zip").string();
    EXPECT_EQ(next.UpdateZipDate(), 0);
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_EQ(readBack(tmp / "a.zip").at("data.bin").content, readFile(tmp / "data.bin"));
}

} // namespace
} // namespace quorvane::test
