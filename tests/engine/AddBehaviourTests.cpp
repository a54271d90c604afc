// Add beyond the bytes it writes: update mode, moving files, names without paths,
// hidden files, folders, the archive itself, sources that are missing or vanish, and
// replacing entries of the same name.

#include "WriteTestSupport.h"

#include <algorithm>
#include <unistd.h>

namespace quorvane::test {
namespace {

// Each test lays out files in a temporary directory, adds them through a WriteRecorder, and then
// compares three things: the returned code, the names the recorder noted as added, updated or
// skipped, and the archive as read back. Where an archive must exist beforehand, a first add
// builds it and a second recorder does the run under test, so its lists describe that run alone.
// Engine options are set on the recorder's engine before add() is called. entryNames() is compared
// as a list, so the order of the entries counts too.
bool contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

TEST(AddUpdateMode, NewerReplacedOlderSkippedMissingAdded)
{
    TempDir tmp;
    const fs::path archive = tmp / "a.zip";
    for (const char* n : {"newer.txt", "older.txt", "same.txt"}) {
        writeFile(tmp / n, std::string("first ") + n);
        // All three files start with the same time, so only the changes made further down decide
        // which of them counts as newer.
        setMtime(tmp / n, 1700000000);
    }
    {
        // The block ends the first recorder before the archive is opened for the second run.
        WriteRecorder rec;
        ASSERT_EQ(rec.add(archive, {tmp / "newer.txt", tmp / "older.txt", tmp / "same.txt"}), 0);
    }
    writeFile(tmp / "newer.txt", "second newer");
    // 100 seconds later is well clear of the two-second steps in which classic ZIP times are
    // stored.
    setMtime(tmp / "newer.txt", 1700000100);
    writeFile(tmp / "older.txt", "second older");
    setMtime(tmp / "older.txt", 1600000000);
    writeFile(tmp / "missing.txt", "brand new");

    WriteRecorder rec;
    // The last argument selects update mode. same.txt is passed again untouched, to cover the case
    // of equal times.
    ASSERT_EQ(rec.add(archive, {tmp / "newer.txt", tmp / "older.txt", tmp / "same.txt", tmp / "missing.txt"}, 2), 0);
    EXPECT_EQ(rec.updated, std::vector<std::string>{"newer.txt"});
    EXPECT_EQ(rec.added, std::vector<std::string>{"missing.txt"});
    // Skipped files are noted by full source path, updated and added ones by the name stored in
    // the archive. An older file and one with an equal time give the same reason, 3.
    EXPECT_EQ(rec.skipped, (std::vector<std::pair<std::string, int>>{{(tmp / "older.txt").string(), 3},
                                                                     {(tmp / "same.txt").string(), 3}}));
    const auto back = readBack(archive);
    EXPECT_EQ(back.at("newer.txt").content, "second newer");
    // The file on disk now reads second older, so finding the first text proves that the entry was
    // left alone.
    EXPECT_EQ(back.at("older.txt").content, "first older.txt");
    EXPECT_EQ(back.at("missing.txt").content, "brand new");
    // The list must be empty after a run, so that a later add on the same engine does not take
    // these files again.
    EXPECT_TRUE(rec.engine.FilesToProcess.empty());
}

TEST(AddModeZero, ReplacesAnEntryOfTheSameNameOnce)
{
    // Both ways of writing, with and without a temporary file, must give the same archive.
    for (const bool tempFile : {false, true}) {
        TempDir tmp;
        writeFile(tmp / "a.txt", "old");
        writeFile(tmp / "b.txt", "bee");
        WriteRecorder first;
        ASSERT_EQ(first.add(tmp / "x.zip", {tmp / "a.txt", tmp / "b.txt"}), 0);
        writeFile(tmp / "a.txt", "new content");
        WriteRecorder rec;
        rec.engine.UseTempFile = tempFile;
        ASSERT_EQ(rec.add(tmp / "x.zip", {tmp / "a.txt"}), 0);
        EXPECT_EQ(rec.updated, std::vector<std::string>{"a.txt"});
        // The replaced entry is written behind those that stay, so a.txt, b.txt becomes b.txt,
        // a.txt. A second a.txt would also show up here.
        EXPECT_EQ(entryNames(tmp / "x.zip"), (std::vector<std::string>{"b.txt", "a.txt"}));
        EXPECT_EQ(readBack(tmp / "x.zip").at("a.txt").content, "new content");
    }
}

TEST(AddMoveFiles, DeletesOnlyWhatWasStored)
{
    TempDir tmp;
    writeFile(tmp / "keep-uptodate.txt", "x");
    // With an unchanged time, the second add in update mode skips this file, and a skipped source
    // must stay on disk even though MoveFiles is set.
    setMtime(tmp / "keep-uptodate.txt", 1700000000);
    WriteRecorder first;
    ASSERT_EQ(first.add(tmp / "a.zip", {tmp / "keep-uptodate.txt"}), 0);
    writeFile(tmp / "moved.txt", "moved");

    WriteRecorder rec;
    rec.engine.MoveFiles = true;
    // absent.txt does not exist. It is passed over, and the run still returns 0.
    ASSERT_EQ(rec.add(tmp / "a.zip", {tmp / "keep-uptodate.txt", tmp / "moved.txt", tmp / "absent.txt"}, 2), 0);
    EXPECT_FALSE(fs::exists(tmp / "moved.txt"));
    EXPECT_TRUE(fs::exists(tmp / "keep-uptodate.txt"));
    EXPECT_EQ(readBack(tmp / "a.zip").at("moved.txt").content, "moved");
}

TEST(AddMoveFiles, NothingDeletedWhenTheAddIsAborted)
{
    TempDir tmp;
    writeFile(tmp / "one.txt", "1");
    writeFile(tmp / "two.txt", "2");
    WriteRecorder rec;
    rec.engine.MoveFiles = true;
    rec.engine.UseTempFile = true;
    // The abort comes at the second file, when one.txt has already had its turn. That one.txt
    // still exists afterwards shows that sources are not deleted one by one as they are added.
    rec.engine.OnAdding = [](engine::TZipEngine& e, const engine::TZipFileStats& s) {
        if (s.FileName == "two.txt")
            e.Abort = true;
    };
    EXPECT_EQ(rec.add(tmp / "a.zip", {tmp / "one.txt", tmp / "two.txt"}), 190);
    EXPECT_TRUE(fs::exists(tmp / "one.txt"));
    EXPECT_TRUE(fs::exists(tmp / "two.txt"));
    // With a temporary file, an aborted add leaves nothing under the archive's name.
    EXPECT_FALSE(fs::exists(tmp / "a.zip"));
}

TEST(AddNames, SameNameWithoutPathsGives370AndWritesNothing)
{
    TempDir tmp;
    writeFile(tmp / "x/same.txt", "1");
    writeFile(tmp / "y/same.txt", "2");
    WriteRecorder rec;
    // Without paths both files would be stored as same.txt, so the whole add is refused with 370
    // before an archive appears.
    EXPECT_EQ(rec.add(tmp / "a.zip", {tmp / "x/same.txt", tmp / "y/same.txt"}), 370);
    EXPECT_FALSE(fs::exists(tmp / "a.zip"));

    WriteRecorder withPaths;
    withPaths.engine.UsePaths = true;
    ASSERT_EQ(withPaths.add(tmp / "a.zip", {tmp / "x/same.txt", tmp / "y/same.txt"}), 0);
    // Stored names have no leading slash, so substr(1) turns the absolute path into the expected
    // entry name.
    EXPECT_EQ(entryNames(tmp / "a.zip"),
              (std::vector<std::string>{(tmp / "x/same.txt").string().substr(1), (tmp / "y/same.txt").string().substr(1)}));
}

TEST(AddFolders, RecurseHiddenAndTheArchiveItself)
{
    TempDir tmp;
    const fs::path src = tmp / "src";
    writeFile(src / "a.txt", "a");
    writeFile(src / "sub/b.txt", "b");
    writeFile(src / ".hidden.txt", "h");
    writeFile(src / ".dot/c.txt", "c");
    const fs::path archive = src / "self.zip";

    struct Case {
        // With recurse off, a folder given as source contributes nothing, so the hidden flag is
        // not tried in that case.
        bool recurse, hidden;
        std::vector<std::string> names;
    } cases[] = {
        {false, false, {}},
        {true, false, {"a.txt", "sub/b.txt"}},
        {true, true, {".dot/c.txt", ".hidden.txt", "a.txt", "sub/b.txt"}},
    };
    for (const auto& c : cases) {
        // Each case starts without an archive; otherwise entries from the previous one would
        // remain.
        fs::remove(archive);
        WriteRecorder rec;
        rec.engine.UsePaths = true;
        rec.engine.Recurse = c.recurse;
        rec.engine.IncludeHiddenFiles = c.hidden;
        ASSERT_EQ(rec.add(archive, {src}), 0);
        std::vector<std::string> names;
        // Cuts the source folder off each entry. The entry lacks the leading slash, so the prefix
        // is one shorter: for /tmp/t/src it is 10 characters, and tmp/t/src/a.txt becomes a.txt.
        for (const auto& n : entryNames(archive))
            names.push_back(n.substr((src.string() + "/").size() - 1));
        EXPECT_EQ(names, c.names) << c.recurse << c.hidden;
        // A second add of the same folder must not take the archive into itself.
        if (c.recurse) {
            // The archive now lies inside the folder being walked. The unchanged count shows as
            // well that the files were replaced and not stored twice.
            WriteRecorder again;
            again.engine.UsePaths = true;
            again.engine.Recurse = true;
            again.engine.IncludeHiddenFiles = c.hidden;
            ASSERT_EQ(again.add(archive, {src}), 0);
            EXPECT_FALSE(contains(entryNames(archive), archive.string().substr(1)));
            EXPECT_EQ(entryNames(archive).size(), c.names.size());
        }
    }
}

// Links met while walking a folder: a link to a file is stored as the file, a link to a
// folder is not walked into (so no loops), a dangling link is a file that is not there.
// A file reached twice (through a link, or a hard link) is stored once.
TEST(AddSources, LinksInAWalkedFolder)
{
    TempDir tmp;
    const fs::path src = tmp / "src";
    writeFile(src / "b/deep/er/file.txt", "deep");
    writeFile(src / "c.txt", "c");
    // More than one folder at the top: they are walked side by side, and what they hold
    // must come out in the same order as from one walk.
    writeFile(src / "a-dir/x.txt", "x");
    writeFile(src / "z/zz.txt", "zz");
    // A second dangling link, inside a subfolder, checks that skips are reported from there as
    // well as from the top level.
    fs::create_symlink(tmp / "nowhere", src / "z" / "dangling-too");
    writeFile(tmp / "outside.txt", "outside");
    fs::create_symlink(tmp / "outside.txt", src / "a-link.txt");
    // Nothing under b-link may appear in the archive, although the same files are stored under b.
    fs::create_directory_symlink(src / "b", src / "b-link");
    fs::create_symlink(tmp / "nowhere", src / "dangling");
    // This link and the hard link below lead to the file already reached as c.txt, so neither name
    // is expected in the archive; the name that comes first is kept.
    fs::create_symlink(src / "c.txt", src / "d-again.txt");
    fs::create_hard_link(src / "c.txt", src / "e-hard.txt");
    WriteRecorder rec;
    rec.engine.UsePaths = true;
    rec.engine.Recurse = true;
    ASSERT_EQ(rec.add(tmp / "a.zip", {src}), 0);
    std::vector<std::string> names;
    for (const auto& n : entryNames(tmp / "a.zip"))
        names.push_back(n.substr((src.string() + "/").size() - 1));
    EXPECT_EQ(names, (std::vector<std::string>{"a-dir/x.txt", "a-link.txt", "b/deep/er/file.txt", "c.txt", "z/zz.txt"}));
    EXPECT_EQ(rec.skipReasonOf((src / "dangling").string()), 0);
    EXPECT_EQ(rec.skipReasonOf((src / "z" / "dangling-too").string()), 0);
    const auto back = readBack(tmp / "a.zip");
    // The entry carries the link's name but the content of the file it points to.
    EXPECT_EQ(back.at((src / "a-link.txt").string().substr(1)).content, "outside");
}

TEST(AddSources, MissingUnreadableAndVanishingFilesAreSkipped)
{
    TempDir tmp;
    writeFile(tmp / "good.txt", "good");
    writeFile(tmp / "vanishes.txt", "soon gone");
    fs::create_symlink(tmp / "nowhere", tmp / "dangling");
    // A link to itself can never be resolved. It is reported with reason 4, unlike a dangling
    // link, which counts as missing with reason 0.
    fs::create_symlink(tmp / "loop", tmp / "loop");
    WriteRecorder rec;
    // The file disappears after it was found, before it is read.
    bool removed = false;
    // The callback runs during the add. It tries again until the removal succeeds and then does
    // nothing more.
    rec.engine.ProcessMessages = [&] {
        if (!removed)
            removed = fs::remove(tmp / "vanishes.txt");
    };
    ASSERT_EQ(rec.add(tmp / "a.zip",
                      {tmp / "good.txt", tmp / "absent.txt", tmp / "dangling", tmp / "loop", tmp / "vanishes.txt"}),
              0);
    EXPECT_EQ(rec.skipReasonOf((tmp / "absent.txt").string()), 0);
    EXPECT_EQ(rec.skipReasonOf((tmp / "dangling").string()), 0);
    EXPECT_EQ(rec.skipReasonOf((tmp / "loop").string()), 4);
    EXPECT_EQ(rec.skipReasonOf((tmp / "vanishes.txt").string()), 0);
    // The sources that failed leave no entry behind, not even an empty one.
    EXPECT_EQ(entryNames(tmp / "a.zip"), std::vector<std::string>{"good.txt"});
}

// A file that was to replace an entry but cannot be read leaves the entry as it was,
// whichever way the archive is written (a new file; in place over the last entries).
TEST(AddSources, AReplacementThatCannotBeReadKeepsTheOldEntry)
{
    for (const bool tempFile : {true, false}) {
        // The position matters when writing in place: replacing the last entry touches only the
        // end of the archive, while replacing the first means that the entry after it is involved
        // too.
        for (const bool replacedIsLast : {true, false}) {
            const std::string label = std::string("temp file ") + (tempFile ? "on" : "off") +
                                      (replacedIsLast ? ", last entry" : ", first entry");
            TempDir tmp;
            const fs::path archive = tmp / "a.zip";
            writeFile(tmp / "old.txt", "old content");
            writeFile(tmp / "keep.txt", "kept");
            {
                WriteRecorder first;
                const std::vector<fs::path> order = replacedIsLast
                                                        ? std::vector<fs::path>{tmp / "keep.txt", tmp / "old.txt"}
                                                        : std::vector<fs::path>{tmp / "old.txt", tmp / "keep.txt"};
                ASSERT_EQ(first.add(archive, order), 0) << label;
            }
            // The new text is longer than the old, so leftovers of a half-finished replacement
            // could not pass for the old content.
            writeFile(tmp / "old.txt", "new content that never arrives");
            writeFile(tmp / "fresh.txt", "fresh");
            WriteRecorder rec;
            rec.engine.UseTempFile = tempFile;
            bool removed = false;
            // Removes the source only once the add is under way, so the engine has already found
            // it and planned the replacement.
            rec.engine.ProcessMessages = [&] {
                if (!removed)
                    removed = fs::remove(tmp / "old.txt");
            };
            ASSERT_EQ(rec.add(archive, {tmp / "old.txt", tmp / "fresh.txt"}), 0) << label;
            EXPECT_EQ(rec.skipReasonOf((tmp / "old.txt").string()), 0) << label;
            const auto back = readBack(archive);
            // Three entries: the old one kept, the untouched one and the new one. A count of 2
            // would mean that the old entry was dropped before its replacement could be read.
            ASSERT_EQ(back.size(), 3u) << label;
            EXPECT_EQ(back.at("old.txt").content, "old content") << label;
            EXPECT_EQ(back.at("keep.txt").content, "kept") << label;
            EXPECT_EQ(back.at("fresh.txt").content, "fresh") << label;
            // Where unzip is installed, it tests the archive independently of the project's own
            // reader.
            if (haveTool("unzip")) {
                const CommandResult r = run("unzip -tq " + shellQuote(archive.string()));
                EXPECT_EQ(r.exitCode, 0) << label << ": " << r.output;
            }
        }
    }
}

TEST(AddSources, NothingToStoreCreatesNoArchive)
{
    TempDir tmp;
    WriteRecorder rec;
    // A missing source is no error, so the add returns 0, but it must not leave an empty archive
    // either.
    EXPECT_EQ(rec.add(tmp / "a.zip", {tmp / "absent.txt"}), 0);
    EXPECT_FALSE(fs::exists(tmp / "a.zip"));
}

} // namespace
} // namespace quorvane::test
