#pragma once
// The records and event types that the engine hands to its caller.

#include <cstdint>
#include <functional>
#include <string>

namespace quorvane::engine {

class TZipEngine;

// Per-entry statistics. Names use "/" between folders (the ZIP format's separator;
// names written with "\" by DOS tools are reported with "/" too). Sizes are 64-bit.
struct TZipFileStats {
    std::string FileName;
    // The name's bytes as stored where they differ from FileName ("\" between folders, a
    // code page); empty otherwise. Given back in FilesToProcess, it names this entry alone.
    std::string StoredName;
    int64_t UncompressedSize = 0;
    int64_t CompressedSize = 0;
    double DateTime = 0;            // days since 1899-12-30, time of day as the fraction
    uint8_t CompressionRatio = 0;   // whole percent, 0..100
    uint8_t PercentDone = 0;        // progress of the file being processed
    // Fields the window does not read, used by the command line and diagnostics.
    uint32_t Crc32 = 0;
    uint32_t Attributes = 0;        // external attributes (Unix mode in the high 16 bits when made on Unix)
    uint16_t Method = 0;
    bool Encrypted = false;
    uint8_t AesStrength = 0;        // 1, 2, 3: AES-128, -192, -256; 0: traditional or none
    bool IsDirectory = false;
    std::string Comment;
};

// Why a file or entry was left out.
enum TZipSkipReason : uint8_t {
    zsrNotFound = 0,        // "file not found."
    zsrUnknownMethod = 1,   // "unknown compression."
    zsrBadCrc = 2,          // "CRC does not check out."
    zsrUpToDate = 3,        // "file is already up to date."
    zsrCannotOpen = 4,      // "unable to open file."
    zsrBadPassword = 5,     // "invalid or no password to decrypt file."
    zsrCorrupt = 6,         // "file's compressed data is corrupted."
    zsrUnsafeName = 7,      // an entry whose name or link would leave the extraction folder
    zsrPathTooLong = 8,     // an entry whose path has too many folders or is too long to extract
    zsrDictionaryTooLarge = 9,   // an LZMA entry whose dictionary is over the engine's cap
    zsrExists = 10,         // Extract kept the file that was there (told, not counted as a failure)
    zsrSameFile = 11,       // Extract already wrote another entry to this entry's file
};

// Reasons that say the engine does not read such an entry, not that it is damaged: Test
// leaves it untested and Fix keeps it.
inline bool unreadableHere(uint8_t reason)
{
    return reason == zsrUnknownMethod || reason == zsrDictionaryTooLarge;
}

struct TZipSkipping {
    std::string FileName;
    uint8_t Reason = 0;
};

struct TZipReplace {
    std::string FileName;       // the existing file in question
    std::string NewFileName;    // the entry that would replace it; left alone by handlers
    bool ReplaceFile = false;   // in and out
};

enum TZipOverwrite { zowAsk, zowNever, zowAlways };

// How Add encrypts the entries it writes when a Password is set. The AES values are the
// strengths TZipFileStats::AesStrength reports, so an entry's own can be given back.
enum TZipCipher : uint8_t { zcTraditional = 0, zcAes128 = 1, zcAes192 = 2, zcAes256 = 3 };

// What the OnPwdQuery handler wants done with an entry whose password is missing or
// failed its check.
enum TZipPwdAction : uint8_t {
    zpaTry = 0,     // try Password
    zpaSkip = 1,    // leave this entry out (reported through OnSkippingFile, reason 5)
    zpaAbort = 2,   // stop the operation (result 190)
};

struct TZipPwdQuery {
    std::string FileName;           // the entry that needs a password
    int Attempt = 0;                // passwords given for this entry that failed its check
    std::string Password;           // out: the password to try
    TZipPwdAction Action = zpaSkip; // out; a handler that does nothing skips the entry
};

using TZipFileStatsEvent = std::function<void(TZipEngine& Engine, const TZipFileStats& FileStats)>;
using TZipFileNameEvent = std::function<void(TZipEngine& Engine, const std::string& FileName)>;
using TZipSkippingEvent = std::function<void(TZipEngine& Engine, const TZipSkipping& Skipping)>;
using TZipReplaceEvent = std::function<void(TZipEngine& Engine, TZipReplace& Replace)>;
using TZipNewdiskEvent = std::function<void(TZipEngine& Engine, int Disknumber)>;
using TZipPwdQueryEvent = std::function<void(TZipEngine& Engine, TZipPwdQuery& Query)>;

// Day count of the OLE/Delphi date form: days since 1899-12-30, local time.
double unixTimeToDateTime(int64_t unixSeconds);
int64_t dateTimeToUnixTime(double dateTime);

} // namespace quorvane::engine
