// Arbitrary bytes as an archive, read from memory: open, list every entry's details, and
// decode and check every entry (with a password, so the ciphers run too), as List and
// Test do. Nothing may crash, hang, leak or read out of bounds.
#include "ZipEngine.h"
#include "ops/EntryCheck.h"
#include "ops/ReadCommon.h"
#include "read/ArchiveReader.h"

#include <cstdint>

using namespace quorvane::engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    read::ArchiveReader reader;
    if (reader.openMemory(data, size) != ZR_OK)
        return 0;
    TZipEngine engine;
    const std::string password = "password";
    for (std::size_t i = 0; i < reader.entries().size(); ++i) {
        const TZipFileStats stats = ops::statsOf(reader.entries()[i]);
        if (stats.UncompressedSize < 0 || stats.CompressedSize < 0)
            __builtin_trap();   // sizes are never shown negative
        ops::checkEntry(engine, reader, i, password, false);
    }
    return 0;
}
