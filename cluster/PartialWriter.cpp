/*
 * Writes a partial as tab-separated text lines. Lines are gathered in a buffer that is flushed to
 * the device each time it reaches 1 MiB. Every flushed byte goes into a running zlib CRC-32, and
 * every line is counted. The constructor writes the header lines, each record method appends one
 * line, and finish() flushes and adds the closing "end" line. The first write error is kept and
 * later device writes are skipped, so finish() reports it once.
 */
#include "PartialWriter.h"

#include <QIODevice>

#include <charconv>
#include <cstdio>
#include <zlib.h>

namespace {

// The flush threshold; the buffer reserves 4096 bytes more, so the line that crosses the threshold
// usually fits without growing the buffer.
constexpr qsizetype BufferSize = 1 << 20;

QByteArray TotalsFields(const Totals &totals)
{
    return QByteArray::number(totals.words) + '\t' + QByteArray::number(totals.lines) + '\t'
           + QByteArray::number(totals.charactersWithSpaces) + '\t'
           + QByteArray::number(totals.charactersWithoutSpaces);
}

// The report's last fields, each only when it or one after it has something to tell.
QByteArray OptionalPageFields(const TextPages &pages)
{
    // The fields are positional, so they are built from the back: a later field forces the earlier
    // ones to be present. For example, with only OCR failures all three fields are written; with
    // only blank pages, one.
    QByteArray fields;
    if (!pages.ocrFailures.empty())
        fields = '\t' + PartialFormat::PageProblemsField(pages.ocrFailures);
    if (!fields.isEmpty() || !pages.ocr.empty())
        fields.prepend('\t' + PartialFormat::PageListField(pages.ocr));
    if (!fields.isEmpty() || !pages.blank.empty())
        fields.prepend('\t' + PartialFormat::PageListField(pages.blank));
    return fields;
}

} // namespace

PartialWriter::PartialWriter(QIODevice &device, const PartialHeader &header)
    : m_device(device)
    , m_crc(std::uint32_t(crc32(0, nullptr, 0)))
{
    m_buffer.reserve(BufferSize + 4096);
    appendLine(QByteArray(PartialFormat::Magic) + '\t' + QByteArray::number(header.version));
    appendLine("program\t" + header.program);
    appendLine("poppler\t" + header.poppler);
    // The MuPDF and Tesseract lines are written only when the options use those tools.
    if (header.options.engine == TextEngine::Mupdf)
        appendLine("mupdf\t" + header.mupdf);
    if (header.options.readsByOcr())
        appendLine("tesseract\t" + header.tesseract);
    appendLine("options\t" + PartialFormat::OptionsField(header.options));
    appendLine("list\t" + header.listDigest + '\t' + QByteArray::number(header.positions));
    appendLine("shards\t" + header.shards.text());
}

PartialWriter::~PartialWriter() = default;

void PartialWriter::appendLine(QByteArrayView line)
{
    m_buffer += line;
    endLine();
}

void PartialWriter::appendNumber(std::int64_t value)
{
    // 24 characters hold any 64-bit integer in decimal, sign included.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    m_buffer.append(digits, end - digits);
}

void PartialWriter::appendCount(std::uint64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    m_buffer.append(digits, end - digits);
}

void PartialWriter::endLine()
{
    m_buffer += '\n';
    ++m_lines;
    // Flushing happens only right after a newline, so each chunk sent to the device ends on a
    // whole line.
    if (m_buffer.size() >= BufferSize)
        flush();
}

void PartialWriter::flush()
{
    if (m_buffer.isEmpty())
        return;
    // The checksum covers every byte, including bytes whose write failed.
    m_crc = std::uint32_t(crc32(m_crc, reinterpret_cast<const Bytef *>(m_buffer.constData()), uInt(m_buffer.size())));
    // After the first failure nothing more is written, and the device's error text is kept.
    if (m_error.isEmpty() && m_device.write(m_buffer) != m_buffer.size())
        m_error = m_device.errorString();
    m_buffer.resize(0);
}

void PartialWriter::unreadable(std::int64_t position, const QString &path, const QString &reason)
{
    m_buffer += "unreadable\t";
    appendNumber(position);
    appendLine('\t' + PartialFormat::Escape(path) + '\t' + PartialFormat::Escape(reason));
}

void PartialWriter::noText(std::int64_t position, const QString &path)
{
    m_buffer += "notext\t";
    appendNumber(position);
    appendLine('\t' + PartialFormat::Escape(path));
}

void PartialWriter::fileReport(std::int64_t position, const FileReport &report)
{
    // A file that could not be counted gets a "report-failed" line with its problem instead of
    // page and count fields.
    if (!report.counted) {
        m_buffer += "report-failed\t";
        appendNumber(position);
        appendLine('\t' + PartialFormat::Escape(report.file) + '\t' + PartialFormat::Escape(report.problem));
        return;
    }
    m_buffer += "report\t";
    appendNumber(position);
    const TextPages &pages = report.pages;
    appendLine('\t' + PartialFormat::Escape(report.file) + '\t' + QByteArray::number(pages.count) + '\t'
               + PartialFormat::PageListField(pages.withoutText) + '\t' + PartialFormat::PageListField(pages.unreadable)
               + '\t'
               + TotalsFields(report.totals)
               // Written only for a file with blank pages, pages read by OCR or pages OCR could
               // not read, so the partials of other files read as they did before.
               + OptionalPageFields(pages));
}

void PartialWriter::totals(const Totals &totals)
{
    appendLine("totals\t" + TotalsFields(totals));
}

void PartialWriter::word(std::string_view word, std::uint64_t count, std::uint64_t files)
{
    m_buffer += "w\t";
    // The word's bytes go in as they are; only paths, reasons and tags pass through Escape.
    m_buffer.append(word.data(), qsizetype(word.size()));
    m_buffer += '\t';
    appendCount(count);
    // A files value of 0 leaves the field out, and the merge then reads 0 for that partial.
    if (files > 0) {
        m_buffer += '\t';
        appendCount(files);
    }
    endLine();
}

void PartialWriter::file(std::int64_t position, const QString &tag, const Totals &totals, std::int64_t rows)
{
    m_buffer += "file\t";
    appendNumber(position);
    appendLine('\t' + PartialFormat::Escape(tag) + '\t' + TotalsFields(totals) + '\t' + QByteArray::number(rows));
}

void PartialWriter::row(std::string_view word, std::uint64_t count)
{
    m_buffer += "r\t";
    m_buffer.append(word.data(), qsizetype(word.size()));
    m_buffer += '\t';
    appendCount(count);
    endLine();
}

void PartialWriter::copyLine(QByteArrayView line)
{
    appendLine(line);
}

bool PartialWriter::finish()
{
    flush();
    char crc[9];
    // Eight zero-padded lowercase hex digits; the ninth byte holds the terminator.
    std::snprintf(crc, sizeof crc, "%08x", unsigned(m_crc));
    // The closing line is outside its own checksum and line count.
    m_buffer = "end\t" + QByteArray::number(m_lines) + '\t' + QByteArray(crc) + '\n';
    if (m_error.isEmpty() && m_device.write(m_buffer) != m_buffer.size())
        m_error = m_device.errorString();
    m_buffer.clear();
    // True only when no write failed, from the header lines through the closing line.
    return m_error.isEmpty();
}
