// Reading scanned pages by OCR from the Options tab: the choice is stored, reaches the run,
// and a real run over a scanned PDF counts the words OCR reads; a language that is not
// installed stops the run before it starts.

#include "Form1Fixture.h"

#include "TestPdf.h"
#include "app/OcrOptions.h"
#include "app/TabControl.h"
#include "counting/ResultTable.h"
#include "report/FilesReportText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QStandardItemModel>

using Kind = ScriptedInteraction::Kind;

class OcrFromWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // The scanned PDF is converted by the program named in TALLIVORN_CONVERTER; without it every
    // slot is skipped.
    void initTestCase();
    void theChoiceIsStoredAndReachesTheRun();
    void aRunCountsTheWordsOcrReads();
    void aLanguageNoLongerInstalledStopsTheRun();

private:
    QTemporaryDir m_pdfs;
    QString m_scan;
};

void OcrFromWindowTest::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("TALLIVORN_CONVERTER"))
        QSKIP("TALLIVORN_CONVERTER is set when the tests run through CTest");
    m_scan = m_pdfs.filePath("scan.pdf");
    // The PDF has two pages: the first holds two lines of image text for OCR and the second holds
    // nothing. aRunCountsTheWordsOcrReads expects these as OCR page 1 and blank page 2.
    QVERIFY(WriteScannedPdf(m_scan, {{"Harbour lanterns glow", "over quiet water"}, {}}));
}

void OcrFromWindowTest::theChoiceIsStoredAndReachesTheRun()
{
    // Each slot builds its own Form1Fixture and stores the settings it needs before the window
    // starts.
    Form1Fixture fixture;
    Form1 &form = fixture.startShown();
    OcrOptions &ocr = *form.ocrOptions;
    // Off, English ticked, by default; the languages wait for the box.
    QVERIFY(!ocr.Check5->isChecked());
    QVERIFY(!ocr.Frame4->isEnabled());
    QCOMPARE(form.runHost().countOptions().ocrLanguages, QString());
    QVERIFY(!ocr.List2->accessibleName().isEmpty());

    form.TabControl1->setCurrentIndex(1);
    QTest::mouseClick(ocr.Check5, Qt::LeftButton);
    // The click stores the choice at once, and the run options follow it with English as the only
    // language.
    QCOMPARE(fixture.stored("Ocr"), QStringLiteral("1"));
    QVERIFY(ocr.Frame4->isEnabled());
    QCOMPARE(form.runHost().countOptions().ocrLanguages, QStringLiteral("eng"));
    auto *languages = qobject_cast<QStandardItemModel *>(ocr.List2->model());
    // Unticking the only ticked language stores an empty list, which survives the restart below.
    languages->item(0)->setCheckState(Qt::Unchecked);
    QCOMPARE(fixture.stored("OcrLanguages"), QString());

    Form1 &again = fixture.restart(true);
    QVERIFY(again.ocrOptions->Check5->isChecked());
    QCOMPARE(again.ocrOptions->languages(), QString());
    // No language ticked: the run does not start.
    again.appendFiles({m_scan});
    again.Start();
    // Start refuses with this message and the results window stays hidden.
    QCOMPARE(fixture.interaction().messageTexts(), QStringList{"Tick a language for the pages read by OCR."});
    QVERIFY(!fixture.results().isVisible());
}

void OcrFromWindowTest::aRunCountsTheWordsOcrReads()
{
    Form1Fixture fixture;
    fixture.store("Ocr", "1");
    Form1 &form = fixture.startShown();
    Form2 &results = fixture.results();
    form.appendFiles({m_scan});
    form.Start();
    QVERIFY(results.isVisible());
    // Three words on each line of the first page, all different, give six words and six rows.
    QCOMPARE(results.Label1->text(), QStringLiteral(" Word count: 6"));
    QCOMPARE(results.table().rowCount(), 6);
    const FileReport &row = results.filesReport().files().at(0);
    // Page lists hold first-last ranges: page 1 came from OCR, and the empty page 2 is reported as
    // blank.
    QCOMPARE(row.pages.ocr, (PageList{{1, 1}}));
    QCOMPARE(row.pages.blank, (PageList{{2, 2}}));
    QVERIFY(results.filesReport().readByOcr());
    // With readByOcr true, the last column of the report table's first row is the OCR pages
    // column.
    QCOMPARE(FilesReportTable(results.filesReport()).front().back(), QStringLiteral("Pages read by OCR"));
    QCOMPARE(form.ProgressBar1->value(), 0); // given back once the run is done
}

void OcrFromWindowTest::aLanguageNoLongerInstalledStopsTheRun()
{
    Form1Fixture fixture;
    fixture.store("Ocr", "1");
    // Stored languages are joined with '+', and a language that is not installed still reaches the
    // run options unchanged.
    fixture.store("OcrLanguages", "eng+qaa");
    ScriptedInteraction &ui = fixture.interaction();
    Form1 &form = fixture.startShown();
    QCOMPARE(form.runHost().countOptions().ocrLanguages, QStringLiteral("eng+qaa"));
    form.TabControl1->setCurrentIndex(1);
    auto *languages = qobject_cast<QStandardItemModel *>(form.ocrOptions->List2->model());
    // The list adds the stored but missing language as its last row, marked as not installed, and
    // opening the tab does not change the options.
    QCOMPARE(languages->item(languages->rowCount() - 1)->text(), QStringLiteral("qaa – not installed"));
    QCOMPARE(form.runHost().countOptions().ocrLanguages, QStringLiteral("eng+qaa"));
    form.appendFiles({m_scan});
    form.Start();
    // The warning names the missing language and the package that provides it, and the run stops
    // before the results window opens.
    QCOMPARE(ui.messageTexts(),
             QStringList{"The OCR language 'qaa' is not installed (apt install tesseract-ocr-qaa)."});
    QCOMPARE(ui.prompts(Kind::Message).first().icon, UserInteraction::Icon::Warning);
    QVERIFY(!fixture.results().isVisible());
}

QTEST_MAIN(OcrFromWindowTest)
#include "OcrFromWindowTest.moc"
