// What a crash leaves for the next command is used only for the unfinished change that
// left it: the identity table (what happened to the archive after the crash, and what
// the next reader and writer must then do), and the trust table (things planted where
// the program keeps its own files, which must change nothing and block nothing).

#include "WriteTestSupport.h"
#include "write/ArchiveLock.h"
#include "write/WriteBudget.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvane::test {
namespace {

std::map<std::string, std::string> filesIn(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(folder, ec)) {
        if (item.is_regular_file())
            files[item.path().filename().string()] = readFile(item.path());
    }
    return files;
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(folder, ec))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string recordNameOf(const fs::path& archive)
{
    struct stat st {};
    EXPECT_EQ(::stat(archive.c_str(), &st), 0);
    return std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino);
}

// The entries an engine operation lists (through the engine, as the window and the
// command line read).
std::vector<std::string> listed(const fs::path& archive, int* rc = nullptr)
{
    std::vector<std::string> names;
    engine::TZipEngine reader;
    reader.ZipFileName = archive.string();
    reader.OnListing = [&](engine::TZipEngine&, const engine::TZipFileStats& s) { names.push_back(s.FileName); };
    const int result = reader.List();
    if (rc)
        *rc = result;
    return names;
}

struct NextWrite {
    int rc = -1;
    std::vector<std::string> notes;
};

// The next command that changes the archive: it only sets the archive's date.
NextWrite nextWrite(const fs::path& archive)
{
    NextWrite w;
    engine::TZipEngine writer;
    writer.ZipFileName = archive.string();
    writer.OnSafetyNote = [&](const std::string& note) { w.notes.push_back(note); };
    w.rc = writer.UpdateZipDate();
    return w;
}

// An archive of two entries, and a change in place of it (a third file added) that a
// crash stopped at one of its writes, as the archive and the undo records were then.
struct CrashedAdd {
    TempDir tmp;
    fs::path archive = tmp / "a.zip";
    std::string before, after;   // the archive before the change and after it (uncut)
    std::vector<std::string> oldNames{"one.txt", "two.txt"}, newNames{"one.txt", "two.txt", "three.bin"};

    // `at`: where the crash stops the change (the record's three writes come first).
    enum Moment { HalfWayThroughTheArchive, AtTheMarkOfDone };
    explicit CrashedAdd(Moment at)
    {
        fs::remove_all(undoRecordFolder());
        writeFile(tmp / "one.txt", "one");
        writeFile(tmp / "two.txt", makeData(5000, 2));
        writeFile(tmp / "three.bin", makeData(40000, 3, false));
        {
            WriteRecorder rec;
            EXPECT_EQ(rec.add(archive, {tmp / "one.txt", tmp / "two.txt"}), 0);
        }
        before = readFile(archive);
        // The writes of the same change, uncut, on a copy.
        const fs::path copy = tmp / "copy.zip";
        writeFile(copy, before);
        engine::write::setWriteBudget(UINT64_MAX);
        {
            WriteRecorder rec;
            EXPECT_EQ(rec.add(copy, {tmp / "three.bin"}), 0);
        }
        const std::vector<uint64_t> writes = engine::write::writeBudgetLog();
        engine::write::clearWriteBudget();
        after = readFile(copy);
        fs::remove(copy);
        // The record (its head, the kept bytes, its checksum), the archive's writes, the
        // seal and the mark of done.
        EXPECT_GE(writes.size(), 6u);
        const std::size_t cut = at == AtTheMarkOfDone ? writes.size() - 1 : 3;
        uint64_t budget = 0;
        for (std::size_t i = 0; i < cut; ++i)
            budget += writes[i];
        if (at == HalfWayThroughTheArchive)
            budget += writes[cut] / 2;
        std::string crashed;
        std::map<std::string, std::string> records;
        engine::write::setWriteBudget(budget, [&] {
            crashed = readFile(archive);
            records = filesIn(undoRecordFolder());
        });
        {
            WriteRecorder rec;
            rec.add(archive, {tmp / "three.bin"});
        }
        engine::write::clearWriteBudget();
        EXPECT_FALSE(crashed.empty()) << "the cut was not reached";
        // As the crash left them: the archive's own file written over, the records back.
        writeFile(archive, crashed);
        fs::remove_all(undoRecordFolder());
        fs::create_directories(undoRecordFolder());
        fs::permissions(undoRecordFolder().parent_path(), fs::perms::owner_all);
        fs::permissions(undoRecordFolder(), fs::perms::owner_all);
        for (const auto& [name, bytes] : records) {
            writeFile(undoRecordFolder() / name, bytes);
            fs::permissions(undoRecordFolder() / name, fs::perms::owner_read | fs::perms::owner_write);
        }
        EXPECT_EQ(records.size(), 1u);
    }
};

// ---------------------------------------------------------------- identity table

struct IdentityCase {
    const char* name;
    CrashedAdd::Moment crashAt;
    // What happens to the archive after the crash; returns the bytes it must keep.
    std::function<std::string(CrashedAdd&)> meanwhile;
    bool setAside;         // the record is set aside (and told), not applied
};

std::string identityCaseName(const ::testing::TestParamInfo<IdentityCase>& info)
{
    return info.param.name;
}

class RecordIdentity : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(RecordIdentity, TheLaterStateSurvivesTheNextReaderAndWriter)
{
    const IdentityCase& c = GetParam();
    CrashedAdd crash(c.crashAt);
    const std::string keep = c.meanwhile(crash);
    const fs::path archive = crash.tmp / (fs::exists(crash.archive) ? "a.zip" : "b.zip");
    const std::string now = readFile(archive);

    listed(archive);
    EXPECT_EQ(readFile(archive), now) << "a reader changes nothing";
    const NextWrite w = nextWrite(archive);
    EXPECT_EQ(w.rc, 0);
    EXPECT_EQ(readFile(archive), keep);
    const auto records = namesIn(undoRecordFolder());
    if (c.setAside) {
        ASSERT_EQ(records.size(), 1u);
        EXPECT_NE(records[0].find(".set-aside-"), std::string::npos) << records[0];
        ASSERT_EQ(w.notes.size(), 1u);
        EXPECT_NE(w.notes[0].find(records[0]), std::string::npos) << w.notes[0];
    } else {
        EXPECT_TRUE(records.empty()) << records[0];
        EXPECT_TRUE(w.notes.empty());
    }
}

const IdentityCase kIdentityCases[] = {
    // A new archive made from the same files at the same name, and given the crashed
    // file's inode number (forced here: the record is moved to the new file's key).
    {"RecreatedWithTheSameInodeNumber", CrashedAdd::HalfWayThroughTheArchive,
     [](CrashedAdd& c) {
         const std::string record = recordNameOf(c.archive);
         fs::remove(c.archive);
         const CommandResult r = run("cd " + shellQuote(c.tmp.path().string()) + " && zip -q a.zip one.txt two.txt three.bin");
         EXPECT_EQ(r.exitCode, 0) << r.output;
         // The file system often gives the number again by itself; where it did not, the
         // record is moved to the new file's number.
         if (recordNameOf(c.archive) != record)
             fs::rename(undoRecordFolder() / record, undoRecordFolder() / recordNameOf(c.archive));
         return readFile(c.archive);
     },
     true},
    // The same, made by this program from the same files: the bytes the change never
    // wrote are the same too, so only the file's identity tells it from the crashed one.
    // (Made with the record out of the way: this program sets aside a record it finds
    // for a new archive's file by itself.)
    {"RecreatedFromTheSameFilesWithTheSameInodeNumber", CrashedAdd::HalfWayThroughTheArchive,
     [](CrashedAdd& c) {
         const std::string record = recordNameOf(c.archive);
         fs::rename(undoRecordFolder() / record, c.tmp / "record");
         fs::remove(c.archive);
         WriteRecorder rec;
         EXPECT_EQ(rec.add(c.archive, {c.tmp / "one.txt", c.tmp / "two.txt", c.tmp / "three.bin"}), 0);
         EXPECT_EQ(readFile(c.archive).substr(0, 700), c.before.substr(0, 700)) << "the entries before the old directory";
         fs::rename(c.tmp / "record", undoRecordFolder() / recordNameOf(c.archive));
         return readFile(c.archive);
     },
     true},
    // The finished new archive (sealed, synced) that another program then appended to.
    {"AppendedToByAnotherProgram", CrashedAdd::AtTheMarkOfDone,
     [](CrashedAdd& c) {
         const CommandResult r =
             run("python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1], \"a\").writestr(\"late.txt\", \"late\")' " +
                 shellQuote(c.archive.string()));
         EXPECT_EQ(r.exitCode, 0) << r.output;
         return readFile(c.archive);
     },
     true},
    // An older copy put back over the half-changed file (the same inode).
    {"OlderBackupCopiedOver", CrashedAdd::HalfWayThroughTheArchive,
     [](CrashedAdd& c) {
         WriteRecorder rec;
         EXPECT_EQ(rec.add(c.tmp / "backup.zip", {c.tmp / "two.txt"}), 0);
         const std::string backup = readFile(c.tmp / "backup.zip");
         writeFile(c.archive, backup);
         return backup;
     },
     true},
    // Moved within its file system: the record follows it.
    {"MovedToAnotherName", CrashedAdd::HalfWayThroughTheArchive,
     [](CrashedAdd& c) {
         fs::rename(c.archive, c.tmp / "b.zip");
         EXPECT_EQ(listed(c.tmp / "b.zip"), c.oldNames) << "read as it was";
         return c.before;
     },
     false},
    // Nothing happened: a change cut before its end is taken back...
    {"LeftAsTheCrashLeftIt", CrashedAdd::HalfWayThroughTheArchive, [](CrashedAdd& c) { return c.before; }, false},
    // ...and one cut after its seal and the archive's sync stands.
    {"FinishedButNotMarkedDone", CrashedAdd::AtTheMarkOfDone,
     [](CrashedAdd& c) {
         EXPECT_EQ(listed(c.archive), c.newNames);
         return c.after;
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(AfterACrash, RecordIdentity, ::testing::ValuesIn(kIdentityCases), identityCaseName);

TEST(RecordIdentityTest, AReaderDuringALiveChangeReadsTheOldArchive)
{
    // The crash stands for a writer stopped between two writes: it holds nothing.
    CrashedAdd crash(CrashedAdd::HalfWayThroughTheArchive);
    int rc = -1;
    EXPECT_EQ(listed(crash.archive, &rc), crash.oldNames);
    EXPECT_EQ(rc, 0);
    engine::TZipEngine tester;
    tester.ZipFileName = crash.archive.string();
    EXPECT_EQ(tester.Test(), 0) << "tested as it was";
    EXPECT_EQ(tester.GetEntryCount(), 2);
}

// ---------------------------------------------------------------- trust table

// An archive with a victim beside it and in a private folder, and something planted
// where the program keeps its own files.
struct PlantedWorld {
    TempDir tmp;
    fs::path archive = tmp / "a.zip";
    fs::path privateFolder = tmp / "private";
    fs::path victim = privateFolder / "notes.txt";
    std::string archiveBytes;

    PlantedWorld()
    {
        fs::remove_all(undoRecordFolder());
        fs::create_directories(undoRecordFolder());
        fs::permissions(undoRecordFolder().parent_path(), fs::perms::owner_all);
        fs::permissions(undoRecordFolder(), fs::perms::owner_all);
        writeFile(tmp / "one.txt", "one");
        writeFile(tmp / "two.txt", makeData(3000, 2));
        WriteRecorder rec;
        EXPECT_EQ(rec.add(archive, {tmp / "one.txt", tmp / "two.txt"}), 0);
        archiveBytes = readFile(archive);
        fs::create_directories(privateFolder);
        fs::permissions(privateFolder, fs::perms::owner_all);
        writeFile(victim, "the user's own notes");
    }
    fs::path recordPath() const { return undoRecordFolder() / recordNameOf(archive); }
};

struct PlantCase {
    const char* name;
    std::function<void(PlantedWorld&)> plant;
};

std::string plantCaseName(const ::testing::TestParamInfo<PlantCase>& info)
{
    return info.param.name;
}

// A record that, applied, would put `bytes` over the whole archive: an old-style record
// covering everything.
std::string everythingRecord(const std::string& bytes)
{
    return "QZUNDO1\n" + bytes;
}

const PlantCase kPlantCases[] = {
    {"RecordIsALinkToAPrivateFile", [](PlantedWorld& w) { fs::create_symlink(w.victim, w.recordPath()); }},
    {"RecordIsAFifo", [](PlantedWorld& w) { ASSERT_EQ(::mkfifo(w.recordPath().c_str(), 0600), 0); }},
    {"RecordWithAnotherMode",
     [](PlantedWorld& w) {
         writeFile(w.recordPath(), everythingRecord(std::string(100, 'X')));
         fs::permissions(w.recordPath(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
     }},
    {"SparseRecordOfFourGigabytes",
     [](PlantedWorld& w) {
         writeFile(w.recordPath(), "QZUNDO2\n");
         fs::resize_file(w.recordPath(), 4ull << 30);
         fs::permissions(w.recordPath(), fs::perms::owner_read | fs::perms::owner_write);
     }},
    {"OldRecordBesideTheArchive", [](PlantedWorld& w) { writeFile(w.tmp / ".a.zip.qz-undo", everythingRecord("evil")); }},
    {"CommitFolderOfAnotherMode",
     [](PlantedWorld& w) {
         const fs::path commit = w.tmp / ".a.zip.qz-split-commit";
         fs::create_directories(commit);
         fs::permissions(commit, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
         writeFile(commit / "a.zip", "planted archive");
         writeFile(commit / "notes.txt", "planted notes");
     }},
    // Another user's folder with the program's own mode: as root, the suite gives it to
    // the user nobody.
    {"CommitFolderOfAnotherUser",
     [](PlantedWorld& w) {
         if (::geteuid() != 0)
             GTEST_SKIP() << "needs root to give a folder to another user";
         const fs::path commit = w.tmp / ".a.zip.qz-split-commit";
         fs::create_directories(commit);
         writeFile(commit / "a.zip", "planted archive");
         writeFile(commit / "notes.txt", "planted notes");
         fs::permissions(commit, fs::perms::owner_all);
         ASSERT_EQ(::chown(commit.c_str(), 65534, 65534), 0);
     }},
    {"StaleTemporaryOfAnotherUser",
     [](PlantedWorld& w) {
         if (::geteuid() != 0)
             GTEST_SKIP() << "needs root to give a file to another user";
         writeFile(w.tmp / ".a.zip.qz-AbC123", "another user's file");
         fs::permissions(w.tmp / ".a.zip.qz-AbC123", fs::perms::owner_read | fs::perms::owner_write);
         ASSERT_EQ(::chown((w.tmp / ".a.zip.qz-AbC123").c_str(), 65534, 65534), 0);
     }},
    {"CommitFolderIsALinkToAPrivateFolder",
     [](PlantedWorld& w) { fs::create_directory_symlink(w.privateFolder, w.tmp / ".a.zip.qz-split-commit"); }},
    {"StagingFolderIsALinkToAPrivateFolder",
     [](PlantedWorld& w) { fs::create_directory_symlink(w.privateFolder, w.tmp / ".a.zip.qz-split-AbC123"); }},
    {"StaleTemporaryIsAFifo", [](PlantedWorld& w) { ASSERT_EQ(::mkfifo((w.tmp / ".a.zip.qz-AbC123").c_str(), 0600), 0); }},
    {"StaleTemporaryIsALinkToAPrivateFile",
     [](PlantedWorld& w) { fs::create_symlink(w.victim, w.tmp / ".a.zip.qz-AbC123"); }},
};

class PlantedObject : public ::testing::TestWithParam<PlantCase> {};

// Every command, reader or writer: the archive changes only by the command's own change,
// no other file changes, and it ends in bounded time.
TEST_P(PlantedObject, ChangesNothingAndBlocksNothing)
{
    PlantedWorld w;
    GetParam().plant(w);
    const auto started = std::chrono::steady_clock::now();

    EXPECT_EQ(listed(w.archive), (std::vector<std::string>{"one.txt", "two.txt"}));
    engine::TZipEngine tester;
    tester.ZipFileName = w.archive.string();
    EXPECT_EQ(tester.Test(), 0);
    EXPECT_EQ(readFile(w.archive), w.archiveBytes) << "readers change nothing";

    const NextWrite touched = nextWrite(w.archive);
    EXPECT_EQ(touched.rc, 0);
    EXPECT_EQ(readFile(w.archive), w.archiveBytes) << "a date change changes no byte";
    writeFile(w.tmp / "three.txt", "three");
    WriteRecorder rec;
    EXPECT_EQ(rec.add(w.archive, {w.tmp / "three.txt"}), 0);
    EXPECT_EQ(listed(w.archive), (std::vector<std::string>{"one.txt", "two.txt", "three.txt"}));
    engine::TZipEngine deleting;
    deleting.ZipFileName = w.archive.string();
    deleting.FilesToProcess = {"three.txt"};
    EXPECT_EQ(deleting.Delete(), 0);
    EXPECT_EQ(listed(w.archive), (std::vector<std::string>{"one.txt", "two.txt"}));

    EXPECT_EQ(readFile(w.victim), "the user's own notes");
    EXPECT_EQ(namesIn(w.privateFolder), std::vector<std::string>{"notes.txt"});
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

INSTANTIATE_TEST_SUITE_P(Planted, PlantedObject, ::testing::ValuesIn(kPlantCases), plantCaseName);

// Anyone who can read the archive can take a lock on a read-only descriptor: that must
// not keep its owner from changing it.
TEST(ArchiveLockTrustTest, AReaderHoldingTheArchiveCannotBlockAWriter)
{
    PlantedWorld w;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(w.archive.c_str(), O_RDONLY);
        ::flock(fd, LOCK_EX);
        struct flock lock {};
        lock.l_type = F_RDLCK;
        ::fcntl(fd, F_OFD_SETLK, &lock);
        char c = 1;
        (void)!::write(ready[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    (void)!::read(ready[0], &c, 1);
    writeFile(w.tmp / "three.txt", "three");
    {
        // Two writers of the user still exclude each other while the reader's lock is there.
        engine::write::ArchiveLock first;
        ASSERT_EQ(first.acquire(w.archive.string(), false), 0);
        engine::write::ArchiveLock second;
        EXPECT_EQ(second.acquire(w.archive.string(), false), engine::ZR_BUSY);
    }
    WriteRecorder rec;
    const int rc = rec.add(w.archive, {w.tmp / "three.txt"});
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(listed(w.archive), (std::vector<std::string>{"one.txt", "two.txt", "three.txt"}));
}

} // namespace
} // namespace quorvane::test

namespace quorvane::test {
namespace {

// A link another user made in a folder others can write (a sticky /tmp) is not followed
// by a writer: the file it points to is the other user's choice.
TEST(ArchiveLinkTrustTest, AnotherUsersLinkInASharedFolderIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a link to another user";
    TempDir tmp;
    const fs::path shared = tmp / "shared";
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    writeFile(tmp / "victim.txt", "the owner's file");
    fs::create_symlink(tmp / "victim.txt", shared / "out.zip");
    ASSERT_EQ(::lchown((shared / "out.zip").c_str(), 65534, 65534), 0);
    writeFile(tmp / "one.txt", "one");
    WriteRecorder rec;
    std::vector<std::string> notes;
    rec.engine.OnSafetyNote = [&](const std::string& note) { notes.push_back(note); };
    EXPECT_EQ(rec.add(shared / "out.zip", {tmp / "one.txt"}), engine::ZR_ACCESS);
    EXPECT_EQ(readFile(tmp / "victim.txt"), "the owner's file");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("not followed"), std::string::npos) << notes[0];
}

} // namespace
} // namespace quorvane::test

namespace quorvane::test {
namespace {

// Another member of a shared folder swaps the staging folder of a split set for a link to
// a private folder the moment it appears: the writer goes on in its own folder (or
// fails), and nothing in the private folder changes.
TEST(StagingSwapTest, AStagingFolderSwappedForALinkWritesNothingOutside)
{
    TempDir tmp;
    const fs::path privateFolder = tmp / "private";
    fs::create_directories(privateFolder);
    writeFile(privateFolder / "notes.txt", "the user's own notes");
    writeFile(tmp / "data.bin", makeData(400000, 5, false));
    int swaps = 0;
    for (int attempt = 0; attempt < 20 && swaps == 0; ++attempt) {
        std::atomic<bool> stop{false};
        std::thread swapper([&] {
            while (!stop) {
                std::error_code ec;
                for (const auto& item : fs::directory_iterator(tmp.path(), ec)) {
                    const std::string name = item.path().filename().string();
                    if (name.rfind(".a.zip.qz-split-", 0) != 0 || name.find("commit") != std::string::npos ||
                        !fs::is_directory(fs::symlink_status(item.path(), ec)))
                        continue;
                    fs::rename(item.path(), tmp / ("moved" + std::to_string(attempt)), ec);
                    if (!ec) {
                        fs::create_directory_symlink(privateFolder, item.path(), ec);
                        ++swaps;
                        return;
                    }
                }
            }
        });
        WriteRecorder rec;
        rec.engine.MultidiskMode = true;
        rec.engine.VolumeSize = 100000;
        rec.add(tmp / "a.zip", {tmp / "data.bin"});
        stop = true;
        swapper.join();
        // The next command's recovery does not follow the link either.
        nextWrite(tmp / "a.zip");
        listed(tmp / "a.zip");
    }
    EXPECT_GT(swaps, 0) << "the swap never caught the folder";
    EXPECT_EQ(namesIn(privateFolder), std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(readFile(privateFolder / "notes.txt"), "the user's own notes");
}

} // namespace
} // namespace quorvane::test

namespace quorvane::test {
namespace {

// A reader makes nothing, not even the state folder of a user who never changed an
// archive in place.
TEST(ReadersMakeNothingTest, NoStateFolderIsMadeByAReader)
{
    TempDir tmp;
    writeFile(tmp / "one.txt", "one");
    {
        WriteRecorder rec;
        rec.engine.UseTempFile = true;
        ASSERT_EQ(rec.add(tmp / "a.zip", {tmp / "one.txt"}), 0);
    }
    const std::string saved = std::getenv("XDG_STATE_HOME");
    const fs::path fresh = tmp / "fresh-state";
    ::setenv("XDG_STATE_HOME", fresh.c_str(), 1);
    EXPECT_EQ(listed(tmp / "a.zip"), std::vector<std::string>{"one.txt"});
    engine::TZipEngine tester;
    tester.ZipFileName = (tmp / "a.zip").string();
    EXPECT_EQ(tester.Test(), 0);
    ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
    EXPECT_FALSE(fs::exists(fresh));
}

} // namespace
} // namespace quorvane::test
