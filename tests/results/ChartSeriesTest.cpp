/*
 * Checks the helpers that turn a ResultTable into chart data. ChartWords reads word/count pairs in
 * table order, either for one file or added up over all files. TopWords ranks those pairs by
 * count, highest first, breaks ties in byte order and cuts the list to a limit.
 * RankFrequencyPoints makes rank/count points, and ChartFiles lists the per-file names.
 * WordsPerFile labels each report entry by its position and base name.
 */
#include "ReportRows.h"
#include "results/ChartSeries.h"

#include <gtest/gtest.h>

namespace {

// Two files in the per-file layout, rows as a run appends them: count ascending, then bytes.
ResultTable twoFiles()
{
    ResultTable table;
    // The Filename column makes this the per-file layout, so each appendRows call carries the file
    // it belongs to.
    table.reset({{"Filename", 5000}, {"Words", 1500}, {"Count", 1000}});
    table.appendRows("/d/a.pdf", {{"Zed", 1}, {"lead", 1}, {"the", 4}});
    table.appendRows("/d/b.pdf", {{"lead", 2}, {"the", 3}, {"ore", 6}});
    return table;
}

ResultTable combined(std::vector<WordCount> rows)
{
    ResultTable table;
    // With no Filename column the table is combined, so the rows go in under an empty file.
    table.reset({{"Words", 6300}, {"Count", 1000}});
    table.appendRows({}, std::move(rows));
    return table;
}

} // namespace

TEST(ChartSeries, TopWordsMostFrequentFirstAndTiesInByteOrder)
{
    const ResultTable table = combined({{"b", 1}, {"B", 1}, {"a", 1}, {"x", 5}, {"c", 9}});
    // ChartWords keeps the table's order as it is; only TopWords sorts.
    EXPECT_EQ(ChartWords(table), (std::vector<ChartWord>{{"b", 1}, {"B", 1}, {"a", 1}, {"x", 5}, {"c", 9}}));
    // Ties at count 1 fall in byte order, and "B" sorts before "a" and "b" because capital letters
    // precede small ones in ASCII.
    EXPECT_EQ(TopWords(ChartWords(table), 30),
              (std::vector<ChartBar>{{"c", 9}, {"x", 5}, {"B", 1}, {"a", 1}, {"b", 1}}));
    EXPECT_EQ(TopWords(ChartWords(table), 2), (std::vector<ChartBar>{{"c", 9}, {"x", 5}}));
    // A limit of 4 cuts inside the tie at count 1, so "b", the last in byte order, is dropped.
    EXPECT_EQ(TopWords(ChartWords(table), 4), (std::vector<ChartBar>{{"c", 9}, {"x", 5}, {"B", 1}, {"a", 1}}));
    EXPECT_TRUE(TopWords({}, 30).empty());
}

TEST(ChartSeries, PerFileTakesOneFileOrAddsUpAll)
{
    const ResultTable table = twoFiles();
    EXPECT_EQ(ChartFiles(table), QStringList({"/d/a.pdf", "/d/b.pdf"}));
    EXPECT_EQ(ChartWords(table, "/d/a.pdf"), (std::vector<ChartWord>{{"Zed", 1}, {"lead", 1}, {"the", 4}}));
    EXPECT_EQ(TopWords(ChartWords(table, "/d/b.pdf"), 30),
              (std::vector<ChartBar>{{"ore", 6}, {"the", 3}, {"lead", 2}}));
    // Adding up over both files gives the=4+3=7, lead=1+2=3, ore=6 and Zed=1.
    EXPECT_EQ(TopWords(ChartWords(table), 30),
              (std::vector<ChartBar>{{"the", 7}, {"ore", 6}, {"lead", 3}, {"Zed", 1}}));
    // Each summed count differs from the others, so each rank is its own step and every rank gets
    // a point.
    EXPECT_EQ(RankFrequencyPoints(ChartWords(table)), (std::vector<RankPoint>{{1, 7}, {2, 6}, {3, 3}, {4, 1}}));
    // A file the table does not hold yields no words rather than all of them.
    EXPECT_TRUE(ChartWords(table, "/d/none.pdf").empty());
    EXPECT_TRUE(ChartFiles(combined({{"a", 1}})).isEmpty());
}

TEST(ChartSeries, RankFrequencyKeepsEachCountsFirstAndLastRank)
{
    struct Case
    {
        std::vector<std::uint64_t> counts; // in the table's order, or none
        std::vector<RankPoint> points;
    };
    // For {1,1,4,4,4,4,9}, sorting gives 9,4,4,4,4,1,1. Count 9 is rank 1 only, count 4 runs from
    // rank 2 to 5 and count 1 from 6 to 7, which gives five points.
    const Case cases[] = {
        {{}, {}},
        {{7}, {{1, 7}}},
        {{1, 3, 5}, {{1, 5}, {2, 3}, {3, 1}}},
        // A run of one count is a step: its first and last rank only.
        {{1, 1, 4, 4, 4, 4, 9}, {{1, 9}, {2, 4}, {5, 4}, {6, 1}, {7, 1}}},
        {{2, 2, 2}, {{1, 2}, {3, 2}}},
        // Counts added up over files come in no order.
        {{4, 9, 1, 4, 1, 4, 4}, {{1, 9}, {2, 4}, {5, 4}, {6, 1}, {7, 1}}},
    };
    // Every word is named "w", so only the counts decide the points.
    for (const Case &c : cases) {
        std::vector<ChartWord> words;
        for (const std::uint64_t count : c.counts)
            words.push_back({"w", count});
        // The word count is printed on failure to tell the cases apart.
        EXPECT_EQ(RankFrequencyPoints(words), c.points) << c.counts.size() << " words";
    }
}

TEST(ChartSeries, WordsPerFileNamesEveryListedFileByPosition)
{
    FilesReport report;
    // The bar for a file takes the first Totals field: 120 here and 0 for "plain".
    report.set(CountedRow(0, "/docs/one.pdf", 3, {}, Totals{120, 10, 700, 600}));
    FileReport locked;
    locked.position = 1;
    locked.file = "/docs/locked.pdf";
    locked.problem = "protected by a password";
    // A file with a problem still gets a bar at its position, with 0 words.
    report.set(locked);
    // The same file listed twice gets two bars, told apart by their position numbers.
    report.set(CountedRow(2, "/docs/one.pdf", 3, {}, Totals{120, 10, 700, 600}));
    // The label is the 1-based position, a dot and the base name; a name with no folder stays as
    // it is.
    report.set(CountedRow(3, "plain", 1, {}, Totals{0, 1, 0, 0}));
    EXPECT_EQ(WordsPerFile(report),
              (std::vector<ChartBar>{{"1. one.pdf", 120}, {"2. locked.pdf", 0}, {"3. one.pdf", 120}, {"4. plain", 0}}));
}
