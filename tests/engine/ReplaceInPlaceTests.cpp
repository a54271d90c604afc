// Replacing an entry in place (no temporary file): the new entry and a directory are
// appended after the old end, then the new entry moves into the old one's place when it
// fits (for the last entry, the place runs on over the old directory). The rule checked at every write: a full disk leaves
// the old archive byte for byte, and the file as a crash at that byte would leave it
// reads (in our reader, Python's zipfile and unzip) with either the old or the new entry.

#include "WriteTestSupport.h"
#include "compress/Deflate.h"
#include "write/WriteBudget.h"

#include <map>
#include <sstream>

namespace quorvane::test {
namespace {

enum class Replaced { First, Middle, Last };
enum class NewSize { Fits, Grows };

struct Scenario {
    Replaced which;
    NewSize size;
};

std::string scenarioName(const Scenario& s)
{
    static const char* const which[] = {"First", "Middle", "Last"};
    return std::string(which[static_cast<int>(s.which)]) + (s.size == NewSize::Fits ? "Fits" : "Grows");
}

uint32_t crcOf(const std::string& data)
{
    return engine::compress::crc32(0, reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

using Contents = std::map<std::string, uint32_t>;   // entry name -> CRC of its content

// Three entries; one of them gets new content, smaller or larger than before (random
// bytes, so the stored size follows the file size; the last entry is text, packed to a
// few kilobytes).
struct ReplaceFixture {
    TempDir tmp;
    fs::path archive = tmp / "a.zip";
    fs::path source = tmp / "src";
    std::string name;
    std::string before;
    Contents oldContents, newContents;

    explicit ReplaceFixture(const Scenario& s)
    {
        fs::create_directories(source);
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
        static const char* const names[] = {"first.bin", "middle.bin", "last.txt"};
        name = names[static_cast<int>(s.which)];
        const std::size_t fits = s.which == Replaced::Last ? 2000 : 12000;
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

// The archive reads with the old entry or the new one, in every reader; `expectNew`
// says which.
void expectReadable(const fs::path& archive, const ReplaceFixture& f, bool expectNew, const std::string& what)
{
    const Contents& want = expectNew ? f.newContents : f.oldContents;
    EXPECT_EQ(ourContents(archive), want) << what << ": our reader";
    if (haveTool("python3")) {
        EXPECT_EQ(pythonContents(archive), want) << what << ": Python's zipfile";
    }
    if (haveTool("unzip")) {
        const CommandResult r = run("unzip -tq " + shellQuote(archive.string()));
        EXPECT_EQ(r.exitCode, 0) << what << ": unzip -t\n" << r.output;
    }
}

// The writes of a replacement, in order (buffered bytes go out in one write).
enum class Step {
    Appended,             // the new entry, the directory and the end record without its signature
    EndSignature,         // the signature: from here on the archive holds the new entry
    Tidy,                 // the entry copied into the old one's place, or the old header cleared;
                          // a last entry that does not fit: copied once more, after the directory
    DirectoryInOldPlace,  // the directory after that copy (where the old one was, for others)
    ItsEndSignature,      // its end record's signature, then the file is cut after it
    CopyIntoPlace,        // a last entry that did not fit: the second copy into the old one's place,
    DirectoryAfterIt,     // the directory after it,
    FinalEndSignature,    // and its end record's signature; then the file is cut after it
};
enum class Where { AtStart, Inside, LastByteMissing };

struct Cut {
    Scenario scenario;
    Step step;
    Where where;
};

std::string cutName(const ::testing::TestParamInfo<Cut>& info)
{
    static const char* const steps[] = {"Appended",        "EndSignature",  "Tidy",
                                        "DirectoryInOldPlace", "ItsEndSignature", "CopyIntoPlace",
                                        "DirectoryAfterIt",   "FinalEndSignature"};
    static const char* const wheres[] = {"AtStart", "Inside", "LastByteMissing"};
    return scenarioName(info.param.scenario) + "_" + steps[static_cast<int>(info.param.step)] + "_" +
           wheres[static_cast<int>(info.param.where)];
}

// The size of each write of an uncut replacement of the same archive.
std::vector<uint64_t> measureWrites(const Scenario& s)
{
    ReplaceFixture f(s);
    WriteRecorder rec;
    engine::write::setWriteBudget(UINT64_MAX);
    EXPECT_EQ(f.replace(rec), 0);
    std::vector<uint64_t> log = engine::write::writeBudgetLog();
    engine::write::clearWriteBudget();
    return log;
}

std::vector<uint64_t> writesOf(const Scenario& s)
{
    static std::map<std::pair<Replaced, NewSize>, std::vector<uint64_t>> measured;
    const auto key = std::make_pair(s.which, s.size);
    if (!measured.count(key))
        measured[key] = measureWrites(s);
    return measured[key];
}

class ReplaceCut : public ::testing::TestWithParam<Cut> {
protected:
    void TearDown() override { engine::write::clearWriteBudget(); }
};

TEST_P(ReplaceCut, LeavesTheOldOrTheNewEntryNeverNeither)
{
    const Cut cut = GetParam();
    const std::vector<uint64_t> writes = writesOf(cut.scenario);
    const auto step = static_cast<std::size_t>(cut.step);
    ASSERT_LT(step, writes.size()) << "this scenario has no such write";
    uint64_t budget = 0;
    for (std::size_t i = 0; i < step; ++i)
        budget += writes[i];
    if (cut.where == Where::Inside)
        budget += writes[step] / 2;
    else if (cut.where == Where::LastByteMissing)
        budget += writes[step] - 1;

    ReplaceFixture f(cut.scenario);
    const fs::path crashImage = f.tmp / "crash.zip";
    engine::write::setWriteBudget(budget, [&] { fs::copy_file(f.archive, crashImage); });
    WriteRecorder rec;
    const int rc = f.replace(rec);
    engine::write::clearWriteBudget();

    // Until the appended end record is complete, the old archive is all there is.
    const bool committed = cut.step >= Step::Tidy;
    ASSERT_TRUE(fs::exists(crashImage)) << "the cut was not reached";
    expectReadable(crashImage, f, committed, "after a crash");
    if (!committed) {
        EXPECT_EQ(rc, 150);
        EXPECT_EQ(readFile(f.archive), f.before) << "a full disk leaves the old archive as it was";
    } else {
        // The new archive was on the disk already; the rest only tidies up.
        EXPECT_EQ(rc, 0);
        expectReadable(f.archive, f, true, "after the failed tidy-up");
    }
}

// The last write of a replacement: a new entry that does not fit only clears the old
// header, except at the end of the file, where it is moved in two copies.
Step lastStep(const Scenario& s)
{
    if (s.size == NewSize::Fits)
        return Step::ItsEndSignature;
    return s.which == Replaced::Last ? Step::FinalEndSignature : Step::Tidy;
}

std::vector<Cut> allCuts()
{
    std::vector<Cut> cuts;
    for (const Replaced which : {Replaced::First, Replaced::Middle, Replaced::Last}) {
        for (const NewSize size : {NewSize::Fits, NewSize::Grows}) {
            const Step last = lastStep({which, size});
            for (int step = 0; step <= static_cast<int>(last); ++step) {
                for (const Where where : {Where::AtStart, Where::Inside, Where::LastByteMissing})
                    cuts.push_back({{which, size}, static_cast<Step>(step), where});
            }
        }
    }
    return cuts;
}

INSTANTIATE_TEST_SUITE_P(EveryWrite, ReplaceCut, ::testing::ValuesIn(allCuts()), cutName);

class ReplaceInPlace : public ::testing::TestWithParam<Scenario> {};

std::string scenarioParamName(const ::testing::TestParamInfo<Scenario>& info)
{
    return scenarioName(info.param);
}

TEST_P(ReplaceInPlace, WritesOnlyTheNewEntryAndReadsTheSameInEveryPeer)
{
    const Scenario s = GetParam();
    // The table of cuts above counts on these writes.
    const std::vector<uint64_t> writes = writesOf(s);
    EXPECT_EQ(writes.size(), static_cast<std::size_t>(lastStep(s)) + 1);

    ReplaceFixture f(s);
    WriteRecorder rec;
    ASSERT_EQ(f.replace(rec), 0);
    EXPECT_EQ(rec.updated, std::vector<std::string>{f.name});
    expectReadable(f.archive, f, true, "replaced");
    uint64_t written = 0;
    for (const uint64_t w : writes)
        written += w;
    EXPECT_LT(written, 3 * 32 * 1024u) << "only the new entry and the directory are written";
    const auto size = fs::file_size(f.archive);
    if (s.size == NewSize::Fits) {
        EXPECT_LE(size, f.before.size()) << "the new entry took the old one's place";
    } else if (s.which == Replaced::Last) {
        EXPECT_LT(size, f.before.size() + 30000) << "the new entry took the old one's place";
    }

    if (haveTool("7zz")) {
        const CommandResult r = run("7zz t " + shellQuote(f.archive.string()));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        // A first entry that could not be reused leaves unused bytes at the start, which
        // 7-Zip reports as it does a self-extractor's program; anywhere else it says nothing.
        if (!(s.which == Replaced::First && s.size == NewSize::Grows)) {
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
    // A second replacement of the same entry starts from the tidied archive.
    writeFile(f.source / f.name, "third content");
    f.newContents[f.name] = crcOf("third content");
    WriteRecorder again;
    ASSERT_EQ(f.replace(again), 0);
    expectReadable(f.archive, f, true, "replaced twice");
}

INSTANTIATE_TEST_SUITE_P(Layouts, ReplaceInPlace,
                         ::testing::Values(Scenario{Replaced::First, NewSize::Fits}, Scenario{Replaced::First, NewSize::Grows},
                                           Scenario{Replaced::Middle, NewSize::Fits},
                                           Scenario{Replaced::Middle, NewSize::Grows}, Scenario{Replaced::Last, NewSize::Fits},
                                           Scenario{Replaced::Last, NewSize::Grows}),
                         scenarioParamName);

enum class AbortOn { Updating, Status };

class ReplaceAbort : public ::testing::TestWithParam<AbortOn> {};

TEST_P(ReplaceAbort, LeavesTheOldArchiveAsItWas)
{
    ReplaceFixture f({Replaced::Middle, NewSize::Grows});
    WriteRecorder rec;
    auto abort = [](engine::TZipEngine& e, const engine::TZipFileStats&) { e.Abort = true; };
    if (GetParam() == AbortOn::Updating)
        rec.engine.OnUpdating = abort;
    else
        rec.engine.OnStatus = abort;
    EXPECT_EQ(f.replace(rec), 190);
    EXPECT_EQ(readFile(f.archive), f.before);
}

INSTANTIATE_TEST_SUITE_P(EachEvent, ReplaceAbort, ::testing::Values(AbortOn::Updating, AbortOn::Status),
                         [](const ::testing::TestParamInfo<AbortOn>& info) {
                             return std::string(info.param == AbortOn::Updating ? "Updating" : "Status");
                         });

} // namespace
} // namespace quorvane::test
