#include "EntrySort.h"

#include <algorithm>
#include <bit>
#include <system_error>
#include <thread>

namespace quorvane {

namespace {

void insertionSort(TSortItem* items, std::size_t n)
{
    for (std::size_t i = 1; i < n; ++i) {
        const TSortItem item = items[i];
        std::size_t j = i;
        for (; j > 0 && items[j - 1].key > item.key; --j)
            items[j] = items[j - 1];
        items[j] = item;
    }
}

// One stable pass by the byte at `shift`, bucket starts in `start`.
void scatter(const TSortItem* from, TSortItem* to, std::size_t n, int shift, std::size_t* start)
{
    for (std::size_t i = 0; i < n; ++i)
        to[start[(from[i].key >> shift) & 0xff]++] = from[i];
}

void toStarts(std::size_t* count)
{
    std::size_t at = 0;
    for (int v = 0; v < 256; ++v) {
        const std::size_t c = count[v];
        count[v] = at;
        at += c;
    }
}

// Keys whose bytes take few values (digits, say, ten values of a byte) need fewer passes
// when each byte is replaced by its rank among the values it takes: the ranks of all
// bytes, most significant first, make a shorter key of the same order. `counts` holds
// how often each byte has each value. Sorts and returns true when that key fits in 32
// bits; returns false otherwise, leaving the items as they were.
bool denseSort(TSortItem* items, TSortItem* spare, std::size_t n, const std::size_t* counts)
{
    uint32_t rank[8][256];
    int width[8] = {};
    int total = 0;
    for (int b = 0; b < 8; ++b) {
        uint32_t used = 0;
        for (int v = 0; v < 256; ++v) {
            rank[b][v] = used;
            if (counts[b * 256 + v] != 0)
                ++used;
        }
        width[b] = used > 1 ? int(std::bit_width(used - 1)) : 0;
        total += width[b];
    }
    if (total > 32)
        return false;
    constexpr int kDigitBits = 11;
    constexpr uint32_t kDigitMask = (1u << kDigitBits) - 1;
    const int passes = (total + kDigitBits - 1) / kDigitBits;
    std::vector<std::size_t> count(std::size_t(passes) << kDigitBits, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const uint64_t key = items[i].key;
        uint32_t dense = 0;
        for (int b = 7; b >= 0; --b)
            if (width[b] != 0)
                dense = (dense << width[b]) | rank[b][(key >> (8 * b)) & 0xff];
        items[i].dense = dense;
        for (int p = 0; p < passes; ++p)
            ++count[(std::size_t(p) << kDigitBits) + ((dense >> (kDigitBits * p)) & kDigitMask)];
    }
    TSortItem* from = items;
    TSortItem* to = spare;
    for (int p = 0; p < passes; ++p) {
        std::size_t* const start = count.data() + (std::size_t(p) << kDigitBits);
        std::size_t at = 0;
        for (uint32_t v = 0; v <= kDigitMask; ++v) {
            const std::size_t c = start[v];
            start[v] = at;
            at += c;
        }
        const int shift = kDigitBits * p;
        for (std::size_t i = 0; i < n; ++i)
            to[start[(from[i].dense >> shift) & kDigitMask]++] = from[i];
        std::swap(from, to);
    }
    if (from != items)
        std::copy(from, from + n, items);
    return true;
}

} // namespace

void RadixSortStable(TSortItem* items, TSortItem* spare, std::size_t n)
{
    if (n < 2)
        return;
    if (n <= 48) {
        insertionSort(items, n);   // stable as well, and quicker for so few
        return;
    }
    TSortItem* from = items;
    TSortItem* to = spare;
    if (n >= 4096) {
        // One pass counts all eight bytes; a byte that is the same in every key needs no pass.
        std::size_t counts[8 * 256] = {};
        for (std::size_t i = 0; i < n; ++i) {
            const uint64_t key = items[i].key;
            for (int b = 0; b < 8; ++b)
                ++counts[std::size_t(b) * 256 + ((key >> (8 * b)) & 0xff)];
        }
        if (denseSort(items, spare, n, counts))
            return;
        for (int b = 0; b < 8; ++b) {   // least significant byte first
            std::size_t* const count = counts + std::size_t(b) * 256;
            if (std::any_of(count, count + 256, [n](std::size_t c) { return c == n; }))
                continue;
            toStarts(count);
            scatter(from, to, n, 8 * b, count);
            std::swap(from, to);
        }
    } else {
        // Few items: find the bytes that differ first, then count only those.
        uint64_t differ = 0;
        for (std::size_t i = 1; i < n; ++i)
            differ |= items[i].key ^ items[0].key;
        for (int b = 0; b < 8; ++b) {
            const int shift = 8 * b;
            if (((differ >> shift) & 0xff) == 0)
                continue;
            std::size_t count[256] = {};
            for (std::size_t i = 0; i < n; ++i)
                ++count[(from[i].key >> shift) & 0xff];
            toStarts(count);
            scatter(from, to, n, shift, count);
            std::swap(from, to);
        }
    }
    if (from != items)
        std::copy(from, from + n, items);
}

void RadixSortStable(std::vector<TSortItem>& items, std::vector<TSortItem>& spare)
{
    const std::size_t n = items.size();
    if (n < kTwoThreadsFrom) {
        RadixSortStable(items.data(), spare.data(), n);
        return;
    }
    const std::size_t half = n / 2;
    RunBoth([&] { RadixSortStable(items.data(), spare.data(), half); },
            [&] { RadixSortStable(items.data() + half, spare.data() + half, n - half); }, true);
    // Equal keys: the first half's items first, so the merge keeps their order.
    std::merge(items.begin(), items.begin() + std::ptrdiff_t(half), items.begin() + std::ptrdiff_t(half), items.end(),
               spare.begin(), [](const TSortItem& a, const TSortItem& b) { return a.key < b.key; });
    items.swap(spare);
}

void RunBoth(const std::function<void()>& first, const std::function<void()>& second, bool together)
{
    if (!together) {
        first();
        second();
        return;
    }
    std::thread other;
    try {
        other = std::thread(first);
    } catch (const std::system_error&) {   // no thread to be had: one after the other
        first();
        second();
        return;
    }
    second();
    other.join();
}

} // namespace quorvane
