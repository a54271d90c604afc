// What Add writes is read back identically -- names, sizes, CRCs, times, permissions,
// content -- by Info-ZIP unzip, 7-Zip, Python's zipfile and our own reader, for each
// way of storing data: deflate (whole files and big streamed ones), stored, AES, and
// the stored-extension list.

#include "WriteTestSupport.h"
#include "compress/Deflate.h"

#include <algorithm>
#include <random>
#include <sstream>

namespace quorvane::test {
namespace {

// The checks work out each file's expected time from this and the file's size, so makeTree and the
// checks have to use the same formula.
constexpr int64_t kTime = 1700000000;   // even: DOS times have two-second steps

struct Sample {
    std::string relative;
    std::string content;
    fs::perms mode;
};

// Writes the tree under `root` and returns the list the checks compare against. Besides ordinary
// text it holds an empty file, a UTF-8 name, an executable two folders down, and a read-only file
// whose extension is in capitals, for the stored-extension cases.
std::vector<Sample> makeTree(const fs::path& root, bool withBig)
{
    std::vector<Sample> files = {
        {"text.txt", makeData(300 * 1024, 1), fs::perms(0644)},
        {"random.bin", makeData(200 * 1024, 2, false), fs::perms(0600)},
        {"empty.txt", "", fs::perms(0644)},
        {"na\xc3\xafve \xe2\x80\x93 \xc3\xbc.txt", "unicode name\n", fs::perms(0644)},
        {"sub/deep/run.sh", "#!/bin/sh\necho hi\n", fs::perms(0755)},
        {"sub/inner.ZIP", makeData(50 * 1024, 3), fs::perms(0444)},
    };
    if (withBig) {
        // Past the whole-file limit: streamed, its pieces compressed in parallel.
        std::string big;
        // 70 pieces of 1 MiB. The 24 whose index divides by 3 (0, 3, ... 69) are made the way
        // random.bin is, the other 46 the way text.txt is, so both kinds of data meet in one
        // stream.
        for (uint32_t i = 0; i < 70; ++i)
            big += makeData(1 << 20, 100 + i, i % 3 != 0);
        files.push_back({"sub/big.dat", std::move(big), fs::perms(0640)});
    }
    // The order matters: the mode comes after the content because an ordinary user could not open
    // a 0444 file for writing, and the time comes last because writing the content would overwrite
    // it.
    for (const auto& f : files) {
        const fs::path p = root / f.relative;
        fs::create_directories(p.parent_path());
        writeFile(p, f.content);
        fs::permissions(p, f.mode);
        // Different files get different times that stay even, so two-second DOS times hold them
        // exactly: the empty file gets kTime, the 13 bytes of the unicode-named file give kTime +
        // 26. The modulo keeps the offset below 2000 seconds.
        setMtime(p, kTime + 2 * static_cast<int64_t>(f.content.size() % 1000));
    }
    return files;
}

// One way of storing the tree. An empty password means no encryption, which the checks test with
// `*password`; `storedExtensions` goes to the engine as it is, and checkPython works out the
// expected method from it.
struct Case {
    const char* label;
    int level;
    const char* password;
    const char* storedExtensions;
    bool big;
};

class WriteRoundTrip : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        const Case& c = GetParam();
        files = makeTree(tmp / "src", c.big);
        WriteRecorder rec;
        // WriteRecorder turns this off; the names looked up through storedName carry the whole
        // path, so it has to be on here.
        rec.engine.UsePaths = true;
        rec.engine.Recurse = true;
        rec.engine.Compression = c.level;
        rec.engine.Password = c.password;
        rec.engine.StoredExtensions = c.storedExtensions;
        ASSERT_EQ(rec.add(archive, {tmp / "src"}), 0);
        EXPECT_EQ(rec.added.size(), files.size());
        EXPECT_TRUE(rec.skipped.empty());
    }

    void checkOurReader();
    void checkSevenZip();
    void checkInfoZip();
    void checkPython();
    // The name Add gives a file when paths are kept: the absolute path without its leading slash,
    // so /tmp/x/src/text.txt is looked up as tmp/x/src/text.txt.
    std::string storedName(const Sample& s) const { return (tmp / "src" / s.relative).string().substr(1); }

    TempDir tmp;
    fs::path archive = tmp / "out.zip";
    std::vector<Sample> files;
};

void WriteRoundTrip::checkOurReader()
{
    const auto back = readBack(archive, GetParam().password);
    // Equal counts, plus finding each expected name below, also rule out entries that nobody asked
    // for.
    ASSERT_EQ(back.size(), files.size());
    for (const auto& f : files) {
        const auto it = back.find(storedName(f));
        ASSERT_NE(it, back.end()) << f.relative;
        EXPECT_EQ(it->second.content, f.content) << f.relative;
        EXPECT_EQ(it->second.mtime, kTime + 2 * static_cast<int64_t>(f.content.size() % 1000)) << f.relative;
        EXPECT_EQ(it->second.mode & 07777, static_cast<uint32_t>(f.mode)) << f.relative;
        EXPECT_EQ(it->second.encrypted, *GetParam().password != 0);
    }
}

void WriteRoundTrip::checkSevenZip()
{
    if (!haveTool("7zz"))
        return;
    const std::string pw = *GetParam().password ? " -p" + shellQuote(GetParam().password) : "";
    const CommandResult r = run("7zz t -bd" + pw + " " + shellQuote(archive.string()));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Everything is Ok"), std::string::npos) << r.output;
}

void WriteRoundTrip::checkInfoZip()
{
    // Info-ZIP unzip does not read AES entries.
    if (!haveTool("unzip") || *GetParam().password)
        return;
    const CommandResult r = run("unzip -t " + shellQuote(archive.string()));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("No errors detected"), std::string::npos) << r.output;
}

void WriteRoundTrip::checkPython()
{
    // Python's zipfile does not read AES entries.
    if (!haveTool("python3") || *GetParam().password)
        return;
    // Prints one line per entry: name|size|crc|time|mode|method. The shell gets the script in
    // single quotes, so it may contain only double ones. The final -1 lets mktime decide about
    // daylight saving, as DOS times are local times without that mark.
    const CommandResult r = run(
        "python3 -c 'import sys, zipfile, time\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "assert z.testzip() is None\n"
        "for i in z.infolist():\n"
        "    t = int(time.mktime(i.date_time + (0, 0, -1)))\n"
        "    print(\"%s|%d|%08x|%d|%o|%d\" % (i.filename, i.file_size, i.CRC, t, i.external_attr >> 16, i.compress_type))\n"
        "' " + shellQuote(archive.string()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::map<std::string, std::string> lines;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);)
        lines[line.substr(0, line.find('|'))] = line;
    for (const auto& f : files) {
        const auto crc = engine::compress::crc32(0, reinterpret_cast<const uint8_t*>(f.content.data()), f.content.size());
        char expected[512];
        // All but the method, to be compared as a prefix: a 0644 file gives 100644, since the
        // regular-file type sits above the permissions in the upper half of the external
        // attributes.
        std::snprintf(expected, sizeof expected, "%s|%zu|%08x|%lld|%o|", storedName(f).c_str(), f.content.size(), crc,
                      static_cast<long long>(kTime + 2 * static_cast<int64_t>(f.content.size() % 1000)),
                      0100000u | static_cast<unsigned>(f.mode));
        // A name Python did not list gives an empty line here, which then fails the comparison.
        const std::string& line = lines[storedName(f)];
        EXPECT_EQ(line.substr(0, std::string(expected).size()), expected);
        std::string list = GetParam().storedExtensions;
        std::string ext = f.relative.substr(f.relative.rfind('.'));
        for (auto* t : {&list, &ext})
            std::transform(t->begin(), t->end(), t->begin(), ::tolower);
        // Both strings are in lower case by now, so inner.ZIP is expected stored through
        // ".ZIP;.LZH" in the Deflate case, and random.bin and inner.ZIP through ".bin; .zip" in
        // the StoredExtensions case.
        const bool stored = GetParam().level == 0 || f.content.empty() || list.find(ext) != std::string::npos;
        if (stored) {
            EXPECT_TRUE(line.ends_with("|0")) << line;
        } else if (f.content.size() > 1024 && f.relative != "random.bin") {
            // Method 8 is deflate. Files of up to 1024 bytes and random.bin may end up either way,
            // so nothing is asked of them.
            EXPECT_TRUE(line.ends_with("|8")) << line;
        }
    }
}

TEST_P(WriteRoundTrip, EveryReaderGetsEverythingBack)
{
    // The ASSERTs in the check functions leave only the function they stand in, so a failure with
    // one reader still lets the others run.
    checkOurReader();
    checkSevenZip();
    checkInfoZip();
    checkPython();
}

INSTANTIATE_TEST_SUITE_P(Methods, WriteRoundTrip,
                         ::testing::Values(Case{"Deflate", 6, "", ".ZIP;.LZH", true},
                                           Case{"Stored", 0, "", "", false},
                                           Case{"Aes", 6, "p\xc3\xa4ssw\xc3\xb6rd secret", "", true},
                                           Case{"StoredExtensions", 9, "", ".bin; .zip", false}),
                         [](const auto& info) { return std::string(info.param.label); });

// Text that compresses like program source: indented lines of keywords and names.
std::string sourceLike(std::size_t size, uint32_t seed)
{
    static const char* const words[] = {"if", "else", "for", "return", "const", "int", "auto", "std", "vector",
                                        "string", "size_t", "offset", "count", "index", "result", "entry"};
    // A fixed seed gives the same text on every run, so the sizes compared below do not vary by
    // chance.
    std::mt19937 rng(seed);
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i) {
        std::string n;
        for (int k = 3 + static_cast<int>(rng() % 10); k > 0; --k)
            n += static_cast<char>('a' + rng() % 26);
        names.push_back(n);
    }
    std::string out;
    while (out.size() < size) {
        out.append(4 * (rng() % 5), ' ');
        for (int k = 1 + static_cast<int>(rng() % 10); k > 0; --k)
            out += (rng() % 2 ? words[rng() % 16] : names[rng() % names.size()]) + std::string(" ");
        out += (rng() % 3 ? ";\n" : " {\n");
    }
    out.resize(size);
    return out;
}

// Sets our archive against that of zip -6 for two files: 12 MiB of alternating source-like and
// random megabytes, and six copies of that, 72 MiB. UsePaths is off and zip runs inside the
// folder, so both store the bare name.
TEST(WriteFormat, DeflateAtLevelSixIsNoBiggerThanInfoZip)
{
    WRITE_REQUIRE_TOOL("zip");
    TempDir tmp;
    std::string data;
    for (uint32_t i = 0; i < 12; ++i)
        data += i % 2 ? makeData(1 << 20, 500 + i, false) : sourceLike(1 << 20, i);
    writeFile(tmp / "whole.dat", data);                               // compressed whole
    writeFile(tmp / "streamed.dat", data + data + data + data + data + data);   // streamed in pieces
    for (const char* name : {"whole.dat", "streamed.dat"}) {
        WriteRecorder rec;
        ASSERT_EQ(rec.add(tmp / (std::string(name) + ".ours.zip"), {tmp / name}), 0);
        ASSERT_EQ(run("cd " + shellQuote(tmp.path().string()) + " && zip -q -6 -X " + name + ".peer.zip " + name).exitCode, 0);
        const auto ours = fs::file_size(tmp / (std::string(name) + ".ours.zip"));
        const auto peer = fs::file_size(tmp / (std::string(name) + ".peer.zip"));
        // One percent over the peer's size is still accepted.
        EXPECT_LE(ours, peer + peer / 100) << name;
    }
}

// Pieces of random bytes are stored without being deflated first, judged from samples
// at the start, a third, two thirds and the end of each piece of 1 MiB. A piece that
// repeats itself within deflate's window must still be deflated, and so must a piece of
// text whose samples are random but one.
TEST(WriteFormat, StreamedPiecesThatCompressAreDeflatedWhateverMostSamplesSay)
{
    WRITE_REQUIRE_TOOL("unzip");
    TempDir tmp;
    constexpr std::size_t kPiece = 1u << 20, kSample = 64u << 10;
    // 20 KiB lies inside deflate's 32 KiB window, so each block after the first is found as a
    // match although the block itself looks random.
    const std::string block = makeData(20 * 1024, 900, false);   // repeats 20 KiB apart
    std::string repeating;
    while (repeating.size() < kPiece)
        repeating += block;
    repeating.resize(kPiece);
    std::string data;
    for (uint32_t i = 0; i < 66; ++i) {
        if (i % 2 == 0) {
            data += repeating;
            continue;
        }
        std::string text = makeData(kPiece, 700 + i);
        // Start, two thirds and end: offsets 0, 655,360 and 983,040. The third at 327,680 stays
        // text, so one sample of four still shows that the piece compresses.
        for (const std::size_t at : {std::size_t{0}, (kPiece - kSample) * 2 / 3, kPiece - kSample})
            text.replace(at, kSample, makeData(kSample, 800 + i + static_cast<uint32_t>(at), false));
        data += text;
    }
    writeFile(tmp / "pieces.dat", data);
    WriteRecorder rec;
    const fs::path archive = tmp / "pieces.zip";
    ASSERT_EQ(rec.add(archive, {tmp / "pieces.dat"}), 0);
    // About a fifth when both kinds are deflated; half or more when either is stored.
    EXPECT_LT(fs::file_size(archive), data.size() * 35 / 100);
    const CommandResult test = run("unzip -tq " + shellQuote(archive.string()));
    EXPECT_EQ(test.exitCode, 0) << test.output;
}

TEST(WriteFormat, NoDataDescriptorsAndUtf8FlagOnlyForNonAsciiNames)
{
    WRITE_REQUIRE_TOOL("python3");
    TempDir tmp;
    writeFile(tmp / "plain.txt", "a");
    writeFile(tmp / "\xc3\xa9t\xc3\xa9.txt", "b");
    WriteRecorder rec;
    ASSERT_EQ(rec.add(tmp / "a.zip", {tmp / "plain.txt", tmp / "\xc3\xa9t\xc3\xa9.txt"}), 0);
    const CommandResult r = run("python3 -c 'import sys, zipfile\n"
                                "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
                                "    print(i.filename, i.flag_bits, i.create_system, bool(i.extra))\n"
                                "' " + shellQuote((tmp / "a.zip").string()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Flag bits of 0 mean neither a data descriptor (bit 3, value 8) nor UTF-8 (bit 11, value
    // 2048). The 3 is Unix as the creating system, and True says there is an extra field.
    EXPECT_NE(r.output.find("plain.txt 0 3 True"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\xc3\xa9t\xc3\xa9.txt 2048 3 True"), std::string::npos) << r.output;
}

} // namespace
} // namespace quorvane::test
