// Encrypted entries whose data was changed, read with the right password: the entry fails
// like a CRC error (Test ends with 200, Extract skips it with the CRC reason and leaves no
// file behind), never as a wrong password.
#include "ReadTestSupport.h"

namespace quorvane::test {
namespace {

struct DamagedCase {
    const char* label;
    const char* tool;
    const char* command;   // run in a folder holding data.txt; ARCHIVE is the output
    bool crcReasonOnly;    // stored data: only the check at the end can find the change
};

class EncryptedDamage : public ::testing::TestWithParam<DamagedCase> {};

// Flips one byte in the middle of the only entry's data.
void flipDataByte(const fs::path& archive)
{
    std::string bytes = readFile(archive);
    const std::size_t nameLength = static_cast<uint8_t>(bytes[26]) | static_cast<uint8_t>(bytes[27]) << 8;
    const std::size_t extraLength = static_cast<uint8_t>(bytes[28]) | static_cast<uint8_t>(bytes[29]) << 8;
    const std::size_t dataStart = 30 + nameLength + extraLength;
    const std::size_t dataEnd = bytes.find(std::string("PK\x01\x02", 4));
    ASSERT_NE(dataEnd, std::string::npos);
    bytes[dataStart + (dataEnd - dataStart) / 2] ^= 0x20;
    writeFile(archive, bytes);
}

TEST_P(EncryptedDamage, IsDamageNotAWrongPassword)
{
    const DamagedCase& c = GetParam();
    REQUIRE_TOOL(c.tool);
    TempDir work;
    writeFile(work / "data.txt", makeData(20000, 5));
    const fs::path archive = work / "e.zip";
    std::string command = c.command;
    command.replace(command.find("ARCHIVE"), 7, shellQuote(archive.string()));
    ASSERT_EQ(run("cd " + shellQuote(work.path().string()) + " && " + command).exitCode, 0);
    flipDataByte(archive);

    RecordingEngine tester;
    tester.engine.ZipFileName = archive.string();
    tester.engine.Password = "secret";
    EXPECT_EQ(tester.engine.Test(), engine::ZR_TEST_FAILED);
    const int reason = tester.skipReasonOf("data.txt");
    if (c.crcReasonOnly)
        EXPECT_EQ(reason, engine::zsrBadCrc);
    else
        EXPECT_TRUE(reason == engine::zsrBadCrc || reason == engine::zsrCorrupt) << reason;

    TempDir out;
    RecordingEngine extractor;
    extractor.engine.ZipFileName = archive.string();
    extractor.engine.Password = "secret";
    extractor.engine.ExtractDirectory = out.path().string();
    extractor.engine.Overwrite = engine::zowAlways;
    extractor.engine.Extract(0);
    EXPECT_EQ(extractor.skipReasonOf("data.txt"), reason);
    // What decoded whole but fails its CRC is kept beside its name (an AES entry whose
    // authentication fails gives nothing to keep); nothing else stays.
    if (fs::exists(out / "data.txt.damaged")) {
        EXPECT_EQ(reason, engine::zsrBadCrc);
        EXPECT_EQ(fs::file_size(out / "data.txt.damaged"), 20000u);
        fs::remove(out / "data.txt.damaged");
    }
    EXPECT_TRUE(fs::is_empty(out.path())) << "no file and no temporary file stays";
}

INSTANTIATE_TEST_SUITE_P(
    Read, EncryptedDamage,
    ::testing::Values(
        DamagedCase{"aes256_stored", "7zz", "7zz a -tzip -mx0 -mem=AES256 -psecret ARCHIVE data.txt >/dev/null", true},
        DamagedCase{"aes128_deflate", "7zz", "7zz a -tzip -mem=AES128 -psecret ARCHIVE data.txt >/dev/null", false},
        DamagedCase{"traditional_stored", "zip", "zip -q0 -P secret ARCHIVE data.txt", true},
        DamagedCase{"traditional_deflate", "zip", "zip -q -P secret ARCHIVE data.txt", false}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace quorvane::test
