#pragma once

#include "RunHost.h"
#include "TextScanner.h"

#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class Conversion;
class QTemporaryDir;

// What the listed files are: PDFs for the converter, or text files it already wrote.
enum class InputKind { Pdf, Text };

// The text of the error report shown for a failure at a numbered step of the run.
QString ErrorReportText(const QString &description, int step);
inline const QString ErrorReportCaption = QStringLiteral("Application Error");

// One analysis run: converts every listed file into text in a private temporary folder,
// counts lines, characters and words, and fills the host's results with the totals and the
// word frequency table, one table for all files or one per file.
class AnalysisRun
{
public:
    explicit AnalysisRun(RunHost &host, InputKind input = InputKind::Pdf);
    ~AnalysisRun();

    void Start();

private:
    bool step(int number, const std::function<void()> &action);
    void pause();
    void prepareTable();
    void conversionPass();
    void convertRow(int row, const QString &path);
    void finishOldestConversion();
    void combinedMode();
    void perFileMode();
    void finish();

    TextTotals scanTextFile(const QString &textPath, WordTally &tally);
    void addTotals(const TextTotals &totals, int firstStep);
    void appendRows(const QString &fileTag, const WordTally &tally, int stepNumber);
    void releaseTextFile(int row);

    RunHost &m_host;
    InputKind m_input;
    struct PendingConversion
    {
        int row;
        std::unique_ptr<Conversion> conversion;
    };

    std::unique_ptr<QTemporaryDir> m_workFolder;
    std::deque<PendingConversion> m_conversions; // oldest first
    std::vector<QString> m_listedPaths; // by row, as the conversion pass read them
    std::vector<QString> m_textPaths;   // by row; empty where no text was made
    RunTotals m_totals;
};
