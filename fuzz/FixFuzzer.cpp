// Arbitrary bytes as a damaged archive, repaired from memory (normal or aggressive Fix,
// by the last byte) into a memory-backed file. Nothing may crash, hang, leak or read out
// of bounds; a repaired archive must open again with every entry it claims, each of
// them whole, and hold no fewer entries than the reader found whole in the input.
#include "Operations.h"
#include "ZipEngine.h"
#include "ops/EntryCheck.h"
#include "read/ArchiveReader.h"

#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

using namespace quorvane::engine;

namespace {

const std::string kPassword = "password";

// An in-memory file for the output, named through /proc so the writer can open it.
const std::string& outputPath()
{
    static const std::string path = [] {
        const int fd = ::memfd_create("quorvane-fix-fuzz", MFD_CLOEXEC);
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return path;
}

// Entries as Test sees them: whole, or not checkable without the password or by this
// engine (an unknown method, an LZMA dictionary over the cap), which Fix keeps.
bool whole(TZipEngine& engine, read::ArchiveReader& reader, std::size_t i)
{
    const ZipEntry& e = reader.entries()[i];
    if (e.diskStart != 0 || !reader.localNameMatches(e))
        return false;
    const ops::CheckOutcome outcome = ops::checkEntry(engine, reader, i, kPassword, false);
    return outcome.good || outcome.reason == zsrBadPassword || unreadableHere(outcome.reason);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    TZipEngine engine;
    engine.Password = kPassword;
    const bool aggressive = data[size - 1] & 1;
    const int rc = ops::fixArchiveImage(engine, aggressive, data, size - 1, outputPath());
    if (rc != ZR_OK)
        return 0;
    read::ArchiveReader out;
    if (out.open(outputPath()) != ZR_OK)
        __builtin_trap();   // Fix wrote an archive that does not open
    if (static_cast<int>(out.entries().size()) != engine.LastFixSummary().Kept)
        __builtin_trap();
    for (std::size_t i = 0; i < out.entries().size(); ++i)
        if (!whole(engine, out, i))
            __builtin_trap();   // Fix wrote an entry that fails Test
    read::ArchiveReader in;
    if (in.openMemory(data, size - 1) == ZR_OK) {
        std::size_t readable = 0;
        for (std::size_t i = 0; i < in.entries().size(); ++i)
            readable += whole(engine, in, i);
        if (readable > out.entries().size())
            __builtin_trap();   // Fix wrote fewer entries than could be read
    }
    return 0;
}
