#pragma once
// The undo record of a change made in place (no temporary file). Before the first byte
// of the archive is written over, the record keeps the archive's size and every byte the
// change will write over, and it is on the disk. The change then writes; once its last
// byte is written, the record is sealed with what the change wrote (block checksums of
// every region and the new size), the archive is synced, and the record is marked done
// and removed. A run that stops in between leaves the record, and the next writer of the
// archive, holding its lock, puts the old bytes back before anything else.
//
// A record serves only the unfinished state of its own change:
//
//   record found      | archive now                                  | the next writer
//   ------------------+----------------------------------------------+-------------------------
//   cut short         | untouched (the record came first)            | removes the record
//   begun             | same file, bytes the change never writes same | rolls back
//   sealed            | exactly the new archive                      | removes the record
//   sealed            | each written block old or new, no larger     | rolls back
//   done              | anything                                     | removes the record
//   any other         | another file at the name, or changed since   | sets the record aside
//                     | (a new archive, a copy, another program's    | (renamed, told once),
//                     | change, an older backup)                     | leaves the archive alone
//
// Readers never apply a record: they read the archive as it was before the change
// through oldState(), and leave the undo to the next writer.
//
// Records live in the user's private state folder ($XDG_STATE_HOME/quorvane/undo, 0700),
// named after the archive's device and inode, so that nobody else can plant, swap or
// remove one, and an archive moved within its file system is still found. Each record
// names its file by inode, kernel file handle (with the inode's generation) and birth
// time, so a new file given the same inode number is never taken for it. Only regular
// files of this user with mode 0600 are read as records (checked on the descriptor,
// opened without following links or blocking); anything else is set aside.

#include "read/FileOverlay.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorvane::engine::write {

struct ByteRange {
    uint64_t offset = 0;
    uint64_t length = 0;
};

class UndoJournal {
public:
    UndoJournal() = default;
    // A record still active is left for the next command (see above).
    ~UndoJournal();
    UndoJournal(const UndoJournal&) = delete;
    UndoJournal& operator=(const UndoJournal&) = delete;

    // Whether records can be kept: this user has a private state folder. Without one,
    // changes go through a temporary file instead.
    static bool available();

    // Writes and syncs the record of the archive at `archive` (links followed): its
    // identity, its size now and the bytes of `ranges` that lie in the file. Result
    // code; on failure nothing was changed and no record is left.
    int begin(const std::string& archive, std::vector<ByteRange> ranges);
    bool active() const { return m_recordFd >= 0; }
    // The change has written its last byte, not yet synced: the record gets what it
    // wrote (before the archive is synced, so that a stop after that sync is known for
    // the finished change it is). Result code; a record that could not be sealed (no
    // room for it) still serves: the change then stands only once it is removed.
    int seal();
    // The caller has synced the finished archive: the record is marked done, then
    // removed. ZR_OK once the change is sure to stand (for a sealed record also when
    // the mark or the removal fails: the next command removes a sealed record over
    // exactly the new archive); otherwise the record stays and the next command takes
    // the change back.
    int commit();
    // Where the kept bytes [offset, offset + length) of the archive stand in the record
    // (recordFd()); false unless one kept range holds them all.
    bool findKept(uint64_t offset, uint64_t length, uint64_t& at) const;
    int recordFd() const { return m_recordFd; }
    // Puts the kept bytes back, cuts the archive to its old size, syncs it and removes
    // the record. On failure the record stays for the next command. Result code.
    int rollBack();

    // For a writer holding the archive's lock, before it reads the archive: a record of
    // an unfinished change is applied, removed or set aside as the table above says.
    // `notes` gets a sentence for a record set aside. ZR_OK when there was none or it
    // is dealt with; an error (the record and the archive both kept) when either could
    // not be read or written.
    static int recover(const std::string& archive, std::vector<std::string>& notes);
    // For a reader (which changes no file): the archive as it was before an unfinished
    // change of this user, or null when the file is to be read as it is.
    static std::shared_ptr<const read::FileOverlay> oldState(const std::string& archive);
    // After this program put a new file at `archive` (a new archive, or one written
    // anew through a temporary file): a record keyed to that file is stale and set aside.
    static void forgetStale(const std::string& archive, std::vector<std::string>& notes);

private:
    void close();

    std::string m_archive;
    std::string m_recordName;            // in the state folder
    int m_folderFd = -1;                 // the state folder
    int m_recordFd = -1;
    int m_archiveFd = -1;                // the archive, for the seal and a rollback
    uint8_t m_changeId[16] = {};
    uint64_t m_oldSize = 0;
    uint64_t m_recordSize = 0;           // the begun record's own size
    bool m_sealed = false;
    std::vector<ByteRange> m_ranges;
    std::vector<uint64_t> m_rangeAt;     // where each kept range's bytes start in the record
};

} // namespace quorvane::engine::write
