// Extraction stays inside ExtractDirectory whatever the archive says, never writes
// through a symbolic link, and leaves nothing half-written.
#include "ReadTestSupport.h"

#include <sys/stat.h>

namespace quorvane::test {
namespace {

using engine::TZipEngine;

// The name is pasted into the script as Python source, so a backslash is escaped once for C++ and
// once for Python: four in a case below become two in the script and one in the entry name.
struct HostileCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // only letters, digits and underscores.
    const char* label;
    const char* name;        // Python bytes literal of the entry name
    bool safe;               // extracted (inside the folder) or skipped with reason 7
};

class HostileNames : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileNames, StayInsideOrSkipWithReasonSeven)
{
    REQUIRE_TOOL("python3");
    const HostileCase& c = GetParam();
    TempDir work;
    // The destination lies three folders down so that a name which climbs out still lands inside
    // the work folder, where the walk below finds it: x/../../../evil.txt would end up as
    // a/evil.txt.
    const fs::path dest = work / "a" / "b" / "dest";
    const fs::path archive = work / "h.zip";
    pythonZip(archive, std::string("open(p, 'wb').write(build([{'name': ") + c.name +
                           ", 'data': b'evil'}, {'name': b'good.txt', 'data': b'good'}]))\n");
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    r.engine.ExtractDirectory = dest.string();
    const int rc = r.engine.Extract(0);
    // The rest of the archive extracts either way.
    EXPECT_EQ(readFile(dest / "good.txt"), "good");
    // Nothing was written outside the destination.
    for (const auto& item : fs::recursive_directory_iterator(work.path())) {
        const std::string path = item.path().string();
        // Folders are passed over, as a and b themselves lie outside dest; what counts is a
        // regular file with no /dest/ in its path.
        if (item.is_regular_file() && path.find("/dest/") == std::string::npos) {
            // The test's own archive sits outside dest, so files ending in .zip or .py are let
            // through.
            EXPECT_TRUE(path.ends_with(".zip") || path.ends_with(".py")) << "written outside: " << path;
        }
    }
    if (c.safe) {
        EXPECT_EQ(rc, 0);
        EXPECT_TRUE(r.skipped.empty());
    } else {
        EXPECT_EQ(rc, engine::ZR_SKIPPED);
        // An assertion, not an expectation: the next line reads the first element, which an empty
        // list does not have.
        ASSERT_EQ(r.skipped.size(), 1u);
        EXPECT_EQ(r.skipped[0].second, engine::zsrUnsafeName);
    }
}

// The unsafe names climb, start at a root or name a drive. A backslash is expected to count as a
// separator, although it is an ordinary character in a Linux file name. Single dots and empty
// parts do not climb, so those names are extracted.
INSTANTIATE_TEST_SUITE_P(
    Names, HostileNames,
    ::testing::Values(HostileCase{"dotdot", "b'../evil.txt'", false},
                      HostileCase{"deep_dotdot", "b'x/../../../evil.txt'", false},
                      HostileCase{"backslash_dotdot", "b'..\\\\..\\\\evil.txt'", false},
                      HostileCase{"absolute", "b'/tmp/quorvane-evil.txt'", false},
                      HostileCase{"absolute_backslash", "b'\\\\evil.txt'", false},
                      HostileCase{"drive_letter", "b'C:/evil.txt'", false},
                      // Read, as other tools read it, as the part before the NUL: "ok.txt".
                      HostileCase{"nul_byte", "b'ok.txt\\x00/../../evil'", true},
                      HostileCase{"dot_parts", "b'./x/./inside.txt'", true},
                      HostileCase{"double_slash", "b'x//inside.txt'", true}),
    [](const auto& info) { return std::string(info.param.label); });

// Unlike in HostileCase, name and target are bare text that the test puts between the quotes of a
// Python bytes literal. The target becomes the entry's data, which is where a ZIP made on Unix
// keeps the target of a link.
struct LinkCase {
    const char* label;
    const char* name;
    const char* target;
    bool created;
};

class LinkEntries : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkEntries, CreatedOnlyWhenTheTargetStaysInside)
{
    REQUIRE_TOOL("python3");
    const LinkCase& c = GetParam();
    TempDir work;
    const fs::path dest = work / "dest";
    const fs::path archive = work / "l.zip";
    // Mode 0o120777 is the Unix type of a symbolic link (0o120000) with permissions 0777; the type
    // is what makes the entry a link instead of a file holding the target's text.
    pythonZip(archive, std::string("open(p, 'wb').write(build([{'name': b'") + c.name + "', 'data': b'" + c.target +
                           "', 'mode': 0o120777}]))\n");
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    r.engine.ExtractDirectory = dest.string();
    r.engine.Extract(0);
    const fs::path link = dest / c.name;
    // is_symlink looks at the link itself. The accepted targets name a file.txt that the archive
    // does not hold, so a check that followed the link would report nothing there.
    EXPECT_EQ(fs::is_symlink(link), c.created);
    if (c.created)
        EXPECT_EQ(fs::read_symlink(link).string(), c.target);
    else
        EXPECT_EQ(r.skipReasonOf(c.name), engine::zsrUnsafeName);
}

// A target is judged from the folder of its link: ../file.txt from sub/l stays in dest, while
// ../../x from the same place lands beside it. In a/../.. the first two parts cancel out and the
// last one leaves dest.
INSTANTIATE_TEST_SUITE_P(Links, LinkEntries,
                         ::testing::Values(LinkCase{"sibling", "l", "file.txt", true},
                                           LinkCase{"up_inside", "sub/l", "../file.txt", true},
                                           LinkCase{"absolute", "l", "/etc/passwd", false},
                                           LinkCase{"up_outside", "sub/l", "../../x", false},
                                           LinkCase{"through_link", "l", "a/../..", false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ExtractSafety, EntryBehindALinkIsNotWrittenThroughIt)
{
    REQUIRE_TOOL("python3");
    // The second folder is a separate tree, so whatever appears in it can only have come through a
    // link.
    TempDir work, outside;
    const fs::path dest = work / "dest";
    const fs::path archive = work / "s.zip";
    // An archive that first makes a link to the outside, then writes through it: the
    // link is refused; and a link already present in the folder is never followed.
    pythonZip(archive, "open(p, 'wb').write(build([\n"
                       "  {'name': b'esc', 'data': b'" + outside.path().string() + "', 'mode': 0o120777},\n"
                       "  {'name': b'esc/planted.txt', 'data': b'evil'},\n"
                       "  {'name': b'pre/planted.txt', 'data': b'evil'},\n"
                       "  {'name': b'file.txt', 'data': b'new'}]))\n");
    fs::create_directories(dest);
    // Both links are made before the extraction, so they test what was already on disk, apart from
    // the link that the archive itself tries to make.
    fs::create_directory_symlink(outside.path(), dest / "pre");
    writeFile(outside / "target.txt", "keep");
    fs::create_symlink(outside / "target.txt", dest / "file.txt");
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    r.engine.ExtractDirectory = dest.string();
    // Replacing is allowed without a question, so file.txt is really written and the test sees
    // how.
    r.engine.Overwrite = engine::zowAlways;
    EXPECT_EQ(r.engine.Extract(0), engine::ZR_SKIPPED);
    // One check covers both routes: esc/planted.txt and pre/planted.txt would each arrive under
    // this name if their link were followed.
    EXPECT_FALSE(fs::exists(outside / "planted.txt"));
    EXPECT_EQ(r.skipReasonOf("pre/planted.txt"), engine::zsrUnsafeName);
    // The existing link at file.txt was replaced, not written through.
    EXPECT_EQ(readFile(outside / "target.txt"), "keep");
    EXPECT_FALSE(fs::is_symlink(dest / "file.txt"));
    EXPECT_EQ(readFile(dest / "file.txt"), "new");
}

TEST(ExtractSafety, BadCrcKeepsTheOldFileAndPutsTheDamagedOneBeside)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path dest = work / "dest";
    const fs::path archive = work / "c.zip";
    // The stored data no longer matches its CRC.
    pythonZip(archive, "d = bytearray(build([{'name': b'f.txt', 'data': b'hello world'}]))\n"
                       "d[30 + 5] ^= 1\nopen(p, 'wb').write(d)\n");
    fs::create_directories(dest);
    // The old content differs from both the sound and the damaged data, so the checks below can
    // tell which of the three a file holds.
    writeFile(dest / "f.txt", "old");
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    r.engine.ExtractDirectory = dest.string();
    // Overwriting is allowed, so only the failed CRC can be what keeps the old file in place.
    r.engine.Overwrite = engine::zowAlways;
    EXPECT_EQ(r.engine.Extract(0), engine::ZR_SKIPPED);
    EXPECT_EQ(r.skipReasonOf("f.txt"), engine::zsrBadCrc);
    EXPECT_EQ(readFile(dest / "f.txt"), "old");
    // The flipped bit is in the first data byte, after the 30 bytes of the local header and the 5
    // of the name: h (0x68) becomes i (0x69). The damaged data is kept whole under the added
    // suffix.
    EXPECT_EQ(readFile(dest / "f.txt.damaged"), "iello world");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& item : fs::directory_iterator(dest))
        ++files;
    EXPECT_EQ(files, 2u);   // no temporary file left
}

TEST(ExtractSafety, SetuidAndStickyBitsAreNeverRestored)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "m.zip";
    // Mode 0o107755 is a regular file (0o100000) with setuid, setgid and sticky (0o7000) and
    // permissions 0755.
    pythonZip(archive, "open(p, 'wb').write(build([{'name': b'x', 'data': b'#!', 'mode': 0o107755}]))\n");
    TZipEngine e;
    e.ZipFileName = archive.string();
    e.ExtractDirectory = (work / "dest").string();
    ASSERT_EQ(e.Extract(0), 0);
    struct stat st {};
    ASSERT_EQ(::stat((work / "dest" / "x").c_str(), &st), 0);
    // The mask 07777 keeps the three special bits in the comparison, so a single one of them left
    // on the file fails the test.
    EXPECT_EQ(st.st_mode & 07777, 0755u);
}

// Overwrite and the extract modes against an existing file that is older or newer.
struct OverwriteCase {
    const char* label;
    // As the cases show, 0 takes every entry, 1 only replaces files that are older than their
    // entry, and 2 does the same but also writes entries that have no file yet.
    int mode;
    engine::TZipOverwrite overwrite;
    bool existingIsOlder;
    int answer;               // for zowAsk: 1 yes, 0 no, -1 abort
    const char* expected;     // content afterwards
    bool createsMissing;      // whether the entry with no file on disk is written
    // What Extract returns. Leaving a file alone because of its age, zowNever or a "no" still
    // counts as success, 0; only the abort gives another value here.
    int result;
};

// Entries of some hundred kilobytes go another way (written by a worker, then linked
// into place): each case runs with a small entry and with such a one.
constexpr std::size_t kLargeRepeat = 200000;
// Builds the same bytes as the Python multiplication in the archive script: "new" 200000 times is
// 600000 bytes, and a small case is the word once.
std::string contentOf(const std::string& word, bool large)
{
    std::string out;
    for (std::size_t i = 0; i < (large ? kLargeRepeat : 1); ++i)
        out += word;
    return out;
}

class OverwriteModes : public ::testing::TestWithParam<std::tuple<OverwriteCase, bool>> {};

TEST_P(OverwriteModes, FollowTheRules)
{
    REQUIRE_TOOL("python3");
    const OverwriteCase& c = std::get<0>(GetParam());
    const bool large = std::get<1>(GetParam());
    TempDir work;
    const fs::path dest = work / "dest";
    const fs::path archive = work / "o.zip";
    // Entry times are 2016-01-01 (DOS date 0x4821).
    const std::string times = large ? " * " + std::to_string(kLargeRepeat) : "";
    pythonZip(archive, "open(p, 'wb').write(build([{'name': b'f.txt', 'data': b'new'" + times +
                           "}, {'name': b'g.txt', 'data': b'g'}]))\n");
    fs::create_directories(dest);
    writeFile(dest / "f.txt", "old");
    const char* when = c.existingIsOlder ? "2001-01-01" : "2030-01-01";
    // Sets the file's time well to one side of the entry's 2016, so neither time zones nor the
    // two-second steps of DOS times can change which is older.
    ASSERT_EQ(run(std::string("touch -d ") + when + " " + shellQuote((dest / "f.txt").string())).exitCode, 0);
    RecordingEngine r;
    int asked = 0;
    // The handler stands in for the user. On an abort it leaves ReplaceFile as it came, since the
    // old file must survive on the strength of Abort alone.
    r.engine.OnReplace = [&](TZipEngine& e, engine::TZipReplace& rep) {
        ++asked;
        // The event names the file on disk by its full path, not by the name stored in the
        // archive.
        EXPECT_EQ(rep.FileName, (dest / "f.txt").string());
        if (c.answer < 0)
            e.Abort = true;
        else
            rep.ReplaceFile = c.answer == 1;
    };
    r.engine.ZipFileName = archive.string();
    r.engine.ExtractDirectory = dest.string();
    r.engine.Overwrite = c.overwrite;
    EXPECT_EQ(r.engine.Extract(c.mode), c.result);
    // Only the archive's content is repeated in a large case; the file put there beforehand is
    // three bytes either way.
    EXPECT_EQ(readFile(dest / "f.txt"), contentOf(c.expected, large && std::string(c.expected) == "new"));
    // g.txt follows f.txt in the archive, so after an abort at the question about f.txt it must be
    // missing as well.
    EXPECT_EQ(fs::exists(dest / "g.txt"), c.createsMissing);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& item : fs::directory_iterator(dest))
        ++files;
    EXPECT_EQ(files, c.createsMissing ? 2u : 1u) << "a temporary file was left behind";
}

// Nine cases, each small and large, give 18 tests. In mode 0 age does not matter: all_always
// replaces a newer file and all_never keeps an older one. In modes 1 and 2 a newer file stays even
// under zowAlways.
INSTANTIATE_TEST_SUITE_P(
    Modes, OverwriteModes,
    ::testing::Combine(::testing::Values(OverwriteCase{"all_always", 0, engine::zowAlways, false, 0, "new", true, 0},
                      OverwriteCase{"all_never", 0, engine::zowNever, true, 0, "old", true, 0},
                      OverwriteCase{"all_ask_yes", 0, engine::zowAsk, true, 1, "new", true, 0},
                      OverwriteCase{"all_ask_no", 0, engine::zowAsk, true, 0, "old", true, 0},
                      OverwriteCase{"all_ask_abort", 0, engine::zowAsk, true, -1, "old", false, engine::ZR_ABORTED},
                      OverwriteCase{"freshen_older", 1, engine::zowAlways, true, 0, "new", false, 0},
                      OverwriteCase{"freshen_newer", 1, engine::zowAlways, false, 0, "old", false, 0},
                      OverwriteCase{"update_older", 2, engine::zowAlways, true, 0, "new", true, 0},
                      OverwriteCase{"update_newer", 2, engine::zowAlways, false, 0, "old", true, 0}),
                       ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).label) + (std::get<1>(info.param) ? "_large" : "_small");
    });

TEST(ExtractSafety, FlatExtractionAndSelectedNames)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "n.zip";
    pythonZip(archive, "open(p, 'wb').write(build([{'name': b'a/b/one.txt', 'data': b'1'}, {'name': b'a/two.txt', 'data': b'2'}]))\n");
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    r.engine.ExtractDirectory = (work / "flat").string();
    r.engine.UsePaths = false;
    // Names are matched with their folders even though the output is flat. The second matches no
    // entry, which alone turns the result into ZR_SKIPPED.
    r.engine.FilesToProcess = {"a/b/one.txt", "missing.txt"};
    EXPECT_EQ(r.engine.Extract(0), engine::ZR_SKIPPED);
    // Extract empties the list, so a caller has to fill it again before the next selective run.
    EXPECT_TRUE(r.engine.FilesToProcess.empty());
    EXPECT_EQ(readFile(work / "flat" / "one.txt"), "1");
    EXPECT_FALSE(fs::exists(work / "flat" / "two.txt"));
    EXPECT_EQ(r.skipReasonOf("missing.txt"), engine::zsrNotFound);
    ASSERT_EQ(r.extracted.size(), 1u);
    // The event carries the stored name, folders included, although the file was written as
    // one.txt.
    EXPECT_EQ(r.extracted[0].FileName, "a/b/one.txt");
}

// Folders are kept open along the path of the last entry; paths that share only a
// part of it, and paths deeper than the open chain, still land where they belong.
TEST(ExtractSafety, NeighbouringAndVeryDeepFolders)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "deep.zip";
    // The order matters: a/b is one step up from a/b/c, a/x/c shares only a, the 90 folders share
    // nothing, and the last entry returns to a/b/c. If the kept folders were matched by depth or
    // last name alone, 3.txt would land in a/b/c.
    pythonZip(archive, "deep = b'/'.join([b'd'] * 90) + b'/deep.txt'\n"
                       "open(p, 'wb').write(build([{'name': b'a/b/c/1.txt', 'data': b'1'}, {'name': b'a/b/2.txt', 'data': b'2'},"
                       " {'name': b'a/x/c/3.txt', 'data': b'3'}, {'name': deep, 'data': b'deep'}, {'name': b'a/b/c/4.txt', 'data': b'4'}]))\n");
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    r.engine.ExtractDirectory = (work / "out").string();
    EXPECT_EQ(r.engine.Extract(0), 0);
    EXPECT_EQ(readFile(work / "out/a/b/c/1.txt"), "1");
    EXPECT_EQ(readFile(work / "out/a/b/2.txt"), "2");
    EXPECT_EQ(readFile(work / "out/a/x/c/3.txt"), "3");
    EXPECT_EQ(readFile(work / "out/a/b/c/4.txt"), "4");
    fs::path deep = work / "out";
    for (int i = 0; i < 90; ++i)
        deep /= "d";
    EXPECT_EQ(readFile(deep / "deep.txt"), "deep");
}

TEST(ExtractSafety, DuplicateNamesDoNotBreakExtraction)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "d.zip";
    pythonZip(archive, "open(p, 'wb').write(build([{'name': b'x.txt', 'data': b'first'}, {'name': b'x.txt', 'data': b'second'}]))\n");
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    r.engine.ExtractDirectory = (work / "dest").string();
    // With zowNever a file from before the extraction is passed over with result 0, as all_never
    // shows. Here dest starts out missing, so x.txt can only come from the first entry, and the
    // second gets a reason of its own.
    r.engine.Overwrite = engine::zowNever;
    // The second is told, never written over the first.
    EXPECT_EQ(r.engine.Extract(0), engine::ZR_SKIPPED);
    EXPECT_EQ(readFile(work / "dest" / "x.txt"), "first");
    // Compares the whole list, so the first entry must not be reported as skipped.
    EXPECT_EQ(r.skipped, (std::vector<std::pair<std::string, int>>{{"x.txt", engine::zsrSameFile}}));
}

// Paths too deep or too long for ordinary tools to remove are skipped with their own
// reason, before any of their folders is made; the rest of the archive extracts.
struct DepthCase {
    const char* label;
    const char* name;   // Python expression of the entry name (bytes)
    // With paths off only the last part of the name is used, so the depth of the stored path no
    // longer counts.
    bool usePaths;
    bool extracted;
};

// GoogleTest finds this by the argument's namespace and prints the label; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const DepthCase& c, std::ostream* os)
{
    *os << c.label;
}

// Depth and length are tried apart. 300 folders make only 605 characters and are refused, 200
// pass; 21 folders of 200 letters make 4226 characters and are refused, 15 make 3020 and pass.
// LargestName is 65534 + 1 = 65535 bytes, the most that the 16-bit name length of a ZIP header can
// hold.
const DepthCase kDepthCases[] = {
    {"ManyFolders", "b'd/' * 300 + b'f.txt'", true, false},
    {"LargestName", "(b'd/' * 32767)[:65534] + b'f'", true, false},
    {"FolderEntryTooDeep", "b'd/' * 300", true, false},
    {"LongPathFewFolders", "(b'x' * 200 + b'/') * 21 + b'f.txt'", true, false},
    {"DeepButWithin", "b'd/' * 200 + b'f.txt'", true, true},
    {"LongButWithin", "(b'x' * 200 + b'/') * 15 + b'f.txt'", true, true},
    {"ManyFoldersFlat", "b'd/' * 300 + b'f.txt'", false, true},
};

class PathLimits : public ::testing::TestWithParam<DepthCase> {};

TEST_P(PathLimits, TooDeepOrTooLongIsSkippedWithItsReason)
{
    REQUIRE_TOOL("python3");
    const DepthCase& c = GetParam();
    TempDir work;
    const fs::path dest = work / "dest";
    const fs::path archive = work / "deep.zip";
    // The name is set first because it is used twice: as the entry's name and to choose its data,
    // which is empty when the name ends in a slash, as for a folder. The entry sits between two
    // ordinary ones, so last.txt shows that extraction went on after the skip.
    pythonZip(archive, std::string("name = ") + c.name + "\n" +
                           "open(p, 'wb').write(build([{'name': b'ok.txt', 'data': b'ok'}, {'name': name, 'data': b'' if "
                           "name.endswith(b'/') else b'deep'}, {'name': b'last.txt', 'data': b'last'}]))\n");
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    r.engine.ExtractDirectory = dest.string();
    r.engine.UsePaths = c.usePaths;
    const int rc = r.engine.Extract(0);
    EXPECT_EQ(readFile(dest / "ok.txt"), "ok");
    EXPECT_EQ(readFile(dest / "last.txt"), "last");
    if (c.extracted) {
        EXPECT_EQ(rc, 0);
        EXPECT_TRUE(r.skipped.empty());
        return;
    }
    EXPECT_EQ(rc, engine::ZR_SKIPPED);
    ASSERT_EQ(r.skipped.size(), 1u);
    EXPECT_EQ(r.skipped[0].second, engine::zsrPathTooLong);
    EXPECT_STREQ(engine::skipReasonText(engine::zsrPathTooLong), "its path has too many folders or is too long.");
    // No folder of it was made, ahead or otherwise.
    std::size_t items = 0;
    for ([[maybe_unused]] const auto& item : fs::directory_iterator(dest))
        ++items;
    // Just ok.txt and last.txt. Looking at the top level is enough, since making any folder of the
    // refused path would begin with one here.
    EXPECT_EQ(items, 2u);
}

INSTANTIATE_TEST_SUITE_P(Paths, PathLimits, ::testing::ValuesIn(kDepthCases),
                         [](const ::testing::TestParamInfo<DepthCase>& info) { return info.param.label; });

} // namespace
} // namespace quorvane::test
