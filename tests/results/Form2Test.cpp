/*
 * Drives the results window through the fixture's scripted seam. Each test fills the table the way
 * a run does (resetTable with column widths in twips, appendRows, setTotals, showResults) and then
 * triggers commands by numeric id, through actions or by direct calls. The seam hands out queued
 * save-file names and yes/no answers in turn and records every prompt, message and clipboard
 * write. A save with no queued name therefore behaves like a cancelled dialog. Saved files go to
 * the fixture's temporary folder and are read back byte for byte.
 */
#include "Form2Fixture.h"
#include "ScriptedInteraction.h"
#include "results/ResultsModel.h"
#include "results/ResultsView.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using Kind = ScriptedInteraction::Kind;

namespace {

// The widths are in twips; the view divides them by 15, so 6300 and 1000 become sections of 420
// and 67 pixels.
const std::vector<ResultColumn> combinedColumns = {{QStringLiteral("Words"), 6300}, {QStringLiteral("Count"), 1000}};
// The per-file layout puts the file name first, which moves the words to the second column.
const std::vector<ResultColumn> perFileColumns = {
    {QStringLiteral("Filename"), 5000}, {QStringLiteral("Words"), 1500}, {QStringLiteral("Count"), 1000}};

} // namespace

// The results window on a scripted seam, with a stand-in main window.
class Form2Test : public QObject, protected Form2Fixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void hiddenUntilResultsAreShown();
    void columnsFollowTheRunsLayout();
    void toolbarCommands();
    void layout_data();
    void layout();
    void backEmptiesTheTableAndShowsTheMainWindow();
    void closingEndsTheProgram();
    void ticking();
    void saveAsksAndWrites();
    void saveReportsAFileItCannotWrite();
    void clipboard();
    void excelWithoutOfficeEndsInWorkbook();
    void commandsWaitWhileASaveRuns();

private:
    // A run's worth of results: "abc" 12 times and "a" 7 times.
    void fillTwoRows();
};

void Form2Test::init()
{
    openWindows();
}

void Form2Test::cleanup()
{
    closeWindows();
    // No test may leave an override cursor behind, including those whose save fails partway.
    QVERIFY(!QApplication::overrideCursor());
}

void Form2Test::fillTwoRows()
{
    m_form->resetTable(combinedColumns);
    m_form->appendRows({}, {WordCount{"abc", 12}, WordCount{"a", 7}});
    // The totals go in the order words, lines, characters with spaces, characters without, so
    // Label1 shows 19.
    m_form->setTotals({19, 3, 30, 25});
    m_form->showResults();
}

void Form2Test::excelWithoutOfficeEndsInWorkbook()
{
    // The tests' environment names no office: the button offers the .xlsx file instead.
    fillTwoRows();
    // Only row 1 ("a") is ticked, so the export must leave out the row for "abc".
    m_form->model().setTicked(1, true);
    const QString path = m_folder.filePath(QStringLiteral("words.xlsx"));
    // The Yes answers the single question that accepts the workbook in place of an office program.
    m_ui->queueYesNo(true);
    m_ui->queueSaveFileName(path);
    m_form->commandAction(1001)->trigger();
    QCOMPARE(m_ui->prompts(Kind::Question).size(), 1);
    QCOMPARE(m_ui->prompts(Kind::SaveFile).first().caption, QStringLiteral("Excel Workbook (*.xlsx)"));
    QCOMPARE(m_ui->messageTexts(), QStringList{QStringLiteral("Done.")});
    // After the export the busy state is over and Back is enabled again.
    QVERIFY(!m_form->isSaving());
    QVERIFY(m_form->commandAction(1004)->isEnabled());

    const QString sheet = ZipPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    // Row 2 (the unticked "abc") stays empty; row 3 holds "a" and the number 7.
    QVERIFY2(!sheet.contains(QStringLiteral("r=\"A2\"")), qPrintable(sheet));
    // B3 may come with a style attribute or as a plain value, so either form passes.
    QVERIFY2(sheet.contains(QStringLiteral("<c r=\"B3\" s=\""))
                 || sheet.contains(QStringLiteral("<c r=\"B3\"><v>7</v>")),
             qPrintable(sheet));
    QVERIFY2(sheet.contains(QStringLiteral("<v>7</v>")), qPrintable(sheet));
}

void Form2Test::hiddenUntilResultsAreShown()
{
    QVERIFY(!m_form->isLoaded());
    // Before any run Label1 keeps its design caption, spelled differently from the one setTotals
    // writes.
    QCOMPARE(m_form->Label1->text(), QStringLiteral(" Word Count: "));
    m_form->resetTable(combinedColumns);
    QVERIFY(m_form->isLoaded()); // the first use loads the window, still hidden
    QVERIFY(!m_form->isVisible());
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Tallivorn"));
    QCOMPARE(m_form->Frame1->title(), QStringLiteral("Word - Line - Character Counts"));

    m_form->setTotals({1234, 5, 67, 8});
    QCOMPARE(m_form->Label1->text(), QStringLiteral(" Word count: 1234"));
    QCOMPARE(m_form->Label2->text(), QStringLiteral(" Line Count: 5"));
    QCOMPARE(m_form->Label3->text(), QStringLiteral(" Character Count With Spaces: 67"));
    QCOMPARE(m_form->Label4->text(), QStringLiteral(" Character Count Without Spaces: 8"));
    QVERIFY(m_form->Label4->width() >= m_form->Label4->sizeHint().width()); // labels grow with their text

    m_form->appendRows({}, {WordCount{"abc", 1}});
    m_form->showResults();
    QVERIFY(m_form->isVisible());
    // showResults hides the main window, and no row starts ticked.
    QVERIFY(!m_main->isVisible());
    QCOMPARE(m_form->model().tickedCount(), 0);
}

void Form2Test::columnsFollowTheRunsLayout()
{
    ResultsModel &model = m_form->model();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QHeaderView *header = m_form->ListView1->horizontalHeader();

    m_form->resetTable(combinedColumns);
    m_form->appendRows({}, {WordCount{"abc", 12}, WordCount{"a", 7}});
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Words"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Count"));
    // 6300 / 15 = 420, and 1000 / 15 ≈ 66.7 rounds to 67.
    QCOMPARE(header->sectionSize(0), 420);
    QCOMPARE(header->sectionSize(1), 67);

    m_form->resetTable(perFileColumns);
    m_form->appendRows(QStringLiteral("/x/b.pdf"), {WordCount{"b", 2}});
    m_form->appendRows(QStringLiteral("/x/a.pdf"), {WordCount{"z", 1}, WordCount{"a", 3}});
    QCOMPARE(model.columnCount(), 3);
    // 5000 / 15 ≈ 333 and 1500 / 15 = 100.
    QCOMPARE(header->sectionSize(0), 333);
    QCOMPARE(header->sectionSize(1), 100);
    QCOMPARE(header->sectionSize(2), 67);
    // Run order, never sorted, and only the first column carries the tick box.
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("/x/a.pdf"));
    QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("z"));
    QCOMPARE(model.index(2, 2).data().toString(), QStringLiteral("3"));
    // Only column 0 answers the check-state role, so that is the only column with a tick box.
    QCOMPARE(model.index(2, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    QVERIFY(!model.index(2, 1).data(Qt::CheckStateRole).isValid());
    QVERIFY(!m_form->ListView1->isSortingEnabled());
    QCOMPARE(model.ticks(), std::vector<bool>(3, false));
}

void Form2Test::toolbarCommands()
{
    m_form->resetTable(combinedColumns);
    // resetTable has already built the bar; asking again adds none, as the single QToolBar child
    // shows.
    m_form->CreateStaticBar(); // once only, however often it is asked for
    QCOMPARE(m_form->findChildren<QToolBar *>().size(), 1);
    QToolBar *bar = m_form->toolBar();
    QCOMPARE(bar->objectName(), QStringLiteral("Standard"));
    QCOMPARE(bar->iconSize(), QSize(48, 48));
    QStringList captions;
    QList<int> ids;
    for (const QAction *action : bar->actions()) {
        captions << action->text();
        ids << action->data().toInt();
    }
    QCOMPARE(captions,
             QStringList({"Back", "Save Results", "Save Results As Excel File", "Save Results To Clipboard", "Chart"}));
    // Each action carries its command id as data, in toolbar order: Back 1004, Save 1000, Excel
    // 1001, Clipboard 1002, Chart 1005.
    QCOMPARE(ids, QList<int>({1004, 1000, 1001, 1002, 1005}));
    QVERIFY(m_form->commandAction(1001)->isEnabled());
    // Toolbar buttons take Tab focus, so the keyboard can reach every command.
    QCOMPARE(bar->widgetForAction(m_form->commandAction(1000))->focusPolicy(), Qt::TabFocus);
    QVERIFY(!m_form->menuWidget());

    // Ids 999, 1003 and 1006 match no command. Excel (1001), with no rows at all, prompts nothing
    // either, while Save (1000) below still opens its dialog.
    for (const int id : {999, 1003, 1006, 1001})
        m_form->dispatchCommand(id);
    QVERIFY(m_ui->prompts().isEmpty());
    m_form->commandAction(1000)->trigger();
    QCOMPARE(m_ui->prompts(Kind::SaveFile).size(), 1);
}

void Form2Test::layout_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("listWidth");
    QTest::addColumn<int>("listHeight");
    QTest::addColumn<int>("frameWidth");
    // The list keeps 240 twips of margin across and 2400 down: 8640 - 240 = 8400 and 7305 - 2400 =
    // 4905. The frame takes the list's width.
    QTest::newRow("design") << 8640 << 7305 << 8400 << 4905 << 8400;
    QTest::newRow("wider and taller") << 12000 << 9000 << 11760 << 6600 << 11760;
    // A negative list height is not taken; the frame's width still follows.
    QTest::newRow("2300 high") << 6000 << 2300 << 5760 << 4905 << 5760;
    // 200 - 240 is below zero, so neither the list's width nor the frame's changes.
    QTest::newRow("narrower than the margins") << 200 << 7305 << 8400 << 4905 << 8400;
}

void Form2Test::layout()
{
    QFETCH(int, width);
    QFETCH(int, height);
    // Starting each row from the design size makes a rejected dimension show the design value
    // rather than one left by an earlier row.
    m_form->Layout(8640, 7305);
    m_form->Layout(width, height);
    QFETCH(int, listWidth);
    QFETCH(int, listHeight);
    QFETCH(int, frameWidth);
    const ResultsLayout &layout = m_form->layoutTwips();
    QCOMPARE(layout.listWidth, listWidth);
    QCOMPARE(layout.listHeight, listHeight);
    QCOMPARE(layout.frameWidth, frameWidth);
    // Pixel sizes are the twips divided by 15.
    QCOMPARE(m_form->Frame1->width(), frameWidth / 15);
    QCOMPARE(m_form->ListView1->height(), listHeight / 15);
}

void Form2Test::backEmptiesTheTableAndShowsTheMainWindow()
{
    fillTwoRows();
    QVERIFY(!m_main->isVisible());
    // Every row is ticked before Back, to show that the next run still starts unticked.
    m_form->model().setAllTicked(true);
    m_form->dispatchCommand(1004);
    QVERIFY(m_main->isVisible());
    QVERIFY(!m_form->isVisible());
    // Back empties the rows but keeps the columns and the totals labels.
    QCOMPARE(m_form->rowCount(), 0);
    QCOMPARE(m_form->model().columnCount(), 2); // columns and labels stay
    QCOMPARE(m_form->Label1->text(), QStringLiteral(" Word count: 19"));

    fillTwoRows(); // the next run: shown again, unticked, with the one toolbar
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_form->model().ticks(), std::vector<bool>(2, false));
    QCOMPARE(m_form->findChildren<QToolBar *>().size(), 1);
}

void Form2Test::closingEndsTheProgram()
{
    fillTwoRows();
    QSignalSpy unloaded(m_form.get(), &Form2::unloaded);
    QVERIFY(m_form->close());
    // Closing emits unloaded exactly once and does not bring the main window back.
    QCOMPARE(unloaded.count(), 1);
    QVERIFY(!m_main->isVisible());
}

void Form2Test::ticking()
{
    m_form->resetTable(perFileColumns);
    m_form->appendRows(QStringLiteral("/p.pdf"),
                       {WordCount{"zeta", 1}, WordCount{"beta", 1}, WordCount{"alpha", 2}, WordCount{"bravo", 3}});
    m_form->showResults();
    ResultsModel &model = m_form->model();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    ResultsView *view = m_form->ListView1;
    QSignalSpy headerChanged(&model, &QAbstractItemModel::headerDataChanged);

    // Ticking one of four rows leaves the header's box partly checked.
    QVERIFY(model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(model.ticks(), std::vector<bool>({false, true, false, false}));
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::CheckStateRole).value<Qt::CheckState>(), Qt::PartiallyChecked);

    // Space on a selection of rows 0 and 2 (Ctrl-click) ticks both, a second Space unticks them.
    view->setFocus();
    view->setCurrentIndex(model.index(0, 0));
    // The selection is the current row 0 plus row 2; Space toggles every selected row together.
    view->selectionModel()->select(model.index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(view, Qt::Key_Space);
    QCOMPARE(model.ticks(), std::vector<bool>({true, true, true, false}));
    QTest::keyClick(view, Qt::Key_Space);
    QCOMPARE(model.ticks(), std::vector<bool>({false, true, false, false}));

    // The context menu's actions and the header's tick box tick or untick every row.
    view->tickAllAction()->trigger();
    QCOMPARE(model.ticks(), std::vector<bool>(4, true));
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    view->untickAllAction()->trigger();
    QCOMPARE(model.tickedCount(), 0);
    // The click lands inside section 0's tick box, 6 pixels in and 8 down, and ticks all four rows
    // after the untick above.
    QTest::mouseClick(view->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(view->horizontalHeader()->sectionViewportPosition(0) + 6, 8));
    QCOMPARE(model.tickedCount(), 4);
    // The header signals at least once for each change of its tick state above.
    QVERIFY(headerChanged.count() >= 4);

    // Typing looks in the words, which the per-file layout puts second.
    view->setCurrentIndex(model.index(0, 0));
    // "beta" starts with "b" but not "br", so the search passes over it and stops at "bravo" in
    // row 3.
    view->keyboardSearch(QStringLiteral("br"));
    QCOMPARE(view->currentIndex().row(), 3);
}

void Form2Test::saveAsksAndWrites()
{
    fillTwoRows();
    const QString path = m_folder.filePath(QStringLiteral("words")); // typed without an extension
    // Cancel: nothing asked, nothing written.
    m_form->SaveResults();
    // Only the save dialog appears. With no name queued it counts as cancelled, and nothing is
    // written.
    QCOMPARE(m_ui->prompts().size(), 1);
    QCOMPARE(m_ui->prompts()[0].text, QStringLiteral("Save"));
    QCOMPARE(m_ui->prompts()[0].caption, QStringLiteral("Text Files (*.txt);;All Files (*.*)"));

    // A new file: written without a question; every line ends tab CR LF.
    m_form->model().setTicked(0, true);
    m_ui->clearRecords();
    m_ui->queueSaveFileName(path);
    m_form->SaveResults();
    QCOMPARE(m_ui->messageTexts(), QStringList{QStringLiteral("Done.")});
    QCOMPARE(m_ui->prompts(Kind::Question).size(), 0);
    // Only the ticked "abc" is written. Each cell is padded to its header's five letters and
    // followed by a tab, each line ends in CR LF, and an empty line closes the file.
    QCOMPARE(ReadBytes(path), QByteArray("Words\tCount\t\r\nabc  \t12   \t\r\n\r\n"));

    // The same name again: asked first; No leaves the file as it is.
    m_form->model().setAllTicked(true);
    m_ui->clearRecords();
    m_ui->queueSaveFileName(path);
    m_ui->queueYesNo(false);
    m_form->SaveResults();
    QCOMPARE(m_ui->prompts().size(), 2);
    QCOMPARE(m_ui->prompts()[1].kind, Kind::Question);
    QCOMPARE(m_ui->prompts()[1].text,
             QStringLiteral("Are you sure you wish to overwrite ") + path + QStringLiteral(" ?"));
    QVERIFY(m_ui->prompts()[1].caption.isEmpty());
    QCOMPARE(ReadBytes(path), QByteArray("Words\tCount\t\r\nabc  \t12   \t\r\n\r\n"));

    // Yes replaces it.
    m_ui->queueSaveFileName(path);
    m_ui->queueYesNo(true);
    // Command 1000 goes the same way as SaveResults: dialog, question, write.
    m_form->dispatchCommand(1000);
    QCOMPARE(ReadBytes(path), QByteArray("Words\tCount\t\r\nabc  \t12   \t\r\na    \t7    \t\r\n\r\n"));
    QCOMPARE(m_ui->messageTexts().last(), QStringLiteral("Done."));
    QCOMPARE(m_form->model().ticks(), std::vector<bool>(2, true)); // the table stays as it was
}

void Form2Test::saveReportsAFileItCannotWrite()
{
    fillTwoRows();
    const QString path = m_folder.filePath(QStringLiteral("locked.txt"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    // Yes is queued because the existing file draws the overwrite question. The write then fails
    // and leaves "keep me" in place.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    m_ui->queueSaveFileName(path);
    m_ui->queueYesNo(true);
    m_form->SaveResults();
    QCOMPARE(ReadBytes(path), QByteArray("keep me"));
    const auto messages = m_ui->prompts(Kind::Message);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, QStringLiteral("The results could not be saved to ") + path
                                   + QStringLiteral(".\r\rThe file is read-only."));
    // There is exactly one warning, and the cursor and busy state are restored even though the
    // save failed.
    QCOMPARE(messages[0].icon, UserInteraction::Icon::Warning);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!m_form->isSaving());

    // A path inside a folder that does not exist fails with the same opening words, and Save stays
    // enabled afterwards.
    const QString missing = m_folder.filePath(QStringLiteral("no/such/folder.txt"));
    m_ui->queueSaveFileName(missing);
    m_form->SaveResults();
    QVERIFY(m_ui->messageTexts().last().startsWith(QStringLiteral("The results could not be saved to ") + missing));
    QVERIFY(m_form->commandAction(1000)->isEnabled());
}

void Form2Test::clipboard()
{
    fillTwoRows();
    m_form->dispatchCommand(1002); // nothing ticked: an empty text
    // Even the empty text counts as a clipboard write and brings the same message.
    QCOMPARE(m_ui->clipboardWrites(), 1);
    QCOMPARE(m_ui->clipboardText(), QString());
    m_form->model().setAllTicked(true);
    m_form->SaveClipboard();
    // In the clipboard text, cells are padded to the widest entry in their column ("a" to the
    // three letters of "abc", 7 to the two of "12"), and there is no header line.
    QCOMPARE(m_ui->clipboardText(), QStringLiteral("abc\t12\t\r\na  \t7 \t\r\n"));
    // One message for each copy, the empty copy included.
    QCOMPARE(m_ui->messageTexts(),
             QStringList(2, QStringLiteral("Results have been copied to the clipboard.\r\rClick a text area where you "
                                           "normally type and press Ctrl+V to paste the clipboard.")));
}

void Form2Test::commandsWaitWhileASaveRuns()
{
    fillTwoRows();
    m_form->model().setAllTicked(true);
    const QString path = m_folder.filePath(QStringLiteral("during.txt"));
    bool pressed = false;
    // The save lets events through; the buttons pressed meanwhile are refused.
    QTimer::singleShot(0, m_form.get(), [&] {
        pressed = true;
        QVERIFY(m_form->isSaving());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Back is disabled, and the Back, Clipboard and Save commands dispatched below are refused
        // as well.
        QVERIFY(!m_form->commandAction(1004)->isEnabled());
        QTest::mouseMove(m_form->ListView1->viewport(), QPoint(20, 20));
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor); // moving keeps the hourglass
        m_form->dispatchCommand(1004);
        m_form->dispatchCommand(1002);
        m_form->dispatchCommand(1000);
        m_form->model().setAllTicked(false); // counts for the next save only
    });
    // saveResultsTo takes the path directly, with no dialog or question.
    m_form->saveResultsTo(path);
    QVERIFY(pressed);
    QVERIFY(m_form->isVisible());
    // The window is still shown with both rows, with no clipboard write and no save dialog: none
    // of the commands pressed during the save ran.
    QCOMPARE(m_form->rowCount(), 2);
    QCOMPARE(m_ui->clipboardWrites(), 0);
    QCOMPARE(m_ui->prompts(Kind::SaveFile).size(), 0);
    // Both rows were written even though everything was unticked partway through, so the ticks in
    // place when the save began decide what it writes.
    QCOMPARE(ReadBytes(path), QByteArray("Words\tCount\t\r\nabc  \t12   \t\r\na    \t7    \t\r\n\r\n"));
    QVERIFY(m_form->commandAction(1004)->isEnabled());
}

QTEST_MAIN(Form2Test)
#include "Form2Test.moc"
