// Multidisk mode writes a split set: NAME.z01, NAME.z02, ..., NAME.zip, readable by
// 7-Zip directly, by Info-ZIP after `zip -s 0`, and by our reader.

#include "WriteTestSupport.h"
#include "write/VolumeOutput.h"

namespace quorvane::test {
namespace {

// Four sources of 120000 bytes each and a place for the set. The two odd-numbered files are
// incompressible, so about 240000 bytes of packed data are certain: at 64 KiB a volume that fills
// three volumes and starts a fourth. tmp is declared first because the initializer of archive uses
// it.
struct SplitFixture {
    TempDir tmp;
    fs::path archive = tmp / "out/set.zip";
    std::vector<fs::path> files;
    SplitFixture()
    {
        // The set gets a directory of its own, apart from the sources.
        fs::create_directories(tmp / "out");
        for (int i = 0; i < 4; ++i) {
            const fs::path p = tmp / ("f" + std::to_string(i) + ".dat");
            writeFile(p, makeData(120000, 40 + i, i % 2 == 0));
            files.push_back(p);
        }
    }
    // Counts the numbered volumes from 1 up to the first missing one. The closing NAME.zip is not
    // counted, and neither is a volume beyond a gap, such as a leftover number 40.
    std::size_t volumes() const
    {
        std::size_t n = 0;
        while (fs::exists(engine::write::VolumeOutput::volumeName(archive.string(), static_cast<int>(n) + 1)))
            ++n;
        return n;
    }
};

TEST(SplitWrite, VolumesAreReadByEveryReader)
{
    SplitFixture f;
    WriteRecorder rec;
    rec.engine.MultidiskMode = true;
    rec.engine.VolumeSize = 64 * 1024;
    ASSERT_EQ(rec.add(f.archive, f.files), 0);
    const std::size_t earlier = f.volumes();
    // At least three, from the incompressible files alone: 240000 / 65536 is 3.66.
    ASSERT_GE(earlier, 3u);
    // Each numbered volume must be filled to the byte. The closing NAME.zip may be shorter, so its
    // size is left unchecked.
    for (std::size_t i = 0; i < earlier; ++i)
        EXPECT_EQ(fs::file_size(engine::write::VolumeOutput::volumeName(f.archive.string(), static_cast<int>(i) + 1)),
                  64u * 1024);
    // OnNewdisk before every volume, the last one included.
    std::vector<int> expected;
    // One more than the numbered volumes, for NAME.zip: with four of them the calls are 1, 2, 3,
    // 4, 5.
    for (int i = 1; i <= static_cast<int>(earlier) + 1; ++i)
        expected.push_back(i);
    EXPECT_EQ(rec.newdisks, expected);

    const auto back = readBack(f.archive);
    // Checked before the loop, where at() would throw for a missing name.
    ASSERT_EQ(back.size(), f.files.size());
    for (const auto& p : f.files)
        EXPECT_EQ(back.at(p.filename().string()).content, readFile(p));
    if (haveTool("7zz")) {
        const CommandResult r = run("7zz t -bd " + shellQuote(f.archive.string()));
        EXPECT_EQ(r.exitCode, 0) << r.output;
    }
}

// Info-ZIP joins a split set with `zip -s 0`. Debian's zip 3.0 garbles sets where a
// later entry starts on a later volume -- its own sets included -- so the check is:
// whatever zip can join of its own, it joins of ours.
TEST(SplitWrite, InfoZipJoinsWhatItJoinsOfItsOwn)
{
    if (!haveTool("zip") || !haveTool("unzip"))
        GTEST_SKIP() << "zip and unzip are needed";
    SplitFixture f;
    const fs::path source = f.tmp / "one.txt";
    // A single entry, which starts on the first volume, so the fault described above stays out of
    // the way.
    writeFile(source, makeData(3000000, 7));
    // Joins a set into one file, then has unzip check the CRCs. The label keeps the two joined
    // files apart, and --out leaves the set itself untouched.
    auto joinsCleanly = [&](const fs::path& set, const std::string& label) {
        const fs::path joined = f.tmp / (label + "-joined.zip");
        const CommandResult z = run("zip -q -s 0 " + shellQuote(set.string()) + " --out " + shellQuote(joined.string()));
        return z.exitCode == 0 && run("unzip -t " + shellQuote(joined.string())).exitCode == 0;
    };
    const fs::path theirs = f.tmp / "theirs/set.zip";
    fs::create_directories(theirs.parent_path());
    // Run from inside the directory so that the entry is stored as plain one.txt. 100k is the same
    // 102400 bytes as VolumeSize below, so both sets are cut alike.
    ASSERT_EQ(run("cd " + shellQuote(f.tmp.path().string()) + " && zip -q -s 100k theirs/set.zip one.txt").exitCode, 0);
    if (!joinsCleanly(theirs, "theirs"))
        GTEST_SKIP() << "this zip cannot join its own split set";
    WriteRecorder rec;
    rec.engine.MultidiskMode = true;
    rec.engine.VolumeSize = 100 * 1024;
    ASSERT_EQ(rec.add(f.archive, {source}), 0);
    // Without this, a set that came out as one plain archive would pass the join and prove nothing
    // about splitting.
    ASSERT_GE(f.volumes(), 2u);
    EXPECT_TRUE(joinsCleanly(f.archive, "ours"));
}

TEST(SplitWrite, ASetThatFitsOneVolumeIsAPlainArchive)
{
    SplitFixture f;
    WriteRecorder rec;
    rec.engine.MultidiskMode = true;
    // 10 MiB against 480000 bytes of input: even stored, everything fits the first volume.
    rec.engine.VolumeSize = 10u << 20;
    ASSERT_EQ(rec.add(f.archive, f.files), 0);
    EXPECT_EQ(f.volumes(), 0u);
    EXPECT_EQ(readBack(f.archive).size(), f.files.size());
    // unzip gets the file directly, with no joining by zip first.
    if (haveTool("unzip")) {
        const CommandResult r = run("unzip -t " + shellQuote(f.archive.string()));
        EXPECT_EQ(r.exitCode, 0) << r.output;
    }
}

TEST(SplitWrite, CancelAtANewDiskAbortsAndLeavesNoVolumes)
{
    SplitFixture f;
    WriteRecorder rec;
    rec.engine.MultidiskMode = true;
    rec.engine.VolumeSize = 64 * 1024;
    // The call comes before its volume is begun, so at disk 3 two volumes are already written and
    // have to be removed again.
    rec.engine.OnNewdisk = [](engine::TZipEngine& e, int disk) {
        if (disk == 3)
            e.Abort = true;
    };
    EXPECT_EQ(rec.add(f.archive, f.files), 190);
    EXPECT_EQ(f.volumes(), 0u);
    EXPECT_FALSE(fs::exists(f.archive));
}

TEST(SplitWrite, ClearDisksRemovesOnlyStaleVolumesOfTheSameSet)
{
    for (const bool clear : {false, true}) {
        SplitFixture f;
        // Number 40 is far above what this set needs: 480000 bytes fill fewer than eight volumes
        // of 64 KiB. The new set therefore never overwrites it, and only ClearDisks can make it
        // disappear.
        const fs::path stale = engine::write::VolumeOutput::volumeName(f.archive.string(), 40);
        // A volume's extension under another base name, and below it the right base name with an
        // extension that is no volume's: cleaning must match both parts.
        const fs::path other = f.tmp / "out/other.z01";
        const fs::path sibling = f.tmp / "out/set.txt";
        for (const auto& p : {stale, other, sibling})
            writeFile(p, "not ours");
        WriteRecorder rec;
        rec.engine.MultidiskMode = true;
        rec.engine.ClearDisks = clear;
        rec.engine.VolumeSize = 64 * 1024;
        ASSERT_EQ(rec.add(f.archive, f.files), 0);
        EXPECT_EQ(fs::exists(stale), !clear);
        EXPECT_TRUE(fs::exists(other));
        EXPECT_TRUE(fs::exists(sibling));
        // A leftover volume that was not cleared must not disturb reading the new set.
        EXPECT_EQ(readBack(f.archive).size(), f.files.size());
    }
}

TEST(SplitWrite, AddingToAnExistingSetRewritesIt)
{
    SplitFixture f;
    {
        WriteRecorder rec;
        rec.engine.MultidiskMode = true;
        rec.engine.VolumeSize = 64 * 1024;
        // The incompressible f1 is longer than a volume, so the archive to be added to is a real
        // split set.
        ASSERT_EQ(rec.add(f.archive, {f.files[0], f.files[1]}), 0);
    }
    WriteRecorder rec;
    rec.engine.MultidiskMode = true;
    rec.engine.VolumeSize = 64 * 1024;
    // A fresh engine, which knows the old entries only from the volumes on disk. It must read them
    // while writing a set under the same names.
    ASSERT_EQ(rec.add(f.archive, {f.files[2], f.files[3]}), 0);
    const auto back = readBack(f.archive);
    ASSERT_EQ(back.size(), 4u);
    for (const auto& p : f.files)
        EXPECT_EQ(back.at(p.filename().string()).content, readFile(p));
    if (haveTool("7zz")) {
        const CommandResult r = run("7zz t -bd " + shellQuote(f.archive.string()));
        EXPECT_EQ(r.exitCode, 0) << r.output;
    }
}

} // namespace
} // namespace quorvane::test
