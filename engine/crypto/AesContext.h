#pragma once
// WinZip AES state shared by encryption and decryption: keys derived with
// PBKDF2-HMAC-SHA1 (1000 rounds), AES in counter mode with a little-endian block
// counter starting at 1, and HMAC-SHA1 over the encrypted bytes.

#include <cstddef>
#include <cstdint>
#include <string>

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;
typedef struct evp_mac_ctx_st EVP_MAC_CTX;

namespace quorvane::engine::crypto {

struct LibCrypto;

class AesContext {
public:
    static constexpr std::size_t VerifierSize = 2;
    static constexpr std::size_t MacSize = 10;
    // Salt length for strength 1, 2 or 3; 0 for any other strength.
    static std::size_t saltSize(int strength);

    AesContext() = default;
    ~AesContext();
    AesContext(const AesContext&) = delete;
    AesContext& operator=(const AesContext&) = delete;

    // Derives the keys and the password verifier. False when the strength is
    // unknown or the crypto library fails.
    bool init(const std::string& password, const uint8_t* salt, int strength, uint8_t verifier[VerifierSize]);
    // XORs the key stream into data (the same for both directions).
    void crypt(uint8_t* data, std::size_t size);
    // Feeds encrypted bytes to the authentication code.
    void authenticate(const uint8_t* data, std::size_t size);
    // The first 10 bytes of the authentication code; false on a library failure.
    bool finish(uint8_t mac[MacSize]);

private:
    void nextKeyStream();

    const LibCrypto* m_lib = nullptr;   // set by init
    EVP_CIPHER_CTX* m_cipher = nullptr;
    EVP_MAC_CTX* m_mac = nullptr;
    uint64_t m_counter = 0;
    uint8_t m_keyStream[4096];
    std::size_t m_keyStreamPos = sizeof(m_keyStream);
};

} // namespace quorvane::engine::crypto
