// Add with names given for its files (StoredNames) and with the cipher an entry had
// (Cipher): how the window puts an edited copy back into its entry.

#include "WriteTestSupport.h"

namespace quorvane::test {
namespace {

using engine::TZipCipher;

constexpr const char* kPassword = "s3cret pass";

struct CipherCase {
    const char* name;
    TZipCipher cipher;
    uint8_t aesStrength;   // what the entry reports afterwards (0 traditional)
    bool streamed;         // over the size read whole: written as it streams
};

std::string caseName(const ::testing::TestParamInfo<CipherCase>& info) { return info.param.name; }

class ReplaceUnderName : public ::testing::TestWithParam<CipherCase> {
protected:
    // An archive of three entries, the middle one in a folder.
    void SetUp() override
    {
        writeFile(dir / "src" / "a.txt", "first");
        writeFile(dir / "src" / "b.txt", "second, to be replaced");
        writeFile(dir / "src" / "c.txt", "third");
        ASSERT_EQ(run("cd " + shellQuote((dir / "src").string()) + " && mkdir -p docs && mv b.txt docs/ && zip -q -X " +
                      shellQuote(archive().string()) + " a.txt docs/b.txt c.txt")
                      .exitCode,
                  0);
    }
    fs::path archive() const { return dir / "data.zip"; }

    TempDir dir;
    WriteRecorder rec;
};

TEST_P(ReplaceUnderName, TheFileTakesTheGivenNameAndCipherAndTheOthersStay)
{
    const CipherCase& c = GetParam();
    // Somewhere else under another name, as a viewed copy is.
    const fs::path copy = dir / "view" / "b.txt";
    std::string contents = "edited by hand\n";
    if (c.streamed)
        contents += std::string((64u << 20) + 4096, 'z');
    writeFile(copy, contents);

    rec.engine.UsePaths = true;
    rec.engine.Password = kPassword;
    rec.engine.Cipher = c.cipher;
    rec.engine.StoredNames = {"docs/b.txt"};
    ASSERT_EQ(rec.add(archive(), {copy}, 0), 0);
    EXPECT_TRUE(rec.engine.StoredNames.empty());   // emptied with FilesToProcess
    EXPECT_EQ(rec.updated, std::vector<std::string>{"docs/b.txt"});

    EXPECT_EQ(entryNames(archive()), (std::vector<std::string>{"a.txt", "c.txt", "docs/b.txt"}));
    engine::read::ArchiveReader reader;
    ASSERT_EQ(reader.open(archive().string()), 0);
    for (const auto& e : reader.entries()) {
        std::vector<uint8_t> bytes;
        engine::TZipSkipReason why{};
        const bool replaced = e.name == "docs/b.txt";
        ASSERT_TRUE(reader.readWhole(e, replaced ? kPassword : "", bytes, why)) << e.name << " " << int(why);
        EXPECT_EQ(e.encrypted(), replaced) << e.name;
        if (replaced) {
            EXPECT_EQ(e.aesStrength, c.aesStrength);
            EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == contents);
            std::vector<uint8_t> wrong;
            EXPECT_FALSE(reader.readWhole(e, "wrong", wrong, why));
        }
    }
    // A peer reads the replaced entry with the password (7-Zip knows every cipher here).
    if (haveTool("7zz")) {
        const auto r = run("7zz t -bd -p" + shellQuote(kPassword) + " " + shellQuote(archive().string()));
        EXPECT_EQ(r.exitCode, 0) << r.output;
    }
}

const CipherCase kCases[] = {
    {"Traditional", engine::zcTraditional, 0, false},
    {"TraditionalStreamed", engine::zcTraditional, 0, true},
    {"Aes128", engine::zcAes128, 1, false},
    {"Aes192", engine::zcAes192, 2, false},
    {"Aes256", engine::zcAes256, 3, false},
    {"Aes128Streamed", engine::zcAes128, 1, true},
};
INSTANTIATE_TEST_SUITE_P(Ciphers, ReplaceUnderName, ::testing::ValuesIn(kCases), caseName);

TEST(ReplaceUnderNameRules, ACountThatDiffersFromTheFilesIsRefusedAndNothingIsWritten)
{
    TempDir dir;
    writeFile(dir / "x.txt", "x");
    WriteRecorder rec;
    rec.engine.StoredNames = {"one", "two"};
    EXPECT_EQ(rec.add(dir / "a.zip", {dir / "x.txt"}), engine::ZR_GENERIC);
    EXPECT_FALSE(fs::exists(dir / "a.zip"));
    EXPECT_TRUE(rec.engine.StoredNames.empty());
}

TEST(ReplaceUnderNameRules, AGivenNameIsStoredLikeAPathWithoutLeadingSlashOrDotDot)
{
    TempDir dir;
    writeFile(dir / "x.txt", "x");
    WriteRecorder rec;
    rec.engine.StoredNames = {"/../up/./x.txt"};
    ASSERT_EQ(rec.add(dir / "a.zip", {dir / "x.txt"}), 0);
    EXPECT_EQ(entryNames(dir / "a.zip"), std::vector<std::string>{"up/x.txt"});
}

} // namespace
} // namespace quorvane::test
