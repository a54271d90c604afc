// The ciphers against what the peer tools encrypt, and what our encryptors write
// read back by our decryptors and by the peers.

#include "CodecZipFixture.h"
#include "TestSupport.h"
#include "codec/Decoders.h"
#include "crypto/Decryptors.h"
#include "crypto/Encryptors.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <map>

namespace quorvane::test {
namespace {

using engine::ByteSourcePtr;
using engine::StreamError;
using engine::codec::makeDecoder;
using engine::crypto::AesEncryptor;
using engine::crypto::makeAesDecryptor;
using engine::crypto::makeTraditionalDecryptor;
using engine::crypto::TraditionalEncryptor;

// 7-Zip refuses non-ASCII passwords for ZIP archives, so the shared one is ASCII; our
// own round trips also use a UTF-8 one.
const std::string kPassword = "Correct horse 42!";
// The two escapes are one accented letter in UTF-8. The space after them matters: a hex escape
// takes in all hex digits that follow, so a digit placed there would become part of it.
const std::string kUtf8Password = "Correct horse \xc3\xa9 42";

// The empty file tests an entry with no content to encrypt, and "hello" is shorter than one
// 16-byte AES block.
std::map<std::string, std::string> secretFiles()
{
    return {{"empty.txt", ""},
            {"text.txt", makeData(150 * 1024, 21)},
            {"random.bin", makeData(70 * 1024, 22, false)},
            {"small.txt", "hello"}};
}

// WinZip AES parameters from the 0x9901 extra field.
struct AesExtra {
    bool present = false;
    // Values 1, 2 and 3 mean keys of 128, 192 and 256 bits.
    int strength = 0;
    // The compression method beneath the encryption; the entry's own method field holds 99 for
    // AES.
    uint16_t method = 0;
    uint16_t version = 0;
};

AesExtra aesExtra(const std::string& extra)
{
    AesExtra a;
    // Each record is a two-byte id, a two-byte size and that many bytes of content. The loop stops
    // when fewer than four bytes remain for another record header, and unknown ids are stepped
    // over by their size.
    for (std::size_t pos = 0; pos + 4 <= extra.size();) {
        const uint32_t id = le(extra, pos, 2), size = le(extra, pos + 2, 2);
        // The content needs 7 bytes: version at pos + 4, two vendor letters that are not read,
        // strength at pos + 8 and method at pos + 9.
        if (id == 0x9901 && size >= 7) {
            a.present = true;
            a.version = static_cast<uint16_t>(le(extra, pos + 4, 2));
            a.strength = static_cast<uint8_t>(extra[pos + 8]);
            a.method = static_cast<uint16_t>(le(extra, pos + 9, 2));
        }
        pos += 4 + size;
    }
    return a;
}

uint32_t crcOf(const std::string& s)
{
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}

// Flag bit 3 means the CRC follows the data and was not known when the cipher header was written,
// so the time's high byte is used. Without the flag, "hello" with CRC 0x3610a686 gives 0x36.
uint8_t traditionalCheckByte(const RawEntry& e)
{
    return static_cast<uint8_t>((e.flags & 8) ? e.modTime >> 8 : e.crc >> 24);
}

// Decrypts and decodes an entry; nullptr when the password is refused up front.
ByteSourcePtr openEntry(const RawEntry& e, const std::string& password, const std::string& data)
{
    // The data is passed apart from the entry so that a test can change the bytes and keep the
    // original headers. Decryption comes first because the tools compress before they encrypt.
    ByteSourcePtr plain;
    uint16_t method = e.method;
    if (const AesExtra a = aesExtra(e.extra); a.present) {
        plain = makeAesDecryptor(memorySource(data, 5000), data.size(), password, a.strength);
        // The outer method number names the encryption, so makeDecoder needs the one from the
        // extra field.
        method = a.method;
    } else {
        plain = makeTraditionalDecryptor(memorySource(data, 5000), data.size(), password, traditionalCheckByte(e));
    }
    // Null means the password was refused. Unreadable headers instead give a source whose first
    // read fails, as ShortOrUnreadableHeadersFailWithTheirCause checks.
    if (!plain)
        return nullptr;
    return makeDecoder(method, std::move(plain), e.uncompressedSize);
}

struct PeerCipherCase {
    const char* label;
    const char* tool;
    const char* options;   // appended to the tool's command, before the archive name
    int strength;          // 0 for the traditional cipher
};

void PrintTo(const PeerCipherCase& c, std::ostream* os)
{
    *os << c.label;
}

// The last case turns compression off, so the decrypted bytes are the file itself and a cipher
// fault cannot be mistaken for a decompression fault.
const PeerCipherCase kAesCases[] = {
    {"SevenZipAes128", "7zz", "a -bd -tzip -mem=AES128", 1},
    {"SevenZipAes192", "7zz", "a -bd -tzip -mem=AES192", 2},
    {"SevenZipAes256", "7zz", "a -bd -tzip -mem=AES256", 3},
    {"SevenZipAes256Stored", "7zz", "a -bd -tzip -mx=0 -mem=AES256", 3},
};

const PeerCipherCase kTraditionalCases[] = {
    {"SevenZipZipCrypto", "7zz", "a -bd -tzip -mem=ZipCrypto", 0},
    {"InfoZipTraditional", "zip", "-q -X", 0},
};

class CryptoPeerEncrypted : public ::testing::TestWithParam<PeerCipherCase> {
protected:
    // Each test builds its own archive, and m_dir and m_entries belong to that one test.
    void SetUp() override
    {
        const PeerCipherCase& c = GetParam();
        if (!haveTool(c.tool))
            GTEST_SKIP() << c.tool << " is not installed";
        m_files = secretFiles();
        std::string names;
        for (const auto& [name, contents] : m_files) {
            writeFile(m_dir / name, contents);
            names += " " + shellQuote(name);
        }
        // zip takes the password as a separate argument after -P, while 7zz wants it joined to -p.
        // It holds spaces and an exclamation mark, so it must be quoted for the shell.
        const std::string password = std::string(c.tool) == "zip" ? "-P " + shellQuote(kPassword) : "-p" + shellQuote(kPassword);
        const CommandResult r = run("cd " + shellQuote(m_dir.path().string()) + " && " + c.tool + " " + c.options + " " +
                                    password + " out.zip" + names + " >/dev/null");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        m_entries = walkZip(readFile(m_dir / "out.zip"));
        ASSERT_EQ(m_entries.size(), m_files.size());
        for (const RawEntry& e : m_entries) {
            // Flag bit 0 marks an encrypted entry. Without these checks a tool that ignored an
            // option could leave the tests running on plain data or on another key size.
            ASSERT_TRUE(e.flags & 1) << e.name << " is not encrypted";
            ASSERT_EQ(aesExtra(e.extra).present, c.strength != 0) << e.name;
            if (c.strength != 0) {
                ASSERT_EQ(aesExtra(e.extra).strength, c.strength) << e.name;
            }
        }
    }

    TempDir m_dir;
    std::map<std::string, std::string> m_files;
    std::vector<RawEntry> m_entries;
};

TEST_P(CryptoPeerEncrypted, DecryptsEveryEntryWithThePassword)
{
    for (const RawEntry& e : m_entries) {
        auto source = openEntry(e, kPassword, e.data);
        ASSERT_TRUE(source) << e.name;
        const Drained d = drain(*source, 3333);
        EXPECT_TRUE(d.ok) << e.name << " error " << static_cast<int>(d.error);
        EXPECT_TRUE(d.data == m_files.at(e.name)) << e.name;
        // AE-2 leaves the CRC out; everything else records it.
        if (aesExtra(e.extra).version != 2) {
            // aesExtra leaves version 0 for traditional entries, so they take this check along
            // with AE-1.
            EXPECT_EQ(crcOf(d.data), e.crc) << e.name;
        }
    }
}

TEST_P(CryptoPeerEncrypted, WrongPasswordNeverYieldsTheData)
{
    for (const RawEntry& e : m_entries) {
        // The list holds an empty password, a shorter one in different case, and the right one
        // with a letter added, which would slip through if the end of a long password were
        // ignored.
        for (const std::string& wrong : {std::string(), std::string("correct horse"), kPassword + "x"}) {
            auto source = openEntry(e, wrong, e.data);
            if (!source)
                continue;   // refused by the header check: the usual case
            // The traditional check byte lets 1 in 256 wrong passwords through; the
            // data is garbage then. The AES verifier lets 1 in 65536 through, and the
            // authentication then fails as it does for changed data.
            const Drained d = drain(*source);
            // All conditions must hold for a failure. The empty file is exempt because a wrong
            // password that passes the one-byte check can still give zero bytes, which equals the
            // original.
            EXPECT_FALSE(d.ok && d.data == m_files.at(e.name) && !m_files.at(e.name).empty()) << e.name;
            if (GetParam().strength != 0) {
                // A wrong password past the verifier derives a wrong authentication key as well,
                // so the stream must end as Damaged even for the empty file.
                EXPECT_EQ(d.error, StreamError::Damaged) << e.name;
            }
        }
    }
}

// The traditional cipher has no authentication: only the AES cases run this one.
using CryptoPeerAes = CryptoPeerEncrypted;

TEST_P(CryptoPeerAes, TamperedDataFailsAuthentication)
{
    for (const RawEntry& e : m_entries) {
        // The salt is 4 + 4 * strength bytes and the verifier 2, so the header takes 10, 14 or 18
        // bytes for strengths 1 to 3.
        const std::size_t header = 4 + 4 * GetParam().strength + 2;
        // A byte of the data (when there is any) and a byte of the authentication code.
        std::vector<std::size_t> positions = {e.data.size() - 1};
        // The last 10 bytes are the authentication code. "hello" stored with strength 3 makes 18 +
        // 5 + 10 = 33 bytes, so the changed data byte is 18 + 5 / 2 = 20. With no data between
        // header and code, just the last byte is changed.
        if (e.data.size() > header + 10)
            positions.push_back(header + (e.data.size() - header - 10) / 2);
        for (std::size_t pos : positions) {
            std::string damaged = e.data;
            damaged[pos] ^= 0x20;
            auto source = openEntry(e, kPassword, damaged);
            // The changed positions lie after the header, so the salt and verifier are intact and
            // the password must still be accepted.
            ASSERT_TRUE(source);
            const Drained d = drain(*source);
            // The decoder may trip over the changed bytes before the authentication code is
            // reached, so the test does not insist on one particular error.
            EXPECT_FALSE(d.ok) << e.name << " byte " << pos;
            // The verifier matched: changed data, not a wrong password.
            EXPECT_NE(d.error, StreamError::BadPassword) << e.name << " byte " << pos;
        }
    }
}

auto caseName = [](const auto& info) { return std::string(info.param.label); };
INSTANTIATE_TEST_SUITE_P(Aes, CryptoPeerEncrypted, ::testing::ValuesIn(kAesCases), caseName);
INSTANTIATE_TEST_SUITE_P(Traditional, CryptoPeerEncrypted, ::testing::ValuesIn(kTraditionalCases), caseName);
// The alias gives the tampering test a suite name of its own, so it needs its own instantiation
// and the traditional cases do not reach it.
INSTANTIATE_TEST_SUITE_P(Aes, CryptoPeerAes, ::testing::ValuesIn(kAesCases), caseName);

// --- Our encryptors ---------------------------------------------------------------

std::string encryptAes(const std::string& plain, const std::string& password, int strength, std::size_t piece)
{
    AesEncryptor enc(password, strength);
    EXPECT_TRUE(enc.ok());
    // An AES entry is laid out as header, encrypted data and authentication code, so empty data
    // with strength 3 gives 18 + 0 + 10 = 28 bytes.
    std::string out(enc.header().begin(), enc.header().end());
    std::string data = plain;
    // The copy is encrypted in place and keeps its length, and the last piece may be shorter. The
    // piece size must not be 0, or the loop would not advance. Empty data makes no call at all.
    for (std::size_t pos = 0; pos < data.size(); pos += piece)
        enc.encrypt(reinterpret_cast<uint8_t*>(data.data() + pos), std::min(piece, data.size() - pos));
    // The code covers the encrypted data, so finish must come after the last encrypt call.
    const std::vector<uint8_t> mac = enc.finish();
    EXPECT_EQ(mac.size(), 10u);
    return out + data + std::string(mac.begin(), mac.end());
}

class CryptoAesRoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(CryptoAesRoundTrip, OurDecryptorReadsOurEncryptor)
{
    const int strength = GetParam();
    // The sizes lie around the 16-byte AES block and around 4096. Pieces of 1 and 7 bytes end
    // inside blocks, so the encryptor has to carry its place in the key stream from one call to
    // the next.
    for (std::size_t size : {0, 1, 15, 16, 4095, 4097, 100000}) {
        const std::string plain = makeData(size, static_cast<uint32_t>(size));
        for (std::size_t piece : {std::size_t(1), std::size_t(7), std::size_t(65536)}) {
            if (piece == 1 && size > 5000)
                continue;
            const std::string raw = encryptAes(plain, kUtf8Password, strength, piece);
            // One byte with strength 1 gives 1 + 8 + 2 + 10 = 21.
            EXPECT_EQ(raw.size(), size + 4 + 4 * strength + 2 + 10);
            auto source = makeAesDecryptor(memorySource(raw, 999), raw.size(), kUtf8Password, strength);
            ASSERT_TRUE(source);
            const Drained d = drain(*source, 1000);
            EXPECT_TRUE(d.ok) << size << "/" << piece;
            EXPECT_TRUE(d.data == plain) << size << "/" << piece;

            // Each encryption has a new salt, so whether the two-byte verifier happens to match
            // "wrong" can differ between runs. Both outcomes are accepted: null, or a stream that
            // fails authentication.
            auto wrong = makeAesDecryptor(memorySource(raw), raw.size(), "wrong", strength);
            if (wrong) {
                EXPECT_EQ(drain(*wrong).error, StreamError::Damaged);
            }
        }
    }
}

TEST_P(CryptoAesRoundTrip, EachEntryGetsItsOwnSalt)
{
    AesEncryptor a(kPassword, GetParam()), b(kPassword, GetParam());
    EXPECT_EQ(a.header().size(), static_cast<std::size_t>(4 + 4 * GetParam() + 2));
    // Password and strength are equal, so the difference has to come from the salt. A repeated
    // salt would give both entries the same keys and the same key stream.
    EXPECT_NE(a.header(), b.header());
}

INSTANTIATE_TEST_SUITE_P(Strengths, CryptoAesRoundTrip, ::testing::Values(1, 2, 3));

TEST(CryptoDecryptors, ShortOrUnreadableHeadersFailWithTheirCause)
{
    const std::string bytes = makeData(40, 30, false);
    struct Case {
        const char* label;
        ByteSourcePtr source;
        StreamError expected;
    };
    // Strength 3 needs at least 16 + 2 + 10 = 28 bytes, so 20 are too few, and a traditional
    // header needs 12, so 11 are too few. Strength 4 lies outside 1 to 3. The failing sources stop
    // after 5 bytes, inside either header.
    Case cases[] = {
        {"aes too short", makeAesDecryptor(memorySource(bytes.substr(0, 20)), 20, kPassword, 3), StreamError::Corrupt},
        {"aes unknown strength", makeAesDecryptor(memorySource(bytes), 40, kPassword, 4), StreamError::Unsupported},
        {"aes unreadable", makeAesDecryptor(std::make_unique<FailingSource>(bytes, 5), 40, kPassword, 3), StreamError::Io},
        {"traditional too short", makeTraditionalDecryptor(memorySource(bytes.substr(0, 11)), 11, kPassword, 0),
         StreamError::Corrupt},
        {"traditional unreadable", makeTraditionalDecryptor(std::make_unique<FailingSource>(bytes, 5), 40, kPassword, 0),
         StreamError::Io},
    };
    for (Case& c : cases) {
        // Null would report a wrong password, so these failures must arrive as a source that gives
        // -1 on its first read and then names the cause.
        ASSERT_TRUE(c.source) << c.label;
        uint8_t buf[16];
        EXPECT_EQ(c.source->read(buf, sizeof(buf)), -1) << c.label;
        EXPECT_EQ(c.source->error(), c.expected) << c.label;
    }
}

TEST(CryptoTraditional, OurDecryptorReadsOurEncryptor)
{
    for (std::size_t size : {0, 1, 1000, 70000}) {
        const std::string plain = makeData(size, 40);
        // Both sides are given 0xa7 in place of a byte from a real CRC or time. If the decrypted
        // header did not end in it, the decryptor would be null and the assertion below would stop
        // the test.
        TraditionalEncryptor enc(kUtf8Password, 0xa7);
        ASSERT_EQ(enc.header().size(), 12u);
        std::string data = plain;
        enc.encrypt(reinterpret_cast<uint8_t*>(data.data()), data.size());
        // The raw data is the 12 header bytes followed by the encrypted content, which keeps its
        // length: 1000 bytes become 1012.
        const std::string raw = std::string(enc.header().begin(), enc.header().end()) + data;
        auto source = makeTraditionalDecryptor(memorySource(raw, 333), raw.size(), kUtf8Password, 0xa7);
        ASSERT_TRUE(source);
        const Drained d = drain(*source);
        EXPECT_TRUE(d.ok);
        EXPECT_TRUE(d.data == plain);
    }
}

// A ZIP file of stored entries whose data is already encrypted, to hand our output
// to the peers.
struct PreparedEntry {
    std::string name;
    std::string raw;        // encrypted data as stored
    uint32_t crc = 0;       // CRC written in the headers
    uint32_t size = 0;      // uncompressed size
    // Holds 99 for AES entries, whose real method is in the extra field, and 0 for traditional
    // ones.
    uint16_t method = 0;
    std::string extra;
};

// ZIP stores numbers with the low byte first: 0x9901 becomes 01 99. Bits above the lowest 16 are
// dropped.
void put16(std::string& s, uint32_t v)
{
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>(v >> 8 & 0xff);
}

// The low half goes first, so 0x04034b50 comes out as 50 4b 03 04, the letters "PK" and the bytes
// 3 and 4.
void put32(std::string& s, uint32_t v)
{
    put16(s, v & 0xffff);
    put16(s, v >> 16);
}

std::string buildZip(const std::vector<PreparedEntry>& entries)
{
    std::string zip, central;
    const uint32_t dosTime = 0x6000, dosDate = 0x5a21;
    for (const PreparedEntry& e : entries) {
        // Taken before the local header is added, since the central record must point at where
        // that header starts.
        const uint32_t offset = static_cast<uint32_t>(zip.size());
        // The local header and the central record share this run of fields in the same order, so
        // one lambda writes both and they cannot disagree.
        auto common = [&](std::string& s) {
            put16(s, 20);
            put16(s, 1);   // encrypted
            put16(s, e.method);
            put16(s, dosTime);
            put16(s, dosDate);
            put32(s, e.crc);
            // The packed size counts the cipher header and, for AES, the authentication code, so
            // it is larger than the plain size even for stored data.
            put32(s, static_cast<uint32_t>(e.raw.size()));
            put32(s, e.size);
            put16(s, static_cast<uint32_t>(e.name.size()));
            put16(s, static_cast<uint32_t>(e.extra.size()));
        };
        put32(zip, 0x04034b50);
        common(zip);
        zip += e.name + e.extra + e.raw;
        put32(central, 0x02014b50);
        put16(central, 20);
        common(central);
        // The three 16-bit zeros are the comment length, disk number and internal attributes; the
        // 32-bit zero after them is the external attributes.
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, offset);
        central += e.name + e.extra;
    }
    // The end record needs the place where the central directory begins, so this is read before
    // the directory is appended.
    const uint32_t centralOffset = static_cast<uint32_t>(zip.size());
    zip += central;
    put32(zip, 0x06054b50);
    // One 32-bit zero fills two 16-bit disk numbers. The entry count follows twice, for this disk
    // and for the whole archive.
    put32(zip, 0);
    put16(zip, static_cast<uint32_t>(entries.size()));
    put16(zip, static_cast<uint32_t>(entries.size()));
    put32(zip, static_cast<uint32_t>(central.size()));
    put32(zip, centralOffset);
    put16(zip, 0);
    return zip;
}

TEST(CryptoInterop, PeersReadWhatOurEncryptorsWrite)
{
    if (!haveTool("7zz") || !haveTool("unzip"))
        GTEST_SKIP() << "7zz and unzip are needed";
    const std::map<std::string, std::string> files = secretFiles();
    std::vector<PreparedEntry> aesEntries, traditionalEntries;
    for (const auto& [name, contents] : files) {
        for (int strength : {1, 2, 3}) {
            // The prefix keeps apart entries made from the same file, as in aes2-small.txt. The
            // CRC stays 0 to match the AE-2 version written below.
            PreparedEntry e{"aes" + std::to_string(strength) + "-" + name, {}, 0, static_cast<uint32_t>(contents.size()), 99, {}};
            e.raw = encryptAes(contents, kPassword, strength, 5000);
            put16(e.extra, 0x9901);
            // The content is 2 bytes of version, 2 of vendor letters, 1 of strength and 2 of
            // method, 7 in all. The method is 0 because the plain data is not compressed.
            put16(e.extra, 7);
            put16(e.extra, 2);   // AE-2: the CRC is left out, the authentication code checks the data
            e.extra += "AE";
            e.extra += static_cast<char>(strength);
            put16(e.extra, 0);
            aesEntries.push_back(e);
        }
        PreparedEntry t{"zc-" + name, {}, crcOf(contents), static_cast<uint32_t>(contents.size()), 0, {}};
        // buildZip leaves flag bit 3 unset, so a reader compares the check byte with the CRC's
        // high byte; any other value would look like a wrong password.
        TraditionalEncryptor enc(kPassword, static_cast<uint8_t>(t.crc >> 24));
        std::string data = contents;
        enc.encrypt(reinterpret_cast<uint8_t*>(data.data()), data.size());
        t.raw = std::string(enc.header().begin(), enc.header().end()) + data;
        traditionalEntries.push_back(t);
    }
    TempDir dir;
    writeFile(dir / "aes.zip", buildZip(aesEntries));
    writeFile(dir / "zc.zip", buildZip(traditionalEntries));
    // The quoted path can be joined with /aes.zip or -o because the shell merges adjacent quoted
    // and plain text into one argument.
    const std::string d = shellQuote(dir.path().string());

    CommandResult r = run("7zz t -bd -p" + shellQuote(kPassword) + " " + d + "/aes.zip");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // Shows that the success above depended on the password and that 7zz really checks it.
    r = run("7zz t -bd -pwrong " + d + "/aes.zip");
    EXPECT_NE(r.exitCode, 0) << r.output;
    // Both archives are unpacked into out7; the aes and zc prefixes keep their files from
    // overwriting each other.
    for (const char* archive : {"/aes.zip", "/zc.zip"}) {
        r = run("7zz x -bd -y -p" + shellQuote(kPassword) + " -o" + d + "/out7 " + d + archive);
        EXPECT_EQ(r.exitCode, 0) << r.output;
    }
    // unzip gets just the traditional archive, so the AES entries are checked through 7zz alone.
    r = run("unzip -q -P " + shellQuote(kPassword) + " -d " + d + "/outu " + d + "/zc.zip");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The exit codes show that the tools were satisfied; comparing the files shows that they
    // recovered the right bytes, including for AE-2 entries, which carry no CRC.
    for (const auto& [name, contents] : files) {
        for (int strength : {1, 2, 3})
            EXPECT_TRUE(readFile(dir / "out7" / ("aes" + std::to_string(strength) + "-" + name)) == contents) << name;
        EXPECT_TRUE(readFile(dir / "out7" / ("zc-" + name)) == contents) << name;
        EXPECT_TRUE(readFile(dir / "outu" / ("zc-" + name)) == contents) << name;
    }
}

} // namespace
} // namespace quorvane::test
