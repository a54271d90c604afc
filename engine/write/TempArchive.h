#pragma once
// A new archive written beside (or, with a temporary folder, away from) the one it
// replaces, and put in its place in one rename at the end: until commit() the old
// archive is untouched, and a reader never sees a half-written one.

#include <string>

namespace quorvane::engine::write {

class TempArchive {
public:
    TempArchive() = default;
    ~TempArchive();   // discards an uncommitted file
    TempArchive(const TempArchive&) = delete;
    TempArchive& operator=(const TempArchive&) = delete;

    // Reserves a fresh name for the new archive of `target` in `tempFolder` (empty:
    // the target's own folder). Result code (280 when no file can be made there).
    int prepare(const std::string& target, const std::string& tempFolder);
    const std::string& path() const { return m_temp; }
    // Moves the finished file over the target, keeping the target's permissions; across
    // file systems it is first copied next to the target. Result code.
    int commit();
    // Removes the temporary file.
    void discard();

private:
    std::string m_target;
    std::string m_temp;
};

// The folder part of a path ("." when it has none).
std::string folderOf(const std::string& path);

} // namespace quorvane::engine::write
