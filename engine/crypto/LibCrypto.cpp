#include "LibCrypto.h"

#include <dlfcn.h>

namespace quorvane::engine::crypto {

namespace {

// The soname the build was made against (OpenSSL 3 keeps its ABI within a major version).
constexpr const char* kSoname = "libcrypto.so.3";

LibCrypto* load()
{
    void* handle = ::dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    static LibCrypto table;
    bool complete = true;
#define QUORVANE_CRYPTO_RESOLVE(name)                                                                                  \
    table.name = reinterpret_cast<decltype(table.name)>(::dlsym(handle, #name));                                      \
    complete = complete && table.name != nullptr;
    QUORVANE_CRYPTO_FUNCTIONS(QUORVANE_CRYPTO_RESOLVE)
#undef QUORVANE_CRYPTO_RESOLVE
    // The library stays loaded for the life of the process, as a linked one would.
    return complete ? &table : nullptr;
}

} // namespace

const LibCrypto* libCrypto()
{
    static const LibCrypto* const table = load();
    return table;
}

void cleanse(void* data, std::size_t size)
{
    auto* p = static_cast<volatile unsigned char*>(data);
    while (size--)
        *p++ = 0;
}

} // namespace quorvane::engine::crypto
