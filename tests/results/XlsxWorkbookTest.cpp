/*
 * Writes workbooks with WriteXlsxWorkbook into temporary folders and reads their parts back by
 * running the external unzip, then compares cell XML, column widths and the sheet list. SheetXml
 * pulls one part out of the archive, and Cells cuts that down to the rows and cells, so the
 * expectations do not depend on row attributes. unzip must be found on the PATH, and a missing
 * part comes back as an empty string, which one test relies on.
 */
#include "ResultsTables.h"
#include "results/SheetFiller.h"
#include "results/XlsxWorkbook.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A part of the workbook as stored in it: by default the first sheet's XML.
QString SheetXml(const QString &workbook, const QString &part = "xl/worksheets/sheet1.xml")
{
    // unzip's error output is never read; a missing part or a failed run shows only as empty
    // standard output.
    QProcess unzip;
    unzip.start("unzip", {"-p", workbook, part});
    // Without an argument waitForFinished gives up after Qt's default of 30 seconds.
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// The sheetData part with the row attributes left out: just the rows and their cells.
QString Cells(const QString &xml)
{
    // Without DotMatchesEverything the dot stops at line breaks, so a match needs the whole
    // sheetData on one line.
    QRegularExpression data("<sheetData>(.*)</sheetData>");
    QString cells = data.match(xml).captured(1);
    // For example <row r="3" ...> becomes <row 3>.
    cells.replace(QRegularExpression("<row r=\"(\\d+)\"[^>]*>"), "<row \\1>");
    return cells;
}

TEST(XlsxWorkbook, HoldsTheSameSheetAsTheLiveExport)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("results.xlsx");
    // An empty message means the workbook was written.
    ASSERT_EQ(WriteXlsxWorkbook(FivePerFileRows(), RowsTwoAndFiveTicked, path, FilesReport()), "");

    const QString xml = SheetXml(path);
    // Only table rows 2 and 5 are ticked, yet they keep sheet rows 3 and 6: table row n goes to
    // sheet row n + 1 under the header, and skipped rows are left out. A cell starting with "=" is
    // an inline string, not a formula, and counts are plain numeric values.
    EXPECT_EQ(Cells(xml),
              "<row 1>"
              "<c r=\"A1\" t=\"inlineStr\"><is><t>Filename</t></is></c>"
              "<c r=\"B1\" t=\"inlineStr\"><is><t>Words</t></is></c>"
              "<c r=\"C1\" t=\"inlineStr\"><is><t>Count</t></is></c></row>"
              "<row 3>"
              "<c r=\"A3\" t=\"inlineStr\"><is><t>/data/a=b.pdf</t></is></c>"
              "<c r=\"B3\" t=\"inlineStr\"><is><t>beta</t></is></c>"
              "<c r=\"C3\"><v>2</v></c></row>"
              "<row 6>"
              "<c r=\"A6\" t=\"inlineStr\"><is><t>=1+2</t></is></c>"
              "<c r=\"B6\" t=\"inlineStr\"><is><t>omega</t></is></c>"
              "<c r=\"C6\"><v>1234567</v></c></row>");
    // Widths from the longest cell: 13, 5 and 7 characters, plus a margin of 2.
    EXPECT_TRUE(xml.contains(QRegularExpression("<col min=\"1\" max=\"1\" width=\"15.7")));
    EXPECT_TRUE(xml.contains(QRegularExpression("<col min=\"2\" max=\"2\" width=\"7.7")));
    EXPECT_TRUE(xml.contains(QRegularExpression("<col min=\"3\" max=\"3\" width=\"9.7")));
}

// The report is a second sheet "Files", read back from the file; the first sheet is unchanged
// and stays the one shown.
TEST(XlsxWorkbook, HoldsTheReportInASecondSheet)
{
    QTemporaryDir dir;
    const QString without = dir.filePath("without.xlsx");
    const QString with = dir.filePath("with.xlsx");
    ASSERT_EQ(WriteXlsxWorkbook(FivePerFileRows(), RowsTwoAndFiveTicked, without, FilesReport()), "");
    ASSERT_EQ(WriteXlsxWorkbook(FivePerFileRows(), RowsTwoAndFiveTicked, with, TwoFilesReport()), "");
    // Adding the report leaves the first sheet's XML the same, byte for byte.
    EXPECT_EQ(SheetXml(with), SheetXml(without));
    // With FilesReport() no second sheet part is stored, so unzip prints nothing.
    EXPECT_EQ(SheetXml(without, "xl/worksheets/sheet2.xml"), "");

    const QString workbook = SheetXml(with, "xl/workbook.xml");
    EXPECT_TRUE(
        workbook.contains(QRegularExpression("<sheet name=\"Sheet1\" sheetId=\"1\"[^>]*/>"
                                             "<sheet name=\"Files\" sheetId=\"2\"")))
        << workbook.toStdString();
    EXPECT_FALSE(workbook.contains("activeTab")); // the first sheet is the active one

    // Inline text for strings and a bare v element for numbers, in the exact form the writer uses.
    const auto inlineText = [](const char *cell, const char *text) {
        return QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t>%2</t></is></c>").arg(cell, text);
    };
    const auto value = [](const char *cell, int number) {
        return QStringLiteral("<c r=\"%1\"><v>%2</v></c>").arg(cell).arg(number);
    };
    const QString files = Cells(SheetXml(with, "xl/worksheets/sheet2.xml"));
    // The report sheet's header row is checked only at its start.
    EXPECT_TRUE(files.startsWith("<row 1>" + inlineText("A1", "File") + inlineText("B1", "Pages")))
        << files.toStdString();
    // Column E is absent from row 2, so empty report cells are not written at all; "3-4, 7" stays
    // text while the page counts are numbers.
    EXPECT_TRUE(files.contains("<row 2>" + inlineText("A2", "/data/a=b.pdf") + value("B2", 8)
                               + inlineText("C2", "3-4, 7") + inlineText("D2", "8") + value("F2", 33) + value("G2", 12)
                               + value("H2", 210) + value("I2", 170) + "</row>"))
        << files.toStdString();
    // A file whose only entry is a message in column J gets no other cells in its row.
    EXPECT_TRUE(
        files.contains("<row 3>" + inlineText("A3", "=1+2") + inlineText("J3", "protected by a password") + "</row>"));
    // The total row is the last one, directly below the two file rows.
    EXPECT_TRUE(files.endsWith("<row 4>" + inlineText("A4", "Total") + value("B4", 8) + inlineText("C4", "3 pages")
                               + inlineText("D4", "1 page") + value("F4", 33) + value("G4", 12) + value("H4", 210)
                               + value("I4", 170) + "</row>"))
        << files.toStdString();
}

TEST(XlsxWorkbook, RowsPastTheSheetsEndGiveAMessageAndLeaveTheOldFileAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.xlsx");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    ResultTable table;
    table.reset({{"Words", 6300}, {"Count", 1000}});
    // Exactly MaxSheetRows table rows, each "w" with count 1; only the last one is ticked.
    table.appendRows({}, std::vector<WordCount>(size_t(MaxSheetRows), {"w", 1}));
    std::vector<bool> ticked(static_cast<size_t>(MaxSheetRows));
    ticked.back() = true; // lands in sheet row 1,048,577
    // The message gives both row counts, and the old file keeps its content.
    EXPECT_EQ(WriteXlsxWorkbook(table, ticked, path, FilesReport()),
              "The ticked rows need 1048577 rows of a sheet, but a sheet holds at most 1048576 rows. "
              "Untick the rows at the end of the table and try again.");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    old.close();

    // One row less fits exactly; it replaces the old file, leaving nothing else behind.
    ticked.back() = false;
    // The second to last table row maps to sheet row 1048576, the last row a sheet holds.
    ticked[ticked.size() - 2] = true;
    EXPECT_EQ(WriteXlsxWorkbook(table, ticked, path, FilesReport()), "");
    EXPECT_TRUE(SheetXml(path).contains("<c r=\"A1048576\" t=\"inlineStr\"><is><t>w</t></is></c>"));
    // No other file, hidden or not, is left in the folder after a successful write.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.xlsx"});
}

} // namespace
