/*
 * Writes the per-file report into a new sheet of a Spreadsheet. FillFilesSheet gets the text table
 * from FilesReportTable and turns each row into sheet cells with sheetRow. The header row stays
 * text; later rows turn their number columns into numbers. It then adds the sheet, puts the rows
 * from row 0 and fits the columns, or does nothing for an empty report.
 */
#include "FilesSheet.h"

#include "report/FilesReport.h"
#include "report/FilesReportText.h"
#include "spreadsheet/Spreadsheet.h"

namespace {

SheetRow sheetRow(const QStringList &cells, bool withNumbers)
{
    SheetRow row;
    row.reserve(std::size_t(cells.size()));
    for (int column = 0; column < int(cells.size()); ++column) {
        const QString &cell = cells[column];
        // An empty text becomes a default cell rather than the number 0 or an empty text.
        if (cell.isEmpty())
            row.emplace_back();
        else if (withNumbers && IsNumberColumn(column))
            row.push_back(SheetCell::makeNumber(cell.toDouble()));
        else
            row.push_back(SheetCell::makeText(cell.toStdString()));
    }
    return row;
}

} // namespace

void FillFilesSheet(const FilesReport &report, Spreadsheet &sheet)
{
    if (report.isEmpty())
        return;
    const std::vector<QStringList> table = FilesReportTable(report);
    std::vector<SheetRow> rows;
    rows.reserve(table.size());
    for (std::size_t r = 0; r < table.size(); ++r)
        rows.push_back(sheetRow(table[r], r > 0));
    sheet.addSheet(FilesSheetName);
    sheet.putRows(0, rows);
    sheet.fitColumns(FilesColumnsOf(report));
}
