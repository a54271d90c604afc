#pragma once
// Decoding entries ahead of an operation on worker threads, each with its own reader
// of the archive, while the operation raises its events in the archive's order on the
// caller's thread. Test only needs each entry's outcome; Extract also takes the
// content, within a memory budget, and may have entries of some megabytes written by the
// workers to unnamed files (O_TMPFILE) that the caller links into place. Entries too
// large to hold in memory, and every entry of a split set (a missing volume must be
// asked for on the caller's thread), are left to the caller.

#include "EntryCheck.h"
#include "read/ArchiveReader.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quorvane::engine::ops {

class DecodeAhead {
public:
    // OutcomeOnly (Test) also checks that each local header names the entry the
    // directory does: a mismatch is reported as damage.
    enum class Keep { OutcomeOnly, Content };

    // `order`: positions in reader.entries(), in the order the caller goes through them.
    // `spoolFolder` (Keep::Content only): a folder in which the workers may make unnamed
    // files for entries of some megabytes, or -1.
    DecodeAhead(read::ArchiveReader& reader, const std::vector<std::size_t>& order, const std::string& password,
                Keep keep, int spoolFolder = -1);
    ~DecodeAhead();
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    // Starts one worker per processor when that is worth it here (a single-volume
    // archive, several entries, several processors); otherwise the caller decodes
    // everything itself.
    void start();
    // How many workers start() runs at most; each has a number below it.
    static unsigned workerCount();
    // Work done on a worker for each position before it is decoded, given the worker's
    // number and the position. Set before start().
    using Prepare = std::function<void(unsigned worker, std::size_t k)>;
    void setPrepare(Prepare prepare) { m_prepare = std::move(prepare); }
    // Whether a worker has been through position k (prepared it, and decoded it or left
    // it to the caller).
    bool reached(std::size_t k) const
    {
        return !m_threads.empty() && m_state[k].load(std::memory_order_acquire) != 0;
    }

    // The result for position k of the order, waiting for a worker when needed; false
    // when no worker took it (or none runs) and the caller must decode it itself. With
    // Keep::Content the decoded bytes move into `content` when the entry was good.
    bool take(std::size_t k, CheckOutcome& outcome, std::vector<uint8_t>* content = nullptr);
    // The unnamed file holding position k's checked content (the caller owns and closes
    // it), waiting for a worker when needed; -1 when the entry was not written to one, and
    // then take() tells the rest. After a file is taken, take() leaves the entry to the
    // caller.
    int takeSpooled(std::size_t k);
    // No more unnamed files: the caller could not link one into place.
    void stopSpooling() { m_spoolFolder = -1; }
    // The caller is done with every position up to k (taken or not): what was decoded
    // for them is freed.
    void passed(std::size_t k);

    // Stops the workers (as the destructor does); what they decoded and nobody took is
    // dropped.
    void stop();

private:
    void work(unsigned worker);
    void advanceLocked(std::size_t k);
    // The caller has come to position k: what it went past is freed, and it waits for a
    // worker to be done with k.
    void waitForLocked(std::unique_lock<std::mutex>& lock, std::size_t k);
    // The caller took `bytes` of what the workers hold: the workers waiting for room may
    // go on.
    void releaseLocked(uint64_t bytes);
    // Writes the entry to a new unnamed file in the spool folder (its descriptor goes to
    // `spooled`). Failed: the entry did not decode, or the file could not be written.
    enum class Spool { Written, Failed, Unavailable };
    Spool spool(read::ArchiveReader& own, const ZipEntry& entry, std::unique_ptr<uint8_t[]>& buffer, int& spooled);
    bool spoolable(const ZipEntry& entry) const;

    read::ArchiveReader& m_reader;
    const std::vector<std::size_t>& m_order;
    const std::string& m_password;
    const Keep m_keep;
    Prepare m_prepare;
    std::vector<CheckOutcome> m_outcomes;
    std::vector<std::vector<uint8_t>> m_contents;
    std::vector<int> m_spooled;   // unnamed files written by the workers, or -1
    std::atomic<int> m_spoolFolder;
    // 0 pending, 1 decoded, 2 left to the caller. Set under the mutex, after the outcome;
    // read without it by take() when nothing else needs the mutex.
    std::vector<std::atomic<uint8_t>> m_state;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_ready, m_progress;
    std::size_t m_next = 0;        // first position no worker has taken
    std::size_t m_consumed = 0;    // the caller has gone past every position before this
    std::size_t m_freed = 0;       // contents before this position are freed
    uint64_t m_held = 0;           // bytes of decoded content not yet taken or freed
    int m_waitingWorkers = 0;
    bool m_callerWaits = false;
    bool m_stopping = false;
};

} // namespace quorvane::engine::ops
