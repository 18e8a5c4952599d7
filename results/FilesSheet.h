#pragma once

class FilesReport;
class Spreadsheet;

// The name of the spreadsheet's second sheet, which holds the per-file report.
inline constexpr const char *FilesSheetName = "Files";

// Adds the sheet "Files" after the results sheet and fills it with the per-file report: the
// column titles, a row per file in list order and the total row, numbers as numbers and the
// page lists as texts; then fits its columns. A report without files adds no sheet.
void FillFilesSheet(const FilesReport &report, Spreadsheet &sheet);
