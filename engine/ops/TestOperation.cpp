// Test: every selected entry decoded in full and checked against its CRC and size.
// Entries that fit in memory are checked ahead on worker threads (each with its own
// reader of the file); the events are raised in the archive's order on the caller's
// thread. Large entries and split sets are checked on the caller's thread, which
// reports their progress and may have to ask for volumes.
#include "EntryCheck.h"
#include "Operations.h"
#include "ReadCommon.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace quorvane::engine::ops {

namespace {

// How far the workers may run ahead of the events, and how much one worker takes at a
// time: whole batches keep the hand-overs (and the thread wake-ups) few when the
// entries are tiny, and a byte limit keeps large entries spread over the workers.
constexpr std::size_t kLead = 512;
constexpr std::size_t kBatchEntries = 32;
constexpr uint64_t kBatchBytes = 1u << 20;

class ParallelChecker {
public:
    ParallelChecker(read::ArchiveReader& reader, const std::vector<std::size_t>& order, const std::string& password)
        : m_reader(reader), m_order(order), m_password(password), m_results(order.size()), m_done(order.size())
    {
    }
    ~ParallelChecker() { stop(); }
    ParallelChecker(const ParallelChecker&) = delete;
    ParallelChecker& operator=(const ParallelChecker&) = delete;

    void start(unsigned workers)
    {
        for (unsigned w = 0; w < workers; ++w)
            m_threads.emplace_back([this] { work(); });
    }
    // The outcome of position k of the order, waiting for a worker when needed; false
    // when no worker took it (the caller checks it itself).
    bool outcome(std::size_t k, CheckOutcome& out)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (k % kBatchEntries == 0) {
            m_consumed = k;   // the workers may run further ahead now
            m_progress.notify_all();
        }
        if (m_done[k] == 0) {
            m_callerWaits = true;
            m_ready.wait(lock, [&] { return m_done[k] != 0; });
            m_callerWaits = false;
        }
        out = m_results[k];
        return m_done[k] == 1;
    }
    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_progress.notify_all();
        for (std::thread& t : m_threads)
            t.join();
        m_threads.clear();
    }

private:
    void work()
    {
        read::ArchiveReader own;
        const bool opened = own.openSibling(m_reader) == ZR_OK;
        std::vector<std::pair<CheckOutcome, uint8_t>> batch;
        std::vector<uint8_t> content;
        for (;;) {
            std::size_t first, last;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_progress.wait(lock, [&] { return m_stopping || m_next >= m_order.size() || m_next < m_consumed + kLead; });
                if (m_stopping || m_next >= m_order.size())
                    return;
                first = last = m_next;
                const std::size_t end = std::min(m_order.size(), m_consumed + kLead);
                uint64_t bytes = 0;
                while (last < end && last - first < kBatchEntries && bytes < kBatchBytes)
                    bytes += m_reader.entries()[m_order[last++]].compressedSize;
                m_next = last;
            }
            batch.clear();
            for (std::size_t k = first; k < last; ++k) {
                const ZipEntry& entry = m_reader.entries()[m_order[k]];
                CheckOutcome result;
                uint8_t state = 2;   // left to the caller
                if (opened && entry.uncompressedSize <= kWholeEntryLimit) {
                    TZipSkipReason why = zsrCorrupt;
                    result.good = own.readWhole(entry, m_password, content, why);
                    result.reason = why;
                    state = 1;
                }
                batch.emplace_back(result, state);
            }
            bool wake;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                for (std::size_t k = first; k < last; ++k) {
                    m_results[k] = batch[k - first].first;
                    m_done[k] = batch[k - first].second;
                }
                wake = m_callerWaits;
            }
            if (wake)
                m_ready.notify_all();
        }
    }

    read::ArchiveReader& m_reader;
    const std::vector<std::size_t>& m_order;
    const std::string& m_password;
    std::vector<CheckOutcome> m_results;
    std::vector<uint8_t> m_done;   // 0 pending, 1 checked, 2 for the caller
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_ready, m_progress;
    std::size_t m_next = 0;
    std::size_t m_consumed = 0;
    bool m_callerWaits = false;
    bool m_stopping = false;
};

} // namespace

int testArchive(TZipEngine& engine)
{
    ClearAbortAtEnd clearAbort(engine);
    read::ArchiveReader reader;
    const int rc = openArchive(engine, reader);
    if (rc != ZR_OK)
        return rc;
    const std::string password = engine.effectivePassword();
    EntrySelection selection(engine.FilesToProcess);
    const auto& entries = reader.entries();
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (selection.selects(entries[i]))
            order.push_back(i);

    // Overlaps are decided before any worker reads (the table is built once).
    for (std::size_t i : order)
        reader.overlapsAnother(i);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const bool parallel = reader.layout().volumeCount == 1 && order.size() > 1 && cores > 1;
    ParallelChecker checker(reader, order, password);
    if (parallel)
        checker.start(cores);

    std::size_t tested = 0, failed = 0, skipped = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t i = order[k];
        engine.raiseStats(engine.OnTesting, statsOf(entries[i]));
        if (engine.Abort)
            return ZR_ABORTED;
        CheckOutcome outcome;
        if (reader.overlapsAnother(i))
            outcome.reason = zsrCorrupt;
        else if (!parallel || !checker.outcome(k, outcome))
            outcome = checkEntry(engine, reader, i, password, true);
        if (outcome.stop)
            return outcome.stop;
        if (outcome.good) {
            ++tested;
            continue;
        }
        // A method or password the engine cannot use leaves the entry untested; anything
        // else is an error in the archive.
        if (outcome.reason == zsrUnknownMethod || outcome.reason == zsrBadPassword)
            ++skipped;
        else {
            ++tested;
            ++failed;
        }
        engine.raiseSkipping(entries[i].name, outcome.reason);
        if (engine.Abort)
            return ZR_ABORTED;
    }
    for (const std::string& name : selection.unmatched()) {
        ++skipped;
        engine.raiseSkipping(name, zsrNotFound);
    }
    if (failed)
        return ZR_TEST_FAILED;
    if (tested == 0)
        return ZR_NOTHING_TESTED;
    return skipped ? ZR_SKIPPED : ZR_OK;
}

} // namespace quorvane::engine::ops
