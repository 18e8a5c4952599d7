#pragma once

#include "counting/Totals.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

// The command line's output, written as it is made so that a table of millions of rows never
// exists as one text: the four totals, an empty line, the header, then the rows. As
// tab-separated values, or column-aligned: every cell padded with spaces to its column's
// width (counted in UTF-16 units, as the window's saved text counts them) and followed by a
// TAB.
class TableWriter
{
public:
    TableWriter(std::FILE *out, bool tsv);
    ~TableWriter();

    // widths: every column's width, at least its title's; unused for tab-separated values.
    void writeHead(const Totals &totals, const std::vector<QString> &titles, std::vector<qsizetype> widths);

    // One cell of the current row, as UTF-8 bytes that are `units` UTF-16 units long.
    void cell(std::string_view utf8, qsizetype units);
    void cell(std::string_view ascii) { cell(ascii, qsizetype(ascii.size())); }
    void countCell(std::uint64_t count);
    void endRow();

    // Writes what is still buffered.
    void flush();

    // The number of decimal digits of a count: its cell's width.
    static qsizetype CountWidth(std::uint64_t count);

private:
    std::FILE *m_out;
    bool m_tsv;
    std::vector<qsizetype> m_widths;
    void reserve(std::size_t bytes);
    void put(const char *bytes, std::size_t length);

    std::size_t m_column = 0;
    // Filled by hand rather than appended to: rows are many and their cells short.
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
};
