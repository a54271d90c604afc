/*
 * Adds keyboard commands to the main window's entry list and keeps its header mark and current row
 * in step with the model. The constructor installs the event filter and connects the slots, which
 * then run on header clicks, re-sorts and model resets. Keys are handled here only while BusyCount
 * is zero, and they run the form's own commands.
 */
#include "ListKeys.h"

#include "EntryListModel.h"
#include "MainFormFm.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>
#include <QTimer>

namespace quorvane {

TListKeys::TListKeys(TMainFormFm& form) : QObject(&form), m_form(form)
{
    QTableView* list = form.ListView;
    list->installEventFilter(this);
    list->setFocus();
    QHeaderView* header = list->horizontalHeader();
    header->setSortIndicatorShown(true);
    // The header flips its mark on a click; the list's order does not flip.
    connect(header, &QHeaderView::sortIndicatorChanged, this, &TListKeys::showSortColumn);
    connect(form.ListModel, &QAbstractItemModel::layoutChanged, this, &TListKeys::showSortColumn);
    connect(form.ListModel, &QAbstractItemModel::modelReset, this, [this] {
        showSortColumn();
        showCurrentRow();
    });
    QTimer::singleShot(0, this, &TListKeys::showSortColumn);   // after the settings are read
}

void TListKeys::showSortColumn()
{
    const int column = m_form.Settings.ActiveColumn;
    QHeaderView* header = m_form.ListView->horizontalHeader();
    // A stored column out of range, such as -1 or lcColumnCount, becomes -1, which shows no mark.
    const int shown = column >= 0 && column < lcColumnCount ? column : -1;
    // setSortIndicator emits sortIndicatorChanged, which calls this slot again; the second call
    // finds the mark right and stops here.
    if (header->sortIndicatorSection() != shown || header->sortIndicatorOrder() != Qt::AscendingOrder)
        header->setSortIndicator(shown, Qt::AscendingOrder);
}

void TListKeys::showCurrentRow()
{
    QTableView* list = m_form.ListView;
    // NoUpdate gives the keyboard a starting row without selecting it.
    if (!list->currentIndex().isValid() && m_form.ListModel->rowCount() > 0)
        list->selectionModel()->setCurrentIndex(m_form.ListModel->index(0, 0), QItemSelectionModel::NoUpdate);
}

void TListKeys::runOnCurrentRow()
{
    QTableView* list = m_form.ListView;
    const QModelIndex current = list->currentIndex();
    if (!current.isValid())
        return;
    QItemSelectionModel* selection = list->selectionModel();
    // The current row need not be selected, since showCurrentRow leaves it unselected.
    if (!selection->isRowSelected(current.row(), {}))
        selection->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_form.ListViewDblClick();
}

bool TListKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        showCurrentRow();
        return false;
    }
    if (event->type() != QEvent::KeyPress || m_form.BusyCount != 0)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keypad Enter carries KeypadModifier, so that one is masked out; Ctrl+Delete still goes to
    // the list.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Delete:
        if (!m_form.MainXz.MultidiskMode)   // as the Edit menu's "&Remove..."
            m_form.EditDeleteMnClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        runOnCurrentRow();
        return true;
    default:
        return false;
    }
}

} // namespace quorvane
