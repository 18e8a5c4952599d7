#pragma once

#include "counting/PageRanges.h"
#include "counting/Totals.h"
#include "report/FilesReport.h"

#include <QString>

#include <cstdint>
#include <initializer_list>

// Rows of the per-file report as tests build them.

// The pages with these numbers, in ranges.
PageList PagesOf(std::initializer_list<int> numbers);

// A file that was counted: its pages, those of them without text, and its numbers.
FileReport CountedRow(int position, const QString &file, std::int64_t pages, PageList withoutText,
                      const Totals &totals);
