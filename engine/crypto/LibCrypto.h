#pragma once
// libcrypto, loaded the first time encryption is used (see LazyLibrary.h): mapping and
// relocating it costs more than all the rest of a command's start-up together, and most
// commands never encrypt or decrypt.

#include "LazyLibrary.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>

namespace quorvane::engine::crypto {

struct LibCrypto {
#define QUORVANE_CRYPTO_FUNCTIONS(X)                                                                                   \
    X(CRYPTO_memcmp)                                                                                                   \
    X(EVP_CIPHER_CTX_free)                                                                                             \
    X(EVP_CIPHER_CTX_new)                                                                                              \
    X(EVP_CIPHER_CTX_set_padding)                                                                                      \
    X(EVP_EncryptInit_ex)                                                                                              \
    X(EVP_EncryptUpdate)                                                                                               \
    X(EVP_MAC_CTX_free)                                                                                                \
    X(EVP_MAC_CTX_new)                                                                                                 \
    X(EVP_MAC_fetch)                                                                                                   \
    X(EVP_MAC_final)                                                                                                   \
    X(EVP_MAC_free)                                                                                                    \
    X(EVP_MAC_init)                                                                                                    \
    X(EVP_MAC_update)                                                                                                  \
    X(EVP_aes_128_ecb)                                                                                                 \
    X(EVP_aes_192_ecb)                                                                                                 \
    X(EVP_aes_256_ecb)                                                                                                 \
    X(EVP_sha1)                                                                                                        \
    X(OPENSSL_cleanse)                                                                                                 \
    X(OSSL_PARAM_construct_end)                                                                                        \
    X(OSSL_PARAM_construct_utf8_string)                                                                                \
    X(PKCS5_PBKDF2_HMAC)                                                                                               \
    X(RAND_bytes)
    QUORVANE_CRYPTO_FUNCTIONS(QUORVANE_LAZY_MEMBER)
};

// The table, loading libcrypto on the first call (thread-safe); null when it cannot be
// loaded or lacks a function, which callers treat as the encryption failing.
const LibCrypto* libCrypto();

// Overwrites `size` bytes at `data` in a way the compiler keeps, whether or not
// libcrypto was ever loaded.
void cleanse(void* data, std::size_t size);

} // namespace quorvane::engine::crypto
