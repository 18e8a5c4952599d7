/*
 * Renders a ResultTable as text whose columns line up. One pass measures each column's widest
 * cell, and its title when the header is wanted. A second pass writes the header and the included
 * rows, padding each cell with spaces to its column's width and ending it with a tab. The yield
 * callback runs once per row in both passes.
 */
#include "TableText.h"

#include "ResultTable.h"

#include <algorithm>
#include <vector>

QString AlignedTableText(const ResultTable &table, const std::function<bool(qsizetype)> &isIncluded,
                         bool withHeader, QStringView lineEnd, const std::function<void()> &yield)
{
    const int columns = int(table.columns().size());
    std::vector<qsizetype> widths(std::size_t(columns), 0);
    if (withHeader) {
        for (int c = 0; c < columns; ++c)
            widths[std::size_t(c)] = table.columns()[std::size_t(c)].title.size();
    }
    // Widths come from every row, included or not, so filtering rows leaves the column layout
    // unchanged.
    for (qsizetype r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < columns; ++c)
            widths[std::size_t(c)] = std::max(widths[std::size_t(c)], table.cellLength(r, c));
        if (yield)
            yield();
    }

    QString text;
    auto appendCell = [&](const QString &cell, int column) {
        text += cell;
        const qsizetype filler = widths[std::size_t(column)] - cell.size();
        if (filler > 0)
            text += QString(filler, QLatin1Char(' '));
        text += QLatin1Char('\t');
    };
    if (withHeader) {
        for (int c = 0; c < columns; ++c)
            appendCell(table.columns()[std::size_t(c)].title, c);
        text += lineEnd;
    }
    for (qsizetype r = 0; r < table.rowCount(); ++r) {
        if (yield)
            yield();
        if (!isIncluded(r))
            continue;
        for (int c = 0; c < columns; ++c)
            appendCell(table.cell(r, c), c);
        text += lineEnd;
    }
    return text;
}
