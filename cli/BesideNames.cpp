#include "BesideNames.h"

#include "ops/DestinationFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace quorvane::cli {

namespace fs = std::filesystem;

namespace {

// "photos/" and "photos/." name the folder "photos".
fs::path withoutTrailingSlash(const fs::path& path)
{
    fs::path normal = path.lexically_normal();
    if (normal.has_parent_path() && !normal.has_filename())
        normal = normal.parent_path();
    return normal;
}

// stem, then "stem (2)", "stem (3)", ... followed by extension, until accept takes one.
template <typename Accept>
bool tryNumbered(const fs::path& folder, const std::string& stem, const std::string& extension, Accept accept)
{
    for (int n = 1; n < 10000; ++n) {
        const std::string name = n == 1 ? stem : stem + " (" + std::to_string(n) + ")";
        if (accept(folder / (name + extension)))
            return true;
    }
    return false;
}

} // namespace

fs::path folderOf(const fs::path& path)
{
    const fs::path parent = withoutTrailingSlash(path).parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

bool makeFolderBeside(const fs::path& archive, MadeFolder& made, std::string& error)
{
    const fs::path name = withoutTrailingSlash(archive).filename();
    const std::string stem = name.has_extension() ? name.stem().string() : name.string();
    const fs::path parent = folderOf(archive);
    engine::ops::FileDescriptor parentFd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int lastError = parentFd.get() < 0 ? errno : 0;
    // mkdirat either makes the folder or finds the name taken, so no file that exists is
    // ever extracted into, even with another program making folders beside.
    const bool ok = parentFd.get() >= 0 && tryNumbered(parent, stem, "", [&](const fs::path& candidate) {
        const std::string leaf = candidate.filename().string();
        lastError = engine::ops::makeFolderAt(parentFd.get(), leaf, made.folder);
        if (lastError == 0) {
            made.path = candidate;
            made.name = leaf;
            return true;
        }
        return lastError != EEXIST;   // another failure ends the search (reported below)
    });
    if (!ok || made.path.empty()) {
        error = std::string("cannot make a folder beside the archive: ") + std::strerror(lastError);
        return false;
    }
    made.parent = std::move(parentFd);
    return true;
}

fs::path archiveBeside(const fs::path& first)
{
    const fs::path name = withoutTrailingSlash(first).filename();
    std::string stem = name.string();
    if (name.has_extension() && !fs::is_directory(first))
        stem = name.stem().string();
    fs::path chosen;
    tryNumbered(folderOf(first), stem, ".zip", [&](const fs::path& candidate) {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(candidate, ec)))
            return false;
        chosen = candidate;
        return true;
    });
    return chosen;
}

} // namespace quorvane::cli
