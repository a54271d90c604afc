/*
 * Maps numeric codes to English text for the user. describeResult turns an operation's result into
 * a message, a severity and two flags, while skipReasonText explains why a single file was
 * skipped. Neither keeps state between calls: the verb goes into the sentence just as it is
 * passed, and the skip texts are static, so the returned pointer stays valid.
 */
#include "ResultCodes.h"

#include <iterator>

namespace quorvane::engine {

ResultReport describeResult(int code, const std::string& verb)
{
    ResultReport r;
    if (code <= 0)
        return r;
    // Positive codes start as errors; the silent notices and code 40 lower this to 1.
    r.severity = 2;
    switch (code) {
    // The message stays empty here, which is what makes these codes silent.
    case 10:
    case 30:
    case 140:
        r.severity = 1;
        break;
    case 40:
        r.message = "Some files were skipped while " + verb + ".";
        r.information = true;
        r.severity = 1;
        break;
    case 100: r.message = "Could not find the archive file."; break;
    case 110:
    case 160: r.message = "The archive file is corrupted. Try using the Fix option on it."; break;
    case 120: r.message = "Ran out of memory while " + verb + "."; break;
    case 150: r.message = "Disk full while " + verb + "."; break;
    case 180:
        r.message = "Another application is currently performing a similar task. "
                    "Wait until the other application has completed its operation.";
        break;
    // Keeps severity 2 although it asks for the information icon, so neither value can be derived
    // from the other.
    case 190:
        r.message = "The " + verb + " operation was aborted.";
        r.information = true;
        break;
    case 200: r.message = "Test failed - Errors in the archive."; break;
    case 210: r.message = "No files ended up being tested in the archive."; break;
    case 240: r.message = "The compression or the decompression library could not be found."; break;
    case 280: r.message = "Problem with the temporary file."; break;
    case 350: r.message = "Attempt to remove parent directory."; break;
    case 370: r.message = "Names repeated in archive after discarding pathnames."; break;
    case 380:
        r.message = "Could not update the Zip archive date. Archive only contains directories or is empty.";
        break;
    case 400: r.message = "Could not access the Zip file or one of the files to process."; break;
    case 410: r.message = "Attempt to work with a multiple-disk Zip archive, but not in multidisk mode."; break;
    // Codes without a case of their own, 500 among them, end here; the flag lets a caller tell
    // this message from a specific one.
    default:
        r.message = "An error occured while " + verb + " the specified files.";
        r.generic = true;
        break;
    }
    return r;
}

const char* skipReasonText(unsigned reason)
{
    // Indexed by the reason's number, so the order is fixed: 0 is "file not found." and 11 the
    // last entry, while 12 and above give "".
    static const char* const texts[] = {
        "file not found.",
        "unknown compression.",
        "CRC does not check out.",
        "file is already up to date.",
        "unable to open file.",
        "invalid or no password to decrypt file.",
        "file's compressed data is corrupted.",
        "its name or link leads outside the extraction folder.",
        "its path has too many folders or is too long.",
        "its LZMA dictionary is larger than the 256 MiB the engine allows.",
        "exists, kept",
        "another entry was extracted to the same file; this one is left out.",
    };
    return reason < std::size(texts) ? texts[reason] : "";
}

} // namespace quorvane::engine
