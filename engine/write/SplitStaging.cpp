#include "SplitStaging.h"

#include "OwnedFiles.h"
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

std::string commitName(const std::string& target)
{
    return stagingPrefix(target) + "commit";
}

int openParent(const std::string& target)
{
    return ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// The names in the open folder `dirFd`, sorted.
std::vector<std::string> namesIn(int dirFd)
{
    std::vector<std::string> names;
    const int copy = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (copy < 0)
        return names;
    if (DIR* dir = ::fdopendir(copy)) {
        while (const dirent* d = ::readdir(dir)) {
            const std::string name = d->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    } else {
        ::close(copy);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Whether `name` is a volume of the set whose last volume is `base`: the base itself,
// or the base's stem with .z01, .z02, ... (any case of the z).
bool isVolumeName(const std::string& name, const std::string& base)
{
    if (name == base)
        return true;
    const auto dot = base.find_last_of('.');
    const std::string stem = dot == std::string::npos ? base : base.substr(0, dot);
    if (name.size() < stem.size() + 4 || name.compare(0, stem.size(), stem) != 0 || name[stem.size()] != '.')
        return false;
    const std::string ext = name.substr(stem.size() + 1);
    if (ext[0] != 'z' && ext[0] != 'Z')
        return false;
    return ext.size() <= 7 && std::all_of(ext.begin() + 1, ext.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool sameFile(int fd, int dirFd, const std::string& name)
{
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::fstatat(dirFd, name.c_str(), &b, AT_SYMLINK_NOFOLLOW) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// Empties our folder (through its descriptor) and removes it from `parentFd` under
// `name` when that name still leads to it.
void removeFolder(int folderFd, int parentFd, const std::string& name)
{
    for (const std::string& entry : namesIn(folderFd))
        ::unlinkat(folderFd, entry.c_str(), 0);
    if (sameFile(folderFd, parentFd, name))
        ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR);
}

int syncFd(int fd)
{
    if (::fsync(fd) == 0)
        return 0;
    return errno == EINVAL || errno == EROFS ? 0 : errno;
}

// What moving a committed set into place did.
struct Placement {
    int err = 0;                       // 0 or errno
    std::vector<std::string> created;  // volumes moved to a name where no file was
    bool replacedAny = false;          // a move took the place of a file
};

// Moves every volume of the committed folder `folderFd` into `parentFd`, the last
// volume (the target's own name) last, so that the set is whole once the archive's name
// is there. Only names of this archive's volumes move. A move that fails is tried once
// more before the rest is left to the next command.
Placement moveIntoPlace(int folderFd, int parentFd, const std::string& folderName, const std::string& target)
{
    const std::string base = baseOf(target);
    Placement placed;
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::vector<std::string> names = namesIn(folderFd);
        names.erase(std::remove_if(names.begin(), names.end(), [&](const std::string& n) { return !isVolumeName(n, base); }),
                    names.end());
        std::stable_partition(names.begin(), names.end(), [&](const std::string& n) { return n != base; });
        placed.err = 0;
        for (const std::string& name : names) {
            struct stat st {};
            const bool taken = ::fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
            if (::renameat(folderFd, name.c_str(), parentFd, name.c_str()) != 0) {
                placed.err = errno;
                break;
            }
            if (taken)
                placed.replacedAny = true;
            else
                placed.created.push_back(name);
        }
        if (placed.err == 0)
            break;
    }
    if (placed.err == 0) {
        removeFolder(folderFd, parentFd, folderName);
        placed.err = syncFd(parentFd);
    }
    return placed;
}

} // namespace

SplitStaging::~SplitStaging()
{
    discard();
    if (m_parentFd >= 0)
        ::close(m_parentFd);
}

int SplitStaging::prepare(const std::string& target)
{
    discard();
    if (m_parentFd >= 0)
        ::close(m_parentFd);
    m_target = target;
    m_parentFd = openParent(target);
    if (m_parentFd < 0)
        return ZR_TEMP_FILE;
    std::string templ = folderOf(target) + "/" + stagingPrefix(target) + "XXXXXX";
    if (!::mkdtemp(templ.data()))
        return errno == ENOSPC || errno == EDQUOT ? ZR_DISK_FULL : ZR_TEMP_FILE;
    m_name = baseOf(templ);
    // Opened once and checked; from here on the folder is used through its descriptor
    // only, so that nothing put at its name later (a link, another folder) is written.
    if (openOwnedFolder(m_parentFd, m_name, m_folderFd) != Trust::Ours || ::flock(m_folderFd, LOCK_EX | LOCK_NB) != 0) {
        if (m_folderFd >= 0)
            ::close(m_folderFd);
        m_folderFd = -1;
        m_name.clear();
        return ZR_TEMP_FILE;
    }
    return ZR_OK;
}

std::string SplitStaging::stagedArchive() const
{
    // The kernel's name of the open folder: every file the writer makes goes into it,
    // wherever its name leads now.
    return "/proc/self/fd/" + std::to_string(m_folderFd) + "/" + baseOf(m_target);
}

int SplitStaging::commit(const std::vector<std::string>& volumes, const FileOwnership& ownership, uint32_t oldVolumeCount)
{
    if (m_folderFd < 0)
        return ZR_TEMP_FILE;
    for (const std::string& volume : volumes) {
        const int fd = ::openat(m_folderFd, baseOf(volume).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return resultFromErrno(errno);
        const int err = applyOwnership(fd, ownership);
        ::close(fd);
        if (err != 0)
            return resultFromErrno(err);
    }
    const std::string committed = commitName(m_target);
    if (::renameat2(m_parentFd, m_name.c_str(), m_parentFd, committed.c_str(), RENAME_NOREPLACE) != 0 ||
        !sameFile(m_folderFd, m_parentFd, committed))
        return resultFromErrno(errno ? errno : EEXIST);
    if (const int err = syncFd(m_parentFd); err != 0) {
        // The commit may not be on the disk: taken back while nothing has moved yet.
        if (::renameat(m_parentFd, committed.c_str(), m_parentFd, m_name.c_str()) != 0)
            m_name = committed;   // left for the next command to finish
        return resultFromErrno(err);
    }
    const std::string staged = m_name;
    m_name = committed;
    // From here on the new set is the archive; a stop is finished by the next command.
    const Placement placed = moveIntoPlace(m_folderFd, m_parentFd, committed, m_target);
    const int err = placed.err;
    // No file of the old set was touched yet (a move failed, as a rename may on a full
    // copy-on-write file system): the commit is taken back first, in one rename, and only
    // then are the volumes already moved removed, so that the failure reported leaves the
    // old archive and nothing for the next command to finish. Once taken back, the old set
    // stays whole whatever follows: none of its volumes is removed.
    if (err != 0 && !placed.replacedAny && ::renameat(m_parentFd, committed.c_str(), m_parentFd, staged.c_str()) == 0) {
        m_name = staged;
        // A take-back that may not be on the disk can come back as the commit after a power
        // cut, and then needs every volume: the moved ones stay, and so does the staged
        // folder, which the next command removes.
        if (syncFd(m_parentFd) == 0) {
            for (const std::string& name : placed.created)
                ::unlinkat(m_parentFd, name.c_str(), 0);
            discard();   // the staged folder goes, and its lock
        } else {
            releaseFolder();
        }
        (void)syncFd(m_parentFd);
        return resultFromErrno(err);
    }
    if (err == 0 || !pendingAt(m_parentFd, m_target)) {
        for (uint32_t number = static_cast<uint32_t>(volumes.size()); number < oldVolumeCount; ++number)
            ::unlinkat(m_parentFd, baseOf(VolumeOutput::volumeName(m_target, static_cast<int>(number))).c_str(), 0);
    }
    releaseFolder();
    return err == 0 ? ZR_OK : resultFromErrno(err);
}

void SplitStaging::releaseFolder()
{
    m_name.clear();
    if (m_folderFd >= 0) {
        ::close(m_folderFd);
        m_folderFd = -1;
    }
}

void SplitStaging::discard()
{
    if (m_folderFd >= 0 && !m_name.empty() && m_name != commitName(m_target))
        removeFolder(m_folderFd, m_parentFd, m_name);
    releaseFolder();
}

bool SplitStaging::pendingAt(int parentFd, const std::string& target)
{
    struct stat st {};
    return ::fstatat(parentFd, commitName(target).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

int SplitStaging::recover(const std::string& target, std::vector<std::string>& notes)
{
    const int parentFd = openParent(target);
    if (parentFd < 0)
        return ZR_OK;   // nothing can have been left there
    const std::string prefix = stagingPrefix(target);
    int err = 0;
    for (const std::string& name : namesIn(parentFd)) {
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const bool committed = name == prefix + "commit";
        if (!committed && name.size() != prefix.size() + 6)
            continue;
        int folderFd = -1;
        const Trust trust = openOwnedFolder(parentFd, name, folderFd);
        if (trust != Trust::Ours) {
            // Not one this program made for this user: never finished, moved or emptied.
            if (committed && trust == Trust::Foreign)
                notes.push_back("A folder that this program did not make for you, " + folderOf(target) + "/" + name +
                                ", stands where an unfinished split set of " + target + " would be; it was left alone.");
            continue;
        }
        if (::flock(folderFd, LOCK_EX | LOCK_NB) == 0) {   // else a live run's
            if (committed)
                err = moveIntoPlace(folderFd, parentFd, name, target).err;
            else
                removeFolder(folderFd, parentFd, name);
        }
        ::close(folderFd);
    }
    ::close(parentFd);
    return err == 0 ? ZR_OK : resultFromErrno(err);
}

} // namespace quorvane::engine::write
