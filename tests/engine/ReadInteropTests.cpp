// Archives written by Info-ZIP zip, 7-Zip and Python's zipfile, read entry by entry.
#include "ReadTestSupport.h"
#include "read/ArchiveReader.h"

#include <map>

namespace quorvane::test {
namespace {

using engine::TZipEngine;

// The files a tool packs and, in `files`, what must come out of the archive again. Disk and map
// are filled by the same add(), so checkArchive can take the map as the truth. Every name starts
// with "tree/" because the tools are run in `dir` and told to pack the folder "tree".
struct SourceTree {
    TempDir dir;
    std::map<std::string, std::string> files;   // stored name -> content
    SourceTree()
    {
        add("tree/readme.txt", makeData(5000, 1));
        add("tree/sub/random.bin", makeData(200000, 2, false));
        add("tree/sub/empty.txt", "");
        add("tree/text.txt", makeData(300000, 3));
    }
    void add(const std::string& name, const std::string& content)
    {
        // The parent folder has to be there before the file is written. For "tree/sub/empty.txt"
        // it already is, and create_directories then does nothing.
        fs::create_directories((dir / name).parent_path());
        writeFile(dir / name, content);
        files[name] = content;
    }
    // Ends in "&&", so the command appended to it runs only if the folder change worked, and the
    // names it stores are relative, as the keys of `files` are.
    std::string cd() const { return "cd " + shellQuote(dir.path().string()) + " && "; }
};

// Lists, tests and extracts `archive` and compares every file with the tree.
void checkArchive(const SourceTree& tree, const fs::path& archive, const std::string& password = {})
{
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    r.engine.Password = password;
    // ASSERT leaves only this function, so a test that calls checkArchive twice still goes on to
    // the second call.
    ASSERT_EQ(r.engine.List(), 0);
    // Folders are left out: zip -r and 7zz store entries for them, Python's script does not, and
    // the tree's map holds files only.
    std::map<std::string, int64_t> sizes;
    for (const auto& s : r.listed)
        if (!s.IsDirectory)
            sizes[s.FileName] = s.UncompressedSize;
    // Counted before the loop below, since sizes[name] inserts a 0 for a name that was not listed
    // and would make the map grow.
    ASSERT_EQ(sizes.size(), tree.files.size());
    for (const auto& [name, content] : tree.files)
        EXPECT_EQ(sizes[name], static_cast<int64_t>(content.size())) << name;

    EXPECT_EQ(r.engine.Test(), 0);
    EXPECT_TRUE(r.skipped.empty());

    // A new, empty folder, so that what is read back comes from this extraction and not from the
    // tree's own files.
    TempDir out;
    r.engine.ExtractDirectory = out.path().string();
    ASSERT_EQ(r.engine.Extract(0), 0);
    for (const auto& [name, content] : tree.files)
        EXPECT_EQ(readFile(out / name), content) << name;
}

// One row of the table below. The label becomes part of the test's name, so it has to be unique
// and made of letters, digits and underscores.
struct ToolCase {
    const char* label;
    const char* tool;
    // Must contain the word ARCHIVE, which the test replaces with the archive's full path, quoted
    // for the shell. Only its first occurrence is replaced.
    const char* command;    // run in the tree's folder; writes ../ARCHIVE
    // What the engine is given; it has to be the password written in `command`, or "" where
    // nothing is encrypted.
    const char* password;
};

class ToolArchives : public ::testing::TestWithParam<ToolCase> {};

TEST_P(ToolArchives, ReadEntryByEntry)
{
    const ToolCase& c = GetParam();
    REQUIRE_TOOL(c.tool);
    SourceTree tree;
    TempDir work;
    const fs::path archive = work / "a.zip";
    std::string cmd = c.command;
    // 7 is the length of "ARCHIVE". Without that word find() gives npos and replace() throws
    // std::out_of_range.
    cmd.replace(cmd.find("ARCHIVE"), 7, shellQuote(archive.string()));
    const CommandResult made = run(tree.cd() + cmd);
    ASSERT_EQ(made.exitCode, 0) << made.output;
    checkArchive(tree, archive, c.password);
}

// The zip rows cover deflate, no compression (-0), traditional encryption, output to a pipe-style
// "-" that the shell redirects, and ZIP64 records forced on small files (-fz). The 7zz rows vary
// the encryption (-mem) or the method (-mm). Python's script stands in double quotes for the
// shell, so its own strings use single quotes and its line breaks are kept.
INSTANTIATE_TEST_SUITE_P(
    Peers, ToolArchives,
    ::testing::Values(ToolCase{"zip_deflate", "zip", "zip -qr ARCHIVE tree", ""},
                      ToolCase{"zip_stored", "zip", "zip -qr0 ARCHIVE tree", ""},
                      ToolCase{"zip_traditional", "zip", "zip -qr -P secret ARCHIVE tree", "secret"},
                      ToolCase{"zip_streamed_descriptors", "zip", "zip -qr - tree > ARCHIVE", ""},
                      ToolCase{"zip_zip64", "zip", "zip -qr -fz ARCHIVE tree", ""},
                      ToolCase{"sevenzip_deflate", "7zz", "7zz a -tzip ARCHIVE tree >/dev/null", ""},
                      ToolCase{"sevenzip_aes256", "7zz", "7zz a -tzip -mem=AES256 -psecret ARCHIVE tree >/dev/null", "secret"},
                      ToolCase{"sevenzip_aes128", "7zz", "7zz a -tzip -mem=AES128 -psecret ARCHIVE tree >/dev/null", "secret"},
                      ToolCase{"sevenzip_zipcrypto", "7zz", "7zz a -tzip -mem=ZipCrypto -psecret ARCHIVE tree >/dev/null", "secret"},
                      ToolCase{"sevenzip_bzip2", "7zz", "7zz a -tzip -mm=BZip2 ARCHIVE tree >/dev/null", ""},
                      ToolCase{"sevenzip_lzma", "7zz", "7zz a -tzip -mm=LZMA ARCHIVE tree >/dev/null", ""},
                      ToolCase{"sevenzip_deflate64", "7zz", "7zz a -tzip -mm=Deflate64 ARCHIVE tree >/dev/null", ""},
                      ToolCase{"python_zip64", "python3",
                               "python3 -c \"import zipfile,os,sys\nwith zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED) as z:\n"
                               " [z.write(os.path.join(d,f)) for d,_,fs in os.walk('tree') for f in fs]\" ARCHIVE",
                               ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ReadInterop, WrongOrMissingPasswordSkipsWithReasonFive)
{
    REQUIRE_TOOL("7zz");
    SourceTree tree;
    TempDir work;
    const fs::path archive = work / "a.zip";
    // Encryption in a ZIP file covers the data and not the names, so the entry can still be looked
    // up by name below, whatever the password.
    ASSERT_EQ(run(tree.cd() + "7zz a -tzip -mem=AES256 -pright " + shellQuote(archive.string()) + " tree >/dev/null").exitCode, 0);
    for (const char* password : {"", "wrong"}) {
        RecordingEngine r;
        r.engine.ZipFileName = archive.string();
        r.engine.Password = password;
        EXPECT_EQ(r.engine.Test(), engine::ZR_SKIPPED) << password;   // the folders test good
        EXPECT_EQ(r.skipReasonOf("tree/readme.txt"), engine::zsrBadPassword);
    }
}

TEST(ReadInterop, NamesInUtf8AndCodePage437)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "names.zip";
    // 0x82 is "é" in code page 437, read so without the UTF-8 flag (bit 11).
    pythonZip(archive, "open(p, 'wb').write(build([\n"
                       "  {'name': 'caf\u00e9/\u65e5\u672c.txt'.encode(), 'data': b'a', 'flags': 0x800},\n"
                       "  {'name': b'r\\x82sum\\x82.txt', 'data': b'b'},\n"
                       "  {'name': b'dos\\\\path.txt', 'data': b'c'}]))\n");
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    ASSERT_EQ(r.engine.List(), 0);
    ASSERT_EQ(r.listed.size(), 3u);
    // The expected names are UTF-8 bytes: C3 A9 is "é", and the two three-byte groups are the
    // folder's two characters of content. In the next name the single stored byte 0x82 also
    // becomes C3 A9.
    EXPECT_EQ(r.listed[0].FileName, "caf\xc3\xa9/\xe6\x97\xa5\xe6\x9c\xac.txt");
    EXPECT_EQ(r.listed[1].FileName, "r\xc3\xa9sum\xc3\xa9.txt");
    EXPECT_EQ(r.listed[2].FileName, "dos/path.txt");   // made on DOS: "\\" is a folder separator
}

// The script adds the Unicode path record to the last directory record only. The new name is 17
// bytes in UTF-8, so the record is 9 + 17 = 26 bytes long. It goes in at 46 + 8, after the fixed
// part and "cafe.txt"; the extra length at offset 30 becomes 26, and the directory size at offset
// 12 of the end record grows by 26. The directory's start does not move, so its offset stays as it
// is.
TEST(ReadInterop, NamesShownOtherwiseThanStoredKeepTheirStoredBytes)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "names.zip";
    // Code page 437, "\\" from DOS, and a Unicode path record (0x7075: version 1, CRC-32 of
    // the stored name, the name in UTF-8) over an ASCII stand-in, as Windows tools write. Each local header
    // names the file by its stored bytes, so Test finds them matching, and a rewrite
    // (deleting "gone") writes the same bytes back.
    pythonZip(archive, "import zlib\n"
                       "d = bytearray(build([{'name': b'gone', 'data': b'-'}, {'name': b'r\\x82sum\\x82.txt', 'data': b'b'},\n"
                       "  {'name': b'dos\\\\path.txt', 'data': b'c'}, {'name': b'cafe.txt', 'data': b'u'}]))\n"
                       "u = 'caf\u00e9 unicode.txt'.encode()\n"
                       "rec = struct.pack('<HHBI', 0x7075, 5 + len(u), 1, zlib.crc32(b'cafe.txt')) + u\n"
                       "c = d.rfind(b'PK\\x01\\x02')\n"
                       "d[c + 30:c + 32] = struct.pack('<H', len(rec))\n"
                       "d[c + 46 + 8:c + 46 + 8] = rec\n"
                       "e = d.rfind(b'PK\\x05\\x06')\n"
                       "d[e + 12:e + 16] = struct.pack('<I', struct.unpack('<I', d[e + 12:e + 16])[0] + len(rec))\n"
                       "open(p, 'wb').write(d)\n");
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    ASSERT_EQ(r.engine.List(), 0);
    ASSERT_EQ(r.listed.size(), 4u);
    EXPECT_EQ(r.listed[3].FileName, "caf\xc3\xa9 unicode.txt");
    EXPECT_EQ(r.engine.Test(), 0);
    // Deleting one entry makes the engine write the archive again, which is where a converted name
    // could replace the stored one.
    r.engine.FilesToProcess = {"gone"};
    ASSERT_EQ(r.engine.Delete(), 0);
    const std::string bytes = readFile(archive);
    for (const std::string stored : {"r\x82sum\x82.txt", "dos\\path.txt", "cafe.txt"}) {
        std::size_t count = 0;
        // Counts the stored bytes anywhere in the file. The Unicode path record does not add to
        // the count for "cafe.txt", because its name reads "café unicode.txt".
        for (std::size_t at = bytes.find(stored); at != std::string::npos; at = bytes.find(stored, at + 1))
            ++count;
        EXPECT_EQ(count, 2u) << stored;   // in the local header and the directory record
    }
    // A second reader's opinion: testzip() gives None when every entry's CRC-32 is right, and
    // three of the four names must be left.
    EXPECT_EQ(run("python3 -c " + shellQuote("import zipfile, sys; z = zipfile.ZipFile(sys.argv[1]); "
                                             "assert z.testzip() is None and len(z.namelist()) == 3") +
                  " " + shellQuote(archive.string()))
                  .exitCode,
              0);
}

TEST(ReadInterop, UnixToolNamesWithoutFlagReadAsUtf8)
{
    REQUIRE_TOOL("zip");
    TempDir src, work;
    writeFile(src / "\xc3\xa9t\xc3\xa9.txt", "summer");
    const fs::path archive = work / "u.zip";
    // The UTF-8 locale makes zip take the name as UTF-8. The archive lies in another folder, so
    // "*" matches just the one file.
    ASSERT_EQ(run("cd " + shellQuote(src.path().string()) + " && LC_ALL=C.UTF-8 zip -q " + shellQuote(archive.string()) + " *").exitCode, 0);
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    ASSERT_EQ(r.engine.List(), 0);
    ASSERT_EQ(r.listed.size(), 1u);
    EXPECT_EQ(r.listed[0].FileName, "\xc3\xa9t\xc3\xa9.txt");
}

TEST(ReadInterop, CommentsAndCounts)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "c.zip";
    pythonZip(archive, "with zipfile.ZipFile(p, 'w') as z:\n"
                       "    z.comment = b'Archive comment'\n"
                       "    for i in range(3): z.writestr('f%d' % i, 'x' * i)\n");
    TZipEngine e;
    e.ZipFileName = archive.string();
    EXPECT_EQ(e.GetArchiveComment(), "Archive comment");
    EXPECT_EQ(e.GetEntryCount(), 3);
    engine::TZipFileStats stats;
    // Indexes start at 0, so entry 2 is the third one, "f2", with 2 bytes.
    EXPECT_TRUE(e.GetEntryStats(2, stats));
    EXPECT_EQ(stats.FileName, "f2");
    EXPECT_EQ(stats.UncompressedSize, 2);
    // 3 is one past the last index. `stats` still holds "f2" from the call above, so the empty
    // name shows that a failed call clears it.
    EXPECT_FALSE(e.GetEntryStats(3, stats));
    EXPECT_EQ(stats.FileName, "");
    EXPECT_FALSE(e.GetEntryStats(-1, stats));
}

// List after GetEntryCount lists from the directory the count read, unless the file
// changed in between; the statistics read afterwards are still there.
TEST(ReadInterop, ListAfterCountSeesTheArchiveAsItIsNow)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "c.zip";
    // Mode 'w' replaces the archive at the same path. Entry i is named "f" and i and holds i
    // bytes, so make(4) gives a longer file than make(3).
    auto make = [&](int count) {
        pythonZip(archive, "with zipfile.ZipFile(p, 'w') as z:\n"
                           "    for i in range(" + std::to_string(count) + "): z.writestr('f%d' % i, 'x' * i)\n");
    };
    auto names = [](const RecordingEngine& r) {
        std::vector<std::string> out;
        for (const auto& s : r.listed)
            out.push_back(s.FileName);
        return out;
    };
    make(3);
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    ASSERT_EQ(r.engine.GetEntryCount(), 3);
    ASSERT_EQ(r.engine.List(), 0);
    EXPECT_EQ(names(r), (std::vector<std::string>{"f0", "f1", "f2"}));
    engine::TZipFileStats stats;
    EXPECT_TRUE(r.engine.GetEntryStats(2, stats));
    EXPECT_EQ(stats.FileName, "f2");
    // Counted, then the file is written again with other entries before the listing.
    ASSERT_EQ(r.engine.GetEntryCount(), 3);
    make(4);
    // `listed` collects over all listings of this engine, so it is emptied before each one whose
    // names are compared.
    r.listed.clear();
    ASSERT_EQ(r.engine.List(), 0);
    EXPECT_EQ(names(r), (std::vector<std::string>{"f0", "f1", "f2", "f3"}));
    // A selection applies to a listing from the counted directory too.
    ASSERT_EQ(r.engine.GetEntryCount(), 4);
    r.listed.clear();
    r.engine.FilesToProcess = {"f1"};
    ASSERT_EQ(r.engine.List(), 0);
    EXPECT_EQ(names(r), std::vector<std::string>{"f1"});
    // The selection is used up by the listing; the next operation would not be limited to "f1".
    EXPECT_TRUE(r.engine.FilesToProcess.empty());
}

TEST(ReadInterop, MissingArchiveGives100EverywhereAndErrorText)
{
    TempDir work;
    RecordingEngine r;
    r.engine.ZipFileName = (work / "none.zip").string();
    // Set so that the check after List shows the selection is emptied by a failed call too.
    r.engine.FilesToProcess = {"x"};
    EXPECT_EQ(r.engine.List(), engine::ZR_NOT_FOUND);
    EXPECT_TRUE(r.engine.FilesToProcess.empty());
    EXPECT_EQ(r.engine.Test(), engine::ZR_NOT_FOUND);
    // These two have no result code to return: the count is 0, and the comment carries the code as
    // text.
    EXPECT_EQ(r.engine.GetEntryCount(), 0);
    EXPECT_EQ(r.engine.GetArchiveComment(), "Error #100");
}

TEST(ReadInterop, ExtendedTimestampAndUnixModeRestored)
{
    REQUIRE_TOOL("zip");
    TempDir src, work, out;
    writeFile(src / "f.sh", "#!/bin/sh\n");
    fs::permissions(src / "f.sh", fs::perms(0750));
    // The odd second matters: the DOS time in a ZIP header counts in steps of two seconds and
    // cannot hold 05:06:07, so only the extended timestamp can bring it back exactly.
    ASSERT_EQ(run("touch -d '2011-03-04 05:06:07' " + shellQuote((src / "f.sh").string())).exitCode, 0);
    const fs::path archive = work / "t.zip";
    ASSERT_EQ(run("cd " + shellQuote(src.path().string()) + " && zip -q " + shellQuote(archive.string()) + " f.sh").exitCode, 0);
    TZipEngine e;
    e.ZipFileName = archive.string();
    e.ExtractDirectory = out.path().string();
    ASSERT_EQ(e.Extract(0), 0);
    EXPECT_EQ(fs::status(out / "f.sh").permissions() & fs::perms::all, fs::perms(0750));
    EXPECT_EQ(fs::last_write_time(out / "f.sh"), fs::last_write_time(src / "f.sh"));
}

TEST(ReadInterop, SelfExtractorPrefixAndTrailingBytes)
{
    REQUIRE_TOOL("zip");
    SourceTree tree;
    TempDir work;
    const fs::path plain = work / "plain.zip";
    ASSERT_EQ(run(tree.cd() + "zip -qr " + shellQuote(plain.string()) + " tree").exitCode, 0);
    const std::string zip = readFile(plain);
    // The offsets in the directory still count from the start of the plain archive, so each is
    // 70,000 too low here and the reader has to find the shift.
    writeFile(work / "prefixed.zip", makeData(70000, 9, false) + zip);
    // Here the end record is no longer at the end of the file: 3,000 bytes that it does not
    // account for come after it.
    writeFile(work / "suffixed.zip", zip + makeData(3000, 10, false));
    checkArchive(tree, work / "prefixed.zip");
    checkArchive(tree, work / "suffixed.zip");
}

TEST(ReadInterop, SplitSetAcrossVolumes)
{
    REQUIRE_TOOL("zip");
    SourceTree tree;
    TempDir work;
    const fs::path archive = work / "split.zip";
    ASSERT_EQ(run(tree.cd() + "zip -qr -s 64k " + shellQuote(archive.string()) + " tree").exitCode, 0);
    // Makes sure zip really split the archive; otherwise the steps below would have no volume to
    // take away.
    ASSERT_TRUE(fs::exists(work / "split.z01"));
    checkArchive(tree, archive);

    // A missing volume: 410 outside multidisk mode; OnNewdisk for it inside.
    fs::rename(work / "split.z02", work / "moved");
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    EXPECT_EQ(r.engine.Test(), engine::ZR_NOT_MULTIDISK);
    r.engine.MultidiskMode = true;
    // The volume is back in place before the handler returns, so the engine can go on reading. The
    // number it gets is that of the missing volume, 2 for split.z02, and it is asked for once.
    r.engine.OnNewdisk = [&](TZipEngine&, int disk) {
        r.newdisks.push_back(disk);
        fs::rename(work / "moved", work / "split.z02");   // the user inserts the disk
    };
    EXPECT_EQ(r.engine.Test(), 0);
    ASSERT_EQ(r.newdisks.size(), 1u);
    EXPECT_EQ(r.newdisks[0], 2);
    // Cancel in OnNewdisk aborts.
    fs::rename(work / "split.z02", work / "moved");
    // This handler leaves the volume missing; multidisk mode is still on from above.
    r.engine.OnNewdisk = [](TZipEngine& e, int) { e.Abort = true; };
    EXPECT_EQ(r.engine.Test(), engine::ZR_ABORTED);
}

TEST(ReadInterop, AbortDuringListStops)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "many.zip";
    pythonZip(archive, "with zipfile.ZipFile(p, 'w') as z:\n    for i in range(100): z.writestr('f%d' % i, '')\n");
    // An Abort on the last entry still makes the listing an aborted one.
    for (const std::size_t stopAt : {std::size_t{10}, std::size_t{100}}) {
        RecordingEngine r;
        r.engine.ZipFileName = archive.string();
        r.engine.OnListing = [&](TZipEngine& e, const engine::TZipFileStats& s) {
            r.listed.push_back(s);
            // Equality, not >=, because `listed` is not cleared before the second List: with
            // stopAt 10 it grows from 11 to 110, never meets 10 again, and that listing runs to
            // its end.
            if (r.listed.size() == stopAt)
                e.Abort = true;
        };
        EXPECT_EQ(r.engine.List(), engine::ZR_ABORTED) << stopAt;
        EXPECT_EQ(r.listed.size(), stopAt);
        EXPECT_FALSE(r.engine.Abort);   // cleared again at the end
        EXPECT_EQ(r.engine.List(), 0);  // and a left-over Abort does not carry over
    }
}

} // namespace
} // namespace quorvane::test
