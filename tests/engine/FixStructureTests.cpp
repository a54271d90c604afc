// Fix and the archive's structure: a stored archive inside an entry, a comment that
// holds an end record, a damaged or missing end record, a split set, and a read-only
// archive.
#include "ReadTestSupport.h"
#include "read/ArchiveReader.h"

#include <algorithm>
#include <sys/mount.h>
#include <unistd.h>

namespace quorvane::test {
namespace {

int fix(const fs::path& archive, bool aggressive, RecordingEngine& r)
{
    r.engine.ZipFileName = archive.string();
    return r.engine.Fix(aggressive);
}

std::vector<std::string> testedNames(const fs::path& archive)
{
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    EXPECT_EQ(r.engine.Test(), 0) << archive;
    std::vector<std::string> names;
    for (const auto& s : r.tested)
        names.push_back(s.FileName);
    return names;
}

void expectPeersRead(const fs::path& archive, std::size_t entries)
{
    if (haveTool("unzip")) {
        const CommandResult r = run("unzip -tq " + shellQuote(archive.string()));
        EXPECT_EQ(r.exitCode, 0) << r.output;
    }
    if (haveTool("python3")) {
        const CommandResult r =
            run("python3 -c \"import sys, zipfile; print(len(zipfile.ZipFile(sys.argv[1]).infolist()))\" " +
                shellQuote(archive.string()));
        EXPECT_EQ(r.output, std::to_string(entries) + "\n");
    }
}

// An outer archive of a stored inner.zip (two members) and other.txt, in the order
// given, cut as the case says. Python, `cut(d, cd)` with `cd` the outer directory's start.
struct InnerCase {
    const char* label;
    bool innerFirst;
    const char* cut;
    int normalResult;   // normal Fix; aggressive Fix always keeps the two entries
};

class FixStoredArchiveInside : public ::testing::TestWithParam<InnerCase> {};

TEST_P(FixStoredArchiveInside, ItsMembersAreNotEntries)
{
    REQUIRE_TOOL("python3");
    const InnerCase& c = GetParam();
    TempDir work;
    const fs::path archive = work / "outer.zip";
    pythonZip(archive, std::string(R"PY(
import io
b = io.BytesIO()
with zipfile.ZipFile(b, 'w') as z:
    z.writestr('member1.txt', 'first member ' * 40)
    z.writestr('member2.txt', 'second member ' * 40)
inner = b.getvalue()
o = io.BytesIO()
with zipfile.ZipFile(o, 'w', zipfile.ZIP_DEFLATED) as z:
    items = [('inner.zip', inner, zipfile.ZIP_STORED), ('other.txt', b'other ' * 300, zipfile.ZIP_DEFLATED)]
)PY") + (c.innerFirst ? "" : "    items.reverse()\n") + R"PY(
    for name, data, method in items:
        z.writestr(zipfile.ZipInfo(name, (2020, 1, 1, 0, 0, 0)), data, method)
d = o.getvalue()
cd = struct.unpack('<I', d[-6:-2])[0]
)PY" + "d = " + c.cut + "\nopen(p, 'wb').write(d)\n");
    const std::string before = readFile(archive);
    RecordingEngine normal;
    EXPECT_EQ(fix(archive, false, normal), c.normalResult);
    if (c.normalResult != 0) {
        EXPECT_EQ(readFile(archive), before);
    }
    writeFile(archive, before);
    RecordingEngine aggressive;
    ASSERT_EQ(fix(archive, true, aggressive), 0);
    EXPECT_EQ(aggressive.engine.LastFixSummary().Kept, 2);
    std::vector<std::string> names = testedNames(archive);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"inner.zip", "other.txt"}));
    expectPeersRead(archive, 2);
}

INSTANTIATE_TEST_SUITE_P(Fix, FixStoredArchiveInside,
                         ::testing::Values(InnerCase{"whole", true, "d", 0},
                                           InnerCase{"cut_inside_the_directory", true, "d[:cd + 30]", engine::ZR_CORRUPT},
                                           InnerCase{"cut_before_the_directory", true, "d[:cd]", engine::ZR_CORRUPT},
                                           InnerCase{"last_cut_inside_the_directory", false, "d[:cd + 30]",
                                                     engine::ZR_CORRUPT},
                                           InnerCase{"last_cut_before_the_directory", false, "d[:cd]", engine::ZR_CORRUPT}),
                         [](const auto& info) { return std::string(info.param.label); });

// Python: three stored entries whose local headers carry an extra record the central
// ones lack (Fix writes the directory's extra field into both, so the entries move), and
// `third`, `size3` and `shrink`: the third central record's position and size, and how
// far Fix moves it.
constexpr const char* kMovingEntries = R"PY(
body = b''; central = b''; extra = struct.pack('<HH', 0xcafe, 4) + b'xxxx'
for name in [b'one.txt', b'two.txt', b'three.txt']:
    data = name * 50; crc = zlib.crc32(data); off = len(body)
    body += struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, 0, 0, 0, 0x4821, crc, len(data), len(data), len(name), len(extra)) + name + extra + data
    central += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 20, 20, 0, 0, 0, 0x4821, crc, len(data), len(data),
                           len(name), 0, 0, 0, 0, 0, off) + name
third = len(body) + central.rfind(b'PK\x01\x02'); size3 = len(central) - central.rfind(b'PK\x01\x02'); shrink = 3 * len(extra)
def archive(comment):
    return body + central + struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 3, 3, len(central), len(body), len(comment)) + comment
def fake_end(at):
    return struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 1, 1, size3, at, 0)
)PY";

struct CommentCase {
    const char* label;
    const char* comment;     // Python: the comment, an end record inside it
    std::size_t listedBefore;
};

class FixCommentWithEndRecord : public ::testing::TestWithParam<CommentCase> {};

TEST_P(FixCommentWithEndRecord, ThreeEntriesStayThree)
{
    REQUIRE_TOOL("python3");
    const CommentCase& c = GetParam();
    TempDir work;
    const fs::path archive = work / "c.zip";
    pythonZip(archive, std::string(kMovingEntries) + "open(p, 'wb').write(archive(" + c.comment + "))\n");
    {
        RecordingEngine lister;
        lister.engine.ZipFileName = archive.string();
        EXPECT_EQ(lister.engine.List(), 0);
        EXPECT_EQ(lister.listed.size(), c.listedBefore);
    }
    const std::string before = readFile(archive);
    for (const bool aggressive : {false, true}) {
        writeFile(archive, before);
        RecordingEngine fixer;
        ASSERT_EQ(fix(archive, aggressive, fixer), 0) << aggressive;
        EXPECT_EQ(fixer.engine.LastFixSummary().Kept, 3) << aggressive;
        EXPECT_EQ(testedNames(archive), (std::vector<std::string>{"one.txt", "two.txt", "three.txt"})) << aggressive;
        // The comment is kept up to the record it holds.
        RecordingEngine reader;
        reader.engine.ZipFileName = archive.string();
        EXPECT_EQ(reader.engine.GetArchiveComment(), "see ") << aggressive;
        expectPeersRead(archive, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fix, FixCommentWithEndRecord,
    ::testing::Values(
        // An end record in the comment that names the third record alone: readers take it.
        CommentCase{"naming_part_of_the_directory", "b'see ' + fake_end(third)", 1},
        // One that names nothing here, but names the third record where Fix moves it.
        CommentCase{"naming_a_record_of_the_repaired_archive", "b'see ' + fake_end(third - shrink)", 3}),
    [](const auto& info) { return std::string(info.param.label); });

// An archive by zip with a comment, its end record damaged or gone: both forms go by the
// directory found by its records and keep every entry (and the comment, while the end
// record holding it is there).
struct EndCase {
    const char* label;
    const char* zipOptions;
    const char* damage;   // Python on `d`, with `e` the end record's position
    const char* comment;  // expected after Fix
};

class FixEndRecordDamage : public ::testing::TestWithParam<EndCase> {};

TEST_P(FixEndRecordDamage, EveryEntryIsKept)
{
    REQUIRE_TOOL("zip");
    REQUIRE_TOOL("python3");
    const EndCase& c = GetParam();
    TempDir work;
    fs::create_directories(work / "tree" / "sub");
    writeFile(work / "tree" / "a.txt", makeData(5000, 1));
    writeFile(work / "tree" / "sub" / "b.bin", makeData(900, 2, false));
    const fs::path archive = work / "e.zip";
    ASSERT_EQ(run("cd " + shellQuote(work.path().string()) + " && zip -qr " + c.zipOptions +
                  " e.zip tree && echo 'zip comment' | zip -qz e.zip")
                  .exitCode,
              0);
    const std::vector<std::string> expected = testedNames(archive);
    ASSERT_EQ(expected.size(), 4u);
    pythonZip(work / "damage", std::string("import os\nzipPath = os.path.join(os.path.dirname(p), 'e.zip')\n"
                                           "d = bytearray(open(zipPath, 'rb').read())\ne = d.rfind(b'PK\\x05\\x06')\n") +
                                   c.damage + "\nopen(zipPath, 'wb').write(d)\n");
    const std::string damaged = readFile(archive);
    for (const bool aggressive : {false, true}) {
        writeFile(archive, damaged);
        RecordingEngine fixer;
        ASSERT_EQ(fix(archive, aggressive, fixer), 0) << aggressive;
        EXPECT_EQ(fixer.engine.LastFixSummary().Kept, 4) << aggressive;
        EXPECT_EQ(fixer.engine.LastFixSummary().Lost, 0) << aggressive;
        EXPECT_EQ(testedNames(archive), expected) << aggressive;
        RecordingEngine reader;
        reader.engine.ZipFileName = archive.string();
        EXPECT_EQ(reader.engine.GetArchiveComment(), c.comment) << aggressive;
        expectPeersRead(archive, 4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fix, FixEndRecordDamage,
    ::testing::Values(EndCase{"signature_destroyed", "", "d[e:e + 4] = b'\\0\\0\\0\\0'", "zip comment"},
                      EndCase{"gone", "", "del d[e:]", ""},
                      EndCase{"disk_number", "", "d[e + 4] = 1", "zip comment"},
                      EndCase{"directory_disk_number", "", "d[e + 6] = 1", "zip comment"},
                      EndCase{"entry_counts", "", "d[e + 8:e + 12] = b'\\x09\\x00\\x09\\x00'", "zip comment"},
                      EndCase{"zip64_signature_destroyed", "-fz", "d[e:e + 4] = b'\\0\\0\\0\\0'", "zip comment"},
                      EndCase{"zip64_locator_gone", "-fz", "z = d.rfind(b'PK\\x06\\x07')\ndel d[z:z + 20]",
                              "zip comment"}),
    [](const auto& info) { return std::string(info.param.label); });

// A split set is joined before it is repaired: Fix refuses its last volume, also when
// the others are gone (its directory names them), and leaves it alone.
TEST(FixSplitSet, IsRefusedWithOrWithoutItsOtherVolumes)
{
    TempDir work;
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i) {
        writeFile(work / ("f" + std::to_string(i)), makeData(90000, 10 + i, false));
        files.push_back((work / ("f" + std::to_string(i))).string());
    }
    const fs::path archive = work / "set.zip";
    engine::TZipEngine maker;
    maker.ZipFileName = archive.string();
    maker.UsePaths = false;
    maker.MultidiskMode = true;
    maker.VolumeSize = 64 * 1024;
    maker.FilesToProcess = files;
    ASSERT_EQ(maker.Add(0), 0);
    ASSERT_TRUE(fs::exists(work / "set.z01"));
    const std::string last = readFile(archive);
    for (const bool firstGone : {false, true}) {
        if (firstGone)
            fs::remove(work / "set.z01");
        for (const bool aggressive : {false, true}) {
            RecordingEngine fixer;
            EXPECT_EQ(fix(archive, aggressive, fixer), engine::ZR_NOT_MULTIDISK) << firstGone << aggressive;
            EXPECT_EQ(readFile(archive), last);
        }
    }
}

// A read-only archive is refused (400) before anything is read or written.
struct ReadOnlyCase {
    const char* label;
    bool mount;   // a read-only file system rather than a read-only file
};

class FixReadOnly : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(FixReadOnly, IsRefusedAndLeftAlone)
{
    REQUIRE_TOOL("zip");
    const ReadOnlyCase& c = GetParam();
    TempDir work;
    const fs::path dir = work / "ro";
    fs::create_directories(dir);
    writeFile(work / "a.txt", makeData(4000, 1));
    ASSERT_EQ(run("cd " + shellQuote(work.path().string()) + " && zip -q ro/a.zip a.txt").exitCode, 0);
    const fs::path archive = dir / "a.zip";
    // Damage that Fix would mend: the end record's signature.
    std::string bytes = readFile(archive);
    bytes.replace(bytes.rfind("PK\x05\x06"), 4, "XXXX");
    writeFile(archive, bytes);
    struct Unmount {
        fs::path p;
        ~Unmount()
        {
            if (!p.empty())
                ::umount2(p.c_str(), MNT_DETACH);
        }
    } unmount;
    if (c.mount) {
        if (::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0)
            GTEST_SKIP() << "cannot bind-mount here";
        unmount.p = dir;
        if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            GTEST_SKIP() << "cannot make the mount read-only";
    } else {
        if (::geteuid() == 0)
            GTEST_SKIP() << "root writes a read-only file";
        fs::permissions(archive, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    for (const bool aggressive : {false, true}) {
        RecordingEngine fixer;
        EXPECT_EQ(fix(archive, aggressive, fixer), engine::ZR_ACCESS) << aggressive;
        EXPECT_TRUE(fixer.fixed.empty()) << aggressive;
        EXPECT_EQ(readFile(archive), bytes) << aggressive;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(Fix, FixReadOnly,
                         ::testing::Values(ReadOnlyCase{"read_only_file", false}, ReadOnlyCase{"read_only_mount", true}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace quorvane::test
