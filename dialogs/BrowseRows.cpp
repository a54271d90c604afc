/*
 * Keeps the browser's rows sorted and answers the view and its delegate by role. New contents, an
 * empty list included, go through setRows and its model reset, so views drop the indexes they
 * held. Texts are made visible when asked for; the stored rows stay raw.
 */
#include "BrowseRows.h"

#include "ShownText.h"

#include <algorithm>

namespace quorvane {

void TBrowseRows::setRows(std::vector<TBrowseRow> rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const TBrowseRow& a, const TBrowseRow& b) {
        return QString::compare(a.path, b.path, Qt::CaseInsensitive) < 0;
    });
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void TBrowseRows::clear()
{
    setRows({});
}

int TBrowseRows::rowCount(const QModelIndex& parent) const
{
    // A flat list: no row has children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant TBrowseRows::data(const QModelIndex& index, int role) const
{
    // row() does not check its index, so the bound is checked here.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TBrowseRow& r = row(index.row());
    const auto comment = [&r] {
        return r.error ? tr("Error #%1").arg(r.error) : VisibleText(r.comment);
    };
    // Without a slash lastIndexOf gives -1, so the copy starts at 0 and the whole path is shown.
    if (role == Qt::DisplayRole)
        // the file name; the folder is the window's and in the tooltip
        return VisibleText(r.path.mid(r.path.lastIndexOf(QLatin1Char('/')) + 1));
    if (role == CommentRole)
        return comment();
    if (role == ErrorRole)
        return r.error != 0;
    if (role == Qt::ToolTipRole) {   // the whole texts when the columns cut them
        QString tip = VisibleText(r.path);
        if (r.error)
            tip += tr("\nThe comment could not be read (%1).").arg(comment());
        else if (!r.comment.isEmpty())
            tip += tr("\nComment: %1").arg(comment());
        return PlainToolTip(tip);
    }
    return {};
}

} // namespace quorvane
