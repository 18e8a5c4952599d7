/*
 * Writes a result table to a C stream, either tab-separated or padded to given column widths. The
 * bytes gather in one buffer, which goes out once it passes about a megabyte at a row's end and
 * again when the writer is destroyed. writeHead comes first, because it sets the widths that
 * padded cells use. Cells then follow column by column, and endRow closes each row and resets the
 * column count.
 */
#include "TableWriter.h"

#include <charconv>

namespace {

constexpr qsizetype BufferSize = 1 << 20;

} // namespace

TableWriter::TableWriter(std::FILE *out, bool tsv)
    : m_out(out)
    , m_tsv(tsv)
{
    // This leaves headroom past the flush threshold for the row that crosses it before endRow
    // flushes.
    m_buffer.reserve(BufferSize + 4096);
}

TableWriter::~TableWriter()
{
    flush();
}

// Gives the decimal digits of a count, at least one: 12345 shrinks to 1 in four divisions, giving
// 5.
qsizetype TableWriter::CountWidth(std::uint64_t count)
{
    qsizetype digits = 1;
    for (; count >= 10; count /= 10)
        ++digits;
    return digits;
}

void TableWriter::writeHead(const RunTotals &totals, const std::vector<QString> &titles, std::vector<qsizetype> widths)
{
    m_widths = std::move(widths);
    if (m_tsv) {
        static const char *const names[] = {"Word count", "Line Count", "Character Count With Spaces",
                                            "Character Count Without Spaces"};
        const std::int32_t values[] = {totals.words, totals.lines, totals.charactersWithSpaces,
                                       totals.charactersWithoutSpaces};
        for (int i = 0; i < 4; ++i)
            m_buffer += QByteArray(names[i]) + '\t' + QByteArray::number(values[i]) + '\n';
    } else {
        for (const QString &caption : TotalsCaptions(totals))
            m_buffer += caption.toUtf8() + '\n';
    }
    m_buffer += '\n';
    for (const QString &title : titles) {
        const QByteArray utf8 = title.toUtf8();
        cell(std::string_view(utf8.constData(), std::size_t(utf8.size())), title.size());
    }
    endRow();
}

void TableWriter::cell(std::string_view utf8, qsizetype units)
{
    if (m_tsv) {
        if (m_column > 0)
            m_buffer += '\t';
        m_buffer.append(utf8.data(), qsizetype(utf8.size()));
    } else {
        m_buffer.append(utf8.data(), qsizetype(utf8.size()));
        // Columns beyond the given widths, and cells already as wide as their column, get no
        // padding.
        const qsizetype filler = m_column < m_widths.size() ? m_widths[m_column] - units : 0;
        if (filler > 0)
            m_buffer.append(filler, ' ');
        m_buffer += '\t';
    }
    ++m_column;
}

void TableWriter::countCell(std::uint64_t count)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, count).ptr;
    cell(std::string_view(digits, std::size_t(end - digits)));
}

void TableWriter::endRow()
{
    m_buffer += '\n';
    m_column = 0;
    if (m_buffer.size() >= BufferSize)
        flush();
}

void TableWriter::flush()
{
    if (!m_buffer.isEmpty())
        std::fwrite(m_buffer.constData(), 1, std::size_t(m_buffer.size()), m_out);
    m_buffer.resize(0);
    std::fflush(m_out);
}
