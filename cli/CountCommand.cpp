/*
 * Drives one command-line analysis through AnalysisRun, acting as its host, results sink and user
 * interaction at once. Rows, page warnings and totals go into the in-memory ResultTable, or, once
 * writePartialTo() has created a PartialRecorder, into that recorder, which run() writes out
 * instead of printing. A signal sets a shared atomic flag that the run polls and run() turns into
 * status 130.
 */
#include "CountCommand.h"

#include "base/FileHelpers.h"
#include "base/LocalPath.h"
#include "base/Processors.h"
#include "base/RunFailure.h"
#include "cli/ContextsOutput.h"
#include "cli/MessageLines.h"
#include "cli/ProgressLine.h"
#include "cluster/PartialRecorder.h"
#include "cluster/PartialWriter.h"
#include "conversion/Converter.h"
#include "report/FilesReportText.h"
#include "report/TableWriter.h"
#include "run/AnalysisRun.h"
#include "run/RunTexts.h"

#include <QIODevice>
#include <QSettings>
#include <QTemporaryDir>

#include <atomic>
#include <csignal>

namespace {

// Shared by every CountCommand and by StopWasRequested(), so the merge command sees the same stop
// as a run.
std::atomic<bool> stopFlag{false};

} // namespace

bool StopWasRequested()
{
    return stopFlag;
}

CountCommand::CountCommand(CommandOptions options, std::FILE *out, std::FILE *err)
    : m_options(std::move(options))
    , m_out(out)
    , m_err(err)
{
    if (!m_options.quiet)
        m_progress = std::make_unique<ProgressLine>(m_err, SteadySeconds);
}

CountCommand::~CountCommand() = default;

void CountCommand::requestStop()
{
    stopFlag = true;
}

bool CountCommand::stopRequested() const
{
    return stopFlag;
}

QString CountCommand::fileAt(int row) const
{
    // An out-of-range row throws a RunFailure with a fixed message rather than returning an empty
    // path.
    if (row < 0 || row >= m_options.files.size())
        throw RunFailure(QStringLiteral("Invalid procedure call or argument"));
    return m_options.files.at(row);
}

void CountCommand::resetTable(const std::vector<ResultColumn> &columns)
{
    m_table.reset(columns);
    m_table.setOptionalColumns(m_options.columns);
}

void CountCommand::appendRows(const QString &fileTag, std::vector<WordCount> &&rows)
{
    // With a partial, rows go only to the recorder and the table receives none of them.
    if (m_recorder)
        m_recorder->rows(fileTag, std::move(rows));
    else
        m_table.appendRows(fileTag, std::move(rows));
}

void CountCommand::message(const QString &text, const QString &caption, Icon, const QString &details)
{
    writeMessage(MessageText(text, caption, details));
}

int CountCommand::converterCount() const
{
    // Example: --jobs 4 gives 4 converters; the default 0 gives the processor count this process
    // may use.
    return m_options.jobs > 0 ? m_options.jobs : UsableProcessorCount();
}

std::int64_t CountCommand::positionOf(int row) const
{
    // Without positions, row 0 is position 1; with them, a shard's row maps to its file's place in
    // the whole list, e.g. 3 for the third entry.
    return m_options.positions.empty() ? row + 1 : m_options.positions.at(std::size_t(row));
}

void CountCommand::reportUnreadable(int row, const QString &path, const ConversionFailure &failure)
{
    const QString reason = UnreadableReason(failure);
    writeMessage(UnreadableLine(path, reason));
    // The partial records the same reason, keyed by list position, so the merge can report it
    // again.
    if (m_recorder)
        m_recorder->unreadable(positionOf(row), path, reason);
}

void CountCommand::reportPages(int row, const FileReport &report)
{
    // A shard's partial keeps the lines, so the merge tells them where one run would.
    for (const QString &warning : {PagesWithoutTextWarning(report, m_options.count), BlankPagesWarning(report),
                                   UnreadablePagesWarning(report), OcrFailuresWarning(report)}) {
        if (warning.isEmpty())
            continue;
        // With --summary, stderr gets no warning lines, but a partial still records every warning.
        if (!m_options.summary)
            writeMessage(UnreadableLine(report.file, warning));
        if (m_recorder)
            m_recorder->unreadable(positionOf(row), report.file, warning);
    }
}

void CountCommand::setFilesReport(const FilesReport &report)
{
    m_report = report;
    if (m_recorder) {
        for (const FileReport &row : report.files())
            m_recorder->fileReport(positionOf(row.position), row);
    }
}

void CountCommand::textCounted(int row, const Totals &totals)
{
    if (m_recorder)
        m_recorder->counted(positionOf(row), totals);
}

void CountCommand::keepTexts(std::unique_ptr<RunTexts> texts)
{
    m_texts = std::move(texts);
}

void CountCommand::reportNothingFound()
{
    if (!m_recorder)
        RunHost::reportNothingFound();
}

void CountCommand::writeMessage(const QString &line)
{
    // The progress line is cleared first so the message does not land in the middle of it.
    if (m_progress)
        m_progress->clear();
    WriteLine(m_err, line);
}

void CountCommand::conversionProgress(const ConversionProgress &progress)
{
    if (m_progress)
        m_progress->update(progress);
}

QString CountCommand::inputText(const QString &, const QString &, const QString &)
{
    return m_options.password;
}

QSettings &CountCommand::settings()
{
    // Created on first use inside a temporary folder that is removed with m_settingsFolder, so
    // nothing is kept after the command ends.
    if (!m_settings) {
        m_settingsFolder = std::make_unique<QTemporaryDir>(TemporaryPathPattern());
        m_settings = std::make_unique<QSettings>(m_settingsFolder->filePath(QStringLiteral("settings.ini")),
                                                 QSettings::IniFormat);
    }
    return *m_settings;
}

void CountCommand::writePartialTo(QIODevice *device, const PartialHeader &header)
{
    m_partial = device;
    m_partialHeader = header;
    m_recorder = std::make_unique<PartialRecorder>(m_options.count.perFile());
    // Asked now, answered while the files convert.
    if (m_partialHeader.poppler.isEmpty()
        || (m_options.count.engine == TextEngine::Mupdf && m_partialHeader.mupdf.isEmpty()))
        m_popplerVersion = std::make_unique<ConverterVersionQuery>(m_options.count.engine);
    if (m_partialHeader.tesseract.isEmpty() && m_options.count.readsByOcr())
        m_tesseractVersion =
            std::make_unique<ConverterVersionQuery>(m_options.count.engine, QStringLiteral("--tesseract-version"));
}

int CountCommand::run()
{
    // A shard may hold no file at all; its partial says just that.
    if (!m_recorder || !m_options.files.isEmpty()) {
        AnalysisRun run(*this);
        run.Start();
    }
    if (m_progress)
        m_progress->clear();
    if (stopRequested())
        return 130;
    if (m_recorder)
        return writePartial();
    if (m_options.contexts)
        return m_texts ? PrintContexts(*m_texts, m_options.contextsWord, m_options.contextWidth, m_out) : 1;
    writeResults();
    // The status depends on the table's rows even with --summary, where the report was printed
    // instead of the table.
    return m_table.rowCount() > 0 ? 0 : 1;
}

int CountCommand::writePartial()
{
    // The version goes into the header field of the engine that was queried, matching the choice
    // made in writePartialTo().
    if (m_popplerVersion)
        (m_options.count.engine == TextEngine::Mupdf ? m_partialHeader.mupdf : m_partialHeader.poppler) =
            m_popplerVersion->result();
    if (m_tesseractVersion)
        m_partialHeader.tesseract = m_tesseractVersion->result();
    PartialWriter writer(*m_partial, m_partialHeader);
    m_recorder->write(writer);
    if (writer.finish())
        return 0;
    writeMessage(QLatin1String("tallivorn-count: cannot write the partial: ") + writer.errorString());
    return 2;
}

void CountCommand::writeSummary()
{
    const QByteArray text = FilesReportPrinted(m_report, m_options.tsv).toUtf8();
    std::fwrite(text.constData(), 1, std::size_t(text.size()), m_out);
    std::fflush(m_out);
}

void CountCommand::writeResults()
{
    if (m_options.summary) {
        writeSummary();
        return;
    }
    writeTable();
    // The filter counts the words it leaves out while writeTable() runs, so this check must come
    // after it.
    if (m_options.filter.leftOut().words > 0)
        writeMessage(QLatin1String("tallivorn-count: ") + LeftOutText(m_options.filter.leftOut()));
}

void CountCommand::writeTable()
{
    TableWriter out(m_out, m_options.tsv);
    std::vector<QString> titles;
    std::vector<qsizetype> widths;
    const int columns = int(m_table.columns().size());
    for (const ResultColumn &column : m_table.columns()) {
        titles.push_back(column.title);
        widths.push_back(column.title.size());
    }
    // The filter looks at each row once, counting what it leaves out; the rows are printed
    // after the widths are known.
    WordFilter &filter = m_options.filter;
    std::vector<bool> kept(std::size_t(m_table.rowCount()), true);
    for (qsizetype r = 0; r < m_table.rowCount(); ++r) {
        if (!filter.filtersNothing())
            kept[std::size_t(r)] = filter.admit(m_table.word(r), m_table.count(r));
        // TSV has no padding, so widths are measured only for the aligned layout, and only over
        // rows that will be printed.
        if (!m_options.tsv && kept[std::size_t(r)]) {
            for (int c = 0; c < columns; ++c)
                widths[std::size_t(c)] = std::max(widths[std::size_t(c)], m_table.cellLength(r, c));
        }
    }
    out.writeHead(m_totals, titles, widths);
    QByteArray cell;
    for (qsizetype r = 0; r < m_table.rowCount(); ++r) {
        if (!kept[std::size_t(r)])
            continue;
        for (int c = 0; c < columns; ++c) {
            cell.resize(0);
            m_table.appendCellUtf8(r, c, cell);
            // Bytes and length are passed separately because padding goes by the cell's length,
            // not by its UTF-8 byte count.
            out.cell(std::string_view(cell.constData(), std::size_t(cell.size())), m_table.cellLength(r, c));
        }
        out.endRow();
    }
    out.flush();
}
