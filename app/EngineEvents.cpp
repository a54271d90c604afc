// The window's side of the engine: turning result codes into messages, the Abort
// button, and the handlers of the engine's per-file events.

#include "MainFormFm.h"

#include "OperationProgress.h"
#include "ResultTexts.h"
#include "ResultCodes.h"
#include "ShownText.h"
#include "StatusBar.h"


namespace quorvane {

using platform::Answer;
using platform::BoxButtons;
using platform::BoxKind;
using platform::Prompts;

namespace {

// Connects the engine's callbacks and result codes to the window. Per-file events only pass names,
// sizes and percentages to Progress, while skipped files, existing files and disk changes may stop
// to ask the user. Answers carries "for all" choices from one event to the next, so later files
// need no question. Stopping is always a request: a handler sets the engine's Abort flag and
// returns. When the operation ends, ReportResult turns its code into at most one result message
// and a severity for the caller.
QString quoted(const std::string& name)
{
    return QLatin1Char('"') + VisibleText(QString::fromStdString(name)) + QLatin1Char('"');
}

} // namespace

// Returns 0 for success and also for a generic error that is being suppressed, so ResultNonZero is
// what tells the two apart. Otherwise the severity comes from describeResult; the put-back of
// edited copies, for example, takes 2 as failure and skips refreshing the listing.
int TMainFormFm::ReportResult(int code, const QString& verb)
{
    if (code <= 0)
        return 0;
    ResultNonZero = true;
    // Progress is shown only a few times a second, so it is painted now to bring the window up to
    // date before a message box covers it.
    PaintProgress();
    Answers.showKeptWarnings(this);   // the files' own warnings come before the operation's result
    const engine::ResultReport report = engine::describeResult(code, verb.toStdString());
    if (report.generic && SuppressGenericError)
        return 0;
    if (!report.message.empty()) {
        // The report decides whether a box appears and of which kind; the text shown comes from
        // resultMessage.
        const BoxKind kind = report.information ? BoxKind::Information : BoxKind::Error;
        Prompts::message(this, kind, {}, resultMessage(code, verb), BoxButtons::Ok);
    }
    return report.severity;
}

void TMainFormFm::AbortSB1Click()
{
    if (Prompts::message(this, BoxKind::Warning, {}, tr("Are you sure you want to abort the current process?"),
                         BoxButtons::OkCancel) == Answer::Ok)
        MainXz.Abort = true;
}

// The per-file handlers run for every entry: they hand their values to Progress, which
// shows them a few times a second (OperationProgress.h).
void TMainFormFm::MainXzAdding(engine::TZipEngine&, const engine::TZipFileStats& FileStats)
{
    Progress->fileStarted(fkAdding, FileStats.FileName);
    Progress->step(FileStats.UncompressedSize);
}

void TMainFormFm::MainXzUpdating(engine::TZipEngine&, const engine::TZipFileStats& FileStats)
{
    Progress->fileStarted(fkUpdating, FileStats.FileName);
    Progress->step(FileStats.UncompressedSize);
}

void TMainFormFm::MainXzExtracting(engine::TZipEngine&, const engine::TZipFileStats& FileStats)
{
    Progress->fileStarted(fkExtracting, FileStats.FileName);
    Progress->step(FileStats.UncompressedSize);
}

void TMainFormFm::MainXzTesting(engine::TZipEngine&, const engine::TZipFileStats& FileStats)
{
    Progress->fileStarted(fkTesting, FileStats.FileName);
    Progress->step(FileStats.UncompressedSize);
}

void TMainFormFm::MainXzDeleting(engine::TZipEngine&, const std::string& FileName)
{
    Progress->fileStarted(fkDeleting, FileName);
    // This event carries a name but no size, so the step adds no bytes.
    Progress->step(0);
}

void TMainFormFm::MainXzFixing(engine::TZipEngine&, const std::string& FileName)
{
    Progress->fileStarted(fkFixing, FileName);
    Progress->step(0);
}

void TMainFormFm::MainXzStatus(engine::TZipEngine&, const engine::TZipFileStats& FileStats)
{
    Progress->filePercent(FileStats.PercentDone);
}

QString TMainFormFm::FileStatusText(int kind, const std::string& name)
{
    switch (kind) {
    case fkAdding: return tr("Adding %1.").arg(quoted(name));
    case fkUpdating: return tr("Updating %1.").arg(quoted(name));
    case fkExtracting: return tr("Extracting %1.").arg(quoted(name));
    case fkTesting: return tr("Testing %1.").arg(quoted(name));
    case fkDeleting: return tr("Deleting %1.").arg(quoted(name));
    case fkFixing: return tr("Fixing %1.").arg(quoted(name));
    default: return {};
    }
}

void TMainFormFm::PaintProgress()
{
    Progress->paint();
}

void TMainFormFm::MainXzSkippingFile(engine::TZipEngine&, const engine::TZipSkipping& Skipping)
{
    const QString text = (TestInProgress ? tr("File %1 failed test: %2") : tr("Skipping %1, %2"))
                             .arg(quoted(Skipping.FileName), skipReasonMessage(Skipping.Reason));
    Progress->filePercent(0);
    // Once the user has ticked the "for all" box, warnings are collected here and shown together
    // by showKeptWarnings. The warning on which it was ticked has already been shown, so
    // collecting starts with the next one.
    if (Answers.keepWarnings) {
        Answers.keptWarnings.append(text);
    } else {
        PaintProgress();
        bool forAll = false;
        Prompts::message(this, BoxKind::Warning, {}, text, BoxButtons::Ok, TOperationAnswers::forAllText(), &forAll);
        Answers.keepWarnings = forAll;
    }
}

void TMainFormFm::MainXzReplace(engine::TZipEngine& Engine, engine::TZipReplace& Replace)
{
    // Tests whether an answer is stored, not what it is. A stored "No" is an engaged value holding
    // false, so later existing files are kept without a question.
    if (Answers.replaceAll) {
        Replace.ReplaceFile = *Answers.replaceAll;
        return;
    }
    PaintProgress();   // the status text names the file the question is about
    bool forAll = false;
    const Answer answer = Prompts::message(
        this, BoxKind::Confirmation, {},
        tr("The file %1 already exists. Do you want to replace this file?").arg(quoted(Replace.FileName)),
        BoxButtons::YesNoAbort, TOperationAnswers::forAllText(), &forAll);
    if (answer == Answer::Yes)
        Replace.ReplaceFile = true;
    else if (answer == Answer::No)
        Replace.ReplaceFile = false;
    else
        Engine.Abort = true;
    // An abort is not remembered even with the box ticked, since it says nothing about replacing
    // files.
    if (forAll && (answer == Answer::Yes || answer == Answer::No))
        Answers.replaceAll = Replace.ReplaceFile;
}

void TMainFormFm::MainXzNewdisk(engine::TZipEngine& Engine, int Disknumber)
{
    PaintProgress();
    // Disk number 0 asks for the last disk of the set; other values are shown as they are.
    const QString text = Disknumber == 0
                             ? tr("Please insert the last disk of the set.")
                             : tr("Please insert disk #%1 of the set.").arg(Disknumber);
    // Only Ok continues, so dismissing the box in another way also aborts.
    if (Prompts::message(this, BoxKind::Confirmation, {}, text, BoxButtons::OkCancel) != Answer::Ok)
        Engine.Abort = true;
}

} // namespace quorvane
