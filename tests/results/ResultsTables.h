#pragma once

#include "counting/ResultTable.h"
#include "report/FilesReport.h"

#include <vector>

// The per-file table the export tests share: five rows, from two files whose names hold "=",
// with rows 2 and 5 (from 1) ticked.
inline ResultTable FivePerFileRows()
{
    ResultTable table;
    table.reset({{"Filename", 5000}, {"Words", 1500}, {"Count", 1000}});
    table.appendRows("/data/a=b.pdf", {{"alpha", 1}, {"be=ta", 2}, {"gamma", 30}});
    table.appendRows("=1+2", {{"delta", 4}, {"omega", 1234567}});
    return table;
}

inline const std::vector<bool> RowsTwoAndFiveTicked{false, true, false, false, true};

// The per-file report the export tests share: a file with pages 3-4 and 7 empty, and one that
// could not be read.
inline FilesReport TwoFilesReport()
{
    FileReport scanned;
    scanned.position = 0;
    scanned.file = "/data/a=b.pdf";
    scanned.counted = true;
    scanned.pages.count = 8;
    scanned.pages.withoutText = {{3, 4}, {7, 7}};
    scanned.pages.blank = {{8, 8}};
    scanned.totals.words = 33;
    scanned.totals.lines = 12;
    scanned.totals.charactersWithSpaces = 210;
    scanned.totals.charactersWithoutSpaces = 170;
    FileReport locked;
    locked.position = 1;
    locked.file = "=1+2";
    locked.problem = "protected by a password";
    FilesReport report;
    report.set(scanned);
    report.set(locked);
    return report;
}
