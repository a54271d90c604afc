/*
 * Runs the engine's public operations and delivers its events. An operation opens an
 * OperationScope, which resets the state of the previous run, then hands the work to a function in
 * ops and returns its result code. The raise and checkAbort methods are the way back out: they let
 * the program handle its messages, call a handler if one is set, and report Abort. The file ends
 * with the conversions between Unix seconds and day-count dates in local time.
 */
#include "ZipEngine.h"

#include "Operations.h"
#include "Utf8.h"

#include <chrono>
#include <ctime>

namespace quorvane::engine {

namespace {

// Clears Abort when an operation starts and, unless told otherwise, empties
// FilesToProcess when it ends, whatever the result.
class OperationScope {
public:
    OperationScope(TZipEngine& engine, bool clearsFiles) : m_engine(engine), m_clearsFiles(clearsFiles)
    {
        // Error and warnings are reset along with Abort, so what the caller reads afterwards
        // belongs to this operation alone.
        m_engine.Abort = false;
        m_engine.setSystemError(0);
        m_engine.clearWarnings();
    }
    ~OperationScope()
    {
        // The destructor runs on early returns too, so a refused operation also empties its list.
        // StoredNames pairs with FilesToProcess by position, so the two must be emptied together.
        if (m_clearsFiles) {
            m_engine.FilesToProcess.clear();
            m_engine.StoredNames.clear();
        }
    }
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;

private:
    TZipEngine& m_engine;
    bool m_clearsFiles;
};

} // namespace

TZipEngine::TZipEngine() = default;
TZipEngine::~TZipEngine() = default;

int TZipEngine::Add(int mode)
{
    OperationScope scope(*this, true);
    // Mode 0 passes even with MultidiskMode on; freshen (1) and update (2) are refused before the
    // archive is touched.
    if (MultidiskMode && mode != 0)
        return ZR_MULTIDISK_REFUSED;
    return ops::addFiles(*this, mode);
}

int TZipEngine::Delete()
{
    OperationScope scope(*this, true);
    if (MultidiskMode)
        return ZR_MULTIDISK_REFUSED;
    return ops::deleteEntries(*this);
}

int TZipEngine::Extract(int mode)
{
    OperationScope scope(*this, true);
    if (MultidiskMode && mode != 0)
        return ZR_MULTIDISK_REFUSED;
    return ops::extractArchive(*this, mode);
}

int ops::extractInto(TZipEngine& engine, int mode, int folder)
{
    // Follows the same scope and refusal rule as Extract, but passes a folder number on to
    // extractArchive.
    OperationScope scope(engine, true);
    if (engine.MultidiskMode && mode != 0)
        return ZR_MULTIDISK_REFUSED;
    return ops::extractArchive(engine, mode, folder);
}

int TZipEngine::Fix(bool aggressive)
{
    OperationScope scope(*this, true);
    if (MultidiskMode)
        return ZR_MULTIDISK_REFUSED;
    return ops::fixArchive(*this, aggressive);
}

int TZipEngine::List()
{
    OperationScope scope(*this, true);
    return ops::listArchive(*this);
}

int TZipEngine::Test()
{
    OperationScope scope(*this, true);
    return ops::testArchive(*this);
}

int TZipEngine::UpdateZipDate()
{
    OperationScope scope(*this, true);
    if (MultidiskMode)
        return ZR_MULTIDISK_REFUSED;
    return ops::updateZipDate(*this);
}

int TZipEngine::GetEntryCount()
{
    // Passing false keeps FilesToProcess, so a caller can ask for the count while preparing a
    // list. Abort and the warnings are still reset.
    OperationScope scope(*this, false);
    return ops::countEntries(*this);
}

bool TZipEngine::GetEntryStats(int index, TZipFileStats& stats)
{
    // The caller's record is blank on failure. A negative index returns before the scope opens and
    // so leaves Abort and the warnings as they were.
    stats = TZipFileStats{};
    if (index < 0)
        return false;
    OperationScope scope(*this, false);
    // Filled apart from the caller's record, so a lookup that fails halfway leaves nothing behind
    // in it.
    TZipFileStats filled;
    if (ops::entryStats(*this, index, filled) != ZR_OK)
        return false;
    stats = std::move(filled);
    return true;
}

std::string TZipEngine::GetArchiveComment()
{
    OperationScope scope(*this, true);
    std::string comment;
    const int rc = ops::readArchiveComment(*this, comment);
    // A failure comes back as text in place of the comment: code 190 would read "Error #190".
    if (rc != ZR_OK)
        return "Error #" + std::to_string(rc);
    return utf8Left(comment, 255);
}

void TZipEngine::SetArchiveComment(const std::string& text)
{
    OperationScope scope(*this, false);
    if (MultidiskMode)
        return;
    ops::writeArchiveComment(*this, utf8Left(text, 255));
}

bool TZipEngine::checkAbort()
{
    // Messages go first, so an Abort set while handling them is seen by this same call.
    if (ProcessMessages)
        ProcessMessages();
    return Abort.load();
}

void TZipEngine::raiseStats(const TZipFileStatsEvent& event, const TZipFileStats& stats)
{
    if (ProcessMessages)
        ProcessMessages();
    if (event)
        event(*this, stats);
}

void TZipEngine::pumpThrottled()
{
    // Reading the clock costs little, but not nothing: look at it every 64 calls.
    if ((m_pumpTick++ & 63) != 0)
        return;
    // The steady clock does not jump when the system time is set, so the 50 ms gap stays true.
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    if (now - m_lastPumpMs < 50)
        return;
    m_lastPumpMs = now;
    if (ProcessMessages)
        ProcessMessages();
}

void TZipEngine::raiseStatsThrottled(const TZipFileStatsEvent& event, const TZipFileStats& stats)
{
    // Shares its tick counter with checkAbortThrottled: a loop calling both once per entry looks
    // at the clock every 32 entries. The event itself is never held back.
    pumpThrottled();
    if (event)
        event(*this, stats);
}

bool TZipEngine::checkAbortThrottled()
{
    pumpThrottled();
    return Abort.load();
}

void TZipEngine::raiseFileName(const TZipFileNameEvent& event, const std::string& name)
{
    if (ProcessMessages)
        ProcessMessages();
    if (event)
        event(*this, name);
}

void TZipEngine::raiseSkipping(const std::string& name, uint8_t reason)
{
    if (ProcessMessages)
        ProcessMessages();
    if (OnSkippingFile)
        OnSkippingFile(*this, TZipSkipping{name, reason});
}

void TZipEngine::raiseSafetyNotes(const std::vector<std::string>& notes)
{
    for (const std::string& note : notes) {
        if (OnSafetyNote)
            OnSafetyNote(note);
    }
}

void TZipEngine::raiseReplace(TZipReplace& replace)
{
    if (ProcessMessages)
        ProcessMessages();
    // The handler answers by changing the record in place; without one, the caller's preset values
    // stand.
    if (OnReplace)
        OnReplace(*this, replace);
}

void TZipEngine::raisePwdQuery(TZipPwdQuery& query)
{
    if (ProcessMessages)
        ProcessMessages();
    if (OnPwdQuery)
        OnPwdQuery(*this, query);
}

void TZipEngine::raiseNewdisk(int disk)
{
    if (ProcessMessages)
        ProcessMessages();
    if (OnNewdisk)
        OnNewdisk(*this, disk);
}

std::string TZipEngine::effectivePassword() const
{
    return utf8Left(Password, 80);
}

namespace {

bool utcOffsetAt(int64_t unixSeconds, long& offset)
{
    const time_t t = static_cast<time_t>(unixSeconds);
    struct tm local {};
    // Null means the year does not fit in struct tm.
    if (!localtime_r(&t, &local))
        return false;
    offset = local.tm_gmtoff;
    return true;
}

} // namespace

double unixTimeToDateTime(int64_t unixSeconds)
{
    // Entries of an archive mostly share a few hours, and localtime_r takes a lock for
    // each call. A zone's offset changes months apart: one found the same at both ends of
    // an hour holds for the whole hour, and is kept for the next time in it.
    thread_local int64_t keptHour = INT64_MIN;
    thread_local long keptOffset = 0;
    // Division rounds toward zero, so negative times with a remainder step one down: -1 gives 0 -
    // 1 = hour -1, which covers -3600 to -1.
    const int64_t hour = unixSeconds / 3600 - (unixSeconds % 3600 < 0 ? 1 : 0);
    long offset = 0;
    if (hour == keptHour) {
        offset = keptOffset;
    } else {
        long atEnd = 0;
        // The bounds keep hour * 3600 + 3599 from overflowing. When the two ends differ, the exact
        // second is looked up instead and nothing is kept.
        if (hour > INT64_MIN / 3600 + 1 && hour < INT64_MAX / 3600 - 1 && utcOffsetAt(hour * 3600, offset) &&
            utcOffsetAt(hour * 3600 + 3599, atEnd) && offset == atEnd) {
            keptHour = hour;
            keptOffset = offset;
        } else if (!utcOffsetAt(unixSeconds, offset)) {
            return 29221.0; // 1980-01-01
        }
    }
    const int64_t localSeconds = unixSeconds + offset;
    // 25569 is the day count of 1970-01-01, so local second 129600 gives 25569 + 1.5 = 25570.5,
    // noon on the next day.
    return 25569.0 + static_cast<double>(localSeconds) / 86400.0;
}

int64_t dateTimeToUnixTime(double dateTime)
{
    // Treat the day count as local time and let mktime find the offset.
    const double localSeconds = (dateTime - 25569.0) * 86400.0;
    // Rounds to the nearest second, since a day fraction is seldom exact in a double. The cast
    // drops the fraction, hence -0.5 for times before 1970.
    const auto whole = static_cast<int64_t>(localSeconds + (localSeconds >= 0 ? 0.5 : -0.5));
    const time_t asUtc = static_cast<time_t>(whole);
    struct tm parts {};
    gmtime_r(&asUtc, &parts);
    // gmtime_r leaves this at 0, which would declare standard time and shift summer times by an
    // hour; -1 lets mktime decide.
    parts.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&parts));
}

} // namespace quorvane::engine
