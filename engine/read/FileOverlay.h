#pragma once
// An archive as it was before a change in place that has not finished: the file's own
// bytes with the bytes the change writes over laid back on them (kept in the change's
// undo record), cut at the old size. Readers read this while a writer is at work or
// after it stopped half-way, so that a reader never has to change a file to read the
// archive (the undo itself is left to the next writer, which holds the lock).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvane::engine::read {

class FileOverlay {
public:
    struct Patch {
        uint64_t offset = 0;   // in the archive
        uint64_t length = 0;
        uint64_t at = 0;       // where the old bytes stand in the record
    };

    // Takes `recordFd` (closed when the overlay goes).
    FileOverlay(int recordFd, uint64_t oldSize, std::vector<Patch> patches);
    ~FileOverlay();
    FileOverlay(const FileOverlay&) = delete;
    FileOverlay& operator=(const FileOverlay&) = delete;

    uint64_t size() const { return m_size; }
    // Lays the old bytes over `out`, which holds what the file has at [offset, offset+n)
    // (zeros past its end). False when the record cannot be read.
    bool apply(uint64_t offset, uint8_t* out, std::size_t n) const;

private:
    int m_fd;
    uint64_t m_size;
    std::vector<Patch> m_patches;
};

} // namespace quorvane::engine::read
