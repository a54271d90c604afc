/*
 * Passes decoded bytes to the caller while counting them and extending a CRC-32. A short count or
 * wrong checksum shows only when the source returns 0, so a caller must read on to 0 or -1 before
 * relying on the content. A failure is kept as a skip reason beside the stream error.
 */
#include "EntryReader.h"

#include <libdeflate.h>

namespace quorvane::engine::read {

TZipSkipReason skipReasonFor(StreamError error)
{
    switch (error) {
    case StreamError::BadPassword:
        return zsrBadPassword;
    case StreamError::Damaged:
        return zsrBadCrc;   // like a CRC error: the data was changed
    case StreamError::Unsupported:
        return zsrUnknownMethod;
    case StreamError::DictionaryTooLarge:
        return zsrDictionaryTooLarge;
    case StreamError::Io:
        return zsrCannotOpen;
    default:
        return zsrCorrupt;
    }
}

EntryReader::EntryReader(ByteSourcePtr decoded, uint64_t declaredSize, uint32_t expectedCrc, bool checkCrc)
    : m_decoded(std::move(decoded)), m_declared(declaredSize), m_expectedCrc(expectedCrc), m_checkCrc(checkCrc)
{
}

int64_t EntryReader::failWith(TZipSkipReason reason, StreamError e)
{
    m_failure = reason;
    return fail(e);
}

int64_t EntryReader::read(uint8_t* buf, std::size_t n)
{
    if (m_error != StreamError::None)
        return -1;
    // An empty request returns 0 without asking the source, so that 0 does not mean the checks
    // have run.
    if (m_done || n == 0)
        return 0;
    const int64_t got = m_decoded->read(buf, n);
    if (got < 0)
        return failWith(skipReasonFor(m_decoded->error()), m_decoded->error());
    if (got == 0) {
        m_done = true;
        if (m_produced != m_declared)
            return failWith(zsrCorrupt, StreamError::Corrupt);
        if (m_checkCrc && m_crc != m_expectedCrc)
            return failWith(zsrBadCrc, StreamError::Corrupt);
        return 0;
    }
    // Output past the declared size is cut there and reported.
    if (static_cast<uint64_t>(got) > m_declared - m_produced)
        return failWith(zsrCorrupt, StreamError::Corrupt);
    m_crc = libdeflate_crc32(m_crc, buf, static_cast<std::size_t>(got));
    // Stays at or below m_declared, so the subtraction above cannot wrap: with 100 declared and 90
    // produced, a read of 10 passes and 11 fails.
    m_produced += static_cast<uint64_t>(got);
    return got;
}

} // namespace quorvane::engine::read
