// Arbitrary bytes as an archive: open, list, test (with a password, so the ciphers run
// too) and count. Nothing may crash, hang, leak or read out of bounds.
#include "ZipEngine.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

const std::string& scratchPath()
{
    static const std::string path = "/tmp/quorvane-fuzz-" + std::to_string(::getpid()) + ".zip";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = scratchPath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    quorvane::engine::TZipEngine engine;
    engine.ZipFileName = path;
    engine.Password = "password";
    std::size_t listed = 0;
    engine.OnListing = [&](quorvane::engine::TZipEngine&, const quorvane::engine::TZipFileStats&) { ++listed; };
    engine.List();
    engine.Test();
    engine.GetEntryCount();
    quorvane::engine::TZipFileStats stats;
    engine.GetEntryStats(0, stats);
    engine.GetArchiveComment();
    return 0;
}
