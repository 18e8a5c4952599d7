/*
 * Tests the optional Files and Per million columns of the result table, the per-million text they
 * show, and the per-file counts a WordTally keeps as files are merged into it. A table gets its
 * base columns from reset and its optional columns from setOptionalColumns, in either order, and
 * its rows from appendRows. Every cell must read the same through cell, cellLength, appendCell and
 * appendCellUtf8.
 */
#include "counting/PerMillion.h"
#include "counting/ResultTable.h"
#include "counting/WordTally.h"
#include "report/TableText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lets a braced list of WordCount be passed where a vector is expected.
std::vector<WordCount> rows(std::initializer_list<WordCount> list)
{
    return list;
}

std::vector<QString> titles(const ResultTable &table)
{
    std::vector<QString> result;
    for (const ResultColumn &column : table.columns())
        result.push_back(column.title);
    return result;
}

// The expected text of count × 1 000 000 / total.
struct PerMillionCase
{
    std::uint64_t count;
    std::uint64_t total;
    const char *text;
};

class PerMillion : public testing::TestWithParam<PerMillionCase>
{
};

TEST_P(PerMillion, RoundsHalfUpToTwoDecimals)
{
    EXPECT_EQ(PerMillionText(GetParam().count, GetParam().total), GetParam().text);
}

// Worked values: 1 of 8 000 000 is exactly 0.125 and rounds up to 0.13. 1 of 200 000 001 is just
// under 0.005 and gives 0.00, while 1 of 199 999 999 is just over and gives 0.01. A total of zero
// gives 0.00.
INSTANTIATE_TEST_SUITE_P(Cases, PerMillion,
                         testing::Values(PerMillionCase{1, 1, "1000000.00"}, PerMillionCase{1, 3, "333333.33"},
                                         PerMillionCase{2, 3, "666666.67"},
                                         // 0.125 and 0.135 lie between two doubles; the exact value is a half.
                                         PerMillionCase{1, 8'000'000, "0.13"}, PerMillionCase{27, 200'000'000, "0.14"},
                                         PerMillionCase{1, 200'000'001, "0.00"}, PerMillionCase{1, 199'999'999, "0.01"},
                                         PerMillionCase{7, 12, "583333.33"}, PerMillionCase{0, 0, "0.00"},
                                         // Either side of the largest count that 64-bit arithmetic takes.
                                         PerMillionCase{46'116'860'184, 92'233'720'368, "500000.00"},
                                         PerMillionCase{46'116'860'185, 92'233'720'370, "500000.00"},
                                         PerMillionCase{46'116'860'185, 3, "15372286728333333.33"},
                                         // Counts far past what a double holds exactly.
                                         PerMillionCase{18'446'744'073'709'551'615u, 18'446'744'073'709'551'615u,
                                                        "1000000.00"}));

TEST(OptionalColumns, CombinedLayoutCellsAfterCount)
{
    ResultTable table;
    table.reset({{QStringLiteral("Words"), 6300}, {QStringLiteral("Count"), 1000}});
    // The first flag adds Files and the second Per million; both follow Count.
    table.setOptionalColumns({true, true});
    // The counts add to 8, and each per-million cell here is count / 8 × 1 000 000: 1 gives
    // 125000.00 and 3 gives 375000.00.
    table.appendRows({}, rows({{"zebra", 1, 1}, {"cat", 3, 2}, {"the", 4, 3}}));
    EXPECT_EQ(titles(table), (std::vector<QString>{"Words", "Count", "Files", "Per million"}));
    // Without a Filename column the table is not per-file.
    EXPECT_FALSE(table.isPerFile());
    const std::vector<std::vector<QString>> expected{
        {"zebra", "1", "1", "125000.00"}, {"cat", "3", "2", "375000.00"}, {"the", "4", "3", "500000.00"}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            const QString &cell = expected[std::size_t(r)][std::size_t(c)];
            EXPECT_EQ(table.cell(r, c), cell) << r << ", " << c;
            EXPECT_EQ(table.cellLength(r, c), cell.size()) << r << ", " << c;
            QString appended = QStringLiteral(">");
            // appendCell must add to the end of the string, keeping the ">" already there, not
            // replace it.
            table.appendCell(r, c, appended);
            EXPECT_EQ(appended, QLatin1Char('>') + cell);
            QByteArray utf8;
            table.appendCellUtf8(r, c, utf8);
            EXPECT_EQ(utf8, cell.toUtf8());
        }
    }
}

TEST(OptionalColumns, PerFileRowsOccurInTheirFileAndDivideByItsWords)
{
    ResultTable table;
    // A leading Filename column makes the table per-file, which puts Words at column 1.
    table.reset({{QStringLiteral("Filename"), 5000}, {QStringLiteral("Words"), 1500}, {QStringLiteral("Count"), 1000}});
    table.setOptionalColumns({true, true});
    // a.pdf has 1 + 3 = 4 words, so cat gives 250000.00 and dog 750000.00.
    table.appendRows(QStringLiteral("a.pdf"), rows({{"cat", 1}, {"dog", 3}}));
    // A file whose rows a filter thinned out: its words are still the file's 8.
    table.appendRows(QStringLiteral("b.pdf"), rows({{"cat", 2}}), 8);
    ASSERT_TRUE(table.isPerFile());
    EXPECT_EQ(table.wordColumn(), 1);
    // Column 3 is Files, 1 for a word within its own file's rows.
    EXPECT_EQ(table.cell(0, 3), "1");
    EXPECT_EQ(table.cell(0, 4), "250000.00");
    EXPECT_EQ(table.cell(1, 4), "750000.00");
    EXPECT_EQ(table.cell(2, 0), "b.pdf");
    EXPECT_EQ(table.cell(2, 3), "1");
    // 2 of b.pdf's 8 words is a quarter, 250000.00, not the million its one row would give alone.
    EXPECT_EQ(table.cell(2, 4), "250000.00");
}

TEST(OptionalColumns, OnlyPerMillionAndSwitchingOffAgain)
{
    ResultTable table;
    // Optional columns set before reset still apply after it.
    table.setOptionalColumns({false, true});
    table.reset({{QStringLiteral("Words"), 6300}, {QStringLiteral("Count"), 1000}});
    // With 3 passed as the total, b's 2 of 3 gives 666666.67.
    table.appendRows({}, rows({{"a", 1}, {"b", 2}}), 3);
    EXPECT_EQ(titles(table), (std::vector<QString>{"Words", "Count", "Per million"}));
    EXPECT_EQ(table.cell(1, 2), "666666.67");
    // An empty set turns both columns off; the rows stay.
    table.setOptionalColumns({});
    EXPECT_EQ(titles(table), (std::vector<QString>{"Words", "Count"}));
    EXPECT_EQ(table.rowCount(), 2);
}

TEST(OptionalColumns, AlignedTextPadsTheNewColumnsToo)
{
    ResultTable table;
    table.reset({{QStringLiteral("Words"), 6300}, {QStringLiteral("Count"), 1000}});
    table.setOptionalColumns({true, true});
    table.appendRows({}, rows({{"ox", 1, 1}, {"cat", 2, 1}}));
    // Every column is padded to the widest of its title and cells, a tab follows each cell, and
    // each row ends in CRLF.
    EXPECT_EQ(AlignedTableText(
                  table, [](qsizetype) { return true; }, true),
              "Words\tCount\tFiles\tPer million\t\r\n"
              "ox   \t1    \t1    \t333333.33  \t\r\n"
              "cat  \t2    \t1    \t666666.67  \t\r\n");
}

TEST(WordTallyFiles, CountsEachFileOnceForEveryWordItHolds)
{
    // joined takes one mergeFile per file, and file is cleared before each one.
    WordTally joined;
    WordTally file;
    for (const std::vector<std::string> &text :
         {std::vector<std::string>{"cat", "cat", "dog"}, {"dog"}, {"cat", "eel"}, {}}) {
        file.clear();
        for (const std::string &word : text)
            file.add(word);
        joined.mergeFile(file);
    }
    // cat occurs 2 + 1 = 3 times across two files; the empty fourth file adds nothing.
    EXPECT_EQ(joined.count("cat"), 3u);
    EXPECT_EQ(joined.files("cat"), 2u);
    EXPECT_EQ(joined.files("dog"), 2u);
    EXPECT_EQ(joined.files("eel"), 1u);
    EXPECT_EQ(joined.files("gnu"), 0u);
    // Rows come by count ascending, with ties ordered by word, as the later {"cat", 1}, {"w3", 1}
    // shows.
    EXPECT_EQ(joined.sortedRows(), (std::vector<WordCount>{{"eel", 1, 1}, {"dog", 2, 2}, {"cat", 3, 2}}));
}

TEST(WordTallyFiles, KeepsTheFilesWhileTheTableGrows)
{
    // Enough distinct words to make the table grow several times between files.
    WordTally joined;
    WordTally file;
    for (int f = 0; f < 3; ++f) {
        file.clearKeepingSize(); // what a run does between files
        // File f holds w0 up to w(5000 × (f + 1) − 1), so w0 to w4999 are in all three files,
        // w5000 to w9999 in two and w10000 to w14999 in one.
        for (int i = 0; i < 5000 * (f + 1); ++i) {
            std::string word = "w";
            file.add(word += std::to_string(i));
        }
        joined.mergeFile(file);
    }
    EXPECT_EQ(joined.files("w0"), 3u);
    EXPECT_EQ(joined.files("w4999"), 3u);
    EXPECT_EQ(joined.files("w5000"), 2u);
    EXPECT_EQ(joined.files("w14999"), 1u);
    // w9999 is in the second and third files, once in each.
    EXPECT_EQ(joined.count("w9999"), 2u);
    // A small file after the large ones: the words of none of them stay behind.
    file.clearKeepingSize();
    file.add("w3");
    file.add("cat");
    // Only the two new words remain, so clearKeepingSize emptied the table while keeping its size.
    EXPECT_EQ(file.distinctCount(), 2u);
    EXPECT_EQ(file.count("w4"), 0u);
    EXPECT_EQ(file.sortedRows(), (std::vector<WordCount>{{"cat", 1}, {"w3", 1}}));
}

} // namespace
