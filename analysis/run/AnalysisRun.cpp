#include "AnalysisRun.h"

#include "conversion/ConversionQueue.h"
#include "conversion/Converter.h"
#include "base/FileHelpers.h"
#include "base/LocalPath.h"
#include "base/Processors.h"
#include "base/RunFailure.h"
#include "counting/TextReader.h"
#include "base/UserInteraction.h"
#include "report/ErrorReport.h"
#include "counting/WordTally.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace {

// An overflow of the run's counters is a failure of the step that adds.
void addChecked(std::int64_t &counter, std::int64_t amount)
{
    if (!AddWithinRunRange(counter, amount))
        throw RunFailure(QStringLiteral("Overflow"));
}

int percentOf(double done, double total)
{
    return total > 0 ? int(std::nearbyint(done / total * 100.0)) : 0;
}

} // namespace

int RunHost::converterCount() const
{
    return UsableProcessorCount();
}

void RunHost::reportUnreadable(int, const QString &path, const ConversionFailure &failure)
{
    interaction().message(UnreadableFileMessage(DisplayedPath(path)), {}, UserInteraction::Icon::None,
                          FailureDetails(failure));
}

void RunHost::reportPages(int, const FileReport &) {}

void RunHost::textCounted(int, const Totals &) {}

void RunHost::reportNothingFound()
{
    interaction().message(QStringLiteral("No text was found in PDF(s)."));
}

AnalysisRun::AnalysisRun(RunHost &host)
    : m_host(host)
{
}

AnalysisRun::~AnalysisRun() = default;

// Runs one numbered step. A failure shows the error report and the run goes on with the
// next step; only a stop request ends the run.
bool AnalysisRun::step(int number, const std::function<void()> &action)
{
    QString description;
    try {
        action();
        return true;
    } catch (const RunCancelled &) {
        throw;
    } catch (const RunFailure &failure) {
        description = failure.description();
    } catch (const std::bad_alloc &) {
        description = QStringLiteral("Out of memory");
    } catch (const std::exception &failure) {
        description = QString::fromLocal8Bit(failure.what());
    }
    m_lastFailure = description;
    m_host.interaction().message(ErrorReportText(description, number), ErrorReportCaption,
                                 UserInteraction::Icon::Warning);
    return false;
}

void AnalysisRun::pause()
{
    m_host.yield();
    if (m_host.stopRequested())
        throw RunCancelled();
}

void AnalysisRun::Start()
{
    if (m_host.fileCount() == 0) {
        m_host.interaction().message(QStringLiteral("No files added."));
        return;
    }
    m_textPaths.clear();
    m_listedPaths.clear();
    m_ownTexts.clear();
    m_problems.clear();
    m_report.clear();
    m_progress = -1;
    m_totals = Totals{};
    m_input = m_host.countOptions().input;
    try {
        step(200, [this] { prepareTable(); });
        conversionPass();
        bool combined = false;
        bool perFile = false;
        step(400, [&] {
            const CountOptions::Layout layout = m_host.countOptions().layout;
            combined = layout == CountOptions::Layout::Combined;
            perFile = layout == CountOptions::Layout::PerFile;
        });
        if (combined)
            combinedMode();
        else if (perFile)
            perFileMode();
    } catch (const RunCancelled &) {
        m_conversions.reset();
        m_workFolder.reset();
        m_host.setBusy(false);
        m_host.setProgress(0);
        return;
    }
    // Whatever happened to the text files, their folder goes with the run.
    m_workFolder.reset();
    finish();
}

void AnalysisRun::prepareTable()
{
    if (m_host.countOptions().layout == CountOptions::Layout::Combined) {
        m_host.results().resetTable({{QStringLiteral("Words"), 6300}, {QStringLiteral("Count"), 1000}});
    } else {
        m_host.results().resetTable({{QStringLiteral("Filename"), 5000},
                                     {QStringLiteral("Words"), 1500},
                                     {QStringLiteral("Count"), 1000}});
    }
}

void AnalysisRun::conversionPass()
{
    const int rows = m_host.fileCount();
    m_textPaths.assign(std::size_t(rows), QString());
    m_listedPaths.assign(std::size_t(rows), QString());
    m_ownTexts.assign(std::size_t(rows), m_input == InputKind::Pdf);
    m_problems.assign(std::size_t(rows), QString());
    if (m_input == InputKind::Pdf) {
        step(300, [this] {
            if (makeWorkFolder())
                m_conversions = std::make_unique<ConversionQueue>(std::max(1, m_host.converterCount()));
        });
    }
    for (int row = 0; row < rows; ++row) {
        pause();
        step(320, [this] { m_host.setBusy(true); });
        QString path;
        if (!step(330, [&] { path = m_host.fileAt(row); }))
            continue;
        m_listedPaths[std::size_t(row)] = path;
        step(340, [&] {
            if (m_input == InputKind::Text)
                readTextRow(row, path);
            else
                convertRow(row, path);
        });
    }
    while (m_conversions && !m_conversions->isIdle())
        step(350, [this] { waitForConversions(); });
    step(360, [this] { takeConvertedFiles(); });
    m_conversions.reset();
}

// The run's private folder for converted texts, in the system's temporary folder.
bool AnalysisRun::makeWorkFolder()
{
    if (m_workFolder && m_workFolder->isValid())
        return true;
    m_workFolder = std::make_unique<QTemporaryDir>(TemporaryPathPattern());
    if (!m_workFolder->isValid())
        throw RunFailure(QStringLiteral("Cannot create a temporary folder: ") + m_workFolder->errorString());
    return true;
}

void AnalysisRun::convertRow(int row, const QString &path)
{
    QString password;
    if (m_host.promptForPasswords()) {
        // Every earlier file's outcome is told before the next question, just as when the
        // files convert one after another.
        while (m_conversions && !m_conversions->isIdle())
            waitForConversions();
        takeConvertedFiles();
        password = m_host.interaction().inputText(
            QStringLiteral("Input Password"),
            QStringLiteral("Enter password for file (") + DisplayedPath(path) + QStringLiteral("): ") + QLatin1String("\r\n")
                + QStringLiteral("Note: Leave this box blank if file is not password protected"));
    }
    if (!m_conversions) {
        fileFailed(row, path, {ConversionFailure::Reason::CannotWrite,
                               m_workFolder ? m_workFolder->errorString() : QString()});
        return;
    }
    // Converters work side by side, one a processor, while the window waits for them; a new
    // file starts only when a converter is free.
    while (!m_conversions->hasRoom())
        waitForConversions();
    // One text file per row: the same PDF listed twice, or report.pdf beside report.PDF,
    // never share a text file.
    const QString textPath = m_workFolder->filePath(QString::number(row + 1) + QLatin1String(".txt"));
    m_conversions->add(row, path, password, textPath);
}

void AnalysisRun::readTextRow(int row, const QString &path)
{
    const bool standardInput = path == QLatin1String("-");
    QFile input;
    const int fd = standardInput ? STDIN_FILENO : OpenForReading(path);
    const bool opened = fd >= 0 && input.open(fd, QIODevice::ReadOnly, standardInput ? QFileDevice::DontCloseHandle
                                                                                     : QFileDevice::AutoCloseHandle);
    if (!opened) {
        fileFailed(row, path, {ConversionFailure::Reason::CannotOpen, QString::fromLocal8Bit(std::strerror(errno))});
    } else if (!standardInput && IsRegularFile(path)) {
        m_textPaths[std::size_t(row)] = path;
    } else {
        // A stream is read to its end into the run's folder, then counted like a file.
        makeWorkFolder();
        const QString copyPath = m_workFolder->filePath(QString::number(row + 1) + QLatin1String(".txt"));
        QFile copy(copyPath);
        if (!copy.open(QIODevice::WriteOnly))
            throw RunFailure(copy.errorString());
        m_textPaths[std::size_t(row)] = copyPath;
        m_ownTexts[std::size_t(row)] = true;
        QByteArray chunk(1 << 16, Qt::Uninitialized);
        for (qint64 n; (n = input.read(chunk.data(), chunk.size())) != 0;) {
            if (n < 0) {
                fileFailed(row, path, {ConversionFailure::Reason::CannotOpen, input.errorString()});
                m_textPaths[std::size_t(row)].clear();
                break;
            }
            if (copy.write(chunk.constData(), n) != n)
                throw RunFailure(copy.errorString());
            pause();
        }
    }
    step(310, [&] { showProgress(row + 1); });
}

void AnalysisRun::waitForConversions()
{
    const bool goOn = m_conversions->waitForConverter([this] {
        m_host.yield();
        return !m_host.stopRequested();
    });
    if (!goOn || m_host.stopRequested())
        throw RunCancelled();
    step(310, [this] { showProgress(m_conversions->filesDone()); });
    takeConvertedFiles();
}

// Outcomes are told in list order: a file's message waits for every earlier file.
void AnalysisRun::takeConvertedFiles()
{
    while (m_conversions) {
        const std::optional<ConvertedFile> file = m_conversions->takeFinished();
        if (!file)
            break;
        if (file->textPath.isEmpty())
            fileFailed(file->row, file->pdfPath, file->failure);
        else
            m_textPaths[std::size_t(file->row)] = file->textPath;
    }
}

// The bar moves with the files (and the pages of split files) converted, and only when its
// value changes.
void AnalysisRun::showProgress(double filesDone)
{
    const int percent = percentOf(filesDone, m_host.fileCount());
    if (percent != m_progress) {
        m_progress = percent;
        m_host.setProgress(percent);
    }
}

void AnalysisRun::fileFailed(int row, const QString &path, const ConversionFailure &failure)
{
    m_problems[std::size_t(row)] = FailureReason(failure);
    m_host.reportUnreadable(row, path, failure);
}

// Counts one file's text into the tally, and gives its row of the report.
Totals AnalysisRun::scanTextFile(int row, WordTally &tally)
{
    const MappedFile file(m_textPaths[std::size_t(row)]);
    TextScanner scanner(tally, m_host.countOptions());
    const Totals totals = scanner.scanFile(file.bytes(), [this](double fraction) {
        m_host.setProgress(percentOf(fraction, 1.0));
        pause();
    });
    FileReport report;
    report.position = row;
    report.file = m_listedPaths[std::size_t(row)];
    report.counted = true;
    report.pages = scanner.pages();
    report.totals = totals;
    m_report.set(report);
    m_host.reportPages(row, report);
    m_host.textCounted(row, totals);
    return totals;
}

// Every listed file that was not counted gets its row with the reason, then the report goes
// to the results.
void AnalysisRun::reportFiles(int stepNumber)
{
    step(stepNumber, [this] {
        std::vector<bool> counted(m_listedPaths.size(), false);
        for (const FileReport &row : m_report.files())
            counted[std::size_t(row.position)] = true;
        for (std::size_t row = 0; row < m_listedPaths.size(); ++row) {
            // A row that was gone from the list when the run read it has no file to tell of.
            if (counted[row] || m_listedPaths[row].isEmpty())
                continue;
            FileReport report;
            report.position = int(row);
            report.file = m_listedPaths[row];
            report.problem = m_problems[row].isEmpty()
                ? FailureReason({ConversionFailure::Reason::CannotOpen, m_lastFailure})
                : m_problems[row];
            m_report.set(report);
        }
        m_host.results().setFilesReport(m_report);
    });
}

void AnalysisRun::addTotals(const Totals &totals, int firstStep)
{
    step(firstStep, [&] { addChecked(m_totals.charactersWithSpaces, totals.charactersWithSpaces); });
    step(firstStep + 1, [&] { addChecked(m_totals.charactersWithoutSpaces, totals.charactersWithoutSpaces); });
    step(firstStep + 2, [&] { addChecked(m_totals.lines, totals.lines); });
}

// Appends the tally's rows, least frequent first, and adds their counts to the word total.
void AnalysisRun::appendRows(const QString &fileTag, const WordTally &tally, int stepNumber)
{
    step(stepNumber, [&] {
        std::vector<WordCount> rows = tally.sortedRows();
        std::int64_t words = 0;
        for (const WordCount &row : rows)
            words += std::int64_t(row.count);
        m_host.results().appendRows(fileTag, std::move(rows));
        addChecked(m_totals.words, words);
    });
}

void AnalysisRun::releaseTextFile(int row)
{
    // Text files handed in by the user are theirs; only the run's own copies are removed.
    if (m_ownTexts[std::size_t(row)])
        KillFile(m_textPaths[std::size_t(row)]);
}

void AnalysisRun::combinedMode()
{
    WordTally tally;
    Totals joined;
    const int rows = int(m_textPaths.size());
    for (int row = 0; row < rows; ++row) {
        const QString &textPath = m_textPaths[std::size_t(row)];
        if (textPath.isEmpty() || !FileExists(textPath))
            continue;
        step(520, [&] { joined += scanTextFile(row, tally); });
        step(521, [&] { releaseTextFile(row); });
    }
    // The joined text is counted once, as one text.
    addTotals(joined, 530);
    appendRows(QString(), tally, 540);
    reportFiles(545);
    step(550, [this] { m_host.results().setTotals(m_totals); });
}

void AnalysisRun::perFileMode()
{
    WordTally tally;
    const int rows = int(m_textPaths.size());
    for (int row = 0; row < rows; ++row) {
        tally.clear();
        const QString &textPath = m_textPaths[std::size_t(row)];
        if (textPath.isEmpty() || !FileExists(textPath))
            continue;
        Totals totals;
        if (step(620, [&] { totals = scanTextFile(row, tally); })) {
            addTotals(totals, 630);
            const QString &listed = m_listedPaths[std::size_t(row)];
            appendRows(DisplayedPath(m_input == InputKind::Pdf ? PdfTagForPath(listed) : listed), tally, 650);
        }
        step(660, [&] { releaseTextFile(row); });
    }
    reportFiles(665);
    step(670, [this] { m_host.results().setTotals(m_totals); });
}

void AnalysisRun::finish()
{
    step(710, [this] { m_host.setBusy(false); });
    step(720, [this] { m_host.setProgress(0); });
    step(730, [this] {
        if (m_host.results().rowCount() > 0)
            m_host.results().showResults();
        else
            m_host.reportNothingFound();
    });
}
