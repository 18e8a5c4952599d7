#include "CountCommand.h"

#include "AnalysisRun.h"
#include "FileHelpers.h"
#include "FilesReportText.h"
#include "LocalPath.h"
#include "RunFailure.h"
#include "TableText.h"

#include <QSettings>
#include <QTemporaryDir>

#include <atomic>
#include <csignal>

namespace {

std::atomic<bool> stopFlag{false};

// Message texts break lines with CR, CR LF or LF; a terminal wants LF.
QString withUnixLineEnds(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

CountCommand::CountCommand(CountOptions options, std::FILE *out, std::FILE *err)
    : m_options(std::move(options))
    , m_out(out)
    , m_err(err)
{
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
    if (row < 0 || row >= m_options.files.size())
        throw RunFailure(QStringLiteral("Invalid procedure call or argument"));
    return m_options.files.at(row);
}

void CountCommand::resetTable(const std::vector<ResultColumn> &columns)
{
    m_table.reset(columns);
}

void CountCommand::appendRows(const QString &fileTag, std::vector<WordCount> &&rows)
{
    m_table.appendRows(fileTag, std::move(rows));
}

void CountCommand::message(const QString &text, const QString &caption, Icon, const QString &details)
{
    QString line = withUnixLineEnds(text);
    if (!caption.isEmpty())
        line = caption + QLatin1String(": ") + line;
    if (!details.isEmpty())
        line += QLatin1Char('\n') + withUnixLineEnds(details);
    writeMessage(line);
}

void CountCommand::reportUnreadable(const QString &path, const ConversionFailure &failure)
{
    QString reason = FailureReason(failure);
    if (failure.reason == ConversionFailure::Reason::PasswordNeeded)
        reason += QLatin1String("; give it with --password");
    writeMessage(QLatin1String("tallivorn-count: ") + path + QLatin1String(": ") + reason);
}

void CountCommand::reportPages(const FileReport &row)
{
    if (m_options.summary)
        return;
    for (const QString &warning : {PagesWithoutTextWarning(row), UnreadablePagesWarning(row)}) {
        if (!warning.isEmpty())
            writeMessage(QLatin1String("tallivorn-count: ") + row.file + QLatin1String(": ") + warning);
    }
}

void CountCommand::writeMessage(const QString &line)
{
    // A file named in the line keeps its own bytes, so the name can be used as it is.
    std::fputs(LocalBytesFromPath(line).constData(), m_err);
    std::fputc('\n', m_err);
    std::fflush(m_err);
}

QString CountCommand::inputText(const QString &, const QString &, const QString &)
{
    return m_options.password;
}

QSettings &CountCommand::settings()
{
    if (!m_settings) {
        m_settingsFolder = std::make_unique<QTemporaryDir>(TemporaryPathPattern());
        m_settings = std::make_unique<QSettings>(m_settingsFolder->filePath(QStringLiteral("settings.ini")),
                                                 QSettings::IniFormat);
    }
    return *m_settings;
}

int CountCommand::run()
{
    AnalysisRun run(*this, m_options.textInput ? InputKind::Text : InputKind::Pdf);
    run.Start();
    if (stopRequested())
        return 130;
    writeResults();
    return m_table.rowCount() > 0 ? 0 : 1;
}

void CountCommand::write(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), m_out);
}

void CountCommand::writeSummary()
{
    const std::vector<QStringList> table = FilesReportTable(m_report);
    write((m_options.tsv ? TabSeparatedText(table, u"\n") : AlignedText(table, u"\n")).toUtf8());
    std::fflush(m_out);
}

void CountCommand::writeResults()
{
    if (m_options.summary) {
        writeSummary();
        return;
    }
    if (m_options.tsv) {
        static const char *const names[] = {"Word count", "Line Count", "Character Count With Spaces",
                                            "Character Count Without Spaces"};
        const std::int32_t values[] = {m_totals.words, m_totals.lines, m_totals.charactersWithSpaces,
                                       m_totals.charactersWithoutSpaces};
        QByteArray head;
        for (int i = 0; i < 4; ++i)
            head += QByteArray(names[i]) + '\t' + QByteArray::number(values[i]) + '\n';
        head += '\n';
        const auto &columns = m_table.columns();
        for (std::size_t c = 0; c < columns.size(); ++c)
            head += (c ? "\t" : "") + columns[c].title.toUtf8();
        head += '\n';
        write(head);

        // Rows go out in blocks, so a table of millions of rows never exists twice.
        QByteArray block;
        const int columnCount = int(columns.size());
        for (qsizetype r = 0; r < m_table.rowCount(); ++r) {
            for (int c = 0; c < columnCount; ++c) {
                if (c)
                    block += '\t';
                m_table.appendCellUtf8(r, c, block);
            }
            block += '\n';
            if (block.size() > (1 << 20)) {
                write(block);
                block.clear();
            }
        }
        write(block);
    } else {
        QByteArray head;
        for (const QString &caption : TotalsCaptions(m_totals))
            head += caption.toUtf8() + '\n';
        head += '\n';
        write(head);
        write(AlignedTableText(m_table, [](qsizetype) { return true; }, true, u"\n").toUtf8());
    }
    std::fflush(m_out);
}
