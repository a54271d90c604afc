#include "EntryDrag.h"

#include "BusySection.h"
#include "EntryListModel.h"
#include "ExtractedFile.h"
#include "MainFormFm.h"
#include "PrivateFolders.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableView>
#include <QUrl>

namespace quorvane {

TEntryDrag::TEntryDrag(TMainFormFm& form) : QObject(&form), m_form(form)
{
    form.ListView->viewport()->installEventFilter(this);
}

QMimeData* TEntryDrag::extractSelection()
{
    std::vector<std::string> paths;
    m_form.CollectSelectedPaths(m_form.ListView, paths);
    if (paths.empty() || !m_form.archiveOpen())
        return nullptr;
    QString base = m_form.Settings.TempFolder.isEmpty() ? QDir::tempPath() : m_form.Settings.TempFolder;
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QString folder = PrivateFolders::make(base, QStringLiteral("drag"));   // one for each drag
    if (folder.isEmpty())
        return nullptr;
    m_form.ViewFolders.append(folder);   // removed at close, with View's folders

    const bool withFolders = m_form.Settings.ExtractPath;
    int result = 0;
    {
        TBusySection busy(m_form);
        const engine::TZipOverwrite overwrite = m_form.MainXz.Overwrite;
        m_form.MainXz.FilesToProcess = paths;
        m_form.MainXz.ExtractDirectory = folder.toStdString();
        m_form.MainXz.UsePaths = withFolders;
        m_form.MainXz.Overwrite = engine::zowAlways;   // a fresh folder: only names repeated in the archive meet
        m_form.SetStatusText(TMainFormFm::tr("Extracting selected files."));
        result = m_form.MainXz.Extract(0);
        m_form.MainXz.Overwrite = overwrite;
        if (m_form.ReportResult(result, QStringLiteral("extracting")) == 2)
            return nullptr;
    }
    QList<QUrl> urls;
    for (const std::string& path : paths) {
        // Only what this extraction wrote inside the drag's folder: a name through ".."
        // would otherwise name a file elsewhere.
        const QString file = ExtractedFile(folder, path, withFolders);
        if (!file.isEmpty() && !urls.contains(QUrl::fromLocalFile(file)))
            urls << QUrl::fromLocalFile(file);
    }
    if (urls.isEmpty())
        return nullptr;
    auto* mime = new QMimeData;
    mime->setUrls(urls);
    mime->setData(QString::fromLatin1(entryDragMimeType()), QByteArray());
    return mime;
}

void TEntryDrag::startDrag()
{
    m_pressedOnSelection = false;
    if (m_form.BusyCount != 0)
        return;
    QMimeData* mime = extractSelection();
    if (!mime)
        return;
    // The extraction may take a while: a button let go meanwhile ends the drag.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        delete mime;
        return;
    }
    auto* drag = new QDrag(m_form.ListView);
    drag->setMimeData(mime);
    // A drop back onto this window must not add the entries to the archive again.
    const bool accepted = m_form.acceptDrops();
    m_form.setAcceptDrops(false);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    m_form.setAcceptDrops(accepted);
}

bool TEntryDrag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_form.ListView->viewport())
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex at = m_form.ListView->indexAt(mouse->position().toPoint());
        m_pressAt = mouse->position().toPoint();
        m_pressedOnSelection = mouse->button() == Qt::LeftButton && at.isValid() &&
                               m_form.ListView->selectionModel()->isRowSelected(at.row(), {}) &&
                               !(mouse->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
        // A press on a selected row keeps the selection, so that several rows can be dragged.
        return m_pressedOnSelection && m_form.ListView->selectionModel()->selectedRows().size() > 1;
    }
    if (event->type() == QEvent::MouseButtonRelease && m_pressedOnSelection) {
        m_pressedOnSelection = false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex at = m_form.ListView->indexAt(mouse->position().toPoint());
        if (at.isValid() && m_form.ListView->selectionModel()->selectedRows().size() > 1) {
            // A plain click on one of several selected rows selects it alone, as without drags.
            m_form.ListView->selectionModel()->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_form.ListView->setCurrentIndex(at);
            m_form.ListViewClick();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::MouseMove && m_pressedOnSelection) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if ((mouse->buttons() & Qt::LeftButton) &&
            (mouse->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            startDrag();
            return true;
        }
        return true;   // no rubber band selection while a drag may start
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quorvane
