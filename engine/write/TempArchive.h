#pragma once
// A new archive written beside (or, with a temporary folder, away from) the one it
// replaces, and put in its place in one rename at the end: until commit() the old
// archive is untouched, and a reader never sees a half-written one.
//
// The temporary file is named ".NAME.qz-XXXXXX" and holds an advisory lock while its
// writer lives, so the temporaries of a run that was killed are told from those of a
// run still going, and removed by the next write (removeStale).

#include "DurableFiles.h"

#include <string>
#include <vector>

namespace quorvane::engine::write {

class TempArchive {
public:
    TempArchive() = default;
    ~TempArchive();   // discards an uncommitted file
    TempArchive(const TempArchive&) = delete;
    TempArchive& operator=(const TempArchive&) = delete;

    // Reserves a fresh name for the new archive of `target` (links already followed) in
    // `tempFolder` (empty: the target's own folder). Result code (280 when no file can
    // be made there).
    int prepare(const std::string& target, const std::string& tempFolder);
    const std::string& path() const { return m_temp; }
    // The finished file, synced by its writer, takes the target's place in one rename,
    // with `ownership`'s mode and owner, and the folder is synced after it. A target
    // that did not exist is only made when no other file took its name meanwhile
    // (ZR_BUSY otherwise). Across file systems the file is first copied, and synced,
    // beside the target. Result code.
    int commit(const FileOwnership& ownership);
    // Removes the temporary file.
    void discard();
    // What commit() found to tell the user (an undo record set aside).
    const std::vector<std::string>& notes() const { return m_notes; }

    // Removes the temporaries of `target` in its folder and in `tempFolder` whose
    // writers are gone: this user's regular files only. For a holder of the archive's
    // lock.
    static void removeStale(const std::string& target, const std::string& tempFolder);

private:
    std::string m_target;
    std::string m_temp;
    int m_lockFd = -1;   // holds the temporary's lock while it is ours
    std::vector<std::string> m_notes;
};

// Makes a fresh ".BASE.qz-XXXXXX" in `folder`, locked through the returned descriptor
// (-1 with errno on failure); `out` gets its path.
int makeLockedTemp(const std::string& folder, const std::string& base, std::string& out);
// Whether `name` is one of those names for `base`.
bool isTempNameOf(const std::string& name, const std::string& base);
// Gives `from` the name `to` only when `to` does not exist (EEXIST otherwise). 0 or errno.
int renameNoReplace(const std::string& from, const std::string& to);

} // namespace quorvane::engine::write
