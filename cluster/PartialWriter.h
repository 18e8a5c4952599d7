#pragma once

#include "cluster/PartialFormat.h"
#include "report/FilesReport.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string_view>

class QIODevice;

// Writes a partial onto a device, record by record, in the order the format asks for: the
// header (at construction), the unreadable files, the PDFs without text, the per-file report,
// then in combined
// mode the totals and the words in ascending byte order, in per-file mode each file with its
// rows; finish() adds the closing line with the line count and the checksum.
class PartialWriter
{
public:
    PartialWriter(QIODevice &device, const PartialHeader &header);
    ~PartialWriter();
    PartialWriter(const PartialWriter &) = delete;
    PartialWriter &operator=(const PartialWriter &) = delete;

    // `reason` as the command line prints it after the path ("damaged PDF file").
    void unreadable(std::int64_t position, const QString &path, const QString &reason);
    void noText(std::int64_t position, const QString &path);
    // A listed file's row of the per-file report, at its place in the whole list.
    void fileReport(std::int64_t position, const FileReport &report);
    void totals(const Totals &totals);
    // `files`: in how many of the shard's files the word occurs; 0 leaves the field out.
    void word(std::string_view word, std::uint64_t count, std::uint64_t files = 0);
    void file(std::int64_t position, const QString &tag, const Totals &totals, std::int64_t rows);
    void row(std::string_view word, std::uint64_t count);
    // A record line of another partial, without its LF, copied as it is.
    void copyLine(QByteArrayView line);

    // Writes the closing line and everything still buffered. False when writing failed.
    bool finish();
    QString errorString() const { return m_error; }

private:
    void appendLine(QByteArrayView line);
    void appendNumber(std::int64_t value);
    void appendCount(std::uint64_t value);
    void endLine();
    void flush();

    QIODevice &m_device;
    QByteArray m_buffer;
    std::uint32_t m_crc;
    std::int64_t m_lines = 0;
    QString m_error;
};
