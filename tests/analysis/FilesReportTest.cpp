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
    EXPECT_EQ(PageRangesText(PagesOf({3, 4, 5, 6, 7, 12})), "3-7, 12");
    EXPECT_EQ(PageRangesText(PagesOf({1, 2, 4, 6, 7})), "1-2, 4, 6-7");
    EXPECT_EQ(PagesOf({3, 4, 5, 7}), (PageList{{3, 5}, {7, 7}}));
    EXPECT_EQ(PageCount(PagesOf({3, 4, 5, 6, 7, 12})), 6);
}

// A counted file's numbers here, from its words: a line for every two, five letters and a space
// to a word, and one character more.
Totals numbersOf(std::int64_t words)
{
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
    first.set(CountedRow(2, "c.pdf", 3, {}, numbersOf(30)));
    first.set(CountedRow(0, "a.pdf", 1, {}, numbersOf(10)));
    second.set(failed(1, "b.pdf", "damaged PDF file"));
    second.set(CountedRow(3, "a.pdf", 1, {}, numbersOf(10))); // listed twice: a row each
    first.merge(second);
    ASSERT_EQ(first.files().size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(first.files()[std::size_t(i)].position, i);
    // A row set again for its position replaces the old one.
    first.set(CountedRow(2, "c.pdf", 4, {{2, 2}}, numbersOf(31)));
    EXPECT_EQ(first.files()[2].pages.count, 4);
    EXPECT_EQ(first.files().size(), 4u);

    const FilesTotal total = first.total();
    EXPECT_EQ(total.files, 4);
    EXPECT_EQ(total.pages, 6); // the damaged file has none
    EXPECT_EQ(total.pagesWithoutText, 1);
    EXPECT_EQ(total.totals.words, 51);
    EXPECT_EQ(total.totals.charactersWithSpaces, 61 + 187 + 61);
}

FilesReport sampleReport()
{
    FilesReport report;
    report.set(CountedRow(0, "/docs/scan, part 1.pdf", 12, PagesOf({3, 4, 7}), numbersOf(240)));
    report.set(failed(1, "/docs/locked.pdf", "protected by a password"));
    FileReport glyphs = CountedRow(2, "/docs/\"odd\".pdf", 2, {}, numbersOf(4));
    glyphs.pages.unreadable = PagesOf({2});
    report.set(glyphs);
    return report;
}

TEST(FilesReportText, TabSeparatedWithHeaderAndTotal)
{
    EXPECT_EQ(TabSeparatedText(FilesReportTable(sampleReport()), u"\n"),
              "File\tPages\tPages without text\tUnreadable pages\tWords\tLines\tCharacters with spaces\t"
              "Characters without spaces\tProblem\n"
              "/docs/scan, part 1.pdf\t12\t3-4, 7\t\t240\t120\t1441\t1200\t\n"
              "/docs/locked.pdf\t\t\t\t\t\t\t\tprotected by a password\n"
              "/docs/\"odd\".pdf\t2\t\t2\t4\t2\t25\t20\t\n"
              "Total\t14\t3 pages\t1 page\t244\t122\t1466\t1220\t\n");
}

TEST(FilesReportText, CommaSeparatedQuotesWhatNeedsIt)
{
    const QString csv = CommaSeparatedText(FilesReportTable(sampleReport()));
    EXPECT_EQ(csv,
              "File,Pages,Pages without text,Unreadable pages,Words,Lines,Characters with spaces,"
              "Characters without spaces,Problem\r\n"
              "\"/docs/scan, part 1.pdf\",12,\"3-4, 7\",,240,120,1441,1200,\r\n"
              "/docs/locked.pdf,,,,,,,,protected by a password\r\n"
              "\"/docs/\"\"odd\"\".pdf\",2,,2,4,2,25,20,\r\n"
              "Total,14,3 pages,1 page,244,122,1466,1220,\r\n");
    // A line break inside a cell is kept inside its quotes.
    EXPECT_EQ(CommaSeparatedText({{"a\nb", "c"}}), "\"a\nb\",c\r\n");
}

TEST(FilesReportText, AlignedLikeTheWordTable)
{
    FilesReport report;
    report.set(CountedRow(0, "a.pdf", 12, PagesOf({3, 4, 7}), numbersOf(240)));
    report.set(failed(1, "tab\there.pdf", "damaged PDF file"));
    const QString text = AlignedText(FilesReportTable(report), u"\n");
    const QStringList lines = text.split('\n');
    ASSERT_EQ(lines.size(), 5); // header, two files, total, and the end of the last line
    EXPECT_EQ(lines[0],
              "File        \tPages\tPages without text\tUnreadable pages\tWords\tLines\t"
              "Characters with spaces\tCharacters without spaces\tProblem         \t");
    EXPECT_EQ(lines[1],
              "a.pdf       \t12   \t3-4, 7            \t                \t240  \t120  \t"
              "1441                  \t1200                     \t                \t");
    EXPECT_EQ(lines[2].left(13), "tab here.pdf\t");
    EXPECT_EQ(lines[3].left(19), "Total       \t12   \t");
    EXPECT_TRUE(lines[4].isEmpty());
}

// The report keeps the name's own bytes; its cells show what is no UTF-8 as U+FFFD.
TEST(FilesReportText, ANameThatIsNoUtf8ShowsReplacementCharacters)
{
    FilesReport report;
    report.set(CountedRow(0, PathFromLocalBytes("caf\xE9.pdf"), 1, {}, numbersOf(1)));
    EXPECT_EQ(LocalBytesFromPath(report.files()[0].file), "caf\xE9.pdf");
    EXPECT_EQ(FilesReportTable(report)[1][0], QString::fromUtf8("caf\xEF\xBF\xBD.pdf"));
}

TEST(FilesReportText, WarningsNameThePages)
{
    FileReport row = CountedRow(0, "book.pdf", 40, PagesOf({3, 4, 5, 6, 7, 12}), numbersOf(9000));
    EXPECT_EQ(PagesWithoutTextWarning(row), "6 of 40 pages hold no text (3-7, 12): scanned pages are not counted");
    EXPECT_EQ(UnreadablePagesWarning(row), "");
    row.pages.unreadable = PagesOf({20, 21});
    EXPECT_EQ(UnreadablePagesWarning(row),
              "2 of 40 pages hold mostly unreadable characters (20-21): fonts without a character map give no words");
    EXPECT_EQ(PagesWithoutTextWarning(failed(1, "x.pdf", "damaged PDF file")), "");
}

} // namespace
