// The commands on the entries of the open archive (Add, Remove, Extract, Update,
// Update Archive Date, Select and Deselect All, dropped files), Test and Fix of an
// archive chosen in a dialog, multidisk mode, and the Edit and context menu enabling.

#include "MainFormFm.h"

#include "BusySection.h"
#include "EntryListModel.h"
#include "FileDrag.h"
#include "NameEncodingMenu.h"
#include "OperationProgress.h"
#include "PathParts.h"
#include "StoredPassword.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTableView>

#include <cerrno>
#include <unistd.h>

namespace quorvane {

using platform::Answer;
using platform::BoxButtons;
using platform::BoxKind;
using platform::Prompts;

namespace {

std::vector<std::string> toNames(const QStringList& paths)
{
    std::vector<std::string> names;
    names.reserve(size_t(paths.size()));
    for (const QString& path : paths)
        names.push_back(path.toStdString());
    return names;
}

// The run-time input/output error texts for a folder that cannot be made current.
QString ioErrorText(int error)
{
    // Takes an errno value. Errors without wording of their own show the bare number, so EACCES,
    // which is 13 on Linux, reads "I/O error 13".
    switch (error) {
    case ENOENT: return QCoreApplication::translate("quorvane::TMainFormFm", "File not found");
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL: return QCoreApplication::translate("quorvane::TMainFormFm", "Invalid filename");
    default: return QCoreApplication::translate("quorvane::TMainFormFm", "I/O error %1").arg(error);
    }
}

} // namespace

// True means the command must stop. Callers ask before they fill any engine field, so a refusal
// leaves nothing to undo.
bool TMainFormFm::ConfirmationDeclined(const QString& question)
{
    return Prompts::message(this, BoxKind::Confirmation, {}, question, BoxButtons::YesNo) == Answer::No;
}

// ---------------------------------------------------------------------------
// Menu enabling

void TMainFormFm::EditMnClick()
{
    const bool open = archiveOpen();
    const bool entries = ListModel->rowCount() > 0;
    const bool selected = ListView->selectionModel()->hasSelection();
    const bool multidisk = MainXz.MultidiskMode;
    // In multidisk mode files can only be added to an empty archive.
    EditAddMn->setEnabled(open && !(multidisk && entries));
    // Follows the same rule as Add: with multidisk mode on, an open archive without rows allows
    // it, and the first listed entry turns it off.
    EditCreateGroupIcons1->setEnabled(open && !(multidisk && entries));
    EditDeleteMn->setEnabled(selected && !multidisk);
    EditExtractMn->setEnabled(selected);
    EditView1->setEnabled(selected);
    EditUpdateMn->setEnabled(open && !multidisk);
    EditUpdateZIPDateMn->setEnabled(entries && !multidisk);
    // These depend on rows being listed, not on a selection or on multidisk mode.
    for (QAction* item : {EditSelectAllMn, DeselectAll2, AddComment1})
        item->setEnabled(entries);
}

void TMainFormFm::PopupMenu1Popup()
{
    // Both refreshes have to come before the loop, which only copies the enabled state of the main
    // menu items. Without them the context menu would show the state from the last time those
    // menus were opened.
    EditMnClick();
    FileMnClick();
    const std::pair<QAction*, QAction*> twins[] = {
        {AddFile1, EditAddMn},         {ExtractFile1, EditExtractMn},   {ViewFile1, EditView1},
        {RemoveFile1, EditDeleteMn},   {CreateArchive1, FileNewMn},     {OpenArchive1, FileOpenMn},
        {CloseArchive1, FileCloseMn},  {SelectAll1, EditSelectAllMn},   {DeselectAll1, DeselectAll2},
        {CreateGroupsIcons1, EditCreateGroupIcons1},
    };
    for (const auto& [item, twin] : twins)
        item->setEnabled(twin->isEnabled());
}

// ---------------------------------------------------------------------------
// Add and dropped files

void TMainFormFm::EditAddMnClick()
{
    if (Settings.ConfirmAdd) {
        if (ConfirmationDeclined(
                tr("You are about to Add one or more files to the %1 Archive file.  Are you sure you want to do this?")
                    .arg(zipFileName())))
            return;
    }
    // Begins after the question and lasts until the handler returns, covering both the file dialog
    // and the engine run, since AddFilesToZip opens no busy section itself.
    TBusySection busy(*this);
    AddFilesDg.FileName.clear();
    const QStringList files = Prompts::openFiles(this, AddFilesDg.Title, AddFilesDg.InitialDir, AddFilesDg.Filter);
    if (!files.isEmpty())
        AddFilesToZip(files);
}

// Runs the engine's add on the given paths for both the Add command and a drop. The caller must
// hold a busy section and have an archive open. The engine takes its input from MainXz fields, so
// the names and the path option must be set before Add() is called.
void TMainFormFm::AddFilesToZip(const QStringList& files)
{
    StoredPassword->ensureLoaded();   // new entries are encrypted with it
    // FilesToProcess is shared by all these commands, so it is replaced here rather than appended
    // to. Names left from an earlier command would otherwise be processed again.
    MainXz.FilesToProcess = toNames(files);
    SetStatusText(tr("Adding selected files."));
    MainXz.UsePaths = Settings.StorePath;
    Progress->begin();
    const int severity = ReportResult(MainXz.Add(0), QStringLiteral("adding"));
    // Severity 2 counts as failure: progress ends without a summary, and the return below skips
    // both the multidisk hint and the new listing. Any other severity reports the number of
    // entries done and goes on.
    Progress->finish(severity == 2 ? QString()
                                   : tr("Added %1 to %2.")
                                         .arg(TOperationProgress::files(Progress->entriesDone()),
                                              FileNamePart(zipFileName())));
    if (severity == 2)
        return;
    if (MainXz.MultidiskMode)
        Prompts::message(this, BoxKind::Information, {},
                         tr("Add operation completed.  To test the archive, you must close it first, "
                            "then select the test option from the file menu."),
                         BoxButtons::Ok);
    RefreshListing();
}

// Sorts a drop into three cases before the engine runs: folders only, which ends with an
// explanation; no open archive, which offers to create one; and the normal add. The folder notice
// comes last when files were dropped along with folders.
void TMainFormFm::FileDrag1Drop()
{
    // Files dropped while a command runs arrive inside that command's engine
    // operation; they are ignored rather than start a second one.
    if (BusyCount > 0)
        return;
    const QStringList dropped = FileDrag1->NameWithPath();
    // Without "Recurse Folders into Archive" a folder adds nothing: say so, and how to
    // change it, rather than accept the drop in silence.
    QStringList folders;
    if (!Settings.Recurse) {
        for (const QString& path : dropped)
            if (QFileInfo(path).isDir())
                folders << path;
    }
    // With recursion off, two dropped folders give 2 == 2 and end here, before the user is asked
    // to create an archive for nothing. One folder with two files gives 1 against 3, so the add
    // goes ahead.
    const bool onlyFolders = !folders.isEmpty() && folders.size() == dropped.size();
    // Does nothing when no folder was collected, so the last line of the method can call it
    // unconditionally. With recursion on, the list stays empty and no notice appears.
    const auto tellAboutFolders = [this, &folders] {
        if (folders.isEmpty())
            return;
        Prompts::message(this, BoxKind::Information, {},
                         (folders.size() == 1 ? tr("Nothing was added from the folder %1").arg(folders.first())
                                              : tr("Nothing was added from the folders %1")
                                                    .arg(folders.join(QStringLiteral(", ")))) +
                             tr(": \"Recurse Folders into Archive\" is off, so a dropped folder adds no "
                                "files. Turn it on in Options, Configuration..., on the Add Options tab, "
                                "and drop the folder again."),
                         BoxButtons::Ok);
    };
    if (onlyFolders) {
        tellAboutFolders();
        return;
    }
    if (!archiveOpen()) {
        const Answer answer = Prompts::message(
            this, BoxKind::Information, {},
            tr("You must Open an existing Archive or Create a new one before adding files.  "
               "Do you want to create a new archive file?"),
            BoxButtons::YesNo);
        if (answer == Answer::Yes)
            FileNewMnClick();
    }
    // Asked again because a No answer, or a new archive that was not created, still leaves nothing
    // to add to.
    if (!archiveOpen())
        return;
    {
        // The inner block ends the busy section before the folder notice is shown, so the window
        // is not held busy while that message waits for an answer.
        TBusySection busy(*this);
        AddFilesToZip(dropped);
    }
    tellAboutFolders();
}

// ---------------------------------------------------------------------------
// Remove, Extract

void TMainFormFm::EditDeleteMnClick()
{
    // Checked here as well as in the menu enabling, so that neither the question nor Delete() runs
    // without a selection.
    if (!ListView->selectionModel()->hasSelection())
        return;
    if (Settings.ConfirmRemove) {
        if (ConfirmationDeclined(tr("You have chosen to Remove the selected file(s) from the %1 Archive file.  "
                                    "Are you sure you want to do this?")
                                     .arg(zipFileName())))
            return;
    }
    TBusySection busy(*this);
    MainXz.FilesToProcess.clear();
    CollectSelectedEntries(MainXz.FilesToProcess);
    SetStatusText(tr("Deleting selected files."));
    // The number of names is known here, so progress gets a total. The list must therefore be
    // filled before this call.
    Progress->begin(int64_t(MainXz.FilesToProcess.size()));
    const int severity = ReportResult(MainXz.Delete(), QStringLiteral("deleting"));
    Progress->finish(severity == 2 ? QString()
                                   : tr("Removed %1 from %2.")
                                         .arg(TOperationProgress::files(Progress->entriesDone()),
                                              FileNamePart(zipFileName())));
    RefreshListing();   // also after an error: the archive may have changed
}

// Settles the target folder and the user's consent, then leaves the work to ExtractFiles.
// Cancelling the folder dialog gives an empty path and ends the command.
void TMainFormFm::EditExtractMnClick()
{
    if (!Settings.DefaultExtractPath.isEmpty()) {
        // Changes the current folder of the whole process, and it stays changed after the command.
        // A folder that cannot be entered ends the command before any question is asked.
        if (::chdir(QFile::encodeName(Settings.DefaultExtractPath).constData()) != 0) {
            Prompts::message(this, BoxKind::Error, {}, ioErrorText(errno), BoxButtons::Ok);
            return;
        }
    }
    // Must be read after the chdir above: this is how the default extract path becomes the
    // dialog's starting folder. With no default set, the dialog starts in the process's current
    // folder.
    const QString folder = QDir::currentPath();
    // The question speaks of selected files, so it is skipped when nothing is selected and the
    // extraction would cover every entry or every filtered row.
    if (ListView->selectionModel()->hasSelection() && Settings.ConfirmExtract) {
        if (ConfirmationDeclined(tr("You are about to Extract the selected file(s) from the %1 Archive file.  "
                                    "The file(s) will be created on your disk drive.  "
                                    "Are you sure you want to do this?")
                                     .arg(zipFileName())))
            return;
    }
    const QString chosen = Prompts::chooseFolder(this, tr("Extract To"), folder);
    if (chosen.isEmpty())
        return;
    ExtractFiles(chosen);
}

// Extracts the selected rows, or without a selection the rows the quick filter keeps, or without a
// filter the whole archive. An empty FilesToProcess tells the engine to take every entry, so each
// path through here must leave that list empty only when this is meant.
void TMainFormFm::ExtractFiles(const QString& folder)
{
    TBusySection busy(*this);
    StoredPassword->ensureLoaded();
    MainXz.FilesToProcess.clear();
    CollectSelectedEntries(MainXz.FilesToProcess);
    int64_t bytes = 0;   // of the entries asked for, as the list shows them
    for (const QModelIndex& index : ListView->selectionModel()->selectedRows())
        bytes += ListModel->row(index.row()).size;
    // With 1000 entries, a filter that keeps 3 and no selection, the three names are listed one by
    // one. Left empty, the list would extract all 1000.
    if (MainXz.FilesToProcess.empty() && ListModel->filtered()) {
        // The quick filter is on: every entry means every row it keeps.
        for (int r = 0; r < ListModel->rowCount(); ++r) {
            MainXz.FilesToProcess.emplace_back(ListModel->entryName(r));
            bytes += ListModel->row(r).size;
        }
        // The filter keeps no row. Going on with an empty list would extract the whole archive,
        // the opposite of what the list shows.
        if (MainXz.FilesToProcess.empty())
            return;
    }
    // Has to be worked out after the filter step, which may have filled the list.
    const bool everyEntry = MainXz.FilesToProcess.empty();
    MainXz.ExtractDirectory = folder.toStdString();
    MainXz.UsePaths = Settings.ExtractPath;
    SetStatusText(tr("Extracting selected files."));
    const int mode = Settings.ExtractMethod;
    // Extract() is given only the modes 0, 1 and 2; a setting outside that range ends the command
    // before progress starts.
    if (mode < 0 || mode > 2) {
        MainXz.FilesToProcess.clear();   // nothing runs, and nothing is left for the next command
        return;
    }
    // No names or sizes were gathered for a whole archive, so the totals come from the unfiltered
    // row count and the archive's total size. Otherwise the list length and the summed bytes are
    // used.
    if (everyEntry)
        Progress->begin(ListModel->totalRowCount(), TotalSize);
    else
        Progress->begin(int64_t(MainXz.FilesToProcess.size()), bytes);
    const int severity = ReportResult(MainXz.Extract(mode), QStringLiteral("extracting"));
    Progress->finish(severity == 2 ? QString()
                                   : tr("Extracted %1 to %2.")
                                         .arg(TOperationProgress::files(Progress->entriesDone()), folder));
}

// ---------------------------------------------------------------------------
// Update, Update Archive Date

void TMainFormFm::EditUpdateMnClick()
{
    // Comes before the dialog, so multidisk mode stays off even when no file is chosen.
    ClearMultidiskMode();
    TBusySection busy(*this);
    AddFilesDg.FileName.clear();
    const QStringList files = Prompts::openFiles(this, AddFilesDg.Title, AddFilesDg.InitialDir, AddFilesDg.Filter);
    if (files.isEmpty())
        return;
    StoredPassword->ensureLoaded();
    MainXz.FilesToProcess = toNames(files);
    SetStatusText(tr("Updating files."));
    MainXz.UsePaths = Settings.StorePath;
    Progress->begin();
    // The same engine call as Add, with 2 in place of 0. The fields it reads are prepared in the
    // same way as in AddFilesToZip.
    const int severity = ReportResult(MainXz.Add(2), QStringLiteral("updating"));
    Progress->finish(severity == 2 ? QString()
                                   : tr("Updated %1 in %2.")
                                         .arg(TOperationProgress::files(Progress->entriesDone()),
                                              FileNamePart(zipFileName())));
    if (severity != 2)
        RefreshListing();
}

void TMainFormFm::EditUpdateZIPDateMnClick()
{
    ClearMultidiskMode();
    TBusySection busy(*this);
    SetStatusText(tr("Updating ZIP date."));
    ReportResult(MainXz.UpdateZipDate(), QStringLiteral("updating zip date"));
}

// ---------------------------------------------------------------------------
// Selection

void TMainFormFm::EditSelectAllMnClick()
{
    // Repainting is held back while the selection changes and must be turned on again, or the list
    // would stop redrawing.
    ListView->setUpdatesEnabled(false);
    ListView->selectAll();
    ListView->setUpdatesEnabled(true);
    UpdateSelectionButtons();
}

void TMainFormFm::DeselectAll2Click()
{
    ListView->clearSelection();
    UpdateSelectionButtons();
}

// ---------------------------------------------------------------------------
// Test and Fix: on an archive chosen in a dialog while none is open

void TMainFormFm::FileTestMnClick()
{
    SetUpOpenZipDg(tr("Test Archive"));
    TBusySection busy(*this);
    const QString path = ShowOpenZipDg();
    if (path.isEmpty())
        return;
    StoredPassword->ensureLoaded();
    // The name goes in before the encoding is applied and the entries are counted, since
    // GetEntryCount() below refers to this archive.
    MainXz.ZipFileName = path.toStdString();
    NameEncodings->applyToEngine();
    SetStatusText(tr("Testing archive %1").arg(path));
    Progress->begin(MainXz.GetEntryCount());
    // Set only around the engine call, so it is already false when the messages below appear.
    TestInProgress = true;
    const int result = MainXz.Test();
    TestInProgress = false;
    Progress->finish(
        tr("Tested %1 in %2.").arg(TOperationProgress::files(Progress->entriesDone()), FileNamePart(path)));
    Answers.showKeptWarnings(this);
    // Results 0 and 40 both count as success, the second with some files skipped, and get their
    // own messages. Any other code goes to ReportResult.
    if (result == 0)
        Prompts::message(this, BoxKind::Information, {}, tr("All files in the archive are OK."),
                         BoxButtons::Ok);
    else if (result == 40)
        Prompts::message(this, BoxKind::Information, {},
                         tr("All files tested in the archive are OK.\n(Some files were skipped)"),
                         BoxButtons::Ok);
    else
        ReportResult(result, QStringLiteral("testing"));
    MainXz.ZipFileName.clear();
}

void TMainFormFm::FixNormal1Click()
{
    ClearMultidiskMode();
    FixArchive(0);
}

void TMainFormFm::FixAgressive1Click()
{
    ClearMultidiskMode();
    FixArchive(1);
}

// Only mode 1 passes true to Fix(); any other value passes false. The engine is borrowed as in the
// test command, so no archive may be open, and a cancelled dialog returns before the name is set.
void TMainFormFm::FixArchive(int mode)
{
    SetUpOpenZipDg(tr("Fix Archive"));
    TBusySection busy(*this);
    const QString path = ShowOpenZipDg();
    if (path.isEmpty())
        return;
    MainXz.ZipFileName = path.toStdString();
    NameEncodings->applyToEngine();
    Progress->begin();
    const int result = MainXz.Fix(mode == 1);
    Progress->finish({});
    // Progress ends without a summary, so the outcome is told here: 0 for fixed, 110 for beyond
    // repair, and other codes through ReportResult.
    if (result == 0)
        Prompts::message(this, BoxKind::Information, {}, tr("The specified Zip file has been fixed."),
                         BoxButtons::Ok);
    else if (result == 110)
        Prompts::message(this, BoxKind::Information, {},
                         tr("The specified Zip file is too corrupted to be fixed."), BoxButtons::Ok);
    else
        ReportResult(result, QStringLiteral("fixing"));
    MainXz.ZipFileName.clear();
}

// ---------------------------------------------------------------------------
// Multidisk mode (not saved: it starts off at every start)

void TMainFormFm::OptionsMnClick()
{
    // The engine's flag holds the mode and the check mark is a copy, brought up to date here.
    MultidiskmodeMn->setChecked(MainXz.MultidiskMode);
}

void TMainFormFm::MultidiskmodeMnClick()
{
    MainXz.MultidiskMode = !MainXz.MultidiskMode;
    MultidiskmodeMn->setChecked(MainXz.MultidiskMode);
}

// Changes the flag and the check mark together so they cannot disagree. Update, Update Archive
// Date and both fixes call it first.
void TMainFormFm::ClearMultidiskMode()
{
    MainXz.MultidiskMode = false;
    MultidiskmodeMn->setChecked(false);
}

} // namespace quorvane
