// Delete, the archive comment and the archive's date.

#include "WriteTestSupport.h"

#include <sys/stat.h>

namespace quorvane::test {
namespace {

// Gives each test its own archive with entries a.txt to d.txt and a comment, and an engine already
// pointed at it, so a test only has to fill FilesToProcess and call. An entry holds its own name
// followed by 20000 bytes made from its first letter, so content that ended up under the wrong
// name would show.
struct FourEntries {
    TempDir tmp;
    // Initialised from tmp, so it must stay declared after it: members are set up in the order of
    // declaration.
    fs::path archive = tmp / "a.zip";
    FourEntries()
    {
        std::vector<fs::path> files;
        for (const char* n : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
            writeFile(tmp / n, std::string(n) + makeData(20000, n[0]));
            // The times rise by 100 seconds per letter, from 1700000000 for a.txt to 1700000300
            // for d.txt. UpdateZipDate's test relies on d.txt being the newest. All are even, so
            // ZIP's two-second DOS times can hold them exactly.
            setMtime(tmp / n, 1700000000 + 100 * (n[0] - 'a'));
            files.push_back(tmp / n);
        }
        WriteRecorder rec;
        EXPECT_EQ(rec.add(archive, files), 0);
        engine.ZipFileName = archive.string();
        // This writes to the archive straight away and needs ZipFileName set first. A test that
        // reads the file's bytes afterwards therefore has the comment in its snapshot.
        engine.SetArchiveComment("kept comment");
    }
    engine::TZipEngine engine;
};

TEST(Delete, RemovesTheNamedEntriesAndKeepsTheRest)
{
    FourEntries f;
    std::vector<std::string> deleted;
    std::vector<std::pair<std::string, int>> skipped;
    f.engine.OnDeleting = [&](engine::TZipEngine&, const std::string& n) { deleted.push_back(n); };
    f.engine.OnSkippingFile = [&](engine::TZipEngine&, const engine::TZipSkipping& s) {
        skipped.emplace_back(s.FileName, s.Reason);
    };
    // A name that finds no entry is reported, and the result says some were skipped.
    f.engine.FilesToProcess = {"b.txt", "d.txt", "not-there.txt"};
    ASSERT_EQ(f.engine.Delete(), engine::ZR_SKIPPED);
    EXPECT_EQ(deleted, (std::vector<std::string>{"b.txt", "d.txt"}));
    EXPECT_EQ(skipped, (std::vector<std::pair<std::string, int>>{{"not-there.txt", engine::zsrNotFound}}));
    // Delete uses up the list even when it skipped a name, so a second call needs the names set
    // again.
    EXPECT_TRUE(f.engine.FilesToProcess.empty());
    const auto back = readBack(f.archive);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back.at("a.txt").content, "a.txt" + makeData(20000, 'a'));
    EXPECT_EQ(back.at("c.txt").content, "c.txt" + makeData(20000, 'c'));
    EXPECT_EQ(f.engine.GetArchiveComment(), "kept comment");
    if (haveTool("unzip")) {
        const CommandResult r = run("unzip -t " + shellQuote(f.archive.string()));
        EXPECT_EQ(r.exitCode, 0) << r.output;
    }
}

TEST(Delete, KeepsEveryOtherEntryWhateverTheDirectoryOrder)
{
    WRITE_REQUIRE_TOOL("python3");
    // Python's zipfile writes the directory in the order of its list, here also the
    // reverse of the order in the file.
    for (const bool reversed : {false, true}) {
        TempDir tmp;
        const fs::path archive = tmp / "a.zip";
        // writestr puts each entry's data in the file at once, while close writes the directory
        // from filelist. Reversing the list between the two leaves the data in the order a to e
        // and turns only the directory round.
        const CommandResult made =
            run(std::string("python3 -c 'import sys, zipfile\n"
                            "z = zipfile.ZipFile(sys.argv[1], \"w\", zipfile.ZIP_DEFLATED)\n"
                            "for n in \"abcde\": z.writestr(n + \".txt\", n * 3000 + n)\n") +
                (reversed ? "z.filelist.reverse()\n" : "") + "z.close()' " + shellQuote(archive.string()));
        ASSERT_EQ(made.exitCode, 0) << made.output;
        engine::TZipEngine engine;
        engine.ZipFileName = archive.string();
        // One name from the middle and one from the end of the data; in the reversed directory
        // e.txt comes first instead.
        engine.FilesToProcess = {"b.txt", "e.txt"};
        ASSERT_EQ(engine.Delete(), 0) << reversed;
        const auto back = readBack(archive);
        ASSERT_EQ(back.size(), 3u) << reversed;
        for (const char n : std::string("acd"))
            EXPECT_EQ(back.at(std::string(1, n) + ".txt").content, std::string(3000, n) + n) << reversed;
        // The survivors keep their directory order, not their order in the file: e, d, c, b, a
        // without b and e leaves d, c, a.
        EXPECT_EQ(entryNames(archive), reversed ? (std::vector<std::string>{"d.txt", "c.txt", "a.txt"})
                                                : (std::vector<std::string>{"a.txt", "c.txt", "d.txt"}));
        if (haveTool("unzip")) {
            const CommandResult r = run("unzip -tq " + shellQuote(archive.string()));
            EXPECT_EQ(r.exitCode, 0) << r.output;
        }
    }
}

TEST(Delete, AbortFromTheEventChangesNothing)
{
    FourEntries f;
    const std::string before = readFile(f.archive);
    // The flag is raised while Delete is running, from inside its own event, so Delete has to
    // notice it before the archive is altered.
    f.engine.OnDeleting = [](engine::TZipEngine& e, const std::string&) { e.Abort = true; };
    f.engine.FilesToProcess = {"a.txt"};
    EXPECT_EQ(f.engine.Delete(), 190);
    EXPECT_EQ(readFile(f.archive), before);
}

TEST(Delete, EveryEntryLeavesAnEmptyArchive)
{
    FourEntries f;
    f.engine.FilesToProcess = {"a.txt", "b.txt", "c.txt", "d.txt"};
    // Removing the last entry is a success, and the archive must remain as a file that can still
    // be read for its comment.
    ASSERT_EQ(f.engine.Delete(), 0);
    EXPECT_EQ(f.engine.GetEntryCount(), 0);
    EXPECT_EQ(f.engine.GetArchiveComment(), "kept comment");
}

TEST(Delete, MissingArchiveGives100)
{
    TempDir tmp;
    engine::TZipEngine e;
    e.ZipFileName = (tmp / "none.zip").string();
    e.FilesToProcess = {"x"};
    EXPECT_EQ(e.Delete(), 100);
}

TEST(ArchiveComment, WrittenInPlaceOrThroughATemporaryFileAndCutAt255Characters)
{
    std::string longComment;
    for (int i = 0; i < 300; ++i)
        longComment += "\xc3\xa9";   // two bytes each: the cut must count characters
    for (const bool tempFile : {false, true}) {
        FourEntries f;
        f.engine.UseTempFile = tempFile;
        f.engine.SetArchiveComment(longComment);
        // The 300 characters take 600 bytes; 255 of them take 510. A cut at 255 bytes would keep
        // 127 characters and half of the next.
        EXPECT_EQ(f.engine.GetArchiveComment(), longComment.substr(0, 510));
        EXPECT_EQ(readBack(f.archive).size(), 4u);
        // Going from 510 bytes to none covers a comment that shrinks, after the call above covered
        // one that grows.
        f.engine.SetArchiveComment("");
        EXPECT_EQ(f.engine.GetArchiveComment(), "");
        if (haveTool("unzip")) {
            const CommandResult r = run("unzip -t " + shellQuote(f.archive.string()));
            EXPECT_EQ(r.exitCode, 0) << r.output;
        }
    }
}

// The comment read last is kept only while the file stays the same: a comment another
// program writes in between is seen at once.
TEST(ArchiveComment, AChangeByAnotherProgramIsSeen)
{
    FourEntries f;
    // This first read matters: it gives the engine a comment to remember, which the last check
    // would get back if the change went unnoticed.
    ASSERT_EQ(f.engine.GetArchiveComment(), "kept comment");
    const CommandResult r = run("python3 -c " +
                                shellQuote("import zipfile,sys\n"
                                           "with zipfile.ZipFile(sys.argv[1],'a') as z: z.comment=b'from python'\n") +
                                " " + shellQuote(f.archive.string()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(f.engine.GetArchiveComment(), "from python");
}

TEST(ArchiveComment, NothingHappensInMultidiskMode)
{
    FourEntries f;
    const std::string before = readFile(f.archive);
    f.engine.MultidiskMode = true;
    f.engine.SetArchiveComment("changed");
    EXPECT_EQ(readFile(f.archive), before);
}

TEST(UpdateZipDate, TakesTheNewestEntrysTime)
{
    FourEntries f;
    ASSERT_EQ(f.engine.UpdateZipDate(), 0);
    struct stat st {};
    ASSERT_EQ(::stat(f.archive.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1700000300);
}

TEST(UpdateZipDate, EmptyOrOnlyFoldersGives380)
{
    TempDir tmp;
    // Each script runs with p set to the archive's path. Names ending in "/" are folders, so the
    // second archive has two entries but no file whose time could be taken.
    const struct {
        const char* label;
        const char* script;
    } cases[] = {
        {"empty", "zipfile.ZipFile(p, 'w').close()"},
        {"folders", "z = zipfile.ZipFile(p, 'w'); z.writestr('dir/', b''); z.writestr('dir/sub/', b''); z.close()"},
    };
    if (!haveTool("python3"))
        GTEST_SKIP() << "python3 is not installed";
    for (const auto& c : cases) {
        const fs::path archive = tmp / (std::string(c.label) + ".zip");
        ASSERT_EQ(run("python3 -c " + shellQuote(std::string("import zipfile\np = '") + archive.string() + "'\n" + c.script)).exitCode, 0);
        engine::TZipEngine e;
        e.ZipFileName = archive.string();
        EXPECT_EQ(e.UpdateZipDate(), 380) << c.label;
    }
}

TEST(MultidiskRefusals, Give430AndChangeNothing)
{
    FourEntries f;
    const std::string before = readFile(f.archive);
    f.engine.MultidiskMode = true;
    f.engine.FilesToProcess = {(f.tmp / "a.txt").string()};
    EXPECT_EQ(f.engine.Add(2), 430);
    // A refused call empties the list too, which is why it is filled again before Delete. Add was
    // given a path on disk; Delete takes the entry's name.
    EXPECT_TRUE(f.engine.FilesToProcess.empty());
    f.engine.FilesToProcess = {"a.txt"};
    EXPECT_EQ(f.engine.Delete(), 430);
    EXPECT_EQ(f.engine.UpdateZipDate(), 430);
    EXPECT_EQ(readFile(f.archive), before);
}

} // namespace
} // namespace quorvane::test
