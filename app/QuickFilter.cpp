/*
 * Puts a filter field above the form's list and passes its text on to the list model. A change of
 * the text, typed or made by clear(), arrives in apply, which then refreshes the selection buttons
 * and the summary. The widget is also the event filter of its own field, so that Esc, Down and
 * Enter lead back to the list.
 */
#include "QuickFilter.h"

#include "EntryListModel.h"
#include "MainFormFm.h"

#include <QAction>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

namespace quorvane {

TQuickFilter::TQuickFilter(TMainFormFm& form) : QWidget(form.ListView->parentWidget()), m_form(form)
{
    setObjectName(QStringLiteral("QuickFilter"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    auto* label = new QLabel(tr("&Filter:"), this);
    EdFilter = new QLineEdit(this);
    EdFilter->setObjectName(QStringLiteral("EdFilter"));
    EdFilter->setPlaceholderText(tr("Part of a path"));
    EdFilter->setClearButtonEnabled(true);
    EdFilter->installEventFilter(this);
    label->setBuddy(EdFilter);
    row->addWidget(label);
    row->addWidget(EdFilter, 1);
    // An explicit hide keeps the widget from appearing together with its parent; showFilter brings
    // it up.
    hide();

    // Just above the list.
    if (auto* layout = qobject_cast<QBoxLayout*>(form.ListView->parentWidget()->layout()))
        layout->insertWidget(layout->indexOf(form.ListView), this);
    connect(EdFilter, &QLineEdit::textChanged, this, &TQuickFilter::apply);

    QuickFilterMn = new QAction(tr("&Quick Filter"), &form);
    QuickFilterMn->setObjectName(QStringLiteral("QuickFilterMn"));
    QuickFilterMn->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    QuickFilterMn->setStatusTip(tr("Show only the entries whose path contains a text"));
    connect(QuickFilterMn, &QAction::triggered, this, &TQuickFilter::showFilter);
    form.View1->addSeparator();
    form.View1->addAction(QuickFilterMn);
}

void TQuickFilter::showFilter()
{
    if (m_form.BusyCount != 0)
        return;
    show();
    m_form.ListModel->prepareFilter();
    EdFilter->setFocus();
    // Matters when Ctrl+F is pressed again while the field is shown: typing then replaces the old
    // text.
    EdFilter->selectAll();
}

void TQuickFilter::clearAndHide()
{
    EdFilter->clear();
    // clear() reaches the model through textChanged, which is not emitted when the field was
    // already empty; this call covers that case.
    m_form.ListModel->setFilterText({});
    hide();
    m_form.ListView->setFocus();
}

void TQuickFilter::reset()
{
    // isVisibleTo tells whether the field would show if its parent did, so a filter that is on in
    // a hidden window still counts as shown.
    if (isVisibleTo(parentWidget()))
        clearAndHide();
    else if (!EdFilter->text().isEmpty() || m_form.ListModel->filtered())
        EdFilter->clear();   // applies the empty filter
}

void TQuickFilter::apply(const QString& text)
{
    m_form.ListModel->setFilterText(text);
    m_form.UpdateSelectionButtons();
    const QString summary = m_form.SummaryText();
    m_form.ListView->setStatusTip(summary);
    // During an operation the status text is left alone; the summary then waits in the list's
    // status tip.
    if (m_form.BusyCount == 0)
        m_form.SetStatusText(summary);
}

bool TQuickFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EdFilter && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            clearAndHide();
            return true;
        }
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The key ends here: the list gets the focus but not the key press, so Down does not
            // also move its current row.
            m_form.ListView->setFocus();   // on to the rows that stay
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quorvane
