#pragma once
// The rows of the archive browser: each an archive's full path and its comment, kept in
// ascending order of the path compared without regard to case. Paths and comments are
// shown with their control and bidirectional characters written visibly (ShownText.h);
// a comment that could not be read is shown as "Error #" and the engine's code, marked
// as an error (ErrorRole) so that the view can draw it unlike any comment, which could
// hold the same words.

#include <QAbstractListModel>
#include <QString>

#include <vector>

namespace quorvane {

struct TBrowseRow {
    QString path;
    QString comment;
    int error = 0;   // the engine's code when the comment could not be read
};

class TBrowseRows : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { CommentRole = Qt::UserRole + 1, ErrorRole };

    using QAbstractListModel::QAbstractListModel;

    // Replaces every row; the rows are sorted here (equal paths keep the order given).
    void setRows(std::vector<TBrowseRow> rows);
    void clear();
    const TBrowseRow& row(int index) const { return m_rows[static_cast<std::size_t>(index)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<TBrowseRow> m_rows;
};

} // namespace quorvane
