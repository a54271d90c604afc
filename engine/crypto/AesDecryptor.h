#pragma once
// Decrypts and authenticates the data of a WinZip AES entry.

#include "AesContext.h"
#include "ByteSource.h"

#include <memory>

namespace quorvane::engine::crypto {

class AesDecryptor final : public ByteSource {
public:
    // `context` is initialised; `raw` is positioned after the verifier and holds
    // `dataSize` encrypted bytes followed by the 10-byte authentication code.
    AesDecryptor(ByteSourcePtr raw, uint64_t dataSize, std::unique_ptr<AesContext> context);
    int64_t read(uint8_t* buf, std::size_t n) override;

private:
    int64_t checkAuthentication();

    ByteSourcePtr m_raw;
    uint64_t m_left;
    std::unique_ptr<AesContext> m_context;
    bool m_checked = false;
};

} // namespace quorvane::engine::crypto
