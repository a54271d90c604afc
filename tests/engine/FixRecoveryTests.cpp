// Fix never loses what it could keep: data descriptors without their signature, a stray
// end record after a sound archive, a header with a false name length, a self-extractor's
// program before the entries, and a property over real archives with random damage.
#include "ReadTestSupport.h"

#include <random>
#include <set>
#include <sstream>

namespace quorvane::test {
namespace {

// Python: `streamed(entries)` builds a deflated archive whose entries carry data
// descriptors without the optional signature (sizes and CRC zero in the local headers).
constexpr const char* kStreamedBuilder = R"PY(
def streamed(entries, signed=False):
    body = b''; central = b''
    for name, data in entries:
        c = zlib.compressobj(6, zlib.DEFLATED, -15); packed = c.compress(data) + c.flush()
        crc = zlib.crc32(data); off = len(body)
        body += struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, 8, 8, 0, 0x4821, 0, 0, 0, len(name), 0) + name + packed
        body += (b'PK\x07\x08' if signed else b'') + struct.pack('<III', crc, len(packed), len(data))
        central += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 20, 20, 8, 8, 0, 0x4821, crc, len(packed), len(data),
                               len(name), 0, 0, 0, 0, 0, off) + name
    end = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, len(entries), len(entries), len(central), len(body), 0)
    return body + central + end
entries = [(b'one.txt', b'first entry ' * 300), (b'two.txt', b'second entry ' * 200), (b'three.txt', b'third ' * 500)]
)PY";

// Repairs the archive in place and returns the engine's code, 0 for success. The recorder belongs
// to the caller, so settings made on it beforehand, such as the password in the property test,
// apply to the run, and LastFixSummary can be read from it afterwards.
int fix(const fs::path& archive, bool aggressive, RecordingEngine& r)
{
    r.engine.ZipFileName = archive.string();
    return r.engine.Fix(aggressive);
}

// Returns the code of a whole-archive test and leaves the entries it went through in r.tested.
// Callers check that count as well, since a 0 alone doesn't show that no entry went missing.
int test(const fs::path& archive, RecordingEngine& r)
{
    r.engine.ZipFileName = archive.string();
    return r.engine.Test();
}

// Asks independent zip readers for their verdict, so that the engine isn't the only judge of its
// own output. A tool that isn't installed is passed over silently, and a failure in the first
// doesn't stop the second from running.
void expectPeersAccept(const fs::path& archive)
{
    if (haveTool("unzip")) {
        const CommandResult r = run("unzip -tq " + shellQuote(archive.string()));
        EXPECT_EQ(r.exitCode, 0) << r.output;
    }
    if (haveTool("7zz")) {
        const CommandResult r = run("7zz t " + shellQuote(archive.string()));
        EXPECT_EQ(r.exitCode, 0) << r.output;
    }
}

struct StreamedCase {
    const char* label;
    // Puts the 4-byte PK\x07\x08 mark before the CRC and the two sizes, making a descriptor 16
    // bytes long instead of 12.
    bool signedDescriptors;
    bool cutDirectory;   // the file ends after the last entry's descriptor
};

// Local headers here hold zero for CRC and sizes. Once the directory is cut off as well, the
// descriptor is the one place left that states them, and Fix has to find where each entry's data
// ends without being told.
class FixStreamed : public ::testing::TestWithParam<StreamedCase> {};

TEST_P(FixStreamed, AggressiveFixKeepsEveryEntry)
{
    REQUIRE_TOOL("python3");
    const StreamedCase& c = GetParam();
    TempDir work;
    const fs::path archive = work / "s.zip";
    // The script is put together from pieces: the builder needs zlib imported first, and the C++
    // flag becomes a Python True or False. The optional cut drops everything from the first
    // central record on, which takes the end record away too.
    pythonZip(archive, std::string("import zlib\n") + kStreamedBuilder + "d = streamed(entries, " +
                           (c.signedDescriptors ? "True" : "False") + ")\n" +
                           (c.cutDirectory ? "d = d[:d.find(b'PK\\x01\\x02')]\n" : "") + "open(p, 'wb').write(d)\n");
    // The uncut archive is valid as built. Testing it first shows that the engine reads unsigned
    // descriptors before any repair, so a later failure belongs to Fix.
    if (!c.cutDirectory) {
        RecordingEngine before;
        ASSERT_EQ(test(archive, before), 0);
    }
    RecordingEngine fixer;
    ASSERT_EQ(fix(archive, true, fixer), 0);
    EXPECT_EQ(fixer.engine.LastFixSummary().Kept, 3);
    EXPECT_EQ(fixer.engine.LastFixSummary().Lost, 0);
    RecordingEngine after;
    EXPECT_EQ(test(archive, after), 0);
    EXPECT_EQ(after.tested.size(), 3u);
    expectPeersAccept(archive);
}

// The label becomes the last part of the test's name, so labels have to be unique and made of
// letters, digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Fix, FixStreamed,
                         ::testing::Values(StreamedCase{"unsigned", false, false},
                                           StreamedCase{"unsigned_without_directory", false, true},
                                           StreamedCase{"signed_without_directory", true, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(FixRecovery, StrayEndRecordAfterASoundArchive)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "a.zip";
    pythonZip(archive, "open(p, 'wb').write(build([{'name': b'a', 'data': b'alpha' * 50}, {'name': b'b', 'data': b'beta'}])"
                       " + build([]))\n");
    // Fix rewrites the file, so the bytes are kept to give both forms the same starting point.
    const std::string before = readFile(archive);
    // The last end record names an empty directory; both forms go by the sound
    // directory before it, which accounts for the entries.
    for (const bool aggressive : {false, true}) {
        // Without this, the aggressive pass would be handed the archive that the normal pass had
        // already mended.
        writeFile(archive, before);
        RecordingEngine fixer;
        ASSERT_EQ(fix(archive, aggressive, fixer), 0) << aggressive;
        EXPECT_EQ(fixer.engine.LastFixSummary().Kept, 2) << aggressive;
        EXPECT_EQ(fixer.engine.LastFixSummary().Lost, 0) << aggressive;
        RecordingEngine after;
        EXPECT_EQ(test(archive, after), 0) << aggressive;
        EXPECT_EQ(after.tested.size(), 2u) << aggressive;
        expectPeersAccept(archive);
    }
}

TEST(FixRecovery, FalseNameLengthIsNeverAnEmptySuccess)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "a.zip";
    // Bytes 26 and 27 of a local header hold the name length. 0xfff0 is 65520, far past the end of
    // a file with 400 bytes of content, so the data can't be located from this header, while the
    // central record still has the true length.
    pythonZip(archive, "d = bytearray(build([{'name': b'only.txt', 'data': b'data' * 100}]))\n"
                       "d[26:28] = struct.pack('<H', 0xfff0)\nopen(p, 'wb').write(d)\n");
    const std::string before = readFile(archive);
    for (const bool aggressive : {false, true}) {
        RecordingEngine fixer;
        // With its one entry out of reach, neither form may report 0 and leave an empty archive
        // behind.
        EXPECT_EQ(fix(archive, aggressive, fixer), engine::ZR_CORRUPT) << aggressive;
        // This also lets the loop do without a restore: the second form starts from the same
        // damaged bytes because the first changed nothing.
        EXPECT_EQ(readFile(archive), before) << aggressive;
    }
}

TEST(FixRecovery, SelfExtractorProgramIsKept)
{
    REQUIRE_TOOL("zip");
    TempDir work;
    writeFile(work / "one.txt", makeData(20000, 1));
    writeFile(work / "two.bin", makeData(5000, 2, false));
    const fs::path archive = work / "sfx.zip";
    ASSERT_EQ(run("cd " + shellQuote(work.path().string()) + " && zip -q plain.zip one.txt two.bin").exitCode, 0);
    const std::string stub = "#!/bin/sh\necho a self-extractor\nexit 0\n" + makeData(3000, 9, false);
    // Prepending the stub moves each entry by stub.size() bytes, while the offsets in the
    // directory still count from the old start. The zip -A call that follows corrects them.
    writeFile(archive, stub + readFile(work / "plain.zip"));
    ASSERT_EQ(run("zip -qA " + shellQuote(archive.string())).exitCode, 0);   // offsets from the file's start
    // The file isn't restored between passes, so the aggressive form works on what the normal form
    // wrote, and the stub has to survive two repairs in a row.
    for (const bool aggressive : {false, true}) {
        RecordingEngine fixer;
        ASSERT_EQ(fix(archive, aggressive, fixer), 0) << aggressive;
        EXPECT_EQ(readFile(archive).substr(0, stub.size()), stub) << aggressive;
        RecordingEngine after;
        EXPECT_EQ(test(archive, after), 0) << aggressive;
        EXPECT_EQ(after.tested.size(), 2u) << aggressive;
        expectPeersAccept(archive);
    }
}

// Property: over archives of the peer tools, cut short or with a byte changed at random,
// aggressive Fix keeps every entry whose header, data and descriptor were untouched, and
// the peers read what it wrote; normal Fix keeps them all too or leaves the file alone.
struct PeerArchive {
    const char* label;
    const char* tool;
    const char* command;   // run in a folder holding "tree"; ARCHIVE is the output
};

class FixProperty : public ::testing::TestWithParam<PeerArchive> {};

// Python: prints "name crc first last" for each entry of sys.argv[1]: the CRC of its
// content and the span of its local header, data and descriptor room.
constexpr const char* kSpans = R"PY(
import struct, sys, zipfile
d = open(sys.argv[1], 'rb').read()
for i in zipfile.ZipFile(sys.argv[1]).infolist():
    n, x = struct.unpack('<HH', d[i.header_offset + 26:i.header_offset + 30])
    end = i.header_offset + 30 + n + x + i.compress_size + (24 if i.flag_bits & 8 else 0)
    print(i.filename.replace(' ', '_'), i.CRC, i.header_offset, end)
)PY";

// Python: prints "name crc" for each entry of sys.argv[1].
constexpr const char* kContents = R"PY(
import sys, zipfile
for i in zipfile.ZipFile(sys.argv[1]).infolist():
    print(i.filename.replace(' ', '_'), i.CRC)
)PY";

// Each round damages a copy of one archive, works out from the recorded spans which entries the
// damage missed, and runs both forms on the same bytes. What Fix wrote is then listed by Python
// and compared with that set.
TEST_P(FixProperty, KeepsEveryWholeEntry)
{
    const PeerArchive& p = GetParam();
    REQUIRE_TOOL(p.tool);
    REQUIRE_TOOL("python3");
    TempDir work;
    fs::create_directories(work / "tree" / "sub");
    writeFile(work / "tree" / "a.txt", makeData(30000, 1));
    writeFile(work / "tree" / "b.bin", makeData(8000, 2, false));
    writeFile(work / "tree" / "sub" / "c.txt", makeData(12000, 3));
    writeFile(work / "tree" / "sub" / "empty", "");
    const fs::path original = work / "orig.zip";
    std::string command = p.command;
    // Only the first ARCHIVE is replaced. A command without the word would make find return npos,
    // and replace would throw.
    command.replace(command.find("ARCHIVE"), 7, shellQuote(original.string()));
    ASSERT_EQ(run("cd " + shellQuote(work.path().string()) + " && " + command).exitCode, 0);
    writeFile(work / "spans.py", kSpans);
    writeFile(work / "contents.py", kContents);
    struct Span {
        std::string name;
        unsigned long crc;
        // The range is half-open. An entry with flag bit 3 gets 24 bytes of descriptor room:
        // signature 4, CRC 4 and two 8-byte sizes. For a 16-byte descriptor the span reaches 8
        // bytes too far, which can only excuse an entry from being required, never demand a
        // damaged one.
        uint64_t first, last;
    };
    std::vector<Span> spans;
    {
        std::istringstream in(run("python3 " + shellQuote((work / "spans.py").string()) + " " +
                                  shellQuote(original.string()))
                                  .output);
        Span s;
        while (in >> s.name >> s.crc >> s.first >> s.last)
            spans.push_back(s);
    }
    // Guards against a failed listing: with no spans nothing would be required, and the rounds
    // would prove little. More than four is fine, as tools may store the folders as entries too.
    ASSERT_GE(spans.size(), 4u);
    const std::string bytes = readFile(original);
    // A fixed seed gives the same number sequence on each run; the positions also depend on the
    // archive's size.
    std::mt19937 random(20261217);
    for (int round = 0; round < 6; ++round) {
        std::string damaged = bytes;
        uint64_t from = 0, to = 0;   // bytes changed: [from, to)
        // Even rounds cut the file, odd ones change a single byte, three of each. A cut at 0 is
        // possible and leaves an empty file.
        if (round % 2 == 0) {
            from = random() % bytes.size();
            to = bytes.size();
            damaged.resize(from);
        } else {
            from = random() % bytes.size();
            to = from + 1;
            // The mask lies between 1 and 255 and is never 0, so the byte is sure to differ.
            damaged[from] = static_cast<char>(damaged[from] ^ (1 + random() % 255));
        }
        // An entry is required when its span lies wholly outside the damage. For a changed byte
        // [1000, 1001), spans [0, 1000) and [1001, 2000) count but [900, 1100) doesn't. After a
        // cut, only entries ending at or before it can qualify.
        std::set<std::string> required;
        for (const Span& s : spans)
            if (s.last <= from || s.first >= to)
                required.insert(s.name + " " + std::to_string(s.crc));
        const std::string where = "round " + std::to_string(round) + ", bytes " + std::to_string(from) + ".." +
                                  std::to_string(to) + " of " + std::to_string(bytes.size());
        for (const bool aggressive : {true, false}) {
            const fs::path archive = work / "damaged.zip";
            writeFile(archive, damaged);
            RecordingEngine fixer;
            // Matches the password in the two encrypted cases' commands and in the peer checks
            // below; it is set for the other archives as well.
            fixer.engine.Password = "secret";
            const int rc = fix(archive, aggressive, fixer);
            // A refusal must leave the damaged bytes as they were. The normal form may refuse at
            // any time, the aggressive one only when no entry came through whole.
            if (rc != 0) {
                EXPECT_EQ(readFile(archive), damaged) << where;
                if (aggressive) {
                    EXPECT_TRUE(required.empty()) << where << ": aggressive Fix gave up (" << rc << ")";
                }
                continue;
            }
            std::istringstream in(run("python3 " + shellQuote((work / "contents.py").string()) + " " +
                                      shellQuote(archive.string()))
                                      .output);
            std::set<std::string> kept;
            for (std::string name, crc; in >> name >> crc;)
                kept.insert(name + " " + crc);
            // Only missing entries count as failures; Fix may keep more than the required ones.
            // The CRC is part of the key, so a right name with another checksum doesn't pass.
            for (const std::string& entry : required)
                EXPECT_TRUE(kept.count(entry)) << where << (aggressive ? " (aggressive)" : " (normal)") << ": lost " << entry;
            // Names and CRCs above come from the directory alone. The peers decode the data too,
            // which is skipped for an archive without entries because unzip reports that as a
            // problem.
            if (!kept.empty()) {
                if (haveTool("unzip")) {
                    const CommandResult u = run("unzip -tq -P secret " + shellQuote(archive.string()));
                    // 81: entries of a method or cipher unzip lacks were skipped, none failed.
                    EXPECT_TRUE(u.exitCode == 0 || u.exitCode == 81) << where << "\n" << u.output;
                }
                if (haveTool("7zz")) {
                    const CommandResult z = run("7zz t -psecret " + shellQuote(archive.string()));
                    EXPECT_EQ(z.exitCode, 0) << where << "\n" << z.output;
                }
            }
        }
    }
}

// The cases vary what Fix has to cope with: stored and compressed data, descriptors, zip64 fields,
// two kinds of encryption and methods other than deflate.
INSTANTIATE_TEST_SUITE_P(
    Fix, FixProperty,
    ::testing::Values(PeerArchive{"zip_deflate", "zip", "zip -qr ARCHIVE tree"},
                      PeerArchive{"zip_stored", "zip", "zip -qr0 ARCHIVE tree"},
                      PeerArchive{"zip_streamed_descriptors", "zip", "zip -qr - tree > ARCHIVE"},
                      PeerArchive{"zip_traditional", "zip", "zip -qr -P secret ARCHIVE tree"},
                      PeerArchive{"zip_zip64", "zip", "zip -qr -fz ARCHIVE tree"},
                      PeerArchive{"sevenzip_deflate", "7zz", "7zz a -tzip ARCHIVE tree >/dev/null"},
                      PeerArchive{"sevenzip_aes256", "7zz", "7zz a -tzip -mem=AES256 -psecret ARCHIVE tree >/dev/null"},
                      PeerArchive{"sevenzip_bzip2", "7zz", "7zz a -tzip -mm=BZip2 ARCHIVE tree >/dev/null"},
                      PeerArchive{"sevenzip_lzma", "7zz", "7zz a -tzip -mm=LZMA ARCHIVE tree >/dev/null"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace quorvane::test
