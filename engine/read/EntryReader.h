#pragma once
// EntryReader: the decoded content of one entry, as a stream whose end is checked: the
// byte count must equal the declared size and the CRC-32 the stored one (AE-2 entries
// carry no CRC; their data is authenticated by the decryptor instead). A failing read
// returns -1 and failure() names the skip reason.

#include "ByteSource.h"
#include "ZipTypes.h"

#include <cstdint>

namespace quorvane::engine::read {

class EntryReader : public ByteSource {
public:
    // `decoded` is the decoder's output; `checkCrc` false for AE-2 entries.
    EntryReader(ByteSourcePtr decoded, uint64_t declaredSize, uint32_t expectedCrc, bool checkCrc);

    int64_t read(uint8_t* buf, std::size_t n) override;

    // Why the last read failed: zsrBadCrc, zsrCorrupt (malformed data, or more or fewer
    // bytes than declared), zsrBadPassword (no password check passed; an AES code that fails after the
    // verifier matched is zsrBadCrc), zsrUnknownMethod,
    // zsrCannotOpen (the archive could not be read).
    TZipSkipReason failure() const { return m_failure; }
    uint64_t produced() const { return m_produced; }
    uint64_t declaredSize() const { return m_declared; }

private:
    int64_t failWith(TZipSkipReason reason, StreamError e);

    ByteSourcePtr m_decoded;
    uint64_t m_declared;
    uint32_t m_expectedCrc;
    bool m_checkCrc;
    uint64_t m_produced = 0;
    uint32_t m_crc = 0;
    bool m_done = false;
    TZipSkipReason m_failure = zsrCorrupt;
};

// Maps a stream error of the decoding chain to the skip reason reported for it.
TZipSkipReason skipReasonFor(StreamError error);

} // namespace quorvane::engine::read
