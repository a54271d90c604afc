#pragma once
// Decrypts the data of a traditionally encrypted entry after its 12-byte header.

#include "ByteSource.h"
#include "TraditionalCipher.h"

namespace quorvane::engine::crypto {

class TraditionalDecryptor final : public ByteSource {
public:
    // `cipher` has already consumed the header; `dataSize` bytes follow it in `raw`.
    TraditionalDecryptor(ByteSourcePtr raw, uint64_t dataSize, const TraditionalCipher& cipher);
    int64_t read(uint8_t* buf, std::size_t n) override;

private:
    ByteSourcePtr m_raw;
    uint64_t m_left;
    TraditionalCipher m_cipher;
};

} // namespace quorvane::engine::crypto
