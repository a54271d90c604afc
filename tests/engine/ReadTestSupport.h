#pragma once
// Helpers for the reading side's tests: an engine whose events are recorded, and
// archives written at test time by Python's zipfile (for names and layouts that the
// command-line tools will not produce).

#include "TestSupport.h"
#include "ZipEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quorvane::test {

struct RecordingEngine {
    engine::TZipEngine engine;
    std::vector<engine::TZipFileStats> listed, tested, extracted;
    std::vector<std::pair<std::string, int>> skipped;
    std::vector<std::string> fixed;
    std::vector<int> newdisks;

    RecordingEngine()
    {
        using engine::TZipEngine;
        using engine::TZipFileStats;
        engine.OnListing = [this](TZipEngine&, const TZipFileStats& s) { listed.push_back(s); };
        engine.OnTesting = [this](TZipEngine&, const TZipFileStats& s) { tested.push_back(s); };
        engine.OnExtracting = [this](TZipEngine&, const TZipFileStats& s) { extracted.push_back(s); };
        engine.OnSkippingFile = [this](TZipEngine&, const engine::TZipSkipping& s) {
            skipped.emplace_back(s.FileName, s.Reason);
        };
        engine.OnFixing = [this](TZipEngine&, const std::string& n) { fixed.push_back(n); };
        engine.OnNewdisk = [this](TZipEngine&, int d) { newdisks.push_back(d); };
    }
    int skipReasonOf(const std::string& name) const
    {
        for (const auto& [n, r] : skipped)
            if (n == name)
                return r;
        return -1;
    }
};

// Python prelude for hand-made archives: build(entries, comment) returns the bytes of a
// stored archive whose entries are dicts with "name" (bytes), "data" (bytes) and
// optionally "flags", "mode" (Unix mode, made on Unix), "offset" (a forged local header
// offset), "usize" (a forged size).
constexpr const char* kPythonBuilder = R"PY(
import zlib
def build(entries, comment=b''):
    body = b''; central = b''
    for e in entries:
        name = e['name']; data = e['data']; flags = e.get('flags', 0)
        crc = zlib.crc32(data); usize = e.get('usize', len(data))
        off = len(body)
        body += struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, flags, 0, 0, 0x4821, crc, len(data), usize, len(name), 0) + name + data
        made = (3 << 8 | 20) if 'mode' in e else 20
        ext = (e['mode'] << 16) if 'mode' in e else 0
        central += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, made, 20, flags, 0, 0, 0x4821, crc, len(data), usize,
                               len(name), 0, 0, 0, 0, ext, e.get('offset', off)) + name
    end = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, len(entries), len(entries), len(central), len(body), len(comment))
    return body + central + end + comment
)PY";

// Runs a Python 3 script with `path` as sys.argv[1]; the script writes the archive.
inline void pythonZip(const fs::path& path, const std::string& script)
{
    const fs::path scriptFile = path.string() + ".py";
    writeFile(scriptFile, std::string("import sys, zipfile, struct\np = sys.argv[1]\n") + kPythonBuilder + script);
    const CommandResult r = run("python3 " + shellQuote(scriptFile.string()) + " " + shellQuote(path.string()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

#define REQUIRE_TOOL(tool)                                   \
    do {                                                     \
        if (!::quorvane::test::haveTool(tool))               \
            GTEST_SKIP() << tool << " is not installed";     \
    } while (0)

} // namespace quorvane::test
