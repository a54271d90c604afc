// extract accounts for every entry: a file it keeps is named on stderr with or without
// -v, and two entries that land on one file are told, the first one extracted and the
// other never written over it.
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace quorvane::test {
namespace {

std::string cli(const std::string& args) { return shellQuote(QUORVANE_ZIP_CLI) + " " + args; }
std::string q(const fs::path& path) { return shellQuote(path.string()); }

// A stored archive whose entries have the given raw names (no UTF-8 flag), made by Python.
void rawNamesZip(const fs::path& archive, const std::string& entries)
{
    const fs::path script = archive.string() + ".py";
    writeFile(script, "import sys, struct, zlib\n"
                      "body = b''; central = b''; entries = [" + entries + "]\n"
                      "for name, data in entries:\n"
                      "    crc = zlib.crc32(data); off = len(body)\n"
                      "    body += struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, 0, 0, 0, 0x4821, crc, len(data), len(data),\n"
                      "                        len(name), 0) + name + data\n"
                      "    central += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 20, 20, 0, 0, 0, 0x4821, crc, len(data),\n"
                      "                           len(data), len(name), 0, 0, 0, 0, 0, off) + name\n"
                      "end = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, len(entries), len(entries), len(central), len(body), 0)\n"
                      "open(sys.argv[1], 'wb').write(body + central + end)\n");
    const CommandResult r = run("python3 " + q(script) + " " + q(archive));
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

class KeptFile : public ::testing::TestWithParam<const char*> {};

TEST_P(KeptFile, IsNamedOnStderr)
{
    TempDir work;
    writeFile(work / "src/a.txt", "archived");
    writeFile(work / "src/b.txt", "new");
    ASSERT_EQ(run("cd " + q(work / "src") + " && " + cli("add " + q(work / "a.zip") + " a.txt b.txt")).exitCode, 0);
    writeFile(work / "out/a.txt", "mine");
    const CommandResult r = run(cli(std::string("extract ") + GetParam() + " " + q(work / "a.zip") + " " + q(work / "out")));
    EXPECT_EQ(r.exitCode, 0) << r.output;   // keeping a file is what was asked
    EXPECT_NE(r.output.find("a.txt: exists, kept\n"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("b.txt:"), std::string::npos) << r.output;
    EXPECT_EQ(readFile(work / "out/a.txt"), "mine");
    EXPECT_EQ(readFile(work / "out/b.txt"), "new");
}

INSTANTIATE_TEST_SUITE_P(Extract, KeptFile, ::testing::Values("", "-v", "--update", "--overwrite never"),
                         [](const auto& info) {
                             std::string label = *info.param ? info.param : "plain";
                             for (char& c : label)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return label;
                         });

struct TwinCase {
    const char* label;
    const char* entries;   // Python list of (raw name, data)
    const char* options;
    const char* file;      // where the first entry goes
};

class TwinEntries : public ::testing::TestWithParam<TwinCase> {};

TEST_P(TwinEntries, AreToldNotMerged)
{
    const TwinCase& c = GetParam();
    TempDir work;
    rawNamesZip(work / "t.zip", c.entries);
    const CommandResult r = run(cli(std::string("extract ") + c.options + " " + q(work / "t.zip") + " " + q(work / "out")));
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("another entry was extracted to the same file"), std::string::npos) << r.output;
    EXPECT_EQ(readFile(work / "out" / c.file), "first");
}

INSTANTIATE_TEST_SUITE_P(
    Extract, TwinEntries,
    ::testing::Values(TwinCase{"backslash_and_slash", "(b'x\\\\y.txt', b'first'), (b'x/y.txt', b'second')", "", "x/y.txt"},
                      TwinCase{"escape_and_its_look_alike", "(b'report\\x81.txt', b'first'), (b'report#81.txt', b'second')",
                               "-O Shift-JIS", "report#81.txt"},
                      TwinCase{"flat", "(b'a/same.txt', b'first'), (b'b/same.txt', b'second')", "--flat", "same.txt"}),
    [](const auto& info) { return std::string(info.param.label); });

// Names that need escapes never read alike: "#" in them is escaped too.
TEST(EscapedNames, StayApartWhenTheyNeedEscapes)
{
    TempDir work;
    rawNamesZip(work / "e.zip", "(b'r\\x81#82.txt', b'one'), (b'r#81\\x82.txt', b'two')");
    const CommandResult r = run(cli("extract -O Shift-JIS " + q(work / "e.zip") + " " + q(work / "out")));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(readFile(work / "out/r#81#2382.txt"), "one");
    EXPECT_EQ(readFile(work / "out/r#2381#82.txt"), "two");
}

} // namespace
} // namespace quorvane::test
