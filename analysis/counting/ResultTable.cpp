/*
 * Holds the results table as compact rows plus per-file tag tables, and renders any cell on demand
 * as a QString, a length, or appended UTF-16 or UTF-8 text. reset fixes the base columns and
 * whether the layout is per-file. setOptionalColumns rebuilds the column list and a parallel field
 * list that every cell call dispatches on. appendRows stores a file's rows with an index into the
 * tag tables. Per-million values are computed on each read, from the row's count and either its
 * file's or all files' word total.
 */
#include "ResultTable.h"
#include "counting/PerMillion.h"

#include <algorithm>
#include <charconv>

namespace {

// A cell's length is in 16-bit units, like the file tags': every UTF-8 byte but the
// continuation bytes is one, and a four-byte sequence is two.
qsizetype Utf16Length(const std::string &utf8)
{
    qsizetype units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // Every byte that is not a continuation byte (10xxxxxx) adds one, and a lead byte of 0xF0
        // or more adds a second for the surrogate pair. "é" (C3 A9) gives 1; F0 9F 98 80 gives 2.
        units += (byte & 0xC0) != 0x80;
        units += byte >= 0xF0;
    }
    return units;
}

qsizetype DigitCount(std::uint64_t n)
{
    // Starts at one so that zero has length 1; 1000 gives 4.
    qsizetype digits = 1;
    for (; n >= 10; n /= 10)
        ++digits;
    return digits;
}

} // namespace

void ResultTable::reset(std::vector<ResultColumn> columns)
{
    m_baseColumns = std::move(columns);
    // The layout follows from the number of base columns: three means tag, word and count.
    m_perFile = m_baseColumns.size() == 3;
    // Re-applies the optional columns already chosen to the new base columns.
    setOptionalColumns(m_optional);
    clearRows();
}

void ResultTable::setOptionalColumns(OptionalColumns optional)
{
    m_optional = optional;
    m_columns = m_baseColumns;
    m_fields.clear();
    if (m_perFile)
        m_fields = {Field::Tag, Field::Word, Field::Count};
    else
        m_fields = {Field::Word, Field::Count};
    // Pads with Count, or cuts, so that the field list has exactly one entry for each base column.
    m_fields.resize(m_columns.size(), Field::Count);
    if (m_optional.files) {
        m_columns.push_back({QStringLiteral("Files"), 800});
        m_fields.push_back(Field::Files);
    }
    if (m_optional.perMillion) {
        m_columns.push_back({QStringLiteral("Per million"), 1300});
        m_fields.push_back(Field::PerMillion);
    }
}

void ResultTable::clearRows()
{
    m_rows.clear();
    // Also gives back the memory of a large earlier run, not only its rows.
    m_rows.shrink_to_fit();
    m_tags.clear();
    m_tagsUtf8.clear();
    m_tagWords.clear();
    m_words = 0;
}

void ResultTable::appendRows(const QString &fileTag, std::vector<WordCount> &&rows)
{
    std::uint64_t words = 0;
    for (const WordCount &row : rows)
        words += row.count;
    appendRows(fileTag, std::move(rows), words);
}

void ResultTable::appendRows(const QString &fileTag, std::vector<WordCount> &&rows, std::uint64_t words)
{
    // Counted even for an empty batch, so the combined total includes files that produced no rows.
    // Such a file gets no tag.
    m_words += words;
    if (rows.empty())
        return;
    // The tag indexes m_tags, m_tagsUtf8 and m_tagWords, which grow together, one entry for each
    // file with rows.
    const auto tag = std::uint32_t(m_tags.size());
    m_tags.push_back(fileTag);
    m_tagsUtf8.push_back(fileTag.toUtf8());
    m_tagWords.push_back(words);
    // One growth for the whole batch, still geometric so that many small files stay linear.
    if (m_rows.capacity() < m_rows.size() + rows.size())
        m_rows.reserve(std::max(m_rows.size() + rows.size(), 2 * m_rows.capacity()));
    for (WordCount &row : rows)
        m_rows.push_back(Row{std::move(row.word), row.count, tag, std::uint32_t(row.files)});
}

ResultTable::Field ResultTable::fieldOf(int column) const
{
    return m_fields[std::size_t(column)];
}

// In the per-file layout a row is one file's, and so is the total it is divided by.
std::size_t ResultTable::perMillionOf(const Row &row, char *out) const
{
    // A row counted 5 in a file of 2,000 words gives 5 × 10^6 / 2000, written "2500.00".
    return WritePerMillion(row.count, m_perFile ? m_tagWords[row.tag] : m_words, out);
}

QString ResultTable::cell(qsizetype row, int column) const
{
    const Row &r = m_rows[size_t(row)];
    switch (fieldOf(column)) {
    case Field::Tag:
        return m_tags[r.tag];
    case Field::Word:
        return QString::fromUtf8(r.word.data(), qsizetype(r.word.size()));
    case Field::Count:
        return QString::number(r.count);
    case Field::Files:
        // In the per-file layout every row stands for one file.
        return QString::number(filesOf(r));
    case Field::PerMillion: {
        char text[PerMillionMaxLength];
        // The text is ASCII digits and a point, so reading it as Latin-1 is exact.
        return QString::fromLatin1(text, qsizetype(perMillionOf(r, text)));
    }
    }
    return {};
}

qsizetype ResultTable::cellLength(qsizetype row, int column) const
{
    const Row &r = m_rows[size_t(row)];
    switch (fieldOf(column)) {
    case Field::Tag:
        return m_tags[r.tag].size();
    case Field::Word:
        // Measured from the stored UTF-8 without decoding it.
        return Utf16Length(r.word);
    case Field::Count:
        return DigitCount(r.count);
    case Field::Files:
        return DigitCount(filesOf(r));
    case Field::PerMillion: {
        char text[PerMillionMaxLength];
        // Per million has no shortcut: its text is written just to learn its length.
        return qsizetype(perMillionOf(r, text));
    }
    }
    return 0;
}

void ResultTable::appendCellUtf8(qsizetype row, int column, QByteArray &out) const
{
    const Row &r = m_rows[size_t(row)];
    switch (fieldOf(column)) {
    case Field::Tag:
        // The tag was converted once in appendRows, so this copies bytes.
        out += m_tagsUtf8[r.tag];
        break;
    case Field::Word:
        out.append(r.word.data(), qsizetype(r.word.size()));
        break;
    case Field::Count:
        out += QByteArray::number(r.count);
        break;
    case Field::Files:
        out += QByteArray::number(filesOf(r));
        break;
    case Field::PerMillion: {
        char text[PerMillionMaxLength];
        out.append(text, qsizetype(perMillionOf(r, text)));
        break;
    }
    }
}

void ResultTable::appendCell(qsizetype row, int column, QString &out) const
{
    const Row &r = m_rows[size_t(row)];
    switch (fieldOf(column)) {
    case Field::Tag:
        out += m_tags[r.tag];
        break;
    case Field::Word:
        // Most words are ASCII, which is appended without a string made of it.
        if (Utf16Length(r.word) == qsizetype(r.word.size()))
            out += QLatin1StringView(r.word.data(), qsizetype(r.word.size()));
        else
            out += QString::fromUtf8(r.word.data(), qsizetype(r.word.size()));
        break;
    case Field::Count: {
        // 24 bytes hold the 20 digits of the largest uint64_t.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, r.count).ptr;
        out += QLatin1StringView(digits, end - digits);
        break;
    }
    case Field::Files:
        out += QString::number(filesOf(r));
        break;
    case Field::PerMillion: {
        char text[PerMillionMaxLength];
        out += QLatin1StringView(text, qsizetype(perMillionOf(r, text)));
        break;
    }
    }
}
