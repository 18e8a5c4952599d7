#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One cell handed to a spreadsheet: nothing at all, a text that stays text whatever it looks
// like ("=1+2" included), or a number.
struct SheetCell
{
    enum class Kind : std::uint8_t { Empty, Text, Number };

    Kind kind = Kind::Empty;
    std::string text; // UTF-8
    double number = 0;

    static SheetCell makeText(std::string text) { return {Kind::Text, std::move(text), 0}; }
    static SheetCell makeNumber(double number) { return {Kind::Number, {}, number}; }
    bool operator==(const SheetCell &) const = default;
};

using SheetRow = std::vector<SheetCell>;

// A new, empty sheet that the exporter fills (and the sheets it adds after it): the live office document, the .xlsx file, or the
// byte stream that carries the calls to the office helper. Rows and columns count from 0.
// Failures are thrown.
class Spreadsheet
{
public:
    virtual ~Spreadsheet() = default;

    // Brings the sheet into view (before anything is filled in).
    virtual void show() = 0;
    // Fills a block of consecutive rows starting at firstRow, all with the same number of cells,
    // in one transfer.
    virtual void putRows(std::int64_t firstRow, const std::vector<SheetRow> &rows) = 0;
    // Fits the widths of the first columnCount columns to their contents.
    virtual void fitColumns(int columnCount) = 0;
    // Adds a sheet with this name after the last one; the later calls fill it. The first sheet
    // stays the one in view.
    virtual void addSheet(const std::string &name) = 0;
};
