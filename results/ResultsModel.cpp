/*
 * Presents a ResultTable to Qt's views as a flat table and keeps one tick per row beside it, with
 * a running count of ticked rows so the header's all-ticks state needs no scan. Each change to the
 * table or its columns is wrapped in begin/end reset, insert or remove calls, and tick changes end
 * in ticksSet, which notifies the first column, the header and ticksChanged listeners. m_ticks
 * must stay as long as the table's row count: appendRows resizes it after the rows go in, and both
 * resets clear it.
 */
#include "ResultsModel.h"

#include "counting/ResultTable.h"

#include <algorithm>

// The ticks start one per row already in the table, all unticked, which matches m_tickedCount
// starting at zero.
ResultsModel::ResultsModel(ResultTable &table, QObject *parent)
    : QAbstractTableModel(parent)
    , m_table(table)
    , m_ticks(std::size_t(table.rowCount()), false)
{
}

int ResultsModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent asks for children of a cell; the table is flat, so there are none.
    return parent.isValid() ? 0 : int(m_table.rowCount());
}

int ResultsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table.columns().size());
}

QVariant ResultsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // Display and accessible text read the same cell straight from the table on each request.
        return m_table.cell(index.row(), index.column());
    case Qt::CheckStateRole:
        if (index.column() == 0)
            return m_ticks[std::size_t(index.row())] ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

bool ResultsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the first column's check state can be set; other roles and columns return false,
    // leaving the model unchanged.
    if (role != Qt::CheckStateRole || index.column() != 0 || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    setTicked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_table.columns()[std::size_t(section)].title;
    if (role == Qt::CheckStateRole && section == 0)
        return allTicksState();
    return {};
}

Qt::ItemFlags ResultsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

void ResultsModel::resetTable(const std::vector<ResultColumn> &columns)
{
    beginResetModel();
    m_table.reset(columns);
    m_ticks.clear();
    m_tickedCount = 0;
    endResetModel();
    // ticksChanged fires after a reset too, since every tick is gone.
    emit ticksChanged();
}

void ResultsModel::appendRows(const QString &fileTag, std::vector<WordCount> &&rows, std::uint64_t words)
{
    // With no rows left after filtering, the file's word total still goes into the table, but no
    // insert is announced, as a zero-row insert would have last below first.
    if (rows.empty()) {
        m_table.appendRows(fileTag, {}, words);
        return;
    }
    const int first = int(m_table.rowCount());
    // Example: with 10 rows shown and 3 appended, rows 10 to 12 are announced.
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    m_table.appendRows(fileTag, std::move(rows), words);
    m_ticks.resize(std::size_t(m_table.rowCount()), false);
    endInsertRows();
    emit ticksChanged();
}

void ResultsModel::setOptionalColumns(const OptionalColumns &optional)
{
    const OptionalColumns shown = m_table.optionalColumns();
    if (shown == optional)
        return;
    // base counts the columns that are always there: 6 columns with both optional ones shown gives
    // base 4.
    const int base = columnCount() - int(shown.files) - int(shown.perMillion);
    // A switch is done as a removal of every shown optional column, then an insertion of the
    // chosen ones at base, even when one of them stays on.
    if (columnCount() > base) {
        beginRemoveColumns({}, base, columnCount() - 1);
        m_table.setOptionalColumns({});
        endRemoveColumns();
    }
    const int added = int(optional.files) + int(optional.perMillion);
    if (added > 0) {
        beginInsertColumns({}, base, base + added - 1);
        m_table.setOptionalColumns(optional);
        endInsertColumns();
    }
}

void ResultsModel::clearRows()
{
    beginResetModel();
    m_table.clearRows();
    m_ticks.clear();
    // shrink_to_fit gives back the storage of a large run, which clear alone keeps.
    m_ticks.shrink_to_fit();
    m_tickedCount = 0;
    endResetModel();
    emit ticksChanged();
}

Qt::CheckState ResultsModel::allTicksState() const
{
    if (m_tickedCount == 0)
        return Qt::Unchecked;
    // m_tickedCount is kept by every tick change, so this takes constant time: 3 ticked of 3 gives
    // Checked, 2 of 3 PartiallyChecked.
    return m_tickedCount == qsizetype(m_ticks.size()) ? Qt::Checked : Qt::PartiallyChecked;
}

void ResultsModel::setTicked(int row, bool ticked)
{
    setRangeTicked(row, row, ticked);
}

void ResultsModel::setRangeTicked(int first, int last, bool ticked)
{
    // The range is clamped to the rows there are; a range wholly outside them changes nothing and
    // emits nothing.
    first = std::max(first, 0);
    last = std::min(last, int(m_ticks.size()) - 1);
    if (first > last)
        return;
    for (int row = first; row <= last; ++row) {
        // Only rows whose tick actually changes move the count, so ticking a row already ticked
        // leaves m_tickedCount right.
        if (m_ticks[std::size_t(row)] != ticked) {
            m_ticks[std::size_t(row)] = ticked;
            m_tickedCount += ticked ? 1 : -1;
        }
    }
    ticksSet(first, last);
}

void ResultsModel::setAllTicked(bool ticked)
{
    // With no rows there is nothing to notify, and index(0, 0) would not be valid.
    if (m_ticks.empty())
        return;
    std::fill(m_ticks.begin(), m_ticks.end(), ticked);
    m_tickedCount = ticked ? qsizetype(m_ticks.size()) : 0;
    ticksSet(0, int(m_ticks.size()) - 1);
}

void ResultsModel::ticksSet(int first, int last)
{
    // Header section 0 is refreshed too, because its tick icon shows allTicksState.
    emit dataChanged(index(first, 0), index(last, 0), {Qt::CheckStateRole});
    emit headerDataChanged(Qt::Horizontal, 0, 0);
    emit ticksChanged();
}
