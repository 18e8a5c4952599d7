#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ResultColumn
{
    QString title;
    int widthTwips = 0;
};

// One distinct word of a frequency table, as UTF-8: ASCII letters only, or with
// CountOptions::unicodeWords any letters.
struct WordCount
{
    std::string word;
    std::uint64_t count = 0;

    bool operator==(const WordCount &) const = default;
};

// The results table: its columns and its rows in the order the run appended them. Every
// cell reads as text; rows are kept compact because a run can make millions of them.
class ResultTable
{
public:
    // Removes every row and column and creates the given columns.
    void reset(std::vector<ResultColumn> columns);
    void clearRows();

    // In the per-file layout every row carries the file's tag; in the combined layout the
    // tag is unused.
    void appendRows(const QString &fileTag, std::vector<WordCount> &&rows);

    const std::vector<ResultColumn> &columns() const { return m_columns; }
    qsizetype rowCount() const { return qsizetype(m_rows.size()); }
    bool isPerFile() const { return m_columns.size() == 3; }

    // Column numbers count from 0.
    QString cell(qsizetype row, int column) const;
    qsizetype cellLength(qsizetype row, int column) const;
    // Appends the cell, without making a string of it first.
    void appendCell(qsizetype row, int column, QString &out) const;
    // Appends the cell as UTF-8, without making a string of it first.
    void appendCellUtf8(qsizetype row, int column, QByteArray &out) const;
    // A row's word and count as stored.
    std::string_view word(qsizetype row) const { return m_rows[std::size_t(row)].word; }
    std::uint64_t count(qsizetype row) const { return m_rows[std::size_t(row)].count; }

private:
    struct Row
    {
        std::string word;
        std::uint64_t count;
        std::uint32_t tag;
    };
    enum class Field { Tag, Word, Count };
    Field fieldOf(int column) const;

    std::vector<ResultColumn> m_columns;
    std::vector<QString> m_tags;
    std::vector<QByteArray> m_tagsUtf8;
    std::vector<Row> m_rows;
};
