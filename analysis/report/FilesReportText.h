#pragma once

#include "counting/CountOptions.h"
#include "report/FilesReport.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// The per-file report as a table of texts, and that table written out. The command line, the
// "Files" window and the spreadsheet all show these cells.

enum FilesColumn : int {
    FileColumn,
    PagesColumn,
    PagesWithoutTextColumn,
    BlankPagesColumn,
    UnreadablePagesColumn,
    WordsColumn,
    LinesColumn,
    CharactersWithSpacesColumn,
    CharactersWithoutSpacesColumn,
    ProblemColumn,
    OcrPagesColumn, // only in a report of pages read by OCR
    FilesColumnCount
};

// The columns of a report: all of them with OCR, all but "Pages read by OCR" without.
int FilesColumnsOf(const FilesReport &report);

// "File", "Pages", "Pages without text", "Blank pages", ..., "Problem", "Pages read by OCR".
QStringList FilesReportHeaders();
// Pages, words, lines and characters.
bool IsNumberColumn(int column);

// A file's cells: the path as a person reads it, page lists as ranges ("3-7, 12"); a file
// that was not counted has its problem and no pages or numbers; a counted one has as its
// problem the pages OCR could not read.
QStringList FileReportCells(const FileReport &row);
// The last row: "Total", the sums, and the pages without text, blank and unreadable ones as
// counts ("7 pages").
QStringList FilesTotalCells(const FilesTotal &total);

// The header, a row per file in list order, and the total row, in FilesColumnsOf the report.
std::vector<QStringList> FilesReportTable(const FilesReport &report);

// A table of texts, written out. Every line ends with lineEnd, the last one too.
// Tab-separated: cells joined by tabs; a tab or line break inside a cell becomes a space.
QString TabSeparatedText(const std::vector<QStringList> &table, QStringView lineEnd);
// Comma-separated values (RFC 4180): a cell holding a comma, a double quote or a line break is
// quoted, with its double quotes doubled; lines end with CR LF.
QString CommaSeparatedText(const std::vector<QStringList> &table);
// Aligned like the word table: every cell padded with spaces to its column's width and
// followed by a tab; a tab or line break inside a cell becomes a space.
QString AlignedText(const std::vector<QStringList> &table, QStringView lineEnd);

// The report as the command line prints it: aligned, or tab-separated; lines end with LF.
QString FilesReportPrinted(const FilesReport &report, bool tabSeparated);

// The warnings about a counted file's pages, each without the file's name, or "" when it has
// none of those pages: "6 of 40 pages hold no text (3-7, 12): scanned pages are not counted
// (--ocr reads them)" (for PDFs counted without OCR; with it: "...: OCR found no words on
// them"), "5 of 139 pages are blank
// (12, 22, 30, 118, 124)", "OCR could not read page 9: an image on it is damaged".
QString PagesWithoutTextWarning(const FileReport &row, const CountOptions &options = {});
QString OcrFailuresWarning(const FileReport &row);
// "page 9: an image on it is damaged; page 12: ..."
QString OcrFailuresText(const std::vector<PageProblem> &failures);
QString BlankPagesWarning(const FileReport &row);
QString UnreadablePagesWarning(const FileReport &row);
