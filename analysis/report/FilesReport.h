#pragma once

#include "counting/PageRanges.h"
#include "counting/Totals.h"

#include <QString>

#include <cstdint>
#include <vector>

// One listed file's row of the per-file report. Its four numbers are exactly what a run over
// that file alone gives, so each adds up over the files to the run's total.
struct FileReport
{
    int position = 0; // the file's place in the list, from 0: a file listed twice has two rows
    QString file;     // the path as listed
    bool counted = false;
    // Why the file gave no text; only a counted file has pages and numbers.
    QString problem;
    TextPages pages;
    Totals totals;

    bool operator==(const FileReport &) const = default;
};

// The report's last row, "Total": the sums over the counted files.
struct FilesTotal
{
    int files = 0; // every listed file, counted or not
    std::int64_t pages = 0;
    std::int64_t pagesWithoutText = 0; // not counting the blank ones
    std::int64_t blankPages = 0;
    std::int64_t unreadablePages = 0;
    std::int64_t ocrPages = 0; // read by OCR
    Totals totals;

    bool operator==(const FilesTotal &) const = default;
};

// What each listed file held, one row per file in list order. A plain value: a run fills it
// as it counts, and reports made over parts of one list merge into the whole list's by the
// rows' positions.
class FilesReport
{
public:
    const std::vector<FileReport> &files() const { return m_files; }
    bool isEmpty() const { return m_files.empty(); }

    // Adds or replaces the row at its position, keeping the rows in list order.
    void set(FileReport row);
    // Takes every row of the other report.
    void merge(const FilesReport &other);
    void clear() { m_files.clear(); }

    // Whether the files' pages without text were read by OCR: only such a report has the
    // column "Pages read by OCR".
    bool readByOcr() const { return m_readByOcr; }
    void setReadByOcr(bool readByOcr) { m_readByOcr = readByOcr; }

    FilesTotal total() const;

    bool operator==(const FilesReport &) const = default;

private:
    std::vector<FileReport> m_files;
    bool m_readByOcr = false;
};
