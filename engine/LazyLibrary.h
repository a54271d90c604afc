#pragma once
// Libraries that only some archives need (the codecs of rare methods, the crypto library)
// are loaded the first time they are needed rather than at start: every linked library
// costs every command its mapping and relocation before main runs, which for a command
// on a small archive is most of its time.
//
// A library's functions are listed once in an X-macro, typed by the library's own header:
//
//   #define BZIP2_FUNCTIONS(X) X(BZ2_bzDecompressInit) X(BZ2_bzDecompress)
//   struct Bzip2Library { BZIP2_FUNCTIONS(QUORVANE_LAZY_MEMBER) };
//   const Bzip2Library* lib = loadLibrary<Bzip2Library>("libbz2.so.1.0", [](void* h, Bzip2Library& t) {
//       bool complete = true; BZIP2_FUNCTIONS(QUORVANE_LAZY_RESOLVE) return complete; });

#include <dlfcn.h>

#define QUORVANE_LAZY_MEMBER(name) decltype(&::name) name = nullptr;
#define QUORVANE_LAZY_RESOLVE(name)                                                                                    \
    table.name = reinterpret_cast<decltype(table.name)>(::dlsym(handle, #name));                                      \
    complete = complete && table.name != nullptr;

namespace quorvane::engine {

// Opens `soname` and fills a table with `resolve(handle, table)`; the table, or null when
// the library is missing or lacks a function. The library stays loaded for the life of
// the process, as a linked one would. Call it once (from a function-local static).
template <class Table, class Resolve>
const Table* loadLibrary(const char* soname, Resolve resolve)
{
    void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    static Table table;
    return resolve(handle, table) ? &table : nullptr;
}

} // namespace quorvane::engine
