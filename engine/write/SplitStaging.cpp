#include "SplitStaging.h"

#include "ResultCodes.h"
#include "VolumeOutput.h"
#include "ZipFormat.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::engine::write {

namespace {

std::string stagingPrefix(const std::string& target)
{
    return "." + baseOf(target) + ".qz-split-";
}

std::string committedFolder(const std::string& target)
{
    return folderOf(target) + "/" + stagingPrefix(target) + "commit";
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* d = ::readdir(dir)) {
            const std::string name = d->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// An advisory lock on a folder, held by the run writing into it.
int lockFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void removeFolder(const std::string& folder)
{
    for (const std::string& name : namesIn(folder))
        ::unlink((folder + "/" + name).c_str());
    ::rmdir(folder.c_str());
}

// What moving a committed set into place did.
struct Placement {
    int err = 0;                       // 0 or errno
    std::vector<std::string> created;  // volumes moved to a name where no file was
    bool replacedAny = false;          // a move took the place of a file
};

// Moves every volume of a committed folder beside the target, the last volume (the
// target's own name) last, so that the set is whole once the archive's name is there.
// A move that fails is tried once more before the rest is left to the next command.
Placement moveIntoPlace(const std::string& folder, const std::string& target)
{
    const std::string base = baseOf(target);
    const std::string parent = folderOf(target);
    Placement placed;
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::vector<std::string> names = namesIn(folder);
        std::stable_partition(names.begin(), names.end(), [&](const std::string& n) { return n != base; });
        placed.err = 0;
        for (const std::string& name : names) {
            const std::string destination = parent + "/" + name;
            struct stat st {};
            const bool taken = ::lstat(destination.c_str(), &st) == 0;
            if (std::rename((folder + "/" + name).c_str(), destination.c_str()) != 0) {
                placed.err = errno;
                break;
            }
            if (taken)
                placed.replacedAny = true;
            else
                placed.created.push_back(destination);
        }
        if (placed.err == 0)
            break;
    }
    if (placed.err == 0) {
        ::rmdir(folder.c_str());
        placed.err = syncFolder(parent);
    }
    return placed;
}

} // namespace

SplitStaging::~SplitStaging()
{
    discard();
}

int SplitStaging::prepare(const std::string& target)
{
    discard();
    m_target = target;
    std::string templ = folderOf(target) + "/" + stagingPrefix(target) + "XXXXXX";
    if (!::mkdtemp(templ.data()))
        return errno == ENOSPC || errno == EDQUOT ? ZR_DISK_FULL : ZR_TEMP_FILE;
    m_folder = templ;
    m_lockFd = lockFolder(m_folder);
    return ZR_OK;
}

std::string SplitStaging::stagedArchive() const
{
    return m_folder + "/" + baseOf(m_target);
}

int SplitStaging::commit(const std::vector<std::string>& volumes, const FileOwnership& ownership, uint32_t oldVolumeCount)
{
    for (const std::string& volume : volumes) {
        const int fd = ::open(volume.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return resultFromErrno(errno);
        const int err = applyOwnership(fd, ownership);
        ::close(fd);
        if (err != 0)
            return resultFromErrno(err);
    }
    const std::string committed = committedFolder(m_target);
    if (std::rename(m_folder.c_str(), committed.c_str()) != 0)
        return resultFromErrno(errno);
    if (const int err = syncFolder(folderOf(m_target)); err != 0) {
        // The commit may not be on the disk: taken back while nothing has moved yet.
        if (std::rename(committed.c_str(), m_folder.c_str()) != 0)
            m_folder = committed;   // left for the next command to finish
        return resultFromErrno(err);
    }
    const std::string staged = m_folder;
    m_folder = committed;
    // From here on the new set is the archive; a stop is finished by the next command.
    const Placement placed = moveIntoPlace(committed, m_target);
    const int err = placed.err;
    // No file of the old set was touched yet (a move failed, as a rename may on a full
    // copy-on-write file system): the commit is taken back first, in one rename, and only
    // then are the volumes already moved removed, so that the failure reported leaves the
    // old archive and nothing for the next command to finish. Once taken back, the old set
    // stays whole whatever follows: none of its volumes is removed.
    if (err != 0 && !placed.replacedAny && std::rename(committed.c_str(), staged.c_str()) == 0) {
        m_folder = staged;
        // A take-back that may not be on the disk can come back as the commit after a power
        // cut, and then needs every volume: the moved ones stay, and so does the staged
        // folder, which the next command removes.
        if (syncFolder(folderOf(m_target)) == 0) {
            for (const std::string& path : placed.created)
                ::unlink(path.c_str());
        } else {
            m_folder.clear();
        }
        discard();   // the staged folder goes (when known to be taken back), and its lock
        (void)syncFolder(folderOf(m_target));
        return resultFromErrno(err);
    }
    if (err == 0 || !SplitStaging::pending(m_target)) {
        m_folder.clear();
        for (uint32_t number = static_cast<uint32_t>(volumes.size()); number < oldVolumeCount; ++number)
            ::unlink(VolumeOutput::volumeName(m_target, static_cast<int>(number)).c_str());
    }
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
    return err == 0 ? ZR_OK : resultFromErrno(err);
}

void SplitStaging::discard()
{
    if (!m_folder.empty() && m_folder != committedFolder(m_target))
        removeFolder(m_folder);
    m_folder.clear();
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

bool SplitStaging::pending(const std::string& target)
{
    struct stat st {};
    return ::lstat(committedFolder(target).c_str(), &st) == 0;
}

int SplitStaging::recover(const std::string& target)
{
    const std::string parent = folderOf(target);
    const std::string prefix = stagingPrefix(target);
    int err = 0;
    for (const std::string& name : namesIn(parent)) {
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string folder = parent + "/" + name;
        const int lock = lockFolder(folder);
        if (lock < 0)
            continue;   // a live run's, or not a folder
        if (name == prefix + "commit")
            err = moveIntoPlace(folder, target).err;
        else if (name.size() == prefix.size() + 6)
            removeFolder(folder);
        ::close(lock);
    }
    return err == 0 ? ZR_OK : resultFromErrno(err);
}

} // namespace quorvane::engine::write
