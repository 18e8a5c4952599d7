// The contexts of a word after a real run from the main window: the converter's texts kept in
// the run's folder, the rows of the Contexts window in both modes of word, and the folder gone
// at Back.

#include "Form1Fixture.h"

#include "TestFiles.h"
#include "TestPdf.h"
#include "counting/ResultTable.h"
#include "results/ContextsLauncher.h"
#include "results/ContextsModel.h"
#include "results/ContextsWindow.h"
#include "results/ResultsView.h"

#include <QRadioButton>
#include <QTemporaryDir>

// Each test points TMPDIR at its own temporary folder, runs real PDFs from the main window, and
// reads the Contexts window's rows for one word as "file|page|before|word|after" strings.
class ContextsFromWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Restores the TMPDIR that was saved in initTestCase, so a test's redirection does not leak
    // into the next test.
    void cleanup() { qputenv("TMPDIR", m_oldTemp); }
    void wordsInEveryLanguagePerFile();
    void pagesOfACombinedRun();

private:
    // Opens the contexts of the row holding the word with Enter, and gives its rows.
    // The run's folders in TMPDIR (the preview has one of its own there).
    QStringList runFolders() const { return FolderEntries(m_temp.path()).filter(QStringLiteral("-run-")); }
    // The tag, when given, must equal column 0 of the row; in a per-file run that column holds the
    // file's path.
    static QStringList contextsOf(Form2 &results, const std::string &word, const QString &tag = {});

    QTemporaryDir m_pdfs;
    QTemporaryDir m_temp;
    QString m_cafe;
    QString m_chinese;
    QString m_pages;
    // TMPDIR as it was before any test changed it.
    QByteArray m_oldTemp;
};

void ContextsFromWindowTest::initTestCase()
{
    // Without the converter no PDF text can be read, so the whole case is skipped.
    if (qEnvironmentVariableIsEmpty("TALLIVORN_CONVERTER"))
        QSKIP("TALLIVORN_CONVERTER is set when the tests run through CTest");
    m_cafe = m_pdfs.filePath("cafe.pdf");
    m_chinese = m_pdfs.filePath("chinese.pdf");
    m_pages = m_pdfs.filePath("pages.pdf");
    QVERIFY(WriteTextPdf(m_cafe, {{QStringLiteral("Caf\u00e9 na\u00efve caf\u00e9")}}));
    QVERIFY(WriteChinesePdf(m_chinese, QStringLiteral("\u53d7\u6b22\u8fce\u7684\u4e1c\u4eac\u90fd")));
    QVERIFY(WriteTextPdf(m_pages, {{"A word on page one"}, {}, {"Words, and a word."}}));
    // Saved before any test sets TMPDIR, so cleanup can put the outside value back.
    m_oldTemp = qgetenv("TMPDIR");
}

QStringList ContextsFromWindowTest::contextsOf(Form2 &results, const std::string &word, const QString &tag)
{
    const ResultTable &table = results.table();
    int row = 0;
    // Linear scan for the first row whose word matches and, if a tag is given, whose first cell
    // equals it; reaching rowCount means no such row, and an empty list is returned.
    while (row < table.rowCount() && (table.word(row) != word || (!tag.isEmpty() && table.cell(row, 0) != tag)))
        ++row;
    if (row == table.rowCount())
        return {};
    // The list needs focus and a current row for the Enter key to open that row's contexts.
    results.ListView1->setFocus();
    results.ListView1->setCurrentIndex(results.ListView1->model()->index(row, 0));
    QTest::keyClick(results.ListView1, Qt::Key_Enter);
    ContextsWindow *window = results.contexts().window();
    if (!window)
        return {};
    window->fillAll();
    QStringList rows;
    const std::vector<QStringList> shown = window->model().shownTable();
    // Starts at 1, so the shown table's first row is left out; each remaining row's fields are
    // joined with '|'.
    for (std::size_t r = 1; r < shown.size(); ++r)
        rows << shown[r].join(QLatin1Char('|'));
    return rows;
}

void ContextsFromWindowTest::wordsInEveryLanguagePerFile()
{
    // Run folders are then made under m_temp, so runFolders counts only this test's folders.
    qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    Form1Fixture fixture;
    fixture.store("Unicode", "1");
    Form1 &form = fixture.startShown();
    Form2 &results = fixture.results();
    // Option2 gives the per-file run, where the same word can have one row per file, hence the tag
    // in the calls below.
    form.Option2->click();
    form.appendFiles({m_cafe, m_chinese});
    form.Start();
    QVERIFY(results.isVisible());
    // One run folder exists while the results are open.
    QCOMPARE(runFolders().size(), 1);

    // The row's word is lower case, while the contexts show each occurrence as written; both
    // occurrences are on page 1.
    QCOMPARE(contextsOf(results, "caf\u00e9", m_cafe), (QStringList{m_cafe + "|1||Caf\u00e9|na\u00efve caf\u00e9",
                                                                    m_cafe + "|1|Caf\u00e9 na\u00efve|caf\u00e9|"}));
    QCOMPARE(contextsOf(results, "\u53d7\u6b22\u8fce", m_chinese),
             (QStringList{m_chinese + "|1||\u53d7\u6b22\u8fce|\u7684\u4e1c\u4eac\u90fd"}));

    // Back closes the Contexts window and removes the run's folder.
    results.Back();
    QVERIFY(!results.contexts().window());
    QCOMPARE(runFolders(), QStringList());
}

void ContextsFromWindowTest::pagesOfACombinedRun()
{
    qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    Form1Fixture fixture;
    Form1 &form = fixture.startShown();
    Form2 &results = fixture.results();
    form.appendFiles({m_pages, m_cafe});
    form.Start();
    QVERIFY(results.isVisible());
    // Page 2 has no text, so the second "word." is on page 3, and its left context runs on from
    // page one's text; "Words" is not counted as "word".
    QCOMPARE(contextsOf(results, "word"), (QStringList{m_pages + "|1|A|word|on page one Words, and a word.",
                                                       m_pages + "|3|A word on page one Words, and a|word.|"}));
    // In the letter mode "Caf\u00e9" is the word "caf", and stands as it is.
    QCOMPARE(contextsOf(results, "caf"), (QStringList{m_cafe + "|1||Caf\u00e9|na\u00efve caf\u00e9",
                                                      m_cafe + "|1|Caf\u00e9 na\u00efve|caf\u00e9|"}));
    // The combined run's folder is removed at Back too.
    results.Back();
    QCOMPARE(runFolders(), QStringList());
}

QTEST_MAIN(ContextsFromWindowTest)
#include "ContextsFromWindowTest.moc"
