#pragma once
// The files a change leaves for the next command (undo records, split staging folders,
// temporary archives) are trusted only when this program made them for this user: a
// regular file or a real folder, owned by the user, with the program's own mode, checked
// on the open descriptor. Anything else that carries such a name (another user's file, a
// link, a FIFO, a device) is never opened through, never blocks and is left alone.
//
// A file is told by more than its inode number, which a file system gives again to the
// next new file: the kernel's file handle (which holds the inode's generation) and the
// birth time, where the file system has them.

#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace quorvane::engine::write {

struct FileIdentity {
    uint64_t dev = 0;
    uint64_t ino = 0;
    int32_t handleType = 0;
    uint32_t handleBytes = 0;          // 0: the file system gives no handle
    uint8_t handle[128] = {};
    int64_t birthSeconds = 0;          // 0 and 0: no birth time
    uint32_t birthNanoseconds = 0;

    // The same file: inode numbers equal, and handle and birth time wherever both sides
    // know them.
    bool sameFileAs(const FileIdentity& other) const;
};

// The identity of the open file `fd`. False with errno when it cannot be read.
bool identityOf(int fd, FileIdentity& out);

enum class Trust {
    Ours,      // opened: made by this program for this user
    Missing,   // no such name
    Foreign,   // something else carries the name (owner, type or mode differ)
    Failed,    // it could not be looked at (errno says why)
};

// Opens `name` in the folder `dirFd` (no link followed, nothing that blocks) with
// `flags` (O_RDONLY or O_RDWR), only when it is a regular file owned by this user whose
// permission bits are `mode`. `fd` and `st` get the descriptor and its status.
Trust openOwnedFile(int dirFd, const std::string& name, int flags, mode_t mode, int& fd, struct stat& st);
// The same for a folder with mode 0700 (opened O_DIRECTORY, for *at calls).
Trust openOwnedFolder(int dirFd, const std::string& name, int& fd);

// Whether nobody but this user can add, remove or rename names in the open folder `dirFd`:
// owned by the user and writable by no group or other.
bool folderIsPrivate(int dirFd);

// The user's private state folder for `leaf` ("undo"): $XDG_STATE_HOME/quorvane/LEAF, or
// ~/.local/state/quorvane/LEAF, made with mode 0700 when missing and `create` is set
// (readers never make it). Its descriptor (to be closed by the caller), or -1 with errno
// when there is none this user alone can write.
int openStateFolder(const char* leaf, bool create = true);
// Its path, for messages ("" when none can be named).
std::string stateFolderPath(const char* leaf);

} // namespace quorvane::engine::write
