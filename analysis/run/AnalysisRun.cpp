#include "AnalysisRun.h"

#include "base/FileHelpers.h"
#include "base/LocalPath.h"
#include "base/RunFailure.h"
#include "base/UserInteraction.h"
#include "conversion/Converter.h"
#include "counting/TextReader.h"
#include "counting/WordTally.h"
#include "run/ConversionPass.h"

#include <QTemporaryDir>

#include <cmath>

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

AnalysisRun::AnalysisRun(RunHost &host)
    : m_host(host)
    , m_steps(host)
{
}

AnalysisRun::~AnalysisRun() = default;

void AnalysisRun::Start()
{
    if (m_host.fileCount() == 0) {
        m_host.interaction().message(QStringLiteral("No files added."));
        return;
    }
    m_report.clear();
    m_report.setReadByOcr(m_host.countOptions().readsByOcr());
    m_totals = Totals{};
    m_keptTexts.clear();
    m_pass = std::make_unique<ConversionPass>(m_host, m_steps, m_host.countOptions().input);
    try {
        step(200, [this] { prepareTable(); });
        m_pass->run();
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
        m_pass.reset();
        m_host.setBusy(false);
        m_host.setProgress(0);
        return;
    }
    handOverTexts();
    // Whatever happened to the text files, their folder goes with the run, unless the
    // results kept it.
    m_pass.reset();
    finish();
}

void AnalysisRun::prepareTable()
{
    if (m_host.countOptions().layout == CountOptions::Layout::Combined) {
        m_host.results().resetTable({{QStringLiteral("Words"), 6300}, {QStringLiteral("Count"), 1000}});
    } else {
        m_host.results().resetTable(
            {{QStringLiteral("Filename"), 5000}, {QStringLiteral("Words"), 1500}, {QStringLiteral("Count"), 1000}});
    }
}

// Counts one file's text into the tally, and gives its row of the report.
Totals AnalysisRun::scanTextFile(int row, WordTally &tally)
{
    const MappedFile file(m_pass->textPath(row));
    TextScanner scanner(tally, m_host.countOptions());
    const Totals totals = scanner.scanFile(file.bytes(), [this](double fraction) {
        m_host.setProgress(percentOf(fraction, 1.0));
        pause();
    });
    FileReport report;
    report.position = row;
    report.file = m_pass->listedPath(row);
    report.counted = true;
    report.pages = scanner.pages();
    SetBlankPages(report.pages, m_pass->blankPages(row));
    SetOcrPages(report.pages, m_pass->ocrPages(row), m_pass->ocrFailures(row));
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
        std::vector<bool> counted(std::size_t(m_pass->rows()), false);
        for (const FileReport &row : m_report.files())
            counted[std::size_t(row.position)] = true;
        for (int row = 0; row < m_pass->rows(); ++row) {
            // A row that was gone from the list when the run read it has no file to tell of.
            if (counted[std::size_t(row)] || m_pass->listedPath(row).isEmpty())
                continue;
            FileReport report;
            report.position = row;
            report.file = m_pass->listedPath(row);
            report.problem = m_pass->problem(row).isEmpty()
                                 ? FailureReason({ConversionFailure::Reason::CannotOpen, m_steps.lastFailure()})
                                 : m_pass->problem(row);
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

void AnalysisRun::combinedMode()
{
    WordTally tally;
    // Each file is counted into a tally of its own first, which then tells the joined one
    // which words the file holds.
    const bool files = m_host.countsWordFiles();
    WordTally fileTally;
    Totals joined;
    const int rows = m_pass->rows();
    for (int row = 0; row < rows; ++row) {
        const QString &textPath = m_pass->textPath(row);
        if (textPath.isEmpty() || !FileExists(textPath))
            continue;
        bool counted = false;
        if (files) {
            fileTally.clearKeepingSize();
            counted = step(520, [&] {
                joined += scanTextFile(row, fileTally);
                tally.mergeFile(fileTally);
            });
        } else {
            counted = step(520, [&] { joined += scanTextFile(row, tally); });
        }
        step(521, [&] { releaseText(row, counted); });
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
    const int rows = m_pass->rows();
    for (int row = 0; row < rows; ++row) {
        tally.clear();
        const QString &textPath = m_pass->textPath(row);
        if (textPath.isEmpty() || !FileExists(textPath))
            continue;
        Totals totals;
        const bool counted = step(620, [&] { totals = scanTextFile(row, tally); });
        if (counted) {
            addTotals(totals, 630);
            const QString &listed = m_pass->listedPath(row);
            appendRows(DisplayedPath(m_pass->input() == InputKind::Pdf ? PdfTagForPath(listed) : listed), tally, 650);
        }
        step(660, [&] { releaseText(row, counted); });
    }
    reportFiles(665);
    step(670, [this] { m_host.results().setTotals(m_totals); });
}

// A counted text stays for the contexts of its words when the results keep the texts.
void AnalysisRun::releaseText(int row, bool counted)
{
    if (!m_host.results().keepsTexts()) {
        m_pass->releaseText(row);
        return;
    }
    if (!counted)
        return;
    const QString &listed = m_pass->listedPath(row);
    m_keptTexts.push_back(
        {DisplayedPath(m_pass->input() == InputKind::Pdf ? PdfTagForPath(listed) : listed), m_pass->textPath(row)});
}

void AnalysisRun::handOverTexts()
{
    // A run that counted nothing keeps nothing.
    if (m_host.results().keepsTexts() && !m_keptTexts.empty()) {
        m_host.results().keepTexts(
            std::make_unique<RunTexts>(m_host.countOptions(), m_pass->takeWorkFolder(), std::move(m_keptTexts)));
    }
    m_keptTexts.clear();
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
