// Arbitrary bytes as a damaged archive, repaired from memory (normal or aggressive Fix,
// by the last byte) into a memory-backed file. Nothing may crash, hang, leak or read out
// of bounds; a repaired archive must open again with every entry it claims.
#include "Operations.h"
#include "ZipEngine.h"
#include "read/ArchiveReader.h"

#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

using namespace quorvane::engine;

namespace {

// An in-memory file for the output, named through /proc so the writer can open it.
const std::string& outputPath()
{
    static const std::string path = [] {
        const int fd = ::memfd_create("quorvane-fix-fuzz", MFD_CLOEXEC);
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    TZipEngine engine;
    engine.Password = "password";
    const bool aggressive = data[size - 1] & 1;
    const int rc = ops::fixArchiveImage(engine, aggressive, data, size - 1, outputPath());
    if (rc != ZR_OK)
        return 0;
    read::ArchiveReader reader;
    if (reader.open(outputPath()) != ZR_OK)
        __builtin_trap();   // Fix wrote an archive that does not open
    if (static_cast<int>(reader.entries().size()) != engine.LastFixSummary().Kept)
        __builtin_trap();
    return 0;
}
