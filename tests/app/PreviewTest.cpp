/*
 * Tests the file list's preview: clicking a row converts that PDF and shows its first lines in the
 * preview list while the window stays usable. Environment points TMPDIR and the converter at
 * places made for one test and puts them back afterwards. writeConverterScript wraps the real
 * converter in a shell script that logs the page ranges it is asked for, or stalls on one file.
 * The tests compare the shown lines with a whole-file conversion and check which ranges were asked
 * for. They also check that unreadable files and dropped requests show nothing, and that no text
 * file or busy cursor is left behind.
 */
#include "Form1Fixture.h"

#include "StandInConverter.h"
#include "TestFiles.h"
#include "TestPdf.h"
#include "counting/TextReader.h"
#include "filelist/FileListView.h"
#include "filelist/PreviewRunner.h"
#include "filelist/TextListModel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// Points the temporary folder and, when given, the converter somewhere else for one test.
class Environment
{
public:
    // Both variables are read before either is changed, so the destructor writes back what each
    // held when this object was built.
    Environment(const QString &tempFolder, const QString &converter = {})
        : m_temp(qgetenv("TMPDIR"))
        , m_converter(qgetenv("TALLIVORN_CONVERTER"))
    {
        QDir().mkpath(tempFolder);
        qputenv("TMPDIR", QFile::encodeName(tempFolder));
        if (!converter.isEmpty())
            qputenv("TALLIVORN_CONVERTER", QFile::encodeName(converter));
    }
    ~Environment()
    {
        qputenv("TMPDIR", m_temp);
        qputenv("TALLIVORN_CONVERTER", m_converter);
    }

private:
    QByteArray m_temp;
    QByteArray m_converter;
};

// The preview lines that converting the whole PDF at once gives.
QStringList wholeTextLines(const QString &pdf, const QString &textPath)
{
    // Runs the converter on the whole PDF, waits up to 60 s, and keeps at most 100 lines through
    // PreviewLines. A failed run gives a line that no preview shows, so the comparison with the
    // preview fails.
    QProcess converter;
    converter.start(qEnvironmentVariable("TALLIVORN_CONVERTER"), {"--", pdf, textPath});
    if (!converter.waitForFinished(60000) || converter.exitCode() != 0)
        return {"<not converted>"};
    QStringList lines = PreviewLines(ReadTextFile(textPath), 100);
    QFile::remove(textPath);
    return lines;
}

QList<QStringList> pages(int count, int linesEach)
{
    QList<QStringList> document;
    for (int p = 1; p <= count; ++p) {
        QStringList lines;
        for (int l = 1; l <= linesEach; ++l)
            lines << QStringLiteral("Page %1 line %2").arg(p).arg(l);
        document << lines;
    }
    return document;
}

void clickRow(Form1 &form, int row)
{
    // Clicks the centre of the row's rectangle in the viewport, so the click goes through the
    // view's own mouse handling.
    const QPoint at = form.ListView1->visualRect(form.fileList().index(row, 0)).center();
    QTest::mouseClick(form.ListView1->viewport(), Qt::LeftButton, {}, at);
}

bool waitForPreview(Form1 &form)
{
    // True once the form no longer waits for a preview; false if it still waits after 60 s.
    return QTest::qWaitFor([&form] { return !form.isPreviewWaiting(); }, 60000);
}

// A converter that runs the shell lines first, then the real converter with its arguments.
bool writeConverterScript(const QString &path, const QByteArray &lines)
{
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return false;
    // The given lines run first, then exec hands the process to the real converter with every
    // argument unchanged, so the output and exit code are the real converter's.
    script.write(StandInConverterScript(lines + "\nexec '" + qgetenv("TALLIVORN_CONVERTER") + "' \"$@\""));
    return script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
}

} // namespace

class PreviewTest : public QObject
{
    Q_OBJECT

private slots:
    void showsTheLinesOfTheWholeText_data();
    void showsTheLinesOfTheWholeText();
    void unreadablePdfsShowNothing();
    void lastClickWins();
    void clicksThatShowNothing();
};

// Ranges are the first and last page of each converter run. After two runs of three pages, each
// run asks for twice the pages of the one before, until the lines reach 100 or the pages run out.
void PreviewTest::showsTheLinesOfTheWholeText_data()
{
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<int>("linesEach");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("ranges");
    QTest::newRow("250 lines show 100") << 5 << 50 << 100 << QStringList{"1-3"};
    // Each page gives two lines; 100 lines need 50 pages.
    QTest::newRow("400 pages of one line")
        << 400 << 1 << 100 << QStringList{"1-3", "4-6", "7-12", "13-24", "25-48", "49-96"};
    QTest::newRow("ends before 100 lines") << 4 << 2 << 13 << QStringList{"1-3", "4-6"};
    // 300 empty pages never reach 100 lines, so the runs go on until a range passes the last page:
    // 3 + 3 + 6 + 12 + 24 + 48 + 96 + 192 = 384 pages.
    QTest::newRow("300 empty pages") << 300 << 0 << 1 << QStringList{"1-3",   "4-6",   "7-12",   "13-24",
                                                                     "25-48", "49-96", "97-192", "193-384"};
}

void PreviewTest::showsTheLinesOfTheWholeText()
{
    QFETCH(int, pageCount);
    QFETCH(int, linesEach);
    QFETCH(int, rows);
    QFETCH(QStringList, ranges);
    Form1Fixture fixture;
    const QString pdf = fixture.path("pdfs/doc.pdf");
    QDir().mkpath(fixture.path("pdfs"));
    QVERIFY(WriteTextPdf(pdf, pages(pageCount, linesEach)));
    const QStringList expected = wholeTextLines(pdf, fixture.path("whole.txt"));
    QCOMPARE(expected.size(), rows);
    // The pages each converter run was asked for.
    const QString log = fixture.path("ranges.log");
    // The logging script appends its second and fourth arguments for each run; the expected ranges
    // show that these are the first and last page asked for.
    QVERIFY(
        writeConverterScript(fixture.path("logging-converter"), "echo \"$2-$4\" >> '" + QFile::encodeName(log) + "'"));
    const Environment environment(fixture.path("tmp"), fixture.path("logging-converter"));

    Form1 &form = fixture.startShown();
    QAbstractItemModelTester tester(&form.previewList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The first path does not exist, so row 1 is the PDF under test.
    form.appendFiles({"/elsewhere/first.pdf", pdf});
    clickRow(form, 1);
    // The busy cursor is already on right after the click, before the conversion has finished.
    QVERIFY(QApplication::overrideCursor());
    QVERIFY(waitForPreview(form));

    QCOMPARE(form.previewList().texts(), expected);
    if (linesEach > 0)
        QCOMPARE(form.previewList().text(0), QStringLiteral("Page 1 line 1"));
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(fixture.interaction().prompts().isEmpty());
    // No text file next to the PDF, none in the temporary folder.
    QCOMPARE(FolderEntries(fixture.path("pdfs")), QStringList{"doc.pdf"});
    // The PDF's folder and the temporary folder both hold nothing new, so whatever the range runs
    // wrote has been removed.
    QCOMPARE(FolderEntries(fixture.path("tmp")), QStringList{});
    QFile logFile(log);
    QVERIFY(logFile.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(logFile.readAll()).split('\n', Qt::SkipEmptyParts), ranges);

    // The same row again runs the converter again and shows the same lines.
    clickRow(form, 1);
    // A new click empties the list at once, before the fresh result arrives.
    QCOMPARE(form.previewList().count(), 0);
    QVERIFY(waitForPreview(form));
    QCOMPARE(form.previewList().texts(), expected);
}

void PreviewTest::unreadablePdfsShowNothing()
{
    Form1Fixture fixture;
    const Environment environment(fixture.path("tmp"));
    const QString plain = fixture.path("plain.pdf");
    QVERIFY(WriteTextPdf(plain, {{"Secret words"}}));
    QVERIFY(EncryptPdf(plain, fixture.path("locked.pdf"), "user pw", "owner pw"));
    QVERIFY(WriteDamagedPdf(fixture.path("damaged.pdf")));
    fixture.store("Check1", "1"); // even with passwords asked for in a run, the preview asks none
    Form1 &form = fixture.startShown();
    form.appendFiles({plain, fixture.path("locked.pdf"), fixture.path("damaged.pdf"), fixture.path("none.pdf")});

    // Row 0 is the readable PDF and is previewed again before each of the locked, damaged and
    // missing files, so each check shows an unreadable file emptying a full list.
    for (const int row : {1, 2, 3}) {
        clickRow(form, 0);
        QVERIFY(waitForPreview(form));
        QCOMPARE(form.previewList().texts(), QStringList({"Secret words", "", "\f"}));
        clickRow(form, row);
        QVERIFY(waitForPreview(form));
        QCOMPARE(form.previewList().count(), 0);
    }
    QVERIFY(fixture.interaction().prompts().isEmpty());
    QCOMPARE(FolderEntries(fixture.path("tmp")), QStringList{});
    QVERIFY(!QApplication::overrideCursor());
}

void PreviewTest::lastClickWins()
{
    Form1Fixture fixture;
    // A converter that never ends for one of the files.
    const QString slowConverter = fixture.path("slow-converter");
    QVERIFY(writeConverterScript(slowConverter, "case \"$*\" in *slow.pdf*) exec sleep 60;; esac"));
    const Environment environment(fixture.path("tmp"), slowConverter);
    QVERIFY(WriteTextPdf(fixture.path("slow.pdf"), {{"Slow words"}}));
    QVERIFY(WriteTextPdf(fixture.path("fast.pdf"), {{"Fast words"}}));
    Form1 &form = fixture.startShown();
    form.appendFiles({fixture.path("slow.pdf"), fixture.path("fast.pdf")});

    // The slow converter sleeps on slow.pdf, so that preview is still waiting when the click on
    // fast.pdf replaces it; the fast lines are still shown 200 ms later.
    clickRow(form, 0);
    QTest::qWait(200);
    QVERIFY(form.isPreviewWaiting()); // the window goes on meanwhile
    clickRow(form, 1);
    QVERIFY(waitForPreview(form));
    QCOMPARE(form.previewList().texts(), QStringList({"Fast words", "", "\f"}));
    QTest::qWait(200);
    QCOMPARE(form.previewList().texts(), QStringList({"Fast words", "", "\f"}));
    QVERIFY(!QApplication::overrideCursor());

    // "Clear List" drops a waiting preview too.
    form.appendFiles({fixture.path("slow.pdf")});
    clickRow(form, 0);
    QTest::qWait(100);
    // Clear List stops the waiting preview at once, and its temporary files are gone even though
    // its converter never finished.
    form.ClearList();
    QVERIFY(!form.isPreviewWaiting());
    QTest::qWait(100);
    QCOMPARE(form.previewList().count(), 0);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(FolderEntries(fixture.path("tmp")), QStringList{});
}

void PreviewTest::clicksThatShowNothing()
{
    Form1Fixture fixture;
    Form1 &form = fixture.startShown();
    // The list is seeded with a line, so the checks below show that clicks with no row to preview
    // leave it untouched.
    form.previewList().setTexts({"kept"});
    QTest::mouseClick(form.ListView1->viewport(), Qt::LeftButton); // empty list
    form.appendFiles({"/a.pdf"});
    form.ListView1->setCurrentIndex({});
    form.ShowPreview(); // rows, but no current row
    QVERIFY(!form.isPreviewWaiting());
    QCOMPARE(form.previewList().texts(), QStringList{"kept"});
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(PreviewTest)
#include "PreviewTest.moc"
