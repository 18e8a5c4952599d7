/*
 * Checks how result rows and the per-file report are laid into a spreadsheet, through a fake
 * Spreadsheet that logs each call and keeps each non-empty cell. FillSheet shows the sheet, writes
 * the header at row 0, sends the ticked rows in blocks one row below their table index, then fits
 * the columns. FillFilesSheet then adds its own sheet. The same calls written by SheetStreamWriter
 * and read back by ReplaySheetStream must arrive unchanged, and a stream that is cut off, foreign
 * or has damaged counts must give its own error text.
 */
#include "ResultsTables.h"
#include "results/FilesSheet.h"
#include "results/SheetFiller.h"
#include "spreadsheet/SheetStream.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

// Records every call and the cells they leave behind.
class RecordingSpreadsheet : public Spreadsheet
{
public:
    void show() override { calls.push_back("show"); }
    void putRows(std::int64_t firstRow, const std::vector<SheetRow> &rows) override
    {
        // Each block is logged by its first row and row count; empty cells are skipped, so
        // unticked rows inside a block leave no cell behind.
        calls.push_back("rows " + std::to_string(firstRow) + "+" + std::to_string(rows.size()));
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                if (rows[r][c].kind != SheetCell::Kind::Empty)
                    (addedSheets ? addedCells : cells)[{firstRow + std::int64_t(r), int(c)}] = rows[r][c];
    }
    void fitColumns(int columnCount) override { calls.push_back("fit " + std::to_string(columnCount)); }
    void addSheet(const std::string &name) override
    {
        calls.push_back("sheet " + name);
        ++addedSheets;
    }

    std::vector<std::string> calls;
    std::map<std::pair<std::int64_t, int>, SheetCell> cells; // of the first sheet
    int addedSheets = 0;
    std::map<std::pair<std::int64_t, int>, SheetCell> addedCells; // of the sheets added after it
};

SheetCell text(const char *t)
{
    return SheetCell::makeText(t);
}
SheetCell number(double n)
{
    return SheetCell::makeNumber(n);
}

TEST(SheetFiller, TickedRowsLandBelowTheHeadersAndUntickedRowsStayEmpty)
{
    const ResultTable table = FivePerFileRows();
    RecordingSpreadsheet sheet;
    // The ticked rows are table indices 1 and 4, written to sheet rows 2 and 5. One block from row
    // 2 spans 4 rows, and rows 3 and 4 stay empty.
    FillSheet(table, RowsTwoAndFiveTicked, sheet);

    // Shown before anything is filled, fitted last; the gap of two rows travels in the block.
    EXPECT_EQ(sheet.calls, (std::vector<std::string>{"show", "rows 0+1", "rows 2+4", "fit 3"}));
    const std::map<std::pair<std::int64_t, int>, SheetCell> expected{
        {{0, 0}, text("Filename")},
        {{0, 1}, text("Words")},
        {{0, 2}, text("Count")},
        // Column 1 keeps its "="; later columns lose theirs, and counts are numbers.
        {{2, 0}, text("/data/a=b.pdf")},
        {{2, 1}, text("beta")},
        {{2, 2}, number(2)},
        {{5, 0}, text("=1+2")},
        {{5, 1}, text("omega")},
        {{5, 2}, number(1234567)},
    };
    EXPECT_EQ(sheet.cells, expected);
    // One past the last written sheet row: rows 0 to 5 need 6.
    EXPECT_EQ(SheetRowsNeeded(table, RowsTwoAndFiveTicked), 6);
}

TEST(SheetFiller, TheOptionalColumnsTravelThroughTheSheetStreamAsNumbers)
{
    struct Case
    {
        OptionalColumns columns;
        std::map<std::pair<std::int64_t, int>, SheetCell> cells;
        std::string fit;
    };
    // The first case keeps the default OptionalColumns, both off; the second switches both on.
    const Case cases[] = {
        {{}, {{{0, 0}, text("Words")}, {{0, 1}, text("Count")}, {{2, 0}, text("cat")}, {{2, 1}, number(2)}}, "fit 2"},
        {{true, true},
         {{{0, 0}, text("Words")},
          {{0, 1}, text("Count")},
          {{0, 2}, text("Files")},
          {{0, 3}, text("Per million")},
          {{2, 0}, text("cat")},
          {{2, 1}, number(2)},
          {{2, 2}, number(1)},
          {{2, 3}, number(666666.67)}},
         "fit 4"},
    };
    for (const Case &c : cases) {
        ResultTable table;
        table.reset({{"Words", 6300}, {"Count", 1000}});
        table.setOptionalColumns(c.columns);
        table.appendRows({}, {{"ox", 1, 1}, {"cat", 2, 1}});
        // What the window writes to the office helper, read back as the helper reads it.
        std::string bytes;
        SheetStreamWriter writer([&bytes](std::string_view chunk) { bytes.append(chunk); });
        // Only "cat" is ticked, so it lands on sheet row 2.
        FillSheet(table, {false, true}, writer);
        // The end mark must be written, or the replay reports the stream as ending too early.
        writer.finish();
        std::istringstream in(bytes);
        RecordingSpreadsheet sheet;
        // An empty string means the replay met no error.
        ASSERT_EQ(ReplaySheetStream(in, sheet), "");
        EXPECT_EQ(sheet.cells, c.cells);
        EXPECT_EQ(sheet.calls.back(), c.fit);
    }
}

TEST(SheetFiller, NoTickedRowsGiveTheHeaderRowOnly)
{
    ResultTable table;
    table.reset({{"Words", 6300}, {"Count", 1000}});
    table.appendRows({}, {{"a", 1}, {"b", 2}});
    RecordingSpreadsheet sheet;
    FillSheet(table, {false, false}, sheet);
    // With nothing ticked only the header block is sent, and an empty tick list also needs just
    // the header row.
    EXPECT_EQ(sheet.calls, (std::vector<std::string>{"show", "rows 0+1", "fit 2"}));
    EXPECT_EQ(SheetRowsNeeded(table, {}), 1);
}

TEST(SheetFiller, RowsTravelInBlocksThatLongGapsSplit)
{
    ResultTable table;
    table.reset({{"Words", 6300}, {"Count", 1000}});
    // 20000 rows, so the blocks hit their 8192-row cap more than once.
    table.appendRows({}, std::vector<WordCount>(20000, {"w", 1}));
    struct Case
    {
        std::vector<bool> ticked;
        std::vector<std::string> rowCalls;
    };
    std::vector<bool> everyOther(20000);
    for (size_t r = 0; r < everyOther.size(); r += 2)
        everyOther[r] = true;
    std::vector<bool> farApart(20000);
    farApart[0] = farApart[1000] = true;
    // With all rows ticked, full blocks of 8192 start at sheet row 1, and the rest is 20000 −
    // 16384 = 3616 rows. With every other row ticked, each block ends on its last ticked row (8191
    // rows) and keeps its one-row gaps inside, and the last block runs from 16385 to 19999, which
    // is 3615 rows. Indices 0 and 1000 lie 999 rows apart, enough to split them into single-row
    // blocks.
    const Case cases[] = {
        {std::vector<bool>(20000, true), {"rows 1+8192", "rows 8193+8192", "rows 16385+3616"}},
        {everyOther, {"rows 1+8191", "rows 8193+8191", "rows 16385+3615"}},
        {farApart, {"rows 1+1", "rows 1001+1"}},
    };
    for (const Case &c : cases) {
        RecordingSpreadsheet sheet;
        FillSheet(table, c.ticked, sheet);
        std::vector<std::string> expected{"show", "rows 0+1"};
        expected.insert(expected.end(), c.rowCalls.begin(), c.rowCalls.end());
        expected.push_back("fit 2");
        EXPECT_EQ(sheet.calls, expected);
    }
}

TEST(SheetFiller, ATableEmptiedWhileTheWindowWorksEndsTheSheetThere)
{
    ResultTable table = FivePerFileRows();
    RecordingSpreadsheet sheet;
    int yields = 0; // one after the header, then one after each row
    FillSheet(table, std::vector<bool>(5, true), sheet, [&] {
        // The third yield comes after the second row, so the block stops at two rows and the sheet
        // is fitted at once.
        if (++yields == 3)
            table.clearRows();
    });
    EXPECT_EQ(sheet.calls, (std::vector<std::string>{"show", "rows 0+1", "rows 1+2", "fit 3"}));
}

// The report goes into a sheet "Files" of its own, after the results: numbers as numbers, page
// lists and the reason as texts, nothing for the numbers of a file that was not counted.
TEST(FilesSheet, FollowsTheResultsSheet)
{
    RecordingSpreadsheet sheet;
    FillSheet(FivePerFileRows(), RowsTwoAndFiveTicked, sheet);
    // Runs on the same fake after FillSheet, so its cells land in addedCells.
    FillFilesSheet(TwoFilesReport(), sheet);
    EXPECT_EQ(sheet.calls,
              (std::vector<std::string>{"show", "rows 0+1", "rows 2+4", "fit 3", "sheet Files", "rows 0+4", "fit 10"}));
    EXPECT_EQ(sheet.cells.size(), 9u); // the first sheet is as it was
    const std::vector<SheetCell> header{text("File"),
                                        text("Pages"),
                                        text("Pages without text"),
                                        text("Blank pages"),
                                        text("Unreadable pages"),
                                        text("Words"),
                                        text("Lines"),
                                        text("Characters with spaces"),
                                        text("Characters without spaces"),
                                        text("Problem")};
    std::map<std::pair<std::int64_t, int>, SheetCell> expected;
    for (int c = 0; c < 10; ++c)
        expected[{0, c}] = header[std::size_t(c)];
    // Unreadable pages (column 4) stays empty for both files, and the locked file gets only its
    // name and its problem.
    const std::map<std::pair<std::int64_t, int>, SheetCell> rows{
        {{1, 0}, text("/data/a=b.pdf")},
        {{1, 1}, number(8)},
        {{1, 2}, text("3-4, 7")},
        {{1, 3}, text("8")},
        {{1, 5}, number(33)},
        {{1, 6}, number(12)},
        {{1, 7}, number(210)},
        {{1, 8}, number(170)},
        {{2, 0}, text("=1+2")},
        {{2, 9}, text("protected by a password")},
        {{3, 0}, text("Total")},
        {{3, 1}, number(8)},
        {{3, 2}, text("3 pages")},
        {{3, 3}, text("1 page")},
        {{3, 5}, number(33)},
        {{3, 6}, number(12)},
        {{3, 7}, number(210)},
        {{3, 8}, number(170)},
    };
    expected.insert(rows.begin(), rows.end());
    EXPECT_EQ(sheet.addedCells, expected);

    RecordingSpreadsheet none;
    // An empty report adds no sheet and makes no call at all.
    FillFilesSheet(FilesReport(), none);
    EXPECT_TRUE(none.calls.empty());
}

TEST(SheetStream, CarriesEveryCallAndCellKindAcrossAndNoticesACutOffStream)
{
    const ResultTable table = FivePerFileRows();
    RecordingSpreadsheet direct;
    FillSheet(table, RowsTwoAndFiveTicked, direct);
    FillFilesSheet(TwoFilesReport(), direct);

    // The same fill is sent through the stream, and the replay must match the direct calls and
    // both cell maps exactly.
    std::string bytes;
    SheetStreamWriter writer([&bytes](std::string_view chunk) { bytes.append(chunk); });
    FillSheet(table, RowsTwoAndFiveTicked, writer);
    FillFilesSheet(TwoFilesReport(), writer);
    writer.finish();

    RecordingSpreadsheet replayed;
    std::istringstream in(bytes);
    EXPECT_EQ(ReplaySheetStream(in, replayed), "");
    EXPECT_EQ(replayed.calls, direct.calls);
    EXPECT_EQ(replayed.cells, direct.cells);
    EXPECT_EQ(replayed.addedCells, direct.addedCells);

    RecordingSpreadsheet cutOff;
    // Dropping the final byte is enough to lose the end mark.
    std::istringstream shortIn(bytes.substr(0, bytes.size() - 1));
    EXPECT_EQ(ReplaySheetStream(shortIn, cutOff), "the sheet stream ends before its end mark");
    std::istringstream garbage("not a stream at all");
    EXPECT_EQ(ReplaySheetStream(garbage, cutOff), "not a sheet stream");
}

// A damaged count claims far more than the stream holds: it is found short before the helper
// takes memory for the claim (2^20 rows of 2^14 cells, or a text of 256 MiB).
TEST(SheetStream, DamagedCountsAreFoundShortWithoutTakingTheirMemory)
{
    // Builds the stream's fixed prefix and one row block: first row, row count and column count as
    // raw integers in host byte order, then the given cell bytes.
    const auto block = [](std::uint32_t rows, std::uint32_t columns, std::string_view cells) {
        std::string bytes = "TVSHEET1SR";
        const std::uint64_t firstRow = 0;
        bytes.append(reinterpret_cast<const char *>(&firstRow), sizeof firstRow);
        bytes.append(reinterpret_cast<const char *>(&rows), sizeof rows);
        bytes.append(reinterpret_cast<const char *>(&columns), sizeof columns);
        bytes.append(cells);
        return bytes;
    };
    // 2^28 bytes is 256 MiB, claimed by a text cell that holds three.
    const std::uint32_t textLength = 1u << 28;
    const std::string hugeText =
        std::string(1, '\1') + std::string(reinterpret_cast<const char *>(&textLength), 4) + "abc";
    const struct
    {
        std::string bytes;
        std::string error;
    } cases[] = {
        {block(1u << 20, 1u << 14, std::string(1, '\0')), "damaged cell"},
        {block(1, 1, hugeText), "damaged text cell"},
        {block((1u << 20) + 1, 0, ""), "damaged row block"},
    };
    for (const auto &c : cases) {
        RecordingSpreadsheet sheet;
        std::istringstream in(c.bytes);
        EXPECT_EQ(ReplaySheetStream(in, sheet), c.error);
        // show has been passed on before the block is read, and nothing after it.
        EXPECT_EQ(sheet.calls, std::vector<std::string>{"show"});
    }
}

} // namespace
