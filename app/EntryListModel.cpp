#include "EntryListModel.h"

#include "EntryMarks.h"
#include "LocaleFormats.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace quorvane {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

int64_t floorDiv(int64_t a, int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

int64_t dayOf(int64_t seconds)
{
    return floorDiv(seconds, kSecondsPerDay);
}

int64_t secondOfDay(int64_t seconds)
{
    return seconds - dayOf(seconds) * kSecondsPerDay;
}

std::string_view nameView(const TEntryRow& r)
{
    return {r.path.constData() + r.nameStart, size_t(r.path.size()) - r.nameStart};
}

std::string_view pathView(const TEntryRow& r)
{
    return {r.path.constData(), size_t(r.path.size())};
}

template <typename T>
int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

const char* const kHeaders[lcColumnCount] = {"Name", "Date", "Time", "Size", "Packed", "Ratio", "Path"};

} // namespace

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
    case ecTraditional: return QStringLiteral("Encrypted (traditional)");
    case ecAes128: return QStringLiteral("Encrypted (AES-128)");
    case ecAes192: return QStringLiteral("Encrypted (AES-192)");
    case ecAes256: return QStringLiteral("Encrypted (AES-256)");
    default: return {};
    }
}

TEntryListModel::TEntryListModel(QObject* parent) : QAbstractTableModel(parent) {}

int TEntryListModel::rowCount(const QModelIndex& parent) const
{
    return (parent.isValid() || m_listing) ? 0 : int(m_filtered ? m_visible.size() : m_rows.size());
}

int TEntryListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : lcColumnCount;
}

QVariant TEntryListModel::data(const QModelIndex& index, int role) const
{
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
        return QString::fromLatin1(kHeaders[section]);
    if (role == Qt::TextAlignmentRole) {
        if (section == lcSize || section == lcPacked)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (section == lcRatio)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

TEntryRow TEntryListModel::makeRow(const engine::TZipFileStats& stats)
{
    TEntryRow r;
    r.path = QByteArray(stats.FileName.data(), qsizetype(stats.FileName.size()));
    const auto slash = stats.FileName.rfind('/');
    r.nameStart = slash == std::string::npos ? 0 : uint32_t(slash + 1);
    r.seconds = std::llround(stats.DateTime * double(kSecondsPerDay));
    r.size = stats.UncompressedSize;
    r.packed = stats.CompressedSize;
    r.ratio = stats.CompressionRatio;
    if (stats.Encrypted)
        r.cipher = stats.AesStrength >= 1 && stats.AesStrength <= 3 ? uint8_t(ecAes128 + stats.AesStrength - 1)
                                                                     : uint8_t(ecTraditional);
    return r;
}

void TEntryListModel::appendRow(const engine::TZipFileStats& stats)
{
    if (m_listing) {
        m_rows.push_back(makeRow(stats));
        return;
    }
    TEntryRow r = makeRow(stats);
    if (m_filtered && !m_filter.matches(r.path)) {
        m_rows.push_back(std::move(r));
        return;
    }
    const int at = rowCount();
    beginInsertRows({}, at, at);
    if (m_filtered)
        m_visible.push_back(uint32_t(m_rows.size()));
    m_rows.push_back(std::move(r));
    endInsertRows();
}

void TEntryListModel::beginListing(size_t expectedRows)
{
    beginResetModel();
    m_listing = true;
    m_rows.reserve(m_rows.size() + expectedRows);
    endResetModel();
}

void TEntryListModel::endListing(int activeColumn)
{
    beginResetModel();
    m_listing = false;
    if (activeColumn >= 0 && activeColumn < lcColumnCount && m_rows.size() > 1)
        applyOrder(sortedOrder(activeColumn), nullptr);
    m_pathIndex.clear();
    if (m_filtered)
        refilter();
    endResetModel();
}

std::vector<uint32_t> TEntryListModel::sortedOrder(int activeColumn) const
{
    const size_t n = m_rows.size();
    std::vector<uint32_t> order(n);
    if (activeColumn == lcName || activeColumn == lcPath) {
        // The first eight bytes in one number decide most comparisons without
        // touching the texts; a tie falls back to the whole texts.
        const bool name = activeColumn == lcName;
        std::vector<std::pair<uint64_t, uint32_t>> keys(n);
        for (size_t i = 0; i < n; ++i) {
            const std::string_view text = name ? nameView(m_rows[i]) : pathView(m_rows[i]);
            uint64_t prefix = 0;
            for (size_t b = 0; b < 8; ++b)
                prefix = (prefix << 8) | (b < text.size() ? uint8_t(text[b]) : 0);
            keys[i] = {prefix, uint32_t(i)};
        }
        std::sort(keys.begin(), keys.end(), [this, name](const auto& a, const auto& b) {
            if (a.first != b.first)
                return a.first < b.first;
            const TEntryRow& ra = m_rows[a.second];
            const TEntryRow& rb = m_rows[b.second];
            const int c = name ? nameView(ra).compare(nameView(rb)) : pathView(ra).compare(pathView(rb));
            return c != 0 ? c < 0 : a.second < b.second;
        });
        for (size_t i = 0; i < n; ++i)
            order[i] = keys[i].second;
        return order;
    }
    // Numbers: sorting (value, position) pairs keeps equal rows in their order.
    std::vector<std::pair<int64_t, uint32_t>> keys(n);
    for (size_t i = 0; i < n; ++i) {
        const TEntryRow& r = m_rows[i];
        int64_t key = 0;
        switch (activeColumn) {
        case lcDate: key = dayOf(r.seconds); break;
        case lcTime: key = secondOfDay(r.seconds); break;
        case lcSize: key = r.size; break;
        case lcPacked: key = r.packed; break;
        case lcRatio: key = r.ratio; break;
        default: break;
        }
        keys[i] = {key, uint32_t(i)};
    }
    std::sort(keys.begin(), keys.end());
    for (size_t i = 0; i < n; ++i)
        order[i] = keys[i].second;
    return order;
}

void TEntryListModel::applyOrder(const std::vector<uint32_t>& order, std::vector<int>* newPosition)
{
    std::vector<TEntryRow> sorted;
    sorted.reserve(m_rows.size());
    if (newPosition)
        newPosition->assign(m_rows.size(), 0);
    for (size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(std::move(m_rows[order[i]]));
        if (newPosition)
            (*newPosition)[order[i]] = int(i);
    }
    m_rows.swap(sorted);
}

void TEntryListModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_visible.clear();
    m_pathIndex.clear();
    endResetModel();
}

void TEntryListModel::sortRows(int activeColumn)
{
    if (activeColumn < 0 || activeColumn >= lcColumnCount || m_listing || m_rows.size() < 2)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newPosition;
    const std::vector<uint32_t> oldVisible = m_filtered ? m_visible : std::vector<uint32_t>();
    applyOrder(sortedOrder(activeColumn), &newPosition);
    m_pathIndex.clear();
    if (m_filtered)
        refilter();
    // Where a row the view showed at `viewRow` is shown now.
    auto moved = [&](int viewRow) {
        if (!m_filtered)
            return newPosition[size_t(viewRow)];
        const uint32_t now = uint32_t(newPosition[oldVisible[size_t(viewRow)]]);
        return int(std::lower_bound(m_visible.begin(), m_visible.end(), now) - m_visible.begin());
    };
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from)
        to.append(index.isValid() ? createIndex(moved(index.row()), index.column()) : QModelIndex());
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int TEntryListModel::ListViewCompare(const TEntryRow& a, const TEntryRow& b, int activeColumn, int untouched)
{
    int c = 0;
    switch (activeColumn) {
    case lcName: c = nameView(a).compare(nameView(b)); break;
    case lcDate: return threeWay(dayOf(a.seconds), dayOf(b.seconds));
    case lcTime: return threeWay(secondOfDay(a.seconds), secondOfDay(b.seconds));
    case lcSize: return threeWay(a.size, b.size);
    case lcPacked: return threeWay(a.packed, b.packed);
    case lcRatio: return threeWay(a.ratio, b.ratio);
    case lcPath: c = pathView(a).compare(pathView(b)); break;
    default: return untouched;
    }
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QString TEntryListModel::dateText(int64_t seconds)
{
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
    return QString::fromUtf8(this->row(row).path);
}

void TEntryListModel::prepareFilter()
{
    if (!m_listing && !m_pathIndex.built(m_rows.size()))
        m_pathIndex.build(m_rows.size(), [this](size_t i) -> const QByteArray& { return m_rows[i].path; });
}

void TEntryListModel::refilter()
{
    if (!m_filter.asciiLower().isEmpty()) {
        prepareFilter();
        m_pathIndex.find(m_filter.asciiLower(), m_visible);
        return;
    }
    m_visible.clear();
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_filter.matches(m_rows[i].path))
            m_visible.push_back(uint32_t(i));
}

void TEntryListModel::setFilterText(const QString& text)
{
    TEntryFilter next(text);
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
            size_t kept = 0;
            for (uint32_t i : m_visible)
                if (next.matches(m_rows[i].path))
                    m_visible[kept++] = i;
            m_visible.resize(kept);
        }
    } else {
        m_filter = next;
        m_filtered = true;
        refilter();
    }
    m_filter = std::move(next);
    endResetModel();
}

QString TEntryListModel::cellText(int row, int column) const
{
    if (row < 0 || size_t(row) >= (m_filtered ? m_visible.size() : m_rows.size()))
        return {};
    const TEntryRow& r = this->row(row);
    switch (column) {
    case lcName: return QString::fromUtf8(r.path.constData() + r.nameStart, r.path.size() - r.nameStart);
    case lcDate: return dateText(r.seconds);
    case lcTime: return timeText(r.seconds);
    case lcSize: return QLocale().toString(qlonglong(r.size));
    case lcPacked: return QLocale().toString(qlonglong(r.packed));
    case lcRatio: return QString::number(r.ratio);
    case lcPath: return pathText(row);
    default: return {};
    }
}

} // namespace quorvane
