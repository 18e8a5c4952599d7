// The results window's label of files and pages, and the "Files" window it opens.
#include "Form2Fixture.h"
#include "ReportRows.h"
#include "ResultsTables.h"
#include "ScriptedInteraction.h"
#include "counting/WordFilter.h"
#include "report/FilesReportText.h"
#include "results/FilesModel.h"
#include "results/FilesWindow.h"
#include "results/LinkLabel.h"
#include "results/ResultsModel.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using Kind = ScriptedInteraction::Kind;

// Registers Totals with Qt's meta-type system so QTest::addColumn<Totals> and QFETCH can carry it
// as a data column.
Q_DECLARE_METATYPE(Totals)

namespace {

// A counted file's numbers here, from its words: two lines a word, six letters and a space to a
// word, and one character more.
Totals numbersOf(std::int64_t words)
{
    // The field order, as the report's columns show it, is words, lines, characters with spaces,
    // characters without. For example, numbersOf(40) gives {40, 80, 7 × 40 + 1 = 281, 240}.
    return Totals{words, 2 * words, 7 * words + 1, 6 * words};
}

// Three files: one with pages 3-4 and 7 empty, one that could not be read, one of three pages.
FilesReport threeFiles()
{
    FilesReport report;
    // The name holds a comma, so the CSV export must quote it. Of its 8 pages, 3-4 and 7 lack
    // text, which makes three such pages.
    report.set(CountedRow(0, QStringLiteral("/docs/b, gaps.pdf"), 8, {{3, 4}, {7, 7}}, numbersOf(40)));
    // Built by hand rather than through CountedRow: a row with only a position, a file and a
    // problem, so every number and page cell of it stays empty.
    FileReport locked;
    locked.position = 1;
    locked.file = QStringLiteral("/docs/a locked.pdf");
    locked.problem = QStringLiteral("protected by a password");
    report.set(locked);
    FileReport withBlank = CountedRow(2, QStringLiteral("/docs/c.pdf"), 3, {}, numbersOf(300));
    // Page 2 is set as blank rather than without text. That gives the total row its "1 page" while
    // the count of pages without text stays at 3.
    withBlank.pages.blank = {{2, 2}};
    report.set(withBlank);
    return report;
}

// The header shared by the tab-separated copy and the .txt save, ending in CR LF like every row
// below it.
const QString Header = QStringLiteral(
    "File\tPages\tPages without text\tBlank pages\tUnreadable pages\tWords\tLines\t"
    "Characters with spaces\tCharacters without spaces\tProblem\r\n");

} // namespace

class FilesWindowTest : public QObject, protected Form2Fixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void labelRightOfTheTotals();
    void captions_data();
    void captions();
    void linkOpensTheWindowFromTheKeyboard();
    void longCaptionsFitAtTheDesignSize_data();
    void longCaptionsFitAtTheDesignSize();
    void rowsNumbersAndTheTotalRow();
    void sortingKeepsTheTotalAtTheBottom();
    void copyWritesTheTableAsShown();
    void saveWritesCsvOrTabSeparatedText();
    void escapeAndBackCloseIt();
    void aNewRunRefillsTheOpenWindow();
    void workbookGetsTheSecondSheet();

private:
    void showRun(const FilesReport &report);
    FilesWindow &openFiles();
};

void FilesWindowTest::init()
{
    openWindows();
}

void FilesWindowTest::cleanup()
{
    closeWindows();
}

// What a run hands the window, in the order it does.
void FilesWindowTest::showRun(const FilesReport &report)
{
    // A combined layout: a Words and a Count column, 6300 and 1000 twips wide, the same widths
    // every test here uses.
    m_form->resetTable({{QStringLiteral("Words"), 6300}, {QStringLiteral("Count"), 1000}});
    m_form->appendRows({}, {WordCount{"abc", 12}, WordCount{"a", 7}});
    m_form->setFilesReport(report);
    m_form->setTotals({1234567, 3, 7654321, 6543210});
    m_form->showResults();
}

FilesWindow &FilesWindowTest::openFiles()
{
    // ShowFiles runs before filesWindow() is read, so the tests act on the very window the form
    // holds, the one its link and its Back command act on.
    m_form->ShowFiles();
    FilesWindow *files = m_form->filesWindow();
    Q_ASSERT(files);
    return *files;
}

void FilesWindowTest::labelRightOfTheTotals()
{
    // Before any run the files label is hidden. The totals are set first without a report, to
    // record where they stand on their own.
    QVERIFY(!m_form->Label5->isVisible());
    m_form->resetTable({{QStringLiteral("Words"), 6300}, {QStringLiteral("Count"), 1000}});
    m_form->setTotals({1234567, 3, 7654321, 6543210});
    QLabel *const totals[] = {m_form->Label1, m_form->Label2, m_form->Label3, m_form->Label4};
    QList<QRect> before;
    for (QLabel *label : totals)
        before << label->geometry();

    // The geometry was captured before the run, so the comparison below proves the label's arrival
    // moved none of the four totals.
    showRun(threeFiles());
    QLabel *label = m_form->Label5;
    QVERIFY(label->isVisible());
    QCOMPARE(label->parentWidget(), m_form->Frame1);
    // The totals keep their places, fonts and captions; the new label stands right of them.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(totals[i]->geometry(), before[i]);
    QCOMPARE(m_form->Label1->text(), QStringLiteral(" Word count: 1234567"));
    QCOMPARE(label->font().family(), QStringLiteral("Calibri"));
    QVERIFY(label->font().bold());
    QCOMPARE(m_form->Label4->font().pointSizeF(), 11.25);
    // The label must start past whichever of Label3 and Label4 reaches further right, since those
    // two share its column of rows.
    QVERIFY(label->x() > std::max(m_form->Label3->geometry().right(), m_form->Label4->geometry().right()));
    QVERIFY(label->geometry().bottom() < m_form->Frame1->height());
    QVERIFY(label->geometry().right() < m_form->Frame1->width());
    // A wider window gives it the room on one line.
    m_form->Layout(14000, 7305);
    QVERIFY(label->geometry().right() < m_form->Frame1->width());
    // At 14000 twips the frame is wide enough that the label sits at y 20, inside the frame.
    QCOMPARE(label->y(), 20);
}

void FilesWindowTest::captions_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("pagesWithoutText");
    QTest::addColumn<int>("blankPages");
    QTest::addColumn<QString>("caption");
    // Only the first file has pages, always 11, so the rows differ just in the file count and in
    // the clause about pages without text.
    QTest::newRow("every page has text") << 2 << 0 << 0 << QStringLiteral("Files: 2, pages: 11");
    // One page takes the singular "page"; seven take "pages".
    QTest::newRow("one page without text") << 2 << 1 << 0 << QStringLiteral("Files: 2, pages: 11; 1 page without text");
    QTest::newRow("seven") << 12 << 7 << 0 << QStringLiteral("Files: 12, pages: 11; 7 pages without text");
    // Blank pages lose no words: no warning for them.
    QTest::newRow("blank pages only") << 2 << 0 << 5 << QStringLiteral("Files: 2, pages: 11");
    QTest::newRow("blank and without text")
        << 2 << 3 << 5 << QStringLiteral("Files: 2, pages: 11; 3 pages without text");
}

void FilesWindowTest::captions()
{
    QFETCH(int, files);
    QFETCH(int, pagesWithoutText);
    QFETCH(int, blankPages);
    QFETCH(QString, caption);
    FilesTotal total;
    total.files = files;
    total.pages = 11;
    total.pagesWithoutText = pagesWithoutText;
    total.blankPages = blankPages;
    // The caption is checked twice: straight from FilesCaption on a hand-made total, then through
    // a whole run whose report adds up to the same numbers.
    QCOMPARE(Form2::FilesCaption(total), caption);

    FilesReport report;
    for (int i = 0; i < files; ++i) {
        // The first file has 11 pages, with pages 1 to pagesWithoutText lacking text. The others
        // have 0 pages, so the total stays 11 whatever the file count.
        FileReport row =
            CountedRow(i, QStringLiteral("f%1.pdf").arg(i), i == 0 ? 11 : 0,
                       i == 0 && pagesWithoutText ? PageList{{1, pagesWithoutText}} : PageList{}, numbersOf(1));
        if (i == 0 && blankPages)
            row.pages.blank = {{pagesWithoutText + 1, pagesWithoutText + blankPages}};
        report.set(row);
    }
    showRun(report);
    const QString text = m_form->Label5->text();
    // The accessible name is the plain caption while the label's text is a link with markup, so a
    // screen reader gets the words without the HTML.
    QCOMPARE(m_form->Label5->accessibleName(), caption);
    QVERIFY2(text.startsWith(QStringLiteral("<a href=")), qPrintable(text));
    // The warning icon is there when pages had no text, and only then.
    QCOMPARE(text.contains(QStringLiteral("warning.svg")), pagesWithoutText > 0);
}

void FilesWindowTest::longCaptionsFitAtTheDesignSize_data()
{
    QTest::addColumn<Totals>("totals");
    QTest::addColumn<bool>("filterOn");
    QTest::addColumn<QString>("filesShown"); // Label5's caption at the design size
    QTest::addColumn<QString>("noteShown");  // Label6's, with the filter on
    // Larger totals widen Label1 to Label4, leaving the files label less room. Each step of
    // digits, and the filter's note, push it to a shorter caption.
    const Totals small{1200, 340, 7100, 5900};
    const Totals large{61234, 9876, 387654, 326543};
    const Totals huge{1234567, 98765, 7654321, 6543210};
    const QString whole = QStringLiteral("Files: 2, pages: 168; 5 pages without text");
    const QString shorter = QStringLiteral("Files: 2, pages: 168");
    const QString shortest = QStringLiteral("Files: 2");
    const QString noteShort = QStringLiteral("Filter on");
    // The shortening goes in steps: the whole caption, then the caption without the clause on
    // pages without text, then only the file count.
    QTest::newRow("small totals") << small << false << whole << QString();
    QTest::newRow("small totals, filter on")
        << small << true << shorter << QStringLiteral("Filter on: 3 words left out");
    QTest::newRow("large totals") << large << false << shorter << QString();
    QTest::newRow("large totals, filter on") << large << true << shortest << noteShort;
    QTest::newRow("huge totals") << huge << false << shorter << QString();
    QTest::newRow("huge totals, filter on") << huge << true << shortest << noteShort;
}

// Two files of 168 pages, five of them empty: the caption wraps within the frame, or where the
// totals leave too little room a shorter one stands in, the whole in the tooltip and the
// accessible name. The filter's note fits below it.
void FilesWindowTest::longCaptionsFitAtTheDesignSize()
{
    QFETCH(Totals, totals);
    QFETCH(bool, filterOn);
    QFETCH(QString, filesShown);
    QFETCH(QString, noteShown);
    m_form->resetTable({{QStringLiteral("Words"), 6300}, {QStringLiteral("Count"), 1000}});
    // The three rows admitted make 3 distinct words and 30 + 6 + 4 = 40 occurrences, the two
    // numbers the note's tooltip reports.
    WordFilter filter = filterOn ? WordFilter({"of"}, 3) : WordFilter();
    if (filterOn) {
        std::vector<WordCount> leftOut{{"of", 30}, {"a", 6}, {"an", 4}};
        for (const WordCount &row : leftOut)
            filter.admit(row.word, row.count);
    }
    m_form->setWordFilter(filter);
    m_form->appendRows({}, {WordCount{"lead", 12}});
    FilesReport report;
    // 100 + 68 = 168 pages. Pages 3, 4 and 9 of one file and 1 and 68 of the other make the 5
    // pages without text.
    report.set(CountedRow(0, QStringLiteral("/docs/a.pdf"), 100, PagesOf({3, 4, 9}), totals));
    report.set(CountedRow(1, QStringLiteral("/docs/b.pdf"), 68, PagesOf({1, 68}), Totals{}));
    m_form->setFilesReport(report);
    m_form->setTotals(totals);
    m_form->showResults();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // The frame is at its design width of 8400 twips, the narrowest case these rows check.
    QCOMPARE(m_form->layoutTwips().frameWidth, 8400); // the design size

    const QString whole = QStringLiteral("Files: 2, pages: 168; 5 pages without text");
    QLabel *files = m_form->Label5;
    QLabel *note = m_form->Label6;
    QCOMPARE(files->accessibleName(), whole);
    QCOMPARE(files->toolTip(), whole);
    // Only the shown text shortens; the tooltip and the accessible name keep the whole caption.
    // The expected text is HTML-escaped before it is matched against the end of the link.
    QVERIFY2(files->text().endsWith(filesShown.toHtmlEscaped() + QStringLiteral("</a>")), qPrintable(files->text()));
    QVERIFY(files->text().contains(QStringLiteral("warning.svg")));
    const auto fits = [&](QLabel *label) {
        // The one-pixel inset keeps a label off the frame's border. A label also fits only if the
        // height it asks for at its own width is no more than the height it has.
        const QRect frame = m_form->Frame1->rect().adjusted(1, 1, -1, -1);
        return label->heightForWidth(label->width()) <= label->height() && frame.contains(label->geometry());
    };
    QVERIFY2(fits(files), qPrintable(QStringLiteral("%1 needs %2 of %3")
                                         .arg(files->text())
                                         .arg(files->heightForWidth(files->width()))
                                         .arg(files->height())));
    QCOMPARE(note->isVisible(), filterOn);
    if (filterOn) {
        QCOMPARE(note->text(), noteShown);
        QCOMPARE(note->toolTip(), QStringLiteral("Filter on: 3 distinct words, 40 occurrences left out"));
        // The note sits below the files label and never overlaps it.
        QVERIFY(note->y() >= files->geometry().bottom());
        QVERIFY2(fits(note), qPrintable(QStringLiteral("%1 needs %2 of %3")
                                            .arg(note->text())
                                            .arg(note->heightForWidth(note->width()))
                                            .arg(note->height())));
    }

    // With room, a wider window shows the whole caption again.
    m_form->Layout(14000, 7305);
    // After widening, the label goes back to the whole caption, still within the frame.
    QVERIFY(files->text().endsWith(whole.toHtmlEscaped() + QStringLiteral("</a>")));
    QVERIFY(fits(files));
}

void FilesWindowTest::linkOpensTheWindowFromTheKeyboard()
{
    showRun(threeFiles());
    QLabel *label = m_form->Label5;
    // Tab focus together with keyboard-accessible links lets the keyboard reach the link as it
    // reaches a button.
    QVERIFY(label->focusPolicy() & Qt::TabFocus);
    QVERIFY(label->textInteractionFlags() & Qt::LinksAccessibleByKeyboard);
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    label->setFocus(Qt::TabFocusReason);
    QVERIFY(label->selectedText().contains(QStringLiteral("Files: 3, pages: 11"))); // the link shows the focus
    // Tab and Shift+Tab pass over it like over a button.
    QTest::keyClick(label, Qt::Key_Tab);
    QVERIFY(!label->hasFocus());
    label->setFocus(Qt::BacktabFocusReason);
    QTest::keyClick(label, Qt::Key_Backtab);
    QVERIFY(!label->hasFocus());
    label->setFocus(Qt::TabFocusReason);
    // Return on the focused link opens the Files window, just as a click does.
    QTest::keyClick(label, Qt::Key_Return);
    FilesWindow *files = m_form->filesWindow();
    QVERIFY(files);
    QVERIFY(files->isVisible());
    QCOMPARE(files->windowTitle(), QStringLiteral("Files"));
    QCOMPARE(files->windowModality(), Qt::NonModal);
    QVERIFY(m_form->isVisible()); // the results window stays usable beside it

    // Every control of the window that takes the keyboard has a name for a screen reader.
    for (QWidget *control : files->findChildren<QWidget *>()) {
        // Controls that take no focus are skipped. Every other control must give a screen reader a
        // non-empty name, and a failure reports its object name.
        if (control->focusPolicy() == Qt::NoFocus)
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY(accessible);
        QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
    }
}

void FilesWindowTest::rowsNumbersAndTheTotalRow()
{
    showRun(threeFiles());
    FilesModel &model = openFiles().model();
    // The tester checks the model against Qt's item-model rules while this test runs, failing it
    // through QtTest on any breach.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // There are three files plus the Total row, and ten columns, the last one for the problem.
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.columnCount(), 10);
    const auto row = [&](int r) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(); ++c)
            cells << model.index(r, c).data().toString();
        return cells.join('|');
    };
    // The numbers come from numbersOf(40). The blank-pages and unreadable-pages cells stay empty
    // because this file has neither.
    QCOMPARE(row(0), QStringLiteral("/docs/b, gaps.pdf|8|3-4, 7|||40|80|281|240|"));
    QCOMPARE(row(1), QStringLiteral("/docs/a locked.pdf|||||||||protected by a password"));
    // Here numbersOf(300) gives 300, 600, 7 × 300 + 1 = 2101 and 1800, and the blank-pages column
    // lists page 2.
    QCOMPARE(row(2), QStringLiteral("/docs/c.pdf|3||2||300|600|2101|1800|"));
    // Total adds up the counted files: 8 + 3 = 11 pages and 281 + 2101 = 2382 characters. The
    // page-list columns become counts: "3 pages" for 3-4 and 7, "1 page" for c.pdf's page 2.
    QCOMPARE(row(3), QStringLiteral("Total|11|3 pages|1 page||340|680|2382|2040|"));
    const auto alignment = [&](int column) {
        return model.index(0, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
    };
    // Number columns align right; the name and the page-list columns align left.
    QCOMPARE(alignment(1), Qt::AlignRight);
    QCOMPARE(alignment(5), Qt::AlignRight);
    QCOMPARE(alignment(8), Qt::AlignRight);
    QCOMPARE(alignment(0), Qt::AlignLeft);
    QCOMPARE(alignment(2), Qt::AlignLeft);
    QCOMPARE(alignment(3), Qt::AlignLeft);
    // The total row is set apart in bold.
    QVERIFY(model.index(3, 0).data(Qt::FontRole).value<QFont>().bold());
}

void FilesWindowTest::sortingKeepsTheTotalAtTheBottom()
{
    showRun(threeFiles());
    FilesWindow &files = openFiles();
    FilesModel &model = files.model();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QHeaderView *header = files.FilesTable->horizontalHeader();
    const auto column = [&](int c) {
        QStringList cells;
        for (int r = 0; r < model.rowCount(); ++r)
            cells << model.index(r, c).data().toString();
        return cells;
    };
    const auto click = [&](int section) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    };
    // A current index is set before sorting, so the test can see whether it follows its file.
    files.FilesTable->setCurrentIndex(model.index(0, 0)); // "/docs/b, gaps.pdf"
    click(5);                                             // Words, as numbers: the file that was not counted first
    // A numeric sort puts the locked file's empty cell before 40 and 300. Total stays last
    // whichever way the table is sorted.
    QCOMPARE(column(5), QStringList({"", "40", "300", "340"}));
    QCOMPARE(files.FilesTable->currentIndex().row(), 1); // the current row moves with its file
    QCOMPARE(files.FilesTable->currentIndex().data().toString(), QStringLiteral("/docs/b, gaps.pdf"));
    click(5); // again: the other way round
    // In descending order the empty cell goes last among the files, still above Total.
    QCOMPARE(column(5), QStringList({"300", "40", "", "340"}));
    click(0); // by name
    QCOMPARE(column(0), QStringList({"/docs/a locked.pdf", "/docs/b, gaps.pdf", "/docs/c.pdf", "Total"}));
    click(2); // by the number of pages without text
    // Column 2 sorts by how many pages it lists, so the two files without any come first and
    // b.pdf's three pages follow.
    QCOMPARE(column(2), QStringList({"", "", "3-4, 7", "3 pages"}));
    QCOMPARE(header->sortIndicatorSection(), 2);
    click(3); // by the number of blank pages
    // Blank pages sort the same way: c.pdf, the only file with a blank page, lands just above
    // Total.
    QCOMPARE(column(3), QStringList({"", "", "2", "1 page"}));
    QCOMPARE(column(0).at(2), QStringLiteral("/docs/c.pdf"));
}

void FilesWindowTest::copyWritesTheTableAsShown()
{
    showRun(threeFiles());
    FilesWindow &files = openFiles();
    // Sorting the model directly has the same effect as clicking the header. The copy then follows
    // the rows as shown, not the report's order.
    files.model().sort(WordsColumn, Qt::DescendingOrder);
    QTest::mouseClick(files.CopyButton, Qt::LeftButton);
    QCOMPARE(m_ui->clipboardWrites(), 1);
    // Cells are separated by tabs. The locked row keeps its eight empty cells between the name and
    // the problem, and every line ends in CR LF.
    QCOMPARE(m_ui->clipboardText(), Header
                                        + "/docs/c.pdf\t3\t\t2\t\t300\t600\t2101\t1800\t\r\n"
                                          "/docs/b, gaps.pdf\t8\t3-4, 7\t\t\t40\t80\t281\t240\t\r\n"
                                          "/docs/a locked.pdf\t\t\t\t\t\t\t\t\tprotected by a password\r\n"
                                          "Total\t11\t3 pages\t1 page\t\t340\t680\t2382\t2040\t\r\n");
    QVERIFY(m_ui->prompts().isEmpty()); // copied without a message
}

void FilesWindowTest::saveWritesCsvOrTabSeparatedText()
{
    showRun(threeFiles());
    FilesWindow &files = openFiles();
    // The upper-case ".CSV" still gives the CSV form, so the extension is matched regardless of
    // case.
    const QString csv = m_folder.filePath(QStringLiteral("files.CSV"));
    const QString text = m_folder.filePath(QStringLiteral("files.txt"));
    m_ui->queueSaveFileName(csv);
    files.SaveButton->click();
    // The save dialog offers CSV first, then text, then any file.
    QCOMPARE(m_ui->prompts(Kind::SaveFile).first().caption,
             QStringLiteral("CSV Files (*.csv);;Text Files (*.txt);;All Files (*.*)"));
    QCOMPARE(m_ui->messageTexts(), QStringList{QStringLiteral("Done.")});
    // The CSV form quotes only the fields that hold a comma, here the file name and the page list.
    // It keeps the report's order, since nothing was sorted.
    QCOMPARE(ReadBytes(csv),
             QByteArray("File,Pages,Pages without text,Blank pages,Unreadable pages,Words,Lines,Characters with spaces,"
                        "Characters without spaces,Problem\r\n"
                        "\"/docs/b, gaps.pdf\",8,\"3-4, 7\",,,40,80,281,240,\r\n"
                        "/docs/a locked.pdf,,,,,,,,,protected by a password\r\n"
                        "/docs/c.pdf,3,,2,,300,600,2101,1800,\r\n"
                        "Total,11,3 pages,1 page,,340,680,2382,2040,\r\n"));

    m_ui->queueSaveFileName(text);
    files.Save();
    // A .txt name gets the tab-separated form, with the same header as the copy.
    QCOMPARE(QString::fromUtf8(ReadBytes(text)), Header
                                                   + "/docs/b, gaps.pdf\t8\t3-4, 7\t\t\t40\t80\t281\t240\t\r\n"
                                                     "/docs/a locked.pdf\t\t\t\t\t\t\t\t\tprotected by a password\r\n"
                                                     "/docs/c.pdf\t3\t\t2\t\t300\t600\t2101\t1800\t\r\n"
                                                     "Total\t11\t3 pages\t1 page\t\t340\t680\t2382\t2040\t\r\n");

    // An existing file is replaced only after a Yes; a read-only one is left as it is.
    m_ui->clearRecords();
    m_ui->queueSaveFileName(text);
    // Answering No to the overwrite question writes nothing, and no "Done." follows.
    m_ui->queueYesNo(false);
    files.Save();
    QCOMPARE(m_ui->prompts(Kind::Question).first().text,
             QStringLiteral("Are you sure you wish to overwrite ") + text + QStringLiteral(" ?"));
    QVERIFY(m_ui->messageTexts().isEmpty());
    // The file written above is now made read-only. A Yes then leads to the error message, and the
    // file still begins with the earlier header.
    QVERIFY(QFile::setPermissions(text, QFileDevice::ReadOwner));
    m_ui->queueSaveFileName(text);
    m_ui->queueYesNo(true);
    files.Save();
    QCOMPARE(m_ui->messageTexts().last(), QStringLiteral("The report could not be saved to ") + text
                                              + QStringLiteral(".\r\rThe file is read-only."));
    QVERIFY(ReadBytes(text).startsWith("File\tPages"));
}

void FilesWindowTest::escapeAndBackCloseIt()
{
    showRun(threeFiles());
    FilesWindow &files = openFiles();
    QVERIFY(QTest::qWaitForWindowActive(&files));
    // Escape pressed in the table hides just this window.
    QTest::keyClick(files.FilesTable, Qt::Key_Escape);
    QVERIFY(!files.isVisible());
    QVERIFY(m_form->isVisible()); // Escape closes the Files window only

    m_form->ShowFiles();
    QVERIFY(files.isVisible());
    // Command 1004 is Back. It hides the Files window together with the results window and shows
    // the main window again.
    m_form->dispatchCommand(1004); // Back
    QVERIFY(!files.isVisible());
    QVERIFY(!m_form->isVisible());
    QVERIFY(m_main->isVisible());
}

void FilesWindowTest::aNewRunRefillsTheOpenWindow()
{
    showRun(threeFiles());
    FilesWindow &files = openFiles();
    FilesReport one;
    one.set(CountedRow(0, QStringLiteral("/docs/new.pdf"), 2, {}, numbersOf(5)));
    m_form->setFilesReport(one);
    // Two rows: the one new file and its Total. The open window takes the new report without being
    // reopened.
    QCOMPARE(files.model().rowCount(), 2);
    QCOMPARE(files.model().index(0, 0).data().toString(), QStringLiteral("/docs/new.pdf"));
    // The label's caption follows the new report as well.
    QCOMPARE(m_form->Label5->accessibleName(), QStringLiteral("Files: 1, pages: 2"));
}

// The spreadsheet export of the window carries the report as its second sheet.
void FilesWindowTest::workbookGetsTheSecondSheet()
{
    showRun(TwoFilesReport());
    // Row 0 is ticked so the word sheet has a row to write before the report's sheet.
    m_form->model().setTicked(0, true);
    const QString path = m_folder.filePath(QStringLiteral("results.xlsx"));
    m_ui->queueYesNo(true); // no office in the tests' environment: the workbook instead
    m_ui->queueSaveFileName(path);
    m_form->SaveExcel();
    QCOMPARE(m_ui->messageTexts(), QStringList{QStringLiteral("Done.")});
    // The .xlsx file is a zip archive; the report is read from its second worksheet part.
    const QString sheet = ZipPart(path, QStringLiteral("xl/worksheets/sheet2.xml"));
    QVERIFY2(sheet.contains(QStringLiteral("<t>/data/a=b.pdf</t>")), qPrintable(sheet));
    // The 8 is stored as a number value in B2, not as text.
    QVERIFY2(sheet.contains(QStringLiteral("<c r=\"B2\"><v>8</v></c>")), qPrintable(sheet));
}

QTEST_MAIN(FilesWindowTest)
#include "FilesWindowTest.moc"
