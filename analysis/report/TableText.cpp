/*
 * Writes a ResultTable as aligned text in two passes. The first measures every row's cells to set
 * each column's width and counts the rows to be written; the second appends the included rows,
 * padding each cell to its column's width.
 */
#include "TableText.h"

#include "counting/ResultTable.h"

#include <algorithm>
#include <vector>

QString AlignedTableText(const ResultTable &table, const std::function<bool(qsizetype)> &isIncluded, bool withHeader,
                         QStringView lineEnd, const std::function<void()> &yield)
{
    const int columns = int(table.columns().size());
    std::vector<qsizetype> widths(std::size_t(columns), 0);
    if (withHeader) {
        for (int c = 0; c < columns; ++c)
            widths[std::size_t(c)] = table.columns()[std::size_t(c)].title.size();
    }
    qsizetype included = 0;
    // Widths come from every row, included or not, so the columns line up the same whatever
    // isIncluded leaves out.
    for (qsizetype r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < columns; ++c)
            widths[std::size_t(c)] = std::max(widths[std::size_t(c)], table.cellLength(r, c));
        if (isIncluded(r))
            ++included;
        // yield is also called in the second pass, so it runs twice for every row of the table.
        if (yield)
            yield();
    }

    // Every line has the same length, so the text is allocated once.
    qsizetype lineLength = lineEnd.size() + columns;
    for (const qsizetype width : widths)
        lineLength += width;
    QString text;
    text.reserve(lineLength * (included + (withHeader ? 1 : 0)));
    // Pads what was appended since `start` to the column's width and closes the cell.
    auto closeCell = [&](qsizetype start, int column) {
        // The cell's length is what was appended since start: a cell of 3 in a column 7 wide gets
        // 4 spaces before its tab.
        const qsizetype filler = widths[std::size_t(column)] - (text.size() - start);
        if (filler > 0)
            text.resize(text.size() + filler, QLatin1Char(' '));
        text += QLatin1Char('\t');
    };
    if (withHeader) {
        for (int c = 0; c < columns; ++c) {
            const qsizetype start = text.size();
            text += table.columns()[std::size_t(c)].title;
            closeCell(start, c);
        }
        text += lineEnd;
    }
    for (qsizetype r = 0; r < table.rowCount(); ++r) {
        if (yield)
            yield();
        if (!isIncluded(r))
            continue;
        for (int c = 0; c < columns; ++c) {
            const qsizetype start = text.size();
            table.appendCell(r, c, text);
            closeCell(start, c);
        }
        text += lineEnd;
    }
    return text;
}

QStringList TotalsCaptions(const Totals &totals)
{
    return {
        QStringLiteral(" Word count: ") + QString::number(totals.words),
        QStringLiteral(" Line Count: ") + QString::number(totals.lines),
        QStringLiteral(" Character Count With Spaces: ") + QString::number(totals.charactersWithSpaces),
        QStringLiteral(" Character Count Without Spaces: ") + QString::number(totals.charactersWithoutSpaces),
    };
}
