#pragma once
// The undo record of a change made in place (no temporary file). Before the first byte
// of the archive is written over, the record keeps the archive's size and the bytes the
// change will write over, and it is on the disk with its name. The change then writes
// freely; once the archive is synced the record is removed, and that removal is the
// moment the change is made. A run that stops in between (killed, a power cut, a failed
// write it could not undo) leaves the record, and the next command that opens the
// archive puts the old bytes back and cuts the file to its old size before anything
// else: the archive is the old one or the new one, never a mix.
//
// The record lives beside the archive, as ".NAME.qz-undo"; in a folder this program
// may not write, in the user's state folder under the archive's device and inode.
// Its own bytes end with a CRC-32: a record cut short was never complete, so the
// archive was not touched yet.

#include <cstdint>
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
    ~UndoJournal() = default;
    UndoJournal(const UndoJournal&) = delete;
    UndoJournal& operator=(const UndoJournal&) = delete;

    // Writes and syncs the record of the archive at `archive` (links followed): its
    // size now and the bytes of `ranges` that lie in the file. Result code; on failure
    // nothing was changed and no record is left.
    int begin(const std::string& archive, std::vector<ByteRange> ranges);
    bool active() const { return !m_record.empty(); }
    // The caller has synced the finished archive: the record goes, and the folder is
    // synced so that it does not come back. Result code.
    int commit();
    // Where the kept bytes [offset, offset + length) of the archive stand in the record
    // (recordPath()); false unless one kept range holds them all.
    bool findKept(uint64_t offset, uint64_t length, uint64_t& at) const;
    const std::string& recordPath() const { return m_record; }
    // Puts the kept bytes back, cuts the archive to its old size, syncs it and removes
    // the record. On failure the record stays for the next command. Result code.
    int rollBack();

    // For the next command, holding the archive's lock: a record left behind is rolled
    // back (or removed, when it was never complete or is not this file's). ZR_OK when
    // there was none or it is dealt with.
    static int recover(const std::string& archive);
    // Whether a record may be waiting for `archive` (cheap: no lock, no reading).
    static bool pending(const std::string& archive);

private:
    std::string m_archive;
    std::string m_record;
    std::vector<ByteRange> m_ranges;
    std::vector<uint64_t> m_rangeAt;   // where each kept range's bytes start in the record
};

} // namespace quorvane::engine::write
