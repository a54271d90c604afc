#pragma once
// Stable sorts of the entry list's rows for a million rows in a fraction of a second:
// every row gets a 64-bit key once (a number, or eight bytes of its text) and the keys
// are sorted by their bytes (radix sort), so no two rows are ever compared one by one.
// Large lists are sorted on two threads.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

namespace quorvane {

struct TSortItem {
    uint64_t key;
    uint32_t row;
    uint32_t dense = 0;   // RadixSortStable's own: the key with only the bits that differ
};

// Sorts items[0, n) by key, keeping the order of equal keys; `spare` has room for n.
void RadixSortStable(TSortItem* items, TSortItem* spare, std::size_t n);
// The same for a whole vector, large ones in two halves at once that are then merged;
// `spare` is the same size as `items`.
void RadixSortStable(std::vector<TSortItem>& items, std::vector<TSortItem>& spare);

// Runs `first` and `second`: at once, `first` on a thread of its own, when `together`;
// else one after the other.
void RunBoth(const std::function<void()>& first, const std::function<void()>& second, bool together);
// Below this many rows or items a second thread does not pay.
constexpr std::size_t kTwoThreadsFrom = 65536;
// Runs work(begin, end) over [0, n): a large n in two halves at once.
inline void ForBothHalves(std::size_t n, const std::function<void(std::size_t, std::size_t)>& work)
{
    RunBoth([&] { work(0, n / 2); }, [&] { work(n / 2, n); }, n >= kTwoThreadsFrom);
}

// Eight bytes of a text from `offset` on as one number whose order is the bytes' order;
// bytes past the end read as 0.
inline uint64_t TextChunk(std::string_view text, std::size_t offset)
{
    unsigned char bytes[8] = {};
    if (offset < text.size())
        std::memcpy(bytes, text.data() + offset, std::min<std::size_t>(8, text.size() - offset));
    uint64_t key = 0;
    for (unsigned char b : bytes)
        key = (key << 8) | b;
    return key;
}

// `order` holds rows in list order; sorts it by number(row), keeping the order of rows
// with equal numbers. `number` is read once per row, in row order.
template <typename NumberOf>
void SortRowsByNumber(std::vector<uint32_t>& order, std::size_t rowCount, NumberOf number)
{
    std::vector<uint64_t> keyOfRow(rowCount);
    ForBothHalves(rowCount, [&](std::size_t begin, std::size_t end) {
        for (std::size_t r = begin; r < end; ++r)
            keyOfRow[r] = uint64_t(int64_t(number(uint32_t(r)))) ^ (uint64_t(1) << 63);   // signed order
    });
    std::vector<TSortItem> items(order.size()), spare(order.size());
    ForBothHalves(order.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            items[i] = {keyOfRow[order[i]], order[i]};
    });
    RadixSortStable(items, spare);
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = items[i].row;
}

namespace detail {

struct TSortRange {
    std::size_t begin, end;
};

// items[begin, end) agree in their texts' first `offset` bytes (bytes past a text's end
// reading as 0) and are sorted by their next eight, held in their keys. Adds the runs of
// items that agree in those eight as well to `next`, to be sorted by the eight after.
// A text that ends within the bytes compared so far is the beginning of every longer
// one in its run, whose further bytes are all 0 as well: the ended texts go first,
// shorter before longer, and need no further look.
template <typename TextOf>
void SplitRuns(std::vector<TSortItem>& items, std::vector<TSortItem>& spare, TSortRange range, std::size_t offset,
               TextOf& text, std::vector<TSortRange>& next)
{
    for (std::size_t run = range.begin; run < range.end;) {
        std::size_t runEnd = run + 1;
        while (runEnd < range.end && items[runEnd].key == items[run].key)
            ++runEnd;
        std::size_t rest = run;
        if (runEnd - run > 1 && items[run].key == 0) {
            // Only texts whose eight bytes read as 0 can have ended.
            const std::size_t end = offset + 8;
            for (std::size_t i = run; i < runEnd; ++i) {
                const std::size_t size = text(items[i].row).size();
                items[i].key = size <= end ? size : ~uint64_t(0);
            }
            RadixSortStable(items.data() + run, spare.data() + run, runEnd - run);
            while (rest < runEnd && items[rest].key != ~uint64_t(0))
                ++rest;
        }
        if (runEnd - rest > 1)
            next.push_back({rest, runEnd});
        run = runEnd;
    }
}

} // namespace detail

// `order` holds rows in list order; sorts it by text(row) in unsigned byte order (a text
// before every longer text it begins), keeping the order of rows with equal texts.
// `text` returns a std::string_view. The texts are sorted eight bytes at a time, and
// only the rows that agree so far are looked at again; while many do, their next eight
// bytes are read for every row in row order, which is quicker than jumping about.
// How many bytes every text of the rows starts with alike.
template <typename TextOf>
std::size_t CommonPrefix(std::size_t rowCount, TextOf text)
{
    if (rowCount == 0)
        return 0;
    const std::string_view first = text(0);
    std::size_t common = first.size();
    for (std::size_t r = 1; r < rowCount && common > 0; ++r) {
        const std::string_view t = text(uint32_t(r));
        std::size_t i = 0;
        const std::size_t limit = std::min(common, t.size());
        while (i < limit && t[i] == first[i])
            ++i;
        common = i;
    }
    return common;
}

// `commonPrefix`: a number of bytes every text starts with alike (CommonPrefix), which
// the sort need not look at.
template <typename TextOf>
void SortRowsByText(std::vector<uint32_t>& order, std::size_t rowCount, std::size_t commonPrefix, TextOf text)
{
    std::vector<uint64_t> keyOfRow(rowCount);
    auto readKeys = [&](std::size_t offset) {
        ForBothHalves(rowCount, [&](std::size_t begin, std::size_t end) {
            for (std::size_t r = begin; r < end; ++r)
                keyOfRow[r] = TextChunk(text(uint32_t(r)), offset);
        });
    };
    readKeys(commonPrefix);
    std::vector<TSortItem> items(order.size()), spare(order.size());
    ForBothHalves(order.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            items[i] = {keyOfRow[order[i]], order[i]};
    });
    RadixSortStable(items, spare);
    std::vector<detail::TSortRange> ranges, next, nextOfFirstHalf;
    detail::SplitRuns(items, spare, {0, items.size()}, commonPrefix, text, ranges);
    for (std::size_t offset = commonPrefix + 8; !ranges.empty(); offset += 8) {
        std::size_t count = 0;
        for (const detail::TSortRange& range : ranges)
            count += range.end - range.begin;
        const bool everyRow = count >= 4096 && count >= rowCount / 32;
        if (everyRow)
            readKeys(offset);
        // The ranges in two shares of about as many items, one for each thread.
        std::size_t split = 0;
        for (std::size_t half = 0; split < ranges.size() && half < count / 2; ++split)
            half += ranges[split].end - ranges[split].begin;
        auto sortRanges = [&](std::size_t first, std::size_t last, std::vector<detail::TSortRange>& into) {
            into.clear();
            for (std::size_t k = first; k < last; ++k) {
                const detail::TSortRange range = ranges[k];
                for (std::size_t i = range.begin; i < range.end; ++i) {
                    const uint32_t r = items[i].row;
                    items[i].key = everyRow ? keyOfRow[r] : TextChunk(text(r), offset);
                }
                RadixSortStable(items.data() + range.begin, spare.data() + range.begin, range.end - range.begin);
                detail::SplitRuns(items, spare, range, offset, text, into);
            }
        };
        RunBoth([&] { sortRanges(0, split, nextOfFirstHalf); }, [&] { sortRanges(split, ranges.size(), next); },
                count >= kTwoThreadsFrom);
        next.insert(next.begin(), nextOfFirstHalf.begin(), nextOfFirstHalf.end());
        ranges.swap(next);
    }
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = items[i].row;
}

} // namespace quorvane
