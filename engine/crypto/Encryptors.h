#pragma once
// Encryption of new entries: WinZip AES-256 (AE-2) and, for completeness of the
// round trips, the traditional cipher.

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane::engine::crypto {

// Encrypts a stream of compressed data chunk by chunk.
class AesEncryptor {
public:
    // strength 1, 2 or 3 (AES-128/192/256). Generates a random salt.
    AesEncryptor(const std::string& password, int strength = 3);
    ~AesEncryptor();
    AesEncryptor(const AesEncryptor&) = delete;
    AesEncryptor& operator=(const AesEncryptor&) = delete;

    // Salt followed by the 2-byte password verifier: written before the data.
    const std::vector<uint8_t>& header() const { return m_header; }
    // Encrypts in place; may be called any number of times, in order.
    void encrypt(uint8_t* data, std::size_t size);
    // The 10-byte authentication code written after the data.
    std::vector<uint8_t> finish();
    bool ok() const { return m_ok; }

private:
    struct State;
    State* m_state;
    std::vector<uint8_t> m_header;
    bool m_ok = false;
};

// The traditional cipher: the 12-byte header (random bytes ending in `checkByte`) and
// in-place encryption of what follows.
class TraditionalEncryptor {
public:
    TraditionalEncryptor(const std::string& password, uint8_t checkByte);
    const std::vector<uint8_t>& header() const { return m_header; }
    void encrypt(uint8_t* data, std::size_t size);

private:
    uint32_t m_keys[3];
    std::vector<uint8_t> m_header;
};

} // namespace quorvane::engine::crypto
