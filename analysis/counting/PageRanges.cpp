/*
 * Keeps page lists as ascending ranges. AddPage builds them one page at a time, and PageCount and
 * PageRangesText read them. SetBlankPages and SetOcrPages then refine a TextPages with the blank
 * and OCR pages the converter reports. SetBlankPages walks its two ascending lists together in a
 * single pass.
 */
#include "PageRanges.h"

#include <algorithm>
#include <utility>

void AddPage(PageList &pages, int page)
{
    // Pages must arrive in ascending order. A page that follows the last range extends it (3-5
    // then 6 gives 3-6); any other page, a repeated one included, starts a range of its own.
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

void SetBlankPages(TextPages &pages, const PageList &blank)
{
    PageList withoutText;
    PageList blankPages;
    auto listed = blank.begin();
    for (const PageRange &range : pages.withoutText) {
        for (int page = range.first; page <= range.last; ++page) {
            // Skips blank ranges that end before this page. Both lists ascend, so the cursor never
            // moves back.
            while (listed != blank.end() && listed->last < page)
                ++listed;
            const bool isBlank = listed != blank.end() && listed->first <= page;
            AddPage(isBlank ? blankPages : withoutText, page);
        }
    }
    pages.withoutText = std::move(withoutText);
    pages.blank = std::move(blankPages);
}

void SetOcrPages(TextPages &pages, const PageList &ocr, const std::vector<PageProblem> &failures)
{
    pages.ocr = ocr;
    pages.ocrFailures.clear();
    for (const PageProblem &failure : failures) {
        // Checked against withoutText as it stands, so a failure for a page already moved to
        // blank, or never without text, is dropped.
        const bool withoutText =
            std::any_of(pages.withoutText.begin(), pages.withoutText.end(),
                        [&](const PageRange &r) { return r.first <= failure.page && failure.page <= r.last; });
        if (withoutText)
            pages.ocrFailures.push_back(failure);
    }
}
