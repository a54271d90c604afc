#pragma once
// The rows of the archive browser: each an archive's full path and its comment, kept in
// ascending order of the path compared without regard to case.

#include <QAbstractListModel>
#include <QString>

#include <vector>

namespace quorvane {

struct TBrowseRow {
    QString path;
    QString comment;
};

class TBrowseRows : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { CommentRole = Qt::UserRole + 1 };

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
