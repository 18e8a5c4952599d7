#include "ReportRows.h"
#include "results/ChartSeries.h"

#include <gtest/gtest.h>

namespace {

// Two files in the per-file layout, rows as a run appends them: count ascending, then bytes.
ResultTable twoFiles()
{
    ResultTable table;
    table.reset({{"Filename", 5000}, {"Words", 1500}, {"Count", 1000}});
    table.appendRows("/d/a.pdf", {{"Zed", 1}, {"lead", 1}, {"the", 4}});
    table.appendRows("/d/b.pdf", {{"lead", 2}, {"the", 3}, {"ore", 6}});
    return table;
}

ResultTable combined(std::vector<WordCount> rows)
{
    ResultTable table;
    table.reset({{"Words", 6300}, {"Count", 1000}});
    table.appendRows({}, std::move(rows));
    return table;
}

} // namespace

TEST(ChartSeries, RanksMostFrequentFirstAndTiesInByteOrder)
{
    const ResultTable table = combined({{"b", 1}, {"B", 1}, {"a", 1}, {"x", 5}, {"c", 9}});
    EXPECT_EQ(RankedWords(table), (std::vector<WordCount>{{"c", 9}, {"x", 5}, {"B", 1}, {"a", 1}, {"b", 1}}));
    EXPECT_EQ(TopWords(RankedWords(table), 2), (std::vector<ChartBar>{{"c", 9}, {"x", 5}}));
    EXPECT_TRUE(TopWords({}, 30).empty());
}

TEST(ChartSeries, PerFileRanksOneFileOrAddsUpAll)
{
    const ResultTable table = twoFiles();
    EXPECT_EQ(ChartFiles(table), QStringList({"/d/a.pdf", "/d/b.pdf"}));
    EXPECT_EQ(RankedWords(table, "/d/a.pdf"), (std::vector<WordCount>{{"the", 4}, {"Zed", 1}, {"lead", 1}}));
    EXPECT_EQ(RankedWords(table, "/d/b.pdf"), (std::vector<WordCount>{{"ore", 6}, {"the", 3}, {"lead", 2}}));
    EXPECT_EQ(RankedWords(table), (std::vector<WordCount>{{"the", 7}, {"ore", 6}, {"lead", 3}, {"Zed", 1}}));
    EXPECT_TRUE(RankedWords(table, "/d/none.pdf").empty());
    EXPECT_TRUE(ChartFiles(combined({{"a", 1}})).isEmpty());
}

TEST(ChartSeries, RankFrequencyKeepsEachCountsFirstAndLastRank)
{
    struct Case
    {
        std::vector<std::uint64_t> counts; // ranked, most frequent first
        std::vector<RankPoint> points;
    };
    const Case cases[] = {
        {{}, {}},
        {{7}, {{1, 7}}},
        {{5, 3, 1}, {{1, 5}, {2, 3}, {3, 1}}},
        // A run of one count is a step: its first and last rank only.
        {{9, 4, 4, 4, 4, 1, 1}, {{1, 9}, {2, 4}, {5, 4}, {6, 1}, {7, 1}}},
        {{2, 2, 2}, {{1, 2}, {3, 2}}},
    };
    for (const Case &c : cases) {
        std::vector<WordCount> ranked;
        for (const std::uint64_t count : c.counts)
            ranked.push_back({std::string(1, char('a' + ranked.size())), count});
        EXPECT_EQ(RankFrequencyPoints(ranked), c.points) << c.counts.size() << " words";
    }
}

TEST(ChartSeries, WordsPerFileNamesEveryListedFileByPosition)
{
    FilesReport report;
    report.set(CountedRow(0, "/docs/one.pdf", 3, {}, Totals{120, 10, 700, 600}));
    FileReport locked;
    locked.position = 1;
    locked.file = "/docs/locked.pdf";
    locked.problem = "protected by a password";
    report.set(locked);
    report.set(CountedRow(2, "/docs/one.pdf", 3, {}, Totals{120, 10, 700, 600}));
    report.set(CountedRow(3, "plain", 1, {}, Totals{0, 1, 0, 0}));
    EXPECT_EQ(WordsPerFile(report),
              (std::vector<ChartBar>{{"1. one.pdf", 120}, {"2. locked.pdf", 0}, {"3. one.pdf", 120}, {"4. plain", 0}}));
}
