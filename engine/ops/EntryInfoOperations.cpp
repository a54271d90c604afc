// GetEntryCount, GetEntryStats and GetArchiveComment. The window asks for the entry
// count before each listing, for every entry's statistics one index at a time, and for the
// comment (three times when it is edited), so the directory and comment read last are kept
// while the archive file stays the same (same file, size and change time).
#include "ArchiveChange.h"
#include "Operations.h"
#include "ReadCommon.h"

#include <mutex>
#include <sys/stat.h>

namespace quorvane::engine::ops {

namespace {

struct FileIdentity {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    struct timespec mtime {};
    struct timespec ctime {};
    bool operator==(const FileIdentity& o) const
    {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

bool identify(const std::string& path, FileIdentity& id)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.size = st.st_size;
    id.mtime = st.st_mtim;
    id.ctime = st.st_ctim;
    return true;
}

struct CachedDirectory {
    std::string path;
    std::string nameEncoding;      // the NameEncoding it was read with
    std::string guessedEncoding;   // what the reading guessed
    FileIdentity id;
    std::vector<ZipEntry> entries;
    std::string comment;
};

std::mutex g_cacheMutex;
CachedDirectory g_cache;

// Runs `use` on the entries and the comment of the engine's archive; returns the result
// code.
template <typename Use>
int withEntries(TZipEngine& engine, Use use)
{
    FileIdentity id;
    const bool known = !engine.ZipFileName.empty() && !engine.MultidiskMode && identify(engine.ZipFileName, id);
    {
        std::lock_guard<std::mutex> lock(g_cacheMutex);
        if (known && g_cache.path == engine.ZipFileName && g_cache.nameEncoding == engine.NameEncoding &&
            g_cache.id == id) {
            engine.setGuessedNameEncoding(g_cache.guessedEncoding);
            use(g_cache.entries, g_cache.comment);
            return ZR_OK;
        }
    }
    read::ArchiveReader reader;
    const int rc = openArchive(engine, reader);
    if (rc != ZR_OK)
        return rc;
    if (known && reader.layout().volumeCount == 1) {
        std::lock_guard<std::mutex> lock(g_cacheMutex);
        g_cache.path = engine.ZipFileName;
        g_cache.nameEncoding = engine.NameEncoding;
        g_cache.guessedEncoding = reader.guessedNameEncoding();
        g_cache.id = id;
        g_cache.entries = reader.takeEntries();
        g_cache.comment = reader.comment();
        use(g_cache.entries, g_cache.comment);
        return ZR_OK;
    }
    use(reader.entries(), reader.comment());
    return ZR_OK;
}

} // namespace

bool takeKnownEntries(TZipEngine& engine, std::vector<ZipEntry>& entries)
{
    FileIdentity id;
    if (engine.ZipFileName.empty() || engine.MultidiskMode || !identify(engine.ZipFileName, id))
        return false;
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    if (g_cache.path.empty() || g_cache.path != engine.ZipFileName || g_cache.nameEncoding != engine.NameEncoding ||
        !(g_cache.id == id))
        return false;
    engine.setGuessedNameEncoding(g_cache.guessedEncoding);
    entries = std::move(g_cache.entries);
    g_cache = CachedDirectory{};
    return true;
}

int countEntries(TZipEngine& engine)
{
    int count = 0;
    const int rc = withEntries(engine, [&](const std::vector<ZipEntry>& entries, const std::string&) {
        count = entries.size() > INT32_MAX ? INT32_MAX : static_cast<int>(entries.size());
    });
    return rc == ZR_OK ? count : 0;
}

int entryStats(TZipEngine& engine, int index, TZipFileStats& stats)
{
    bool found = false;
    const int rc = withEntries(engine, [&](const std::vector<ZipEntry>& entries, const std::string&) {
        if (index >= 0 && static_cast<std::size_t>(index) < entries.size()) {
            stats = statsOf(entries[static_cast<std::size_t>(index)]);
            found = true;
        }
    });
    if (rc != ZR_OK)
        return rc;
    return found ? ZR_OK : ZR_GENERIC;
}

// The comment stands in the end records: the directory, which can be megabytes, is
// not read (the archive browser reads the comments of thousands of archives).
int readArchiveComment(TZipEngine& engine, std::string& comment, bool nearTheEnd)
{
    if (engine.ZipFileName.empty())
        return ZR_NOT_FOUND;
    read::OpenOptions options;
    options.engine = &engine;
    options.multidisk = engine.MultidiskMode;
    options.nearTheEnd = nearTheEnd;
    options.oldState = oldStateForReading(engine);
    read::ArchiveReader reader;
    const int rc = reader.openEndRecords(engine.ZipFileName, options);
    if (rc == ZR_OK)
        comment = reader.comment();
    return rc;
}

} // namespace quorvane::engine::ops
