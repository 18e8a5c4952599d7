// Exports into a real, headless LibreOffice and reads the cells back through UNO. The office is
// started once, with a private profile; every export's helper reaches that same office.
#include "GroupReaper.h"
#include "ResultsTables.h"
#include "ScriptedInteraction.h"
#include "results/SpreadsheetExport.h"
#include "spreadsheet/CalcHelperExit.h"
#include "spreadsheet/OfficeConnection.h"
#include "spreadsheet/SheetStream.h"
#include "spreadsheet/Watchdog.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

using namespace css;

namespace {

// The fixture keeps one office for the whole suite in static members. SetUpTestSuite starts it,
// each test's exporter is pointed at it through officeSettings, and TearDownTestSuite closes the
// spreadsheet documents still open and then ends it.
class CalcExportTest : public ::testing::Test
{
protected:
    // If soffice is not on the path, this returns before office is created. office stays null, and
    // SetUp then skips every test.
    static void SetUpTestSuite()
    {
        // A fresh temporary folder becomes the office's UserInstallation, so the office runs on a
        // private profile. It is created with new and deleted in TearDownTestSuite so that it
        // outlives every test.
        profile = new QTemporaryDir;
        // Kept static because officeSettings and the stalled-office test hand these same
        // arguments, with the same profile URL, to each helper they start.
        officeArguments = {"--headless", "--invisible",
                           "-env:UserInstallation=" + QUrl::fromLocalFile(profile->path()).toString()};
        OfficeLaunch launch;
        const QString soffice = QStandardPaths::findExecutable("soffice");
        launch.program = soffice.toStdString();
        for (const QString &argument : officeArguments)
            launch.extraArguments.push_back(argument.toStdString());
        // The connection's limit on an answer. The watchdog built below calls office->cut() when
        // it fires.
        launch.answerLimit = std::chrono::seconds(120);
        if (launch.program.empty())
            return;
        office = new OfficeConnection;
        // The lambda captures nothing and reads the static office, which is assigned on the line
        // above, before the watchdog can exist.
        watchdog = new Watchdog([] { office->cut(); });
        office->open(launch, *watchdog);
        // The office has a session of its own: it would outlive a test run that is killed.
        reaper = new GroupReaper(office->officeProcess(), profile->path());
    }
    // Order matters here. Documents are closed and terminate is sent while the connection still
    // exists. The objects are deleted only afterwards, in reverse order of creation, and deleting
    // a null pointer does nothing when the office never started.
    static void TearDownTestSuite()
    {
        if (office) {
            for (const auto &document : documents())
                uno::Reference<util::XCloseable>(document, uno::UNO_QUERY_THROW)->close(true);
            // The pid is read before terminate because it also serves as the process group:
            // kill(-group) reaches every process of the office's own session.
            const pid_t group = office->officeProcess();
            frame::Desktop::create(office->remoteContext())->terminate();
            const bool ended = office->waitForOfficeEnd(std::chrono::seconds(60));
            EXPECT_TRUE(ended);
            // If the office has not ended within 60 seconds, the whole group gets SIGKILL, and
            // waitpid reaps the leader so no zombie is left.
            if (!ended) {
                ::kill(-group, SIGKILL);
                ::waitpid(group, nullptr, 0);
            }
        }
        delete reaper;
        delete watchdog;
        delete office;
        delete profile;
    }
    // Skips each test when SetUpTestSuite found no soffice and left office null.
    void SetUp() override
    {
        if (!office)
            GTEST_SKIP() << "LibreOffice not installed";
    }

    // Walks every component of the office's desktop and keeps those that answer the
    // spreadsheet-document query. UNO_QUERY yields an empty reference for any other kind, which is
    // filtered out by is().
    static std::vector<uno::Reference<sheet::XSpreadsheetDocument>> documents()
    {
        std::vector<uno::Reference<sheet::XSpreadsheetDocument>> found;
        auto components = frame::Desktop::create(office->remoteContext())->getComponents()->createEnumeration();
        while (components->hasMoreElements()) {
            uno::Reference<sheet::XSpreadsheetDocument> document(components->nextElement(), uno::UNO_QUERY);
            if (document.is())
                found.push_back(document);
        }
        return found;
    }

    // The document of the office that was not among `before`: the one an export made.
    static uno::Reference<sheet::XSpreadsheetDocument>
    documentAfter(const std::vector<uno::Reference<sheet::XSpreadsheetDocument>> &before)
    {
        // If several documents are new, the last one the enumeration yields wins. If none is new,
        // the result is an empty reference, which the tests check with is().
        uno::Reference<sheet::XSpreadsheetDocument> made;
        for (const auto &candidate : documents()) {
            if (std::find(before.begin(), before.end(), candidate) == before.end())
                made = candidate;
        }
        return made;
    }

    // An export's settings that reach the office this suite started.
    static SpreadsheetExport::Settings officeSettings()
    {
        SpreadsheetExport::Settings settings;
        // The same soffice and arguments the suite used, so the export's helper is given this
        // suite's private profile.
        settings.officeProgram = QStandardPaths::findExecutable("soffice");
        settings.officeArguments = officeArguments;
        settings.answerSeconds = 120;
        return settings;
    }

    // One cell as kind and content: "text:...", "number:...", "formula:..." or "empty".
    static std::string cellAt(const uno::Reference<sheet::XSpreadsheet> &sheet, int column, int row)
    {
        uno::Reference<table::XCell> cell = sheet->getCellByPosition(column, row);
        // Values pass through std::int64_t, so a fraction is cut off: 2.7 would read as
        // "number:2". The tests only compare whole counts.
        switch (cell->getType()) {
        case table::CellContentType_EMPTY:
            return "empty";
        case table::CellContentType_VALUE:
            return "number:" + std::to_string(std::int64_t(cell->getValue()));
        case table::CellContentType_TEXT:
            return "text:"
                   + std::string(
                       uno::Reference<text::XText>(cell, uno::UNO_QUERY_THROW)->getString().toUtf8().getStr());
        // Everything that is not empty, value or text falls here and is shown by its formula.
        default:
            return "formula:" + std::string(cell->getFormula().toUtf8().getStr());
        }
    }

    static inline QTemporaryDir *profile = nullptr;
    static inline QStringList officeArguments;
    static inline OfficeConnection *office = nullptr;
    static inline Watchdog *watchdog = nullptr;
    static inline GroupReaper *reaper = nullptr;
};

TEST_F(CalcExportTest, TwoExportsGiveTwoDocumentsWithTheTickedRowsAsTextAndNumbers)
{
    QTemporaryDir dir;
    ScriptedInteraction ui(dir.filePath("settings.ini"));
    SpreadsheetExport exporter(ui, {}, officeSettings());

    // Only a count is kept: two runs must add exactly two documents, one each.
    const size_t before = documents().size();
    exporter.run(FivePerFileRows(), RowsTwoAndFiveTicked, FilesReport());
    // With {true}, only the first row is ticked, which gives the second expected sheet, holding
    // only the alpha row.
    exporter.run(FivePerFileRows(), {true}, FilesReport());
    // No prompt may appear. If one does, its first text is printed with the failure.
    EXPECT_EQ(ui.prompts().size(), 0) << ui.prompts().value(0).text.toStdString();
    const auto after = documents();
    ASSERT_EQ(after.size(), before + 2);

    std::vector<std::vector<std::string>> sheets;
    std::vector<std::vector<sal_Int32>> widths;
    // Reads the first sheet of every open document, including any left by earlier tests. Each
    // expected sheet is then searched for among them, so the enumeration's order does not matter.
    for (const auto &document : after) {
        uno::Reference<sheet::XSpreadsheet> sheet(
            uno::Reference<container::XIndexAccess>(document->getSheets(), uno::UNO_QUERY_THROW)->getByIndex(0),
            uno::UNO_QUERY_THROW);
        auto columns = uno::Reference<table::XColumnRowRange>(sheet, uno::UNO_QUERY_THROW)->getColumns();
        widths.emplace_back();
        // The Width property of the first three columns, in 1/100 mm.
        for (int column = 0; column < 3; ++column) {
            uno::Reference<beans::XPropertySet> properties(columns->getByIndex(column), uno::UNO_QUERY_THROW);
            widths.back().push_back(properties->getPropertyValue("Width").get<sal_Int32>());
        }
        std::vector<std::string> cells;
        // Seven rows of three cells, read row by row into one flat list of 21 strings, the same
        // layout join builds.
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 3; ++column)
                cells.push_back(cellAt(sheet, column, row));
        sheets.push_back(cells);
    }
    const std::vector<std::string> header{"text:Filename", "text:Words", "text:Count"};
    const std::vector<std::string> empty(3, "empty");
    auto join = [](std::initializer_list<std::vector<std::string>> rows) {
        std::vector<std::string> all;
        for (const auto &row : rows)
            all.insert(all.end(), row.begin(), row.end());
        return all;
    };
    // Unticked rows stay as empty rows, so ticked rows keep their places at sheet rows 2 and 5
    // below the header. "=1+2" must arrive as text, not as a formula.
    const auto first = join({header,
                             empty,
                             {"text:/data/a=b.pdf", "text:beta", "number:2"},
                             empty,
                             empty,
                             {"text:=1+2", "text:omega", "number:1234567"},
                             empty});
    // Only the first data row is ticked, so rows 2 to 6 are all empty.
    const auto second =
        join({header, {"text:/data/a=b.pdf", "text:alpha", "number:1"}, empty, empty, empty, empty, empty});
    EXPECT_TRUE(std::find(sheets.begin(), sheets.end(), first) != sheets.end());
    EXPECT_TRUE(std::find(sheets.begin(), sheets.end(), second) != sheets.end());
    // Fitted: the file name column is the widest, the short columns narrower than the default.
    for (const auto &w : widths) {
        // The file name column must come out wider than the words column, which shows the columns
        // were fitted rather than left equal.
        EXPECT_GT(w[0], w[1]);
        EXPECT_LT(w[2], 2258); // the default column width, in 1/100 mm
    }
}

// The per-file report goes into a second sheet "Files", read back from the office; the first
// sheet holds the results as before and is the one in view.
TEST_F(CalcExportTest, TheReportIsASecondSheetFiles)
{
    QTemporaryDir dir;
    ScriptedInteraction ui(dir.filePath("settings.ini"));
    SpreadsheetExport exporter(ui, {}, officeSettings());

    const auto before = documents();
    exporter.run(FivePerFileRows(), RowsTwoAndFiveTicked, TwoFilesReport());
    EXPECT_EQ(ui.prompts().size(), 0) << ui.prompts().value(0).text.toStdString();
    const uno::Reference<sheet::XSpreadsheetDocument> document = documentAfter(before);
    ASSERT_TRUE(document.is());
    // The report adds exactly one sheet after the results.
    uno::Reference<container::XIndexAccess> sheets(document->getSheets(), uno::UNO_QUERY_THROW);
    ASSERT_EQ(sheets->getCount(), 2);
    uno::Reference<sheet::XSpreadsheet> results(sheets->getByIndex(0), uno::UNO_QUERY_THROW);
    uno::Reference<sheet::XSpreadsheet> files(sheets->getByIndex(1), uno::UNO_QUERY_THROW);
    EXPECT_EQ(std::string(uno::Reference<container::XNamed>(files, uno::UNO_QUERY_THROW)->getName().toUtf8().getStr()),
              "Files");
    // The results sheet keeps the same placement as in the first test: beta at row 2, and the
    // large count at row 5 of the count column.
    EXPECT_EQ(cellAt(results, 1, 2), "text:beta");
    EXPECT_EQ(cellAt(results, 2, 5), "number:1234567");

    // Four rows of ten cells: the header, one row per file, and the total.
    std::vector<std::string> cells;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 10; ++column)
            cells.push_back(cellAt(files, column, row));
    // Page lists such as "3-4, 7" are text. The second file's row is empty apart from its problem.
    // The Total row gives page counts as phrases, "3 pages" and "1 page".
    const std::vector<std::string> expected{"text:File",
                                            "text:Pages",
                                            "text:Pages without text",
                                            "text:Blank pages",
                                            "text:Unreadable pages",
                                            "text:Words",
                                            "text:Lines",
                                            "text:Characters with spaces",
                                            "text:Characters without spaces",
                                            "text:Problem",
                                            "text:/data/a=b.pdf",
                                            "number:8",
                                            "text:3-4, 7",
                                            "text:8",
                                            "empty",
                                            "number:33",
                                            "number:12",
                                            "number:210",
                                            "number:170",
                                            "empty",
                                            "text:=1+2",
                                            "empty",
                                            "empty",
                                            "empty",
                                            "empty",
                                            "empty",
                                            "empty",
                                            "empty",
                                            "empty",
                                            "text:protected by a password",
                                            "text:Total",
                                            "number:8",
                                            "text:3 pages",
                                            "text:1 page",
                                            "empty",
                                            "number:33",
                                            "number:12",
                                            "number:210",
                                            "number:170",
                                            "empty"};
    EXPECT_EQ(cells, expected);

    // A headless office may keep no view of the document; where it has one, it shows the results.
    uno::Reference<frame::XController> controller =
        uno::Reference<frame::XModel>(document, uno::UNO_QUERY_THROW)->getCurrentController();
    // A plain UNO_QUERY, not the throwing form, because the controller may be absent or may not be
    // a spreadsheet view. The check is skipped then.
    uno::Reference<sheet::XSpreadsheetView> view(controller, uno::UNO_QUERY);
    if (view.is()) {
        const auto active = uno::Reference<container::XNamed>(view->getActiveSheet(), uno::UNO_QUERY_THROW)->getName();
        // The active sheet must be the first, results sheet, named Sheet1, and not the Files sheet
        // added after it.
        EXPECT_EQ(std::string(active.toUtf8().getStr()), "Sheet1");
    }
}

// Words in every language reach the sheet as they are.
TEST_F(CalcExportTest, AccentedAndChineseWordsArriveAsTheyAre)
{
    QTemporaryDir dir;
    ScriptedInteraction ui(dir.filePath("settings.ini"));
    SpreadsheetExport exporter(ui, {}, officeSettings());
    ResultTable table;
    table.reset({{"Words", 1500}, {"Count", 1000}});
    table.appendRows({}, {{"caf\u00e9", 2}, {"\u53d7\u6b22\u8fce", 1}});

    const auto before = documents();
    exporter.run(table, {true, true}, FilesReport());
    EXPECT_EQ(ui.prompts().size(), 0) << ui.prompts().value(0).text.toStdString();
    const uno::Reference<sheet::XSpreadsheetDocument> document = documentAfter(before);
    ASSERT_TRUE(document.is());
    uno::Reference<sheet::XSpreadsheet> sheet(
        uno::Reference<container::XIndexAccess>(document->getSheets(), uno::UNO_QUERY_THROW)->getByIndex(0),
        uno::UNO_QUERY_THROW);
    // Row 0 is the header, so the two words sit at rows 1 and 2 in table order, with their counts
    // in column 1.
    EXPECT_EQ(cellAt(sheet, 0, 1), "text:caf\u00e9");
    EXPECT_EQ(cellAt(sheet, 0, 2), "text:\u53d7\u6b22\u8fce");
    EXPECT_EQ(cellAt(sheet, 1, 2), "number:1");
}

TEST_F(CalcExportTest, AnOfficeThatStopsAnsweringPartWayIsGivenUpWithinTheLimit)
{
    // The office's pid doubles as its process group id, so SIGSTOP below freezes the whole office.
    const pid_t officeGroup = office->officeProcess();
    ASSERT_GT(officeGroup, 0);
    // The helper is started directly with a three-second timeout. Its path comes from the
    // TALLIVORN_CALC_HELPER environment variable.
    QStringList arguments{"--office", QStandardPaths::findExecutable("soffice"), "--timeout", "3"};
    for (const QString &argument : officeArguments)
        arguments << "--office-arg" << argument;
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(qEnvironmentVariable("TALLIVORN_CALC_HELPER"), arguments);
    // Stream bytes go to the helper's standard input as they are written.
    SheetStreamWriter stream([&](std::string_view bytes) { helper.write(bytes.data(), qint64(bytes.size())); });
    stream.show();
    // One sign of life each for the connection, the new document and its showing.
    QByteArray beats;
    // Each wait allows up to 60 s. Exactly three dots must arrive before the office is stopped.
    while (beats.size() < 3 && helper.waitForReadyRead(60000))
        beats += helper.readAllStandardOutput();
    ASSERT_EQ(beats, "...");

    ::kill(-officeGroup, SIGSTOP);
    // The clock starts just before the rows are sent, so elapsed measures from the call the office
    // never answers.
    QElapsedTimer clock;
    clock.start();
    stream.putRows(0, {{SheetCell::makeText("never answered")}});
    stream.finish();
    // Closing standard input tells the helper that no more stream is coming.
    helper.closeWriteChannel();
    const bool ended = helper.waitForFinished(30000);
    const qint64 elapsed = clock.elapsed();
    ::kill(-officeGroup, SIGCONT);
    ASSERT_TRUE(ended);
    EXPECT_EQ(helper.exitCode(), CalcHelperExit::OfficeStoppedAnswering);
    // The helper must not give up before its three-second limit.
    EXPECT_GE(elapsed, 3000);
    EXPECT_LT(elapsed, 3000 + 5000 + 2000); // the limit, and at most the grace after the cut
}

} // namespace
