/*
 * Builds report rows and page lists for tests. PagesOf feeds each page number to AddPage in turn,
 * and CountedRow fills a FileReport that is marked counted.
 */
#include "ReportRows.h"

#include <utility>

PageList PagesOf(std::initializer_list<int> numbers)
{
    PageList pages;
    for (const int n : numbers)
        AddPage(pages, n);
    return pages;
}

FileReport CountedRow(int position, const QString &file, std::int64_t pages, PageList withoutText, const Totals &totals)
{
    FileReport row;
    row.position = position;
    row.file = file;
    row.counted = true;
    row.pages.count = pages;
    row.pages.withoutText = std::move(withoutText);
    row.totals = totals;
    return row;
}
