#pragma once
// Result codes of the engine's operations. 0 is success; every other value names
// one failure. The program turns codes into messages in one place only.

#include <string>

namespace quorvane::engine {

enum ResultCode : int {
    ZR_OK = 0,
    ZR_NOTICE_10 = 10,          // silent notices: nothing the user must hear about
    ZR_NOTICE_30 = 30,
    ZR_SKIPPED = 40,            // the operation finished but some files were skipped
    ZR_NOT_FOUND = 100,         // the archive file does not exist
    ZR_CORRUPT = 110,           // damaged archive; Fix: too damaged to be fixed
    ZR_MEMORY = 120,
    ZR_NOTICE_140 = 140,
    ZR_DISK_FULL = 150,
    ZR_CORRUPT_DIR = 160,       // damaged central directory or header
    ZR_BUSY = 180,
    ZR_ABORTED = 190,
    ZR_TEST_FAILED = 200,
    ZR_NOTHING_TESTED = 210,
    ZR_NO_LIBRARY = 240,
    ZR_TEMP_FILE = 280,
    ZR_PARENT_DIR = 350,
    ZR_NAMES_REPEATED = 370,
    ZR_NO_DATE = 380,
    ZR_ACCESS = 400,
    ZR_NOT_MULTIDISK = 410,
    ZR_MULTIDISK_REFUSED = 430,
    ZR_GENERIC = 500,           // any other failure (falls to the generic message)
};

// How a result is reported to a user: the message ("" when the code is reported
// silently) and the severity (0 nothing, 1 notice, 2 error). `verb` is the lower-case
// operation verb ("adding", "extracting", ...). Codes of 0 or less give {"", 0}.
struct ResultReport {
    std::string message;
    int severity = 0;
    bool information = false;   // shown with the information icon rather than the error icon
    bool generic = false;       // the generic "An error occured while ..." message
};

ResultReport describeResult(int code, const std::string& verb);

// The text told after the name of a skipped file, by TZipSkipReason; "" for a reason
// the engine does not give.
const char* skipReasonText(unsigned reason);

} // namespace quorvane::engine
