// Adding and replacing entries in place (no temporary file). The new entries go where
// the directory was, over replaced last entries, or into a replaced entry's place they
// fit in; what that writes over goes to an undo record first. The rule checked at every
// write: a full disk there leaves the old archive byte for byte, and the files as a crash
// at that byte would leave them are put back to the old archive, byte for byte, by the
// next command that opens it.

#include "WriteTestSupport.h"
#include "compress/Deflate.h"
#include "write/WriteBudget.h"

#include <map>
#include <sstream>

namespace quorvane::test {
namespace {

enum class Change { First, Middle, Last, Append };
enum class NewSize { Fits, Grows };

struct Scenario {
    Change which;
    NewSize size;
};

std::string scenarioName(const Scenario& s)
{
    static const char* const which[] = {"First", "Middle", "Last", "Append"};
    return std::string(which[static_cast<int>(s.which)]) + (s.size == NewSize::Fits ? "Fits" : "Grows");
}

uint32_t crcOf(const std::string& data)
{
    return engine::compress::crc32(0, reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

using Contents = std::map<std::string, uint32_t>;   // entry name -> CRC of its content

// Three entries; one of them gets new content, smaller or larger than before (random
// bytes, so the stored size follows the file size; the last entry is text, packed to a
// few kilobytes), or a fourth file is added.
struct ReplaceFixture {
    TempDir tmp;
    fs::path folder = tmp / "archive";
    fs::path archive = folder / "a.zip";
    fs::path source = tmp / "src";
    std::string name;
    std::string before;
    Contents oldContents, newContents;

    explicit ReplaceFixture(const Scenario& s)
    {
        fs::create_directories(source);
        fs::create_directories(folder);
        const std::map<std::string, std::string> files = {{"first.bin", makeData(20000, 1, false)},
                                                          {"middle.bin", makeData(20000, 2, false)},
                                                          {"last.txt", makeData(50000, 3)}};
        WriteRecorder rec;
        std::vector<fs::path> paths;
        for (const char* n : {"first.bin", "middle.bin", "last.txt"}) {
            writeFile(source / n, files.at(n));
            paths.push_back(source / n);
            oldContents[n] = crcOf(files.at(n));
        }
        EXPECT_EQ(rec.add(archive, paths), 0);
        before = readFile(archive);
        static const char* const names[] = {"first.bin", "middle.bin", "last.txt", "added.bin"};
        name = names[static_cast<int>(s.which)];
        const std::size_t fits = s.which == Change::Last ? 2000 : 12000;
        const std::string changed = makeData(s.size == NewSize::Fits ? fits : 30000, 9, false);
        writeFile(source / name, changed);
        newContents = oldContents;
        newContents[name] = crcOf(changed);
    }

    int replace(WriteRecorder& rec) { return rec.add(archive, {source / name}); }
};

Contents ourContents(const fs::path& archive)
{
    Contents out;
    engine::read::ArchiveReader reader;
    if (reader.open(archive.string()) != 0)
        return out;
    for (const auto& e : reader.entries()) {
        std::vector<uint8_t> bytes;
        engine::TZipSkipReason why{};
        if (!reader.readWhole(e, "", bytes, why))
            return {};
        out[e.name] = engine::compress::crc32(0, bytes.data(), bytes.size());
    }
    return out;
}

Contents pythonContents(const fs::path& archive)
{
    const CommandResult r = run("python3 -c 'import sys, zipfile, zlib\n"
                                "z = zipfile.ZipFile(sys.argv[1])\n"
                                "for i in z.infolist(): print(i.filename, zlib.crc32(z.read(i)))' " +
                                shellQuote(archive.string()) + " 2>/dev/null");
    Contents out;
    if (r.exitCode != 0)
        return out;
    std::istringstream lines(r.output);
    std::string name;
    uint32_t crc = 0;
    while (lines >> name >> crc)
        out[name] = crc;
    return out;
}

// The archive reads with the new content in every reader.
void expectNewInEveryReader(const ReplaceFixture& f, const std::string& what)
{
    EXPECT_EQ(ourContents(f.archive), f.newContents) << what << ": our reader";
    if (haveTool("python3")) {
        EXPECT_EQ(pythonContents(f.archive), f.newContents) << what << ": Python's zipfile";
    }
    if (haveTool("unzip")) {
        const CommandResult r = run("unzip -tq " + shellQuote(f.archive.string()));
        EXPECT_EQ(r.exitCode, 0) << what << ": unzip -t\n" << r.output;
    }
}

// Every file of the archive's folder (the archive and, while a change is under way, its
// undo record) with its bytes.
std::map<std::string, std::string> folderImage(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& item : fs::directory_iterator(folder))
        files[item.path().filename().string()] = readFile(item.path());
    return files;
}

// The same told briefly: names, sizes and CRCs.
std::string describe(const std::map<std::string, std::string>& files)
{
    std::ostringstream out;
    for (const auto& [name, bytes] : files)
        out << name << " (" << bytes.size() << " bytes, CRC " << std::hex << crcOf(bytes) << std::dec << ") ";
    return out.str();
}

// The undo records kept now (none when the folder is not made yet).
std::map<std::string, std::string> recordsImage()
{
    std::error_code ec;
    return fs::exists(undoRecordFolder(), ec) ? folderImage(undoRecordFolder()) : std::map<std::string, std::string>{};
}

// The folder holds the old archive as it was and nothing beside it, and no record is left.
void expectOldArchiveOnly(const fs::path& folder, const ReplaceFixture& f, const std::string& what)
{
    const std::map<std::string, std::string> want{{"a.zip", f.before}};
    const auto got = folderImage(folder);
    EXPECT_TRUE(got == want) << what << ": " << describe(got) << "instead of " << describe(want);
    EXPECT_TRUE(recordsImage().empty()) << what << ": " << describe(recordsImage());
}

// What the next command does: a reader reads the old archive without changing a byte,
// and the next writer undoes a change left unfinished.
void openAgain(const fs::path& archive, const ReplaceFixture& f)
{
    const std::string now = readFile(archive);
    engine::TZipEngine reader;
    reader.ZipFileName = archive.string();
    std::vector<std::string> names;
    reader.OnListing = [&](engine::TZipEngine&, const engine::TZipFileStats& s) { names.push_back(s.FileName); };
    EXPECT_EQ(reader.List(), 0);
    EXPECT_EQ(names.size(), f.oldContents.size()) << "the reader reads the old archive";
    EXPECT_EQ(readFile(archive), now) << "a reader changes nothing";
    engine::TZipEngine writer;
    writer.ZipFileName = archive.string();
    EXPECT_EQ(writer.UpdateZipDate(), 0);
}

enum class Where { AtStart, Inside, LastByteMissing };

struct Cut {
    Scenario scenario;
    std::size_t write;   // index among the writes of an uncut run
    Where where;
};

std::string cutName(const ::testing::TestParamInfo<Cut>& info)
{
    static const char* const wheres[] = {"AtStart", "Inside", "LastByteMissing"};
    return scenarioName(info.param.scenario) + "_Write" + std::to_string(info.param.write) + "_" +
           wheres[static_cast<int>(info.param.where)];
}

// The size of each write of an uncut run of the same change.
std::vector<uint64_t> writesOf(const Scenario& s)
{
    static std::map<std::pair<Change, NewSize>, std::vector<uint64_t>> measured;
    const auto key = std::make_pair(s.which, s.size);
    if (!measured.count(key)) {
        ReplaceFixture f(s);
        WriteRecorder rec;
        engine::write::setWriteBudget(UINT64_MAX);
        EXPECT_EQ(f.replace(rec), 0);
        measured[key] = engine::write::writeBudgetLog();
        engine::write::clearWriteBudget();
    }
    return measured[key];
}

// Enough writes for every scenario: the undo record, the new entry (in one or more
// writes), the header clearing, the directory and the end record, the record's seal.
constexpr std::size_t kMaxWrites = 10;

const std::vector<Scenario>& allScenarios()
{
    static const std::vector<Scenario> scenarios = {
        {Change::First, NewSize::Fits},  {Change::First, NewSize::Grows}, {Change::Middle, NewSize::Fits},
        {Change::Middle, NewSize::Grows}, {Change::Last, NewSize::Fits},  {Change::Last, NewSize::Grows},
        {Change::Append, NewSize::Fits}};
    return scenarios;
}

std::vector<Cut> allCuts()
{
    std::vector<Cut> cuts;
    for (const Scenario& s : allScenarios()) {
        for (std::size_t write = 0; write < kMaxWrites; ++write) {
            for (const Where where : {Where::AtStart, Where::Inside, Where::LastByteMissing})
                cuts.push_back({s, write, where});
        }
    }
    return cuts;
}

class ReplaceCut : public ::testing::TestWithParam<Cut> {
protected:
    void SetUp() override { fs::remove_all(undoRecordFolder()); }   // another case's, in one process
    void TearDown() override { engine::write::clearWriteBudget(); }
};

TEST_P(ReplaceCut, LeavesTheOldArchiveByteForByte)
{
    const Cut cut = GetParam();
    const std::vector<uint64_t> writes = writesOf(cut.scenario);
    ASSERT_LT(writes.size(), kMaxWrites) << "the table needs more writes";
    if (cut.write >= writes.size())
        GTEST_SKIP() << "this change has " << writes.size() << " writes";
    uint64_t budget = 0;
    for (std::size_t i = 0; i < cut.write; ++i)
        budget += writes[i];
    if (cut.where == Where::Inside)
        budget += writes[cut.write] / 2;
    else if (cut.where == Where::LastByteMissing)
        budget += writes[cut.write] - 1;

    ReplaceFixture f(cut.scenario);
    std::map<std::string, std::string> crash, records;
    engine::write::setWriteBudget(budget, [&] {
        crash = folderImage(f.folder);
        records = recordsImage();
    });
    WriteRecorder rec;
    const int rc = f.replace(rec);
    engine::write::clearWriteBudget();

    const bool atSeal = cut.write + 2 == writes.size();
    const bool atMark = cut.write + 1 == writes.size();
    if (atSeal || atMark) {
        // The record's last two writes come after the archive's: its seal (before the
        // archive's sync) and its mark of done (after it). A full disk there does not
        // stop the change; a crash at the seal leaves a change the next writer takes back,
        // a crash at the mark a finished one that stands.
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(ourContents(f.archive), f.newContents);
        ASSERT_FALSE(crash.empty()) << "the cut was not reached";
        for (const auto& [name, bytes] : crash)
            writeFile(f.folder / name, bytes);
        for (const auto& [name, bytes] : records) {
            writeFile(undoRecordFolder() / name, bytes);
            fs::permissions(undoRecordFolder() / name, fs::perms::owner_read | fs::perms::owner_write);
        }
        engine::TZipEngine writer;
        writer.ZipFileName = f.archive.string();
        EXPECT_EQ(writer.UpdateZipDate(), 0);
        if (atSeal) {
            expectOldArchiveOnly(f.folder, f, "after a crash at the seal");
        } else {
            expectNewInEveryReader(f, "after a crash at the mark of done");
            EXPECT_TRUE(recordsImage().empty()) << describe(recordsImage());
        }
        return;
    }

    // A full disk that takes no byte more: the change says so, and the old archive is
    // back at once or, when putting it back needs a write too, at the next command.
    EXPECT_EQ(rc, 150);
    openAgain(f.archive, f);
    expectOldArchiveOnly(f.folder, f, "after the full disk");

    // A crash at that byte: the files as it left them (the archive's own file, as a
    // record belongs to it), and the next command that opens the archive puts it back.
    ASSERT_FALSE(crash.empty()) << "the cut was not reached";
    for (const auto& [name, bytes] : crash)
        writeFile(f.folder / name, bytes);   // written over, not made anew
    for (const auto& [name, bytes] : records) {
        writeFile(undoRecordFolder() / name, bytes);
        fs::permissions(undoRecordFolder() / name, fs::perms::owner_read | fs::perms::owner_write);
    }
    openAgain(f.archive, f);
    expectOldArchiveOnly(f.folder, f, "after the crash");
}

INSTANTIATE_TEST_SUITE_P(EveryWrite, ReplaceCut, ::testing::ValuesIn(allCuts()), cutName);

class ReplaceInPlace : public ::testing::TestWithParam<Scenario> {};

std::string scenarioParamName(const ::testing::TestParamInfo<Scenario>& info)
{
    return scenarioName(info.param);
}

TEST_P(ReplaceInPlace, WritesLittleAndReadsTheSameInEveryPeer)
{
    const Scenario s = GetParam();
    const std::vector<uint64_t> writes = writesOf(s);
    ReplaceFixture f(s);
    WriteRecorder rec;
    ASSERT_EQ(f.replace(rec), 0);
    if (s.which == Change::Append)
        EXPECT_EQ(rec.added, std::vector<std::string>{f.name});
    else
        EXPECT_EQ(rec.updated, std::vector<std::string>{f.name});
    expectNewInEveryReader(f, "changed");
    EXPECT_EQ(folderImage(f.folder).size(), 1u) << "no undo record is left";
    uint64_t written = 0;
    for (const uint64_t w : writes)
        written += w;
    EXPECT_LT(written, 3 * 32 * 1024u) << "the new entry, the directory and what they write over";
    const auto size = fs::file_size(f.archive);
    if (s.which != Change::Append && s.size == NewSize::Fits) {
        EXPECT_LE(size, f.before.size()) << "the new entry took the old one's place";
    } else if (s.which == Change::Last) {
        EXPECT_LT(size, f.before.size() + 30000) << "the new entry took the old one's place";
    }

    if (haveTool("7zz")) {
        const CommandResult r = run("7zz t " + shellQuote(f.archive.string()));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        // A first entry that could not be reused leaves unused bytes at the start, which
        // 7-Zip reports as it does a self-extractor's program; anywhere else it says nothing.
        if (!(s.which == Change::First && s.size == NewSize::Grows)) {
            EXPECT_EQ(r.output.find("WARNING"), std::string::npos) << r.output;
        }
        const CommandResult list = run("7zz l -slt " + shellQuote(f.archive.string()));
        std::size_t paths = 0;
        for (std::size_t at = list.output.find("\nPath = "); at != std::string::npos;
             at = list.output.find("\nPath = ", at + 1))
            ++paths;
        EXPECT_EQ(paths, 1 + f.newContents.size()) << "7-Zip lists no stale entry\n" << list.output;
        const fs::path out = f.tmp / "7zz-out";
        ASSERT_EQ(run("7zz x -y -o" + shellQuote(out.string()) + " " + shellQuote(f.archive.string())).exitCode, 0);
        for (const auto& [name, crc] : f.newContents)
            EXPECT_EQ(crcOf(readFile(out / name)), crc) << name;
    }
    // A second change of the same entry starts from the first one's result.
    writeFile(f.source / f.name, "third content");
    f.newContents[f.name] = crcOf("third content");
    WriteRecorder again;
    ASSERT_EQ(f.replace(again), 0);
    expectNewInEveryReader(f, "changed twice");
}

INSTANTIATE_TEST_SUITE_P(Layouts, ReplaceInPlace, ::testing::ValuesIn(allScenarios()), scenarioParamName);

enum class AbortOn { Updating, Status };

class ReplaceAbort : public ::testing::TestWithParam<AbortOn> {};

TEST_P(ReplaceAbort, LeavesTheOldArchiveAsItWas)
{
    ReplaceFixture f({Change::Middle, NewSize::Grows});
    WriteRecorder rec;
    auto abort = [](engine::TZipEngine& e, const engine::TZipFileStats&) { e.Abort = true; };
    if (GetParam() == AbortOn::Updating)
        rec.engine.OnUpdating = abort;
    else
        rec.engine.OnStatus = abort;
    EXPECT_EQ(f.replace(rec), 190);
    expectOldArchiveOnly(f.folder, f, "after the abort");
}

INSTANTIATE_TEST_SUITE_P(EachEvent, ReplaceAbort, ::testing::Values(AbortOn::Updating, AbortOn::Status),
                         [](const ::testing::TestParamInfo<AbortOn>& info) {
                             return std::string(info.param == AbortOn::Updating ? "Updating" : "Status");
                         });

// A file that is gone when its turn comes keeps the entry it was to replace, also when
// the new entries were already written over that entry's place.
TEST(ReplaceInPlaceSkip, AFileGoneBeforeItsTurnKeepsTheOldEntry)
{
    ReplaceFixture f({Change::Last, NewSize::Grows});
    // Replacing the middle and the last entry: the new middle one goes over both.
    writeFile(f.source / "middle.bin", makeData(25000, 7, false));
    const fs::path gone = f.source / "last.txt";
    WriteRecorder rec;
    // The first pump comes after the files were looked at, before any is read.
    rec.engine.ProcessMessages = [&] { fs::remove(gone); };
    EXPECT_EQ(rec.add(f.archive, {f.source / "middle.bin", gone}), 0);
    ASSERT_EQ(rec.skipped.size(), 1u);
    Contents want = f.oldContents;
    want["middle.bin"] = crcOf(readFile(f.source / "middle.bin"));
    EXPECT_EQ(ourContents(f.archive), want);
    if (haveTool("unzip")) {
        EXPECT_EQ(run("unzip -tq " + shellQuote(f.archive.string())).exitCode, 0);
    }
}

} // namespace
} // namespace quorvane::test
