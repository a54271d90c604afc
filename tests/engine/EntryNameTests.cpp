// Finding entries by the names given in FilesToProcess: by the name as the engine reports
// it, by the stored bytes, and with "\" taken as "/" -- the stored name always winning --
// for Extract, Test and Delete alike.

#include "ReadTestSupport.h"

#include <algorithm>
#include <map>

namespace quorvane::test {
namespace {

// The archive every case works on. Entries are written with their stored bytes; "unix"
// entries say they were made on Unix (where "\" is an ordinary character for the tool
// that wrote them), the others on DOS.
//   docs\readme.txt   (Unix)  a Windows tool's "\" between folders
//   x/y.txt           (DOS)
//   x\y.txt           (DOS)   the same name shown, another entry
//   r\x82sum\x82.txt  (DOS)   code page 437, shown as "résumé.txt"
//   top.txt           (Unix)
fs::path makeArchive(const fs::path& dir)
{
    const fs::path archive = dir / "names.zip";
    pythonZip(archive, "open(p, 'wb').write(build([\n"
                       "  {'name': b'docs\\\\readme.txt', 'data': b'readme', 'mode': 0o100644},\n"
                       "  {'name': b'x/y.txt', 'data': b'slash'},\n"
                       "  {'name': b'x\\\\y.txt', 'data': b'backslash'},\n"
                       "  {'name': b'r\\x82sum\\x82.txt', 'data': b'cv'},\n"
                       "  {'name': b'top.txt', 'data': b'top', 'mode': 0o100644}]))\n");
    return archive;
}

struct NameCase {
    const char* label;
    std::vector<std::string> asked;
    std::vector<std::string> found;      // the stored names of the entries the names find
    std::vector<std::string> notFound;   // the names reported as not found
};

std::ostream& operator<<(std::ostream& out, const NameCase& c)
{
    return out << c.label;
}

const std::string kResume = "r\xc3\xa9sum\xc3\xa9.txt";

const NameCase kCases[] = {
    {"ShownName", {"docs/readme.txt"}, {"docs\\readme.txt"}, {}},
    {"StoredName", {"docs\\readme.txt"}, {"docs\\readme.txt"}, {}},
    {"StoredSlashWins", {"x/y.txt"}, {"x/y.txt"}, {}},
    {"StoredBackslashWins", {"x\\y.txt"}, {"x\\y.txt"}, {}},
    {"BothOfTheSameShownName", {"x/y.txt", "x\\y.txt"}, {"x/y.txt", "x\\y.txt"}, {}},
    {"CodePageShown", {kResume}, {"r\x82sum\x82.txt"}, {}},
    {"CodePageStored", {"r\x82sum\x82.txt"}, {"r\x82sum\x82.txt"}, {}},
    {"PlainName", {"top.txt"}, {"top.txt"}, {}},
    {"SeveralNames", {"docs/readme.txt", "top.txt"}, {"docs\\readme.txt", "top.txt"}, {}},
    {"NothingMatches", {"missing.txt"}, {}, {"missing.txt"}},
    {"SomeMatch", {"missing\\one.txt", "top.txt"}, {"top.txt"}, {"missing\\one.txt"}},
    {"CaseMatters", {"TOP.TXT"}, {}, {"TOP.TXT"}},
};

// Every entry's content, by stored name (the data says which entry it is).
const std::map<std::string, std::string> kContent = {
    {"docs\\readme.txt", "readme"}, {"x/y.txt", "slash"}, {"x\\y.txt", "backslash"},
    {"r\x82sum\x82.txt", "cv"},     {"top.txt", "top"},
};

std::vector<std::string> sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

std::vector<std::string> notFoundIn(const RecordingEngine& r)
{
    std::vector<std::string> names;
    for (const auto& [name, reason] : r.skipped)
        if (reason == engine::zsrNotFound)
            names.push_back(name);
    return names;
}

// The archive is made once (by Python) and copied for each case.
class EntryNames : public ::testing::TestWithParam<NameCase> {
protected:
    static void SetUpTestSuite()
    {
        if (haveTool("python3"))
            s_archive = makeArchive(s_dir.path());
    }
    void SetUp() override
    {
        if (s_archive.empty())
            GTEST_SKIP() << "python3 is not installed";
        fs::copy_file(s_archive, dir / "names.zip");
    }
    fs::path archive() const { return dir / "names.zip"; }

    TempDir dir;
    static inline TempDir s_dir;
    static inline fs::path s_archive;
};

TEST_P(EntryNames, ExtractFindsTheEntriesAsked)
{
    const NameCase& c = GetParam();
    RecordingEngine r;
    r.engine.ZipFileName = archive().string();
    r.engine.ExtractDirectory = (dir / "out").string();
    r.engine.UsePaths = false;   // every entry's data lands as its file name
    r.engine.Overwrite = engine::zowAlways;
    r.engine.FilesToProcess = c.asked;
    const int rc = r.engine.Extract(0);
    const bool twins = c.label == std::string("BothOfTheSameShownName");
    EXPECT_EQ(rc, c.notFound.empty() && !twins ? engine::ZR_OK : engine::ZR_SKIPPED);
    std::vector<std::string> contents;
    for (const auto& entry : fs::directory_iterator(dir / "out"))
        contents.push_back(readFile(entry.path()));
    std::vector<std::string> expected;
    for (const std::string& stored : c.found)
        expected.push_back(kContent.at(stored));
    if (twins) {
        // Both would land as y.txt: the first is extracted, the second told.
        EXPECT_EQ(r.extracted.size(), 1u);
        EXPECT_EQ(contents, std::vector<std::string>{kContent.at("x/y.txt")});
        EXPECT_EQ(r.skipReasonOf("x/y.txt"), engine::zsrSameFile);
    } else {
        EXPECT_EQ(sorted(contents), sorted(expected));
    }
    EXPECT_EQ(notFoundIn(r), c.notFound);
}

TEST_P(EntryNames, TestFindsTheEntriesAsked)
{
    const NameCase& c = GetParam();
    RecordingEngine r;
    r.engine.ZipFileName = archive().string();
    r.engine.FilesToProcess = c.asked;
    r.engine.Test();
    EXPECT_EQ(r.tested.size(), c.found.size());
    for (const engine::TZipFileStats& s : r.tested)
        EXPECT_NE(std::find(c.found.begin(), c.found.end(), s.StoredName.empty() ? s.FileName : s.StoredName),
                  c.found.end())
            << s.FileName;
    EXPECT_EQ(notFoundIn(r), c.notFound);
}

TEST_P(EntryNames, DeleteRemovesTheEntriesAskedAndOnlyThem)
{
    const NameCase& c = GetParam();
    RecordingEngine r;
    r.engine.ZipFileName = archive().string();
    r.engine.FilesToProcess = c.asked;
    EXPECT_EQ(r.engine.Delete(), c.notFound.empty() ? engine::ZR_OK : engine::ZR_SKIPPED);
    EXPECT_EQ(notFoundIn(r), c.notFound);
    RecordingEngine after;
    after.engine.ZipFileName = archive().string();
    ASSERT_EQ(after.engine.List(), 0);
    std::vector<std::string> left;
    for (const engine::TZipFileStats& s : after.listed)
        left.push_back(s.StoredName.empty() ? s.FileName : s.StoredName);
    std::vector<std::string> expected;
    for (const auto& [stored, content] : kContent)
        if (std::find(c.found.begin(), c.found.end(), stored) == c.found.end())
            expected.push_back(stored);
    EXPECT_EQ(sorted(left), sorted(expected));
}

INSTANTIATE_TEST_SUITE_P(Table, EntryNames, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

TEST_F(EntryNames, BackslashesAreShownAsFolderSeparatorsWhoeverMadeTheEntry)
{
    RecordingEngine r;
    r.engine.ZipFileName = archive().string();
    ASSERT_EQ(r.engine.List(), 0);
    ASSERT_EQ(r.listed.size(), 5u);
    EXPECT_EQ(r.listed[0].FileName, "docs/readme.txt");
    EXPECT_EQ(r.listed[0].StoredName, "docs\\readme.txt");
    EXPECT_EQ(r.listed[1].FileName, "x/y.txt");
    EXPECT_EQ(r.listed[1].StoredName, "");   // shown as stored
    EXPECT_EQ(r.listed[2].FileName, "x/y.txt");
    EXPECT_EQ(r.listed[2].StoredName, "x\\y.txt");
    EXPECT_EQ(r.listed[3].FileName, kResume);
    EXPECT_EQ(r.listed[3].StoredName, "r\x82sum\x82.txt");
}

} // namespace
} // namespace quorvane::test
