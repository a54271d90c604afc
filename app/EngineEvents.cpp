// The window's side of the engine: turning result codes into messages, the Abort
// button, and the handlers of the engine's per-file events.

#include "MainFormFm.h"

#include "OperationProgress.h"
#include "ResultCodes.h"
#include "ShownText.h"
#include "StatusBar.h"

#include <QProgressBar>

namespace quorvane {

using platform::Answer;
using platform::BoxButtons;
using platform::BoxKind;
using platform::Prompts;

namespace {

QString quoted(const std::string& name)
{
    return QLatin1Char('"') + VisibleText(QString::fromStdString(name)) + QLatin1Char('"');
}

} // namespace

int TMainFormFm::ReportResult(int code, const QString& verb)
{
    if (code <= 0)
        return 0;
    ResultNonZero = true;
    Answers.showKeptWarnings(this);   // the files' own warnings come before the operation's result
    const engine::ResultReport report = engine::describeResult(code, verb.toStdString());
    if (report.generic && SuppressGenericError)
        return 0;
    if (!report.message.empty()) {
        const BoxKind kind = report.information ? BoxKind::Information : BoxKind::Error;
        Prompts::message(this, kind, {}, QString::fromStdString(report.message), BoxButtons::Ok);
    }
    return report.severity;
}

void TMainFormFm::AbortSB1Click()
{
    if (Prompts::message(this, BoxKind::Warning, {}, QStringLiteral("Are you sure you want to abort the current process?"),
                         BoxButtons::OkCancel) == Answer::Ok)
        MainXz.Abort = true;
}

void TMainFormFm::MainXzAdding(engine::TZipEngine&, const engine::TZipFileStats& FileStats)
{
    SetStatusText(QStringLiteral("Adding ") + quoted(FileStats.FileName) + QLatin1Char('.'));
    ProgressBar2->setValue(0);
    Progress->step(FileStats.UncompressedSize);
}

void TMainFormFm::MainXzUpdating(engine::TZipEngine&, const engine::TZipFileStats& FileStats)
{
    SetStatusText(QStringLiteral("Updating ") + quoted(FileStats.FileName) + QLatin1Char('.'));
    ProgressBar2->setValue(0);
    Progress->step(FileStats.UncompressedSize);
}

void TMainFormFm::MainXzExtracting(engine::TZipEngine&, const engine::TZipFileStats& FileStats)
{
    SetStatusText(QStringLiteral("Extracting ") + quoted(FileStats.FileName) + QLatin1Char('.'));
    ProgressBar2->setValue(0);
    Progress->step(FileStats.UncompressedSize);
}

void TMainFormFm::MainXzTesting(engine::TZipEngine&, const engine::TZipFileStats& FileStats)
{
    SetStatusText(QStringLiteral("Testing ") + quoted(FileStats.FileName) + QLatin1Char('.'));
    ProgressBar2->setValue(0);
    Progress->step(FileStats.UncompressedSize);
}

void TMainFormFm::MainXzDeleting(engine::TZipEngine&, const std::string& FileName)
{
    SetStatusText(QStringLiteral("Deleting ") + quoted(FileName) + QLatin1Char('.'));
    ProgressBar2->setValue(0);
    Progress->step(0);
}

void TMainFormFm::MainXzFixing(engine::TZipEngine&, const std::string& FileName)
{
    SetStatusText(QStringLiteral("Fixing ") + quoted(FileName) + QLatin1Char('.'));
    ProgressBar2->setValue(0);
    Progress->step(0);
}

void TMainFormFm::MainXzStatus(engine::TZipEngine&, const engine::TZipFileStats& FileStats)
{
    ProgressBar2->setValue(FileStats.PercentDone);
}

void TMainFormFm::MainXzSkippingFile(engine::TZipEngine&, const engine::TZipSkipping& Skipping)
{
    QString text = TestInProgress
                       ? QStringLiteral("File ") + quoted(Skipping.FileName) + QStringLiteral(" failed test: ")
                       : QStringLiteral("Skipping ") + quoted(Skipping.FileName) + QStringLiteral(", ");
    text += QString::fromLatin1(engine::skipReasonText(Skipping.Reason));
    if (Answers.keepWarnings) {
        Answers.keptWarnings.append(text);
    } else {
        bool forAll = false;
        Prompts::message(this, BoxKind::Warning, {}, text, BoxButtons::Ok, TOperationAnswers::forAllText(), &forAll);
        Answers.keepWarnings = forAll;
    }
    ProgressBar2->setValue(0);
}

void TMainFormFm::MainXzReplace(engine::TZipEngine& Engine, engine::TZipReplace& Replace)
{
    if (Answers.replaceAll) {
        Replace.ReplaceFile = *Answers.replaceAll;
        return;
    }
    bool forAll = false;
    const Answer answer = Prompts::message(
        this, BoxKind::Confirmation, {},
        QStringLiteral("The file ") + quoted(Replace.FileName) +
            QStringLiteral(" already exists. Do you want to replace this file?"),
        BoxButtons::YesNoAbort, TOperationAnswers::forAllText(), &forAll);
    if (answer == Answer::Yes)
        Replace.ReplaceFile = true;
    else if (answer == Answer::No)
        Replace.ReplaceFile = false;
    else
        Engine.Abort = true;
    if (forAll && (answer == Answer::Yes || answer == Answer::No))
        Answers.replaceAll = Replace.ReplaceFile;
}

void TMainFormFm::MainXzNewdisk(engine::TZipEngine& Engine, int Disknumber)
{
    const QString text = Disknumber == 0
                             ? QStringLiteral("Please insert the last disk of the set.")
                             : QStringLiteral("Please insert disk #") + QString::number(Disknumber) +
                                   QStringLiteral(" of the set.");
    if (Prompts::message(this, BoxKind::Confirmation, {}, text, BoxButtons::OkCancel) != Answer::Ok)
        Engine.Abort = true;
}

} // namespace quorvane
