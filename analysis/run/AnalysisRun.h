#pragma once

#include "counting/TextScanner.h"
#include "run/RunHost.h"
#include "run/RunSteps.h"
#include "run/RunTexts.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class ConversionPass;
class WordTally;

// One analysis run: gets every listed file into a text (ConversionPass), counts lines,
// characters and words, and fills the host's results with the totals and the word frequency
// table, one table for all files or one per file, and with the report of what each file held,
// collected in the same pass.
class AnalysisRun
{
public:
    explicit AnalysisRun(RunHost &host);
    ~AnalysisRun();

    void Start();

private:
    bool step(int number, const std::function<void()> &action) { return m_steps.step(number, action); }
    void pause() { m_steps.pause(); }
    void prepareTable();
    void combinedMode();
    void perFileMode();
    void finish();

    Totals scanTextFile(int row, WordTally &tally);
    void reportFiles(int stepNumber);
    void addTotals(const Totals &totals, int firstStep);
    void appendRows(const QString &fileTag, const WordTally &tally, int stepNumber);
    void releaseText(int row, bool counted);
    void handOverTexts();

    RunHost &m_host;
    RunSteps m_steps;
    std::unique_ptr<ConversionPass> m_pass; // the texts, until they are counted
    FilesReport m_report;
    Totals m_totals;
    std::vector<RunTexts::Text> m_keptTexts; // counted, when the results keep them
};
