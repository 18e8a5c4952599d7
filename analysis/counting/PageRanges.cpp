#include "PageRanges.h"

void AddPage(PageList &pages, int page)
{
    if (!pages.empty() && pages.back().last + 1 == page)
        pages.back().last = page;
    else
        pages.push_back({page, page});
}

std::int64_t PageCount(const PageList &pages)
{
    std::int64_t count = 0;
    for (const PageRange &range : pages)
        count += std::int64_t(range.last) - range.first + 1;
    return count;
}

QString PageRangesText(const PageList &pages)
{
    QString text;
    for (const PageRange &range : pages) {
        if (!text.isEmpty())
            text += QLatin1String(", ");
        text += QString::number(range.first);
        if (range.last != range.first)
            text += QLatin1Char('-') + QString::number(range.last);
    }
    return text;
}
