#pragma once

#include "report/FilesReport.h"
#include "spreadsheet/Spreadsheet.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class ResultTable;
typedef struct lxw_workbook lxw_workbook;
typedef struct lxw_worksheet lxw_worksheet;

// A sheet written into a new .xlsx workbook with libxlsxwriter. Rows go straight to disk in
// order (constant memory), so a million rows cost little memory. Texts are stored as texts,
// never as formulas; widths follow the longest cell of each column. Throws std::runtime_error.
class XlsxSheet : public Spreadsheet
{
public:
    explicit XlsxSheet(const std::string &path);
    ~XlsxSheet() override;
    XlsxSheet(const XlsxSheet &) = delete;
    XlsxSheet &operator=(const XlsxSheet &) = delete;

    void show() override {}
    void putRows(std::int64_t firstRow, const std::vector<SheetRow> &rows) override;
    void fitColumns(int columnCount) override;
    // The first sheet stays the workbook's active one.
    void addSheet(const std::string &name) override;
    // Writes the workbook file.
    void close();

private:
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_worksheet = nullptr;
    std::vector<size_t> m_widths; // in characters
};

// Writes the results (the same sheets as the live export: the results, then the per-file
// report when it has files) into the .xlsx file at path, replacing it only once the whole
// workbook is written. Returns "" or a message for the user.
QString WriteXlsxWorkbook(const ResultTable &table, const std::vector<bool> &ticked, const QString &path,
                          const FilesReport &files, const std::function<void()> &yield = {});

// The message when the ticked rows reach past the last row of a sheet.
QString TooManyRowsMessage(std::int64_t rowsNeeded);
