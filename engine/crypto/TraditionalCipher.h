#pragma once
// The traditional PKWARE stream cipher: three 32-bit keys driven by the plain text.

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvane::engine::crypto {

class TraditionalCipher {
public:
    explicit TraditionalCipher(const std::string& password);
    // Works on keys held elsewhere (three words), starting from the password.
    static void initKeys(uint32_t keys[3], const std::string& password);
    static void updateKeys(uint32_t keys[3], uint8_t plain);
    static uint8_t streamByte(const uint32_t keys[3]);
    static void encrypt(uint32_t keys[3], uint8_t* data, std::size_t size);
    static void decrypt(uint32_t keys[3], uint8_t* data, std::size_t size);

    void encrypt(uint8_t* data, std::size_t size) { encrypt(m_keys, data, size); }
    void decrypt(uint8_t* data, std::size_t size) { decrypt(m_keys, data, size); }

private:
    uint32_t m_keys[3];
};

} // namespace quorvane::engine::crypto
