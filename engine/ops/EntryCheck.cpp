/*
 * Decodes an entry to its end, drops the content and reports the result as a CheckOutcome.
 * checkEntry turns down overlapping entries before checkData picks whole or streamed reading by
 * the stated size. After a failed check, readableByLocalHeader decodes again with the local
 * header's values and replaces the outcome only if that succeeds.
 */
#include "EntryCheck.h"

#include "ReadCommon.h"
#include "read/EntryReader.h"

#include <memory>
#include <string>

namespace quorvane::engine::ops {

CheckOutcome checkEntry(TZipEngine& engine, read::ArchiveReader& reader, std::size_t index, const std::string& password,
                        bool progress)
{
    const ZipEntry& entry = reader.entries()[index];
    if (reader.overlapsAnother(index)) {
        CheckOutcome out;
        out.reason = zsrCorrupt;
        return out;
    }
    return checkData(engine, reader, entry, password, progress);
}

CheckOutcome checkData(TZipEngine& engine, read::ArchiveReader& reader, const ZipEntry& entry, const std::string& password,
                       bool progress)
{
    CheckOutcome out;
    TZipSkipReason why = zsrCorrupt;
    // Entries up to the limit raise no OnStatus and reach no checkAbort call here; the streamed
    // path below does both between pieces.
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
    // Outside 0 to 100, so the first piece raises OnStatus even at 0 percent.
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
        // The size is above kWholeEntryLimit here, so it cannot be zero. In a 400 MiB entry, 3 MiB
        // gives 300 / 400 = 0 and 4 MiB gives 1; the event is raised only when the whole number
        // changes.
        const auto percent = static_cast<uint8_t>(stream->produced() * 100 / entry.uncompressedSize);
        if (progress && percent != lastPercent) {
            lastPercent = percent;
            status.PercentDone = percent;
            engine.raiseStats(engine.OnStatus, status);
        }
        // Comes after the event, so an abort requested in its handler is seen before the next
        // piece is read.
        if (engine.checkAbort()) {
            out.stop = ZR_ABORTED;
            return out;
        }
    }
    out.good = true;
    return out;
}

std::optional<ZipEntry> readableByLocalHeader(TZipEngine& engine, read::ArchiveReader& reader, std::size_t index,
                                              const std::string& password, CheckOutcome& outcome)
{
    // Only failures that a wrong method or size in the directory could explain get a second try.
    // Overlap is tested again because checkEntry reports it as zsrCorrupt too, and checkData would
    // not notice it.
    if (outcome.good || outcome.stop ||
        (outcome.reason != zsrCorrupt && outcome.reason != zsrBadCrc && outcome.reason != zsrUnknownMethod) ||
        reader.overlapsAnother(index))
        return std::nullopt;
    const ZipEntry& record = reader.entries()[index];
    std::optional<ZipEntry> local = reader.localAccount(record);
    if (!local)
        return std::nullopt;
    // No progress this time: the percentages would start over for the same entry.
    const CheckOutcome second = checkData(engine, reader, *local, password, false);
    if (!second.good)
        return std::nullopt;
    outcome = second;
    std::string says, header;
    const auto differs = [&](const char* what, uint64_t a, uint64_t b) {
        if (a == b)
            return;
        // `a` is the directory's value, `b` the local header's. Method 0 against 8 with equal
        // sizes gives "method 0" and "method 8", without a comma.
        says += std::string(says.empty() ? "" : ", ") + what + " " + std::to_string(a);
        header += std::string(header.empty() ? "" : ", ") + what + " " + std::to_string(b);
    };
    differs("method", record.method, local->method);
    differs("packed size", record.compressedSize, local->compressedSize);
    differs("size", record.uncompressedSize, local->uncompressedSize);
    engine.addWarning(record.name + ": the directory says " + says + ", the local header and the data say " + header +
                      "; read by the local header (Fix writes it right)");
    // The reader's own record stays as it was, so the caller must go on with this entry to read
    // the data.
    return local;
}

} // namespace quorvane::engine::ops
