// Entries compressed with the methods of PKZIP 1 (Shrink), made by a small encoder of the
// tests' own (no peer writes them any more): read back by ours and by the peers that read
// them, to the same bytes.

#include "ReadTestSupport.h"
#include "ShrinkEncoder.h"

#include <map>
#include <random>
#include <zlib.h>

namespace quorvane::test {
namespace {

// A one-entry archive whose data is `packed`, compressed from `data` with `method`.
std::string oneEntryZip(const std::string& name, uint16_t method, const std::string& packed, const std::string& data)
{
    std::string out, central;
    const auto u16 = [](std::string& s, uint32_t v) {
        s += static_cast<char>(v & 0xff);
        s += static_cast<char>((v >> 8) & 0xff);
    };
    const auto u32 = [&](std::string& s, uint32_t v) {
        u16(s, v & 0xffff);
        u16(s, v >> 16);
    };
    const auto crc = static_cast<uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    for (std::string* s : {&out, &central}) {
        const bool local = s == &out;
        u32(*s, local ? 0x04034b50 : 0x02014b50);
        if (!local)
            u16(*s, 10);
        u16(*s, 10);
        u16(*s, 0);
        u16(*s, method);
        u16(*s, 0);
        u16(*s, 0x21);
        u32(*s, crc);
        u32(*s, static_cast<uint32_t>(packed.size()));
        u32(*s, static_cast<uint32_t>(data.size()));
        u16(*s, static_cast<uint32_t>(name.size()));
        u16(*s, 0);
        if (!local) {
            u16(*s, 0);
            u16(*s, 0);
            u16(*s, 0);
            u32(*s, 0);
            u32(*s, 0);
        }
        *s += name;
        if (local)
            *s += packed;
    }
    const auto centralOffset = static_cast<uint32_t>(out.size());
    out += central;
    u32(out, 0x06054b50);
    u16(out, 0);
    u16(out, 0);
    u16(out, 1);
    u16(out, 1);
    u32(out, static_cast<uint32_t>(central.size()));
    u32(out, centralOffset);
    u16(out, 0);
    return out;
}

std::string words(std::size_t count, uint32_t seed)
{
    static const char* const kWords[] = {"alpha ", "beta ", "gamma ", "delta\n", "aaaa", "zip "};
    std::mt19937 rng(seed);
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out += kWords[rng() % 6];
    return out;
}

struct LegacyCase {
    const char* label;
    std::string data;
    std::size_t clearEvery;              // Shrink: partial clears besides those of a full table
    std::vector<const char*> peers;      // the peers that read the entry
};

std::ostream& operator<<(std::ostream& out, const LegacyCase& c) { return out << c.label; }

const LegacyCase kShrinkCases[] = {
    {"OneByte", "x", 0, {"unzip", "7zz"}},
    {"Repeats", std::string(5000, 'a'), 0, {"unzip", "7zz"}},   // codes used as they are made
    {"TextThatFillsTheTable", words(60000, 1), 0, {"unzip", "7zz"}},
    {"RandomBytes", makeData(40000, 5, false), 0, {"unzip", "7zz"}},
    // unzip clears only the codes below the last one made; 7-Zip, as PKZIP's format has it,
    // all of them: after a clear of a table not full, they differ.
    {"PartialClearsBeforeTheTableIsFull", words(20000, 2), 50, {"7zz"}},
};

class ShrinkEntry : public ::testing::TestWithParam<LegacyCase> {
protected:
    void SetUp() override
    {
        writeFile(archive, oneEntryZip("data.bin", 1, shrink(GetParam().data, GetParam().clearEvery), GetParam().data));
    }
    TempDir work;
    fs::path archive = work / "shrunk.zip";
};

TEST_P(ShrinkEntry, IsReadLikeThePeersReadIt)
{
    const std::map<std::string, std::string> commands = {
        {"unzip", "unzip -p %A data.bin"},
        {"7zz", "7zz e -bd -so %A data.bin"},
    };
    for (const char* peer : GetParam().peers) {
        ASSERT_TRUE(haveTool(peer)) << peer << " is needed";
        std::string command = commands.at(peer);
        command.replace(command.find("%A"), 2, shellQuote(archive.string()));
        const fs::path out = work / "peer.out";
        ASSERT_EQ(run(command + " > " + shellQuote(out.string()) + " 2>/dev/null").exitCode, 0) << peer;
        ASSERT_EQ(readFile(out), GetParam().data) << peer;
    }
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    EXPECT_EQ(r.engine.Test(), engine::ZR_OK);
    r.engine.ExtractDirectory = (work / "ours").string();
    ASSERT_EQ(r.engine.Extract(0), engine::ZR_OK);
    EXPECT_EQ(readFile(work / "ours" / "data.bin"), GetParam().data);
}

INSTANTIATE_TEST_SUITE_P(Table, ShrinkEntry, ::testing::ValuesIn(kShrinkCases),
                         [](const ::testing::TestParamInfo<LegacyCase>& info) { return std::string(info.param.label); });

// Damaged Shrink data fails cleanly: a code the table does not hold, a control code other
// than 1 and 2, a width past 13 bits, data cut short.
TEST(ShrinkEntry, DamagedDataFailsTest)
{
    const std::string data = words(3000, 3);
    const std::string good = shrink(data);
    std::string unknownCode = good;
    unknownCode[1] = static_cast<char>(0xff);   // the first code over 255, the second one too
    const std::string badControl("\x61\x00\x0e\x00", 4);   // "a", then 256 and 3 (9-bit codes)
    const std::string cut = good.substr(0, good.size() / 2);
    for (const std::string& packed : {unknownCode, badControl, cut}) {
        TempDir work;
        writeFile(work / "bad.zip", oneEntryZip("data.bin", 1, packed, data));
        RecordingEngine r;
        r.engine.ZipFileName = (work / "bad.zip").string();
        EXPECT_EQ(r.engine.Test(), engine::ZR_TEST_FAILED);
    }
}

} // namespace
} // namespace quorvane::test
