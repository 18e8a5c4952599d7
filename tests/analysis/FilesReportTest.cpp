/*
 * Tests the per-file report. It checks page numbers folded into ranges, blank pages removed from
 * the pages without text, rows kept in list order and merged by position, and the text forms of
 * the report table. Reports are built from CountedRow and failed() rows. FilesReportTable turns a
 * report into a header, one row per file and a total row. TabSeparatedText, CommaSeparatedText and
 * AlignedText then render that table. The warnings name their pages in the same range notation.
 */
#include "ReportRows.h"
#include "base/LocalPath.h"
#include "report/FilesReport.h"
#include "report/FilesReportText.h"

#include <gtest/gtest.h>

namespace {

TEST(PageRanges, RunsOfPagesBecomeRanges)
{
    EXPECT_EQ(PageRangesText({}), "");
    EXPECT_EQ(PageRangesText(PagesOf({12})), "12");
    // Consecutive pages 3 to 7 fold into one range, and 12 stands alone; ranges are joined by a
    // comma and a space.
    EXPECT_EQ(PageRangesText(PagesOf({3, 4, 5, 6, 7, 12})), "3-7, 12");
    EXPECT_EQ(PageRangesText(PagesOf({1, 2, 4, 6, 7})), "1-2, 4, 6-7");
    // A PageList holds inclusive {first, last} pairs.
    EXPECT_EQ(PagesOf({3, 4, 5, 7}), (PageList{{3, 5}, {7, 7}}));
    // PageCount counts pages, not ranges: five in 3-7 plus page 12 gives 6.
    EXPECT_EQ(PageCount(PagesOf({3, 4, 5, 6, 7, 12})), 6);
}

// Builds a PageList through AddPage, one number at a time, in the order given.
PageList listOf(const std::vector<int> &numbers)
{
    PageList pages;
    for (const int page : numbers)
        AddPage(pages, page);
    return pages;
}

// The converter's blank pages come out of the pages without text; a page it called blank that
// holds text stays a page with text.
TEST(PageRanges, BlankPagesLeaveThePagesWithoutText)
{
    const struct
    {
        const char *name;
        std::vector<int> withoutText, blank, leftWithoutText, leftBlank;
    } cases[] = {
        {"none blank", {3, 4, 5, 6, 7, 12}, {}, {3, 4, 5, 6, 7, 12}, {}},
        {"all blank", {3, 4, 5}, {3, 4, 5}, {}, {3, 4, 5}},
        {"inside a range", {3, 4, 5, 6, 7, 12}, {4, 5, 12}, {3, 6, 7}, {4, 5, 12}},
        {"pages with text", {2, 9}, {1, 2, 3, 9, 10}, {}, {2, 9}},
        {"around", {5, 6}, {1, 7, 8}, {5, 6}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TextPages pages;
        // A count of 20 covers every page the cases use, including blank pages such as 1 and 10
        // that lie outside the pages without text.
        pages.count = 20;
        pages.withoutText = listOf(c.withoutText);
        // Only pages found in withoutText stay blank. In "pages with text", blank pages 1, 3 and
        // 10 are dropped, while 2 and 9 move from withoutText to blank.
        SetBlankPages(pages, listOf(c.blank));
        EXPECT_EQ(pages.withoutText, listOf(c.leftWithoutText));
        EXPECT_EQ(pages.blank, listOf(c.leftBlank));
    }
}

// A counted file's numbers here, from its words: a line for every two, five letters and a space
// to a word, and one character more.
Totals numbersOf(std::int64_t words)
{
    // For 30 words this gives 15 lines, 181 characters with spaces and 150 without.
    return Totals{words, words / 2, 6 * words + 1, 5 * words};
}

FileReport failed(int position, const QString &file, const QString &problem)
{
    FileReport row;
    row.position = position;
    row.file = file;
    row.problem = problem;
    return row;
}

// A report made over parts of a list, in any order, is the whole list's once merged.
TEST(FilesReport, RowsKeepListOrderAndMergeByPosition)
{
    FilesReport first, second;
    // Rows are set out of position order on purpose.
    first.set(CountedRow(2, "c.pdf", 3, {}, numbersOf(30)));
    first.set(CountedRow(0, "a.pdf", 1, {}, numbersOf(10)));
    second.set(failed(1, "b.pdf", "damaged PDF file"));
    second.set(CountedRow(3, "a.pdf", 1, {}, numbersOf(10))); // listed twice: a row each
    first.merge(second);
    // The merge interleaves by position: 0 and 2 come from first, 1 and 3 from second.
    ASSERT_EQ(first.files().size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(first.files()[std::size_t(i)].position, i);
    // A row set again for its position replaces the old one.
    first.set(CountedRow(2, "c.pdf", 4, {{2, 2}}, numbersOf(31)));
    // The page count went from 3 to 4 while the number of rows stayed 4.
    EXPECT_EQ(first.files()[2].pages.count, 4);
    EXPECT_EQ(first.files().size(), 4u);

    const FilesTotal total = first.total();
    EXPECT_EQ(total.files, 4);
    EXPECT_EQ(total.pages, 6); // the damaged file has none
    // Only the new c.pdf row has a page without text, page 2.
    EXPECT_EQ(total.pagesWithoutText, 1);
    EXPECT_EQ(total.blankPages, 0);
    // 10 + 31 + 10 words; the failed row adds none.
    EXPECT_EQ(total.totals.words, 51);
    // Each row has 6 × words + 1 characters with spaces: 61 for 10 words and 187 for 31.
    EXPECT_EQ(total.totals.charactersWithSpaces, 61 + 187 + 61);
}

// One row of each kind: pages without text with a comma in the name, a failure, an unreadable page
// with quotes in the name, and blank pages.
FilesReport sampleReport()
{
    FilesReport report;
    report.set(CountedRow(0, "/docs/scan, part 1.pdf", 12, PagesOf({3, 4, 7}), numbersOf(240)));
    report.set(failed(1, "/docs/locked.pdf", "protected by a password"));
    FileReport glyphs = CountedRow(2, "/docs/\"odd\".pdf", 2, {}, numbersOf(4));
    glyphs.pages.unreadable = PagesOf({2});
    report.set(glyphs);
    FileReport manual = CountedRow(3, "/docs/manual.pdf", 9, PagesOf({9}), numbersOf(100));
    manual.pages.blank = PagesOf({2, 5, 6});
    report.set(manual);
    return report;
}

// A failed row leaves every number cell empty and fills only Problem. In the total row, page lists
// become counts in words, "4 pages" being 3, 4, 7 and 9; pages add to 12 + 2 + 9 = 23 and words to
// 240 + 4 + 100 = 344.
TEST(FilesReportText, TabSeparatedWithHeaderAndTotal)
{
    EXPECT_EQ(TabSeparatedText(FilesReportTable(sampleReport()), u"\n"),
              "File\tPages\tPages without text\tBlank pages\tUnreadable pages\tWords\tLines\tCharacters with spaces\t"
              "Characters without spaces\tProblem\n"
              "/docs/scan, part 1.pdf\t12\t3-4, 7\t\t\t240\t120\t1441\t1200\t\n"
              "/docs/locked.pdf\t\t\t\t\t\t\t\t\tprotected by a password\n"
              "/docs/\"odd\".pdf\t2\t\t\t2\t4\t2\t25\t20\t\n"
              "/docs/manual.pdf\t9\t9\t2, 5-6\t\t100\t50\t601\t500\t\n"
              "Total\t23\t4 pages\t3 pages\t1 page\t344\t172\t2067\t1720\t\n");
}

// A cell holding a comma or a double quote is wrapped in quotes, with inner quotes doubled; every
// line ends in CRLF.
TEST(FilesReportText, CommaSeparatedQuotesWhatNeedsIt)
{
    const QString csv = CommaSeparatedText(FilesReportTable(sampleReport()));
    EXPECT_EQ(csv,
              "File,Pages,Pages without text,Blank pages,Unreadable pages,Words,Lines,Characters with spaces,"
              "Characters without spaces,Problem\r\n"
              "\"/docs/scan, part 1.pdf\",12,\"3-4, 7\",,,240,120,1441,1200,\r\n"
              "/docs/locked.pdf,,,,,,,,,protected by a password\r\n"
              "\"/docs/\"\"odd\"\".pdf\",2,,,2,4,2,25,20,\r\n"
              "/docs/manual.pdf,9,9,\"2, 5-6\",,100,50,601,500,\r\n"
              "Total,23,4 pages,3 pages,1 page,344,172,2067,1720,\r\n");
    // A line break inside a cell is kept inside its quotes.
    EXPECT_EQ(CommaSeparatedText({{"a\nb", "c"}}), "\"a\nb\",c\r\n");
}

// Each column is padded to its widest cell, header included, and every cell, the last one too, is
// followed by a tab.
TEST(FilesReportText, AlignedLikeTheWordTable)
{
    FilesReport report;
    report.set(CountedRow(0, "a.pdf", 12, PagesOf({3, 4, 7}), numbersOf(240)));
    report.set(failed(1, "tab\there.pdf", "damaged PDF file"));
    const QString text = AlignedText(FilesReportTable(report), u"\n");
    const QStringList lines = text.split('\n');
    ASSERT_EQ(lines.size(), 5); // header, two files, total, and the end of the last line
    EXPECT_EQ(lines[0],
              "File        \tPages\tPages without text\tBlank pages\tUnreadable pages\tWords\tLines\t"
              "Characters with spaces\tCharacters without spaces\tProblem         \t");
    EXPECT_EQ(lines[1],
              "a.pdf       \t12   \t3-4, 7            \t           \t                \t240  \t120  \t"
              "1441                  \t1200                     \t                \t");
    // The tab inside the file name became a space, so it cannot shift the columns.
    EXPECT_EQ(lines[2].left(13), "tab here.pdf\t");
    // The total holds only the counted file's 12 pages; the failed file adds none.
    EXPECT_EQ(lines[3].left(19), "Total       \t12   \t");
    EXPECT_TRUE(lines[4].isEmpty());
}

// The report keeps the name's own bytes; its cells show what is no UTF-8 as U+FFFD.
TEST(FilesReportText, ANameThatIsNoUtf8ShowsReplacementCharacters)
{
    FilesReport report;
    report.set(CountedRow(0, PathFromLocalBytes("caf\xE9.pdf"), 1, {}, numbersOf(1)));
    EXPECT_EQ(LocalBytesFromPath(report.files()[0].file), "caf\xE9.pdf");
    // Row 0 of the table is the header, so [1][0] is the first file's name cell.
    EXPECT_EQ(FilesReportTable(report)[1][0], QString::fromUtf8("caf\xEF\xBF\xBD.pdf"));
}

TEST(FilesReportText, WarningsNameThePages)
{
    FileReport row = CountedRow(0, "book.pdf", 40, PagesOf({3, 4, 5, 6, 7, 12}), numbersOf(9000));
    // "6 of 40" counts the pages listed as without text. The trailing hint depends on the options:
    // by default it points to --ocr, with OCR languages set it says OCR found nothing, and with
    // text input it only says scanned pages are not counted.
    EXPECT_EQ(PagesWithoutTextWarning(row),
              "6 of 40 pages hold no text (3-7, 12): scanned pages are not counted (--ocr reads them)");
    CountOptions ocr;
    ocr.ocrLanguages = "eng";
    EXPECT_EQ(PagesWithoutTextWarning(row, ocr), "6 of 40 pages hold no text (3-7, 12): OCR found no words on them");
    CountOptions text;
    text.input = InputKind::Text;
    EXPECT_EQ(PagesWithoutTextWarning(row, text),
              "6 of 40 pages hold no text (3-7, 12): scanned pages are not counted");
    // With no unreadable pages the warning is empty, not a zero count.
    EXPECT_EQ(UnreadablePagesWarning(row), "");
    row.pages.unreadable = PagesOf({20, 21});
    EXPECT_EQ(UnreadablePagesWarning(row),
              "2 of 40 pages hold mostly unreadable characters (20-21): fonts without a character map give no words");
    // A failed row has no pages, so it gets no warning.
    EXPECT_EQ(PagesWithoutTextWarning(failed(1, "x.pdf", "damaged PDF file")), "");

    FileReport manual = CountedRow(0, "manual.pdf", 139, {}, numbersOf(50000));
    EXPECT_EQ(BlankPagesWarning(manual), "");
    manual.pages.blank = PagesOf({12, 22, 30, 118, 124});
    EXPECT_EQ(BlankPagesWarning(manual), "5 of 139 pages are blank (12, 22, 30, 118, 124)");
    // This row has blank pages but none without text, so only the blank warning has anything to
    // say.
    EXPECT_EQ(PagesWithoutTextWarning(manual), "");
}

} // namespace
