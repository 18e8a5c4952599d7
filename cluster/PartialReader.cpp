#include "PartialReader.h"

#include <algorithm>
#include <array>
#include <cstring>

using PartialFormat::IsWord;
using PartialFormat::ParseNumber;
using PartialFormat::ParseTotals;
using PartialFormat::SplitFields;

namespace {

// The header's lines are few and short; a file whose first bytes hold no line end soon is no
// partial.
constexpr std::int64_t HeaderLines = 6;
constexpr std::size_t HeaderLineLimit = 1 << 16;

// The sections of a partial's body, in their order.
enum Section { UnreadableSection = 1, NoTextSection, ReportSection, CountsSection };

} // namespace

PartialReader::PartialReader(QString path)
    : m_path(std::move(path))
    , m_lines(m_path)
{
    m_lines.limitFirstLines(HeaderLines, HeaderLineLimit);
}

PartialReader::~PartialReader() = default;

bool PartialReader::fail(const QString &reason)
{
    if (m_error.isEmpty())
        m_error = reason;
    return false;
}

bool PartialReader::damaged(const QString &what)
{
    return fail(QStringLiteral("damaged partial: line %1: %2").arg(m_lines.lineNumber()).arg(what));
}

bool PartialReader::open()
{
    return (m_lines.open() || fail(m_lines.error())) && readHeader();
}

bool PartialReader::readHeader()
{
    std::array<QByteArrayView, 4> first;
    if (!m_lines.next())
        return fail(m_lines.error());
    if (!parseFirstLine(first.data(), SplitFields(m_lines.line(), first)))
        return false;
    std::array<QByteArrayView, 7> f; // the options line's are the most
    std::size_t count = 0;
    bool lineRead = false;
    for (const char *name : {"program", "poppler", "mupdf", "tesseract", "options", "list", "shards"}) {
        if (!lineRead) {
            if (!m_lines.next())
                return fail(m_lines.error());
            count = SplitFields(m_lines.line(), f);
        }
        // Only a partial of MuPDF's text has its version, only one of pages read by OCR
        // Tesseract's.
        const bool optional = std::strcmp(name, "mupdf") == 0 || std::strcmp(name, "tesseract") == 0;
        lineRead = optional && (count == 0 || f[0] != name);
        if (lineRead)
            continue;
        if (count == 0 || f[0] != name)
            return damaged(QLatin1String("the header has no ") + QLatin1String(name) + QLatin1String(" line"));
        if (!parseHeaderLine(f.data(), count))
            return false;
    }
    if (m_header.options.readsByOcr() == m_header.tesseract.isEmpty())
        return damaged(QStringLiteral("the header's tesseract line does not go with its options"));
    if ((m_header.options.engine == TextEngine::Mupdf) == m_header.mupdf.isEmpty())
        return damaged(QStringLiteral("the header's mupdf line does not go with its options"));
    return true;
}

bool PartialReader::parseFirstLine(const QByteArrayView *f, std::size_t count)
{
    if (count != 2 || f[0] != PartialFormat::Magic)
        return fail(QStringLiteral("not a partial file"));
    if (!ParseNumber(f[1], m_header.version))
        return damaged(QStringLiteral("no format version"));
    if (m_header.version != PartialFormat::Version)
        return fail(QStringLiteral("partial of format version %1; this program reads version %2")
                        .arg(m_header.version)
                        .arg(PartialFormat::Version));
    return true;
}

bool PartialReader::parseHeaderLine(const QByteArrayView *f, std::size_t count)
{
    const QByteArrayView name = f[0];
    if (name == "program")
        return parseVersions(f, count, m_header.program);
    if (name == "poppler")
        return parseVersions(f, count, m_header.poppler);
    if (name == "tesseract")
        return parseVersions(f, count, m_header.tesseract);
    if (name == "mupdf")
        return parseVersions(f, count, m_header.mupdf);
    if (name == "options")
        return parseOptions(f, count);
    if (name == "list")
        return parseList(f, count);
    return parseShards(f, count);
}

// The program's or poppler's versions: one field, as the partial says it.
bool PartialReader::parseVersions(const QByteArrayView *f, std::size_t count, QByteArray &versions)
{
    if (count != 2 || f[1].isEmpty())
        return damaged(QLatin1String("a malformed ") + QString::fromLatin1(f[0]) + QLatin1String(" line"));
    versions = f[1].toByteArray();
    return true;
}

// The three options every version counts with, in their order, and then the kind of words and
// the OCR languages when they are written (only partials counted with --unicode or --ocr have
// them); any other set of options could have counted differently.
bool PartialReader::parseOptions(const QByteArrayView *f, std::size_t count)
{
    const QByteArrayView line = m_lines.line();
    const QString given = QString::fromUtf8(line.size() > 8 ? line.sliced(8) : QByteArrayView());
    const auto unknown = [&] {
        return fail(QStringLiteral("counted with options this program does not know: ") + given);
    };
    bool flags[3] = {};
    const char *const keys[] = {"per-file=", "match-case=", "text="};
    if (count < 4 || count > 7)
        return unknown();
    for (std::size_t i = 0; i < 3; ++i) {
        const QByteArrayView field = f[i + 1];
        if (!field.startsWith(keys[i]) || field.size() != qsizetype(std::strlen(keys[i])) + 1
            || (field.back() != '0' && field.back() != '1'))
            return unknown();
        flags[i] = field.back() == '1';
    }
    CountOptions &options = m_header.options;
    options.layout = flags[0] ? CountOptions::Layout::PerFile : CountOptions::Layout::Combined;
    options.ignoreCase = !flags[1];
    options.input = flags[2] ? InputKind::Text : InputKind::Pdf;
    options.unicodeWords = false;
    options.ocrLanguages.clear();
    options.engine = TextEngine::Poppler;
    std::size_t next = 4;
    if (next < count && (f[next] == "unicode=0" || f[next] == "unicode=1")) {
        options.unicodeWords = f[next] == "unicode=1";
        ++next;
    }
    if (next < count && f[next] == "engine=mupdf") {
        options.engine = TextEngine::Mupdf;
        ++next;
    }
    if (next < count && f[next].startsWith("ocr=") && PartialFormat::IsOcrLanguages(f[next].sliced(4))) {
        options.ocrLanguages = QString::fromLatin1(f[next].sliced(4));
        ++next;
    }
    return next == count || unknown();
}

bool PartialReader::parseList(const QByteArrayView *f, std::size_t count)
{
    const bool hex = count == 3 && f[1].size() == 64 && std::all_of(f[1].begin(), f[1].end(), [](char c) {
                         return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                     });
    if (!hex || !ParseNumber(f[2], m_header.positions) || m_header.positions < 1)
        return damaged(QStringLiteral("a malformed list line"));
    m_header.listDigest = f[1].toByteArray();
    return true;
}

bool PartialReader::parseShards(const QByteArrayView *f, std::size_t count)
{
    const std::optional<ShardSet> shards = count == 3 ? ShardSet::parse(f[1], f[2]) : std::nullopt;
    if (!shards)
        return damaged(QStringLiteral("a malformed shards line"));
    m_header.shards = *shards;
    return true;
}

bool PartialReader::next()
{
    if (!m_error.isEmpty())
        return false;
    if (m_lines.closed())
        return true;
    while (true) {
        if (!m_lines.next())
            return fail(m_lines.error());
        if (parseRecord())
            return true;
        if (!m_error.isEmpty())
            return false;
        // A record kind this version does not know: skipped.
    }
}

// True at a record of a known kind; false at a fault, with error(), or at a record to skip.
bool PartialReader::parseRecord()
{
    const QByteArrayView line = m_lines.line();
    // Rows are nearly every line: they are taken apart without the general field split.
    if (line.size() >= 2 && line[1] == '\t') {
        if (line[0] == 'w')
            return parseWord(line.sliced(2));
        if (line[0] == 'r')
            return parseRow(line.sliced(2));
    }
    std::array<QByteArrayView, 13> f; // a report record's are the most
    const std::size_t count = SplitFields(line, f);
    const QByteArrayView kind = f[0];
    if (kind == "unreadable" || kind == "notext")
        return parseMessage(kind == "unreadable", f.data(), count);
    if (kind == "report" || kind == "report-failed")
        return parseReport(kind == "report", f.data(), count);
    if (kind == "totals")
        return parseTotals(f.data(), count);
    if (kind == "file")
        return parseFile(f.data(), count);
    if (kind == "end")
        return parseClosing(f.data(), count);
    const bool wellFormed = !kind.isEmpty() && std::all_of(kind.begin(), kind.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
    if (!wellFormed)
        return damaged(QStringLiteral("not a record"));
    return false;
}

bool PartialReader::enterSection(int rank)
{
    if (rank < m_section)
        return damaged(QStringLiteral("records out of order"));
    if (rank > m_section) {
        m_section = rank;
        m_lastPosition = 0;
    }
    return true;
}

bool PartialReader::checkPosition(QByteArrayView field, bool again)
{
    if (!ParseNumber(field, m_position) || m_position < 1 || m_position > m_header.positions)
        return damaged(QStringLiteral("a list position out of range"));
    if (!m_header.shards.holdsPosition(m_position))
        return damaged(
            QStringLiteral("list position %1 is not in shard %2").arg(m_position).arg(m_header.shards.description()));
    if (m_position < m_lastPosition || (m_position == m_lastPosition && !again))
        return damaged(QStringLiteral("list positions out of order"));
    m_lastPosition = m_position;
    return true;
}

// A line the run printed about a file: the reason it gave no text or a warning
// ("unreadable"), or that it converted to no text ("notext").
bool PartialReader::parseMessage(bool unreadable, const QByteArrayView *f, std::size_t count)
{
    if (count != (unreadable ? 4u : 3u))
        return damaged(QStringLiteral("a malformed %1 record").arg(QString::fromLatin1(f[0])));
    // A counted file may have a warning of each kind about its pages, one after another.
    if (!enterSection(unreadable ? UnreadableSection : NoTextSection) || !checkPosition(f[1], unreadable))
        return false;
    const std::optional<QString> path = PartialFormat::Unescape(f[2]);
    const std::optional<QString> reason = unreadable ? PartialFormat::Unescape(f[3]) : QString();
    if (!path || !reason)
        return damaged(QStringLiteral("a malformed text field"));
    m_text = *path;
    m_reason = *reason;
    m_kind = unreadable ? Kind::Unreadable : Kind::NoText;
    return true;
}

// A listed file's row of the per-file report: counted, with its pages and numbers, or with the
// reason it gave no text.
bool PartialReader::parseReport(bool counted, const QByteArrayView *f, std::size_t count)
{
    // A counted file's blank pages follow its numbers, when it has any, then its pages read by
    // OCR and the ones OCR could not read.
    if (counted ? count < 10u || count > 13u : count != 4u)
        return damaged(QStringLiteral("a malformed report record"));
    if (!enterSection(ReportSection) || !checkPosition(f[1]))
        return false;
    FileReport report;
    report.position = int(m_position - 1);
    const std::optional<QString> path = PartialFormat::Unescape(f[2]);
    if (!path)
        return damaged(QStringLiteral("a malformed text field"));
    report.file = *path;
    report.counted = counted;
    if (counted) {
        TextPages &pages = report.pages;
        Totals numbers;
        if (!ParseNumber(f[3], pages.count) || !ParseTotals(&f[6], numbers))
            return damaged(QStringLiteral("a malformed report record"));
        const std::optional<PageList> withoutText = PartialFormat::ParsePageListField(f[4], pages.count);
        const std::optional<PageList> unreadable = PartialFormat::ParsePageListField(f[5], pages.count);
        const std::optional<PageList> blank =
            count >= 11 ? PartialFormat::ParsePageListField(f[10], pages.count) : PageList();
        const std::optional<PageList> ocr =
            count >= 12 ? PartialFormat::ParsePageListField(f[11], pages.count) : PageList();
        const auto failures = count == 13 ? PartialFormat::ParsePageProblemsField(f[12], pages.count)
                                          : std::optional<std::vector<PageProblem>>(std::in_place);
        // Each field is written only when it or one after it has something to tell.
        if (!withoutText || !unreadable || !blank || !ocr || !failures || (count == 11 && blank->empty())
            || (count == 12 && ocr->empty()))
            return damaged(QStringLiteral("a malformed page list"));
        pages.withoutText = *withoutText;
        pages.unreadable = *unreadable;
        pages.blank = *blank;
        pages.ocr = *ocr;
        pages.ocrFailures = *failures;
        report.totals = numbers;
    } else {
        const std::optional<QString> problem = PartialFormat::Unescape(f[3]);
        if (!problem)
            return damaged(QStringLiteral("a malformed text field"));
        report.problem = *problem;
    }
    m_report = std::move(report);
    ++m_reportRecords;
    m_kind = Kind::Report;
    return true;
}

// Combined mode: the sums over the shard's texts, once, before its words.
bool PartialReader::parseTotals(const QByteArrayView *f, std::size_t count)
{
    if (m_header.options.perFile() || count != 5 || m_totalsSeen || !ParseTotals(&f[1], m_totals))
        return damaged(QStringLiteral("a malformed totals record"));
    if (!enterSection(CountsSection))
        return false;
    m_totalsSeen = true;
    m_fileTotals = m_totals;
    m_kind = Kind::Totals;
    return true;
}

// Per-file mode: a file's tag and totals, and the number of rows that follow it.
bool PartialReader::parseFile(const QByteArrayView *f, std::size_t count)
{
    if (!m_header.options.perFile() || count != 8 || !ParseTotals(&f[3], m_totals) || !ParseNumber(f[7], m_rows))
        return damaged(QStringLiteral("a malformed file record"));
    if (!closeFile() || !enterSection(CountsSection) || !checkPosition(f[1]))
        return false;
    const std::optional<QString> tag = PartialFormat::Unescape(f[2]);
    if (!tag)
        return damaged(QStringLiteral("a malformed text field"));
    m_text = *tag;
    m_fileOpen = true;
    m_fileTotals = m_totals;
    m_rowsLeft = m_rows;
    m_wordSum = 0;
    m_hasPrevious = false;
    m_kind = Kind::File;
    return true;
}

// The fields of a "w" or "r" record: a word and its count.
bool PartialReader::readWordCount(QByteArrayView fields, bool withFiles)
{
    const qsizetype tab = fields.indexOf('\t');
    const QByteArrayView word = tab < 0 ? fields : fields.first(tab);
    QByteArrayView count = tab < 0 ? QByteArrayView() : fields.sliced(tab + 1);
    m_files = 0;
    // A word of the combined counts may say in how many files it occurs, a number from 1 to
    // its count.
    if (const qsizetype filesTab = withFiles ? count.indexOf('\t') : -1; filesTab >= 0) {
        if (!ParseNumber(count.sliced(filesTab + 1), m_files) || m_files == 0)
            return damaged(QStringLiteral("a malformed word row"));
        count = count.first(filesTab);
    }
    if (tab < 0 || !IsWord(word, m_header.options.unicodeWords) || !ParseNumber(count, m_count) || m_count == 0
        || m_files > m_count)
        return damaged(QStringLiteral("a malformed word row"));
    m_word = std::string_view(word.data(), std::size_t(word.size()));
    return true;
}

// The word's count goes into the sum its totals must match; the word is the one the next
// must follow.
bool PartialReader::addWordCount()
{
    if (m_wordSum + m_count < m_wordSum)
        return damaged(QStringLiteral("counts too large"));
    m_wordSum += m_count;
    m_previousWord.assign(m_word);
    m_previousCount = m_count;
    m_hasPrevious = true;
    return true;
}

// Combined mode: a distinct word of the shard, in byte order, after the totals.
bool PartialReader::parseWord(QByteArrayView fields)
{
    if (!readWordCount(fields, true))
        return false;
    if (m_hasWord && m_wordFiles != (m_files > 0))
        return damaged(QStringLiteral("words with and without their files"));
    m_hasWord = true;
    m_wordFiles = m_files > 0;
    if (m_header.options.perFile() || m_section != CountsSection || !m_totalsSeen)
        return damaged(QStringLiteral("a word row out of place"));
    if (m_hasPrevious && !(m_previousWord < m_word))
        return damaged(QStringLiteral("words out of order"));
    if (!addWordCount())
        return false;
    m_kind = Kind::Word;
    return true;
}

// Per-file mode: one of the open file's rows, in the table's order.
bool PartialReader::parseRow(QByteArrayView fields)
{
    if (!readWordCount(fields))
        return false;
    if (!m_fileOpen || m_rowsLeft == 0)
        return damaged(QStringLiteral("a row outside a file"));
    --m_rowsLeft;
    if (m_hasPrevious && !(m_previousCount < m_count || (m_previousCount == m_count && m_previousWord < m_word)))
        return damaged(QStringLiteral("rows out of order"));
    if (!addWordCount())
        return false;
    m_kind = Kind::Row;
    return true;
}

bool PartialReader::closeFile()
{
    if (!m_fileOpen)
        return true;
    m_fileOpen = false;
    if (m_rowsLeft != 0)
        return damaged(QStringLiteral("a file with fewer rows than it says"));
    if (m_wordSum != std::uint64_t(m_fileTotals.words))
        return damaged(QStringLiteral("a file whose rows do not add up to its word count"));
    return true;
}

bool PartialReader::closePartial()
{
    if (!closeFile())
        return false;
    if (!m_header.options.perFile()) {
        if (!m_totalsSeen)
            return damaged(QStringLiteral("no totals"));
        if (m_wordSum != std::uint64_t(m_fileTotals.words))
            return damaged(QStringLiteral("the words do not add up to the word count"));
    }
    if (m_reportRecords != 0 && m_reportRecords != m_header.shards.positionsHeld(m_header.positions))
        return damaged(QStringLiteral("a per-file report without a row for every file"));
    return true;
}

// The closing line: what the records still owe (the last file's rows, the word sum, the
// report's rows), then the line count and checksum, which the line source checks.
bool PartialReader::parseClosing(const QByteArrayView *f, std::size_t count)
{
    std::int64_t lines = 0;
    if (count != 3 || !ParseNumber(f[1], lines) || f[2].size() != 8)
        return damaged(QStringLiteral("a malformed closing line"));
    if (!closePartial())
        return false;
    if (!m_lines.close(lines, f[2]))
        return fail(m_lines.error());
    m_kind = Kind::End;
    return true;
}
