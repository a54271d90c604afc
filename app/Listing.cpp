// Opening an archive, filling the entry list from the engine, and sorting it.

#include "MainFormFm.h"

#include "EntryListModel.h"
#include "NameEncodingMenu.h"
#include "OperationProgress.h"
#include "QuickFilter.h"
#include "StatusBar.h"

#include <QItemSelectionModel>
#include <QProgressBar>
#include <QTableView>

#include <algorithm>

namespace quorvane {

void TMainFormFm::OpenZipFile(const QString& path)
{
    EnableControls(false);
    ForgetArchiveViews();
    MainXz.ZipFileName = path.toStdString();   // need not exist yet
    SetCaptionFor(path);
    SuppressGenericError = true;
    RefreshListing();
    SuppressGenericError = false;
    UpdateArchiveButtons();
    EnableControls(true);
}

void TMainFormFm::ForgetArchiveViews()
{
    QuickFilter->reset();   // a filter typed for the last archive would hide this one's entries
    Progress->clear();
}

void TMainFormFm::ClearListing()
{
    TotalSize = 0;
    TotalPacked = 0;
    ListModel->clear();
    ListView->setStatusTip({});
}

void TMainFormFm::RefreshListing()
{
    PaintProgress();   // nothing of the operation before is left to move the bar while listing
    ClearListing();
    NameEncodings->applyToEngine();
    const int count = MainXz.GetEntryCount();
    ProgressBar2->setMaximum(std::max(count, 1));   // 0 would turn the bar into a busy indicator
    ListedNotShown = 0;
    if (count > 100)
        SetStatusText(tr("Reading %n items...", nullptr, count));
    // Rows are collected without repainting and shown, sorted once, when the listing ends.
    ListView->setUpdatesEnabled(false);
    ListModel->beginListing(size_t(std::max(count, 0)));
    const int result = MainXz.List();
    ListModel->endListing(Settings.ActiveColumn);
    NameEncodings->showState();
    if (result != engine::ZR_NOT_FOUND)
        ReportResult(result, QStringLiteral("reading"));
    ListView->setUpdatesEnabled(true);
    ListView->setStatusTip(SummaryText());
    ProgressBar2->setValue(0);
    ProgressBar2->setMaximum(100);
}

void TMainFormFm::NameEncodingClick()
{
    EnableControls(false);
    RefreshListing();
    UpdateArchiveButtons();
    EnableControls(true);
}

void TMainFormFm::MainXzListing(engine::TZipEngine&, const engine::TZipFileStats& FileStats)
{
    ListModel->appendRow(FileStats);
    if (ProgressBar2->maximum() > 100) {
        // Each move of the bar asks the style whether to repaint, which costs more than
        // the row: the bar moves in steps of a thousandth of its length.
        ++ListedNotShown;
        const int value = ProgressBar2->value() + ListedNotShown;
        if (ListedNotShown >= ProgressBar2->maximum() / 1000 || value >= ProgressBar2->maximum()) {
            ProgressBar2->setValue(value);
            ListedNotShown = 0;
        }
    }
    TotalSize += FileStats.UncompressedSize;
    TotalPacked += FileStats.CompressedSize;
}

void TMainFormFm::CollectSelectedPaths(QTableView* list, std::vector<std::string>& names) const
{
    const auto* model = qobject_cast<const TEntryListModel*>(list->model());
    if (!model)
        return;
    QModelIndexList rows = list->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& index : rows) {
        names.emplace_back(model->path(index.row()));
    }
}

void TMainFormFm::CollectSelectedEntries(std::vector<std::string>& names) const
{
    QModelIndexList rows = ListView->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& index : rows)
        names.emplace_back(ListModel->entryName(index.row()));
}

void TMainFormFm::ListViewColumnClick(int column)
{
    Settings.ActiveColumn = column;
    ListModel->sortRows(Settings.ActiveColumn);
    CheckSortMenuItem();
}

void TMainFormFm::SortbyPathClick(QAction* item)
{
    item->setChecked(!item->isChecked());
    Settings.ActiveColumn = item->data().toInt();
    ListModel->sortRows(Settings.ActiveColumn);
}

void TMainFormFm::CheckSortMenuItem()
{
    QAction* const items[] = {SortbyName, SortbyDate, SortbyTime, SortbySize, SortbyPackedSize, SortbyRatio, SortbyPath};
    if (Settings.ActiveColumn >= 0 && Settings.ActiveColumn < int(std::size(items)))
        items[Settings.ActiveColumn]->setChecked(true);
}

} // namespace quorvane
