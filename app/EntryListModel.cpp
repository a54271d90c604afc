/*
 * Serves an archive's entries to Qt views as a table that can be sorted and filtered. A shown row
 * is resolved in steps: while filtering, m_visible gives a place in m_order; m_order gives a row
 * number; m_rows gives the record, whose name bytes lie in m_text. Sorting rewrites m_order and
 * leaves the records where they are, so what counts in places, m_visible and m_pathIndex, has to
 * be remade after it. A bulk load runs beginListing, appendRow for each entry, then endListing,
 * and views see no rows until the end.
 */
#include "EntryListModel.h"

#include "EntryMarks.h"
#include "EntrySort.h"
#include "LocaleFormats.h"
#include "ShownText.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace quorvane {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Rounds towards minus infinity, where plain division rounds towards zero: one is taken off when
// there is a remainder and the signs differ. floorDiv(-1, 86400) is -1, not 0. The divisor must
// not be zero.
int64_t floorDiv(int64_t a, int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

int64_t dayOf(int64_t seconds)
{
    return floorDiv(seconds, kSecondsPerDay);
}

// Stays within 0..86399 even for times before day 0, because dayOf rounds down: for -1 the day is
// -1 and the second is -1 + 86400 = 86399.
int64_t secondOfDay(int64_t seconds)
{
    return seconds - dayOf(seconds) * kSecondsPerDay;
}

template <typename T>
int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Indexed by TListColumn, so the order must follow that enum. The macro only marks the texts for
// translation; headerData translates them when asked.
const char* const kHeaders[lcColumnCount] = {
    QT_TRANSLATE_NOOP("quorvane::TEntryListModel", "Name"),   QT_TRANSLATE_NOOP("quorvane::TEntryListModel", "Date"),
    QT_TRANSLATE_NOOP("quorvane::TEntryListModel", "Time"),   QT_TRANSLATE_NOOP("quorvane::TEntryListModel", "Size"),
    QT_TRANSLATE_NOOP("quorvane::TEntryListModel", "Packed"), QT_TRANSLATE_NOOP("quorvane::TEntryListModel", "Ratio"),
    QT_TRANSLATE_NOOP("quorvane::TEntryListModel", "Path"),
};

} // namespace

// Only ASCII digits and points survive, so group commas, signs and units drop out: "-12 KB" gives
// "12".
QString NumericText(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    QString out;
    for (qsizetype i = begin; i < end; ++i) {
        const QChar c = text.at(i);
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'))
            out += c;
    }
    return out.isEmpty() ? QStringLiteral("0") : out;
}

QString CipherText(uint8_t cipher)
{
    switch (cipher) {
    case ecTraditional: return QCoreApplication::translate("quorvane::TEntryListModel", "Encrypted (traditional)");
    case ecAes128: return QCoreApplication::translate("quorvane::TEntryListModel", "Encrypted (AES-128)");
    case ecAes192: return QCoreApplication::translate("quorvane::TEntryListModel", "Encrypted (AES-192)");
    case ecAes256: return QCoreApplication::translate("quorvane::TEntryListModel", "Encrypted (AES-256)");
    default: return {};
    }
}

TEntryListModel::TEntryListModel(QObject* parent) : QAbstractTableModel(parent) {}

int TEntryListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children. Reporting 0 during a listing is what
    // lets appendRow collect rows without announcing each one.
    return (parent.isValid() || m_listing) ? 0 : int(m_filtered ? m_visible.size() : m_rows.size());
}

int TEntryListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : lcColumnCount;
}

QVariant TEntryListModel::data(const QModelIndex& index, int role) const
{
    // Asking rowCount() rather than m_rows also refuses every row during a listing and the rows
    // beyond the filtered ones.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return cellText(index.row(), index.column());
    if (index.column() == lcName && (role == Qt::DecorationRole || role == Qt::ToolTipRole)) {
        const uint8_t cipher = row(index.row()).cipher;
        if (cipher == ecNone)
            return {};
        if (role == Qt::ToolTipRole)
            return CipherText(cipher);
        if (m_lock.isNull())
            m_lock = lockMark();
        return m_lock;
    }
    if (role == Qt::TextAlignmentRole) {
        if (index.column() == lcSize || index.column() == lcPacked)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (index.column() == lcRatio)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

QVariant TEntryListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= lcColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return tr(kHeaders[section]);
    if (role == Qt::TextAlignmentRole) {
        if (section == lcSize || section == lcPacked)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (section == lcRatio)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

// Appends the entry to the buffers without telling any view; appendRow does that where needed. The
// record keeps offsets into m_text, not pointers, since the buffer may move as it grows. The
// stored name must follow the path directly, because entryName finds it at pathStart + pathSize.
void TEntryListModel::addRow(const engine::TZipFileStats& stats)
{
    TEntryRow r;
    r.pathStart = m_text.size();
    r.pathSize = uint32_t(stats.FileName.size());
    m_text.append(stats.FileName);
    r.storedSize = uint32_t(stats.StoredName.size());
    m_text.append(stats.StoredName);
    const auto slash = stats.FileName.rfind('/');
    // For "docs/a.txt" the slash is at 4 and the name starts at 5. A path ending in "/" gets an
    // empty name.
    r.nameStart = slash == std::string::npos ? 0 : uint32_t(slash + 1);
    // DateTime counts days, so 1.5 becomes 129600 seconds. Rounding matters because a fraction of
    // a day is seldom exact in a double, and cutting it off could show the second before.
    r.seconds = std::llround(stats.DateTime * double(kSecondsPerDay));
    r.size = stats.UncompressedSize;
    r.packed = stats.CompressedSize;
    r.ratio = stats.CompressionRatio;
    // Strengths 1, 2 and 3 map to ecAes128, ecAes192 and ecAes256 in turn; an encrypted entry with
    // another strength counts as traditional.
    if (stats.Encrypted)
        r.cipher = stats.AesStrength >= 1 && stats.AesStrength <= 3 ? uint8_t(ecAes128 + stats.AesStrength - 1)
                                                                     : uint8_t(ecTraditional);
    // The size before the push is the new row's number, so this must come before m_rows grows.
    m_order.push_back(uint32_t(m_rows.size()));
    m_rows.push_back(r);
    // The new row may share fewer leading bytes than the others did. A prefix kept too long would
    // make the text sort skip bytes that differ.
    m_commonName = m_commonPath = std::string::npos;
}

void TEntryListModel::appendRow(const engine::TZipFileStats& stats)
{
    if (m_listing) {
        addRow(stats);
        return;
    }
    const bool shown = !m_filtered || m_filter.matches(stats.FileName);
    // Taken before addRow, since Qt wants the insert position announced before the data changes. A
    // row the filter rejects is still stored, but no insert is signalled.
    const int at = rowCount();
    if (shown)
        beginInsertRows({}, at, at);
    addRow(stats);
    // The row was just added at the end of m_order, so its place is the largest so far and
    // m_visible stays ascending.
    if (shown && m_filtered)
        m_visible.push_back(uint32_t(m_order.size() - 1));
    if (shown)
        endInsertRows();
}

// The reset makes views drop their rows as rowCount turns to 0. Rows already in the model stay,
// and expectedRows counts only those to come.
void TEntryListModel::beginListing(size_t expectedRows)
{
    beginResetModel();
    m_listing = true;
    m_rows.reserve(m_rows.size() + expectedRows);
    m_order.reserve(m_order.size() + expectedRows);
    endResetModel();
}

void TEntryListModel::endListing(int activeColumn)
{
    beginResetModel();
    m_listing = false;
    // The buffers grew by doubling; give back what the rows do not use.
    m_text.shrink_to_fit();
    m_rows.shrink_to_fit();
    m_order.shrink_to_fit();
    if (activeColumn >= 0 && activeColumn < lcColumnCount && m_rows.size() > 1)
        m_order = sortedOrder(activeColumn);
    // The index and m_visible both count in places of the order just replaced, so the index goes
    // first and refilter then builds both afresh.
    m_pathIndex.clear();
    if (m_filtered)
        refilter();
    endResetModel();
}

// Works on a copy of m_order and leaves the list as it is; the sorts are stable, so ties keep the
// current order. Keys are read by row number, which is why the lambdas go straight to the records.
std::vector<uint32_t> TEntryListModel::sortedOrder(int activeColumn) const
{
    std::vector<uint32_t> order = m_order;
    const TEntryRow* const rows = m_rows.data();
    switch (activeColumn) {
    case lcName: {
        auto name = [this, rows](uint32_t r) { return nameOf(rows[r]); };
        // Worked out once and kept until addRow forgets it. For "img001" and "img002" it is 5, so
        // the sort starts at the byte that differs.
        if (m_commonName == std::string::npos)
            m_commonName = CommonPrefix(m_rows.size(), name);
        SortRowsByText(order, m_rows.size(), m_commonName, name);
        break;
    }
    case lcPath: {
        auto path = [this, rows](uint32_t r) { return pathOf(rows[r]); };
        if (m_commonPath == std::string::npos)
            m_commonPath = CommonPrefix(m_rows.size(), path);
        SortRowsByText(order, m_rows.size(), m_commonPath, path);
        break;
    }
    // Only the day is the key, so entries of one day keep their order: sorting by Time and then by
    // Date lists them chronologically.
    case lcDate: SortRowsByNumber(order, m_rows.size(), [rows](uint32_t r) { return dayOf(rows[r].seconds); }); break;
    case lcTime:
        SortRowsByNumber(order, m_rows.size(), [rows](uint32_t r) { return secondOfDay(rows[r].seconds); });
        break;
    case lcSize: SortRowsByNumber(order, m_rows.size(), [rows](uint32_t r) { return rows[r].size; }); break;
    case lcPacked: SortRowsByNumber(order, m_rows.size(), [rows](uint32_t r) { return rows[r].packed; }); break;
    case lcRatio: SortRowsByNumber(order, m_rows.size(), [rows](uint32_t r) { return int64_t(rows[r].ratio); }); break;
    default: break;
    }
    return order;
}

// The filter text and m_filtered stay in force, so rows added afterwards are still tested against
// them.
void TEntryListModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_text.clear();
    m_text.shrink_to_fit();
    m_order.clear();
    m_order.shrink_to_fit();
    m_visible.clear();
    m_pathIndex.clear();
    endResetModel();
}

void TEntryListModel::sortRows(int activeColumn)
{
    if (activeColumn < 0 || activeColumn >= lcColumnCount || m_listing || m_rows.size() < 2)
        return;
    // Must come before the persistent indexes are read, because views may create some in answer to
    // this signal.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList from = persistentIndexList();
    // The rows the persistent indexes (selection, current row) stand on, before the sort.
    std::vector<uint32_t> rowsOf;
    rowsOf.reserve(size_t(from.size()));
    // rowAt goes through m_order and m_visible, so this has to run before either changes. An
    // invalid index gets a 0 as filler to keep both lists in step.
    for (const QModelIndex& index : from)
        rowsOf.push_back(index.isValid() ? uint32_t(rowAt(index.row())) : 0);
    std::vector<bool> kept;   // while filtered: the rows the filter keeps
    // Marked by row number, which the sort does not change, so the filter need not be run again.
    if (m_filtered) {
        kept.assign(m_rows.size(), false);
        for (uint32_t at : m_visible)
            kept[m_order[at]] = true;
    }
    m_order = sortedOrder(activeColumn);
    m_pathIndex.clear();   // in list order: made again when the filter next needs it
    if (m_filtered) {
        m_visible.clear();
        // Walking the places upwards keeps m_visible ascending. If the new order is 2, 0, 1 and
        // rows 0 and 2 are kept, m_visible becomes 0, 1.
        for (size_t at = 0; at < m_order.size(); ++at)
            if (kept[m_order[at]])
                m_visible.push_back(uint32_t(at));
    }
    if (!from.isEmpty()) {
        // Where each row is shown now.
        std::vector<uint32_t> viewRowOf(m_rows.size(), 0);
        // Turns rowAt around: if view row 0 shows row 2, viewRowOf[2] is 0. Rows the filter hides
        // keep 0, but no valid index stood on them.
        for (int v = 0; v < rowCount(); ++v)
            viewRowOf[rowAt(v)] = uint32_t(v);
        QModelIndexList to;
        to.reserve(from.size());
        for (qsizetype i = 0; i < from.size(); ++i)
            to.append(from[i].isValid() ? createIndex(int(viewRowOf[rowsOf[size_t(i)]]), from[i].column())
                                        : QModelIndex());
        changePersistentIndexList(from, to);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int TEntryListModel::ListViewCompare(int a, int b, int activeColumn, int untouched) const
{
    // Both rows are looked up before the column is, so a and b must be shown rows even when the
    // result is `untouched`.
    const TEntryRow& ra = row(a);
    const TEntryRow& rb = row(b);
    int c = 0;
    switch (activeColumn) {
    case lcName: c = nameOf(ra).compare(nameOf(rb)); break;
    case lcDate: return threeWay(dayOf(ra.seconds), dayOf(rb.seconds));
    case lcTime: return threeWay(secondOfDay(ra.seconds), secondOfDay(rb.seconds));
    case lcSize: return threeWay(ra.size, rb.size);
    case lcPacked: return threeWay(ra.packed, rb.packed);
    case lcRatio: return threeWay(ra.ratio, rb.ratio);
    case lcPath: c = pathOf(ra).compare(pathOf(rb)); break;
    default: return untouched;
    }
    // compare() promises only a sign, so it is brought to -1, 0 or 1 like the results of threeWay.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QString TEntryListModel::dateText(int64_t seconds)
{
    // Day 0 is 1899-12-30, so 86400 seconds gives 1899-12-31; negative days count back from there.
    const QDate date = QDate(1899, 12, 30).addDays(dayOf(seconds));
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString TEntryListModel::timeText(int64_t seconds)
{
    const QTime time = QTime(0, 0).addSecs(int(secondOfDay(seconds)));
    return QLocale().toString(time, LongTimeFormat());
}

QString TEntryListModel::pathText(int row) const
{
    const std::string_view p = path(row);
    return QString::fromUtf8(p.data(), qsizetype(p.size()));
}

// Paths go in by place in the list, not by row number, so that matches can serve as m_visible
// directly. During a listing nothing is built, as endListing may still reorder the rows.
void TEntryListModel::prepareFilter()
{
    if (!m_listing && !m_pathIndex.built(m_rows.size()))
        m_pathIndex.build(m_rows.size(), [this](size_t at) { return pathOf(m_rows[m_order[at]]); });
}

// Reads m_filter, so the new filter must be in place before the call. Without an asciiLower text
// the index cannot be used and each path is tested in turn.
void TEntryListModel::refilter()
{
    if (!m_filter.asciiLower().isEmpty()) {
        prepareFilter();
        m_pathIndex.find(m_filter.asciiLower(), m_visible);
        return;
    }
    m_visible.clear();
    for (size_t at = 0; at < m_order.size(); ++at)
        if (m_filter.matches(pathOf(m_rows[m_order[at]])))
            m_visible.push_back(uint32_t(at));
}

void TEntryListModel::setFilterText(const QString& text)
{
    TEntryFilter next(text);
    // The same text again leaves rows and selection alone, since no reset is sent.
    if (next.text() == m_filter.text()) {
        if (next.empty())
            m_pathIndex.clear();   // the field was shown and left empty
        return;
    }
    beginResetModel();
    if (next.empty()) {
        m_filtered = false;
        m_visible.clear();
        m_visible.shrink_to_fit();
        m_pathIndex.clear();
    } else if (m_filtered && next.narrows(m_filter)) {
        // Typing on only takes rows away: look at the kept ones alone.
        if (!next.asciiLower().isEmpty() && m_pathIndex.built(m_rows.size())) {
            // Few rows left: test those; many: one pass over the whole index is quicker.
            if (m_visible.size() * 8 < m_rows.size())
                m_pathIndex.narrow(next.asciiLower(), m_visible);
            else
                m_pathIndex.find(next.asciiLower(), m_visible);
        } else {
            // Packs the matches to the front of the same vector; kept never passes the reading
            // position. From places 1, 4, 6 with 4 failing, 1, 6 remain in order.
            size_t kept = 0;
            for (uint32_t at : m_visible)
                if (next.matches(pathOf(m_rows[m_order[at]])))
                    m_visible[kept++] = at;
            m_visible.resize(kept);
        }
    } else {
        // Set here already because refilter works from m_filter; the other branches still need the
        // old one for narrows.
        m_filter = next;
        m_filtered = true;
        refilter();
    }
    m_filter = std::move(next);
    endResetModel();
}

QString TEntryListModel::cellText(int row, int column) const
{
    // Checked here too because callers can come without going through data(). It counts the
    // collected rows themselves, so unlike rowCount it does not drop to 0 during a listing.
    if (row < 0 || size_t(row) >= (m_filtered ? m_visible.size() : m_rows.size()))
        return {};
    const TEntryRow& r = this->row(row);
    switch (column) {
    case lcName: {
        const std::string_view name = nameOf(r);
        return VisibleText(QString::fromUtf8(name.data(), qsizetype(name.size())));
    }
    case lcDate: return dateText(r.seconds);
    case lcTime: return timeText(r.seconds);
    case lcSize: return QLocale().toString(qlonglong(r.size));
    case lcPacked: return QLocale().toString(qlonglong(r.packed));
    case lcRatio: return QString::number(r.ratio);
    case lcPath: return VisibleText(pathText(row));
    default: return {};
    }
}

} // namespace quorvane
