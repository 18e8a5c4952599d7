#include "PartialMerge.h"

#include "base/FileHelpers.h"
#include "cluster/CountOrder.h"
#include "cluster/PartialWriter.h"
#include "counting/PerMillion.h"
#include "report/ErrorReport.h"
#include "report/FilesReportText.h"
#include "report/TableWriter.h"

#include <QTemporaryFile>

#include <algorithm>
#include <charconv>
#include <limits>

// The run's messages in the order one run shows them, kept in a private temporary file until
// every partial has been checked.
class PartialMerge::MessageLog
{
public:
    void add(QByteArrayView line)
    {
        if (!m_file) {
            m_file = std::make_unique<QTemporaryFile>(TemporaryPathPattern());
            m_file->open();
        }
        m_file->write(line.data(), line.size());
        m_file->write("\n", 1);
    }
    void addOverflow(int step) { add("overflow\t" + QByteArray::number(step)); }

    // `keep` chooses the lines about files by their list positions.
    void replay(MergeHost &host, const std::function<bool(std::int64_t)> &keep = {})
    {
        if (!m_file || !m_file->seek(0))
            return;
        for (QByteArray line; !(line = m_file->readLine()).isEmpty();) {
            line.chop(1);
            const QList<QByteArray> fields = line.split('\t');
            if (fields[0] == "overflow") {
                host.message(ErrorReportText(QStringLiteral("Overflow"), fields[1].toInt()), ErrorReportCaption);
                continue;
            }
            if (keep && !keep(fields.value(1).toLongLong()))
                continue;
            const QString path = PartialFormat::Unescape(fields.value(2)).value_or(QString());
            if (fields[0] == "unreadable")
                host.reportUnreadable(path, PartialFormat::Unescape(fields.value(3)).value_or(QString()));
            else
                host.reportNoText(path);
        }
    }

private:
    std::unique_ptr<QTemporaryFile> m_file;
};

namespace {

// The run's 32-bit counters, added to as one run adds to them: a sum outside the range is an
// overflow, reported with the step's number, and leaves the counter as it was.
struct RunCounters
{
    Totals totals;

    template <typename Log>
    void add(std::int64_t Totals::*counter, std::int64_t amount, int step, Log &log)
    {
        if (!AddWithinRunRange(totals.*counter, amount))
            log.addOverflow(step);
    }

    // The characters and lines of a text, then its words, at the run's step numbers.
    template <typename Log>
    void addText(const Totals &text, int firstStep, int wordStep, Log &log)
    {
        add(&Totals::charactersWithSpaces, text.charactersWithSpaces, firstStep, log);
        add(&Totals::charactersWithoutSpaces, text.charactersWithoutSpaces, firstStep + 1, log);
        add(&Totals::lines, text.lines, firstStep + 2, log);
        add(&Totals::words, text.words, wordStep, log);
    }
};

} // namespace

PartialMerge::PartialMerge(QStringList partials, MergeHost &host)
    : m_partials(std::move(partials), host)
    , m_host(host)
    , m_budget(CountOrder::DefaultBudget)
{
}

PartialMerge::~PartialMerge() = default;

// Unreadable files, then PDFs without text, each in list order: the order of one run. The
// per-file report after them is passed over.
bool PartialMerge::logMessages(MessageLog &log)
{
    auto logLine = [&log](const PartialReader &reader) { log.add(reader.line()); };
    return m_partials.mergeMessages(PartialReader::Kind::Unreadable, logLine)
           && m_partials.mergeMessages(PartialReader::Kind::NoText, logLine)
           && m_partials.mergeMessages(PartialReader::Kind::Report, [](const PartialReader &) {});
}

int PartialMerge::printTable(std::FILE *out, bool tsv)
{
    if (!m_partials.open(true) || !buildFilter())
        return failure();
    const int status = m_partials.header().options.perFile() ? printPerFile(out, tsv) : printCombined(out, tsv);
    if (status == 0 || status == 1)
        tellLeftOut();
    return status;
}

// The stop lists are cleaned as the partials' words were, so only the header can say how.
bool PartialMerge::buildFilter()
{
    BuiltWordFilter built = BuildWordFilter(m_filterChoice, m_partials.header().options);
    if (!built.ok()) {
        m_host.refuse({}, built.error);
        return false;
    }
    m_filter = std::move(built.filter);
    return true;
}

void PartialMerge::tellLeftOut()
{
    if (m_filter.leftOut().words > 0)
        m_host.warn(LeftOutText(m_filter.leftOut()));
}

std::vector<QString> PartialMerge::titles(std::vector<QString> base) const
{
    if (m_columns.files)
        base.push_back(QStringLiteral("Files"));
    if (m_columns.perMillion)
        base.push_back(QStringLiteral("Per million"));
    return base;
}

int PartialMerge::printCombined(std::FILE *out, bool tsv)
{
    MessageLog log;
    Totals sum;
    if (!logMessages(log) || !m_partials.sumTotals(sum))
        return failure();
    if (const PartialReader *older = m_columns.files ? m_partials.withoutWordFiles() : nullptr) {
        m_host.refuse(older->fileName(), QStringLiteral("its words do not say in how many files they occur: a version "
                                                        "of tallivorn-count before --range wrote it; count its shard "
                                                        "again"));
        return Refused;
    }

    // With "Files" a word's files travel behind it through the order, after a TAB, which no
    // word holds.
    CountOrder order(m_budget);
    std::vector<qsizetype> widths{5, 5}; // "Words", "Count"
    if (m_columns.files)
        widths.push_back(5); // "Files"
    if (m_columns.perMillion)
        widths.push_back(11); // "Per million"
    const auto words = std::uint64_t(sum.words);
    std::string payload;
    std::uint64_t maxCount = 0;
    std::uint64_t maxFiles = 0;
    std::uint64_t distinct = 0; // whatever the filter leaves out, as one run has them
    const bool merged = m_partials.mergeWords([&](std::string_view word, std::uint64_t count, std::uint64_t files) {
        ++distinct;
        if (!m_filter.admit(word, count))
            return;
        if (m_columns.files) {
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, files).ptr;
            payload.assign(word);
            payload += '\t';
            payload.append(digits, std::size_t(end - digits));
            order.add(payload, count);
        } else {
            order.add(word, count);
        }
        widths[0] = std::max(widths[0], qsizetype(word.size()));
        maxCount = std::max(maxCount, count);
        maxFiles = std::max(maxFiles, files);
    });
    // The widest count, files and per million are those of the largest numbers.
    widths[1] = std::max(widths[1], TableWriter::CountWidth(maxCount));
    if (m_columns.files)
        widths[2] = std::max(widths[2], TableWriter::CountWidth(maxFiles));
    if (m_columns.perMillion && distinct > 0) {
        char text[PerMillionMaxLength];
        widths.back() = std::max(widths.back(), qsizetype(WritePerMillion(maxCount, words, text)));
    }
    if (!merged || !m_partials.allEnded())
        return failure();

    // The joined text is counted once, as one text.
    RunCounters counters;
    counters.addText(sum, 530, 540, log);
    log.replay(m_host);
    if (distinct == 0)
        m_host.message(QStringLiteral("No text was found in PDF(s)."), {});

    TableWriter table(out, tsv);
    table.writeHead(counters.totals, titles({QStringLiteral("Words"), QStringLiteral("Count")}), widths);
    std::uint64_t written = 0;
    const bool finished = order.finish([&](std::string_view word, std::uint64_t count) {
        std::string_view files;
        if (m_columns.files) {
            const std::size_t tab = word.rfind('\t');
            files = word.substr(tab + 1);
            word = word.substr(0, tab);
        }
        table.cell(word);
        table.countCell(count);
        if (m_columns.files)
            table.cell(files);
        if (m_columns.perMillion) {
            char text[PerMillionMaxLength];
            table.cell(std::string_view(text, WritePerMillion(count, words, text)));
        }
        table.endRow();
        return ++written % (1 << 16) != 0 || !m_host.stopRequested();
    });
    table.flush();
    if (!finished) {
        if (m_host.stopRequested())
            return Stopped;
        m_host.refuse({}, order.error());
        return Refused;
    }
    return distinct > 0 ? 0 : 1;
}

int PartialMerge::printPerFile(std::FILE *out, bool tsv)
{
    // First pass: every partial checked to its end, the totals added file by file in list
    // order as one run adds them, and the columns' widths.
    MessageLog log;
    if (!logMessages(log))
        return failure();
    RunCounters counters;
    std::vector<qsizetype> widths{8, 5, 5}; // "Filename", "Words", "Count"
    // A row is one file's: it occurs in that file, and per million is of the file's words.
    const std::size_t perMillionColumn = 3 + (m_columns.files ? 1 : 0);
    if (m_columns.files)
        widths.push_back(5); // "Files"
    if (m_columns.perMillion)
        widths.push_back(11); // "Per million"
    std::uint64_t rows = 0;
    const bool checked = m_partials.mergeFiles([&](PartialReader &reader) {
        counters.addText(reader.totals(), 630, 650, log);
        rows += std::uint64_t(reader.rows());
        const qsizetype tagWidth = reader.text().size();
        bool shown = false; // a row of the file's is printed
        do {
            if (!m_partials.advance(reader))
                return false;
            if (reader.kind() == PartialReader::Kind::Row && m_filter.admit(reader.word(), reader.count())) {
                shown = true;
                widths[1] = std::max(widths[1], qsizetype(reader.word().size()));
                widths[2] = std::max(widths[2], TableWriter::CountWidth(reader.count()));
                if (m_columns.perMillion) {
                    char text[PerMillionMaxLength];
                    const std::size_t length =
                        WritePerMillion(reader.count(), std::uint64_t(reader.totals().words), text);
                    widths[perMillionColumn] = std::max(widths[perMillionColumn], qsizetype(length));
                }
            }
        } while (reader.kind() == PartialReader::Kind::Row);
        if (shown)
            widths[0] = std::max(widths[0], tagWidth);
        return true;
    });
    if (!checked || !m_partials.allEnded())
        return failure();
    log.replay(m_host);
    if (rows == 0)
        m_host.message(QStringLiteral("No text was found in PDF(s)."), {});

    // Second pass: the rows, file after file.
    TableWriter table(out, tsv);
    table.writeHead(counters.totals,
                    titles({QStringLiteral("Filename"), QStringLiteral("Words"), QStringLiteral("Count")}), widths);
    if (!m_partials.reopenAtData())
        return failure();
    const bool written = m_partials.mergeFiles([&](PartialReader &reader) {
        const QByteArray tag = reader.text().toUtf8();
        const std::string_view tagBytes(tag.constData(), std::size_t(tag.size()));
        const qsizetype tagUnits = reader.text().size();
        const auto fileWords = std::uint64_t(reader.totals().words);
        while (true) {
            if (!m_partials.advance(reader))
                return false;
            if (reader.kind() != PartialReader::Kind::Row)
                return true;
            if (!m_filter.keeps(reader.word()))
                continue;
            table.cell(tagBytes, tagUnits);
            table.cell(reader.word());
            table.countCell(reader.count());
            if (m_columns.files)
                table.cell("1");
            if (m_columns.perMillion) {
                char text[PerMillionMaxLength];
                table.cell(std::string_view(text, WritePerMillion(reader.count(), fileWords, text)));
            }
            table.endRow();
        }
    });
    table.flush();
    if (!written)
        return failure();
    return rows > 0 ? 0 : 1;
}

int PartialMerge::printSummary(std::FILE *out, bool tsv)
{
    if (!m_partials.open(true))
        return failure();
    MessageLog log;
    auto logLine = [&log](const PartialReader &reader) { log.add(reader.line()); };
    if (!m_partials.mergeMessages(PartialReader::Kind::Unreadable, logLine)
        || !m_partials.mergeMessages(PartialReader::Kind::NoText, logLine))
        return failure();
    if (const PartialReader *older = m_partials.withoutReport()) {
        m_host.refuse(older->fileName(), QStringLiteral("holds no per-file report: a version of tallivorn-count "
                                                        "before the report wrote it; count its shard again"));
        return Refused;
    }
    FilesReport report;
    report.setReadByOcr(m_partials.header().options.readsByOcr());
    if (!m_partials.mergeMessages(PartialReader::Kind::Report,
                                  [&report](const PartialReader &reader) { report.set(reader.fileReport()); }))
        return failure();
    // The counts are only checked, and tell whether one run would have had a table.
    bool rows = false;
    const bool read = m_partials.readToEnd([&rows](const PartialReader &reader) {
        rows = rows || reader.kind() == PartialReader::Kind::Word || reader.kind() == PartialReader::Kind::Row;
    });
    if (!read)
        return failure();

    // One run adds the counts to its 32-bit counters all the same: the joined text at once,
    // or file after file.
    RunCounters counters;
    Totals joined;
    const bool perFile = m_partials.header().options.perFile();
    for (const FileReport &row : report.files()) {
        if (!row.counted)
            continue;
        const Totals &text = row.totals;
        if (perFile)
            counters.addText(text, 630, 650, log);
        else
            joined += text;
    }
    if (!perFile)
        counters.addText(joined, 530, 540, log);
    // The report shows a counted file's pages; only the files that gave no text are told of.
    const std::vector<FileReport> &files = report.files();
    log.replay(m_host, [&files](std::int64_t position) {
        return position < 1 || std::size_t(position) > files.size() || !files[std::size_t(position - 1)].counted;
    });
    if (!rows)
        m_host.message(QStringLiteral("No text was found in PDF(s)."), {});

    const QByteArray text = FilesReportPrinted(report, tsv).toUtf8();
    std::fwrite(text.constData(), 1, std::size_t(text.size()), out);
    std::fflush(out);
    return rows ? 0 : 1;
}

int PartialMerge::writePartial(QIODevice &out, const QString &name)
{
    if (!m_partials.open(false))
        return failure();
    PartialWriter writer(out, m_partials.mergedHeader());
    auto copy = [&writer](const PartialReader &reader) { writer.copyLine(reader.line()); };
    if (!m_partials.mergeMessages(PartialReader::Kind::Unreadable, copy)
        || !m_partials.mergeMessages(PartialReader::Kind::NoText, copy))
        return failure();
    // A report is whole or not there: with a partial of a version without it, none is kept.
    const bool reports = m_partials.withoutReport() == nullptr;
    if (!m_partials.mergeMessages(PartialReader::Kind::Report, [&](const PartialReader &reader) {
            if (reports)
                copy(reader);
        }))
        return failure();
    bool merged = true;
    if (m_partials.header().options.perFile()) {
        merged = m_partials.mergeFiles([&](PartialReader &reader) {
            do {
                writer.copyLine(reader.line());
                if (!m_partials.advance(reader))
                    return false;
            } while (reader.kind() == PartialReader::Kind::Row);
            return true;
        });
    } else {
        Totals sum;
        merged = m_partials.sumTotals(sum);
        if (merged) {
            writer.totals(sum);
            // Files are kept only where every partial tells them.
            const bool files = m_partials.withoutWordFiles() == nullptr;
            merged = m_partials.mergeWords([&](std::string_view word, std::uint64_t count, std::uint64_t inFiles) {
                writer.word(word, count, files ? inFiles : 0);
            });
        }
    }
    if (!merged || !m_partials.allEnded())
        return failure();
    if (!writer.finish()) {
        m_host.refuse(name, QLatin1String("cannot write the partial: ") + writer.errorString());
        return Refused;
    }
    return 0;
}
