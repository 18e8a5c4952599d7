#pragma once

#include "conversion/ConversionFailure.h"
#include "counting/CountOptions.h"
#include "counting/PageRanges.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class ConversionQueue;
class QTemporaryDir;
class RunHost;
class RunSteps;

// The first half of a run: gets every listed file into a text. PDFs are converted side by
// side into the run's private temporary folder; with text input the listed files are read
// where they are, and a pipe or a device (standard input, "-", /dev/null) is read to its end
// into that folder first. Every outcome is told to the host in list order.
class ConversionPass
{
public:
    ConversionPass(RunHost &host, RunSteps &steps, InputKind input);
    ~ConversionPass();
    ConversionPass(const ConversionPass &) = delete;
    ConversionPass &operator=(const ConversionPass &) = delete;

    // Steps 300 to 360.
    void run();

    // By row: the path as the pass read it from the list (empty for a row that was gone), the
    // text to count (empty where none was made) and why none was.
    const QString &listedPath(int row) const { return m_listedPaths[std::size_t(row)]; }
    const QString &textPath(int row) const { return m_textPaths[std::size_t(row)]; }
    const QString &problem(int row) const { return m_problems[std::size_t(row)]; }
    // The pages the converter rendered blank.
    const PageList &blankPages(int row) const { return m_blankPages[std::size_t(row)]; }
    // The pages OCR read, and the ones it could not read.
    const PageList &ocrPages(int row) const { return m_ocrPages[std::size_t(row)]; }
    const std::vector<PageProblem> &ocrFailures(int row) const { return m_ocrFailures[std::size_t(row)]; }
    int rows() const { return int(m_textPaths.size()); }
    InputKind input() const { return m_input; }

    // Removes the text of a row once it is counted, when it is the run's own copy: text files
    // handed in by the user are theirs.
    void releaseText(int row);
    // The work folder, with the texts still in it, for the run's results to keep.
    std::unique_ptr<QTemporaryDir> takeWorkFolder();

private:
    bool makeWorkFolder();
    void convertRow(int row, const QString &path);
    void readTextRow(int row, const QString &path);
    void waitForConversions();
    void takeConvertedFiles();
    void showProgress(double filesDone, std::int64_t pagesDone = 0);
    void fileFailed(int row, const QString &path, const ConversionFailure &failure);

    RunHost &m_host;
    RunSteps &m_steps;
    InputKind m_input;
    std::unique_ptr<QTemporaryDir> m_workFolder;
    std::unique_ptr<ConversionQueue> m_conversions;
    std::vector<QString> m_listedPaths;
    std::vector<QString> m_textPaths;
    std::vector<bool> m_ownTexts; // the text file is the run's to delete
    std::vector<QString> m_problems;
    std::vector<PageList> m_blankPages;
    std::vector<PageList> m_ocrPages;
    std::vector<std::vector<PageProblem>> m_ocrFailures;
    int m_progress = -1;
};
