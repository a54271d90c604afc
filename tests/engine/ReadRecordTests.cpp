// Records that peers read and we must read too, and records that disagree with each
// other: an end record whose comment runs past the end of the file, a local header that
// names another file than its directory record, and flags that contradict each other.
#include "ReadTestSupport.h"

namespace quorvane::test {
namespace {

TEST(ReadRecords, CommentLengthPastTheEndReadsWhatIsThere)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "c.zip";
    // The end record claims a 200-byte comment; the file ends after 11 of them.
    pythonZip(archive, "d = bytearray(build([{'name': b'a.txt', 'data': b'alpha'}], b'cut comment'))\n"
                       "d[-11 - 2:-11] = struct.pack('<H', 200)\nopen(p, 'wb').write(d)\n");
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    EXPECT_EQ(r.engine.Test(), 0);
    EXPECT_EQ(r.engine.GetArchiveComment(), "cut comment");

    RecordingEngine fixer;
    fixer.engine.ZipFileName = archive.string();
    ASSERT_EQ(fixer.engine.Fix(false), 0);
    const std::string fixed = readFile(archive);
    ASSERT_GE(fixed.size(), 22u + 11u);
    const std::size_t lengthAt = fixed.size() - 11 - 2;
    EXPECT_EQ(static_cast<uint8_t>(fixed[lengthAt]) | static_cast<uint8_t>(fixed[lengthAt + 1]) << 8, 11)
        << "Fix writes the comment's real length";
    if (haveTool("unzip")) {
        const CommandResult u = run("unzip -tq " + shellQuote(archive.string()));
        EXPECT_EQ(u.exitCode, 0) << u.output;
    }
}

TEST(ReadRecords, LocalHeaderNamingAnotherFileFailsTest)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "n.zip";
    // The second entry's local header says "evil" where the directory says "good".
    pythonZip(archive, "d = bytearray(build([{'name': b'first', 'data': b'one'}, {'name': b'good', 'data': b'two'}]))\n"
                       "i = d.find(b'good')\nd[i:i + 4] = b'evil'\nopen(p, 'wb').write(d)\n");
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    EXPECT_EQ(r.engine.Test(), engine::ZR_TEST_FAILED);
    EXPECT_EQ(r.skipReasonOf("good"), engine::zsrCorrupt);
    EXPECT_EQ(r.skipReasonOf("first"), -1);
    EXPECT_EQ(r.tested.size(), 2u);
}

// An entry flagged as strongly encrypted (flag 6) without being encrypted (flag 0) is
// read as plain data, as unzip and 7-Zip read it, whatever size it declares (found by the
// fix fuzz target: a declared size beyond what is decoded in one piece made the entry
// unreadable and Fix carried it over, a smaller one was checked).
struct StrongCase {
    const char* label;
    const char* declared;   // Python: the uncompressed size the records declare
    int testResult;
    int keptByFix;
};

class StrongEncryptionFlag : public ::testing::TestWithParam<StrongCase> {};

TEST_P(StrongEncryptionFlag, WithoutEncryptionIsPlainData)
{
    REQUIRE_TOOL("python3");
    const StrongCase& c = GetParam();
    TempDir work;
    const fs::path archive = work / "s.zip";
    pythonZip(archive, std::string("open(p, 'wb').write(build([{'name': b'plain.txt', 'data': b'plain'}, "
                                   "{'name': b'strong.bin', 'data': b'x' * 30, 'flags': 0x40, 'usize': ") +
                           c.declared + "}]))\n");
    const std::string bytes = readFile(archive);
    RecordingEngine tester;
    tester.engine.ZipFileName = archive.string();
    EXPECT_EQ(tester.engine.Test(), c.testResult);
    for (const bool aggressive : {false, true}) {
        writeFile(archive, bytes);
        RecordingEngine fixer;
        fixer.engine.ZipFileName = archive.string();
        ASSERT_EQ(fixer.engine.Fix(aggressive), 0) << aggressive;
        EXPECT_EQ(fixer.engine.LastFixSummary().Kept, c.keptByFix) << aggressive;
        EXPECT_EQ(fixer.engine.LastFixSummary().Lost, 2 - c.keptByFix) << aggressive;
        RecordingEngine after;
        after.engine.ZipFileName = archive.string();
        EXPECT_EQ(after.engine.Test(), 0) << aggressive;
    }
}

INSTANTIATE_TEST_SUITE_P(Read, StrongEncryptionFlag,
                         ::testing::Values(StrongCase{"true_size", "30", 0, 2},
                                           StrongCase{"false_size_beyond_one_piece", "637534226", engine::ZR_TEST_FAILED, 1}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace quorvane::test
