// A real run, per file and with a filter, drawn by the results window's Chart command, and the
// Files link of a run whose files held empty pages.

#include "Form1Fixture.h"

#include "TestFiles.h"
#include "TestPdf.h"
#include "app/WordOptions.h"
#include "results/ChartWindow.h"
#include "results/LinkLabel.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {

// A chart's bars, from the top: "name=value".
QStringList barsOf(const QChartView *view)
{
    QStringList bars;
    const auto series = view->chart()->series();
    auto *barSeries = series.size() == 1 ? qobject_cast<QHorizontalBarSeries *>(series.first()) : nullptr;
    const auto axes = view->chart()->axes(Qt::Vertical);
    auto *names = axes.size() == 1 ? qobject_cast<QBarCategoryAxis *>(axes.first()) : nullptr;
    if (!barSeries || !names)
        return {QStringLiteral("no bars")};
    const QBarSet *set = barSeries->barSets().first();
    for (int i = set->count() - 1; i >= 0; --i)
        bars << QStringLiteral("%1=%2").arg(names->at(i)).arg(set->at(i));
    return bars;
}

} // namespace

class ChartFromRunTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void chartsOfAFilteredRunPerFile();

private:
    QTemporaryDir m_pdfs;
    QString m_lead;
    QString m_scan;
};

void ChartFromRunTest::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("TALLIVORN_CONVERTER"))
        QSKIP("TALLIVORN_CONVERTER is set when the tests run through CTest");
    m_lead = m_pdfs.filePath("lead.pdf");
    m_scan = m_pdfs.filePath("scan.pdf");
    QVERIFY(WriteTextPdf(m_lead, {{QStringLiteral("lead ore lead is a lead metal")}, {QStringLiteral("the ore")}}));
    // Pages 2 and 3 are scans without text.
    QVERIFY(WriteTextPdf(m_scan, {{QStringLiteral("the lead the ore the")}, {}, {QStringLiteral("x")}}, {1, 2}));
}

void ChartFromRunTest::chartsOfAFilteredRunPerFile()
{
    Form1Fixture fixture;
    fixture.store("MinLength", "3");
    ScriptedInteraction &ui = fixture.interaction();
    Form1 &form = fixture.startShown();
    Form2 &results = fixture.results();
    form.Option2->click();
    form.appendFiles({m_lead, m_scan});
    form.Start();
    QVERIFY(results.isVisible());

    // The Files link: two files, five pages, two of them without text; all of it is told.
    const QString whole = QStringLiteral("Files: 2, pages: 5; 2 pages without text");
    QCOMPARE(results.Label5->accessibleName(), whole);
    QCOMPARE(results.Label5->toolTip(), whole);
    QVERIFY(results.Label5->heightForWidth(results.Label5->width()) <= results.Label5->height());

    results.commandAction(ChartCommand)->trigger();
    ChartWindow *chart = results.chartWindow();
    QVERIFY(chart && chart->isVisible());
    QCOMPARE(chart->FileChoice->count(), 3);
    // All files, without the words shorter than three letters ("is", "a").
    QCOMPARE(barsOf(chart->TopWordsChart), QStringList({"lead=4", "the=4", "ore=3", "metal=1"}));
    chart->showFile(m_scan);
    QCOMPARE(barsOf(chart->TopWordsChart), QStringList({"the=3", "lead=1", "ore=1"}));
    const auto *line = qobject_cast<QLineSeries *>(chart->RankChart->chart()->series().value(0));
    QVERIFY(line);
    QCOMPARE(line->points(), QList<QPointF>({{1, 3}, {2, 1}, {3, 1}}));
    // Every word of each file, as the Files window counts them.
    QCOMPARE(barsOf(chart->FilesChart), QStringList({"1. lead.pdf=9", "2. scan.pdf=5"}));

    const QString svg = m_pdfs.filePath("words.svg");
    ui.queueSaveFileName(svg);
    chart->Charts->setCurrentIndex(0);
    chart->SaveButton->click();
    const QString drawn = QString::fromUtf8(ReadBytes(svg));
    for (const char *word : {">the<", ">lead<", ">ore<"})
        QVERIFY2(drawn.contains(QLatin1String(word)), word);
    QVERIFY(!drawn.contains(QLatin1String(">metal<"))); // of the other file
}

QTEST_MAIN(ChartFromRunTest)
#include "ChartFromRunTest.moc"
