#pragma once
// The main window: one open archive, its entry list and every command on it.
//
// Controls and state that the commands share carry their published names and are
// public, as on a designed form; the handlers keep the names of the controls and
// events they serve. Commands live in their own source files behind these handlers.

#include "IniFile.h"
#include "OperationAnswers.h"
#include "Settings.h"
#include "SpeedButton.h"
#include "ZipEngine.h"

#include "Prompts.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

class QAction;
class QFontMetrics;
class QLabel;
class QMenu;
class QProgressBar;
class QTableView;
class QToolBar;
class QToolButton;

namespace quorvane {

class TEditedCopies;
class TEntryListModel;
class TFileDrag;        // components/FileDrag.h (the file-drop receiver)
class TPlacement;
class TQuickFilter;
class TNameEncodingMenu;
class TOperationProgress;
class TStatusBar;
class TStoredPassword;

// What a file dialog of the form is set up with; each use clears FileName first.
struct TFileDialogSpec {
    QString Title;
    QString DefaultExt;
    QString Filter;
    QString FileName;
    QString InitialDir;
};

class TMainFormFm : public QMainWindow {
    Q_OBJECT
public:
    // args: the command-line arguments after the program name.
    explicit TMainFormFm(const QStringList& args = {}, QWidget* parent = nullptr);
    ~TMainFormFm() override;

    static QString settingsFileName() { return QStringLiteral("QUORVANE.INI"); }
    static constexpr const char* HelpContextProperty = "HelpContext";   // int on each action

    // ---- Engine, settings, state ----
    engine::TZipEngine MainXz;
    TSettings Settings;
    int BusyCount = 0;
    int64_t TotalSize = 0;      // sums over the listed rows; 64-bit so large archives add up
    int64_t TotalPacked = 0;
    int ListedNotShown = 0;     // rows listed since the progress bar last moved
    QStringList TempFiles;      // temporary copies made by View, deleted at close
    QStringList ViewFolders;    // View's own folders inside the temporary folder, removed at close
    TEditedCopies* EditedCopies = nullptr;   // View's copies, watched for edits to put back
    bool TestInProgress = false;
    TOperationAnswers Answers;  // "for all" answers of the running operation, passwords of this run
    TStoredPassword* StoredPassword = nullptr;   // the password between settings file and Secret Service
    static bool ResultNonZero;
    static bool SuppressGenericError;
    TSettings& settings() { return Settings; }
    TIniFile& iniFile() { return *m_ini; }          // "QUORVANE.INI"
    bool archiveOpen() const { return !MainXz.ZipFileName.empty(); }
    QString zipFileName() const;

    // ---- Controls ----
    QToolBar* ToolBar = nullptr;
    TSpeedButton* SpdBtnNew = nullptr;
    TSpeedButton* SpdBtnOpen = nullptr;
    TSpeedButton* SpdBtnClose = nullptr;
    TSpeedButton* SpdBtnAdd = nullptr;
    TSpeedButton* SpdBtnExtract = nullptr;
    TSpeedButton* SpdBtnRemove = nullptr;
    TSpeedButton* SpdBtnView = nullptr;
    TSpeedButton* ToolButton10 = nullptr;
    TSpeedButton* AbortSB = nullptr;
    QTableView* ListView = nullptr;
    TEntryListModel* ListModel = nullptr;
    TQuickFilter* QuickFilter = nullptr;
    TNameEncodingMenu* NameEncodings = nullptr;   // View > Name Encoding
    TStatusBar* StatusBar1 = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
    TOperationProgress* Progress = nullptr;   // the status bar's overall panel
    TPlacement* Placement1 = nullptr;
    TFileDrag* FileDrag1 = nullptr;
    TFileDialogSpec NewZipDg, OpenZipDg, AddFilesDg;

    // Menus and their items (names of the form).
    QMenu* FileMn = nullptr;
    QAction *FileNewMn, *FileOpenMn, *FileCloseMn, *CopyArchive1, *RenameArchive1, *FileDeleteMn,
        *BrowseArchives1, *ArchiveInformation1, *FileTestMn, *FixNormal1, *FixAgressive1, *FileExitMn;
    QMenu* FileFixMn = nullptr;
    QAction* RecentSeparator = nullptr;   // the separator after "&Fix Archive...": recent items go below it
    QAction* ExitSeparator = nullptr;     // the separator above "E&xit"
    QMenu* EditMn = nullptr;
    QAction *EditAddMn, *EditDeleteMn, *EditExtractMn, *EditView1, *EditUpdateMn, *AddComment1,
        *EditCreateGroupIcons1, *EditUpdateZIPDateMn, *EditSelectAllMn, *DeselectAll2;
    QMenu* View1 = nullptr;
    QMenu* Toolbar1 = nullptr;
    QAction *MnDisplayButtons, *MnTextLabels, *MnStatusbar;
    QAction *SortbyName, *SortbyDate, *SortbyTime, *SortbySize, *SortbyPackedSize, *SortbyRatio,
        *SortbyPath;
    QMenu* OptionsMn = nullptr;
    QAction *Configuration1, *MultidiskmodeMn, *SaveSettingsonExit1, *SaveSettingsNow1;
    QMenu* HelpMn = nullptr;
    QAction *HelpTopics1, *Searchforhelpon1, *HowtoUseHelp2, *QuickStartTutorial1, *ReadMeFile1,
        *HelpAboutMn;
    QMenu* PopupMenu1 = nullptr;
    QAction *AddFile1, *RemoveFile1, *ExtractFile1, *ViewFile1, *CreateArchive1, *OpenArchive1,
        *CloseArchive1, *CreateGroupsIcons1, *SelectAll1, *DeselectAll1;

    // ---- Shell: busy state, buttons, status, title ----
    void EnableControls(bool Enable);
    void UpdateArchiveButtons();
    void UpdateSelectionButtons();
    void ShowHint(const QString& hint);
    void SetStatusText(const QString& text);        // the first status panel
    QString StatusText() const;
    QString SummaryText() const;
    // The title rule: "Untitled - ..." for an empty path, else the file name part.
    void SetCaptionFor(const QString& zipPath);
    static QString NumberForm(int64_t value);
    void FormResize();

    // ---- Result reporting and engine events ----
    int ReportResult(int code, const QString& verb);
    void AbortSB1Click();
    void MainXzAdding(engine::TZipEngine& Engine, const engine::TZipFileStats& FileStats);
    void MainXzUpdating(engine::TZipEngine& Engine, const engine::TZipFileStats& FileStats);
    void MainXzExtracting(engine::TZipEngine& Engine, const engine::TZipFileStats& FileStats);
    void MainXzTesting(engine::TZipEngine& Engine, const engine::TZipFileStats& FileStats);
    void MainXzDeleting(engine::TZipEngine& Engine, const std::string& FileName);
    void MainXzFixing(engine::TZipEngine& Engine, const std::string& FileName);
    void MainXzStatus(engine::TZipEngine& Engine, const engine::TZipFileStats& FileStats);
    void MainXzSkippingFile(engine::TZipEngine& Engine, const engine::TZipSkipping& Skipping);
    void MainXzReplace(engine::TZipEngine& Engine, engine::TZipReplace& Replace);
    void MainXzNewdisk(engine::TZipEngine& Engine, int Disknumber);
    void MainXzPwdQuery(engine::TZipEngine& Engine, engine::TZipPwdQuery& Query);
    void MainXzListing(engine::TZipEngine& Engine, const engine::TZipFileStats& FileStats);
    // The kinds of per-file event, and the status text each shows for a file.
    enum FileKind { fkAdding, fkUpdating, fkExtracting, fkTesting, fkDeleting, fkFixing };
    static QString FileStatusText(int kind, const std::string& name);
    // Shows at once what the per-file handlers left for the next paint (the status text,
    // the progress bar, the overall count). While an operation runs it is called when the
    // window's events are handled, at most every PaintEveryMs.
    void PaintProgress();
    static constexpr int PaintEveryMs = 50;

    // ---- Opening, listing, sorting ----
    void OpenZipFile(const QString& path);
    void RefreshListing();
    // Appends the Path cells of the selected rows, top to bottom.
    void CollectSelectedPaths(QTableView* list, std::vector<std::string>& names) const;
    // The same for the commands that act on the entries: where two rows show the same
    // path, each names its own entry (TEntryListModel::entryName).
    void CollectSelectedEntries(std::vector<std::string>& names) const;
    void ClearListing();     // empties the list, its hint and both totals
    // Another archive is about to be shown (or none): what was typed into the quick
    // filter and what the last operation did belong to the last one.
    void ForgetArchiveViews();
    void ListViewColumnClick(int column);
    void SortbyPathClick(QAction* item);
    void CheckSortMenuItem();
    void ListViewClick();

    // ---- Settings ----
    void LoadSettings();
    // How much wider than the designed ones the list's default column widths are made
    // for `font` (at least 1).
    static double ColumnScale(const QFontMetrics& font);
    void SaveSettings(QObject* Sender);
    void SaveSettingsNow1Click();

    // ---- View menu ----
    void MnDisplayButtonsClick();
    void MnTextLabelsClick();
    void MnStatusbarClick();
    // A name encoding was chosen for the open archive: its list is read again.
    void NameEncodingClick();
    void FileExitMnClick();

    // ---- Archive file commands and recent list ----
    void FileMnClick();
    void FileNewMnClick();
    void FileOpenMnClick();
    void FileCloseMnClick();
    void CopyArchive1Click();
    void RenameArchive1Click();
    void FileDeleteMnClick();
    platform::Answer ConfirmReplace(const QString& path);
    bool RecycleArchive(const QString& path);
    static QString ShortenRecentPath(const QString& path);
    void AddToRecentList(const QString& path);
    void BuildRecentMenu(int number, const QString& path);
    void MRUMenuClick(QAction* item);

    // ---- Entry commands ----
    void EditMnClick();
    void PopupMenu1Popup();
    void EditAddMnClick();
    void AddFilesToZip(const QStringList& files);
    void FileDrag1Drop();
    void EditDeleteMnClick();
    void EditExtractMnClick();
    void ExtractFiles(const QString& folder);
    void EditUpdateMnClick();
    void EditUpdateZIPDateMnClick();
    void EditSelectAllMnClick();
    void DeselectAll2Click();
    void FileTestMnClick();
    void FixNormal1Click();
    void FixAgressive1Click();
    void FixArchive(int mode);
    void OptionsMnClick();
    void MultidiskmodeMnClick();
    void ClearMultidiskMode();

    // ---- Viewing ----
    void SpdBtnView1Click();
    void ListViewDblClick();

    // ---- Dialogs and help ----
    void Configuration1Click();
    void BrowseArchives1Click();
    void ArchiveInformation1Click();
    void AddComment1Click();
    void EditCreateGroupIcons1Click();
    void HelpTopics1Click();
    void Searchforhelpon1Click();
    void HowtoUseHelp2Click();
    void QuickStartTutorial1Click();
    void ReadMeFile1Click();
    void HelpAboutMnClick();

signals:
    // An engine operation started (true) or the last one ended (false); browsers follow it.
    void BusyChanged(bool busy);

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void createControls();
    void createActions();
    void wireEngine();
    void FormCreate(const QStringList& args);
    void FormShow();
    void FormClose();
    void FormDestroy();
    void retryPendingClose();
    // OpenZipDg under `title`, its file name cleared, starting at LastDirectory when set.
    void SetUpOpenZipDg(const QString& title);
    QString ShowOpenZipDg();
    // A Yes/No confirmation box; true only when the answer is No.
    bool ConfirmationDeclined(const QString& question);
    QString ViewFolderIn(const QString& base);
    QAction* menuItem(QMenu* menu, const char* name, const QString& caption, const QString& hint,
                      int helpContext, const QKeySequence& shortcut, void (TMainFormFm::*handler)(),
                      bool guarded = true);

    TIniFile* m_ini = nullptr;
    QPointer<QWidget> m_focusBeforeBusy;   // the focus when the outermost busy section opened
    bool m_closePending = false;
    bool m_shownOnce = false;
    bool m_destroyed = false;
};

} // namespace quorvane
