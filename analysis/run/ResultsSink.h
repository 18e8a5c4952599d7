#pragma once

#include "counting/ResultTable.h"
#include "counting/Totals.h"
#include "counting/WordFilter.h"
#include "report/FilesReport.h"

#include <QString>

#include <memory>
#include <vector>

class RunTexts;

// Where a run leaves its results: the results window, or the command line's table.
class ResultsSink
{
public:
    virtual ~ResultsSink() = default;
    // Removes all rows and all columns, then creates the given columns.
    virtual void resetTable(const std::vector<ResultColumn> &columns) = 0;
    // What the table leaves out of the rows appended after it; given before the run starts.
    // The totals and the report still describe the documents.
    virtual void setWordFilter(const WordFilter &) {}
    virtual void appendRows(const QString &fileTag, std::vector<WordCount> &&rows) = 0;
    // The rows the run has appended, shown or left out by the filter.
    virtual qsizetype rowCount() const = 0;
    virtual void setTotals(const Totals &totals) = 0;
    // What each listed file held; given before the totals.
    virtual void setFilesReport(const FilesReport &) {}
    // Shows the results (without blocking) in place of the main window.
    virtual void showResults() = 0;
    // Whether the run's texts are kept, for the contexts of the table's words, instead of
    // removed as they are counted. When they are, the sink gets them before the results are shown.
    virtual bool keepsTexts() const { return false; }
    virtual void keepTexts(std::unique_ptr<RunTexts> texts);
};
