// Archives that other tools read although their records are odd: signatures of records
// inside names, a directory record that disagrees with the local header while the header
// and the CRC agree, an end record that counts too many entries or names volumes that are
// not there, a NUL byte in a name. Each is built byte by byte and first read by the peers
// (unzip, 7zz, Python's zipfile, bsdtar): where at least two read it cleanly, ours reads
// the same bytes, Test passes and says what was odd, and Fix writes it clean.

#include "ReadTestSupport.h"

namespace quorvane::test {
namespace {

// build(entries, total=None, disks=(0, 0)): the archive's bytes. An entry is a dict with
// "name" (bytes), "data" (bytes, default b'hello world\n') and "method" (0 or 8); the
// directory record's account of the data can be forged ("cmethod", "ccsize", "cusize"),
// and so can the local header's ("lname", "lextra", "lcsize", "lusize").
constexpr const char* kOddBuilder = R"PY(
import zlib
def build(entries, total=None, disks=(0, 0)):
    body = b''; central = b''
    for e in entries:
        name = e['name']; data = e.get('data', b'hello world\n'); method = e.get('method', 0)
        if method == 8:
            c = zlib.compressobj(6, zlib.DEFLATED, -15); packed = c.compress(data) + c.flush()
        else:
            packed = data
        crc = zlib.crc32(data)
        lextra = e.get('lextra', b''); lname = e.get('lname', name)
        off = len(body)
        body += struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, 0, method, 0, 0x4821, crc, e.get('lcsize', len(packed)),
                            e.get('lusize', len(data)), len(lname), len(lextra)) + lname + lextra + packed
        central += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 20, 20, 0, e.get('cmethod', method), 0, 0x4821, crc,
                               e.get('ccsize', len(packed)), e.get('cusize', len(data)), len(name), 0, 0, 0, 0, 0,
                               off) + name
    n = len(entries) if total is None else total
    return body + central + struct.pack('<IHHHHIIH', 0x06054b50, disks[0], disks[1], n & 0xffff, n & 0xffff,
                                        len(central), len(body), 0)
)PY";

struct Content {
    std::string name;   // as read
    std::string data;
};

struct OddCase {
    const char* label;
    const char* script;   // writes build(...) to p
    std::vector<Content> contents;
    bool warns;           // Test says what was odd
};

std::ostream& operator<<(std::ostream& out, const OddCase& c) { return out << c.label; }

const std::string kHello = "hello world\n";
std::string repeated(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}
const std::string kHellos = repeated("hello hello hello hello\n", 20);

const OddCase kOddCases[] = {
    // The last bytes of the directory look like a ZIP64 locator (of 0x50504f4e disks).
    {"LocatorSignatureEndingAName", "[{'name': b'dataPK\\x06\\x07ABCDEFGHIJKLMNOP'}]",
     {{"dataPK\x06\x07" "ABCDEFGHIJKLMNOP", kHello}}, false},
    // ...of one disk, its ZIP64 end record declared at the archive's start (the name, with
    // its NUL bytes, is read as the part before them).
    {"LocatorOfOneDiskEndingAName",
     "[{'name': b'd'}, {'name': b'xPK\\x06\\x07' + struct.pack('<IQI', 0, 0, 1)}]",
     {{"d", kHello}, {"xPK\x06\x07", kHello}}, true},
    // ...and the signature of a ZIP64 end record before it.
    {"Zip64EndRecordSignatureInAName", "[{'name': b'xxxxPK\\x06\\x06' + b'y' * 52 + b'PK\\x06\\x07ABCDEFGHIJKLMNOP'}]",
     {{"xxxxPK\x06\x06" + std::string(52, 'y') + "PK\x06\x07" "ABCDEFGHIJKLMNOP", kHello}}, false},
    {"DirectorySaysStoredDataIsDeflated", "[{'name': b'a.txt', 'method': 8, 'cmethod': 0, 'data': DATA}]",
     {{"a.txt", kHellos}}, true},
    {"EndRecordCountsMoreEntries", "[{'name': b'a.txt'}, {'name': b'b.txt'}], total=5",
     {{"a.txt", kHello}, {"b.txt", kHello}}, true},
    {"EndRecordCountOverflows", "[{'name': b'a.txt'}], total=0x10001", {{"a.txt", kHello}}, false},
    {"EndRecordNamesAbsentVolumes", "[{'name': b'a.txt'}], disks=(1, 1)", {{"a.txt", kHello}}, true},
    {"EmptyDeflateWithZip64InTheLocalHeader",
     "[{'name': b'e.txt', 'method': 8, 'data': b'', 'lextra': struct.pack('<HHQQ', 1, 16, 0, 2), "
     "'lusize': 0xffffffff, 'lcsize': 0xffffffff}]",
     {{"e.txt", ""}}, false},
    {"NulByteInAName", "[{'name': b'abc\\x00def.txt'}]", {{"abc", kHello}}, true},
};

struct Peer {
    const char* tool;
    const char* command;   // %A the archive, %N the entry's name, %O the output file
};

const Peer kPeers[] = {
    {"unzip", "unzip -p %A %N > %O 2>/dev/null"},
    {"7zz", "7zz e -bd -so %A %N > %O 2>/dev/null"},
    {"python3", "python3 -c 'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))' "
                "%A %N > %O 2>/dev/null"},
    {"bsdtar", "bsdtar -xOf %A %N > %O 2>/dev/null"},
};

std::string substitute(std::string command, const std::string& key, const std::string& value)
{
    for (std::size_t at; (at = command.find(key)) != std::string::npos;)
        command.replace(at, key.size(), value);
    return command;
}

class OddStructure : public ::testing::TestWithParam<OddCase> {
protected:
    void SetUp() override
    {
        const std::string script = substitute(GetParam().script, "DATA", "b'hello hello hello hello\\n' * 20");
        pythonZip(archive, std::string(kOddBuilder) + "open(p, 'wb').write(build(" + script + "))\n");
    }
    // How many peers read every entry cleanly, with the expected bytes.
    int cleanPeers()
    {
        int clean = 0;
        for (const Peer& peer : kPeers) {
            EXPECT_TRUE(haveTool(peer.tool)) << peer.tool << " is needed";
            bool all = true;
            for (const Content& c : GetParam().contents) {
                const fs::path out = work / "peer.out";
                std::string command = substitute(peer.command, "%A", shellQuote(archive.string()));
                command = substitute(command, "%N", shellQuote(c.name));
                command = substitute(command, "%O", shellQuote(out.string()));
                all = all && run(command).exitCode == 0 && readFile(out) == c.data;
            }
            clean += all;
        }
        return clean;
    }
    TempDir work;
    fs::path archive = work / "odd.zip";
};

TEST_P(OddStructure, IsReadLikeThePeersReadIt)
{
    ASSERT_GE(cleanPeers(), 2) << "the archive is not one the peers read";
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    ASSERT_EQ(r.engine.List(), engine::ZR_OK);
    ASSERT_EQ(r.listed.size(), GetParam().contents.size());
    for (std::size_t i = 0; i < r.listed.size(); ++i)
        EXPECT_EQ(r.listed[i].FileName, GetParam().contents[i].name);

    EXPECT_EQ(r.engine.Test(), engine::ZR_OK);
    EXPECT_TRUE(r.skipped.empty());
    EXPECT_EQ(!r.engine.Warnings().empty(), GetParam().warns)
        << (r.engine.Warnings().empty() ? std::string("no warning") : r.engine.Warnings().front());

    r.engine.ExtractDirectory = (work / "out").string();
    ASSERT_EQ(r.engine.Extract(0), engine::ZR_OK);
    for (const Content& c : GetParam().contents) {
        EXPECT_EQ(readFile(work / "out" / c.name), c.data) << c.name;
    }
}

TEST_P(OddStructure, IsWrittenCleanByFix)
{
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    ASSERT_EQ(r.engine.Fix(false), engine::ZR_OK);
    RecordingEngine again;
    again.engine.ZipFileName = archive.string();
    EXPECT_EQ(again.engine.Test(), engine::ZR_OK);
    EXPECT_TRUE(again.engine.Warnings().empty()) << again.engine.Warnings().front();
    EXPECT_EQ(again.tested.size(), GetParam().contents.size());
    EXPECT_EQ(run("unzip -tq " + shellQuote(archive.string())).exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, OddStructure, ::testing::ValuesIn(kOddCases),
                         [](const ::testing::TestParamInfo<OddCase>& info) { return std::string(info.param.label); });

} // namespace
} // namespace quorvane::test
