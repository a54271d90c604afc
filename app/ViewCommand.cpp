// Viewing an entry: it is extracted into View's own folder in the temporary folder and
// opened with the desktop's program for its type, or in the program's own text window
// when there is none. Also the double-click action on the entry list.

#include "MainFormFm.h"

#include "EditedCopies.h"
#include "FileOpener.h"
#include "OperationProgress.h"
#include "EntryListModel.h"
#include "Funcs.h"
#include "PathParts.h"
#include "PrivateFolders.h"
#include "TextViewer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

namespace quorvane {

namespace {

// The engine's policy for a setting value; the current policy for any other value.
engine::TZipOverwrite overwritePolicy(int setting, engine::TZipOverwrite current)
{
    switch (setting) {
    case 0: return engine::zowNever;
    case 1: return engine::zowAlways;
    case 2: return engine::zowAsk;
    default: return current;
    }
}

// Puts the extraction settings back however the view ends.
class TViewSettingsGuard {
public:
    explicit TViewSettingsGuard(TMainFormFm& form)
        : m_form(form), m_extractPath(form.Settings.ExtractPath), m_overwrite(form.MainXz.Overwrite)
    {
    }
    ~TViewSettingsGuard()
    {
        m_form.Settings.ExtractPath = m_extractPath;
        m_form.MainXz.Overwrite = overwritePolicy(m_form.Settings.Overwrite, m_overwrite);
    }
    TViewSettingsGuard(const TViewSettingsGuard&) = delete;
    TViewSettingsGuard& operator=(const TViewSettingsGuard&) = delete;

private:
    TMainFormFm& m_form;
    bool m_extractPath;
    engine::TZipOverwrite m_overwrite;
};

} // namespace

// View extracts into a folder of its own inside the temporary folder (made once per
// temporary folder and run, readable by the user only), so a file of the user's that
// has an entry's name is never replaced, nor deleted at close. When the folder cannot
// be made, the temporary folder itself is used.
QString TMainFormFm::ViewFolderIn(const QString& base)
{
    const QString prefix = base + QStringLiteral("/quorvane-view-");
    for (const QString& folder : ViewFolders) {
        if (folder.startsWith(prefix) && QFileInfo(folder).isDir())
            return folder;
    }
    const QString folder = PrivateFolders::make(base, QStringLiteral("view"));
    if (folder.isEmpty())
        return base;
    ViewFolders.append(folder);
    return folder;
}

void TMainFormFm::SpdBtnView1Click()
{
    const QModelIndexList rows = ListView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    const int first = std::min_element(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) {
                          return a.row() < b.row();
                      })->row();
    const QString name = FileNamePart(ListModel->pathText(first));

    // Whole paths: a name near the file system's limit still opens (the 255-character
    // limit of paths was the old platform's).
    QString base = Settings.TempFolder.isEmpty() ? QDir::tempPath() : Settings.TempFolder;
    if (base.size() > 1 && base.endsWith(u'/'))
        base.chop(1);
    const QString folder = ViewFolderIn(base);
    const QString target = folder + QLatin1Char('/') + name;
    const TViewedEntry viewed{zipFileName(), std::string(ListModel->path(first)),
                              std::string(ListModel->entryName(first)), ListModel->row(first).cipher};

    EditedCopies->beginExtraction(folder);
    {
        TViewSettingsGuard restore(*this);
        // Without stored folders, and over an older copy of the same name without a question.
        Settings.ExtractPath = false;
        MainXz.Overwrite = engine::zowAlways;
        ResultNonZero = false;
        ExtractFiles(folder);
        Progress->clear();   // the copy opens: where it was written is no news
    }
    EditedCopies->endExtraction();
    if (ResultNonZero)
        return;   // ReportResult has said what went wrong
    TempFiles.append(target);
    EditedCopies->watch(target, viewed);
    if (!platform::FileOpener::open(target))
        TTextViewer::showFile(this, target);
}

void TMainFormFm::ListViewDblClick()
{
    switch (Settings.MouseAction) {
    case 0: SpdBtnView1Click(); break;
    case 1: EditExtractMnClick(); break;
    case 2: EditDeleteMnClick(); break;
    default: break;
    }
}

} // namespace quorvane
