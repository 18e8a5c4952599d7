/*
 * Reads a partial in chunks into a growing buffer, hands out its lines as views into that buffer,
 * and folds every byte into a running CRC-32 as it leaves the buffer or reaches the closing line.
 * The user calls open(), then next() line by line, and close() on the closing line; after that,
 * next() reaching end of file returns false with no error. The offsets m_begin, m_end and
 * m_crcFrom all index the buffer and move together in refill(). The first fault's reason is kept.
 */
#include "PartialLineSource.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <zlib.h>

namespace {

constexpr std::size_t ChunkSize = 1 << 20;

} // namespace

PartialLineSource::PartialLineSource(const QString &path)
    : m_file(path)
    , m_crc(std::uint32_t(crc32(0, nullptr, 0)))
{
}

void PartialLineSource::limitFirstLines(std::int64_t lines, std::size_t longest)
{
    m_shortLines = lines;
    m_longest = longest;
}

bool PartialLineSource::fail(const QString &reason)
{
    if (m_error.isEmpty())
        m_error = reason;
    return false;
}

bool PartialLineSource::open()
{
    // The file is read unbuffered because this class keeps its own buffer.
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return fail(QLatin1String("cannot read: ") + m_file.errorString());
    m_buffer.resize(ChunkSize);
    return true;
}

bool PartialLineSource::refill()
{
    if (m_atEof)
        return false;
    // Bytes already read as lines leave the buffer; the checksum takes them first.
    m_crc = std::uint32_t(
        crc32(m_crc, reinterpret_cast<const Bytef *>(m_buffer.data() + m_crcFrom), uInt(m_begin - m_crcFrom)));
    std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
    m_end -= m_begin;
    m_begin = 0;
    m_crcFrom = 0;
    // At least one chunk stays free for the read: with a 1 MiB buffer and 300 KiB unread, the
    // buffer grows to max(2 MiB, 1.3 MiB) = 2 MiB.
    if (m_buffer.size() - m_end < ChunkSize)
        m_buffer.resize(std::max(m_buffer.size() * 2, m_end + ChunkSize));
    const qint64 got = m_file.read(m_buffer.data() + m_end, qint64(m_buffer.size() - m_end));
    if (got < 0)
        return fail(QLatin1String("cannot read: ") + m_file.errorString());
    // A read of zero bytes marks the end, so later calls return false without reading again.
    if (got == 0)
        m_atEof = true;
    m_end += std::size_t(got);
    return got > 0;
}

bool PartialLineSource::next()
{
    // The search resumes past bytes already searched, so a long line is not rescanned after each
    // refill.
    std::size_t searched = m_begin;
    while (true) {
        const char *lf = static_cast<const char *>(std::memchr(m_buffer.data() + searched, '\n', m_end - searched));
        if (lf) {
            const std::size_t length = std::size_t(lf - (m_buffer.data() + m_begin));
            m_line = QByteArrayView(m_buffer.data() + m_begin, qsizetype(length));
            m_begin += length + 1;
            ++m_lineNumber;
            return true;
        }
        // A file whose first bytes hold no line end soon is no partial.
        if (m_lineNumber < m_shortLines && m_end - m_begin > m_longest)
            return fail(m_lineNumber == 0
                            ? QStringLiteral("not a partial file")
                            : QStringLiteral("damaged partial: line %1 is too long").arg(m_lineNumber + 1));
        searched = m_end - m_begin; // offsets survive the move in refill()
        if (!refill()) {
            if (!m_error.isEmpty())
                return false;
            if (m_lineNumber == 0 && m_end == m_begin)
                return fail(QStringLiteral("not a partial file (it is empty)"));
            // Bytes left without an LF, or an end with no checked closing line, mean the file was
            // cut short.
            if (m_end != m_begin || !m_closed)
                return fail(QStringLiteral("truncated partial: it ends before its closing line"));
            return false;
        }
        searched += m_begin;
    }
}

bool PartialLineSource::close(std::int64_t lines, QByteArrayView crc)
{
    if (lines != m_lineNumber - 1)
        return fail(QStringLiteral("damaged partial: its closing line counts %1 lines, not %2")
                        .arg(lines)
                        .arg(m_lineNumber - 1));
    // The checksum covers every byte before the closing line.
    const std::size_t lineStart = std::size_t(m_line.data() - m_buffer.data());
    m_crc = std::uint32_t(
        crc32(m_crc, reinterpret_cast<const Bytef *>(m_buffer.data() + m_crcFrom), uInt(lineStart - m_crcFrom)));
    m_crcFrom = lineStart;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", unsigned(m_crc));
    if (crc != QByteArrayView(hex, 8))
        return fail(QStringLiteral("damaged partial: its checksum does not match"));
    // Nothing may follow the closing line.
    if (m_begin != m_end || (!m_atEof && refill()))
        return fail(QStringLiteral("damaged partial: bytes after its closing line"));
    if (!m_error.isEmpty())
        return false;
    m_closed = true;
    return true;
}
