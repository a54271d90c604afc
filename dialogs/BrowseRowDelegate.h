#pragma once
// Draws a browser row in two cells that follow the header's two sections: the path in
// the first, the comment in the second, each clipped to its cell. Nothing is painted
// right of the second cell, so a selection covers the two cells only.

#include <QStyledItemDelegate>

class QHeaderView;

namespace quorvane {

class TBrowseRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TBrowseRowDelegate(QHeaderView* header, int rowHeight, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QHeaderView* m_header;
    int m_rowHeight;
};

} // namespace quorvane
