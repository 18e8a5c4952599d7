// The results window's "Chart" command and the window of charts it opens.
#include "Form2Fixture.h"
#include "ReportRows.h"
#include "ScriptedInteraction.h"
#include "counting/WordFilter.h"
#include "results/ChartWindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

using Kind = ScriptedInteraction::Kind;

namespace {

// A chart's bars, from the top: "word=count".
QStringList barsOf(const QChartView *view)
{
    // Each mismatch returns a one-line description instead of bars, so the QCOMPARE against the
    // expected bars fails with a readable reason.
    QStringList bars;
    const QList<QAbstractSeries *> series = view->chart()->series();
    if (series.size() != 1)
        return {QStringLiteral("%1 series").arg(series.size())};
    auto *barSeries = qobject_cast<QHorizontalBarSeries *>(series.first());
    const auto axes = view->chart()->axes(Qt::Vertical);
    auto *names = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis *>(axes.first());
    // The view must hold exactly one horizontal bar series with one set, plus a category axis on
    // the vertical side naming the bars.
    if (!barSeries || barSeries->count() != 1 || !names)
        return {QStringLiteral("not one set of horizontal bars")};
    const QBarSet *set = barSeries->barSets().first();
    // Category i pairs the axis name at i with the set's value at i. Reading from the last index
    // lists the top bar first.
    for (int i = set->count() - 1; i >= 0; --i)
        bars << QStringLiteral("%1=%2").arg(names->at(i)).arg(set->at(i));
    return bars;
}

// The rank-frequency line's points, "rank:count".
QStringList pointsOf(const QChartView *view)
{
    QStringList points;
    const QList<QAbstractSeries *> series = view->chart()->series();
    // Any other series, or more than one, reads as "no line".
    auto *line = series.size() == 1 ? qobject_cast<QLineSeries *>(series.first()) : nullptr;
    if (!line)
        return {QStringLiteral("no line")};
    for (const QPointF &point : line->points())
        points << QStringLiteral("%1:%2").arg(point.x()).arg(point.y());
    return points;
}

// These report totals (16 and 14) differ from the table's counts, so the "Words per file" chart
// can be shown to come from the report and not from the table.
FilesReport twoFilesReport()
{
    FilesReport report;
    report.set(CountedRow(0, QStringLiteral("/docs/lead.pdf"), 4, {}, Totals{16, 8, 90, 75}));
    report.set(CountedRow(1, QStringLiteral("/docs/ore.pdf"), 2, {}, Totals{14, 6, 80, 66}));
    return report;
}

} // namespace

// Form2Fixture supplies m_form, m_main, m_ui and m_folder, plus openWindows and closeWindows.
class ChartWindowTest : public QObject, protected Form2Fixture
{
    Q_OBJECT

private slots:
    // Each test starts with fresh windows, and cleanup closes them again.
    void init() { openWindows(); }
    void cleanup() { closeWindows(); }
    void opensFromTheCommandAndTheKeyboard();
    void series_data();
    void series();
    void topThirtyOfMany();
    void fileChosenFromTheKeyboard();
    void saveWritesSvgAndPng();
    void escapeAndBackCloseIt();

private:
    void showRun(bool perFile, const WordFilter &filter = {});
    ChartWindow &openChart();
};

// What a run hands the window, in the order it does: two files, in either layout.
void ChartWindowTest::showRun(bool perFile, const WordFilter &filter)
{
    // Each file's rows go in by ascending count, as a run appends them.
    if (perFile) {
        m_form->resetTable({{QStringLiteral("Filename"), 5000}, {QStringLiteral("Words"), 1500}, {"Count", 1000}});
        m_form->setWordFilter(filter);
        // Summed over both files, these give the=12, ore=8, lead=6, is=3 and a=1, the same as the
        // combined rows below. So "combined" and "per file, all" expect the same bars.
        m_form->appendRows(QStringLiteral("/docs/lead.pdf"), {{"a", 1}, {"ore", 2}, {"lead", 5}, {"the", 8}});
        m_form->appendRows(QStringLiteral("/docs/ore.pdf"), {{"lead", 1}, {"is", 3}, {"the", 4}, {"ore", 6}});
    } else {
        m_form->resetTable({{QStringLiteral("Words"), 6300}, {QStringLiteral("Count"), 1000}});
        m_form->setWordFilter(filter);
        m_form->appendRows({}, {{"a", 1}, {"is", 3}, {"lead", 6}, {"ore", 8}, {"the", 12}});
    }
    // The report's files are the ones FileChoice lists: "/docs/lead.pdf" and "/docs/ore.pdf".
    m_form->setFilesReport(twoFilesReport());
    // The first total, 30, is the report's 16 plus 14.
    m_form->setTotals({30, 14, 170, 141});
    m_form->showResults();
}

ChartWindow &ChartWindowTest::openChart()
{
    // Q_ASSERT only checks in debug builds; callers rely on the command having created the window.
    m_form->dispatchCommand(ChartCommand);
    ChartWindow *chart = m_form->chartWindow();
    Q_ASSERT(chart);
    return *chart;
}

void ChartWindowTest::opensFromTheCommandAndTheKeyboard()
{
    showRun(false);
    // The command's number is pinned, so anything that dispatches it by number keeps working.
    QCOMPARE(ChartCommand, 1005);
    QAction *command = m_form->commandAction(ChartCommand);
    QVERIFY(command);
    QCOMPARE(command->text(), QStringLiteral("Chart"));
    QVERIFY(!command->icon().isNull());
    // At the design size the button stands in the toolbar, not behind its extension arrow.
    QWidget *button = m_form->toolBar()->widgetForAction(command);
    QVERIFY(button->isVisible());
    // A button whose right edge lies inside the toolbar's width is shown on the bar itself and not
    // in the overflow menu.
    QVERIFY(button->geometry().right() < m_form->toolBar()->width());
    QCOMPARE(button->focusPolicy(), Qt::TabFocus);
    QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), QStringLiteral("Chart"));

    // Key clicks reach the button only once the form is the active window.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    button->setFocus(Qt::TabFocusReason);
    // Space on a focused button presses it, which runs the Chart command.
    QTest::keyClick(button, Qt::Key_Space);
    ChartWindow *chart = m_form->chartWindow();
    QVERIFY(chart);
    QVERIFY(chart->isVisible());
    QCOMPARE(chart->windowTitle(), QStringLiteral("Chart"));
    QCOMPARE(chart->windowModality(), Qt::NonModal);
    QVERIFY(m_form->isVisible());
    QCOMPARE(chart->Charts->count(), 3);
    QStringList tabs;
    for (int i = 0; i < chart->Charts->count(); ++i)
        tabs << chart->Charts->tabText(i);
    QCOMPARE(tabs, QStringList({"Top words", "Rank and frequency", "Words per file"}));
    // Combined: no file to choose.
    QVERIFY(!chart->FileChoice->isVisible());

    // A second command brings the same window back.
    chart->close();
    // Closing only hides the window; triggering the command again shows the same object.
    command->trigger();
    QCOMPARE(m_form->chartWindow(), chart);
    QVERIFY(chart->isVisible());

    // Every control of the window that takes the keyboard has a name for a screen reader.
    for (QWidget *control : chart->findChildren<QWidget *>()) {
        // Controls that take no focus, or are hidden, such as FileChoice in the combined layout,
        // are skipped.
        if (control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(chart))
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY(accessible);
        // The failure message names the unnamed control's class and its parent's class.
        QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(),
                 qPrintable(QString::fromLatin1(control->metaObject()->className()) + " in "
                            + control->parentWidget()->metaObject()->className()));
    }
}

void ChartWindowTest::series_data()
{
    QTest::addColumn<bool>("perFile");
    QTest::addColumn<QString>("file"); // the file chosen, per file
    QTest::addColumn<int>("minLength");
    QTest::addColumn<QStringList>("bars");
    QTest::addColumn<QStringList>("points");
    // Each row gives the layout, the file to pick (empty for all files), the word filter's minimum
    // length, the expected bars from the top, and the rank points.
    QTest::newRow("combined") << false << QString() << 1 << QStringList({"the=12", "ore=8", "lead=6", "is=3", "a=1"})
                              << QStringList({"1:12", "2:8", "3:6", "4:3", "5:1"});
    // A minimum length of 3 drops "a" and "is", leaving three ranks.
    QTest::newRow("combined, filtered") << false << QString() << 3 << QStringList({"the=12", "ore=8", "lead=6"})
                                        << QStringList({"1:12", "2:8", "3:6"});
    // All files: a word's counts added up.
    QTest::newRow("per file, all") << true << QString() << 1
                                   << QStringList({"the=12", "ore=8", "lead=6", "is=3", "a=1"})
                                   << QStringList({"1:12", "2:8", "3:6", "4:3", "5:1"});
    // Only ore.pdf's own rows count, so "a", which that file lacks, is absent.
    QTest::newRow("per file, one") << true << QStringLiteral("/docs/ore.pdf") << 1
                                   << QStringList({"ore=6", "the=4", "is=3", "lead=1"})
                                   << QStringList({"1:6", "2:4", "3:3", "4:1"});
    // In lead.pdf only "lead" has four letters or more; "a", "ore" and "the" are filtered out.
    QTest::newRow("per file, filtered") << true << QStringLiteral("/docs/lead.pdf") << 4 << QStringList({"lead=5"})
                                        << QStringList({"1:5"});
}

void ChartWindowTest::series()
{
    QFETCH(bool, perFile);
    QFETCH(QString, file);
    QFETCH(int, minLength);
    QFETCH(QStringList, bars);
    QFETCH(QStringList, points);
    // The filter is set before the rows are appended, so the table itself holds only the words
    // that pass.
    showRun(perFile, WordFilter({}, minLength));
    ChartWindow &chart = openChart();
    QCOMPARE(chart.FileChoice->isVisible(), perFile);
    if (perFile) {
        // Item 0 is "All files", and items 1 and 2 are the report's files in order.
        QCOMPARE(chart.FileChoice->count(), 3);
        QCOMPARE(chart.FileChoice->itemText(0), QStringLiteral("All files"));
        QCOMPARE(chart.FileChoice->itemText(2), QStringLiteral("/docs/ore.pdf"));
        chart.showFile(file);
        // The chosen item's data is the file's path; for "All files" it equals the empty string
        // passed in.
        QCOMPARE(chart.FileChoice->currentData().toString(), file);
    }
    QCOMPARE(barsOf(chart.TopWordsChart), bars);
    QCOMPARE(pointsOf(chart.RankChart), points);
    // Both axes of Zipf's chart are logarithmic, from 1 to the decade above the largest value.
    const auto logAxis = [&](Qt::Orientation orientation) {
        const auto axes = chart.RankChart->chart()->axes(orientation);
        return axes.size() == 1 ? qobject_cast<QLogValueAxis *>(axes.first()) : nullptr;
    };
    QVERIFY(logAxis(Qt::Horizontal) && logAxis(Qt::Vertical));
    // At most five ranks are charted, so the rank axis always ends at 10.
    QCOMPARE(logAxis(Qt::Horizontal)->min(), 1.0);
    QCOMPARE(logAxis(Qt::Horizontal)->max(), 10.0);
    // The count axis ends at the decade above the largest count: 12 gives 100, while 6 or 5 gives
    // 10.
    QCOMPARE(logAxis(Qt::Vertical)->max(), bars.first().endsWith(QLatin1String("=12")) ? 100.0 : 10.0);
    // The words of each file come from the report, whatever the filter left out of the table.
    QCOMPARE(barsOf(chart.FilesChart), QStringList({"1. lead.pdf=16", "2. ore.pdf=14"}));
}

void ChartWindowTest::topThirtyOfMany()
{
    m_form->resetTable({{QStringLiteral("Words"), 6300}, {QStringLiteral("Count"), 1000}});
    std::vector<WordCount> rows;
    // 40 words counted 1 to 40 times, and four more counted 40 times.
    for (int i = 1; i <= 40; ++i) {
        std::string word = "w";
        // The words are w101 to w140, with counts 1 to 40.
        word += std::to_string(100 + i);
        rows.push_back({std::move(word), std::uint64_t(i)});
    }
    for (const char *tied : {"zz", "aa", "mm", "w999"})
        rows.push_back({tied, 40});
    m_form->appendRows({}, std::move(rows));
    m_form->setTotals({0, 0, 0, 0});
    m_form->showResults();
    // Five words share count 40 (aa, mm, w140, w999 and zz, in byte order), then counts 39 down to
    // 15 fill the other 25 of the 30 bars.
    const QStringList bars = barsOf(openChart().TopWordsChart);
    QCOMPARE(bars.size(), 30);
    QCOMPARE(bars.mid(0, 6), QStringList({"aa=40", "mm=40", "w140=40", "w999=40", "zz=40", "w139=39"}));
    QCOMPARE(bars.last(), QStringLiteral("w115=15"));
    const QStringList points = pointsOf(m_form->chartWindow()->RankChart);
    // The five words at 40 make one step, from rank 1 to rank 5; rank 6 is the first word at 39.
    QCOMPARE(points.mid(0, 3), QStringList({"1:40", "5:40", "6:39"}));
    // That is two points for the tie at 40, plus one point each for the 39 distinct counts from 39
    // down to 1.
    QCOMPARE(points.size(), 2 + 39);
}

void ChartWindowTest::fileChosenFromTheKeyboard()
{
    showRun(true);
    ChartWindow &chart = openChart();
    QVERIFY(QTest::qWaitForWindowActive(&chart));
    chart.FileChoice->setFocus(Qt::TabFocusReason);
    // Down moves from "All files" at index 0 to the first file, and the charts follow the choice
    // at once.
    QTest::keyClick(chart.FileChoice, Qt::Key_Down);
    QCOMPARE(chart.FileChoice->currentText(), QStringLiteral("/docs/lead.pdf"));
    // Only lead.pdf's rows are shown, and the title names the file.
    QCOMPARE(barsOf(chart.TopWordsChart), QStringList({"the=8", "lead=5", "ore=2", "a=1"}));
    QCOMPARE(chart.TopWordsChart->chart()->title(), QStringLiteral("The most frequent words in /docs/lead.pdf"));
    QTest::keyClick(chart.FileChoice, Qt::Key_Up);
    // Back on "All files", the counts are summed again (the=8+4) and the title loses the file
    // name.
    QCOMPARE(barsOf(chart.TopWordsChart).first(), QStringLiteral("the=12"));
    QCOMPARE(chart.TopWordsChart->chart()->title(), QStringLiteral("The most frequent words"));
    // Opening it again starts from all files.
    QTest::keyClick(chart.FileChoice, Qt::Key_Down);
    // Showing the chart again resets the choice to "All files", whatever was picked before.
    m_form->ShowChart();
    QCOMPARE(chart.FileChoice->currentIndex(), 0);
}

void ChartWindowTest::saveWritesSvgAndPng()
{
    showRun(false);
    ChartWindow &chart = openChart();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    const QString svg = m_folder.filePath(QStringLiteral("top.svg"));
    // The scripted interaction answers the next save prompt with this path, so no real dialog
    // opens.
    m_ui->queueSaveFileName(svg);
    chart.SaveButton->click();
    // The prompt's recorded caption holds the file-type filters, with SVG first.
    QCOMPARE(m_ui->prompts(Kind::SaveFile).first().caption,
             QStringLiteral("SVG Images (*.svg);;PNG Images (*.png);;All Files (*.*)"));
    QCOMPARE(m_ui->messageTexts(), QStringList{QStringLiteral("Done.")});
    const QString drawn = QString::fromUtf8(ReadBytes(svg));
    QVERIFY2(drawn.contains(QLatin1String("<svg")), qPrintable(drawn.left(200)));
    QVERIFY(drawn.contains(QLatin1String("<title>The most frequent words</title>")));
    // The bars' names and counts are text in the drawing.
    for (const char *text : {">the<", ">ore<", ">lead<", ">is<", ">12<", ">Count<"})
        QVERIFY2(drawn.contains(QLatin1String(text)), text);
    // A count stands beyond its bar, on the white background: it is not drawn white.
    const QRegularExpressionMatch count =
        QRegularExpression(QStringLiteral("<text fill=\"(#\\w+)\"[^>]*>12<")).match(drawn);
    QVERIFY(count.hasMatch());
    QVERIFY2(count.captured(1) != QLatin1String("#ffffff"), qPrintable(count.captured(1)));

    // PNG: the chart shown, at the size shown, the words per file this time.
    chart.Charts->setCurrentIndex(2);
    const QString png = m_folder.filePath(QStringLiteral("files.png"));
    m_ui->clearRecords();
    m_ui->queueSaveFileName(png);
    chart.Save();
    QCOMPARE(m_ui->messageTexts(), QStringList{QStringLiteral("Done.")});
    // The saved file must start with the standard PNG signature.
    QVERIFY(ReadBytes(png).startsWith("\x89PNG\r\n\x1a\n"));
    const QImage image(png);
    // The image has the pixel size of the chart as it is shown.
    QCOMPARE(image.size(), chart.FilesChart->chart()->size().toSize());
    QVERIFY(image.width() > 300);
    QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));
    bool drawnOn = false;
    // Scanning every third pixel for one that is not white shows the chart was actually drawn, not
    // left blank.
    for (int y = 0; y < image.height() && !drawnOn; y += 3)
        for (int x = 0; x < image.width() && !drawnOn; x += 3)
            drawnOn = image.pixelColor(x, y) != QColor(Qt::white);
    QVERIFY(drawnOn);

    // An existing file is replaced only after a Yes; one that cannot be written is told.
    m_ui->clearRecords();
    m_ui->queueSaveFileName(png);
    // Answering No to replacing the existing file writes nothing and shows no message.
    m_ui->queueYesNo(false);
    chart.Save();
    QVERIFY(m_ui->messageTexts().isEmpty());
    // The folder "no folder" does not exist, so writing there fails.
    const QString nowhere = m_folder.filePath(QStringLiteral("no folder/chart.svg"));
    m_ui->queueSaveFileName(nowhere);
    chart.Save();
    // The failure message names the path, followed by two carriage returns before the rest of the
    // message.
    QVERIFY2(m_ui->messageTexts().value(0).startsWith(QStringLiteral("The chart could not be saved to ") + nowhere
                                                      + QStringLiteral(".\r\r")),
             qPrintable(m_ui->messageTexts().value(0)));
    QVERIFY(!QFile::exists(nowhere));
}

void ChartWindowTest::escapeAndBackCloseIt()
{
    showRun(true);
    ChartWindow &chart = openChart();
    QVERIFY(QTest::qWaitForWindowActive(&chart));
    // Escape pressed inside the tab widget hides the chart window but leaves the results form
    // open.
    QTest::keyClick(chart.Charts, Qt::Key_Escape);
    QVERIFY(!chart.isVisible());
    QVERIFY(m_form->isVisible());

    m_form->ShowChart();
    QVERIFY(chart.isVisible());
    // Back hides the chart window along with the results form and brings the main window back.
    m_form->dispatchCommand(BackCommand);
    QVERIFY(!chart.isVisible());
    QVERIFY(m_main->isVisible());
}

QTEST_MAIN(ChartWindowTest)
#include "ChartWindowTest.moc"
