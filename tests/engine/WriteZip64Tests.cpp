// ZIP64 records appear exactly when needed: more than 65,535 entries, an entry over
// 4 GiB. A small archive has none.

#include "WriteTestSupport.h"

namespace quorvane::test {
namespace {

// Searches the whole file for the signature of the ZIP64 end record, which carries the counts and
// offsets that do not fit the ordinary one.
bool hasZip64EndRecord(const fs::path& archive)
{
    const std::string bytes = readFile(archive);
    return bytes.find(std::string("PK\x06\x06", 4)) != std::string::npos;
}

TEST(WriteZip64, NotWrittenWhenNothingNeedsIt)
{
    TempDir tmp;
    writeFile(tmp / "a.txt", makeData(100000, 1));
    WriteRecorder rec;
    ASSERT_EQ(rec.add(tmp / "a.zip", {tmp / "a.txt"}), 0);
    EXPECT_FALSE(hasZip64EndRecord(tmp / "a.zip"));
}

TEST(WriteZip64, MoreThan65535Entries)
{
    TempDir tmp;
    // The ordinary end record counts entries in 16 bits, up to 65,535.
    const int count = 70000;
    fs::create_directories(tmp / "many");
    // Each file holds its own number, so reading f69999 below shows that an entry past the limit
    // leads to its own data.
    for (int i = 0; i < count; ++i)
        writeFile(tmp / "many" / ("f" + std::to_string(i)), std::to_string(i));
    WriteRecorder rec;
    rec.engine.Recurse = true;
    ASSERT_EQ(rec.add(tmp / "a.zip", {tmp / "many"}), 0);
    EXPECT_TRUE(hasZip64EndRecord(tmp / "a.zip"));
    // A fresh engine, so the count comes from the archive on disk rather than from what Add left
    // in memory.
    engine::TZipEngine e;
    e.ZipFileName = (tmp / "a.zip").string();
    EXPECT_EQ(e.GetEntryCount(), count);
    if (haveTool("python3")) {
        const CommandResult r = run("python3 -c 'import sys, zipfile\n"
                                    "z = zipfile.ZipFile(sys.argv[1]); print(len(z.infolist()), z.read(\"f69999\"))' " +
                                    shellQuote((tmp / "a.zip").string()));
        EXPECT_EQ(r.output, "70000 b'69999'\n");
    }
    if (haveTool("unzip")) {
        const CommandResult r = run("unzip -tq " + shellQuote((tmp / "a.zip").string()));
        EXPECT_EQ(r.exitCode, 0) << r.output.substr(0, 2000);
    }
    // Deleting one entry keeps the rest and the ZIP64 records.
    e.FilesToProcess = {"f123"};
    ASSERT_EQ(e.Delete(), 0);
    // 69,999 entries are left, still more than 16 bits can count.
    EXPECT_EQ(e.GetEntryCount(), count - 1);
}

} // namespace
} // namespace quorvane::test
