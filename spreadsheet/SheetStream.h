#pragma once

#include "spreadsheet/Spreadsheet.h"

#include <functional>
#include <istream>
#include <string>
#include <string_view>

// The calls made on a Spreadsheet, carried as bytes from the window to the office helper
// through a pipe or a file. Every cell carries its kind, so a text stays a text on the far
// side; a stream that stops before its end mark is told apart from a complete one.

// Turns each call into bytes and hands them to the sink at once.
class SheetStreamWriter : public Spreadsheet
{
public:
    explicit SheetStreamWriter(std::function<void(std::string_view)> sink);

    void show() override;
    void putRows(std::int64_t firstRow, const std::vector<SheetRow> &rows) override;
    void fitColumns(int columnCount) override;
    void addSheet(const std::string &name) override;
    // Writes the end mark; nothing may follow.
    void finish();

private:
    void flush();

    std::function<void(std::string_view)> m_sink;
    std::string m_buffer;
};

// Reads a stream and makes its calls on target as they arrive. Returns an empty string for a
// complete stream, otherwise why it is not one. Exceptions thrown by target pass through.
std::string ReplaySheetStream(std::istream &in, Spreadsheet &target);

// The same in two steps, so the stream is known to be one before anything is started for it.
std::string ReadSheetStreamStart(std::istream &in);
std::string ReplaySheetRecords(std::istream &in, Spreadsheet &target);
