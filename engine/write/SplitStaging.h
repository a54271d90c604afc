#pragma once
// A split set is written into a hidden folder beside its archive, ".NAME.qz-split-XXXXXX",
// and moved into place only once every volume is on the disk. A set takes several
// renames, so the step that makes it is another one: the folder is renamed to
// ".NAME.qz-split-commit". A run that stops before that leaves the old archive (or set)
// whole and a folder the next command removes; one that stops after it leaves a folder
// whose volumes the next command moves into place, the last volume last. The writer
// holds an advisory lock on its folder, so a live run's folder is never touched.
//
// The folder is opened once when it is made and used through that descriptor only, so a
// link or another folder put at its name is never written into or emptied. The next
// command finishes or removes only folders this program made for this user (a real
// folder, the user's, mode 0700), and moves only the names of this archive's volumes.
//
//   folder found            | owner, type, mode | the next command
//   ------------------------+-------------------+------------------------------------
//   .NAME.qz-split-XXXXXX   | ours, unlocked    | removes it and what it holds
//   .NAME.qz-split-commit   | ours, unlocked    | moves its volumes into place
//   either, locked          | ours              | leaves it (a live run's)
//   either                  | anything else     | leaves it (a commit folder is told)

#include "DurableFiles.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane::engine::write {

class SplitStaging {
public:
    SplitStaging() = default;
    ~SplitStaging();   // removes an uncommitted folder and what it holds
    SplitStaging(const SplitStaging&) = delete;
    SplitStaging& operator=(const SplitStaging&) = delete;

    // Makes the folder for the set whose last volume will be `target` (links followed).
    int prepare(const std::string& target);
    // Where the writer puts the set: the folder and the target's own file name.
    std::string stagedArchive() const;
    // `volumes` (the writer's files in the folder, each synced, the last volume last) get
    // `ownership`'s mode and owner and take their places beside the target. Volumes of
    // the old set numbered from `oldVolumeCount` on that the new set does not have are
    // removed. Result code.
    int commit(const std::vector<std::string>& volumes, const FileOwnership& ownership, uint32_t oldVolumeCount);
    void discard();

    // For the next command: a committed folder of `target` is moved into place, folders
    // of runs that stopped before their commit are removed. Result code.
    // `notes` gets a sentence for a commit folder that is not ours.
    static int recover(const std::string& target, std::vector<std::string>& notes);

private:
    static bool pendingAt(int parentFd, const std::string& target);
    void releaseFolder();

    std::string m_target;
    std::string m_name;        // the folder's name in the target's folder
    int m_parentFd = -1;       // the target's folder
    int m_folderFd = -1;       // the staging folder, holding its lock
};

} // namespace quorvane::engine::write
