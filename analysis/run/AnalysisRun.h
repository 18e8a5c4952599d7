#pragma once

#include "run/RunHost.h"
#include "counting/TextScanner.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class ConversionQueue;
class QTemporaryDir;

// One analysis run: converts every listed file into text in a private temporary folder,
// counts lines, characters and words, and fills the host's results with the totals and the
// word frequency table, one table for all files or one per file, and with the report of what
// each file held, collected in the same pass.
//
// With text input, the listed files are read where they are; "-" is standard input, and a
// pipe or a device (standard input, /dev/null) is read to its end first.
class AnalysisRun
{
public:
    explicit AnalysisRun(RunHost &host);
    ~AnalysisRun();

    void Start();

private:
    bool step(int number, const std::function<void()> &action);
    void pause();
    void prepareTable();
    void conversionPass();
    bool makeWorkFolder();
    void convertRow(int row, const QString &path);
    void readTextRow(int row, const QString &path);
    void waitForConversions();
    void takeConvertedFiles();
    void showProgress(double filesDone);
    void combinedMode();
    void perFileMode();
    void finish();

    Totals scanTextFile(int row, WordTally &tally);
    void fileFailed(int row, const QString &path, const ConversionFailure &failure);
    void reportFiles(int stepNumber);
    void addTotals(const Totals &totals, int firstStep);
    void appendRows(const QString &fileTag, const WordTally &tally, int stepNumber);
    void releaseTextFile(int row);

    RunHost &m_host;
    InputKind m_input = InputKind::Pdf; // read once, when the run starts

    std::unique_ptr<QTemporaryDir> m_workFolder;
    std::unique_ptr<ConversionQueue> m_conversions;
    std::vector<QString> m_listedPaths; // by row, as the conversion pass read them
    std::vector<QString> m_textPaths;   // by row; empty where no text was made
    std::vector<bool> m_ownTexts;       // by row: the text file is the run's to delete
    std::vector<QString> m_problems;    // by row: why it gave no text
    FilesReport m_report;
    QString m_lastFailure;              // the description of the last failed step
    int m_progress = -1;
    Totals m_totals;
};
