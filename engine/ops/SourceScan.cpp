#include "SourceScan.h"

#include "ZipTypes.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unordered_set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quorvane::engine::ops {

namespace {

std::string absolutePath(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer))
        return path;
    return std::string(buffer) + "/" + path;
}

// Removes ".", empty parts and resolves ".." without touching the file system.
std::string normalized(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        const auto slash = path.find('/', pos);
        const std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        if (slash == std::string::npos)
            break;
        pos = slash + 1;
    }
    std::string out;
    for (const auto& p : parts)
        out += (out.empty() ? "" : "/") + p;
    return out;
}

std::string baseName(const std::string& path)
{
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    const auto slash = p.find_last_of('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

struct Name {
    std::string name;
    unsigned char type;   // d_type: DT_DIR, DT_REG, DT_LNK, DT_UNKNOWN...
};

struct Found {
    std::string path;
    struct stat st;
};

class Scanner {
public:
    // With `collect`, files found are only listed there (for another scanner to take in
    // order) and problems go to `result`.
    Scanner(const ScanOptions& options, ScanResult& result, std::vector<Found>* collect = nullptr)
        : m_options(options), m_result(result), m_collect(collect)
    {
    }

    void named(const std::string& name)
    {
        struct stat st {};
        if (::stat(name.c_str(), &st) != 0) {
            const bool missing = errno == ENOENT || errno == ENOTDIR;
            // A dangling link is a file that is not there.
            m_result.problems.push_back({name, static_cast<uint8_t>(missing ? zsrNotFound : zsrCannotOpen)});
            return;
        }
        if (S_ISDIR(st.st_mode)) {
            if (m_options.recurse)
                descendInParallel(name);
            return;
        }
        take(name, st);
    }

    void take(const std::string& path, const struct stat& st)
    {
        if (m_collect) {
            m_collect->push_back({path, st});
            return;
        }
        finish(path, st);
    }

    // Walks `folder` (opened as `name` inside the folder `parent`, which is kept open
    // while its subfolders are walked, so that each file is looked up by its own name
    // instead of its whole path). Folders deeper than kMaxOpenDepth are opened by path,
    // so that a tree of thousands of levels cannot use up the descriptors.
    void descend(const std::string& folder, int parent = AT_FDCWD, const char* name = nullptr, std::size_t depth = 0)
    {
        constexpr std::size_t kMaxOpenDepth = 64;
        if (depth >= kMaxOpenDepth) {
            parent = AT_FDCWD;
            name = nullptr;
        }
        std::vector<Name> names;
        DIR* dir = openFolder(folder, parent, name, names);
        if (!dir)
            return;
        const int here = ::dirfd(dir);
        const std::string prefix = folder.back() == '/' ? folder : folder + "/";
        for (const Name& n : names)
            visit(here, n, prefix + n.name, depth);
        ::closedir(dir);
    }

private:
    // The top folder of a walk: its subfolders are walked on threads of their own, each
    // into its own list, and the lists are taken in the folder's order, so the result is
    // the one a single walk gives. A walk of folders not in the cache mostly waits for the
    // disk, and several walks keep it busy.
    void descendInParallel(const std::string& folder)
    {
        std::vector<Name> names;
        DIR* dir = openFolder(folder, AT_FDCWD, nullptr, names);
        if (!dir)
            return;
        const int here = ::dirfd(dir);
        const std::string prefix = folder.back() == '/' ? folder : folder + "/";
        struct Walk {
            std::size_t child;
            ScanResult problems;
            std::vector<Found> files;
        };
        std::vector<Walk> walks;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i].type == DT_DIR)
                walks.push_back({i, {}, {}});
        const unsigned threads = std::min<unsigned>(4, std::max(2u, std::thread::hardware_concurrency()));
        if (walks.size() >= 2) {
            std::atomic<std::size_t> next{0};
            std::exception_ptr failure;   // the first (an allocation failing), thrown here
            std::mutex failureMutex;
            auto work = [&] {
                try {
                    for (std::size_t w; (w = next.fetch_add(1)) < walks.size();) {
                        Walk& walk = walks[w];
                        const Name& n = names[walk.child];
                        Scanner(m_options, walk.problems, &walk.files).descend(prefix + n.name, here, n.name.c_str(), 1);
                    }
                } catch (...) {
                    std::lock_guard<std::mutex> lock(failureMutex);
                    if (!failure)
                        failure = std::current_exception();
                    next = walks.size();
                }
            };
            std::vector<std::thread> pool;
            for (unsigned t = 1; t < std::min<std::size_t>(threads, walks.size()); ++t)
                pool.emplace_back(work);
            work();
            for (std::thread& t : pool)
                t.join();
            if (failure) {
                ::closedir(dir);
                std::rethrow_exception(failure);
            }
        } else {
            walks.clear();
        }
        std::size_t w = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (w < walks.size() && walks[w].child == i) {
                for (const Found& f : walks[w].files)
                    take(f.path, f.st);
                for (ScanProblem& problem : walks[w].problems.problems)
                    m_result.problems.push_back(std::move(problem));
                ++w;
                continue;
            }
            visit(here, names[i], prefix + names[i].name, 0);
        }
        ::closedir(dir);
    }

    // Opens a folder and reads its names, sorted, without "." and ".." (and without hidden
    // names unless they are asked for). Null, with the problem noted, when it cannot be read.
    DIR* openFolder(const std::string& folder, int parent, const char* name, std::vector<Name>& names)
    {
        // Below the folders named by the caller, a link is never followed into.
        const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (name ? O_NOFOLLOW : 0);
        const int fd = ::openat(parent, name ? name : folder.c_str(), flags);
        DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
        if (!dir) {
            const int err = errno;
            if (fd >= 0)
                ::close(fd);
            if (name && err == ENOENT)
                return nullptr;   // gone since its parent was read
            m_result.problems.push_back({folder, zsrCannotOpen});
            return nullptr;
        }
        while (const dirent* d = ::readdir(dir)) {
            const char* n = d->d_name;
            if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
                continue;
            if (n[0] == '.' && !m_options.includeHidden)
                continue;
            names.push_back({n, d->d_type});
        }
        std::sort(names.begin(), names.end(), [](const Name& a, const Name& b) { return a.name < b.name; });
        return dir;
    }

    // One name met in the folder open as `here`.
    void visit(int here, const Name& n, const std::string& path, std::size_t depth)
    {
        if (n.type == DT_DIR) {
            descend(path, here, n.name.c_str(), depth + 1);
            return;
        }
        struct stat lst {};
        if (::fstatat(here, n.name.c_str(), &lst, AT_SYMLINK_NOFOLLOW) != 0)
            return;   // gone since the folder was read
        if (S_ISDIR(lst.st_mode)) {
            descend(path, here, n.name.c_str(), depth + 1);
            return;
        }
        if (!S_ISLNK(lst.st_mode)) {
            take(path, lst);
            return;
        }
        struct stat st {};
        if (::fstatat(here, n.name.c_str(), &st, 0) != 0) {
            m_result.problems.push_back({path, static_cast<uint8_t>(errno == ENOENT ? zsrNotFound : zsrCannotOpen)});
            return;
        }
        if (S_ISDIR(st.st_mode))
            return;   // a link to a folder: not followed, so no loops
        take(path, st);
    }

    void finish(const std::string& path, const struct stat& st)
    {
        if (!S_ISREG(st.st_mode)) {
            m_result.problems.push_back({path, zsrCannotOpen});
            return;
        }
        for (const auto& [dev, ino] : m_options.excluded) {
            if (st.st_dev == dev && st.st_ino == ino)
                return;
        }
        if (!m_options.excludedVolumeBase.empty()) {
            const std::string abs = normalized(absolutePath(path));
            const std::string& base = m_options.excludedVolumeBase;
            if (abs.size() >= base.size() + 2 && abs.compare(0, base.size(), base) == 0 && abs[base.size()] == 'z' &&
                std::all_of(abs.begin() + static_cast<long>(base.size()) + 1, abs.end(), ::isdigit))
                return;
        }
        if (!m_seen.insert({st.st_dev, st.st_ino}).second)
            return;
        SourceFile f;
        f.path = path;
        f.storedName = storedNameFor(path, m_options.usePaths);
        f.size = static_cast<uint64_t>(st.st_size);
        f.mtime = st.st_mtim.tv_sec;
        f.mode = st.st_mode;
        f.device = st.st_dev;
        f.inode = st.st_ino;
        m_result.files.push_back(std::move(f));
    }

    const ScanOptions& m_options;
    ScanResult& m_result;
    std::vector<Found>* m_collect;
    struct FileIdHash {
        std::size_t operator()(const std::pair<dev_t, ino_t>& id) const
        {
            return std::hash<uint64_t>()(static_cast<uint64_t>(id.second) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(id.first));
        }
    };
    std::unordered_set<std::pair<dev_t, ino_t>, FileIdHash> m_seen;
};

} // namespace

std::string storedNameFor(const std::string& path, bool usePaths)
{
    if (!usePaths)
        return baseName(path);
    // The path as given, the way zip stores it: relative to the current folder when it is
    // relative; a leading "/", "." and ".." parts dropped.
    return normalized(path);
}

std::string absoluteName(const std::string& path)
{
    return normalized(absolutePath(path));
}

ScanResult scanSources(const std::vector<std::string>& names, const ScanOptions& options)
{
    ScanResult result;
    Scanner scanner(options, result);
    for (const auto& name : names) {
        if (!name.empty())
            scanner.named(name);
    }
    return result;
}

} // namespace quorvane::engine::ops
