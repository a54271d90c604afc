// Fix where a central record and the local header beside the data disagree: the data
// and its CRC decide, both forms keep every entry whose header, data and CRC are whole,
// and the counts are true. A table of single damaged fields, then a sweep of single-bit
// flips over the central records of archives made by zip, 7-Zip, Python and ourselves.
#include "Operations.h"
#include "ReadTestSupport.h"
#include "read/ArchiveReader.h"

#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace quorvane::test {
namespace {

using Contents = std::map<std::string, uint32_t>;   // name -> CRC

int fix(const fs::path& archive, bool aggressive, RecordingEngine& r)
{
    r.engine.ZipFileName = archive.string();
    return r.engine.Fix(aggressive);
}

// The entries of `archive` as our reader lists them, after our Test passed them all.
Contents testedContents(const fs::path& archive)
{
    RecordingEngine tester;
    tester.engine.ZipFileName = archive.string();
    EXPECT_EQ(tester.engine.Test(), 0) << "Fix wrote an archive that fails Test";
    Contents out;
    engine::read::ArchiveReader reader;
    if (reader.open(archive.string()) == 0)
        for (const auto& e : reader.entries())
            out[e.name] = e.crc32;
    return out;
}

// The entries `unzip -t` finds good.
std::set<std::string> unzipReads(const fs::path& archive)
{
    std::set<std::string> good;
    std::istringstream in(run("unzip -t " + shellQuote(archive.string()) + " 2>/dev/null").output);
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find("testing: ");
        if (at == std::string::npos || line.size() < 2 || line.substr(line.size() - 2) != "OK")
            continue;
        std::string name = line.substr(at + 9, line.size() - 2 - at - 9);
        name.erase(name.find_last_not_of(' ') + 1);
        good.insert(name);
    }
    return good;
}

// Python: three entries (deflated, stored, deflated) and `recs`, the positions of their
// central records.
constexpr const char* kThreeEntries = R"PY(
entries = [(b'one.txt', b'first entry ' * 300, 8), (b'two.bin', bytes(range(256)) * 4, 0), (b'three.txt', b'third ' * 500, 8)]
body = b''; central = b''; recs = []
for name, data, method in entries:
    packed = data
    if method == 8:
        c = zlib.compressobj(6, zlib.DEFLATED, -15); packed = c.compress(data) + c.flush()
    crc = zlib.crc32(data); off = len(body)
    body += struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, 0, method, 0x6000, 0x4821, crc, len(packed), len(data), len(name), 0) + name + packed
    central += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 0x314, 20, 0, method, 0x6000, 0x4821, crc, len(packed), len(data),
                           len(name), 0, 0, 0, 0, 0o100644 << 16, off) + name
d = bytearray(body + central + struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 3, 3, len(central), len(body), 0))
p0 = len(body)
for name, data, method in entries:
    recs.append(p0); p0 += 46 + len(name)
def field(c, at, fmt, change):
    n = struct.calcsize(fmt)
    d[c + at:c + at + n] = struct.pack(fmt, change(struct.unpack(fmt, d[c + at:c + at + n])[0]))
)PY";

struct FieldCase {
    const char* label;
    const char* damage;   // Python on `d`, with `recs` and `field(record, offset, format, change)`
};

class FixDisagreement : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FixDisagreement, TheDataDecidesAndNoEntryIsLost)
{
    REQUIRE_TOOL("python3");
    const FieldCase& c = GetParam();
    TempDir work;
    const fs::path sound = work / "sound.zip";
    const fs::path damaged = work / "damaged.zip";
    pythonZip(sound, std::string(kThreeEntries) + "open(p, 'wb').write(d)\n" + c.damage +
                         "\nopen(p.replace('sound', 'damaged'), 'wb').write(d)\n");
    ASSERT_NE(readFile(damaged), readFile(sound));
    const Contents expected = testedContents(sound);
    ASSERT_EQ(expected.size(), 3u);
    const std::string bytes = readFile(damaged);
    for (const bool aggressive : {false, true}) {
        writeFile(damaged, bytes);
        RecordingEngine fixer;
        ASSERT_EQ(fix(damaged, aggressive, fixer), 0) << (aggressive ? "aggressive" : "normal");
        EXPECT_EQ(fixer.engine.LastFixSummary().Kept, 3) << aggressive;
        EXPECT_EQ(fixer.engine.LastFixSummary().Lost, 0) << aggressive;
        EXPECT_EQ(testedContents(damaged), expected) << aggressive;
        if (haveTool("unzip")) {
            const CommandResult u = run("unzip -tq " + shellQuote(damaged.string()));
            EXPECT_EQ(u.exitCode, 0) << aggressive << "\n" << u.output;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fix, FixDisagreement,
    ::testing::Values(
        FieldCase{"packed_size_larger", "field(recs[0], 20, '<I', lambda v: v + 64)"},
        FieldCase{"packed_size_smaller", "field(recs[0], 20, '<I', lambda v: v - 3)"},
        FieldCase{"packed_size_past_the_file", "field(recs[2], 20, '<I', lambda v: v | 0x800000)"},
        FieldCase{"stored_size_larger", "field(recs[1], 20, '<I', lambda v: v + 16)"},
        FieldCase{"size_larger", "field(recs[0], 24, '<I', lambda v: v ^ 0x100)"},
        FieldCase{"disk_start", "field(recs[1], 34, '<H', lambda v: 1)"},
        FieldCase{"disk_start_high_bit", "field(recs[2], 34, '<H', lambda v: 0x8000)"},
        FieldCase{"method_stored_to_shrunk", "field(recs[1], 10, '<H', lambda v: 1)"},
        FieldCase{"method_deflated_to_stored", "field(recs[2], 10, '<H', lambda v: 0)"},
        FieldCase{"method_deflated_to_unknown", "field(recs[0], 10, '<H', lambda v: 0x48)"},
        FieldCase{"crc", "field(recs[1], 16, '<I', lambda v: v ^ 0x10000)"},
        FieldCase{"flags_say_encrypted", "field(recs[0], 8, '<H', lambda v: v | 1)"},
        FieldCase{"offset_into_the_data", "field(recs[1], 42, '<I', lambda v: v + 8)"},
        FieldCase{"offset_of_another_header", "field(recs[2], 42, '<I', lambda v: 0)"},
        FieldCase{"offset_past_the_file", "field(recs[0], 42, '<I', lambda v: v | 0x1000000)"},
        FieldCase{"version_needed", "field(recs[1], 6, '<H', lambda v: v | 0x80)"}),
    [](const auto& info) { return std::string(info.param.label); });

// A sweep: one bit flipped in each byte of the central records' fixed part (a
// different bit from byte to byte). Whatever unzip still reads of the damaged archive, a
// Fix that succeeds keeps, says it kept, and writes so that our Test passes it; the
// aggressive form keeps every entry, as the local headers are whole.
struct Maker {
    const char* label;
    const char* tool;      // needed on PATH; null for our own writer
    const char* command;   // run in a folder holding "tree"; ARCHIVE is the output
};

class FixCentralFlips : public ::testing::TestWithParam<Maker> {};

TEST_P(FixCentralFlips, NoEntryUnzipReadsIsLostBySuccess)
{
    const Maker& m = GetParam();
    REQUIRE_TOOL("unzip");
    if (m.tool)
        REQUIRE_TOOL(m.tool);
    TempDir work;
    fs::create_directories(work / "tree" / "sub");
    writeFile(work / "tree" / "a.txt", makeData(6000, 1));
    writeFile(work / "tree" / "b.bin", makeData(700, 2, false));
    writeFile(work / "tree" / "sub" / "c.txt", makeData(3000, 3));
    writeFile(work / "tree" / "sub" / "empty", "");
    const fs::path original = work / "orig.zip";
    if (m.command) {
        std::string command = m.command;
        command.replace(command.find("ARCHIVE"), 7, shellQuote(original.string()));
        ASSERT_EQ(run("cd " + shellQuote(work.path().string()) + " && " + command).exitCode, 0);
    } else {
        engine::TZipEngine maker;
        maker.ZipFileName = original.string();
        maker.UsePaths = false;
        for (const char* f : {"tree/a.txt", "tree/b.bin", "tree/sub/c.txt", "tree/sub/empty"})
            maker.FilesToProcess.push_back((work / f).string());
        ASSERT_EQ(maker.Add(0), 0);
    }
    const std::string bytes = readFile(original);
    const std::size_t end = bytes.rfind("PK\x05\x06");
    ASSERT_NE(end, std::string::npos);
    auto le32 = [&bytes](std::size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
                                     static_cast<uint8_t>(bytes[at + 2]) << 16 |
                                     static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24);
    };
    const std::size_t cdSize = le32(end + 12), cdOffset = le32(end + 16);
    ASSERT_LE(cdOffset + cdSize, end);
    Contents before;
    {
        engine::read::ArchiveReader reader;
        ASSERT_EQ(reader.open(original.string()), 0);
        for (const auto& e : reader.entries())
            before[e.name] = e.crc32;
    }
    const fs::path archive = work / "damaged.zip";
    int cases = 0, refused = 0;
    // The fixed part of each record (46 bytes): a flipped name is another entry.
    for (std::size_t record = cdOffset; record + 46 <= cdOffset + cdSize;) {
        const std::size_t next = record + 46 + (le32(record + 28) & 0xffff) + (le32(record + 30) & 0xffff) +
                                 (le32(record + 32) & 0xffff);
        for (std::size_t at = record; at < record + 46; ++at) {
            std::string damaged = bytes;
            damaged[at] = static_cast<char>(damaged[at] ^ (1 << (at % 8)));
            const std::string where = "bit " + std::to_string(at % 8) + " of byte " + std::to_string(at - record) +
                                      " of the record at " + std::to_string(record);
            std::optional<std::set<std::string>> readable;   // asked of unzip once, when needed
            for (const bool aggressive : {false, true}) {
                ++cases;
                // From memory, as Fix would read the file: no temporary file to sync and rename.
                RecordingEngine fixer;
                fs::remove(archive);
                const int rc = engine::ops::fixArchiveImage(fixer.engine, aggressive,
                                                            reinterpret_cast<const uint8_t*>(damaged.data()),
                                                            damaged.size(), archive.string());
                if (rc != 0) {
                    // Only the normal form may leave an archive alone: the headers are whole.
                    EXPECT_FALSE(aggressive) << where << ": aggressive Fix gave up (" << rc << ")";
                    ++refused;
                    continue;
                }
                const Contents after = testedContents(archive);
                EXPECT_EQ(fixer.engine.LastFixSummary().Kept, static_cast<int>(after.size())) << where;
                for (const auto& [name, crc] : before) {
                    const auto now = after.find(name);
                    if (now != after.end() && now->second == crc)
                        continue;
                    if (!readable) {
                        writeFile(work / "input.zip", damaged);
                        readable = unzipReads(work / "input.zip");
                    }
                    EXPECT_FALSE(aggressive || readable->count(name))
                        << where << (aggressive ? " (aggressive)" : " (normal)") << ": lost " << name;
                }
            }
        }
        record = next;
    }
    EXPECT_GE(cases, 4 * 46 * 2);
    // The normal form leaves the archive alone only where the directory's structure is
    // broken (a signature or a length): a whole entry would be missing from it.
    EXPECT_LT(refused, cases / 5);
}

INSTANTIATE_TEST_SUITE_P(Fix, FixCentralFlips,
                         ::testing::Values(Maker{"zip", "zip", "zip -qr ARCHIVE tree"},
                                           Maker{"sevenzip", "7zz", "7zz a -tzip ARCHIVE tree >/dev/null"},
                                           Maker{"python", "python3",
                                                 "python3 -c \"import zipfile, os, sys; z = zipfile.ZipFile(sys.argv[1], 'w', "
                                                 "zipfile.ZIP_DEFLATED); [z.write(os.path.join(r, f)) for r, _, fs in "
                                                 "sorted(os.walk('tree')) for f in sorted(fs)]\" ARCHIVE"},
                                           Maker{"ours", nullptr, nullptr}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace quorvane::test
