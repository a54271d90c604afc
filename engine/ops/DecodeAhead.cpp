#include "DecodeAhead.h"

#include "ReadCommon.h"
#include "read/EntryReader.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace quorvane::engine::ops {

namespace {

// How far the workers may run ahead of the caller, and how much one worker takes at a
// time: whole batches keep the hand-overs (and the thread wake-ups) few when the
// entries are tiny, and a byte limit keeps large entries spread over the workers.
constexpr std::size_t kLead = 2048;
constexpr std::size_t kBatchEntries = 128;
constexpr uint64_t kBatchBytes = 1u << 20;
// Decoded content held for the caller at most (one batch may go past it).
constexpr uint64_t kContentBudget = 32u << 20;
// Test decodes an entry above this size in pieces through one small buffer instead of
// whole: the bytes are only checked, and a whole output (with the packed bytes beside
// it) would cost page faults on fresh memory that outweigh the decoding itself.
constexpr uint64_t kStreamedCheck = 256u << 10;
// Extract has an entry above this size written by the worker to an unnamed file, for the
// same reason; and two workers then write in parallel. Both go in pieces of kPieceSize.
constexpr uint64_t kSpoolAbove = 512u << 10;
constexpr std::size_t kPieceSize = 256u << 10;

CheckOutcome streamCheck(read::ArchiveReader& reader, const ZipEntry& entry, const std::string& password,
                         std::unique_ptr<uint8_t[]>& piece)
{
    CheckOutcome out;
    TZipSkipReason why = zsrCorrupt;
    auto stream = reader.openEntry(entry, password, why);
    if (!stream) {
        out.reason = why;
        return out;
    }
    if (!piece)
        piece = std::make_unique_for_overwrite<uint8_t[]>(kPieceSize);
    for (;;) {
        const int64_t got = stream->read(piece.get(), kPieceSize);
        if (got < 0) {
            out.reason = stream->failure();
            return out;
        }
        if (got == 0)
            break;
    }
    out.good = true;
    return out;
}

} // namespace

DecodeAhead::DecodeAhead(read::ArchiveReader& reader, const std::vector<std::size_t>& order,
                         const std::string& password, Keep keep, int spoolFolder)
    : m_reader(reader),
      m_order(order),
      m_password(password),
      m_keep(keep),
      m_outcomes(order.size()),
      m_contents(keep == Keep::Content ? order.size() : 0),
      m_spooled(keep == Keep::Content && spoolFolder >= 0 ? order.size() : 0, -1),
      m_spoolFolder(keep == Keep::Content ? spoolFolder : -1),
      m_state(order.size())
{
}

DecodeAhead::~DecodeAhead()
{
    stop();
}

unsigned DecodeAhead::workerCount()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

void DecodeAhead::start()
{
    const unsigned cores = workerCount();
    if (m_reader.layout().volumeCount != 1 || m_order.size() < 2 || cores < 2)
        return;
    for (unsigned w = 0; w < cores; ++w)
        m_threads.emplace_back([this, w] { work(w); });
}

void DecodeAhead::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_progress.notify_all();
    for (std::thread& t : m_threads)
        t.join();
    m_threads.clear();
    for (int& fd : m_spooled)
        if (fd >= 0) {
            ::close(fd);   // an unnamed file is gone with its last descriptor
            fd = -1;
        }
}

void DecodeAhead::advanceLocked(std::size_t k)
{
    bool wake = false;
    if (k >= m_consumed + kBatchEntries) {
        m_consumed = k;   // the workers may run further ahead now
        wake = true;
    }
    for (; m_freed < std::min(k + 1, m_contents.size()); ++m_freed) {
        std::vector<uint8_t>& content = m_contents[m_freed];
        if (!content.empty()) {
            m_held -= content.size();
            std::vector<uint8_t>().swap(content);
            wake = true;
        }
        if (!m_spooled.empty() && m_spooled[m_freed] >= 0) {
            ::close(m_spooled[m_freed]);
            m_spooled[m_freed] = -1;
            m_held -= m_reader.entries()[m_order[m_freed]].uncompressedSize;
            wake = true;
        }
    }
    if (wake && m_waitingWorkers > 0)
        m_progress.notify_all();
}

bool DecodeAhead::take(std::size_t k, CheckOutcome& outcome, std::vector<uint8_t>* content)
{
    if (m_threads.empty())
        return false;
    // Test's usual case takes no lock: the outcome is there and no hand-over is due.
    if (m_keep == Keep::OutcomeOnly && k % kBatchEntries != 0) {
        const uint8_t state = m_state[k].load(std::memory_order_acquire);
        if (state == 2)
            return false;
        if (state == 1) {
            outcome = m_outcomes[k];
            return true;
        }
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    waitForLocked(lock, k);
    if (m_state[k] != 1)
        return false;
    outcome = m_outcomes[k];
    if (content && m_keep == Keep::Content) {
        releaseLocked(m_contents[k].size());
        *content = std::move(m_contents[k]);
        m_contents[k].clear();
    }
    return true;
}

void DecodeAhead::waitForLocked(std::unique_lock<std::mutex>& lock, std::size_t k)
{
    if (k > 0)
        advanceLocked(k - 1);
    if (m_state[k] == 0) {
        m_callerWaits = true;
        m_ready.wait(lock, [&] { return m_state[k] != 0; });
        m_callerWaits = false;
    }
}

void DecodeAhead::releaseLocked(uint64_t bytes)
{
    const bool wasFull = m_held >= kContentBudget;
    m_held -= bytes;
    // Workers wait for room only when the budget was spent; waking them for every entry
    // taken would cost a system call or two per entry.
    if (wasFull && m_held < kContentBudget && m_waitingWorkers > 0)
        m_progress.notify_all();
}

int DecodeAhead::takeSpooled(std::size_t k)
{
    if (m_threads.empty() || m_spooled.empty())
        return -1;
    std::unique_lock<std::mutex> lock(m_mutex);
    waitForLocked(lock, k);
    const int fd = m_spooled[k];
    if (fd < 0)
        return -1;
    m_spooled[k] = -1;
    m_state[k].store(2, std::memory_order_release);
    releaseLocked(m_reader.entries()[m_order[k]].uncompressedSize);
    return fd;
}

bool DecodeAhead::spoolable(const ZipEntry& entry) const
{
    // Encrypted entries stay in memory: a wrong password is settled on the caller's thread.
    return m_spoolFolder.load(std::memory_order_relaxed) >= 0 && !entry.encrypted() &&
           entry.uncompressedSize > kSpoolAbove && entry.uncompressedSize <= kWholeEntryLimit;
}

DecodeAhead::Spool DecodeAhead::spool(read::ArchiveReader& own, const ZipEntry& entry,
                                      std::unique_ptr<uint8_t[]>& buffer, int& spooled)
{
    const int folder = m_spoolFolder.load(std::memory_order_relaxed);
    const int fd = folder < 0 ? -1 : ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_spoolFolder = -1;   // no unnamed files on this file system: content stays in memory
        return Spool::Unavailable;
    }
    TZipSkipReason why = zsrCorrupt;
    auto stream = own.openEntry(entry, m_password, why);
    bool good = stream != nullptr;
    if (good && !buffer)
        buffer = std::make_unique_for_overwrite<uint8_t[]>(kPieceSize);
    while (good) {
        const int64_t got = stream->read(buffer.get(), kPieceSize);
        if (got <= 0) {
            good = got == 0;
            break;
        }
        const uint8_t* data = buffer.get();
        auto left = static_cast<std::size_t>(got);
        while (good && left > 0) {
            const ssize_t n = ::write(fd, data, left);
            if (n < 0 && errno == EINTR)
                continue;
            good = n > 0;
            if (good) {
                data += n;
                left -= static_cast<std::size_t>(n);
            }
        }
    }
    if (!good) {
        ::close(fd);
        return Spool::Failed;
    }
    spooled = fd;
    return Spool::Written;
}

void DecodeAhead::passed(std::size_t k)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    advanceLocked(k);
}

void DecodeAhead::work(unsigned worker)
{
    read::ArchiveReader own;
    const bool opened = own.openSibling(m_reader) == ZR_OK;
    struct Decoded {
        CheckOutcome outcome;
        std::vector<uint8_t> content;
        uint8_t state;
        int spooled;
    };
    std::vector<Decoded> batch;
    std::vector<uint8_t> scratch;
    std::unique_ptr<uint8_t[]> piece;   // for entries decoded in pieces
    const bool keep = m_keep == Keep::Content;
    for (;;) {
        std::size_t first, last;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            ++m_waitingWorkers;
            m_progress.wait(lock, [&] {
                return m_stopping || m_next >= m_order.size() ||
                       (m_next < m_consumed + kLead && (!keep || m_held < kContentBudget));
            });
            --m_waitingWorkers;
            if (m_stopping || m_next >= m_order.size())
                return;
            first = last = m_next;
            const std::size_t end = std::min(m_order.size(), m_consumed + kLead);
            uint64_t bytes = 0;
            while (last < end && last - first < kBatchEntries && bytes < kBatchBytes) {
                const ZipEntry& e = m_reader.entries()[m_order[last++]];
                bytes += keep ? std::max(e.compressedSize, e.uncompressedSize) : e.compressedSize;
            }
            m_next = last;
        }
        batch.clear();
        for (std::size_t k = first; k < last; ++k) {
            const ZipEntry& entry = m_reader.entries()[m_order[k]];
            if (m_prepare)
                m_prepare(worker, k);
            Decoded d{{}, {}, 2, -1};   // left to the caller unless decoded here
            // An entry that fails to spool is left to the caller, which decodes it again
            // and reports why; without unnamed files it is decoded into memory.
            const Spool spooled =
                opened && keep && spoolable(entry) ? spool(own, entry, piece, d.spooled) : Spool::Unavailable;
            if (spooled != Spool::Unavailable) {
                d.outcome.good = spooled == Spool::Written;
                d.state = d.outcome.good ? 1 : 2;
            } else if (opened && !keep && !own.localNameMatches(entry)) {
                d.outcome.reason = zsrCorrupt;
                d.state = 1;
            } else if (opened && !keep && entry.uncompressedSize > kStreamedCheck) {
                d.outcome = streamCheck(own, entry, m_password, piece);
                d.state = 1;
            } else if (opened && entry.uncompressedSize <= kWholeEntryLimit) {
                std::vector<uint8_t>& into = keep ? d.content : scratch;
                TZipSkipReason why = zsrCorrupt;
                d.outcome.good = own.readWhole(entry, m_password, into, why);
                d.outcome.reason = why;
                if (!d.outcome.good)
                    std::vector<uint8_t>().swap(d.content);
                d.state = 1;
            }
            batch.push_back(std::move(d));
        }
        bool wake;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (std::size_t k = first; k < last; ++k) {
                Decoded& d = batch[k - first];
                m_outcomes[k] = d.outcome;
                m_state[k].store(d.state, std::memory_order_release);
                if (keep && k >= m_freed) {
                    m_contents[k] = std::move(d.content);
                    m_held += m_contents[k].size();
                }
                if (d.spooled >= 0 && k >= m_freed) {
                    m_spooled[k] = d.spooled;
                    m_held += m_reader.entries()[m_order[k]].uncompressedSize;
                } else if (d.spooled >= 0) {
                    ::close(d.spooled);   // the caller went past it already
                }
            }
            wake = m_callerWaits;
        }
        if (wake)
            m_ready.notify_all();
    }
}

} // namespace quorvane::engine::ops
