/*
 * Writes a word table to a C file through a buffer of one mebibyte, either aligned with space
 * padding or tab-separated. writeHead comes first: it writes the totals and a blank line, then the
 * column titles, and keeps the widths that aligned cells are padded to. Rows are then built from
 * cell and countCell calls, each row ended by endRow; the destructor flushes the rest.
 */
#include "TableWriter.h"
#include "report/TableText.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

constexpr std::size_t BufferSize = 1 << 20;

} // namespace

TableWriter::TableWriter(std::FILE *out, bool tsv)
    : m_out(out)
    , m_tsv(tsv)
    , m_buffer(BufferSize)
{
}

void TableWriter::reserve(std::size_t bytes)
{
    // A request larger than the whole buffer flushes it and then enlarges it to fit.
    if (m_buffer.size() - m_used >= bytes)
        return;
    flush();
    if (m_buffer.size() < bytes)
        m_buffer.resize(bytes);
}

void TableWriter::put(const char *bytes, std::size_t length)
{
    reserve(length);
    std::memcpy(m_buffer.data() + m_used, bytes, length);
    m_used += length;
}

TableWriter::~TableWriter()
{
    flush();
}

qsizetype TableWriter::CountWidth(std::uint64_t count)
{
    // Counts decimal digits: 0 and 9 give 1, 10 gives 2, 1000 gives 4.
    qsizetype digits = 1;
    for (; count >= 10; count /= 10)
        ++digits;
    return digits;
}

void TableWriter::writeHead(const Totals &totals, const std::vector<QString> &titles, std::vector<qsizetype> widths)
{
    m_widths = std::move(widths);
    QByteArray head;
    if (m_tsv) {
        static const char *const names[] = {"Word count", "Line Count", "Character Count With Spaces",
                                            "Character Count Without Spaces"};
        const std::int64_t values[] = {totals.words, totals.lines, totals.charactersWithSpaces,
                                       totals.charactersWithoutSpaces};
        for (int i = 0; i < 4; ++i)
            head += QByteArray(names[i]) + '\t' + QByteArray::number(values[i]) + '\n';
    } else {
        for (const QString &caption : TotalsCaptions(totals))
            head += caption.toUtf8() + '\n';
    }
    head += '\n';
    put(head.constData(), std::size_t(head.size()));
    for (const QString &title : titles) {
        const QByteArray utf8 = title.toUtf8();
        cell(std::string_view(utf8.constData(), std::size_t(utf8.size())), title.size());
    }
    endRow();
}

void TableWriter::cell(std::string_view utf8, qsizetype units)
{
    // Padding applies only in aligned mode and only to columns writeHead gave a width; a cell as
    // wide as its column or wider gets none.
    const qsizetype filler =
        !m_tsv && m_column < m_widths.size() ? std::max<qsizetype>(0, m_widths[m_column] - units) : 0;
    // Two bytes more leave room for the leading tab of a tab-separated cell or the trailing tab of
    // an aligned one.
    reserve(utf8.size() + std::size_t(filler) + 2);
    char *p = m_buffer.data() + m_used;
    if (m_tsv && m_column > 0)
        *p++ = '\t';
    std::memcpy(p, utf8.data(), utf8.size());
    p += utf8.size();
    if (!m_tsv) {
        std::memset(p, ' ', std::size_t(filler));
        p += filler;
        *p++ = '\t';
    }
    m_used = std::size_t(p - m_buffer.data());
    ++m_column;
}

void TableWriter::countCell(std::uint64_t count)
{
    // Twenty-four bytes hold the twenty digits of the largest 64-bit count.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, count).ptr;
    cell(std::string_view(digits, std::size_t(end - digits)));
}

void TableWriter::endRow()
{
    put("\n", 1);
    m_column = 0;
}

void TableWriter::flush()
{
    if (m_used > 0)
        std::fwrite(m_buffer.data(), 1, m_used, m_out);
    m_used = 0;
    std::fflush(m_out);
}
