#include "ResultsTables.h"
#include "SheetFiller.h"
#include "XlsxWorkbook.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The sheet's XML as stored in the workbook.
QString SheetXml(const QString &workbook)
{
    QProcess unzip;
    unzip.start("unzip", {"-p", workbook, "xl/worksheets/sheet1.xml"});
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// The sheetData part with the row attributes left out: just the rows and their cells.
QString Cells(const QString &xml)
{
    QRegularExpression data("<sheetData>(.*)</sheetData>");
    QString cells = data.match(xml).captured(1);
    cells.replace(QRegularExpression("<row r=\"(\\d+)\"[^>]*>"), "<row \\1>");
    return cells;
}

TEST(XlsxWorkbook, HoldsTheSameSheetAsTheLiveExport)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("results.xlsx");
    ASSERT_EQ(WriteXlsxWorkbook(FivePerFileRows(), RowsTwoAndFiveTicked, path), "");

    const QString xml = SheetXml(path);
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
    table.appendRows({}, std::vector<WordCount>(size_t(MaxSheetRows), {"w", 1}));
    std::vector<bool> ticked(static_cast<size_t>(MaxSheetRows));
    ticked.back() = true; // lands in sheet row 1,048,577
    EXPECT_EQ(WriteXlsxWorkbook(table, ticked, path),
              "The ticked rows need 1048577 rows of a sheet, but a sheet holds at most 1048576 rows. "
              "Untick the rows at the end of the table and try again.");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    old.close();

    // One row less fits exactly; it replaces the old file, leaving nothing else behind.
    ticked.back() = false;
    ticked[ticked.size() - 2] = true;
    EXPECT_EQ(WriteXlsxWorkbook(table, ticked, path), "");
    EXPECT_TRUE(SheetXml(path).contains("<c r=\"A1048576\" t=\"inlineStr\"><is><t>w</t></is></c>"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.xlsx"});
}

} // namespace
