#pragma once
// TZipEngine: the archive engine as the program drives it. Set the properties, call
// one operation at a time, handle the events it raises on the calling thread, and
// read its result code (ResultCodes.h).
//
// Every operation sets Abort to false when it starts. Before each event (and at
// least every megabyte of data) the engine calls ProcessMessages, then raises the
// event, then looks at Abort: when it is true the operation stops and returns 190.
// Every operation except GetEntryCount, GetEntryStats and SetArchiveComment empties
// FilesToProcess when it ends, whatever its result. Nothing here throws or shows
// anything; failures are result codes and OnSkippingFile events.
//
// Not thread-safe: one operation at a time, from one thread. Worker threads used
// inside an operation never raise events.

#include "ResultCodes.h"
#include "ZipTypes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quorvane::engine {

class TZipEngine {
public:
    TZipEngine();
    ~TZipEngine();
    TZipEngine(const TZipEngine&) = delete;
    TZipEngine& operator=(const TZipEngine&) = delete;

    // ---- Properties (defaults are the component's own) ----
    std::string ZipFileName;                 // the archive; for a split set, its last volume NAME.zip
    std::vector<std::string> FilesToProcess; // paths on disk for Add; stored names for Delete/Extract/List/Test
    int Compression = 6;                     // 0..9; 0 stores
    std::string StoredExtensions = ".ZIP;.LZH;.ARC;.ARJ;.ZOO";
    bool UsePaths = true;
    bool UseTempFile = true;
    std::string TempPath;                    // folder for temporary archives; empty: the archive's own folder
    bool Recurse = false;
    bool MoveFiles = false;
    bool IncludeHiddenFiles = false;
    bool ClearDisks = false;
    bool MultidiskMode = false;
    std::string Password;                    // only the first 80 characters count
    TZipCipher Cipher = zcAes256;            // Add: how new entries are encrypted when Password is set
    // Add: the names to store the files of FilesToProcess under, one per path in the same
    // order, in place of names made from the paths (what a folder holds keeps the names
    // made from its paths). Empty: none. A count that differs from FilesToProcess's is
    // refused (ZR_GENERIC). Emptied whenever FilesToProcess is.
    std::vector<std::string> StoredNames;
    std::string ExtractDirectory;
    TZipOverwrite Overwrite = zowAsk;
    bool IncludeDirectoryEntries = false;
    bool IncludeVolumeLabel = false;
    bool SelfExtracting = false;
    std::string SfxBinary;
    uint64_t VolumeSize = 0;                 // multidisk writing: 0 = free space of the target's file system
    // A write finding the archive locked by another writer waits for it instead of
    // returning ZR_BUSY.
    bool WaitForLock = false;
    // With WaitForLock: give up (ZR_BUSY) after this many seconds; 0 waits as long as it takes.
    int WaitForLockSeconds = 0;
    // The code page of names stored without the UTF-8 flag (and not as UTF-8 by a Unix
    // tool): a name of names::commonCodePages() ("Windows-1251", "Shift-JIS") or any
    // character set iconv knows. Empty (or unknown to iconv): the one guessed from the
    // archive's names, CP437 in doubt. It changes the names the operations report, match
    // and extract to, never the archive: entries keep their stored name bytes.
    std::string NameEncoding;

    // Run-time stop flag; set by a handler or the Abort button.
    std::atomic<bool> Abort{false};

    // ---- Events ----
    TZipFileStatsEvent OnAdding, OnExtracting, OnListing, OnTesting, OnUpdating, OnStatus;
    TZipFileNameEvent OnDeleting, OnFixing;
    TZipSkippingEvent OnSkippingFile;
    TZipReplaceEvent OnReplace;
    TZipNewdiskEvent OnNewdisk;
    // Raised by Extract and Test when an encrypted entry needs a password and neither
    // Password nor one given earlier in the operation passes the entry's check (the AES
    // verifier or the traditional header byte). Unhandled, the entry is skipped.
    TZipPwdQueryEvent OnPwdQuery;
    // Called at each callback before the event is raised; the program sets it to
    // let its window handle pending messages.
    std::function<void()> ProcessMessages;
    // Told when a write leaves alone something an earlier run or another user left
    // where this program keeps its own files (an undo record that does not belong to
    // the archive as it is now, a file it did not make): one sentence each, naming it.
    std::function<void(const std::string&)> OnSafetyNote;

    // ---- Operations ----
    int Add(int mode);              // 0 add/replace, 1 freshen existing entries, 2 update (new or newer)
    int Delete();
    int Extract(int mode);          // 0 all, 1 freshen, 2 update
    int Fix(bool aggressive);
    int List();
    int Test();
    int UpdateZipDate();
    int GetEntryCount();
    bool GetEntryStats(int index, TZipFileStats& stats);
    std::string GetArchiveComment();
    void SetArchiveComment(const std::string& text);

    // errno (or 0) behind the last failing result, for diagnostics only.
    int LastSystemError() const { return m_lastErrno; }
    // What the last Fix did: entries it kept and entries it found but could not recover.
    struct TFixSummary {
        int Kept = 0;
        int Lost = 0;
    };
    TFixSummary LastFixSummary() const { return m_fixSummary; }
    // The code page guessed for the archive's names stored in one, by the last operation
    // that read its directory (whatever NameEncoding says); empty when every name was
    // ASCII or UTF-8.
    const std::string& GuessedNameEncoding() const { return m_guessedNameEncoding; }
    void setGuessedNameEncoding(const std::string& encoding) { m_guessedNameEncoding = encoding; }
    // What the last operation read through: inconsistencies between the archive's records
    // that did not keep its data from being read whole (an end record counting more entries
    // than the directory holds, a directory record whose method or sizes disagree with the
    // local header while the header and the CRC agree). Each is said once, in words; they
    // are no failure (Fix writes such an archive clean).
    const std::vector<std::string>& Warnings() const { return m_warnings; }
    void addWarning(const std::string& text)
    {
        for (const std::string& w : m_warnings)
            if (w == text)
                return;
        m_warnings.push_back(text);
    }
    void clearWarnings() { m_warnings.clear(); }
    void setFixSummary(TFixSummary summary) { m_fixSummary = summary; }

    // ---- For the engine's own operation modules ----
    // Pumps messages and reports whether the operation must stop.
    bool checkAbort();
    void raiseStats(const TZipFileStatsEvent& event, const TZipFileStats& stats);
    // For events raised in quick succession (one per listed entry): like raiseStats and
    // checkAbort, but messages are pumped only when ~50 ms have passed since the last pump.
    void raiseStatsThrottled(const TZipFileStatsEvent& event, const TZipFileStats& stats);
    bool checkAbortThrottled();
    void raiseFileName(const TZipFileNameEvent& event, const std::string& name);
    void raiseSkipping(const std::string& name, uint8_t reason);
    void raiseSafetyNotes(const std::vector<std::string>& notes);
    void raiseReplace(TZipReplace& replace);
    void raiseNewdisk(int disk);
    void raisePwdQuery(TZipPwdQuery& query);
    void setSystemError(int err) { m_lastErrno = err; }
    std::string effectivePassword() const;   // Password cut to 80 characters

private:
    void pumpThrottled();

    int m_lastErrno = 0;
    TFixSummary m_fixSummary;
    std::string m_guessedNameEncoding;
    std::vector<std::string> m_warnings;
    unsigned m_pumpTick = 0;
    int64_t m_lastPumpMs = 0;
};

} // namespace quorvane::engine
