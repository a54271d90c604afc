#pragma once
// A seam for tests: a budget of bytes the archive writer may still put on disk. Once it
// is spent, writes fail as on a full disk (the part that fits is written first, as the
// kernel does), and `onCut` runs at that moment, so a test can also look at the file as
// a crash at that very byte would leave it. Unset, it costs one relaxed load per write.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace quorvane::engine::write {

// Sets a budget of `bytes` (process-wide) and what to do when it runs out.
void setWriteBudget(uint64_t bytes, std::function<void()> onCut = {});
void clearWriteBudget();
// The size of every write asked for since the budget was set, in order.
std::vector<uint64_t> writeBudgetLog();

// How many of `size` bytes may be written now (all of them without a budget).
std::size_t takeWriteBudget(std::size_t size);
// The writer got fewer bytes than it asked for and wrote those: runs `onCut` (once).
void reportWriteCut();

} // namespace quorvane::engine::write
