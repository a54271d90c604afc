#pragma once
// One entry of an archive's central directory, as the reader found it and the writer
// writes it. Every size and offset is 64-bit (ZIP64 values already applied).

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane::engine {

struct ZipEntry {
    std::string name;            // UTF-8, "/" between folders (stored "\" turned into "/")
    std::string rawName;         // the name's bytes as stored; empty when they are the name (see storedName)
    std::string comment;         // UTF-8
    uint16_t versionMadeBy = 0;
    uint16_t versionNeeded = 0;
    uint16_t flags = 0;          // general-purpose bit flags
    uint16_t method = 0;         // compression method as stored (99 for AES: see aes*)
    uint16_t dosTime = 0;
    uint16_t dosDate = 0;
    int64_t mtime = 0;           // Unix seconds: extended timestamp when present, else the DOS time as local time
    uint32_t crc32 = 0;
    uint64_t compressedSize = 0;
    uint64_t uncompressedSize = 0;
    uint32_t diskStart = 0;      // volume of the local header (0-based)
    uint64_t localHeaderOffset = 0;  // offset of the local header within that volume
    uint16_t internalAttributes = 0;
    uint32_t externalAttributes = 0;
    std::vector<uint8_t> centralExtra;  // extra field of the central record, as stored

    // WinZip AES (method 99 in the headers): strength 1/2/3 = AES-128/192/256,
    // vendor version 1 (AE-1) or 2 (AE-2), and the real method behind it.
    uint8_t aesStrength = 0;
    uint16_t aesVersion = 0;
    uint16_t actualMethod = 0;

    // The name is stored in a code page (no UTF-8 flag, no Unicode path field, and not
    // the UTF-8 of a Unix tool): `name` is rawName read in the archive's name encoding.
    bool codePageName = false;
    // The stored name holds a NUL byte: `name` is what comes before it (as other tools
    // read it; no file name can hold the byte), rawName the whole.
    bool nameCutAtNul = false;

    // The name's bytes as stored. The reader keeps a second copy in rawName only when
    // they differ from the name: most names are ASCII or UTF-8 and need none.
    const std::string& storedName() const { return rawName.empty() ? name : rawName; }
    bool encrypted() const { return (flags & 0x0001) != 0; }
    bool hasDataDescriptor() const { return (flags & 0x0008) != 0; }
    bool isDirectory() const { return !name.empty() && name.back() == '/'; }
    bool madeOnUnix() const { return (versionMadeBy >> 8) == 3; }
    uint32_t unixMode() const { return madeOnUnix() ? (externalAttributes >> 16) : 0; }
    bool isSymlink() const { return madeOnUnix() && (unixMode() & 0170000) == 0120000; }
};

} // namespace quorvane::engine
