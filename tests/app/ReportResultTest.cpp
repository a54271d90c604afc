// Result codes turned into messages, and the window's handlers of the engine's events.

#include "MainWindowFixture.h"

#include "StatusBar.h"

#include <QProgressBar>

namespace quorvane::test {
namespace {

using platform::Answer;
using platform::BoxButtons;
using platform::BoxKind;

// One result code with the box and the severity it must give. In the table, severity 0 goes with
// codes 0 and -1, 1 with codes that show nothing or only an information box, and 2 with those that
// stop the work with a message.
struct ReportCase {
    int code;
    const char* verb;
    const char* message;   // nullptr: nothing shown
    // Compared only when a box is expected, so its value does not matter in rows without a
    // message.
    BoxKind kind;
    int severity;
    // Differs from severity in the rows for 430 and 999 alone, where the generic message is
    // silenced and 0 is returned.
    int severitySuppressed;   // with SuppressGenericError set
};

// The parameter comes in through WithParamInterface because MainWindowTest already brings the test
// base class; TestWithParam would add a second one.
class ReportResultTest : public MainWindowTest, public ::testing::WithParamInterface<ReportCase> {
protected:
    // Both flags are static and outlive the window, so a value left set here would reach the tests
    // that run after this one.
    void TearDown() override
    {
        TMainFormFm::SuppressGenericError = false;
        TMainFormFm::ResultNonZero = false;
        MainWindowTest::TearDown();
    }
};

TEST_P(ReportResultTest, ShowsTheMessageAndReturnsTheSeverity)
{
    const ReportCase& c = GetParam();
    TMainFormFm& w = open();
    for (bool suppress : {false, true}) {
        // Each pass must start with no recorded boxes, or the second would also count the box of
        // the first.
        platform::Prompts::clearAsked();
        // Reset so that a true value can only come from the call below. Code 0 and the negative
        // code -1 must leave it false.
        TMainFormFm::ResultNonZero = false;
        TMainFormFm::SuppressGenericError = suppress;
        const int severity = w.ReportResult(c.code, QString::fromLatin1(c.verb));
        EXPECT_EQ(severity, suppress ? c.severitySuppressed : c.severity) << c.code << " suppress " << suppress;
        EXPECT_EQ(TMainFormFm::ResultNonZero, c.code > 0);
        // No box is expected without a message, or when suppression turns severity 2 into 0. Code
        // 430 gives 2 and a box in the first pass, then 0 and no box in the second; code 200 stays
        // at 2 and shows its box in both.
        const bool shown = c.message && !(suppress && c.severitySuppressed == 0 && c.severity == 2);
        // Stops the test on a wrong count, since asked()[0] below needs an entry to read.
        ASSERT_EQ(asked().size(), shown ? 1 : 0) << c.code << " suppress " << suppress;
        if (shown) {
            EXPECT_EQ(asked()[0].text, QString::fromLatin1(c.message));
            EXPECT_EQ(asked()[0].box, c.kind);
            EXPECT_EQ(asked()[0].buttons, BoxButtons::Ok);
        }
    }
}

constexpr auto E = BoxKind::Error;
constexpr auto I = BoxKind::Information;

// Codes 430 and 999 share one sentence with the verb filled in: it is the generic message, and
// SuppressGenericError silences it. Messages of their own, such as the one for 150, appear whether
// or not the flag is set.
INSTANTIATE_TEST_SUITE_P(
    Codes, ReportResultTest,
    ::testing::Values(
        ReportCase{0, "adding", nullptr, E, 0, 0}, ReportCase{-1, "adding", nullptr, E, 0, 0},
        ReportCase{10, "adding", nullptr, E, 1, 1}, ReportCase{30, "adding", nullptr, E, 1, 1},
        ReportCase{140, "adding", nullptr, E, 1, 1},
        ReportCase{40, "extracting", "Some files were skipped while extracting.", I, 1, 1},
        ReportCase{100, "reading", "Could not find the archive file.", E, 2, 2},
        ReportCase{110, "reading", "The archive file is corrupted. Try using the Fix option on it.", E, 2, 2},
        ReportCase{160, "reading", "The archive file is corrupted. Try using the Fix option on it.", E, 2, 2},
        ReportCase{120, "adding", "Ran out of memory while adding.", E, 2, 2},
        ReportCase{150, "extracting", "Disk full while extracting.", E, 2, 2},
        ReportCase{180, "adding",
                   "Another application is currently performing a similar task. Wait until the other application "
                   "has completed its operation.",
                   E, 2, 2},
        ReportCase{190, "deleting", "The deleting operation was aborted.", I, 2, 2},
        ReportCase{200, "testing", "Test failed - Errors in the archive.", E, 2, 2},
        ReportCase{210, "testing", "No files ended up being tested in the archive.", E, 2, 2},
        ReportCase{240, "adding", "The compression or the decompression library could not be found.", E, 2, 2},
        ReportCase{280, "adding", "Problem with the temporary file.", E, 2, 2},
        ReportCase{350, "deleting", "Attempt to remove parent directory.", E, 2, 2},
        ReportCase{370, "adding", "Names repeated in archive after discarding pathnames.", E, 2, 2},
        ReportCase{380, "updating zip date",
                   "Could not update the Zip archive date. Archive only contains directories or is empty.", E, 2, 2},
        ReportCase{400, "adding", "Could not access the Zip file or one of the files to process.", E, 2, 2},
        ReportCase{410, "extracting", "Attempt to work with a multiple-disk Zip archive, but not in multidisk mode.",
                   E, 2, 2},
        ReportCase{430, "extracting", "An error occured while extracting the specified files.", E, 2, 0},
        ReportCase{999, "reading", "An error occured while reading the specified files.", E, 2, 0}));

// The handlers only note what to show; PaintProgress then puts the text and the bar position on
// the window. Each check therefore looks twice, once after the event and once after the paint.
TEST_F(MainWindowTest, PerFileHandlersWriteTheStatusTextAtTheNextPaint)
{
    TMainFormFm& w = open();
    engine::TZipFileStats stats;
    stats.FileName = "docs/a.txt";
    using Handler = void (TMainFormFm::*)(engine::TZipEngine&, const engine::TZipFileStats&);
    // These four handlers share a signature and can run through one loop. Those for deleting and
    // fixing take a bare file name and are called on their own further down.
    const std::pair<Handler, const char*> statsHandlers[] = {
        {&TMainFormFm::MainXzAdding, "Adding \"docs/a.txt\"."},
        {&TMainFormFm::MainXzUpdating, "Updating \"docs/a.txt\"."},
        {&TMainFormFm::MainXzExtracting, "Extracting \"docs/a.txt\"."},
        {&TMainFormFm::MainXzTesting, "Testing \"docs/a.txt\"."},
    };
    for (const auto& [handler, text] : statsHandlers) {
        // The text and the value 50 are markers that differ from what the paint must leave, so an
        // early write or a missing one shows up.
        w.SetStatusText(QStringLiteral("before"));
        w.ProgressBar2->setValue(50);
        (w.*handler)(w.MainXz, stats);
        EXPECT_EQ(w.StatusText(), QStringLiteral("before")) << "shown at the next paint, not at every entry";
        EXPECT_EQ(w.ProgressBar2->value(), 50);
        w.PaintProgress();
        EXPECT_EQ(w.StatusText(), QString::fromLatin1(text));
        // A new file starts the bar again: 50 before the paint, 0 after it.
        EXPECT_EQ(w.ProgressBar2->value(), 0);
    }
    w.MainXzDeleting(w.MainXz, "b.txt");
    w.PaintProgress();
    EXPECT_EQ(w.StatusText(), QStringLiteral("Deleting \"b.txt\"."));
    w.MainXzFixing(w.MainXz, "c.txt");
    w.PaintProgress();
    EXPECT_EQ(w.StatusText(), QStringLiteral("Fixing \"c.txt\"."));
    stats.PercentDone = 42;
    w.MainXzStatus(w.MainXz, stats);
    w.PaintProgress();
    EXPECT_EQ(w.ProgressBar2->value(), 42);
    EXPECT_EQ(w.StatusText(), QStringLiteral("Fixing \"c.txt\".")) << "the status event moves the bar only";
    // A text written after the file's event is newer than it: the paint keeps it.
    w.MainXzExtracting(w.MainXz, stats);
    w.SetStatusText(QStringLiteral("hint"));
    w.PaintProgress();
    EXPECT_EQ(w.StatusText(), QStringLiteral("hint"));
    EXPECT_TRUE(asked().isEmpty());
}

// The same reason is worded in two ways: TestInProgress true gives "failed test:" and false gives
// "Skipping". Reason 12 has no text of its own, so the message ends right after the opening words.
TEST_F(MainWindowTest, SkippedFilesAreWordedByTheRunningCommand)
{
    TMainFormFm& w = open();
    struct Case {
        bool testing;
        uint8_t reason;
        const char* text;
    };
    const Case cases[] = {
        {true, 2, "File \"a.txt\" failed test: CRC does not check out."},
        {false, 2, "Skipping \"a.txt\", CRC does not check out."},
        {false, 0, "Skipping \"a.txt\", file not found."},
        {false, 5, "Skipping \"a.txt\", invalid or no password to decrypt file."},
        {false, 6, "Skipping \"a.txt\", file's compressed data is corrupted."},
        {false, 7, "Skipping \"a.txt\", its name or link leads outside the extraction folder."},
        {false, 8, "Skipping \"a.txt\", its path has too many folders or is too long."},
        {true, 9, "File \"a.txt\" failed test: its LZMA dictionary is larger than the 256 MiB the engine allows."},
        {false, 10, "Skipping \"a.txt\", exists, kept"},
        {false, 11, "Skipping \"a.txt\", another entry was extracted to the same file; this one is left out."},
        {false, 12, "Skipping \"a.txt\", "},
        {true, 12, "File \"a.txt\" failed test: "},
    };
    for (const Case& c : cases) {
        platform::Prompts::clearAsked();
        // Set by hand because no engine command runs here to set it.
        w.TestInProgress = c.testing;
        w.ProgressBar2->setValue(30);
        w.MainXzSkippingFile(w.MainXz, engine::TZipSkipping{"a.txt", c.reason});
        ASSERT_EQ(asked().size(), 1);
        EXPECT_EQ(asked()[0].text, QString::fromLatin1(c.text));
        EXPECT_EQ(asked()[0].box, BoxKind::Warning);
        EXPECT_EQ(asked()[0].buttons, BoxButtons::Ok);
        // The bar falls from 30 to 0 without a call of PaintProgress, unlike in the per-file
        // handlers.
        EXPECT_EQ(w.ProgressBar2->value(), 0);
    }
}

TEST_F(MainWindowTest, ReplaceQuestionFollowsTheAnswer)
{
    TMainFormFm& w = open();
    struct Case {
        Answer answer;
        // The value ReplaceFile has before the question, which may have to survive it.
        bool startValue, replace, abort;
    };
    // Yes and No start from the opposite value, which proves that the handler writes it: false
    // becomes true and true becomes false. Abort and None start from true and false and must keep
    // them, setting the engine's Abort flag instead. A box closed without an answer thus counts as
    // an abort.
    for (const Case c : {Case{Answer::Yes, false, true, false}, Case{Answer::No, true, false, false},
                         Case{Answer::Abort, true, true, true}, Case{Answer::None, false, false, true}}) {
        platform::Prompts::clearAsked();
        // The cases share one engine, so an abort from one would otherwise pass for the result of
        // the next.
        w.MainXz.Abort = false;
        answers = {c.answer};
        engine::TZipReplace replace{"/tmp/x.txt", "x.txt", c.startValue};
        w.MainXzReplace(w.MainXz, replace);
        EXPECT_EQ(replace.ReplaceFile, c.replace);
        EXPECT_EQ(w.MainXz.Abort.load(), c.abort);
        ASSERT_EQ(asked().size(), 1);
        EXPECT_EQ(asked()[0].text,
                  QStringLiteral("The file \"/tmp/x.txt\" already exists. Do you want to replace this file?"));
        EXPECT_EQ(asked()[0].buttons, BoxButtons::YesNoAbort);
        EXPECT_EQ(asked()[0].box, BoxKind::Confirmation);
    }
}

TEST_F(MainWindowTest, NewDiskQuestion)
{
    TMainFormFm& w = open();
    struct Case {
        int disk;
        Answer answer;
        const char* text;
        bool abort;
    };
    // Disk 0 asks for the last disk, other numbers are named in the text. Only Ok lets the work go
    // on: Cancel and a missing answer both set Abort.
    for (const Case c : {Case{3, Answer::Ok, "Please insert disk #3 of the set.", false},
                         Case{0, Answer::Ok, "Please insert the last disk of the set.", false},
                         Case{3, Answer::Cancel, "Please insert disk #3 of the set.", true},
                         Case{0, Answer::None, "Please insert the last disk of the set.", true}}) {
        platform::Prompts::clearAsked();
        w.MainXz.Abort = false;
        answers = {c.answer};
        w.MainXzNewdisk(w.MainXz, c.disk);
        ASSERT_EQ(asked().size(), 1);
        EXPECT_EQ(asked()[0].text, QString::fromLatin1(c.text));
        EXPECT_EQ(asked()[0].buttons, BoxButtons::OkCancel);
        EXPECT_EQ(w.MainXz.Abort.load(), c.abort);
    }
}

TEST_F(MainWindowTest, AbortButtonAsksFirst)
{
    TMainFormFm& w = open();
    // Cancel must leave the flag false, so pressing the button alone does not stop anything; only
    // Ok sets it.
    for (const auto& [answer, abort] : {std::pair{Answer::Cancel, false}, std::pair{Answer::Ok, true}}) {
        platform::Prompts::clearAsked();
        w.MainXz.Abort = false;
        answers = {answer};
        w.AbortSB1Click();
        ASSERT_EQ(asked().size(), 1);
        EXPECT_EQ(asked()[0].text, QStringLiteral("Are you sure you want to abort the current process?"));
        EXPECT_EQ(asked()[0].box, BoxKind::Warning);
        EXPECT_EQ(asked()[0].buttons, BoxButtons::OkCancel);
        EXPECT_EQ(w.MainXz.Abort.load(), abort);
    }
}

// The Abort button pressed while a real operation runs: the engine pumps the window's
// events, the click is handled, and the operation stops with 190.
TEST_F(MainWindowTest, AbortStopsARunningOperation)
{
    const fs::path zip = makeZip("many.zip", 300);
    TMainFormFm& w = open();
    w.show();
    w.MainXz.UseTempFile = false;   // offered without a temporary file too
    w.MainXz.ZipFileName = zip.string();
    // The hook can run many times during one operation, and this keeps it to a single click.
    bool clicked = false;
    // A copy of the window's own hook, taken before it is replaced, so that the new one can still
    // call it.
    const auto pump = w.MainXz.ProcessMessages;
    w.MainXz.ProcessMessages = [&] {
        // Clicking a disabled button does nothing, so the hook waits for an enabled one before it
        // marks the click as made.
        if (!clicked && w.AbortSB->isEnabled()) {
            clicked = true;
            // The answer must be ready before the click, because click() runs the handler, and
            // with it the question, before it returns.
            answers = {Answer::Ok};
            w.AbortSB->click();
        }
        pump();
    };
    // Turning the controls off is what enables the Abort button; turning them on again disables
    // it, as the last check shows.
    w.EnableControls(false);
    EXPECT_TRUE(w.AbortSB->isEnabled());
    const int result = w.MainXz.Test();
    w.EnableControls(true);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(result, 190);
    // Drops the confirmation question recorded during the run, leaving the result message as the
    // one box to count.
    platform::Prompts::clearAsked();
    EXPECT_EQ(w.ReportResult(result, QStringLiteral("testing")), 2);
    ASSERT_EQ(asked().size(), 1);
    EXPECT_EQ(asked()[0].text, QStringLiteral("The testing operation was aborted."));
    EXPECT_EQ(asked()[0].box, BoxKind::Information);
    EXPECT_FALSE(w.AbortSB->isEnabled());
}

} // namespace
} // namespace quorvane::test
