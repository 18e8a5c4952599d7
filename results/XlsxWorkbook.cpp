/*
 * Writes result sheets into an .xlsx file through libxlsxwriter. FillSheet and FillFilesSheet
 * drive XlsxSheet: putRows writes cells and records each column's widest cell, fitColumns turns
 * those widths into column widths, addSheet starts a new worksheet, and close writes the file.
 * WriteXlsxWorkbook fills a temporary file beside the target and renames it over the target only
 * after close succeeded. Library errors become std::runtime_error and then a message.
 */
#include "XlsxWorkbook.h"

#include "counting/ResultTable.h"
#include "report/FilesReport.h"
#include "results/FilesSheet.h"
#include "results/SheetFiller.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {

// Turns any libxlsxwriter error code into an exception carrying the library's description.
void check(lxw_error error)
{
    if (error != LXW_NO_ERROR)
        throw std::runtime_error(lxw_strerror(error));
}

size_t characterCount(const std::string &utf8)
{
    // Counts every byte that is not a UTF-8 continuation byte, so each character counts once: "é"
    // is two bytes but one character.
    return size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// As a sheet shows a count or a per-million value: fixed, with no more decimals than it has.
size_t printedLength(double number)
{
    char digits[64];
    // Gives the shortest fixed form that reads back as the same value: 12.5 gives "12.5" and 1234
    // gives "1234", both 4 characters long.
    const auto result = std::to_chars(digits, digits + sizeof digits, number, std::chars_format::fixed);
    return size_t(result.ptr - digits);
}

// Column widths are in characters of the default font; a sheet allows at most 255.
constexpr double MaxColumnWidth = 255;

} // namespace

XlsxSheet::XlsxSheet(const std::string &path)
{
    lxw_workbook_options options{};
    // Constant-memory mode writes each row out as it goes and needs rows in ascending order, which
    // FillSheet keeps.
    options.constant_memory = LXW_TRUE;
    m_workbook = workbook_new_opt(path.c_str(), &options);
    if (!m_workbook)
        throw std::runtime_error("the workbook could not be created");
    m_worksheet = workbook_add_worksheet(m_workbook, nullptr);
    if (!m_worksheet)
        throw std::runtime_error("the worksheet could not be created");
}

XlsxSheet::~XlsxSheet()
{
    // A workbook never closed still owns its temporary files; closing writes the file, which
    // the caller removes after a failure.
    if (m_workbook)
        workbook_close(m_workbook);
}

void XlsxSheet::putRows(std::int64_t firstRow, const std::vector<SheetRow> &rows)
{
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::int64_t row = firstRow + std::int64_t(r);
        // Example: a block of 10 rows starting at row 1048570 throws at row 1048576, after six
        // rows are already written.
        if (row >= MaxSheetRows)
            throw std::runtime_error("row past the end of the sheet");
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const SheetCell &cell = rows[r][c];
            // Empty cells are neither written nor measured, so they never widen a column.
            if (cell.kind == SheetCell::Kind::Empty)
                continue;
            if (m_widths.size() <= c)
                m_widths.resize(c + 1, 0);
            if (cell.kind == SheetCell::Kind::Number) {
                check(worksheet_write_number(m_worksheet, lxw_row_t(row), lxw_col_t(c), cell.number, nullptr));
                m_widths[c] = std::max(m_widths[c], printedLength(cell.number));
            } else {
                check(worksheet_write_string(m_worksheet, lxw_row_t(row), lxw_col_t(c), cell.text.c_str(), nullptr));
                m_widths[c] = std::max(m_widths[c], characterCount(cell.text));
            }
        }
    }
}

void XlsxSheet::fitColumns(int columnCount)
{
    // Columns with no written cell keep the default width.
    for (int c = 0; c < columnCount && size_t(c) < m_widths.size(); ++c) {
        // Adds two characters of margin, capped: a longest cell of 10 gives 12, and one of 300
        // gives 255.
        const double width = std::min(MaxColumnWidth, double(m_widths[size_t(c)]) + 2);
        check(worksheet_set_column(m_worksheet, lxw_col_t(c), lxw_col_t(c), width, nullptr));
    }
}

void XlsxSheet::addSheet(const std::string &name)
{
    m_worksheet = workbook_add_worksheet(m_workbook, name.c_str());
    if (!m_worksheet)
        throw std::runtime_error("the worksheet could not be created");
    // Widths restart, so the new sheet's columns are measured on its own cells.
    m_widths.clear();
}

void XlsxSheet::close()
{
    // The pointer is cleared before closing, so the destructor never closes the workbook a second
    // time, even when closing fails.
    lxw_workbook *workbook = std::exchange(m_workbook, nullptr);
    check(workbook_close(workbook));
}

QString TooManyRowsMessage(std::int64_t rowsNeeded)
{
    return QLatin1String("The ticked rows need ") + QString::number(rowsNeeded)
           + QLatin1String(" rows of a sheet, but a sheet holds at most ") + QString::number(MaxSheetRows)
           + QLatin1String(" rows. Untick the rows at the end of the table and try again.");
}

QString WriteXlsxWorkbook(const ResultTable &table, const std::vector<bool> &ticked, const QString &path,
                          const FilesReport &files, const std::function<void()> &yield)
{
    const std::int64_t rowsNeeded = SheetRowsNeeded(table, ticked);
    // Checked before any file is created, so an oversized export leaves the folder untouched.
    if (rowsNeeded > MaxSheetRows)
        return TooManyRowsMessage(rowsNeeded);

    // Written beside the target and renamed over it at the end, so a failure never leaves a
    // cut-off workbook under the chosen name, nor destroys the file it was to replace.
    const QFileInfo target(path);
    // Example: for /data/out.xlsx the temporary is /data/.out.xlsx.XXXXXX, with the Xs made
    // unique. Because it sits in the same folder, the final rename stays within one file system.
    QTemporaryFile partial(target.absolutePath() + QLatin1String("/.") + target.fileName() + QLatin1String(".XXXXXX"));
    const auto failed = [&](const QString &reason) {
        return QLatin1String("The file could not be written: ") + QLatin1String("\r\r") + path + QLatin1String("\r\r")
               + reason;
    };
    if (!partial.open())
        return failed(partial.errorString());
    // Opening creates the file under its unique name. It is closed again so that libxlsxwriter
    // writes to that path itself.
    partial.close();
    const std::string partialPath = QFile::encodeName(partial.fileName()).toStdString();
    // The sheet is destroyed when the block is left. On an exception its destructor closes the
    // workbook first, and the temporary is then removed with partial.
    try {
        XlsxSheet sheet(partialPath);
        FillSheet(table, ticked, sheet, yield);
        FillFilesSheet(files, sheet);
        sheet.close();
    } catch (const std::exception &e) {
        return failed(QString::fromUtf8(e.what()));
    }
    // A temporary file is private to its owner; the workbook gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(partialPath.c_str(), 0666 & ~mask);
    std::error_code error;
    std::filesystem::rename(partialPath, QFile::encodeName(path).toStdString(), error);
    if (error)
        return failed(QString::fromStdString(error.message()));
    // After the rename the temporary name no longer exists, and auto-removal is turned off so
    // destroying partial removes nothing.
    partial.setAutoRemove(false);
    return {};
}
