#include "ResultTable.h"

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
        units += (byte & 0xC0) != 0x80;
        units += byte >= 0xF0;
    }
    return units;
}

} // namespace

void ResultTable::reset(std::vector<ResultColumn> columns)
{
    m_columns = std::move(columns);
    clearRows();
}

void ResultTable::clearRows()
{
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_tags.clear();
    m_tagsUtf8.clear();
}

void ResultTable::appendRows(const QString &fileTag, std::vector<WordCount> &&rows)
{
    if (rows.empty())
        return;
    const auto tag = std::uint32_t(m_tags.size());
    m_tags.push_back(fileTag);
    m_tagsUtf8.push_back(fileTag.toUtf8());
    // One growth for the whole batch, still geometric so that many small files stay linear.
    if (m_rows.capacity() < m_rows.size() + rows.size())
        m_rows.reserve(std::max(m_rows.size() + rows.size(), 2 * m_rows.capacity()));
    for (WordCount &row : rows)
        m_rows.push_back(Row{std::move(row.word), row.count, tag});
}

ResultTable::Field ResultTable::fieldOf(int column) const
{
    if (isPerFile())
        return column == 0 ? Field::Tag : column == 1 ? Field::Word : Field::Count;
    return column == 0 ? Field::Word : Field::Count;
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
        return Utf16Length(r.word);
    case Field::Count: {
        qsizetype digits = 1;
        for (std::uint64_t n = r.count; n >= 10; n /= 10)
            ++digits;
        return digits;
    }
    }
    return 0;
}

void ResultTable::appendCellUtf8(qsizetype row, int column, QByteArray &out) const
{
    const Row &r = m_rows[size_t(row)];
    switch (fieldOf(column)) {
    case Field::Tag:
        out += m_tagsUtf8[r.tag];
        break;
    case Field::Word:
        out.append(r.word.data(), qsizetype(r.word.size()));
        break;
    case Field::Count:
        out += QByteArray::number(r.count);
        break;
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
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, r.count).ptr;
        out += QLatin1StringView(digits, end - digits);
        break;
    }
    }
}
