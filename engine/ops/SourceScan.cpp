#include "SourceScan.h"

#include "ZipTypes.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <set>
#include <sys/stat.h>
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

class Scanner {
public:
    Scanner(const ScanOptions& options, ScanResult& result) : m_options(options), m_result(result) {}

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
                descend(name);
            return;
        }
        take(name, st);
    }

private:
    void descend(const std::string& folder)
    {
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) {
            m_result.problems.push_back({folder, zsrCannotOpen});
            return;
        }
        std::vector<std::string> names;
        while (const dirent* d = ::readdir(dir)) {
            const std::string n = d->d_name;
            if (n == "." || n == "..")
                continue;
            if (n[0] == '.' && !m_options.includeHidden)
                continue;
            names.push_back(n);
        }
        ::closedir(dir);
        std::sort(names.begin(), names.end());
        const std::string prefix = folder.back() == '/' ? folder : folder + "/";
        for (const auto& n : names) {
            const std::string path = prefix + n;
            struct stat lst {};
            if (::lstat(path.c_str(), &lst) != 0)
                continue;   // gone since the folder was read
            if (S_ISDIR(lst.st_mode)) {
                descend(path);
                continue;
            }
            struct stat st {};
            if (::stat(path.c_str(), &st) != 0) {
                m_result.problems.push_back({path, static_cast<uint8_t>(errno == ENOENT ? zsrNotFound : zsrCannotOpen)});
                continue;
            }
            if (S_ISDIR(st.st_mode))
                continue;   // a link to a folder: not followed, so no loops
            take(path, st);
        }
    }

    void take(const std::string& path, const struct stat& st)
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
    std::set<std::pair<dev_t, ino_t>> m_seen;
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
