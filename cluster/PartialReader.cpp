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

std::string_view View(QByteArrayView field)
{
    return std::string_view(field.data(), std::size_t(field.size()));
}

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
    std::array<QByteArrayView, 4> fields;
    if (!m_lines.next())
        return fail(m_lines.error());
    if (SplitFields(m_lines.line(), fields) != 2 || fields[0] != PartialFormat::Magic)
        return fail(QStringLiteral("not a partial file"));
    if (!ParseNumber(fields[1], m_header.version))
        return damaged(QStringLiteral("no format version"));
    if (m_header.version != PartialFormat::Version)
        return fail(QStringLiteral("partial of format version %1; this program reads version %2")
                        .arg(m_header.version)
                        .arg(PartialFormat::Version));

    const char *const names[] = {"program", "poppler", "options", "list", "shards"};
    for (const char *name : names) {
        if (!m_lines.next())
            return fail(m_lines.error());
        std::array<QByteArrayView, 4> f;
        const std::size_t count = SplitFields(m_lines.line(), f);
        if (count == 0 || f[0] != name)
            return damaged(QLatin1String("the header has no ") + QLatin1String(name) + QLatin1String(" line"));
        const QByteArrayView key(name);
        if (key == "program" || key == "poppler") {
            if (count != 2 || f[1].isEmpty())
                return damaged(QLatin1String("a malformed ") + QLatin1String(name) + QLatin1String(" line"));
            (key == "program" ? m_header.program : m_header.poppler) = f[1].toByteArray();
        } else if (key == "options") {
            const QString given = QString::fromUtf8(m_lines.line().size() > 8 ? m_lines.line().sliced(8) : QByteArrayView());
            bool flags[3] = {};
            const char *const keys[] = {"per-file=", "match-case=", "text="};
            if (count != 4)
                return fail(QStringLiteral("counted with options this program does not know: ") + given);
            for (int i = 0; i < 3; ++i) {
                const QByteArrayView field = f[std::size_t(i) + 1];
                if (!field.startsWith(keys[i]) || field.size() != qsizetype(std::strlen(keys[i])) + 1
                    || (field.back() != '0' && field.back() != '1'))
                    return fail(QStringLiteral("counted with options this program does not know: ") + given);
                flags[i] = field.back() == '1';
            }
            CountOptions &options = m_header.options;
            options.layout = flags[0] ? CountOptions::Layout::PerFile : CountOptions::Layout::Combined;
            options.ignoreCase = !flags[1];
            options.input = flags[2] ? InputKind::Text : InputKind::Pdf;
        } else if (key == "list") {
            const bool hex = count == 3 && f[1].size() == 64
                && std::all_of(f[1].begin(), f[1].end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
            if (!hex || !ParseNumber(f[2], m_header.positions) || m_header.positions < 1)
                return damaged(QStringLiteral("a malformed list line"));
            m_header.listDigest = f[1].toByteArray();
        } else {
            const std::optional<ShardSet> shards = count == 3 ? ShardSet::parse(f[1], f[2]) : std::nullopt;
            if (!shards)
                return damaged(QStringLiteral("a malformed shards line"));
            m_header.shards = *shards;
        }
    }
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

bool PartialReader::checkPosition(QByteArrayView field)
{
    if (!ParseNumber(field, m_position) || m_position < 1 || m_position > m_header.positions)
        return damaged(QStringLiteral("a list position out of range"));
    if (!m_header.shards.holdsPosition(m_position))
        return damaged(QStringLiteral("list position %1 is not in shard %2").arg(m_position).arg(m_header.shards.description()));
    if (m_position <= m_lastPosition)
        return damaged(QStringLiteral("list positions out of order"));
    m_lastPosition = m_position;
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

// A listed file's row of the per-file report: counted, with its pages and numbers, or with the
// reason it gave no text.
bool PartialReader::parseReport(bool counted, const QByteArrayView *f, std::size_t count)
{
    if (count != (counted ? 10u : 4u))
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
        if (!withoutText || !unreadable)
            return damaged(QStringLiteral("a malformed page list"));
        pages.withoutText = *withoutText;
        pages.unreadable = *unreadable;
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

bool PartialReader::parseRecord()
{
    const bool perFile = m_header.options.perFile();
    const QByteArrayView line = m_lines.line();
    // Rows are nearly every line: they are taken apart without the general field split.
    if (line.size() >= 2 && (line[0] == 'w' || line[0] == 'r') && line[1] == '\t') {
        const bool isWord = line[0] == 'w';
        const QByteArrayView rest = line.sliced(2);
        const qsizetype tab = rest.indexOf('\t');
        const QByteArrayView word = tab < 0 ? rest : rest.first(tab);
        if (tab < 0 || !IsWord(word) || !ParseNumber(rest.sliced(tab + 1), m_count) || m_count == 0)
            return damaged(QStringLiteral("a malformed word row"));
        m_word = View(word);
        if (isWord) {
            if (perFile || m_section != CountsSection || !m_totalsSeen)
                return damaged(QStringLiteral("a word row out of place"));
            if (m_hasPrevious && !(m_previousWord < m_word))
                return damaged(QStringLiteral("words out of order"));
        } else {
            if (!m_fileOpen || m_rowsLeft == 0)
                return damaged(QStringLiteral("a row outside a file"));
            --m_rowsLeft;
            if (m_hasPrevious
                && !(m_previousCount < m_count || (m_previousCount == m_count && m_previousWord < m_word)))
                return damaged(QStringLiteral("rows out of order"));
        }
        if (m_wordSum + m_count < m_wordSum)
            return damaged(QStringLiteral("counts too large"));
        m_wordSum += m_count;
        m_previousWord.assign(m_word);
        m_previousCount = m_count;
        m_hasPrevious = true;
        m_kind = isWord ? Kind::Word : Kind::Row;
        return true;
    }
    std::array<QByteArrayView, 10> f;
    const std::size_t count = SplitFields(line, f);
    const QByteArrayView kind = f[0];
    if (kind == "report" || kind == "report-failed")
        return parseReport(kind == "report", f.data(), count);
    if (kind == "unreadable" || kind == "notext") {
        const bool unreadable = kind == "unreadable";
        if (count != (unreadable ? 4u : 3u))
            return damaged(QStringLiteral("a malformed %1 record").arg(QString::fromLatin1(kind)));
        if (!enterSection(unreadable ? UnreadableSection : NoTextSection) || !checkPosition(f[1]))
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
    if (kind == "totals") {
        if (perFile || count != 5 || m_totalsSeen || !ParseTotals(&f[1], m_totals))
            return damaged(QStringLiteral("a malformed totals record"));
        if (!enterSection(CountsSection))
            return false;
        m_totalsSeen = true;
        m_fileTotals = m_totals;
        m_kind = Kind::Totals;
        return true;
    }
    if (kind == "file") {
        if (!perFile || count != 8 || !ParseTotals(&f[3], m_totals) || !ParseNumber(f[7], m_rows))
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
    if (kind == "end") {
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
    const bool wellFormed = !kind.isEmpty() && std::all_of(kind.begin(), kind.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
    if (!wellFormed)
        return damaged(QStringLiteral("not a record"));
    return false;
}
