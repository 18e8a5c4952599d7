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
    // In how many of the listed files the word occurs, where the run counted that.
    std::uint64_t files = 0;

    bool operator==(const WordCount &) const = default;
};

// The columns a table may show after Count: "Files", in how many of the listed files a word
// occurs, and "Per million", its count for every million words.
struct OptionalColumns
{
    bool files = false;
    bool perMillion = false;

    bool operator==(const OptionalColumns &) const = default;
};

// The results table: its columns and its rows in the order the run appended them. Every
// cell reads as text; rows are kept compact because a run can make millions of them.
class ResultTable
{
public:
    // Removes every row and column and creates the given columns (two, or three in the
    // per-file layout), followed by the optional columns chosen.
    void reset(std::vector<ResultColumn> columns);
    void clearRows();
    // Shows or hides the optional columns after Count; the rows stay.
    void setOptionalColumns(OptionalColumns optional);
    const OptionalColumns &optionalColumns() const { return m_optional; }

    // In the per-file layout every row carries the file's tag; in the combined layout the
    // tag is unused. The rows' counts add up to the file's words (all files' in the combined
    // layout), unless `words` gives more: those of rows that a filter left out.
    void appendRows(const QString &fileTag, std::vector<WordCount> &&rows);
    void appendRows(const QString &fileTag, std::vector<WordCount> &&rows, std::uint64_t words);

    const std::vector<ResultColumn> &columns() const { return m_columns; }
    qsizetype rowCount() const { return qsizetype(m_rows.size()); }
    bool isPerFile() const { return m_perFile; }
    // The column of the words: 1 in the per-file layout, 0 otherwise.
    int wordColumn() const { return m_perFile ? 1 : 0; }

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
        std::uint32_t files;
    };
    enum class Field { Tag, Word, Count, Files, PerMillion };
    Field fieldOf(int column) const;
    std::uint64_t filesOf(const Row &row) const { return m_perFile ? 1 : row.files; }
    // Its text at `out` (PerMillionMaxLength characters); its length.
    std::size_t perMillionOf(const Row &row, char *out) const;

    std::vector<ResultColumn> m_baseColumns;
    std::vector<ResultColumn> m_columns;
    std::vector<Field> m_fields; // one a column
    bool m_perFile = false;
    OptionalColumns m_optional;
    std::vector<QString> m_tags;
    std::vector<QByteArray> m_tagsUtf8;
    std::vector<std::uint64_t> m_tagWords; // every file's words, per million's divisor
    std::uint64_t m_words = 0;             // every file's together
    std::vector<Row> m_rows;
};
