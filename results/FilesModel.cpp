/*
 * Presents the per-file report as a Qt table whose last row is always the total row. setReport
 * builds the cell texts for each file and for the total once, and resets m_order to 0..n-1. Every
 * shown row above the total maps through m_order to a report row, so sorting only reorders m_order
 * and never touches m_cells or m_report. sort compares report rows with rowBefore, which uses a
 * text, page-list or number comparison depending on the column, and then moves the view's
 * persistent indexes so that selections follow their files. shownTable reads the same cells in the
 * shown order for Copy and Save.
 */
#include "FilesModel.h"

#include "report/FilesReportText.h"

#include <QFont>

#include <algorithm>
#include <numeric>

namespace {

// A number column's value; a file that was not counted has none and sorts first.
std::int64_t numberOf(const FileReport &row, int column)
{
    if (!row.counted)
        return -1;
    switch (column) {
    case PagesColumn:
        return row.pages.count;
    case WordsColumn:
        return row.totals.words;
    case LinesColumn:
        return row.totals.lines;
    case CharactersWithSpacesColumn:
        return row.totals.charactersWithSpaces;
    case CharactersWithoutSpacesColumn:
        return row.totals.charactersWithoutSpaces;
    // Any other column gives 0 for every counted file, so such columns compare equal and
    // stable_sort keeps their current order.
    default:
        return 0;
    }
}

// Fewer pages first; among as many, the list starting earlier.
bool pagesBefore(const PageList &a, const PageList &b)
{
    const std::int64_t countA = PageCount(a), countB = PageCount(b);
    if (countA != countB)
        return countA < countB;
    // Two empty lists, or one empty and one not at equal counts, compare equal. Example: two lists
    // of 3 pages whose first elements start at 2 and 5 put the one starting at 2 first.
    return !a.empty() && !b.empty() && a.front().first < b.front().first;
}

// A strict less-than for ascending order; sort gets descending order by swapping the arguments,
// which keeps it a valid ordering. Names and problems compare case-insensitively, so "a.pdf" and
// "A.pdf" tie and keep their order.
bool rowBefore(const FileReport &a, const FileReport &b, int column)
{
    switch (column) {
    case FileColumn:
        return a.file.compare(b.file, Qt::CaseInsensitive) < 0;
    case ProblemColumn:
        return a.problem.compare(b.problem, Qt::CaseInsensitive) < 0;
    case PagesWithoutTextColumn:
        return pagesBefore(a.pages.withoutText, b.pages.withoutText);
    case BlankPagesColumn:
        return pagesBefore(a.pages.blank, b.pages.blank);
    case UnreadablePagesColumn:
        return pagesBefore(a.pages.unreadable, b.pages.unreadable);
    case OcrPagesColumn:
        return pagesBefore(a.pages.ocr, b.pages.ocr);
    default:
        return numberOf(a, column) < numberOf(b, column);
    }
}

} // namespace

FilesModel::FilesModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    // Before any report the model has one row, the total row at 0, because m_order is empty.
    m_totalCells = FilesTotalCells({});
}

void FilesModel::setReport(const FilesReport &report)
{
    // The reset brackets the whole replacement, so views drop every index and read the rows and
    // columns again.
    beginResetModel();
    m_report = report;
    m_cells.clear();
    m_cells.reserve(m_report.files().size());
    for (const FileReport &row : m_report.files())
        m_cells.push_back(FileReportCells(row));
    m_totalCells = FilesTotalCells(m_report.total());
    // Resetting m_order to the identity drops any earlier sort, and the rows show in list order
    // again.
    m_order.resize(m_cells.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    endResetModel();
}

int FilesModel::rowCount(const QModelIndex &parent) const
{
    // One extra row for the totals. Example: 3 files give 4 rows, and row 3 is the total row.
    return parent.isValid() ? 0 : int(m_order.size()) + 1;
}

int FilesModel::columnCount(const QModelIndex &parent) const
{
    // FilesColumnsOf also bounds headerData, sort and the width of shownTable, so all four agree
    // on the column count.
    return parent.isValid() ? 0 : FilesColumnsOf(m_report);
}

const QStringList &FilesModel::cellsOfRow(int row) const
{
    // Example: with m_order {2,0,1}, row 0 reads m_cells[2] and row 3 reads the total cells.
    return isTotalRow(row) ? m_totalCells : m_cells[std::size_t(m_order[std::size_t(row)])];
}

QVariant FilesModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        // value() gives an empty string for a column past the end of the cells, so a short row
        // shows blanks.
        return cellsOfRow(index.row()).value(index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter
                                   | (IsNumberColumn(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::FontRole:
        // Only the total row gets a font; the other rows return nothing and use the view's font.
        if (isTotalRow(index.row())) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant FilesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= FilesColumnsOf(m_report))
        return {};
    if (role == Qt::DisplayRole)
        return FilesReportHeaders().value(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (IsNumberColumn(section) ? Qt::AlignRight : Qt::AlignLeft));
    return {};
}

void FilesModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= FilesColumnsOf(m_report))
        return;
    // The signal must come before persistentIndexList is read; the hint tells views that only rows
    // move.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // The old order is kept because persistent indexes name old display rows: old row, then report
    // row through oldOrder, then new row through shownAt. Example: oldOrder {0,1,2} and new
    // m_order {2,0,1} give shownAt {1,2,0}, so an index on old row 0 moves to row 1.
    std::vector<int> oldOrder = m_order;
    const auto &files = m_report.files();
    // Sorting m_order in place with a stable sort keeps ties in the order they had before this
    // sort, not in list order.
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        const FileReport &ra = files[std::size_t(a)], &rb = files[std::size_t(b)];
        return order == Qt::AscendingOrder ? rowBefore(ra, rb, column) : rowBefore(rb, ra, column);
    });
    // Where each report row now stands, for the indexes the view holds on to.
    std::vector<int> shownAt(m_order.size());
    for (std::size_t i = 0; i < m_order.size(); ++i)
        shownAt[std::size_t(m_order[i])] = int(i);
    QModelIndexList after;
    for (const QModelIndex &index : before) {
        // The total row keeps its position, m_order.size(), in every sort.
        const int row =
            isTotalRow(index.row()) ? index.row() : shownAt[std::size_t(oldOrder[std::size_t(index.row())])];
        after << this->index(row, index.column());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

std::vector<QStringList> FilesModel::shownTable() const
{
    std::vector<QStringList> table;
    // Two more than the files: the header and the total row.
    table.reserve(m_order.size() + 2);
    const int columns = FilesColumnsOf(m_report);
    table.push_back(FilesReportHeaders().mid(0, columns));
    // rowCount includes the total row, so the table ends with the totals.
    for (int row = 0; row < rowCount(); ++row)
        table.push_back(cellsOfRow(row).mid(0, columns));
    return table;
}
