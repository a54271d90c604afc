#pragma once
// A fixed set of threads that run queued jobs in the order given. The engine uses it
// to compress several files, or several pieces of one file, at once; results come back
// through futures and the caller consumes them in order on its own thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace quorvane::engine::compress {

class WorkerPool {
public:
    // `threads` 0: one per processor.
    explicit WorkerPool(unsigned threads = 0);
    ~WorkerPool();   // finishes the queued jobs, then joins
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    template <class F>
    auto submit(F job) -> std::future<decltype(job())>
    {
        using R = decltype(job());
        auto task = std::make_shared<std::packaged_task<R()>>(std::move(job));
        std::future<R> result = task->get_future();
        {
            std::lock_guard lock(m_mutex);
            m_jobs.emplace_back([task] { (*task)(); });
        }
        m_wake.notify_one();
        return result;
    }

    unsigned size() const { return static_cast<unsigned>(m_threads.size()); }

private:
    void run();

    std::vector<std::thread> m_threads;
    std::deque<std::function<void()>> m_jobs;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
};

} // namespace quorvane::engine::compress
