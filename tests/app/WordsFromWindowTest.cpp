// Words in every language and the table's filters, from the Options tab through a real run
// to the results window and its saves.

#include "Form1Fixture.h"

#include "TestFiles.h"
#include "TestPdf.h"
#include "app/WordOptions.h"
#include "counting/ResultTable.h"
#include "results/ResultsModel.h"
#include "results/ResultsView.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using Kind = ScriptedInteraction::Kind;

namespace {

// Each row of the results table as "tag|word|count", or "word|count" in the combined layout.
QStringList Rows(const ResultTable &table)
{
    QStringList rows;
    for (qsizetype row = 0; row < table.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < int(table.columns().size()); ++column)
            cells << table.cell(row, column);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The rows as the clipboard gets them: each cell padded to its column's longest, then a tab.
QString ClipboardText(const QStringList &rows)
{
    QList<QStringList> cells;
    QList<qsizetype> widths;
    for (const QString &row : rows) {
        cells << row.split(QLatin1Char('|'));
        widths.resize(cells.back().size());
        for (qsizetype c = 0; c < cells.back().size(); ++c)
            widths[c] = std::max(widths[c], cells.back()[c].size());
    }
    QString text;
    for (const QStringList &row : cells) {
        for (qsizetype c = 0; c < row.size(); ++c)
            text += row[c].leftJustified(widths[c]) + QLatin1Char('\t');
        text += QStringLiteral("\r\n");
    }
    return text;
}

} // namespace

class WordsFromWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyLanguageReachesTheTableAndEverySave();
    void leaveOutShapesTheTableOnly();
    void aBadStopListStopsTheRunBeforeItStarts();

private:
    QTemporaryDir m_pdfs;
    QString m_cafe;
    QString m_chinese;
};

void WordsFromWindowTest::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("TALLIVORN_CONVERTER"))
        QSKIP("TALLIVORN_CONVERTER is set when the tests run through CTest");
    m_cafe = m_pdfs.filePath("cafe.pdf");
    m_chinese = m_pdfs.filePath("chinese.pdf");
    QVERIFY(WriteTextPdf(m_cafe, {{QStringLiteral("Caf\u00e9 na\u00efve caf\u00e9")}}));
    QVERIFY(WriteChinesePdf(m_chinese, QStringLiteral("\u53d7\u6b22\u8fce\u7684\u4e1c\u4eac\u90fd")));
}

// An accented and a Chinese word, per file: the table, the per-file report, the text file,
// the clipboard and the .xlsx workbook all carry them as they are.
void WordsFromWindowTest::everyLanguageReachesTheTableAndEverySave()
{
    Form1Fixture fixture;
    fixture.store("Unicode", "1");
    ScriptedInteraction &ui = fixture.interaction();
    Form1 &form = fixture.startShown();
    Form2 &results = fixture.results();
    form.Option2->click();
    form.appendFiles({m_cafe, m_chinese});
    form.Start();
    QVERIFY(results.isVisible());

    const QStringList expected{m_cafe + "|na\u00efve|1",
                               m_cafe + "|caf\u00e9|2",
                               m_chinese + "|\u4e1c|1",
                               m_chinese + "|\u4eac\u90fd|1",
                               m_chinese + "|\u53d7\u6b22\u8fce|1",
                               m_chinese + "|\u7684|1"};
    QCOMPARE(Rows(results.table()), expected);
    QCOMPARE(results.Label1->text(), QStringLiteral(" Word count: 7"));
    QCOMPARE(results.filesReport().files().size(), std::size_t(2));
    QCOMPARE(results.filesReport().files()[0].totals.words, 3u);
    QCOMPARE(results.filesReport().files()[1].totals.words, 4u);
    QVERIFY(results.Label6->isHidden()); // no filter

    results.ListView1->tickAllAction()->trigger();
    const QString text = fixture.path("words.txt");
    ui.queueSaveFileName(text);
    results.dispatchCommand(1000);
    const QString saved = QString::fromUtf8(ReadBytes(text));
    for (const QString &row : expected) {
        const QStringList cells = row.split(QLatin1Char('|'));
        QVERIFY2(saved.contains(cells[1] + QLatin1Char(' ')) || saved.contains(cells[1] + QLatin1Char('\t')),
                 qPrintable(saved));
    }

    results.dispatchCommand(1002);
    QCOMPARE(ui.clipboardText(), ClipboardText(expected));

    // The tests name no office: the export offers the workbook instead.
    const QString workbook = fixture.path("words.xlsx");
    ui.queueYesNo(true);
    ui.queueSaveFileName(workbook);
    results.dispatchCommand(1001);
    const QString strings = ZipPart(workbook, QStringLiteral("xl/sharedStrings.xml"))
                            + ZipPart(workbook, QStringLiteral("xl/worksheets/sheet1.xml"));
    for (const QString &word : {QStringLiteral("caf\u00e9"), QStringLiteral("\u53d7\u6b22\u8fce")})
        QVERIFY2(strings.contains(QLatin1Char('>') + word + QLatin1Char('<')), qPrintable(strings));
}

// A stop list cleaned in the mode of the run and a minimum length leave rows out of the table;
// the totals still count every word, and the window says what was left out.
void WordsFromWindowTest::leaveOutShapesTheTableOnly()
{
    Form1Fixture fixture;
    const QString list = fixture.path("stop.txt");
    QVERIFY(WriteBytes(list, "# mine\nCAF\xC3\x89\n"));
    fixture.store("Unicode", "1");
    fixture.store("StopList", list);
    fixture.store("MinLength", "2");
    Form1 &form = fixture.startShown();
    Form2 &results = fixture.results();
    form.appendFiles({m_cafe, m_chinese});
    form.Start();
    QVERIFY(results.isVisible());
    QCOMPARE(Rows(results.table()), (QStringList{"na\u00efve|1", "\u4eac\u90fd|1", "\u53d7\u6b22\u8fce|1"}));
    QCOMPARE(results.Label1->text(), QStringLiteral(" Word count: 7"));
    QVERIFY(!results.Label6->isHidden());
    // The frame has room for the short form only; the whole note is the tooltip.
    QCOMPARE(results.Label6->text(), QStringLiteral("Filter on: 3 words left out"));
    QCOMPARE(results.Label6->toolTip(), QStringLiteral("Filter on: 3 distinct words, 4 occurrences left out"));

    // Every word left out: the totals are still shown, and the note says so.
    results.dispatchCommand(1004);
    QCOMPARE(results.rowCount(), 0);
    form.wordOptions->Spin1->setValue(10);
    form.Start();
    QVERIFY(results.isVisible());
    QCOMPARE(results.table().rowCount(), 0);
    QCOMPARE(results.Label6->toolTip(), QStringLiteral("Filter on: 6 distinct words, 7 occurrences left out"));

    // Without filters the note goes.
    results.dispatchCommand(1004);
    form.wordOptions->Spin1->setValue(1);
    form.wordOptions->Command2->click();
    form.Start();
    QCOMPARE(results.table().rowCount(), 6);
    QVERIFY(results.Label6->isHidden());
}

void WordsFromWindowTest::aBadStopListStopsTheRunBeforeItStarts()
{
    Form1Fixture fixture;
    const QString list = fixture.path("latin1.txt");
    QVERIFY(WriteBytes(list, "the\ncaf\xE9\n"));
    fixture.store("StopList", list);
    ScriptedInteraction &ui = fixture.interaction();
    Form1 &form = fixture.startShown();
    form.appendFiles({m_cafe});
    form.Start();
    QCOMPARE(ui.messageTexts(), QStringList{list + QStringLiteral(": line 2 is not UTF-8")});
    QCOMPARE(ui.prompts(Kind::Message).first().icon, UserInteraction::Icon::Warning);
    QVERIFY(!fixture.results().isVisible());
    QVERIFY(form.isVisible());
}

QTEST_MAIN(WordsFromWindowTest)
#include "WordsFromWindowTest.moc"
