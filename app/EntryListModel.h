#pragma once
// The rows of the entry list: one per archive entry, seven columns. A row is a small
// record of numbers; the stored names of all rows sit one after another in one buffer,
// and the list's order is a vector of row numbers, so that a million entries take about
// ninety bytes each and list and sort in well under a second. Cell texts are made when a
// cell is shown, from the values kept per row.

#include "EntryFilter.h"
#include "ZipTypes.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// The seven columns; ActiveColumn holds one of these.
enum TListColumn : int {
    lcName = 0,     // the stored name after its last "/"
    lcDate = 1,     // local date, the locale's short date format
    lcTime = 2,     // local time of day, the locale's long time format
    lcSize = 3,     // uncompressed size, number form
    lcPacked = 4,   // compressed size, number form
    lcRatio = 5,    // compression ratio in whole percent
    lcPath = 6,     // the stored name as the engine reports it: the entry's identity
    lcColumnCount = 7
};

struct TEntryRow {
    uint64_t pathStart = 0;     // where the stored name (UTF-8) starts in the model's text buffer
    uint32_t pathSize = 0;
    uint32_t nameStart = 0;     // where the Name column starts within the path
    int64_t seconds = 0;        // local date and time, seconds since 1899-12-30
    int64_t size = 0;
    int64_t packed = 0;
    uint8_t ratio = 0;
    uint8_t cipher = 0;         // TEntryCipher
    uint32_t storedSize = 0;    // the name's stored bytes, right after the path, when they differ; else 0
};

// How an entry is encrypted: shown as a lock at the start of its Name cell.
enum TEntryCipher : uint8_t { ecNone = 0, ecTraditional = 1, ecAes128 = 2, ecAes192 = 3, ecAes256 = 4 };

// The tooltip of an encrypted entry's Name cell ("Encrypted (AES-256)"); empty for none.
QString CipherText(uint8_t cipher);

// Keeps the digits and points of a number cell, without blanks or control characters
// around it; "0" when nothing is left. "1,234,567" gives "1234567".
QString NumericText(const QString& text);

class TEntryListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TEntryListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Adds a row at the end. Between beginListing and endListing rows are only
    // collected; endListing shows them all at once, sorted by activeColumn.
    void appendRow(const engine::TZipFileStats& stats);
    void beginListing(size_t expectedRows = 0);
    void endListing(int activeColumn);
    bool listing() const { return m_listing; }
    void clear();

    // Sorts every row ascending by the key (stable: rows that compare equal keep their
    // order in the list); a key outside 0..6 leaves the order alone. The view's selection
    // and current row follow their rows.
    void sortRows(int activeColumn);

    // The comparison of the rows the view shows at a and b: negative when a goes first,
    // positive when b does, 0 when they are equal; for a key outside 0..6 returns
    // `untouched`.
    //  - Name and Path: byte order of the UTF-8 texts, which is code-point order
    //    (upper case before lower case);
    //  - Date and Time: the calendar day and the second of the day the cells show;
    //  - Size, Packed, Ratio: the values the cells show.
    int ListViewCompare(int a, int b, int activeColumn, int untouched = 0) const;

    // Rows are counted as the view shows them: only the rows the filter keeps.
    const TEntryRow& row(int index) const { return m_rows[rowAt(index)]; }
    // The number of the row the view shows at `index`: rows are numbered in the order
    // they were added.
    uint32_t rowNumber(int index) const { return uint32_t(rowAt(index)); }
    // The name of the row the view shows at `index` (UTF-8), as the Path column shows it.
    std::string_view path(int index) const { return pathOf(m_rows[rowAt(index)]); }
    // What names that row's entry to the engine: its stored bytes where they differ from
    // the path ("\" between folders, a code page), so that of two entries shown alike
    // each command finds the one chosen; the path otherwise.
    std::string_view entryName(int index) const
    {
        const TEntryRow& r = m_rows[rowAt(index)];
        return r.storedSize ? std::string_view(m_text.data() + r.pathStart + r.pathSize, r.storedSize) : pathOf(r);
    }

    // The quick filter: only rows whose path contains the text (case ignored) are
    // shown; an empty text shows every row.
    void setFilterText(const QString& text);
    // Makes what the filter searches ready (the filter field is about to be used), so
    // that the first keystroke does not wait for it.
    void prepareFilter();
    bool filtered() const { return m_filtered; }
    int totalRowCount() const { return int(m_rows.size()); }
    // What a cell shows: names and paths with their control and bidirectional characters
    // written visibly (ShownText.h).
    QString cellText(int row, int column) const;
    // The entry's stored path, as the engine names it.
    QString pathText(int row) const;

    // Formats shared with the archive information.
    static QString dateText(int64_t seconds);
    static QString timeText(int64_t seconds);

    // Every row of the list (filtered or not), as numbers in the order the rows were
    // added, in the order sortRows(activeColumn) gives them: the order of ListViewCompare,
    // rows that compare equal keeping their order in the list.
    std::vector<uint32_t> sortedOrder(int activeColumn) const;

private:
    std::string_view pathOf(const TEntryRow& r) const { return {m_text.data() + r.pathStart, r.pathSize}; }
    std::string_view nameOf(const TEntryRow& r) const
    {
        return {m_text.data() + r.pathStart + r.nameStart, size_t(r.pathSize - r.nameStart)};
    }
    void addRow(const engine::TZipFileStats& stats);
    size_t rowAt(int viewRow) const
    {
        return m_order[m_filtered ? m_visible[size_t(viewRow)] : size_t(viewRow)];
    }
    void refilter();   // m_visible from every row

    std::vector<uint32_t> m_visible;   // while filtered: the places in the list of the kept rows, ascending
    TEntryFilter m_filter;
    TPathIndex m_pathIndex;             // while filtered: every path, folded, in list order
    bool m_filtered = false;

    std::vector<TEntryRow> m_rows;      // in the order they were added
    std::string m_text;                 // the rows' paths, one after another
    std::vector<uint32_t> m_order;      // the list: row numbers from top to bottom
    // The bytes all names, and all paths, start with alike; unknown (npos) until the first
    // sort by the column after the rows changed.
    mutable size_t m_commonName = std::string::npos;
    mutable size_t m_commonPath = std::string::npos;
    mutable QIcon m_lock;       // made when first shown
    bool m_listing = false;
};

} // namespace quorvane
