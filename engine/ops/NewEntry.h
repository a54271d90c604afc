#pragma once
// Turning a file into an archive entry: how it is compressed, the headers' fields,
// and the compressed (and, with a password, encrypted) bytes.

#include "SourceScan.h"
#include "ZipEntry.h"
#include "ZipTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorvane::engine::crypto {
class AesEncryptor;
}

namespace quorvane::engine::ops {

struct EntrySettings {
    int level = 6;                   // 0 stores
    std::string storedExtensions;    // ".ZIP;.LZH": stored without compressing
    std::string password;            // non-empty: encrypted with `cipher`
    TZipCipher cipher = zcAes256;    // AES (AE-2) of that strength, or the traditional cipher
};

// Files up to this size are read and compressed whole, on a worker thread.
constexpr uint64_t kWholeFileLimit = 64ull << 20;

// True when `name` ends with one of the extensions of `list` (case-insensitive).
bool hasStoredExtension(const std::string& name, const std::string& list);

// The entry's fields that do not depend on its data: name, time, Unix origin, and
// the method (8 or 0) the data will get.
ZipEntry entryFor(const SourceFile& file, const EntrySettings& settings);

// Marks `entry` as AES-encrypted with `strength` (1, 2, 3: AES-128/192/256; method 99 in
// the headers, the real method kept in its extra record) once its real method is final.
void markAes(ZipEntry& entry, uint8_t strength);

// Marks `entry` as encrypted with the traditional cipher. Streamed (its CRC not known
// before its data), it carries a data descriptor and its check byte is its time's.
void markTraditional(ZipEntry& entry, bool streamed);
// The check byte ending the traditional cipher's header of an entry marked so.
uint8_t traditionalCheckByte(const ZipEntry& entry);

// A file read and compressed whole (and encrypted), ready to be written.
struct PreparedFile {
    uint8_t skipReason = 0xFF;       // 0xFF: ready; otherwise why the file is left out
    ZipEntry entry;
    std::vector<uint8_t> data;       // the entry's stored bytes
};

// Reads `file` whole and builds its entry. Runs on a worker thread.
PreparedFile prepareWholeFile(const SourceFile& file, const EntrySettings& settings);

// AES encryption of one entry's data as it streams (AE-2).
class EntryEncryption {
public:
    EntryEncryption(const std::string& password, uint8_t strength);
    ~EntryEncryption();
    bool ok() const;
    const std::vector<uint8_t>& header() const;
    void encrypt(uint8_t* data, std::size_t size);
    std::vector<uint8_t> finish();

private:
    std::unique_ptr<crypto::AesEncryptor> m_aes;
};

} // namespace quorvane::engine::ops
