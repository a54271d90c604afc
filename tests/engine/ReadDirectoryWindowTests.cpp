// The directory is read a window (1 MiB) at a time: records that straddle a window's end,
// the largest record there can be, and damage found past the first window.
#include "ReadTestSupport.h"

namespace quorvane::test {
namespace {

struct WindowCase {
    const char* label;
    // Python: edits `d` (the archive's bytes) after it was written; `cd` is where the
    // directory starts.
    const char* damage;
    int expected;   // List's and Test's result
};

class DirectoryWindow : public ::testing::TestWithParam<WindowCase> {};

// 9,000 entries with 120-byte names (a directory of about 1.5 MiB), the 5,000th with a
// comment of 65,535 bytes, so that records straddle the first window's end and one
// record is as long as a record can be.
constexpr const char* kBuild = R"PY(
z = zipfile.ZipFile(p, 'w', zipfile.ZIP_STORED)
for i in range(9000):
    info = zipfile.ZipInfo('dir%04d/' % (i // 100) + ('n%05d-' % i).ljust(112, 'x'), (2020, 1, 1, 0, 0, 0))
    if i == 5000:
        info.comment = bytes((65 + k % 26) for k in range(65535))
    z.writestr(info, b'%d' % i)
z.close()
d = bytearray(open(p, 'rb').read())
cd = struct.unpack('<I', d[-6:-2])[0]
)PY";

TEST_P(DirectoryWindow, ListAndTestSeeEveryRecordOrNone)
{
    REQUIRE_TOOL("python3");
    TempDir work;
    const fs::path archive = work / "many.zip";
    pythonZip(archive, std::string(kBuild) + GetParam().damage + "\nopen(p, 'wb').write(d)\n");
    RecordingEngine r;
    r.engine.ZipFileName = archive.string();
    ASSERT_EQ(r.engine.List(), GetParam().expected);
    if (GetParam().expected != engine::ZR_OK) {
        EXPECT_TRUE(r.listed.empty()) << "a damaged directory lists nothing";
    } else {
        ASSERT_EQ(r.listed.size(), 9000u);
        for (std::size_t i = 0; i < r.listed.size(); i += 997)
            EXPECT_EQ(r.listed[i].FileName.substr(8, 7), "n" + std::string(5 - std::to_string(i).size(), '0') +
                                                             std::to_string(i) + "-");
        EXPECT_EQ(r.listed[5000].Comment.size(), 65535u);
        EXPECT_EQ(r.listed[5000].Comment.substr(0, 3), "ABC");
        EXPECT_EQ(r.listed[8999].FileName.substr(8, 6), "n08999");
    }
    r.engine.ZipFileName = archive.string();
    EXPECT_EQ(r.engine.Test(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Read, DirectoryWindow,
    ::testing::Values(
        WindowCase{"Intact", "", engine::ZR_OK},
        // The signature of a record about 1.3 MiB into the directory.
        WindowCase{"BrokenRecordPastTheFirstWindow",
                   "i = d.find(b'PK\\x01\\x02', cd + 1300000)\nd[i:i + 4] = b'XX\\x01\\x02'", engine::ZR_CORRUPT_DIR},
        // The long comment's length made one byte longer: the records after it are out of step.
        WindowCase{"LongRecordOverrunsTheNext",
                   "i = d.find(b'PK\\x01\\x02', cd + 600000)\n"
                   "while struct.unpack('<H', d[i + 32:i + 34])[0] != 65535: i = d.find(b'PK\\x01\\x02', i + 4)\n"
                   "d[i + 30:i + 32] = struct.pack('<H', 1)",
                   engine::ZR_CORRUPT_DIR}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace quorvane::test
