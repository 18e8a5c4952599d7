#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <cstdint>
#include <vector>

// The lines of a partial, checked as a whole: it gives them one by one with their numbers,
// keeps the CRC-32 of the bytes read so far, and at the closing line checks its line count
// and checksum and that nothing follows. What the lines say is for its user to read. Any
// fault stops the reading with a one-line reason.
class PartialLineSource
{
public:
    explicit PartialLineSource(const QString &path);
    PartialLineSource(const PartialLineSource &) = delete;
    PartialLineSource &operator=(const PartialLineSource &) = delete;

    // The first `lines` lines must be short: once more than `longest` bytes of one of them are
    // in hand without its end, the file is refused. Set before the first line.
    void limitFirstLines(std::int64_t lines, std::size_t longest);

    // Opens the file; false, with error(), when that fails.
    bool open();
    // Moves to the next line; false at the end of the file or at a fault. Only after a
    // closing line that checked out is there no error().
    bool next();
    // The current line without its LF, valid until the next call of next().
    QByteArrayView line() const { return m_line; }
    // The current line's number, counted from 1.
    std::int64_t lineNumber() const { return m_lineNumber; }

    // The current line is the closing one and says there are `lines` lines before it, whose
    // CRC-32 is `crc` (8 lower-case hexadecimal digits). False, with error(), when the numbers
    // do not match or bytes follow the line.
    bool close(std::int64_t lines, QByteArrayView crc);
    bool closed() const { return m_closed; }

    // Why the file is refused, the first fault found.
    const QString &error() const { return m_error; }

private:
    bool refill();
    bool fail(const QString &reason);

    QFile m_file;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;   // the first byte not yet read as a line
    std::size_t m_end = 0;     // the end of the bytes in the buffer
    std::size_t m_crcFrom = 0; // the first byte not yet in the checksum
    bool m_atEof = false;
    std::uint32_t m_crc = 0;
    QByteArrayView m_line;
    std::int64_t m_lineNumber = 0;
    std::int64_t m_shortLines = 0;
    std::size_t m_longest = 0;
    bool m_closed = false;
    QString m_error;
};
