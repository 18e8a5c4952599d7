// The Options tab's "Text engine": stored, it reaches the run and the preview, which then run
// that engine's converter.

#include "Form1Fixture.h"

#include "TestPdf.h"
#include "app/EngineOptions.h"
#include "app/TabControl.h"
#include "counting/ResultTable.h"
#include "filelist/FileListView.h"
#include "filelist/TextListModel.h"

#include <QComboBox>
#include <QLabel>

// Runs the main window with the poppler or MuPDF engine chosen in its Options tab, and checks the
// stored choice, the run's count options and the converter that the run and the preview use.
class EngineFromWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void theChoiceIsStoredAndReachesTheRun();
    void theRunAndThePreviewReadWithTheChosenEngine();

private:
    QTemporaryDir m_pdfs;
    QString m_pdf;
};

void EngineFromWindowTest::initTestCase()
{
    // Without a MuPDF converter the MuPDF engine cannot be tested, so the whole case is skipped.
    if (qEnvironmentVariableIsEmpty("TALLIVORN_MUPDF_CONVERTER"))
        QSKIP("TALLIVORN_MUPDF_CONVERTER is set when the tests run through CTest");
    m_pdf = m_pdfs.filePath("words.pdf");
    // One page holding two strings, 3 + 2 = 5 words, which is the word count checked after the
    // run.
    QVERIFY(WriteTextPdf(m_pdf, {{"Some words here", "and there"}}));
}

void EngineFromWindowTest::theChoiceIsStoredAndReachesTheRun()
{
    Form1Fixture fixture;
    Form1 &form = fixture.startShown();
    QComboBox &engines = *form.engineOptions->Combo1;
    // With nothing stored, poppler is the engine shown and the one passed to the run.
    QCOMPARE(engines.currentText(), QStringLiteral("poppler (exact)"));
    QCOMPARE(form.runHost().countOptions().engine, TextEngine::Poppler);
    QVERIFY(!engines.accessibleName().isEmpty());

    // Tab 1 holds the engine list; Down moves to the next entry, which is stored as "mupdf" and
    // reaches the run's options at once.
    form.TabControl1->setCurrentIndex(1);
    engines.setFocus();
    QTest::keyClick(&engines, Qt::Key_Down);
    QCOMPARE(fixture.stored("Engine"), QStringLiteral("mupdf"));
    QCOMPARE(form.runHost().countOptions().engine, TextEngine::Mupdf);

    // After a restart that keeps the stored settings, the list and the run both start on MuPDF.
    Form1 &again = fixture.restart(true);
    QCOMPARE(again.engineOptions->Combo1->currentText(), QStringLiteral("MuPDF (faster)"));
    QCOMPARE(again.runHost().countOptions().engine, TextEngine::Mupdf);
}

// With MuPDF's converter gone, a MuPDF run and preview fail while poppler's still read.
void EngineFromWindowTest::theRunAndThePreviewReadWithTheChosenEngine()
{
    Form1Fixture fixture;
    fixture.store("Engine", "mupdf");
    Form1 &form = fixture.startShown();
    Form2 &results = fixture.results();
    form.appendFiles({m_pdf});
    form.Start();
    QVERIFY(results.isVisible());
    QCOMPARE(results.Label1->text(), QStringLiteral(" Word count: 5"));
    results.dispatchCommand(1004); // Back

    // Kept so the real converter can be set back at the end of the test.
    const QByteArray mupdf = qgetenv("TALLIVORN_MUPDF_CONVERTER");
    // A path to no file, so any MuPDF read must fail while poppler's converter is untouched.
    qputenv("TALLIVORN_MUPDF_CONVERTER", fixture.path("no-such-converter").toLocal8Bit());
    // Clicks the first file on tab 0 and waits up to 60 seconds for the preview; gives the
    // preview's row count, or -1 if the wait timed out.
    const auto preview = [&form] {
        form.TabControl1->setCurrentIndex(0);
        const QPoint at = form.ListView1->visualRect(form.fileList().index(0, 0)).center();
        QTest::mouseClick(form.ListView1->viewport(), Qt::LeftButton, {}, at);
        return QTest::qWaitFor([&form] { return !form.isPreviewWaiting(); }, 60000) ? form.previewList().count() : -1;
    };
    QCOMPARE(preview(), 0);
    form.Start();
    // The failed read shows a message and the results window stays hidden.
    QVERIFY(!results.isVisible());
    QVERIFY(fixture.interaction().messageTexts().join('\n').contains("This file could not be read"));

    form.TabControl1->setCurrentIndex(1);
    form.engineOptions->Combo1->setFocus();
    // Up returns to poppler, whose converter still works, so the preview gets rows again.
    QTest::keyClick(form.engineOptions->Combo1, Qt::Key_Up);
    QVERIFY(preview() > 0);
    qputenv("TALLIVORN_MUPDF_CONVERTER", mupdf);
}

QTEST_MAIN(EngineFromWindowTest)
#include "EngineFromWindowTest.moc"
