#pragma once
// The libraries of the rarer methods (bzip2, LZMA and XZ, zstd) and ISA-L's inflater, loaded when
// an entry first needs them (see LazyLibrary.h). Each getter returns null when its library
// cannot be loaded: the method then counts as one the engine cannot read, and large
// deflate entries go to zlib.

#include "LazyLibrary.h"

#include <bzlib.h>
#include <lzma.h>
#include <zstd.h>
#include <zstd_errors.h>
#ifdef QUORVANE_HAVE_ISAL
#include <isa-l/igzip_lib.h>
#endif

namespace quorvane::engine::codec {

#define QUORVANE_BZIP2_FUNCTIONS(X) X(BZ2_bzDecompressInit) X(BZ2_bzDecompress) X(BZ2_bzDecompressEnd)
struct Bzip2Library {
    QUORVANE_BZIP2_FUNCTIONS(QUORVANE_LAZY_MEMBER)
};
const Bzip2Library* bzip2Library();

#define QUORVANE_LZMA_FUNCTIONS(X)                                                                                     \
    X(lzma_properties_decode) X(lzma_raw_decoder) X(lzma_stream_decoder) X(lzma_code) X(lzma_end)
struct LzmaLibrary {
    QUORVANE_LZMA_FUNCTIONS(QUORVANE_LAZY_MEMBER)
};
const LzmaLibrary* lzmaLibrary();

#define QUORVANE_ZSTD_FUNCTIONS(X)                                                                                     \
    X(ZSTD_createDStream)                                                                                              \
    X(ZSTD_freeDStream)                                                                                                \
    X(ZSTD_DCtx_setParameter)                                                                                          \
    X(ZSTD_decompressStream)                                                                                           \
    X(ZSTD_isError)                                                                                                    \
    X(ZSTD_getErrorCode)
struct ZstdLibrary {
    QUORVANE_ZSTD_FUNCTIONS(QUORVANE_LAZY_MEMBER)
};
const ZstdLibrary* zstdLibrary();

#ifdef QUORVANE_HAVE_ISAL
#define QUORVANE_ISAL_FUNCTIONS(X) X(isal_inflate_init) X(isal_inflate)
struct IsalLibrary {
    QUORVANE_ISAL_FUNCTIONS(QUORVANE_LAZY_MEMBER)
};
const IsalLibrary* isalLibrary();
#endif

} // namespace quorvane::engine::codec
