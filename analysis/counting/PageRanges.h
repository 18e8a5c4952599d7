#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// Pages first to last, counted from 1 and both included.
struct PageRange
{
    int first = 0;
    int last = 0;

    bool operator==(const PageRange &) const = default;
};

// Ascending page numbers kept as ranges, so a long scan costs one entry, not one per page.
using PageList = std::vector<PageRange>;

// Adds a page after the ones already listed, joining it to the last range when it follows on.
void AddPage(PageList &pages, int page);
std::int64_t PageCount(const PageList &pages);
// "3-7, 12"; empty for no pages.
QString PageRangesText(const PageList &pages);

// A page and the name of what went wrong with it ("damaged").
struct PageProblem
{
    int page = 0;
    QString reason;

    bool operator==(const PageProblem &) const = default;
};

// The pages of one text: a page is what the converter ends with a form feed, and a last part
// after the last form feed is one more page (a text ending in a form feed makes none; a text
// without form feeds is one page, an empty text none).
struct TextPages
{
    std::int64_t count = 0;
    // Pages holding nothing but white space (space, tab, line feed, vertical tab, carriage
    // return) that are not blank: scans without a text layer.
    PageList withoutText;
    // Pages where more than half of the characters that are not white space are U+FFFD or
    // private-use characters (U+E000 to U+F8FF): text in fonts without a character map.
    PageList unreadable;
    // Pages without text that the converter rendered blank: nothing on them is lost.
    PageList blank;
    // Pages without a text layer whose text OCR read; they count as pages with text.
    PageList ocr;
    // Pages without text that OCR could not read, with why (as the converter names it).
    std::vector<PageProblem> ocrFailures;

    bool operator==(const TextPages &) const = default;
};

// Moves the pages without text that are listed in `blank` to the blank pages; pages of the
// list that hold text stay as they are.
void SetBlankPages(TextPages &pages, const PageList &blank);

// Takes the converter's pages read by OCR and the ones it could not read; a failure is kept
// only for a page that is still without text.
void SetOcrPages(TextPages &pages, const PageList &ocr, const std::vector<PageProblem> &failures);
