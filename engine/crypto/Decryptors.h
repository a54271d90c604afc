#pragma once
// Decryption of entry data: the traditional PKWARE cipher and WinZip AES (AE-1/AE-2,
// 128/192/256 bits).

#include "ByteSource.h"

#include <cstdint>
#include <string>

namespace quorvane::engine::crypto {

// Traditional encryption: `raw` starts with the 12-byte encryption header and holds
// `rawSize` bytes in all. `checkByte` is the high byte of the CRC, or of the DOS time
// when the entry has a data descriptor. Returns nullptr when the password does not
// pass the header check.
ByteSourcePtr makeTraditionalDecryptor(ByteSourcePtr raw, uint64_t rawSize, const std::string& password,
                                       uint8_t checkByte);

// WinZip AES: `raw` holds salt, 2-byte verifier, the encrypted data and the 10-byte
// authentication code, `rawSize` bytes in all. `strength` 1, 2 or 3. Returns nullptr
// when the password verifier does not match. The returned stream fails with
// Damaged at its end when the authentication code does not match.
ByteSourcePtr makeAesDecryptor(ByteSourcePtr raw, uint64_t rawSize, const std::string& password, int strength);

} // namespace quorvane::engine::crypto
