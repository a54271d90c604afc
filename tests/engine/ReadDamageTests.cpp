// Damaged and hostile archives: Test reports them, Fix repairs what can be repaired and
// never loses the original when it cannot.
#include "ReadTestSupport.h"

namespace quorvane::test {
namespace {

using engine::TZipEngine;

// An archive by Info-ZIP zip of three text files (deflated) and one random (stored).
struct Fixture {
    TempDir work;
    fs::path archive = work / "a.zip";
    std::string zip;
    explicit Fixture(const char* options = "-q")
    {
        TempDir src;
        writeFile(src / "one.txt", makeData(40000, 1));
        writeFile(src / "two.txt", makeData(50000, 2));
        writeFile(src / "three.bin", makeData(30000, 3, false));
        writeFile(src / "four.txt", makeData(20000, 4));
        const CommandResult r = run("cd " + shellQuote(src.path().string()) + " && zip " + options + " " +
                                    shellQuote(archive.string()) + " one.txt two.txt three.bin four.txt");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        zip = readFile(archive);
    }
    std::size_t find(const std::string& needle, std::size_t from = 0) const { return zip.find(needle, from); }
    std::size_t centralStart() const { return zip.find(std::string("PK\x01\x02", 4)); }
    void save(const std::string& bytes) const { writeFile(archive, bytes); }
};

int testArchive(const fs::path& archive, RecordingEngine& r)
{
    r.engine.ZipFileName = archive.string();
    return r.engine.Test();
}

TEST(ReadDamage, FlippedDataFailsTestWithReasonTwoOrSix)
{
    REQUIRE_TOOL("zip");
    Fixture f;
    std::string bytes = f.zip;
    // The stored file: a flipped byte is a CRC error.
    const std::size_t stored = f.find("three.bin") + 9 + 40;
    bytes[stored] ^= 0x55;
    f.save(bytes);
    RecordingEngine r;
    EXPECT_EQ(testArchive(f.archive, r), engine::ZR_TEST_FAILED);
    EXPECT_EQ(r.skipReasonOf("three.bin"), engine::zsrBadCrc);
    EXPECT_EQ(r.tested.size(), 4u);
    EXPECT_EQ(r.skipped.size(), 1u);

    // Normal Fix keeps every entry that verifies.
    RecordingEngine fixer;
    fixer.engine.ZipFileName = f.archive.string();
    EXPECT_EQ(fixer.engine.Fix(false), 0);
    EXPECT_EQ(fixer.fixed.size(), 4u);
    RecordingEngine after;
    EXPECT_EQ(testArchive(f.archive, after), 0);
    EXPECT_EQ(after.tested.size(), 3u);
    if (haveTool("unzip")) {
        EXPECT_EQ(run("unzip -tq " + shellQuote(f.archive.string())).exitCode, 0);
    }
}

struct CutCase {
    const char* label;
    bool aggressive;
    int fixResult;
    std::size_t recovered;   // entries after the fix (when it succeeded)
};

// The central directory is gone (the file was cut before it).
class DirectoryGone : public ::testing::TestWithParam<CutCase> {};

TEST_P(DirectoryGone, OnlyAggressiveFixRecovers)
{
    REQUIRE_TOOL("zip");
    const CutCase& c = GetParam();
    for (const char* options : {"-q", "-q -fd"}) {   // -fd: with data descriptors
        Fixture f(options);
        std::string cut = f.zip.substr(0, f.centralStart());
        f.save(cut);
        RecordingEngine r;
        EXPECT_EQ(testArchive(f.archive, r), engine::ZR_CORRUPT_DIR) << options;
        RecordingEngine fixer;
        fixer.engine.ZipFileName = f.archive.string();
        EXPECT_EQ(fixer.engine.Fix(c.aggressive), c.fixResult) << options;
        if (c.fixResult != 0) {
            EXPECT_EQ(readFile(f.archive), cut) << "a failed fix must leave the file as it was";
            continue;
        }
        RecordingEngine after;
        EXPECT_EQ(testArchive(f.archive, after), 0) << options;
        EXPECT_EQ(after.tested.size(), c.recovered) << options;
    }
}

INSTANTIATE_TEST_SUITE_P(Fix, DirectoryGone,
                         ::testing::Values(CutCase{"normal", false, engine::ZR_CORRUPT, 0},
                                           CutCase{"aggressive", true, 0, 4}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ReadDamage, TruncatedInsideDataRecoversTheCompleteEntries)
{
    REQUIRE_TOOL("zip");
    Fixture f;
    // Cut in the middle of the third entry's data.
    f.save(f.zip.substr(0, f.find("three.bin") + 9 + 1000));
    RecordingEngine fixer;
    fixer.engine.ZipFileName = f.archive.string();
    EXPECT_EQ(fixer.engine.Fix(true), 0);
    RecordingEngine after;
    EXPECT_EQ(testArchive(f.archive, after), 0);
    ASSERT_EQ(after.tested.size(), 2u);
    EXPECT_EQ(after.tested[0].FileName, "one.txt");
    EXPECT_EQ(after.tested[1].FileName, "two.txt");
}

TEST(ReadDamage, GarbageAroundTheArchiveIsReadAndFixKeepsOnlyWhatPrecedesIt)
{
    REQUIRE_TOOL("zip");
    Fixture f;
    const std::string before = makeData(5000, 7, false);
    const std::string dirty = before + f.zip + makeData(777, 8, false);
    f.save(dirty);
    RecordingEngine r;
    EXPECT_EQ(testArchive(f.archive, r), 0);
    RecordingEngine fixer;
    fixer.engine.ZipFileName = f.archive.string();
    EXPECT_EQ(fixer.engine.Fix(false), 0);
    // What precedes the entries may be a self-extractor's program: it stays.
    const std::string fixed = readFile(f.archive);
    EXPECT_LT(fixed.size(), dirty.size());
    EXPECT_EQ(fixed.substr(0, before.size()), before);
    RecordingEngine after;
    EXPECT_EQ(testArchive(f.archive, after), 0);
    EXPECT_EQ(after.tested.size(), 4u);
}

TEST(ReadDamage, EndRecordClaimingTooManyEntriesIsCorruptWithoutHanging)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    for (const char* patch : {"d[-22 + 8:-22 + 12] = struct.pack('<HH', 0xffff, 0xffff)",   // counts
                              "d[-22 + 12:-22 + 16] = struct.pack('<I', 0xfffffff0)",       // directory size
                              "d[-22 + 16:-22 + 20] = struct.pack('<I', 0xfffffff0)"}) {   // directory offset
        const fs::path archive = work / "c.zip";
        pythonZip(archive, std::string("d = bytearray(build([{'name': b'a', 'data': b'x'}, {'name': b'b', 'data': b'y'}]))\n") +
                               patch + "\nopen(p, 'wb').write(d)\n");
        RecordingEngine r;
        const int rc = testArchive(archive, r);
        EXPECT_TRUE(rc == engine::ZR_CORRUPT_DIR || rc == 0) << patch << " gave " << rc;
        EXPECT_EQ(r.engine.GetEntryCount() <= 2, true);
    }
}

TEST(ReadDamage, OverlappingEntriesAreReportedAndNotExtracted)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "bomb.zip";
    // Three directory records share one local header and its data.
    pythonZip(archive, "d = build([{'name': b'k', 'data': b'kernel'}, {'name': b'l', 'data': b'kernel', 'offset': 0},"
                       " {'name': b'm', 'data': b'kernel', 'offset': 0}])\nopen(p, 'wb').write(d)\n");
    RecordingEngine r;
    EXPECT_EQ(testArchive(archive, r), engine::ZR_TEST_FAILED);
    EXPECT_EQ(r.skipReasonOf("l"), engine::zsrCorrupt);
    EXPECT_EQ(r.skipReasonOf("m"), engine::zsrCorrupt);
    RecordingEngine x;
    x.engine.ZipFileName = archive.string();
    x.engine.ExtractDirectory = (work / "out").string();
    EXPECT_EQ(x.engine.Extract(0), engine::ZR_SKIPPED);
    EXPECT_FALSE(fs::exists(work / "out" / "l"));
    EXPECT_FALSE(fs::exists(work / "out" / "m"));
}

TEST(ReadDamage, EntryWhoseDataHoldsAnotherEntryIsReportedInEitherDirectoryOrder)
{
    REQUIRE_TOOL("python3");
    // "outer" is stored, and its data holds the whole of "inner": a local header and one
    // byte. Both check out on their own; "outer" reads bytes that belong to another entry.
    for (const bool innerFirst : {false, true}) {
        TempDir work;
        const fs::path archive = work / "nested.zip";
        pythonZip(archive, std::string("import zlib\n"
                                       "inner = struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, 0, 0, 0, 0x4821, zlib.crc32(b'x'),"
                                       " 1, 1, 5, 0) + b'inner' + b'x'\n"
                                       "outer = {'name': b'outer', 'data': b'head' + inner}\n"
                                       "nested = {'name': b'inner', 'data': b'x', 'offset': 30 + 5 + 4}\n"
                                       "d = build([outer, nested])\n") +
                               (innerFirst ? "c = d.find(b'PK\\x01\\x02'); n = d.find(b'PK\\x01\\x02', c + 1); e = d.find(b'PK\\x05\\x06')\n"
                                             "d = d[:c] + d[n:e] + d[c:n] + d[e:]\n"
                                           : "") +
                               "open(p, 'wb').write(d)\n");
        RecordingEngine r;
        EXPECT_EQ(testArchive(archive, r), engine::ZR_TEST_FAILED) << innerFirst;
        EXPECT_EQ(r.skipReasonOf("outer"), engine::zsrCorrupt) << innerFirst;
        EXPECT_EQ(r.skipReasonOf("inner"), -1) << innerFirst;
    }
}

TEST(ReadDamage, EntryInflatingPastItsDeclaredSizeIsCutWithReasonSix)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "grow.zip";
    // A deflated megabyte of zeros whose sizes claim 1,000 bytes (CRC of those 1,000).
    pythonZip(archive, "import zlib\n"
                       "with zipfile.ZipFile(p, 'w', zipfile.ZIP_DEFLATED) as z: z.writestr('big', b'\\0' * (1 << 20))\n"
                       "d = bytearray(open(p, 'rb').read())\n"
                       "crc = struct.pack('<I', zlib.crc32(b'\\0' * 1000))\n"
                       "c = d.find(b'PK\\x01\\x02')\n"
                       "d[14:18] = crc; d[22:26] = struct.pack('<I', 1000)\n"
                       "d[c + 16:c + 20] = crc; d[c + 24:c + 28] = struct.pack('<I', 1000)\n"
                       "open(p, 'wb').write(d)\n");
    RecordingEngine r;
    EXPECT_EQ(testArchive(archive, r), engine::ZR_TEST_FAILED);
    EXPECT_EQ(r.skipReasonOf("big"), engine::zsrCorrupt);
    RecordingEngine x;
    x.engine.ZipFileName = archive.string();
    x.engine.ExtractDirectory = (work / "out").string();
    EXPECT_EQ(x.engine.Extract(0), engine::ZR_SKIPPED);
    EXPECT_FALSE(fs::exists(work / "out" / "big"));
}

// Entries of some hundred kilobytes are decoded in pieces rather than whole: each kind of
// damage must still be found there, by Test and by Extract, and the good entries beside
// them must come out whole.
TEST(ReadDamage, DamageInEntriesOfSomeHundredKilobytesIsFound)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "medium.zip";
    pythonZip(archive, R"(import random, zlib
random.seed(7)
text = lambda n: bytes(random.choices(b'abcdefgh \n', k=n))
noise = lambda n: random.randbytes(n)
names = ['good1', 'flipped', 'storedflip', 'badcrc', 'longer', 'renamed', 'good2', 'good3']
with zipfile.ZipFile(p, 'w') as z:
    for n in names:
        method = zipfile.ZIP_STORED if n == 'storedflip' else zipfile.ZIP_DEFLATED
        data = noise(700000) if n in ('storedflip', 'good3') else text(600000)
        z.writestr(zipfile.ZipInfo(n, (2020, 1, 1, 0, 0, 0)), data, compress_type=method)
        open(p + '.' + n, 'wb').write(data)
d = bytearray(open(p, 'rb').read())
def local(n): return d.find(n.encode()) - 30     # the name follows each header
def central(n): return d.rfind(n.encode()) - 46
def data(n): return local(n) + 30 + len(n)
d[data('flipped') + 200000] ^= 0x20
d[data('storedflip') + 300000] ^= 0x01
d[central('badcrc') + 16] ^= 0x01
c = central('longer')
d[c + 24:c + 28] = struct.pack('<I', struct.unpack('<I', d[c + 24:c + 28])[0] + 1)
d[local('renamed') + 30] = ord('R')
open(p, 'wb').write(d)
)");
    // "longer" is read all the same: its local header gives the right size, and the data
    // proves it (a warning says so).
    const std::map<std::string, engine::TZipSkipReason> damaged = {
        {"storedflip", engine::zsrBadCrc},
        {"badcrc", engine::zsrBadCrc},
        {"renamed", engine::zsrCorrupt},
    };
    RecordingEngine tester;
    EXPECT_EQ(testArchive(archive, tester), engine::ZR_TEST_FAILED);
    EXPECT_EQ(tester.tested.size(), 8u);
    for (const auto& [name, reason] : damaged)
        EXPECT_EQ(tester.skipReasonOf(name), reason) << name;
    // A flipped bit in deflated data is either invalid code or a CRC error.
    EXPECT_TRUE(tester.skipReasonOf("flipped") == engine::zsrCorrupt || tester.skipReasonOf("flipped") == engine::zsrBadCrc);
    EXPECT_EQ(tester.skipped.size(), damaged.size() + 1);
    ASSERT_EQ(tester.engine.Warnings().size(), 1u);
    EXPECT_EQ(tester.engine.Warnings()[0].rfind("longer: the directory says size 600001,", 0), 0u)
        << tester.engine.Warnings()[0];

    RecordingEngine extractor;
    extractor.engine.ZipFileName = archive.string();
    const fs::path out = work / "out";
    extractor.engine.ExtractDirectory = out.string();
    EXPECT_EQ(extractor.engine.Extract(0), engine::ZR_SKIPPED);
    // A local header naming another file is no damage to the content: Extract goes by
    // the directory's name, as unzip does.
    for (const char* good : {"good1", "good2", "good3", "renamed", "longer"})
        EXPECT_EQ(readFile(out / good), readFile(archive.string() + "." + good)) << good;
    // What fails its CRC is kept beside its name, whole; nothing else is left.
    // (The flipped bit is in it; the record's CRC alone is wrong in "badcrc".)
    EXPECT_EQ(readFile(out / "storedflip.damaged").size(), 700000u);
    EXPECT_EQ(readFile(out / "badcrc.damaged"), readFile(archive.string() + ".badcrc"));
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(out))
        if (e.path().filename() != "flipped.damaged")
            ++files;
    EXPECT_EQ(files, 7u) << "damaged entries, or temporary files, were left in the destination";
}

TEST(ReadDamage, UnknownMethodIsSkippedWithReasonOne)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "m.zip";
    pythonZip(archive, "d = bytearray(build([{'name': b'a', 'data': b'x'}, {'name': b'b', 'data': b'y'}]))\n"
                       "c = d.find(b'PK\\x01\\x02')\n"
                       "d[8:10] = struct.pack('<H', 77); d[c + 10:c + 12] = struct.pack('<H', 77)\n"
                       "open(p, 'wb').write(d)\n");
    RecordingEngine r;
    EXPECT_EQ(testArchive(archive, r), engine::ZR_SKIPPED);
    EXPECT_EQ(r.skipReasonOf("a"), engine::zsrUnknownMethod);
}

TEST(ReadDamage, EmptyArchiveTestsNothing)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "e.zip";
    pythonZip(archive, "open(p, 'wb').write(build([]))\n");
    RecordingEngine r;
    EXPECT_EQ(testArchive(archive, r), engine::ZR_NOTHING_TESTED);
    r.engine.ZipFileName = archive.string();
    EXPECT_EQ(r.engine.List(), 0);
}

} // namespace
} // namespace quorvane::test
