/*
 * Defines the getters that load each codec library on first call and return its table of function
 * pointers. The macro expands the same function list that declares the table's members, so a
 * function added to the list in the header is also looked up here.
 */
#include "CodecLibraries.h"

namespace quorvane::engine::codec {

// The sonames are those of the versions the build was made against.
#define QUORVANE_LAZY_GETTER(Table, getter, soname, FUNCTIONS)                                                        \
    const Table* getter()                                                                                              \
    {                                                                                                                  \
        static const Table* const loaded = loadLibrary<Table>(soname, [](void* handle, Table& table) {               \
            bool complete = true;                                                                                      \
            FUNCTIONS(QUORVANE_LAZY_RESOLVE)                                                                           \
            return complete;                                                                                           \
        });                                                                                                            \
        return loaded;                                                                                                 \
    }

// The static local is set once, even when threads race to the first call. A null result is kept as
// well, so a library that failed to load is not tried again until the program restarts.
QUORVANE_LAZY_GETTER(Bzip2Library, bzip2Library, "libbz2.so.1.0", QUORVANE_BZIP2_FUNCTIONS)
QUORVANE_LAZY_GETTER(LzmaLibrary, lzmaLibrary, "liblzma.so.5", QUORVANE_LZMA_FUNCTIONS)
QUORVANE_LAZY_GETTER(ZstdLibrary, zstdLibrary, "libzstd.so.1", QUORVANE_ZSTD_FUNCTIONS)
#ifdef QUORVANE_HAVE_ISAL
QUORVANE_LAZY_GETTER(IsalLibrary, isalLibrary, "libisal.so.2", QUORVANE_ISAL_FUNCTIONS)
#endif

} // namespace quorvane::engine::codec
