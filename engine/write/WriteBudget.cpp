/*
 * Hands out a shared count of bytes and logs the requests made against it. A writer calls
 * takeWriteBudget() before writing and reportWriteCut() after a short grant; g_mutex guards
 * everything but the flag g_active.
 */
#include "WriteBudget.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace quorvane::engine::write {

namespace {

std::atomic<bool> g_active{false};
std::mutex g_mutex;
uint64_t g_left = 0;
std::function<void()> g_onCut;
bool g_cut = false;
std::vector<uint64_t> g_log;

} // namespace

void setWriteBudget(uint64_t bytes, std::function<void()> onCut)
{
    std::lock_guard lock(g_mutex);
    g_left = bytes;
    g_onCut = std::move(onCut);
    g_cut = false;
    g_log.clear();
    g_active.store(true, std::memory_order_relaxed);
}

void clearWriteBudget()
{
    std::lock_guard lock(g_mutex);
    g_active.store(false, std::memory_order_relaxed);
    g_onCut = nullptr;
}

std::vector<uint64_t> writeBudgetLog()
{
    std::lock_guard lock(g_mutex);
    return g_log;
}

std::size_t takeWriteBudget(std::size_t size)
{
    if (!g_active.load(std::memory_order_relaxed))
        return size;
    std::lock_guard lock(g_mutex);
    // With 100 bytes left, a request for 150 gets 100, and the log records 150.
    const std::size_t allowed = static_cast<std::size_t>(std::min<uint64_t>(size, g_left));
    g_left -= allowed;
    g_log.push_back(size);
    return allowed;
}

void reportWriteCut()
{
    std::function<void()> onCut;
    {
        std::lock_guard lock(g_mutex);
        if (g_cut)
            return;
        g_cut = true;
        // Copied so that it runs after the lock is released; a callback that reads the log would
        // otherwise deadlock.
        onCut = g_onCut;
    }
    if (onCut)
        onCut();
}

} // namespace quorvane::engine::write
