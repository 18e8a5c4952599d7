#include "SheetFiller.h"

#include "counting/ResultTable.h"

#include <QByteArray>

#include <algorithm>

namespace {

// A block is one transfer: a few thousand rows cost the office about as much as one, while a
// call per row would cost it ~50 times more. Short runs of unticked rows travel inside a block
// as empty cells, so scattered ticks do not mean a call per row.
constexpr size_t MaxBlockRows = 8192;
constexpr qsizetype MaxGapInBlock = 64;
// Counts beyond 15 digits would lose digits as numbers; such a cell stays text.
constexpr qsizetype MaxNumberDigits = 15;

bool isTicked(const std::vector<bool> &ticked, qsizetype row)
{
    return size_t(row) < ticked.size() && ticked[size_t(row)];
}

} // namespace

std::int64_t SheetRowsNeeded(const ResultTable &table, const std::vector<bool> &ticked)
{
    for (qsizetype row = std::min(table.rowCount(), qsizetype(ticked.size())) - 1; row >= 0; --row) {
        if (ticked[size_t(row)])
            return std::int64_t(row) + 2;
    }
    return 1;
}

SheetCell SheetCellOf(const ResultTable &table, qsizetype row, int column)
{
    QByteArray utf8;
    table.appendCellUtf8(row, column, utf8);
    if (column == 0)
        return SheetCell::makeText(utf8.toStdString());
    utf8.replace("=", "");
    // Counts, and the per-million values with their two decimals ("12.50"), are numbers.
    const qsizetype point = utf8.size() >= 4 && utf8[utf8.size() - 3] == '.' ? utf8.size() - 3 : -1;
    bool digitsOnly = !utf8.isEmpty() && utf8.size() - (point >= 0 ? 1 : 0) <= MaxNumberDigits;
    for (qsizetype i = 0; digitsOnly && i < utf8.size(); ++i)
        digitsOnly = i == point || (utf8[i] >= '0' && utf8[i] <= '9');
    if (digitsOnly)
        return SheetCell::makeNumber(utf8.toDouble());
    return SheetCell::makeText(utf8.toStdString());
}

void FillSheet(const ResultTable &table, const std::vector<bool> &ticked, Spreadsheet &sheet,
               const std::function<void()> &yield)
{
    const auto yieldNow = [&] {
        if (yield)
            yield();
    };
    const int columns = int(table.columns().size());
    sheet.show();

    SheetRow header;
    for (const ResultColumn &column : table.columns())
        header.push_back(SheetCell::makeText(column.title.toStdString()));
    sheet.putRows(0, {header});
    yieldNow();

    std::vector<SheetRow> block;
    std::int64_t blockFirst = 0;
    qsizetype gap = 0; // unticked rows since the block's last ticked one
    const auto flush = [&] {
        if (!block.empty())
            sheet.putRows(blockFirst, block);
        block.clear();
        gap = 0;
    };
    // The window may act while it is let through, so the row count is read after every yield.
    for (qsizetype row = 0; row < table.rowCount(); ++row, yieldNow()) {
        if (!isTicked(ticked, row)) {
            ++gap;
            continue;
        }
        if (!block.empty() && (gap > MaxGapInBlock || block.size() + size_t(gap) >= MaxBlockRows))
            flush();
        if (block.empty()) {
            blockFirst = std::int64_t(row) + 1;
            gap = 0;
        }
        block.resize(block.size() + size_t(gap), SheetRow(size_t(columns)));
        gap = 0;
        SheetRow cells;
        cells.reserve(size_t(columns));
        for (int column = 0; column < columns; ++column)
            cells.push_back(SheetCellOf(table, row, column));
        block.push_back(std::move(cells));
    }
    flush();
    sheet.fitColumns(columns);
}
