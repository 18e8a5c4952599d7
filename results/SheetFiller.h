#pragma once

#include "spreadsheet/Spreadsheet.h"

#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <vector>

class ResultTable;

// The most rows one sheet holds, in Calc and in an .xlsx file alike.
inline constexpr std::int64_t MaxSheetRows = 1048576;

// The sheet rows an export needs: the header row and one row for every table row up to the
// last ticked one (unticked rows keep their sheet row, empty).
std::int64_t SheetRowsNeeded(const ResultTable &table, const std::vector<bool> &ticked);

// A table cell as it goes into the sheet. Column 0 (the word, or the file name) is always text
// and unchanged; later columns lose every "=" and become numbers when only digits are left, as
// a typed count would. Columns count from 0.
SheetCell SheetCellOf(const ResultTable &table, qsizetype row, int column);

// Fills a new sheet with the results: first it is shown, then sheet row 0 gets the column
// titles, table row r (from 0), when ticked, sheet row r + 1, and last the columns are fitted.
// Rows travel in blocks; ticked[r] is false for rows past its end. yield is called often, it
// decides itself when to let the window work.
void FillSheet(const ResultTable &table, const std::vector<bool> &ticked, Spreadsheet &sheet,
               const std::function<void()> &yield = {});
