// The contexts of a word of the results table: opened by a double-click, Enter or the context
// menu, its rows in both layouts, the sort orders, Copy and Save, closing, and the run's
// texts kept until Back or the end.
#include "Form2Fixture.h"
#include "ScriptedInteraction.h"
#include "counting/TextScanner.h"
#include "counting/WordTally.h"
#include "results/ContextsLauncher.h"
#include "results/ContextsModel.h"
#include "results/ContextsWindow.h"
#include "results/ResultsModel.h"
#include "results/ResultsView.h"
#include "run/RunTexts.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using Kind = ScriptedInteraction::Kind;

namespace {

// Every one of these four lines holds "cat", and they are joined by CRLF.
const QByteArray Sorted = "a big cat\r\nthe red cat\r\none cat ran\r\nthe cat sat\r\n";
// The form feed starts a second page, so "dog" is on page 2.
const QByteArray Second = "The cat and\r\n\fa dog\r\n";

} // namespace

class ContextsWindowTest : public QObject, public Form2Fixture
{
    Q_OBJECT

private:
    // This keeps the folder's path after the QTemporaryDir has been handed to RunTexts, so tests
    // can check that the folder is deleted.
    QString m_textFolder;

    // A run over the texts as the window gets it: the table's rows, then the texts.
    void runOver(const std::vector<QByteArray> &texts, bool perFile)
    {
        // The folder lives under the fixture's folder; RunTexts owns it from keepTexts on.
        auto folder = std::make_unique<QTemporaryDir>(m_folder.filePath("run-XXXXXX"));
        m_textFolder = folder->path();
        std::vector<RunTexts::Text> kept;
        const CountOptions options{.layout = perFile ? CountOptions::Layout::PerFile : CountOptions::Layout::Combined};
        if (perFile)
            m_form->resetTable({{"Filename", 5000}, {"Words", 1500}, {"Count", 1000}});
        else
            m_form->resetTable({{"Words", 6300}, {"Count", 1000}});
        WordTally tally;
        // Each text is saved as "N.txt" and tagged "text N.pdf", and that tag appears in the File
        // column of the contexts.
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const QString tag = QString("text %1.pdf").arg(i + 1);
            const QString path = folder->filePath(QString("%1.txt").arg(i + 1));
            // A failing QVERIFY returns from this helper only, not from the calling test.
            QVERIFY(WriteBytes(path, texts[i]));
            kept.push_back({tag, path});
            // Per file, the tally restarts for each text and that text's rows go in under its tag.
            // Combined, the tallies add up and are appended once, after the loop.
            if (perFile)
                tally.clear();
            TextScanner(tally, options).scanFile({texts[i].constData(), std::size_t(texts[i].size())});
            if (perFile)
                m_form->appendRows(tag, tally.sortedRows());
        }
        if (!perFile)
            m_form->appendRows(QString(), tally.sortedRows());
        // The contexts window reads the words back from these saved texts, scanned with the same
        // options as the run.
        m_form->keepTexts(std::make_unique<RunTexts>(options, std::move(folder), std::move(kept)));
        m_form->showResults();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    // The table's row of a word (and, per file, of a file).
    int rowOf(const std::string &word, const QString &tag = {})
    {
        const ResultTable &table = m_form->table();
        for (qsizetype r = 0; r < table.rowCount(); ++r) {
            // Per file, a word's row must also match the file in column 0; without a tag, the
            // first matching row is taken.
            if (table.word(r) == word && (tag.isEmpty() || table.cell(r, 0) == tag))
                return int(r);
        }
        // -1 means the word is not in the table.
        return -1;
    }

    ContextsWindow *window() { return m_form->contexts().window(); }

    // The shown rows as "file|page|left|word|right".
    QStringList shownRows()
    {
        QStringList rows;
        // Row 0 of shownTable is the header row, so the loop starts at 1.
        const std::vector<QStringList> table = window()->model().shownTable();
        for (std::size_t r = 1; r < table.size(); ++r)
            rows << table[r].join('|');
        return rows;
    }

    void selectRow(int row)
    {
        ResultsView *view = m_form->ListView1;
        // The view gets focus and a current row, so Return and the context-menu action apply to
        // that row.
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row, 1));
    }

private slots:
    void init() { openWindows(); }
    void cleanup() { closeWindows(); }

    void aDoubleClickEnterAndTheContextMenuOpenIt()
    {
        runOver({Sorted, Second}, false);
        ResultsView *view = m_form->ListView1;
        const int cat = rowOf("cat");
        QVERIFY(cat >= 0);

        view->scrollTo(view->model()->index(cat, 0));
        const QPoint middle = view->visualRect(view->model()->index(cat, 1)).center();
        // The first click selects the cell; the double-click then opens the contexts of that row's
        // word.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, middle);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, middle);
        QVERIFY(window());
        QCOMPARE(window()->windowTitle(), QString("Contexts of \u201Ccat\u201D"));
        QVERIFY(!window()->isModal());
        // The tester checks the model's signals and data for consistency for as long as it lives.
        QAbstractItemModelTester tester(&window()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // fillAll completes the filling at once, which otherwise continues in steps after the
        // window opens.
        window()->fillAll();
        // As many as the table counts, in list and text order.
        QCOMPARE(window()->model().rowCount(), int(m_form->table().count(cat)));
        // The left context runs back to the page's start and the right context on to the text's
        // end, across line breaks. Cat's right context in text 2 reaches into page 2.
        QCOMPARE(shownRows(), (QStringList{"text 1.pdf|1|a big|cat|the red cat one cat ran the cat sat",
                                           "text 1.pdf|1|a big cat the red|cat|one cat ran the cat sat",
                                           "text 1.pdf|1|a big cat the red cat one|cat|ran the cat sat",
                                           "text 1.pdf|1|a big cat the red cat one cat ran the|cat|sat",
                                           "text 2.pdf|1|The|cat|and a dog"}));
        window()->close();
        // window() turns null only after events are processed, so the check polls.
        QTRY_VERIFY(!window());

        const int dog = rowOf("dog");
        selectRow(dog);
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(window());
        QCOMPARE(window()->windowTitle(), QString("Contexts of \u201Cdog\u201D"));
        window()->fillAll();
        QCOMPARE(shownRows(), (QStringList{"text 2.pdf|2|The cat and a|dog|"}));

        selectRow(rowOf("the"));
        QAction *show = m_form->contexts().showContextsAction();
        QVERIFY(view->actions().contains(show));
        QCOMPARE(show->text(), QString("Show Contexts"));
        show->trigger();
        window()->fillAll();
        QCOMPARE(window()->windowTitle(), QString("Contexts of \u201Cthe\u201D"));
        // That is two of "the" in the first text plus "The" in the second.
        QCOMPARE(window()->model().rowCount(), 3);
    }

    void aPerFileRowShowsTheContextsOfItsFile()
    {
        runOver({Sorted, Second, Second}, true);
        m_form->contexts().showContexts(rowOf("cat", "text 3.pdf"));
        window()->fillAll();
        // A per-file row shows only the contexts from its own file, even though texts 2 and 3 are
        // the same.
        QCOMPARE(shownRows(), (QStringList{"text 3.pdf|1|The|cat|and a dog"}));
        m_form->contexts().showContexts(rowOf("cat", "text 1.pdf"));
        window()->fillAll();
        QCOMPARE(window()->model().rowCount(), 4);
        // Every row's word has as many contexts in its file as the row counts.
        const ResultTable &table = m_form->table();
        for (int row = 0; row < int(table.rowCount()); ++row) {
            m_form->contexts().showContexts(row);
            window()->fillAll();
            QCOMPARE(window()->model().rowCount(), int(table.count(row)));
            const std::vector<QStringList> shown = window()->model().shownTable();
            for (std::size_t r = 1; r < shown.size(); ++r)
                QCOMPARE(shown[r][0], table.cell(row, 0));
        }
    }

    // The four contexts of "cat" are named by their left sides. The first words to the left are
    // big, red, one and the; the second words to the left are a, the, cat and ran.
    void theSortOrders_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("lefts");
        const QString one = "a big", two = "a big cat the red", three = "a big cat the red cat one",
                      four = "a big cat the red cat one cat ran the";
        QTest::newRow("list order") << int(ContextOrder::ListOrder) << QStringList{one, two, three, four};
        QTest::newRow("first left") << int(ContextOrder::FirstLeft) << QStringList{one, three, two, four};
        QTest::newRow("second left") << int(ContextOrder::SecondLeft) << QStringList{one, three, four, two};
        // The first words to the right are the, one, ran and sat, so one (the second cat) sorts
        // first.
        QTest::newRow("first right") << int(ContextOrder::FirstRight) << QStringList{two, three, four, one};
        // The last has no second word to its right: nothing sorts first.
        QTest::newRow("second right") << int(ContextOrder::SecondRight) << QStringList{four, two, one, three};
    }

    void theSortOrders()
    {
        QFETCH(int, order);
        QFETCH(QStringList, lefts);
        runOver({Sorted}, false);
        m_form->contexts().showContexts(rowOf("cat"));
        QComboBox *box = window()->SortBox;
        QCOMPARE(box->count(), 5);
        box->setCurrentIndex(order);
        // setCurrentIndex does not emit activated, so the test emits it to get the re-sort a
        // user's choice would trigger.
        emit box->activated(order);
        QStringList shown;
        for (int r = 0; r < window()->model().rowCount(); ++r)
            shown << window()->model().index(r, ContextsModel::LeftColumn).data().toString();
        QCOMPARE(shown, lefts);
    }

    void copyAndSaveWriteTheHeaderAndTheRows()
    {
        runOver({Sorted, Second}, false);
        m_form->contexts().showContexts(rowOf("dog"));
        // Copy puts a header line and then one line per row on the clipboard, tab-separated with
        // "\n" line ends. Dog's empty right context leaves a trailing tab.
        const QString text = "File\tPage\tLeft\tWord\tRight\ntext 2.pdf\t2\tThe cat and a\tdog\t\n";
        QTest::mouseClick(window()->CopyButton, Qt::LeftButton);
        QCOMPARE(m_ui->clipboardText(), text);

        const QString csv = m_folder.filePath("dog.csv");
        m_ui->queueSaveFileName(csv);
        QTest::mouseClick(window()->SaveButton, Qt::LeftButton);
        // A .csv name gives comma-separated lines with CRLF line ends.
        QCOMPARE(ReadBytes(csv), QByteArray("File,Page,Left,Word,Right\r\ntext 2.pdf,2,The cat and a,dog,\r\n"));
        const QString tsv = m_folder.filePath("dog.txt");
        window()->saveTo(tsv);
        // A .txt name gives the same tab-separated text as Copy.
        QCOMPARE(ReadBytes(tsv), text.toUtf8());
        // Each save reports "Done."; Copy reports nothing.
        QCOMPARE(m_ui->messageTexts(), (QStringList{"Done.", "Done."}));
    }

    void escapeAndBackCloseIt()
    {
        runOver({Sorted}, false);
        m_form->contexts().showContexts(rowOf("cat"));
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!window());
        m_form->contexts().showContexts(rowOf("cat"));
        QTest::mouseClick(window()->BackButton, Qt::LeftButton);
        QTRY_VERIFY(!window());
        // Closing the contexts window keeps the run's texts for the next word.
        QVERIFY(m_form->contexts().texts());
    }

    // However narrow or wide the window, the key words stay in view, between the contexts.
    void theKeyWordsStayInView_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 420;
        QTest::newRow("wide") << 1600;
    }

    void theKeyWordsStayInView()
    {
        QFETCH(int, width);
        runOver({Sorted}, false);
        m_form->contexts().showContexts(rowOf("cat"));
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        window()->resize(width, 300);
        QHeaderView *header = window()->ContextsTable->horizontalHeader();
        // The left and right columns end up equally wide, once the resize has been laid out.
        QTRY_COMPARE(header->sectionSize(ContextsModel::LeftColumn), header->sectionSize(ContextsModel::RightColumn));
        const int wordEnd =
            header->sectionViewportPosition(ContextsModel::WordColumn) + header->sectionSize(ContextsModel::WordColumn);
        // The key-word column ends inside the viewport, so it never needs scrolling.
        QVERIFY2(wordEnd <= window()->ContextsTable->viewport()->width(), qPrintable(QString::number(wordEnd)));
        QVERIFY(header->sectionSize(ContextsModel::LeftColumn) > 0);
    }

    void theTextsGoAtBackAndAtTheEnd()
    {
        runOver({Sorted}, false);
        QVERIFY(QDir(m_textFolder).exists());
        m_form->contexts().showContexts(rowOf("cat"));
        // Back closes the contexts window, drops the texts and deletes their folder.
        m_form->Back();
        QVERIFY(!window());
        QVERIFY(!m_form->contexts().texts());
        QVERIFY(!QDir(m_textFolder).exists());

        runOver({Sorted}, false);
        QVERIFY(QDir(m_textFolder).exists());
        m_form->contexts().showContexts(rowOf("cat"));
        // Closing the windows also deletes the folder; openWindows runs afterwards so that cleanup
        // has windows to close.
        closeWindows();
        QVERIFY(!QDir(m_textFolder).exists());
        openWindows();
    }

    void theFirstRowsShowAtOnceAndTheRestFillOn()
    {
        QByteArray big;
        // That is 100000 lines, each holding one "cat".
        for (int i = 0; i < 100000; ++i)
            big += "the cat sat\r\n";
        runOver({big}, false);
        m_form->contexts().showContexts(rowOf("cat"));
        ContextsWindow *shown = window();
        // showContexts returns with only the first rows filled; the rest fill in while events are
        // processed.
        QVERIFY(shown->isFilling());
        const int first = shown->model().rowCount();
        QVERIFY(first > 0 && first < 100000);
        // Filling ends with every context shown, and the label gives the full count.
        QTRY_VERIFY(!shown->isFilling());
        QCOMPARE(shown->model().rowCount(), 100000);
        QCOMPARE(shown->CountLabel->text(), QString("100000 contexts"));
    }
};

QTEST_MAIN(ContextsWindowTest)
#include "ContextsWindowTest.moc"
