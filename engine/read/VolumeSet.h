#pragma once
// VolumeSet: the files of one archive — a single file, or a split set NAME.z01,
// NAME.z02, ..., NAME.zip whose last volume is the path given. Volumes are opened on
// first use (at most a few at a time). A missing volume raises OnNewdisk in multidisk
// mode and is looked for again; outside it the read fails with ZR_NOT_MULTIDISK.

#include "FileOverlay.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace quorvane::engine {
class TZipEngine;
}

namespace quorvane::engine::read {

class VolumeSet {
public:
    VolumeSet(std::string lastVolume, TZipEngine* engine, bool multidisk);
    // A single volume held in memory (the caller keeps `data` alive): no file is opened.
    VolumeSet(const uint8_t* data, std::size_t size);
    ~VolumeSet();
    VolumeSet(const VolumeSet&) = delete;
    VolumeSet& operator=(const VolumeSet&) = delete;

    // Reads a single-file archive as it was before an unfinished change in place.
    void setOverlay(std::shared_ptr<const FileOverlay> overlay) { m_overlay = std::move(overlay); }
    // Opens the last volume. ZR_OK, ZR_NOT_FOUND or ZR_ACCESS.
    int openLast();
    // Declares how many volumes the set has (the last one is the path given).
    void setCount(uint32_t count);
    uint32_t count() const { return m_count; }
    std::string pathOf(uint32_t disk) const;
    // The bytes of an in-memory set (null for files), for a sibling reader.
    const uint8_t* image() const { return m_image; }

    // Size of a volume, opening it when needed; ZR_OK or an error code in `code`.
    uint64_t size(uint32_t disk, int& code);
    // Whether small reads fill a read-ahead window (the default) or read only what is asked.
    void setReadAhead(bool on) { m_readAhead = on; }
    // Reads exactly n bytes from (disk, offset), going on into the following volumes.
    // Returns ZR_OK, ZR_CORRUPT (range past the end of the set), ZR_ACCESS,
    // ZR_NOT_MULTIDISK or ZR_ABORTED.
    int readAt(uint32_t disk, uint64_t offset, void* buf, std::size_t n);

private:
    int ensure(uint32_t disk);
    int openVolume(uint32_t disk);
    int readDirect(uint32_t disk, uint64_t offset, uint8_t* out, std::size_t n);
    int readOverlaid(uint32_t disk, uint64_t offset, uint8_t* out, std::size_t n);

    struct Volume {
        int fd = -1;
        uint64_t size = 0;
        bool sized = false;
    };
    std::string m_last;
    TZipEngine* m_engine;
    bool m_multidisk;
    uint32_t m_count = 1;
    std::vector<Volume> m_volumes;
    std::deque<uint32_t> m_openOrder;
    const uint8_t* m_image = nullptr;
    bool m_readAhead = true;
    std::shared_ptr<const FileOverlay> m_overlay;
    bool overlaid(uint32_t disk) const { return m_overlay && m_count == 1 && disk == 0; }
    // Read-ahead window for small reads (local headers and small entries, which come
    // one after another): one system call per window instead of two per entry.
    std::vector<uint8_t> m_window;
    uint32_t m_windowDisk = 0;
    uint64_t m_windowOffset = 0;
    std::size_t m_windowSize = 0;
};

} // namespace quorvane::engine::read
