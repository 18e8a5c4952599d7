/*
 * Checks, through the window fixture, the optional Files and Per million columns of the results
 * table. It covers switching them from the table's context menu and keeping the choice in
 * settings, so that a reopened window shows it. It also covers writing them into the text,
 * clipboard and workbook saves only when they are on, and the values they hold for combined and
 * per-file rows. init deletes the settings file and opens fresh windows, and cleanup closes them,
 * so a choice made in one test never reaches the next.
 */
#include "Form2Fixture.h"
#include "ScriptedInteraction.h"
#include "results/ResultColumnsMenu.h"
#include "results/ResultsModel.h"
#include "results/ResultsView.h"
#include "widgets/Twips.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QSettings>
#include <QTest>

namespace {

// Column titles with widths in twips; the per-file layout adds a leading Filename column.
const std::vector<ResultColumn> combinedColumns = {{QStringLiteral("Words"), 6300}, {QStringLiteral("Count"), 1000}};
const std::vector<ResultColumn> perFileColumns = {
    {QStringLiteral("Filename"), 5000}, {QStringLiteral("Words"), 1500}, {QStringLiteral("Count"), 1000}};

// Collects the horizontal header titles in column order, so one comparison checks the whole
// visible layout.
QStringList headers(const ResultsModel &model)
{
    QStringList titles;
    for (int c = 0; c < model.columnCount(); ++c)
        titles << model.headerData(c, Qt::Horizontal).toString();
    return titles;
}

} // namespace

// The optional columns "Files" and "Per million" of the results window: its context menu
// "Columns", the settings that keep them, and the saves that carry them.
class ResultColumnsTest : public QObject, protected Form2Fixture
{
    Q_OBJECT

private slots:
    void init()
    {
        // Every test starts from the default columns.
        QFile::remove(m_folder.filePath(QStringLiteral("Orvandel.ini")));
        // Opening after the removal makes the windows read settings that hold no stored column
        // choice.
        openWindows();
    }
    void cleanup() { closeWindows(); }
    void columnsMenuSwitchesThemAndTheSettingsKeepThem();
    void savesCarryThemOnlyWhenOn_data();
    void savesCarryThemOnlyWhenOn();
    void perFileRowsAreOneFilesAndTheFilterLeavesTheDivisor();

private:
    // "x" once, "a" 7 times in 1 file, "abc" 12 times in 2; the filter may leave out the words
    // of one letter.
    void fillCombined(bool filterShortWords = false);
    QSettings &settings() { return m_ui->settings(); }
};

// Builds the three-row combined table. The first totals value, 20, is the Per million divisor:
// "abc" gives 12 / 20 × 1,000,000 = 600000.00 and "x" gives 1 / 20 × 1,000,000 = 50000.00. With
// the filter on, only "abc" is long enough to stay.
void ResultColumnsTest::fillCombined(bool filterShortWords)
{
    if (filterShortWords) {
        WordFilterChoice choice;
        choice.minLength = 2;
        m_form->setWordFilter(BuildWordFilter(choice, CountOptions()).filter);
    }
    m_form->resetTable(combinedColumns);
    m_form->appendRows({}, {WordCount{"x", 1, 1}, WordCount{"a", 7, 1}, WordCount{"abc", 12, 2}});
    m_form->setTotals({20, 3, 30, 25});
    m_form->showResults();
}

void ResultColumnsTest::columnsMenuSwitchesThemAndTheSettingsKeepThem()
{
    ResultColumnsMenu &menu = m_form->columnsMenu();
    // In the table's context menu, after the ticks, off at first.
    const QList<QAction *> actions = m_form->ListView1->actions();
    // The Columns submenu is the table view's last action, so it follows every other context-menu
    // entry.
    QCOMPARE(actions.last(), menu.menu()->menuAction());
    QCOMPARE(actions.last()->text(), QStringLiteral("Columns"));
    QCOMPARE(menu.filesAction()->text(), QStringLiteral("Files"));
    QCOMPARE(menu.perMillionAction()->text(), QStringLiteral("Per million"));
    QVERIFY(menu.filesAction()->isCheckable() && !menu.filesAction()->isChecked());
    QVERIFY(menu.perMillionAction()->isCheckable() && !menu.perMillionAction()->isChecked());

    // The tester watches the model through the column insertions and removals below and fails the
    // test on any inconsistent signal or index.
    QAbstractItemModelTester tester(&m_form->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    fillCombined();
    // Row 2 ("abc") is ticked before the columns change, so the ticks check further down shows
    // that adding columns leaves row ticks alone.
    m_form->model().setTicked(2, true);
    QCOMPARE(headers(m_form->model()), (QStringList{"Words", "Count"}));

    // Per million is switched on first, yet Files comes first in the headers: the optional columns
    // keep a fixed order whatever order they are switched on in.
    menu.perMillionAction()->trigger();
    menu.filesAction()->trigger();
    QCOMPARE(headers(m_form->model()), (QStringList{"Words", "Count", "Files", "Per million"}));
    // Row 2 is "abc", found in 2 files and counted 12 times out of 20 words: 12 / 20 × 1,000,000 =
    // 600000.00.
    QCOMPARE(m_form->model().data(m_form->model().index(2, 2)).toString(), QStringLiteral("2"));
    QCOMPARE(m_form->model().data(m_form->model().index(2, 3)).toString(), QStringLiteral("600000.00"));
    // A newly shown Files column gets 800 twips, while Words keeps the 6300 it was reset to.
    QCOMPARE(m_form->ListView1->horizontalHeader()->sectionSize(2), PixelsFromTwips(800));
    QCOMPARE(m_form->ListView1->horizontalHeader()->sectionSize(0), PixelsFromTwips(6300)); // kept
    QCOMPARE(m_form->model().ticks(), (std::vector<bool>{false, false, true}));
    // Each switch reaches settings at once, as "1" or "0", not only when the window closes.
    QCOMPARE(settings().value("Tallivorn/FilesColumn").toString(), QStringLiteral("1"));
    QCOMPARE(settings().value("Tallivorn/PerMillionColumn").toString(), QStringLiteral("1"));

    // Switching Files off removes only its column, and Per million moves to index 2.
    menu.filesAction()->trigger();
    QCOMPARE(headers(m_form->model()), (QStringList{"Words", "Count", "Per million"}));
    QCOMPARE(settings().value("Tallivorn/FilesColumn").toString(), QStringLiteral("0"));

    // The next window (the next start of the program) shows what was chosen, run after run.
    closeWindows();
    // The new window reads the stored choice back: Files off, Per million on.
    openWindows();
    QVERIFY(!m_form->columnsMenu().filesAction()->isChecked());
    QVERIFY(m_form->columnsMenu().perMillionAction()->isChecked());
    fillCombined();
    QCOMPARE(headers(m_form->model()), (QStringList{"Words", "Count", "Per million"}));
    // Per million is 1300 twips wide when it is the only optional column.
    QCOMPARE(m_form->ListView1->horizontalHeader()->sectionSize(2), PixelsFromTwips(1300));
    // Going back and filling again must keep the chosen columns rather than fall back to the
    // defaults.
    m_form->Back();
    fillCombined();
    QCOMPARE(headers(m_form->model()), (QStringList{"Words", "Count", "Per million"}));
}

void ResultColumnsTest::savesCarryThemOnlyWhenOn_data()
{
    QTest::addColumn<bool>("files");
    QTest::addColumn<bool>("perMillion");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("sheetValue"); // in the .xlsx sheet, where the columns are on

    // Only the ticked rows "x" and "abc" are saved. The file pads each column to its widest entry,
    // title included ("Words" makes "x" five wide). The clipboard has no header row and pads only
    // to the widest value ("abc" makes "x" three wide).
    QTest::newRow("off, the usual layout")
        << false << false << QByteArray("Words\tCount\t\r\nx    \t1    \t\r\nabc  \t12   \t\r\n\r\n")
        << QStringLiteral("x  \t1 \t\r\nabc\t12\t\r\n") << QString();
    // The sheet holds the number 600000 without the two decimals that the text shows.
    QTest::newRow("both") << true << true
                          << QByteArray(
                                 "Words\tCount\tFiles\tPer million\t\r\n"
                                 "x    \t1    \t1    \t50000.00   \t\r\n"
                                 "abc  \t12   \t2    \t600000.00  \t\r\n\r\n")
                          << QStringLiteral("x  \t1 \t1\t50000.00 \t\r\nabc\t12\t2\t600000.00\t\r\n")
                          << QStringLiteral("<v>600000</v>");
    // With Files off, Per million takes the third column, and the sheet check finds the "x" row's
    // 50000.
    QTest::newRow("per million only") << false << true
                                      << QByteArray(
                                             "Words\tCount\tPer million\t\r\n"
                                             "x    \t1    \t50000.00   \t\r\n"
                                             "abc  \t12   \t600000.00  \t\r\n\r\n")
                                      << QStringLiteral("x  \t1 \t50000.00 \t\r\nabc\t12\t600000.00\t\r\n")
                                      << QStringLiteral("<v>50000</v>");
}

void ResultColumnsTest::savesCarryThemOnlyWhenOn()
{
    QFETCH(bool, files);
    QFETCH(bool, perMillion);
    QFETCH(QByteArray, file);
    QFETCH(QString, clipboard);
    QFETCH(QString, sheetValue);
    // The switches are set straight through the actions' checked state, before any row exists.
    m_form->columnsMenu().filesAction()->setChecked(files);
    m_form->columnsMenu().perMillionAction()->setChecked(perMillion);
    fillCombined();
    // Ticks "x" and "abc"; every save carries only ticked rows.
    m_form->model().setTicked(0, true);
    m_form->model().setTicked(2, true);

    // New files for every row, so that no save asks to replace one.
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    const QString path = m_folder.filePath(name + QStringLiteral(".txt"));
    m_ui->queueSaveFileName(path);
    m_form->SaveResults();
    QCOMPARE(ReadBytes(path), file);

    m_form->SaveClipboard();
    QCOMPARE(m_ui->clipboardText(), clipboard);

    // The tests' environment names no office: the workbook is written instead.
    const QString workbook = m_folder.filePath(name + QStringLiteral(".xlsx"));
    // Answers yes to the offer of a workbook file, then supplies its name.
    m_ui->queueYesNo(true);
    m_ui->queueSaveFileName(workbook);
    m_form->SaveExcel();
    // Reads the first worksheet's XML out of the .xlsx archive.
    const QString sheet = ZipPart(workbook, QStringLiteral("xl/worksheets/sheet1.xml"));
    // Two fixed columns plus one for each switch that is on, so 2 to 4.
    const int columns = 2 + int(files) + int(perMillion);
    // The header row reaches the last column and no further.
    const auto headerCell = [](int column) {
        // Builds the reference attribute of a row-1 cell, with the column letter counted from A:
        // column 3 gives r="D1".
        return QStringLiteral("r=\"") + QChar(u'A' + column) + QStringLiteral("1\"");
    };
    // The last expected column must be present and the next one absent, so no header of a
    // switched-off column is written.
    QVERIFY2(sheet.contains(headerCell(columns - 1)), qPrintable(sheet));
    QVERIFY2(!sheet.contains(headerCell(columns)), qPrintable(sheet));
    if (!sheetValue.isEmpty())
        QVERIFY2(sheet.contains(sheetValue), qPrintable(sheet));
}

void ResultColumnsTest::perFileRowsAreOneFilesAndTheFilterLeavesTheDivisor()
{
    m_form->columnsMenu().filesAction()->setChecked(true);
    m_form->columnsMenu().perMillionAction()->setChecked(true);
    // The combined table leaves out "x" and "a", but divides by all 20 words, as the totals
    // show them.
    fillCombined(true);
    // Only "abc" survives the filter, yet its Per million stays 12 / 20 × 1,000,000 = 600000.00,
    // because the divisor is the totals' word count, not the sum of the shown rows.
    QCOMPARE(m_form->model().rowCount(), 1);
    QCOMPARE(m_form->table().cell(0, 2), QStringLiteral("2"));
    QCOMPARE(m_form->table().cell(0, 3), QStringLiteral("600000.00"));

    m_form->Back();
    m_form->resetTable(perFileColumns);
    m_form->appendRows(QStringLiteral("a.pdf"), {WordCount{"x", 1}, WordCount{"ab", 3}});
    m_form->appendRows(QStringLiteral("b.pdf"), {WordCount{"ab", 1}});
    // These totals are not the per-file divisor: 5 words would give 600000.00 for "ab", not the
    // values checked below.
    m_form->setTotals({5, 2, 10, 8});
    QCOMPARE(headers(m_form->model()), (QStringList{"Filename", "Words", "Count", "Files", "Per million"}));
    QCOMPARE(m_form->model().rowCount(), 2);
    // Each per-file row counts one file. In a.pdf, "x" is filtered out but still counts in the
    // divisor: 3 / (1 + 3) × 1,000,000 = 750000.00. b.pdf holds 1 word, so 1 / 1 gives 1000000.00.
    QCOMPARE(m_form->table().cell(0, 3), QStringLiteral("1"));
    QCOMPARE(m_form->table().cell(0, 4), QStringLiteral("750000.00"));
    QCOMPARE(m_form->table().cell(1, 0), QStringLiteral("b.pdf"));
    QCOMPARE(m_form->table().cell(1, 4), QStringLiteral("1000000.00"));
}

QTEST_MAIN(ResultColumnsTest)
#include "ResultColumnsTest.moc"
