#include "EntrySort.h"

#include <algorithm>

namespace quorvane {

void RadixSortStable(TSortItem* items, TSortItem* spare, std::size_t n)
{
    if (n < 2)
        return;
    if (n <= 32) {
        // Few items: insertion sort, stable as well.
        for (std::size_t i = 1; i < n; ++i) {
            const TSortItem item = items[i];
            std::size_t j = i;
            for (; j > 0 && items[j - 1].key > item.key; --j)
                items[j] = items[j - 1];
            items[j] = item;
        }
        return;
    }
    // One pass counts all eight bytes; a byte that is the same in every key needs no pass.
    std::size_t counts[8 * 256] = {};
    for (std::size_t i = 0; i < n; ++i) {
        const uint64_t key = items[i].key;
        for (int b = 0; b < 8; ++b)
            ++counts[std::size_t(b) * 256 + ((key >> (8 * b)) & 0xff)];
    }
    TSortItem* from = items;
    TSortItem* to = spare;
    for (int b = 0; b < 8; ++b) {   // least significant byte first
        std::size_t* const count = counts + std::size_t(b) * 256;
        if (std::any_of(count, count + 256, [n](std::size_t c) { return c == n; }))
            continue;
        std::size_t at = 0;
        for (int v = 0; v < 256; ++v) {
            const std::size_t c = count[v];
            count[v] = at;
            at += c;
        }
        const int shift = 8 * b;
        for (std::size_t i = 0; i < n; ++i)
            to[count[(from[i].key >> shift) & 0xff]++] = from[i];
        std::swap(from, to);
    }
    if (from != items)
        std::copy(from, from + n, items);
}

} // namespace quorvane
