#include "EntryCheck.h"

#include "ReadCommon.h"
#include "read/EntryReader.h"

#include <memory>

namespace quorvane::engine::ops {

CheckOutcome checkEntry(TZipEngine& engine, read::ArchiveReader& reader, std::size_t index, const std::string& password,
                        bool progress)
{
    CheckOutcome out;
    const ZipEntry& entry = reader.entries()[index];
    if (reader.overlapsAnother(index)) {
        out.reason = zsrCorrupt;
        return out;
    }
    TZipSkipReason why = zsrCorrupt;
    if (entry.uncompressedSize <= kWholeEntryLimit) {
        std::vector<uint8_t> content;
        out.good = reader.readWhole(entry, password, content, why);
        out.reason = why;
        out.stop = reader.operationStopper();
        return out;
    }
    auto stream = reader.openEntry(entry, password, why);
    if (!stream) {
        out.reason = why;
        out.stop = reader.operationStopper();
        return out;
    }
    constexpr std::size_t kChunk = 1 << 20;
    auto buffer = std::make_unique<uint8_t[]>(kChunk);
    TZipFileStats status;
    status.FileName = entry.name;
    uint8_t lastPercent = 255;
    for (;;) {
        const int64_t got = stream->read(buffer.get(), kChunk);
        if (got < 0) {
            out.reason = stream->failure();
            out.stop = reader.operationStopper();
            return out;
        }
        if (got == 0)
            break;
        const auto percent = static_cast<uint8_t>(stream->produced() * 100 / entry.uncompressedSize);
        if (progress && percent != lastPercent) {
            lastPercent = percent;
            status.PercentDone = percent;
            engine.raiseStats(engine.OnStatus, status);
        }
        if (engine.checkAbort()) {
            out.stop = ZR_ABORTED;
            return out;
        }
    }
    out.good = true;
    return out;
}

} // namespace quorvane::engine::ops
