#pragma once
// The bytes of an archive going to disk: one file, or a split set of volumes
// NAME.z01, NAME.z02, ... whose last volume becomes NAME.zip when the set is finished.
// Writes are buffered; blocks that must not span volumes (headers, end records) are
// moved whole to the next volume when they do not fit. Failures are result codes.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quorvane::engine::write {

struct SplitOptions {
    bool enabled = false;
    // Largest volume; 0 means the free space of the target's file system (which is
    // also the cap when it is smaller). Raised to kMinVolumeSize when set lower.
    uint64_t volumeSize = 0;
    // Called before each volume is started with its 1-based number; false stops the
    // write (the caller reports 190).
    std::function<bool(int volume)> onNewVolume;
};

class VolumeOutput {
public:
    static constexpr uint64_t kMinVolumeSize = 64 * 1024;

    VolumeOutput() = default;
    ~VolumeOutput();
    VolumeOutput(const VolumeOutput&) = delete;
    VolumeOutput& operator=(const VolumeOutput&) = delete;

    // Creates (or empties) the archive at `path`; in split mode the first volume.
    int create(const std::string& path, const SplitOptions& split);
    // Opens an existing single-file archive to write after its first `keepBytes` bytes.
    int openExisting(const std::string& path, uint64_t keepBytes);

    int write(const void* data, std::size_t size);
    // A block that must lie within one volume.
    int writeWhole(const void* data, std::size_t size);
    // Starts the next volume when fewer than `size` bytes fit in the current one.
    int ensureRoom(std::size_t size);
    // Copies `length` bytes of the file `fd` from `offset` (single-file output only
    // takes the kernel's fast path; split output goes through the buffer).
    int copyFrom(int fd, uint64_t offset, uint64_t length);
    // Overwrites bytes already written in volume `volume` (0-based) at `offset`.
    int patch(uint32_t volume, uint64_t offset, const void* data, std::size_t size);
    // Writes out the buffer and waits until the file's data is on the disk.
    int sync();
    // Single-file output only: what follows is written at `offset` (what was written
    // before stays).
    int seek(uint64_t offset);
    // Single-file output only: forget everything written after `offset`.
    int rewind(uint64_t offset);

    uint64_t position() const { return m_written + m_buffer.size(); }
    uint32_t volume() const { return static_cast<uint32_t>(m_volumes.size() - 1); }
    uint32_t volumeCount() const { return static_cast<uint32_t>(m_volumes.size()); }
    bool split() const { return m_split.enabled; }
    // An existing single-file archive being changed (openExisting).
    bool inPlace() const { return !m_created && !m_split.enabled; }
    // Room left in the current volume (unbounded for single-file output).
    uint64_t room() const;

    // Writes the split marker, cuts an opened existing archive to its new end, syncs
    // and closes; the last volume of a split set is renamed to the archive's name.
    // Every volume is on the disk when this returns. Returns a result code.
    int finish();
    // Runs in finish() once every byte is written and before the sync (an in-place
    // change seals its undo record there). A result code; non-zero stops finish().
    void setBeforeSync(std::function<int()> step) { m_beforeSync = std::move(step); }
    // Closes; removes what create() made (every volume). An opened existing archive, or
    // a finished one, is left as it is on disk.
    void abandon();
    // Every volume written, in order, with the last one under its final name once finished.
    const std::vector<std::string>& volumePaths() const { return m_volumes; }
    int lastErrno() const { return m_errno; }

    // Name of volume `number` (1-based) of the split set whose last volume is `path`.
    static std::string volumeName(const std::string& path, int number);

private:
    int flush();
    void startWriteback();
    int startVolume();
    int fail(int err);

    std::string m_path;
    SplitOptions m_split;
    std::vector<std::string> m_volumes;
    std::function<int()> m_beforeSync;
    std::vector<uint8_t> m_buffer;
    int m_fd = -1;
    uint64_t m_written = 0;      // bytes of the current volume already on disk
    uint64_t m_writebackFrom = 0;   // where pages not yet sent to the disk begin
    uint64_t m_capacity = UINT64_MAX;
    bool m_created = false;
    bool m_finished = false;
    int m_errno = 0;
};

} // namespace quorvane::engine::write
