// Extract: entries written below ExtractDirectory, never outside it and never through a
// symbolic link. Folders are walked with openat(O_NOFOLLOW) from the extraction folder.
// No file is ever cut short under its real name: each entry is written to an unnamed file
// in its folder (or a temporary name where the file system has none) and takes its name
// only when whole and checked. A new file is linked under its name; a file replacing
// another waits under a temporary name until its data is on the disk (one sync of the
// file system for a batch of them), then is renamed over the old one. Temporary names
// that a killed run left are removed by the next extraction into their folder.
#include "DecodeAhead.h"
#include "DestinationFolder.h"
#include "EntryCheck.h"
#include "FileDescriptor.h"
#include "FolderChain.h"
#include "FolderPreparer.h"
#include "Operations.h"
#include "PasswordKeeper.h"
#include "ReadCommon.h"
#include "read/EntryReader.h"
#include "read/SafePath.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unordered_set>
#include <unistd.h>

namespace quorvane::engine::ops {

namespace {

constexpr uint64_t kMaxLinkTarget = 4096;

bool writeAll(int fd, const uint8_t* data, std::size_t size, int& err)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes a large entry's pieces on a thread of its own, so that copying one piece into
// the file overlaps decoding the next. One piece is in flight at a time: the caller
// hands over a buffer and must not touch it until the next submit() or finish().
class BackgroundWriter {
public:
    explicit BackgroundWriter(int fd) : m_fd(fd), m_thread([this] { run(); }) {}
    ~BackgroundWriter()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_closing = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Waits for the piece before, then starts this one. False (with errno in `err`) when
    // a write so far has failed.
    bool submit(const uint8_t* data, std::size_t size, int& err)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_data == nullptr; });
        if (m_error) {
            err = m_error;
            return false;
        }
        m_data = data;
        m_size = size;
        m_changed.notify_all();
        return true;
    }
    // Waits for the last piece. False (with errno in `err`) when a write failed.
    bool finish(int& err)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_data == nullptr; });
        err = m_error;
        return m_error == 0;
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [&] { return m_closing || m_data != nullptr; });
            if (m_data == nullptr)
                return;   // closing with nothing left to write
            const uint8_t* data = m_data;
            const std::size_t size = m_size;
            lock.unlock();
            int err = 0;
            const bool written = m_error == 0 && writeAll(m_fd, data, size, err);
            lock.lock();
            if (!written && m_error == 0)
                m_error = err;
            m_data = nullptr;
            m_changed.notify_all();
        }
    }

    int m_fd;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    const uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    int m_error = 0;
    bool m_closing = false;
    std::thread m_thread;   // last: started once the members above exist
};

struct timespec toTimespec(int64_t seconds)
{
    struct timespec t {};
    t.tv_sec = static_cast<time_t>(seconds);
    return t;
}

class Extractor {
public:
    Extractor(TZipEngine& engine, read::ArchiveReader& reader, int mode, int folder)
        : m_engine(engine), m_reader(reader), m_mode(mode), m_folderGiven(folder), m_passwords(engine),
          m_aheadPassword(m_passwords.current())
    {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        m_umask = mask;
    }

    int run();

private:
    // Extracts the entries at `order` (positions in the reader's entries), one by one.
    int extractInOrder(const std::vector<std::size_t>& order);
    enum class Step { Done, Skipped, Fatal };
    // `position`: the entry's place in the order being extracted (for the decoders ahead).
    int extractOne(std::size_t index, std::size_t position);
    // Opens (creating when asked) the folder made of the first `count` parts. Returns 0
    // or an errno; ELOOP means a symbolic link was in the way.
    // `position`: the entry's place in the order, when the folders are its own (they may
    // have been made ahead), else kNotAhead.
    int openFolder(const std::vector<std::string>& parts, std::size_t count, bool create, int& fd,
                   std::size_t position = kNotAhead);
    int skip(const std::string& name, TZipSkipReason reason);
    // An existing file left as it was: told (zsrExists), not a failure of the operation.
    int kept(const std::string& name);
    int writeContent(const ZipEntry& entry, std::size_t position, int fd, TZipSkipReason& why, int& fatal);
    // Decodes a small entry whole, from the decoders ahead when they used the password
    // that applies now, asking for a password when it needs one. `position` kNotAhead:
    // not from the decoders ahead.
    static constexpr std::size_t kNotAhead = SIZE_MAX;
    bool decodeWhole(const ZipEntry& entry, std::size_t position, std::vector<uint8_t>& content, TZipSkipReason& why,
                     int& fatal);
    // An entry whose data fails its CRC: what was decoded is kept as NAME.damaged beside
    // where it would have gone (never over the file of its name, which may be a good
    // one), and a warning says so; the entry is still reported skipped. keptAsDamaged
    // gives the scratch file holding the whole content that name.
    static std::string damagedName(const std::string& leaf);
    // The whole decoded content of an entry that failed its CRC (decoded again when the
    // decoders ahead did not keep it); false when there is none.
    bool damagedContent(const ZipEntry& entry, std::vector<uint8_t>& content);
    bool keptAsDamaged(const ZipEntry& entry, FileDescriptor& file, int folder, const std::string& temp,
                       const std::string& leaf);
    // An entry of the archive whose directory record disagrees with its local header,
    // decoded as the header describes it when the data checks out so (a warning says so).
    bool readByLocalHeader(const ZipEntry& entry, std::vector<uint8_t>& content, TZipSkipReason& why);
    // Finds the password for `entry` (PasswordKeeper::settle). False when it is skipped
    // (why: zsrBadPassword) or the operation aborted (fatal).
    bool settlePassword(const ZipEntry& entry, TZipSkipReason& why, int& fatal);
    // An encrypted entry with no password at all is not tried with an empty one.
    bool ensurePassword(const ZipEntry& entry, TZipSkipReason& why, int& fatal)
    {
        return !entry.encrypted() || !m_passwords.current().empty() || settlePassword(entry, why, fatal);
    }
    // A file for an entry's content: unnamed (O_TMPFILE) in `folder`, or where the file
    // system has no such files, under a temporary name, set in `temp`. -1 on failure.
    int openScratch(int folder, mode_t mode, std::string& temp);
    // Gives a complete file its name: under its own name when no file had it (never over
    // one that appeared since); over an existing file by way of a temporary name, renamed
    // in the next batch once its data is on the disk. `file` is unnamed when `temp` is
    // empty; `madeWithMode`: it was made with the entry's permissions (openScratch).
    // `placed` false: an unnamed file that cannot be linked here (spooled on another file
    // system below the extraction folder, or no /proc); the entry is to be written the
    // usual way.
    int placeFile(const ZipEntry& entry, FileDescriptor& file, std::string temp, int folder, const std::string& leaf,
                  bool exists, bool madeWithMode, const struct timespec times[2], bool& placed);
    // Removes what a run that was killed left in the folder of `parts` (its temporary
    // names), once per folder.
    void removeLeftovers(int folder, const std::vector<std::string>& parts);
    // Links the unnamed file `fd` as `name` in `folder`. 0, or -1 with errno.
    int linkUnnamed(int fd, int folder, const std::string& name);
    // Renames `from` to `to` in `folder` unless `to` exists. 0, or -1 with errno.
    static int renameNoReplace(int folder, const std::string& from, const std::string& to);
    // Syncs the file systems of the waiting replacements and renames them over the files
    // they replace.
    int replaceBatch();
    // Syncs the file systems where replaceBatch renamed.
    void syncRenames();
    // The permissions an extracted file gets: the stored ones when made on Unix (never
    // setuid, setgid or sticky), else what the umask allows.
    mode_t fileMode(const ZipEntry& entry) const
    {
        return entry.madeOnUnix() && (entry.unixMode() & 0777) ? static_cast<mode_t>(entry.unixMode() & 0777)
                                                               : static_cast<mode_t>(0666 & ~m_umask);
    }
    std::string tempName();
    std::string displayPath(const std::vector<std::string>& parts) const;

    TZipEngine& m_engine;
    read::ArchiveReader& m_reader;
    int m_mode;
    int m_folderGiven;   // the caller's descriptor of the extraction folder, or -1
    PasswordKeeper m_passwords;
    const std::string m_aheadPassword;   // the password the decoders ahead use
    mode_t m_umask = 022;
    std::string m_root;
    std::size_t m_rootLength = 0;           // of the extraction folder's whole path
    FileDescriptor m_rootFd;
    std::optional<FolderChain> m_folders;   // below m_rootFd
    bool m_createdLast = false;             // openFolder made the folder it opened
    int m_pid = ::getpid();
    std::size_t m_skipped = 0;
    unsigned m_tempCounter = 0;
    struct FolderTime {
        std::vector<std::string> parts;
        int64_t mtime;
    };
    std::vector<FolderTime> m_folderTimes;
    FolderPreparer* m_preparer = nullptr;   // folders made ahead on the workers
    bool m_unnamed = ::access("/proc/self/fd", X_OK) == 0;   // unnamed files can be linked
    bool m_linkByDescriptor = true;                          // linkat(AT_EMPTY_PATH) works here
    // Files that replace existing ones, complete under a temporary name, waiting for
    // replaceBatch.
    struct Replacement {
        std::shared_ptr<FileDescriptor> folder;
        dev_t device;
        std::string temp;
        std::string leaf;
        std::string name;   // the entry's
    };
    // A batch ends at so many files, or at so many folders (each holds a descriptor).
    static constexpr std::size_t kBatchFiles = 8192;
    static constexpr std::size_t kBatchFolders = 256;
    std::vector<Replacement> m_replacements;
    std::shared_ptr<FileDescriptor> m_lastFolder;   // of the last replacement
    std::pair<dev_t, ino_t> m_lastFolderId{};
    std::size_t m_batchFolders = 0;
    // A folder on each file system where renames were made, to sync them at the end.
    std::vector<std::pair<dev_t, std::shared_ptr<FileDescriptor>>> m_renamedOn;
    std::unordered_set<std::string> m_cleaned;   // folders whose leftovers are gone
    std::unordered_set<std::string> m_taken;     // the files entries went to, their parts joined by NUL
    DecodeAhead* m_ahead = nullptr;   // entries decoded on worker threads, while run() goes
};

std::string Extractor::tempName()
{
    char buf[64];
    std::snprintf(buf, sizeof buf, ".qvz-%d-%u.tmp", m_pid, m_tempCounter++);
    return buf;
}

std::string Extractor::displayPath(const std::vector<std::string>& parts) const
{
    std::string path = m_root;
    for (const std::string& p : parts) {
        if (!path.empty() && path.back() != '/')
            path += '/';
        path += p;
    }
    return path;
}

int Extractor::kept(const std::string& name)
{
    m_engine.raiseSkipping(name, zsrExists);
    return m_engine.Abort ? ZR_ABORTED : ZR_OK;
}

int Extractor::skip(const std::string& name, TZipSkipReason reason)
{
    ++m_skipped;
    m_engine.raiseSkipping(name, reason);
    return m_engine.Abort ? ZR_ABORTED : ZR_OK;
}

int Extractor::openFolder(const std::vector<std::string>& parts, std::size_t count, bool create, int& fd,
                          std::size_t position)
{
    const bool ahead = m_preparer && position != kNotAhead;
    const int err = m_folders->open(parts, count, create, fd, ahead && m_ahead->reached(position));
    m_createdLast = m_folders->madeLast();
    if (ahead)
        m_preparer->reached(position);
    return err;
}

int Extractor::writeContent(const ZipEntry& entry, std::size_t position, int fd, TZipSkipReason& why, int& fatal)
{
    TZipFileStats status;
    status.FileName = entry.name;
    int err = 0;
    auto failWrite = [&](int e) {
        if (e == ENOSPC || e == EDQUOT)
            fatal = ZR_DISK_FULL;
        why = zsrCannotOpen;
        return -1;
    };
    if (entry.uncompressedSize <= kWholeEntryLimit) {
        std::vector<uint8_t> content;
        if (!decodeWhole(entry, position, content, why, fatal)) {
            // Written all the same: the caller keeps it as NAME.damaged.
            if (!fatal && why == zsrBadCrc && damagedContent(entry, content))
                writeAll(fd, content.data(), content.size(), err);
            return -1;
        }
        if (!writeAll(fd, content.data(), content.size(), err))
            return failWrite(err);
        status.PercentDone = 100;
        m_engine.raiseStats(m_engine.OnStatus, status);
        if (m_engine.Abort)
            fatal = ZR_ABORTED;
        return fatal ? -1 : 0;
    }
    if (!ensurePassword(entry, why, fatal))
        return -1;
    auto stream = m_reader.openEntry(entry, m_passwords.current(), why);
    if (!stream && PasswordKeeper::needsPassword(entry, why) && !m_reader.operationStopper()) {
        if (!settlePassword(entry, why, fatal))
            return -1;
        stream = m_reader.openEntry(entry, m_passwords.current(), why);
    }
    if (!stream) {
        fatal = m_reader.operationStopper();
        return -1;
    }
    constexpr std::size_t kChunk = 1 << 20;
    std::unique_ptr<uint8_t[]> buffers[2] = {std::make_unique<uint8_t[]>(kChunk), std::make_unique<uint8_t[]>(kChunk)};
    int current = 0;
    BackgroundWriter writer(fd);
    uint8_t lastPercent = 255;
    for (;;) {
        uint8_t* buffer = buffers[current].get();
        const int64_t got = stream->read(buffer, kChunk);
        if (got < 0) {
            why = stream->failure();
            fatal = m_reader.operationStopper();
            return -1;
        }
        if (got == 0)
            return writer.finish(err) ? 0 : failWrite(err);
        if (!writer.submit(buffer, static_cast<std::size_t>(got), err))
            return failWrite(err);
        current ^= 1;
        const auto percent = static_cast<uint8_t>(stream->produced() * 100 / entry.uncompressedSize);
        if (percent != lastPercent) {
            lastPercent = percent;
            status.PercentDone = percent;
            m_engine.raiseStats(m_engine.OnStatus, status);
        }
        if (m_engine.checkAbort()) {
            fatal = ZR_ABORTED;
            return -1;
        }
    }
}

bool Extractor::settlePassword(const ZipEntry& entry, TZipSkipReason& why, int& fatal)
{
    switch (m_passwords.settle(m_reader, entry)) {
    case PasswordKeeper::Outcome::Ready:
        return true;
    case PasswordKeeper::Outcome::Skip:
        why = zsrBadPassword;
        return false;
    case PasswordKeeper::Outcome::Abort:
        fatal = ZR_ABORTED;
        return false;
    }
    return false;
}

bool Extractor::decodeWhole(const ZipEntry& entry, std::size_t position, std::vector<uint8_t>& content,
                            TZipSkipReason& why, int& fatal)
{
    if (!ensurePassword(entry, why, fatal))
        return false;
    bool good = false;
    CheckOutcome decoded;
    const bool aheadApplies = m_ahead && position != kNotAhead && (!entry.encrypted() || m_passwords.current() == m_aheadPassword);
    if (aheadApplies && m_ahead->take(position, decoded, &content)) {
        good = decoded.good;
        why = decoded.reason;
    } else {
        good = m_reader.readWhole(entry, m_passwords.current(), content, why);
        if (!good && (fatal = m_reader.operationStopper()) != 0)
            return false;
    }
    if (!good && !PasswordKeeper::needsPassword(entry, why))
        good = readByLocalHeader(entry, content, why);
    if (good || !PasswordKeeper::needsPassword(entry, why))
        return good;
    if (!settlePassword(entry, why, fatal))
        return false;
    good = m_reader.readWhole(entry, m_passwords.current(), content, why);
    if (!good)
        fatal = m_reader.operationStopper();
    return good;
}

bool Extractor::readByLocalHeader(const ZipEntry& entry, std::vector<uint8_t>& content, TZipSkipReason& why)
{
    const auto& entries = m_reader.entries();
    if (&entry < entries.data() || &entry >= entries.data() + entries.size())
        return false;
    CheckOutcome outcome;
    outcome.reason = why;
    const auto local = readableByLocalHeader(m_engine, m_reader, static_cast<std::size_t>(&entry - entries.data()),
                                             m_passwords.current(), outcome);
    return local && m_reader.readWhole(*local, m_passwords.current(), content, why);
}

int Extractor::extractOne(std::size_t index, std::size_t position)
{
    const ZipEntry& entry = m_reader.entries()[index];
    std::vector<std::string> parts;
    if (!read::splitEntryName(entry.name, parts))
        return skip(entry.name, zsrUnsafeName);
    if (entry.isDirectory()) {
        if (!m_engine.UsePaths)
            return ZR_OK;
        if (!read::withinExtractLimits(parts, m_rootLength))
            return skip(entry.name, zsrPathTooLong);
        int fd = -1;
        const int err = openFolder(parts, parts.size(), true, fd, position);
        if (err == ELOOP)
            return skip(entry.name, zsrUnsafeName);
        if (err != 0)
            return skip(entry.name, zsrCannotOpen);
        if (entry.madeOnUnix()) {
            // A folder made just now already has what the umask allows.
            const auto mode = static_cast<mode_t>((entry.unixMode() & 0777) | 0700);
            if (!m_createdLast || mode != (0777 & ~m_umask))
                ::fchmod(fd, mode);
        }
        m_folderTimes.push_back({parts, entry.mtime});
        return ZR_OK;
    }
    if (!m_engine.UsePaths)
        parts.erase(parts.begin(), parts.end() - 1);
    if (!read::withinExtractLimits(parts, m_rootLength))
        return skip(entry.name, zsrPathTooLong);
    if (m_reader.overlapsAnother(index))
        return skip(entry.name, zsrCorrupt);
    // Two entries whose names land on one file ("x\\y" and "x/y", names that decode
    // alike, --flat): the first is extracted, the others told, never written over it.
    std::string key;
    for (const std::string& p : parts)
        key.append(p).push_back('\0');
    if (!m_taken.insert(std::move(key)).second)
        return skip(entry.name, zsrSameFile);

    int folder = -1;
    int err = openFolder(parts, parts.size() - 1, true, folder, position);
    if (err == ELOOP)
        return skip(entry.name, zsrUnsafeName);
    if (err != 0)
        return skip(entry.name, zsrCannotOpen);
    const std::string& leaf = parts.back();

    // A folder this call has just made holds nothing yet.
    struct stat existing {};
    const bool exists = !m_createdLast && ::fstatat(folder, leaf.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    // A killed run leaves temporary names only beside the files it was replacing (new
    // files are unnamed until whole), unless its file system has no unnamed files: the
    // folders of files that exist are looked through, not every folder of a fresh tree.
    if (!m_createdLast && (exists || !m_unnamed))
        removeLeftovers(folder, parts);
    if (m_mode == 1 && !exists)
        return ZR_OK;
    if (m_mode != 0 && exists && static_cast<int64_t>(existing.st_mtime) >= entry.mtime)
        return kept(entry.name);
    if (exists) {
        if (S_ISDIR(existing.st_mode))
            return skip(entry.name, zsrCannotOpen);
        if (m_engine.Overwrite == zowNever)
            return kept(entry.name);
        if (m_engine.Overwrite == zowAsk) {
            TZipReplace replace{displayPath(parts), entry.name, false};
            m_engine.raiseReplace(replace);
            if (m_engine.Abort)
                return ZR_ABORTED;
            if (!replace.ReplaceFile)
                return ZR_OK;   // the one who answered knows
        }
    }

    m_engine.raiseStats(m_engine.OnExtracting, statsOf(entry));
    if (m_engine.Abort)
        return ZR_ABORTED;
    // The folder descriptor may have been closed by a handler's reentrancy; reopen.
    if ((err = openFolder(parts, parts.size() - 1, true, folder)) != 0)
        return skip(entry.name, err == ELOOP ? zsrUnsafeName : zsrCannotOpen);

    struct timespec times[2] = {toTimespec(entry.mtime), toTimespec(entry.mtime)};
    if (entry.isSymlink()) {
        const std::string temp = tempName();
        std::vector<uint8_t> content;
        TZipSkipReason why = zsrCorrupt;
        if (entry.uncompressedSize > kMaxLinkTarget)
            return skip(entry.name, zsrCorrupt);
        int fatal = 0;
        if (!decodeWhole(entry, kNotAhead, content, why, fatal))
            return fatal ? fatal : m_reader.operationStopper() ? m_reader.operationStopper() : skip(entry.name, why);
        const std::string target(content.begin(), content.end());
        if (!read::linkTargetStaysInside(target, parts.size() - 1))
            return skip(entry.name, zsrUnsafeName);
        if (::symlinkat(target.c_str(), folder, temp.c_str()) != 0)
            return skip(entry.name, zsrCannotOpen);
        ::utimensat(folder, temp.c_str(), times, AT_SYMLINK_NOFOLLOW);
        if (::renameat(folder, temp.c_str(), folder, leaf.c_str()) != 0) {
            ::unlinkat(folder, temp.c_str(), 0);
            return skip(entry.name, zsrCannotOpen);
        }
        return ZR_OK;
    }

    if (m_ahead && position != kNotAhead) {
        FileDescriptor spooled(m_ahead->takeSpooled(position));
        if (spooled.get() >= 0) {
            // The entry is complete: its progress is told before it takes its name, so
            // that an abort leaves no file.
            TZipFileStats status;
            status.FileName = entry.name;
            status.PercentDone = 100;
            m_engine.raiseStats(m_engine.OnStatus, status);
            if (m_engine.Abort)
                return ZR_ABORTED;
            bool placed = false;
            const int rc = placeFile(entry, spooled, {}, folder, leaf, exists, false, times, placed);
            if (placed)
                return rc;
            m_ahead->stopSpooling();
        }
    }

    // The content goes to an unnamed file in its folder (or, where the file system has
    // none, a temporary name), which takes its real name only once whole and checked.
    std::string temp;
    FileDescriptor out(openScratch(folder, fileMode(entry), temp));
    if (out.get() < 0)
        return skip(entry.name, zsrCannotOpen);
    TZipSkipReason why = zsrCorrupt;
    int fatal = 0;
    if (writeContent(entry, position, out.get(), why, fatal) != 0) {
        if (!fatal && why == zsrBadCrc && keptAsDamaged(entry, out, folder, temp, leaf))
            return skip(entry.name, why);
        out.reset();
        if (!temp.empty())
            ::unlinkat(folder, temp.c_str(), 0);
        return fatal ? fatal : skip(entry.name, why);
    }
    bool placed = false;
    return placeFile(entry, out, temp, folder, leaf, exists, true, times, placed);
}

std::string Extractor::damagedName(const std::string& leaf) { return leaf + ".damaged"; }

bool Extractor::damagedContent(const ZipEntry& entry, std::vector<uint8_t>& content)
{
    // Decoded ahead, the content may not have been kept: decoded again here.
    TZipSkipReason why = zsrBadCrc;
    if (content.size() != entry.uncompressedSize)
        m_reader.readWhole(entry, m_passwords.current(), content, why);
    return content.size() == entry.uncompressedSize;
}

bool Extractor::keptAsDamaged(const ZipEntry& entry, FileDescriptor& file, int folder, const std::string& temp,
                              const std::string& leaf)
{
    // The whole content was written (the CRC is checked at its end): it is kept beside the
    // name, never over a file of that name nor over an earlier damaged copy.
    const std::string kept = damagedName(leaf);
    struct stat written {};
    if (::fstat(file.get(), &written) != 0 || !S_ISREG(written.st_mode) ||
        static_cast<uint64_t>(written.st_size) != entry.uncompressedSize)
        return false;
    ::fchmod(file.get(), fileMode(entry));
    if (temp.empty() ? linkUnnamed(file.get(), folder, kept) != 0 : renameNoReplace(folder, temp, kept) != 0)
        return false;
    file.reset();
    m_engine.addWarning(entry.name + ": " + skipReasonText(zsrBadCrc) + " What could be decoded is kept as \"" +
                        damagedName(entry.name) + "\".");
    return true;
}

int Extractor::openScratch(int folder, mode_t mode, std::string& temp)
{
    temp.clear();
    if (m_unnamed) {
        const int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd >= 0)
            return fd;
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return -1;
        m_unnamed = false;   // not on this file system: temporary names from now on
    }
    temp = tempName();
    return ::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

int Extractor::placeFile(const ZipEntry& entry, FileDescriptor& file, std::string temp, int folder,
                         const std::string& leaf, bool exists, bool madeWithMode, const struct timespec times[2],
                         bool& placed)
{
    placed = true;
    auto discard = [&] {
        file.reset();
        if (!temp.empty())
            ::unlinkat(folder, temp.c_str(), 0);
    };
    const mode_t mode = fileMode(entry);
    if (!madeWithMode || (mode & ~m_umask) != mode)
        ::fchmod(file.get(), mode);   // a file made 0600 by a worker, or bits the umask took
    ::futimens(file.get(), times);
    if (temp.empty()) {
        // An unnamed file: linked under its own name when no file has it (never over one
        // that appeared since), else under a temporary name that replaces the old file
        // once the data is on the disk.
        const std::string name = exists ? tempName() : leaf;
        if (linkUnnamed(file.get(), folder, name) != 0) {
            const int err = errno;
            if (err == EEXIST)
                return skip(entry.name, zsrCannotOpen);
            if (err == EXDEV || err == ENOENT) {
                placed = false;   // spooled on another file system, or no /proc
                m_unnamed = m_unnamed && err != ENOENT;
                return ZR_OK;
            }
            return skip(entry.name, zsrCannotOpen);
        }
        if (exists)
            temp = name;
    } else if (!exists && renameNoReplace(folder, temp, leaf) != 0) {
        discard();
        return skip(entry.name, zsrCannotOpen);
    }
    // close() reports late write errors of some file systems.
    if (::close(file.release()) != 0) {
        const int err = errno;
        ::unlinkat(folder, exists ? temp.c_str() : leaf.c_str(), 0);
        return err == ENOSPC || err == EDQUOT ? ZR_DISK_FULL : skip(entry.name, zsrCannotOpen);
    }
    if (!exists)
        return ZR_OK;
    // Replacements in one folder (the usual run) share one descriptor of it.
    struct stat at {};
    if (::fstat(folder, &at) != 0)
        return skip(entry.name, zsrCannotOpen);
    if (!m_lastFolder || at.st_dev != m_lastFolderId.first || at.st_ino != m_lastFolderId.second) {
        m_lastFolder = std::make_shared<FileDescriptor>(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
        m_lastFolderId = {at.st_dev, at.st_ino};
        ++m_batchFolders;
    }
    if (m_lastFolder->get() < 0) {
        ::unlinkat(folder, temp.c_str(), 0);
        m_lastFolder.reset();
        return skip(entry.name, zsrCannotOpen);
    }
    m_replacements.push_back({m_lastFolder, at.st_dev, temp, leaf, entry.name});
    return m_replacements.size() >= kBatchFiles || m_batchFolders >= kBatchFolders ? replaceBatch() : ZR_OK;
}

void Extractor::removeLeftovers(int folder, const std::vector<std::string>& parts)
{
    std::string key;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i)
        key.append(parts[i]).push_back('/');
    if (!m_cleaned.insert(std::move(key)).second)
        return;
    DIR* dir = ::fdopendir(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir)
        return;
    const uid_t self = ::geteuid();
    while (const struct dirent* e = ::readdir(dir)) {
        long pid = 0;
        unsigned counter = 0;
        int used = 0;
        if (std::sscanf(e->d_name, ".qvz-%ld-%u.tmp%n", &pid, &counter, &used) != 2 || used == 0 || e->d_name[used] != 0)
            continue;
        // Only our own files of a run that is over: another run may be writing its own.
        if (pid <= 0 || pid == m_pid || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        struct stat st {};
        if (::fstatat(folder, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_uid == self &&
            (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
            ::unlinkat(folder, e->d_name, 0);
    }
    ::closedir(dir);
}

int Extractor::linkUnnamed(int fd, int folder, const std::string& name)
{
    // By the descriptor itself where the kernel lets the file's opener do so (Linux 6.10),
    // which spares resolving /proc/self/fd/N for every file.
    if (m_linkByDescriptor) {
        if (::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0)
            return 0;
        if (errno != ENOENT && errno != EPERM)
            return -1;
        m_linkByDescriptor = false;
    }
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, self, folder, name.c_str(), AT_SYMLINK_FOLLOW);
}

int Extractor::renameNoReplace(int folder, const std::string& from, const std::string& to)
{
    if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without the flag: a second link, which fails as well when the name is taken.
    if (::linkat(folder, from.c_str(), folder, to.c_str(), 0) != 0)
        return -1;
    ::unlinkat(folder, from.c_str(), 0);
    return 0;
}

int Extractor::replaceBatch()
{
    if (m_replacements.empty())
        return ZR_OK;
    // An existing file is replaced only by data on the disk: one syncfs per file system
    // for the whole batch (cheaper than a sync per file), then the renames. The renames
    // are synced once, when the operation ends (syncRenames).
    bool synced = true;
    std::vector<dev_t> done;
    for (const Replacement& r : m_replacements) {
        if (std::find(done.begin(), done.end(), r.device) != done.end())
            continue;
        done.push_back(r.device);
        if (::syncfs(r.folder->get()) != 0)
            synced = false;
        else if (std::none_of(m_renamedOn.begin(), m_renamedOn.end(), [&](const auto& d) { return d.first == r.device; }))
            m_renamedOn.emplace_back(r.device, r.folder);
    }
    int rc = ZR_OK;
    for (Replacement& r : m_replacements) {
        const int folder = r.folder->get();
        if (synced && ::renameat(folder, r.temp.c_str(), folder, r.leaf.c_str()) == 0)
            continue;
        ::unlinkat(folder, r.temp.c_str(), 0);
        if (rc == ZR_OK)
            rc = skip(r.name, zsrCannotOpen);
    }
    m_replacements.clear();
    m_lastFolder.reset();
    m_batchFolders = 0;
    return rc;
}

void Extractor::syncRenames()
{
    for (const auto& [device, folder] : m_renamedOn)
        ::syncfs(folder->get());
    m_renamedOn.clear();
}

int Extractor::extractInOrder(const std::vector<std::size_t>& order)
{
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int rc = extractOne(order[k], k);
        m_ahead->passed(k);
        if (rc != ZR_OK)
            return rc;
        if (m_engine.Abort)
            return ZR_ABORTED;
    }
    return ZR_OK;
}

int Extractor::run()
{
    m_root = m_engine.ExtractDirectory.empty() ? "." : m_engine.ExtractDirectory;
    // The folder is opened once, right after it is made or found; everything below it
    // is reached through this descriptor, never through the path again.
    if (m_folderGiven >= 0)
        m_rootFd.reset(::fcntl(m_folderGiven, F_DUPFD_CLOEXEC, 0));
    else if (const int err = openDestination(m_root, m_rootFd); err != 0)
        m_engine.setSystemError(err);
    if (m_rootFd.get() < 0)
        return ZR_ACCESS;
    std::error_code ec;
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", m_rootFd.get());
    std::filesystem::path whole = std::filesystem::read_symlink(self, ec);
    if (ec)
        whole = std::filesystem::absolute(m_root, ec);
    m_rootLength = whole.string().size();
    m_folders.emplace(m_rootFd.get());
    EntrySelection selection(m_engine.FilesToProcess);
    const auto& entries = m_reader.entries();
    const std::vector<std::size_t> order = selection.positionsIn(entries);
    // Entries of some megabytes are written by the workers to unnamed files, when every
    // file is to be written (freshening would throw most of them away).
    DecodeAhead ahead(m_reader, order, m_aheadPassword, DecodeAhead::Keep::Content, m_mode == 0 ? m_rootFd.get() : -1);
    std::optional<FolderPreparer> preparer;
    if (m_engine.UsePaths) {
        preparer.emplace(m_rootFd.get(), m_rootLength, entries, order, DecodeAhead::workerCount());
        ahead.setPrepare([&preparer](unsigned worker, std::size_t k) { preparer->prepare(worker, k); });
    }
    ahead.start();
    m_ahead = &ahead;
    m_preparer = preparer ? &*preparer : nullptr;
    int rc = extractInOrder(order);
    ahead.stop();
    // What was extracted stays extracted, whatever stopped the rest.
    if (const int replaced = replaceBatch(); rc == ZR_OK)
        rc = replaced;
    syncRenames();
    m_ahead = nullptr;
    m_preparer = nullptr;
    if (preparer)
        preparer->removeUnused([this] {
            std::set<std::vector<std::string>> extracted;
            for (const FolderTime& folder : m_folderTimes)
                extracted.insert(folder.parts);
            return extracted;
        });
    if (rc != ZR_OK)
        return rc;
    for (const std::string& name : selection.unmatched())
        if (skip(name, zsrNotFound) != ZR_OK)
            return ZR_ABORTED;
    // Folder times last: writing into a folder changes its time.
    for (auto it = m_folderTimes.rbegin(); it != m_folderTimes.rend(); ++it) {
        int parent = -1;
        if (openFolder(it->parts, it->parts.size() - 1, false, parent) != 0)
            continue;
        struct timespec times[2] = {toTimespec(it->mtime), toTimespec(it->mtime)};
        ::utimensat(parent, it->parts.back().c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
    return m_skipped ? ZR_SKIPPED : ZR_OK;
}

} // namespace

int extractArchive(TZipEngine& engine, int mode, int folder)
{
    if (mode < 0 || mode > 2)
        return ZR_GENERIC;
    read::ArchiveReader reader;
    const int rc = openArchive(engine, reader);
    if (rc != ZR_OK)
        return rc;
    Extractor extractor(engine, reader, mode, folder);
    return extractor.run();
}

} // namespace quorvane::engine::ops
