/*
 * Derives a cipher key, an authentication key and a password verifier from one password and salt,
 * then keeps a key stream and a running HMAC. init() must succeed before crypt(), authenticate()
 * or finish() is called. crypt() continues the key stream where the last call stopped and refills
 * it through nextKeyStream(). It does not touch the HMAC, so the caller has to order the two calls
 * such that authenticate() sees the encrypted bytes.
 */
#include "AesContext.h"

#include "LibCrypto.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace quorvane::engine::crypto {

namespace {
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// Fuzzing builds only: one round of key derivation, so that inputs with AES entries run
// thousands of times a second. Such a build never reads real archives.
constexpr int Iterations = 1;
#else
constexpr int Iterations = 1000;
#endif
constexpr std::size_t BlockSize = 16;

const EVP_CIPHER* cipherFor(const LibCrypto& lib, int strength)
{
    switch (strength) {
    case 1:
        return lib.EVP_aes_128_ecb();
    case 2:
        return lib.EVP_aes_192_ecb();
    case 3:
        return lib.EVP_aes_256_ecb();
    default:
        return nullptr;
    }
}
} // namespace

std::size_t AesContext::saltSize(int strength)
{
    // Strengths 1, 2 and 3 give 8, 12 and 16 bytes, half the AES key size, which init() relies on.
    return strength >= 1 && strength <= 3 ? static_cast<std::size_t>(4 + 4 * strength) : 0;
}

AesContext::~AesContext()
{
    // init() sets m_lib before it creates the contexts, so a null m_lib means there is nothing to
    // free.
    if (m_lib) {
        m_lib->EVP_CIPHER_CTX_free(m_cipher);
        m_lib->EVP_MAC_CTX_free(m_mac);
    }
    cleanse(m_keyStream, sizeof(m_keyStream));
}

bool AesContext::init(const std::string& password, const uint8_t* salt, int strength, uint8_t verifier[VerifierSize])
{
    m_lib = libCrypto();
    if (!m_lib)
        return false;
    const LibCrypto& lib = *m_lib;
    const EVP_CIPHER* cipher = cipherFor(lib, strength);
    if (!cipher)
        return false;
    const std::size_t keySize = saltSize(strength) * 2;
    // For strength 3 this is 66 bytes: 0..31 the AES key, 32..63 the HMAC key, 64..65 the
    // verifier.
    std::vector<uint8_t> derived(keySize * 2 + VerifierSize);
    if (lib.PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, static_cast<int>(saltSize(strength)),
                          Iterations, lib.EVP_sha1(), static_cast<int>(derived.size()), derived.data()) != 1)
        return false;
    std::memcpy(verifier, derived.data() + 2 * keySize, VerifierSize);

    // Counter mode is built on ECB because the format's counter is little-endian,
    // which OpenSSL's own CTR mode (big-endian) cannot produce.
    m_cipher = lib.EVP_CIPHER_CTX_new();
    bool ok = m_cipher && lib.EVP_EncryptInit_ex(m_cipher, cipher, nullptr, derived.data(), nullptr) == 1 &&
              lib.EVP_CIPHER_CTX_set_padding(m_cipher, 0) == 1;
    if (ok) {
        EVP_MAC* mac = lib.EVP_MAC_fetch(nullptr, "HMAC", nullptr);
        m_mac = mac ? lib.EVP_MAC_CTX_new(mac) : nullptr;
        // The MAC context holds its own reference to mac, so this one can go.
        lib.EVP_MAC_free(mac);
        char digest[] = "SHA1";
        // The parameter points at digest, which must therefore outlive the EVP_MAC_init call.
        const OSSL_PARAM params[] = {lib.OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                     lib.OSSL_PARAM_construct_end()};
        ok = m_mac && lib.EVP_MAC_init(m_mac, derived.data() + keySize, keySize, params) == 1;
    }
    cleanse(derived.data(), derived.size());
    return ok;
}

void AesContext::nextKeyStream()
{
    uint8_t counters[sizeof(m_keyStream)] = {};
    for (std::size_t block = 0; block < sizeof(m_keyStream) / BlockSize; ++block) {
        // Block 1 is stored as 01 00 and so on, block 256 as 00 01: low byte first.
        uint64_t c = ++m_counter;
        for (std::size_t i = 0; i < 8; ++i, c >>= 8)
            counters[block * BlockSize + i] = static_cast<uint8_t>(c);
    }
    int outLen = 0;
    m_lib->EVP_EncryptUpdate(m_cipher, m_keyStream, &outLen, counters, sizeof(counters));
    m_keyStreamPos = 0;
}

void AesContext::crypt(uint8_t* data, std::size_t size)
{
    while (size > 0) {
        // The position starts at the buffer's end, so the first call generates. A first call of
        // 5000 bytes uses 4096, refills and stops at 904, where the next call continues.
        if (m_keyStreamPos == sizeof(m_keyStream))
            nextKeyStream();
        const std::size_t n = std::min(size, sizeof(m_keyStream) - m_keyStreamPos);
        const uint8_t* k = m_keyStream + m_keyStreamPos;
        for (std::size_t i = 0; i < n; ++i)
            data[i] ^= k[i];
        data += n;
        size -= n;
        m_keyStreamPos += n;
    }
}

void AesContext::authenticate(const uint8_t* data, std::size_t size)
{
    m_lib->EVP_MAC_update(m_mac, data, size);
}

bool AesContext::finish(uint8_t mac[MacSize])
{
    uint8_t full[EVP_MAX_MD_SIZE];
    std::size_t length = 0;
    // HMAC-SHA1 yields 20 bytes, of which the first 10 are kept.
    if (m_lib->EVP_MAC_final(m_mac, full, &length, sizeof(full)) != 1 || length < MacSize)
        return false;
    std::memcpy(mac, full, MacSize);
    return true;
}

} // namespace quorvane::engine::crypto
