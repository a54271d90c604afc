/*
 * Builds a new archive entry from a file on disk: header fields first, then the stored bytes.
 * prepareWholeFile() runs the whole path in memory: read, checksum, compress or store, encrypt,
 * and last set the stored size. The order matters, because the checksum is of the plain content,
 * encryption works on the compressed bytes, and the AES marking replaces the method and checksum
 * that earlier steps set. The marking functions and EntryEncryption also stand alone, for data
 * that is encrypted piece by piece.
 */
#include "NewEntry.h"

#include "compress/Deflate.h"
#include "ZipTypes.h"
#include "crypto/Encryptors.h"
#include "write/ArchiveWriter.h"
#include "write/ZipFormat.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace quorvane::engine::ops {

namespace {

// The cast to unsigned char keeps bytes above 127, as in UTF-8 names, from reaching tolower() as
// negative values, which it does not allow.
std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Reads the whole file; false with errno set on failure.
bool readAll(int fd, std::vector<uint8_t>& out, uint64_t expected)
{
    out.resize(static_cast<std::size_t>(expected));
    std::size_t have = 0;
    for (;;) {
        // Also taken when the file has exactly the expected size, or is empty: a read into no room
        // would return 0 and look like the end, so the end is only believed with room left.
        if (have == out.size())
            out.resize(out.size() + 65536);   // the file grew: take what is there now
        const ssize_t n = ::read(fd, out.data() + have, out.size() - have);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        have += static_cast<std::size_t>(n);
    }
    // Cuts off the unused room, also when the file turned out shorter than expected.
    out.resize(have);
    return true;
}

} // namespace

bool hasStoredExtension(const std::string& name, const std::string& list)
{
    const std::string lowerName = lower(name);
    std::size_t pos = 0;
    // With the list ".ZIP; lzh" and the name "A.LZH", the first round compares ".zip" and fails;
    // the second trims " lzh", adds the dot and matches ".lzh". A closing semicolon gives one
    // empty round, which is skipped.
    while (pos <= list.size()) {
        const auto semi = list.find(';', pos);
        std::string ext = lower(list.substr(pos, semi == std::string::npos ? std::string::npos : semi - pos));
        ext.erase(0, ext.find_first_not_of(" \t"));
        // For a blank item find_last_not_of() gives npos, and adding 1 wraps to 0, so the item
        // ends up empty.
        ext.erase(ext.find_last_not_of(" \t") + 1);
        if (!ext.empty()) {
            if (ext[0] != '.')
                ext = "." + ext;
            if (lowerName.size() >= ext.size() && lowerName.compare(lowerName.size() - ext.size(), ext.size(), ext) == 0)
                return true;
        }
        if (semi == std::string::npos)
            break;
        pos = semi + 1;
    }
    return false;
}

ZipEntry entryFor(const SourceFile& file, const EntrySettings& settings)
{
    ZipEntry e;
    e.name = file.storedName;
    write::ArchiveWriter::setUnixOrigin(e, file.mode);
    write::ArchiveWriter::setModificationTime(e, file.mtime);
    const bool store = settings.level <= 0 || file.size == 0 || hasStoredExtension(file.storedName, settings.storedExtensions);
    e.method = store ? 0 : 8;
    e.uncompressedSize = file.size;
    return e;
}

void markAes(ZipEntry& entry, uint8_t strength)
{
    // The real method has to be saved before 99 replaces it; a second call on the same entry would
    // record 99 as the real one.
    entry.actualMethod = entry.method;
    entry.method = 99;
    entry.aesStrength = strength;
    entry.aesVersion = 2;
    entry.flags |= write::kFlagEncrypted;
    entry.crc32 = 0;   // AE-2: the authentication code protects the data instead
    write::ByteBuffer extra;
    extra.bytes(entry.centralExtra);
    extra.u16(write::kExtraAes);
    // The length of what follows in this record: version 2, letters 2, strength 1 and method 2
    // bytes.
    extra.u16(7);
    extra.u16(2);
    extra.u8('A');
    extra.u8('E');
    extra.u8(strength);
    extra.u16(entry.actualMethod);
    entry.centralExtra = std::move(extra.data());
}

void markTraditional(ZipEntry& entry, bool streamed)
{
    entry.flags |= write::kFlagEncrypted;
    if (streamed)
        entry.flags |= write::kFlagDataDescriptor;
}

uint8_t traditionalCheckByte(const ZipEntry& entry)
{
    // Depends on the flag markTraditional() sets, so it is called after it, and without a
    // descriptor the CRC must be final too. A CRC of 0x12345678 gives 0x12; a time of 0x6A21 gives
    // 0x6A.
    return static_cast<uint8_t>(entry.hasDataDescriptor() ? entry.dosTime >> 8 : entry.crc32 >> 24);
}

PreparedFile prepareWholeFile(const SourceFile& file, const EntrySettings& settings)
{
    PreparedFile out;
    const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        out.skipReason = errno == ENOENT ? zsrNotFound : zsrCannotOpen;
        return out;
    }
    std::vector<uint8_t> content;
    const bool ok = readAll(fd, content, file.size);
    ::close(fd);
    if (!ok) {
        out.skipReason = zsrCannotOpen;
        return out;
    }
    // The size actually read counts from here on, since the file may have changed after it was
    // scanned; one that became empty is stored.
    SourceFile actual = file;
    actual.size = content.size();
    out.entry = entryFor(actual, settings);
    out.entry.crc32 = compress::crc32(0, content.data(), content.size());
    // When deflateWhole() returns false, the content is still intact and goes in uncompressed,
    // with the method corrected to match.
    if (out.entry.method != 8 || !compress::deflateWhole(content.data(), content.size(), settings.level, out.data)) {
        out.entry.method = 0;
        out.data = std::move(content);
    }
    if (!settings.password.empty() && settings.cipher == zcTraditional) {
        markTraditional(out.entry, false);
        crypto::TraditionalEncryptor cipher(settings.password, traditionalCheckByte(out.entry));
        cipher.encrypt(out.data.data(), out.data.size());
        // The header goes in front only after the data is encrypted, so that it is not encrypted a
        // second time.
        out.data.insert(out.data.begin(), cipher.header().begin(), cipher.header().end());
    } else if (!settings.password.empty()) {
        EntryEncryption aes(settings.password, settings.cipher);
        if (!aes.ok()) {
            out.skipReason = zsrCannotOpen;
            return out;
        }
        aes.encrypt(out.data.data(), out.data.size());
        // The stored bytes are the AES header, the encrypted data and then the authentication
        // code, which finish() gives once all data has passed through encrypt().
        std::vector<uint8_t> sealed = aes.header();
        sealed.insert(sealed.end(), out.data.begin(), out.data.end());
        const auto mac = aes.finish();
        sealed.insert(sealed.end(), mac.begin(), mac.end());
        out.data = std::move(sealed);
        markAes(out.entry, settings.cipher);
    }
    // Set last so that it includes the encryption header and, with AES, the authentication code.
    out.entry.compressedSize = out.data.size();
    out.skipReason = 0xFF;
    return out;
}

EntryEncryption::EntryEncryption(const std::string& password, uint8_t strength)
    : m_aes(std::make_unique<crypto::AesEncryptor>(password, strength))
{
}

// Defined here because the header only declares AesEncryptor, and unique_ptr needs the complete
// type to delete it.
EntryEncryption::~EntryEncryption() = default;

bool EntryEncryption::ok() const { return m_aes->ok(); }
const std::vector<uint8_t>& EntryEncryption::header() const { return m_aes->header(); }
void EntryEncryption::encrypt(uint8_t* data, std::size_t size) { m_aes->encrypt(data, size); }
std::vector<uint8_t> EntryEncryption::finish() { return m_aes->finish(); }

} // namespace quorvane::engine::ops
