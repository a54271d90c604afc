/*
 * Paints one model index as two cells side by side, with the texts and the error mark taken from
 * the index's roles. Both paint and sizeHint ask the header for its section widths on each call,
 * so the cells follow the columns without a copy of the widths to keep current.
 */
#include "BrowseRowDelegate.h"

#include "BrowseRows.h"

#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QStyle>

namespace quorvane {

TBrowseRowDelegate::TBrowseRowDelegate(QHeaderView* header, int rowHeight, QObject* parent)
    : QStyledItemDelegate(parent), m_header(header), m_rowHeight(rowHeight)
{
}

void TBrowseRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const bool enabled = option.state & QStyle::State_Enabled;
    const QPalette& pal = option.palette;
    // The Active colours are used even when the window is inactive, so a selection does not fade
    // when the focus goes elsewhere.
    const QBrush background = selected ? pal.brush(QPalette::Active, QPalette::Highlight) : pal.brush(QPalette::Base);
    QColor text = selected ? pal.color(QPalette::Active, QPalette::HighlightedText) : pal.color(QPalette::Text);
    if (!enabled)
        text = pal.color(QPalette::Disabled, QPalette::Text);

    const QRect row = option.rect;
    const QRect first(row.left(), row.top(), m_header->sectionSize(0), row.height());
    // QRect::right() is the last pixel inside: a first cell at 0 of width 200 ends at 199 and the
    // second starts at 200, with no gap or overlap.
    const QRect second(first.right() + 1, row.top(), m_header->sectionSize(1), row.height());
    const QString texts[] = {index.data(Qt::DisplayRole).toString(), index.data(TBrowseRows::CommentRole).toString()};
    const QRect cells[] = {first, second};

    // A comment that could not be read is drawn with a warning mark and in italics, which
    // no comment can give itself.
    const bool error = index.data(TBrowseRows::ErrorRole).toBool();

    painter->save();
    for (int i = 0; i < 2; ++i) {
        painter->fillRect(cells[i], background);
        painter->setPen(text);
        painter->setClipRect(cells[i]);
        QRect textArea = cells[i].adjusted(2, 0, 0, 0);
        QFont font = option.font;
        if (i == 1 && error) {
            // The mark shrinks with low rows and is centred in high ones: in a row of 20 pixels it
            // is 16 high and sits 2 below the top. The text then starts 19 pixels further right.
            const int side = qMin(16, row.height());
            const QIcon mark = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
            mark.paint(painter, QRect(textArea.left(), row.top() + (row.height() - side) / 2, side, side));
            textArea.setLeft(textArea.left() + side + 3);
            font.setItalic(true);
        }
        painter->setFont(font);
        painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, texts[i]);
        // Must be lifted before the next round, which fills its background before it sets its own
        // clip; the first cell's clip would swallow that fill. The focus frame spans both cells
        // and needs it off too.
        painter->setClipping(false);
    }
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.rect = first.united(second);
        focus.state = option.state;
        focus.backgroundColor = background.color();
        QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
    }
    painter->restore();
}

QSize TBrowseRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {m_header->sectionSize(0) + m_header->sectionSize(1), m_rowHeight};
}

} // namespace quorvane
