#include "LibCrypto.h"

namespace quorvane::engine::crypto {

const LibCrypto* libCrypto()
{
    // The soname the build was made against (OpenSSL 3 keeps its ABI within a major version).
    static const LibCrypto* const table = loadLibrary<LibCrypto>("libcrypto.so.3", [](void* handle, LibCrypto& table) {
        bool complete = true;
        QUORVANE_CRYPTO_FUNCTIONS(QUORVANE_LAZY_RESOLVE)
        return complete;
    });
    return table;
}

void cleanse(void* data, std::size_t size)
{
    auto* p = static_cast<volatile unsigned char*>(data);
    while (size--)
        *p++ = 0;
}

} // namespace quorvane::engine::crypto
