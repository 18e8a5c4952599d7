/*
 * Runs the main window's Start command end to end over real PDFs written in initTestCase.
 * ScriptedInteraction answers dialogs from queued replies and records every prompt. Each test
 * builds a Form1Fixture, stores settings or queues replies before start or startShown, then drives
 * the form and compares prompts, the four totals labels, rows and window visibility. Checks that
 * must happen mid-run hook setOnPrompt, which fires while Start is still inside its loop. The PDF
 * helpers need the converter environment variable, so initTestCase skips the whole class without
 * it.
 */
#include "Form1Fixture.h"

#include "TestPdf.h"
#include "base/LocalPath.h"
#include "counting/ResultTable.h"
#include "filelist/DroppedFiles.h"
#include "filelist/FileListView.h"
#include "filelist/TextListModel.h"
#include "results/FilesModel.h"
#include "results/FilesWindow.h"
#include "results/LinkLabel.h"
#include "results/ResultsModel.h"
#include "results/ResultsView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolBar>
#include <QUrl>

#include <cstdio>
#include <sys/stat.h>

using Kind = ScriptedInteraction::Kind;

namespace {

// Builds the exact password question for one path, including the CR LF that the dialog turns into
// one break.
QString passwordPrompt(const QString &path)
{
    return QStringLiteral("Enter password for file (") + path
           + QStringLiteral("): \r\nNote: Leave this box blank if file is not password protected");
}

// Builds the exact unreadable-file message, with CR CR pairs on both sides of the path.
QString unreadable(const QString &path)
{
    return QStringLiteral("This file could not be read: \r\r") + path
           + QStringLiteral("\r\rThis file could be password protected or in an unsupported PDF format.");
}

// The four labels of the results window, in order.
QStringList totals(int words, int lines, int withSpaces, int withoutSpaces)
{
    // Each label starts with a space and shows a plain decimal number; one 'Hello world' file
    // gives totals(2, 2, 13, 11).
    return {QStringLiteral(" Word count: %1").arg(words), QStringLiteral(" Line Count: %1").arg(lines),
            QStringLiteral(" Character Count With Spaces: %1").arg(withSpaces),
            QStringLiteral(" Character Count Without Spaces: %1").arg(withoutSpaces)};
}

// Reads the results window's four labels in the same order as totals, so the two lists compare
// directly.
QStringList labels(const Form2 &results)
{
    return {results.Label1->text(), results.Label2->text(), results.Label3->text(), results.Label4->text()};
}

} // namespace

// The converter writes each page's lines with CR LF, an empty line and a form feed; the run
// adds one space per file read. "Hello world" thus counts 2 words, 2 lines, 13 characters
// with spaces and 11 without.

class RunFromWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void emptyList();
    void passwordsAndAnUnreadableFile();
    void greyPasswordBoxAsksNothing();
    void perFileModeTagsRowsWithPdfPaths();
    void commandsWaitWhileRunning();
    void runWithoutRowsLeavesTheResultsHidden();
    void resultsWindowAfterARun();
    void filesWindowAfterARun();
    void closingDuringARunStopsItAndCleansUp();
    void nameThatIsNoUtf8FromEveryWay();

private:
    // Holds the test PDFs for the whole class and is deleted with the test object.
    QTemporaryDir m_pdfs;
    QString m_hello;
    QString m_locked;
    QString m_notes;
    QString m_report;
};

void RunFromWindowTest::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("TALLIVORN_CONVERTER"))
        QSKIP("TALLIVORN_CONVERTER is set when the tests run through CTest");
    m_hello = m_pdfs.filePath("hello.pdf");
    m_locked = m_pdfs.filePath("locked.pdf");
    m_notes = m_pdfs.filePath("notes.pdf");
    m_report = m_pdfs.filePath("Report.PDF");
    // hello.pdf and Report.PDF hold the same single line, so rows and totals can be compared
    // across a lower- and an upper-case extension.
    QVERIFY(WriteTextPdf(m_hello, {{"Hello world"}}));
    QVERIFY(WriteTextPdf(m_report, {{"Hello world"}}));
    const QString secret = m_pdfs.filePath("secret.pdf");
    QVERIFY(WriteTextPdf(secret, {{"Secret words"}}));
    // locked.pdf is secret.pdf encrypted with distinct user and owner passwords; one test opens it
    // with the owner password.
    QVERIFY(EncryptPdf(secret, m_locked, "user pw", "owner pw"));
    // notes.pdf is plain text under a PDF name, which every run reports as unreadable.
    QFile notes(m_notes);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("Just some text, not a PDF.\n");
}

void RunFromWindowTest::emptyList()
{
    Form1Fixture fixture;
    Form1 &form = fixture.start();
    // Command 1002 is Start; with an empty list it shows one message with an empty caption and
    // goes no further.
    form.commandAction(1002)->trigger();
    const auto messages = fixture.interaction().prompts(Kind::Message);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, QStringLiteral("No files added."));
    QVERIFY(messages[0].caption.isEmpty());
}

void RunFromWindowTest::passwordsAndAnUnreadableFile()
{
    Form1Fixture fixture;
    // Check1 stored as '1' turns on the password question, asked once for every listed file.
    fixture.store("Check1", "1");
    ScriptedInteraction &ui = fixture.interaction();
    // Replies are consumed in file order: blank for hello.pdf, the owner password for locked.pdf,
    // blank for notes.pdf.
    ui.queueInputText("");
    ui.queueInputText("owner pw");
    ui.queueInputText("");
    Form1 &form = fixture.start();
    // Attached after start, the spy sees only changes made by the run.
    QSignalSpy progress(form.ProgressBar1, &QProgressBar::valueChanged);
    form.appendFiles({m_hello, m_locked, m_notes});

    form.dispatchCommand(1002);

    const auto prompts = ui.prompts();
    // Three password questions and one unreadable-file message give four prompts, in file order.
    QCOMPARE(prompts.size(), 4);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(prompts[i].kind, Kind::Input);
        QCOMPARE(prompts[i].caption, QStringLiteral("Input Password"));
        QVERIFY(prompts[i].initialText.isEmpty());
    }
    QCOMPARE(prompts[0].text, passwordPrompt(m_hello));
    QCOMPARE(prompts[1].text, passwordPrompt(m_locked));
    QCOMPARE(prompts[2].text, passwordPrompt(m_notes));
    QCOMPARE(prompts[3].kind, Kind::Message);
    QCOMPARE(prompts[3].text, unreadable(m_notes));
    // The message keeps its words; why the file failed is in its details.
    QCOMPARE(prompts[3].details, QStringLiteral("The file is not a PDF file."));
    // The unlocked 'Secret words' adds 2 words, 2 lines, 14 and 12 characters to hello's 2, 2, 13
    // and 11, giving 4, 4, 27 and 23; notes.pdf adds nothing.
    QCOMPARE(labels(fixture.results()), totals(4, 4, 27, 23));
    QCOMPARE(fixture.results().rowCount(), 4); // hello, world, secret, words
    QVERIFY(fixture.results().isVisible());
    QVERIFY(!form.isVisible());

    // The bar moved only when its value changed, first with the files, and ended at 0.
    QVERIFY(progress.count() >= 4);
    // Three files move the bar to one, two and three thirds of 100, rounded to 33, 67 and 100.
    QCOMPARE(progress[0][0].toInt(), 33);
    QCOMPARE(progress[1][0].toInt(), 67);
    QCOMPARE(progress[2][0].toInt(), 100);
    for (int i = 1; i < progress.count(); ++i)
        QVERIFY(progress[i][0] != progress[i - 1][0]);
    // The run leaves the bar at 0 and no override cursor behind.
    QCOMPARE(form.ProgressBar1->value(), 0);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(form.files(), QStringList({m_hello, m_locked, m_notes})); // the list stays
}

void RunFromWindowTest::greyPasswordBoxAsksNothing()
{
    Form1Fixture fixture;
    fixture.store("Check1", "2");
    Form1 &form = fixture.start();
    // A stored '2' loads as the partly checked, grey state.
    QCOMPARE(form.Check1->checkState(), Qt::PartiallyChecked);
    form.appendFiles({m_hello, m_locked});
    form.Start();
    // In that state no password is asked, so locked.pdf fails as unreadable and only hello.pdf
    // counts.
    QVERIFY(fixture.interaction().prompts(Kind::Input).isEmpty());
    QCOMPARE(fixture.interaction().messageTexts(), QStringList({unreadable(m_locked)}));
    QCOMPARE(labels(fixture.results()), totals(2, 2, 13, 11));
}

void RunFromWindowTest::perFileModeTagsRowsWithPdfPaths()
{
    Form1Fixture fixture;
    Form1 &form = fixture.start();
    form.Option2->click();
    form.appendFiles({m_report, m_hello});
    form.Start();
    // Totals over both files, as in the combined mode.
    QVERIFY(fixture.interaction().messageTexts().isEmpty());
    // Report.PDF and hello.pdf each count 2, 2, 13 and 11, doubled to 4, 4, 26 and 22.
    QCOMPARE(labels(fixture.results()), totals(4, 4, 26, 22));
    const ResultTable &table = fixture.results().table();
    // Per-file mode puts a file column in front of the two others, with one row per word, four in
    // all.
    QCOMPARE(table.columns().size(), std::size_t(3));
    QCOMPARE(table.rowCount(), 4);
    // Rows follow list order, Report first; its file cell ends in '.pdf' although the file on disk
    // is named Report.PDF.
    QCOMPARE(table.cell(0, 0), m_pdfs.filePath("Report.pdf"));
    QCOMPARE(table.cell(3, 0), m_hello);
}

void RunFromWindowTest::commandsWaitWhileRunning()
{
    Form1Fixture fixture;
    fixture.store("Check1", "1");
    ScriptedInteraction &ui = fixture.interaction();
    Form1 &form = fixture.start();
    form.appendFiles({m_hello, m_hello});

    bool checked = false;
    // Fires at the first password question, while Start is still running, so everything checked
    // here is the state during a run.
    ui.setOnPrompt([&](const ScriptedInteraction::Prompt &prompt) {
        if (prompt.kind != Kind::Input || checked)
            return;
        checked = true;
        QVERIFY(form.isRunning());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        for (const int id : {1000, 1001, 1002, 1003})
            QVERIFY(!form.commandAction(id)->isEnabled());
        for (const QAction *item : {form.m2, form.m3, form.m5, form.m6, form.m16})
            QVERIFY(!item->isEnabled());
        QVERIFY(!form.ListView1->acceptDrops());
        QVERIFY(form.m15->isEnabled());
        QVERIFY(form.m8->isEnabled());

        // None of the calls below may add a prompt or change the list while a run is going.
        const qsizetype before = ui.prompts().size();
        form.dispatchCommand(1002); // a second Start
        form.Start();
        form.appendFiles({m_notes});
        form.AddFolder();
        form.AddDroppedFiles({m_notes});
        form.ClearList();
        form.ListView1->setCurrentIndex(form.fileList().index(0, 0));
        form.RemoveCurrentFile();
        form.ClearSelectedFiles();
        QCOMPARE(ui.prompts().size(), before);
        QCOMPARE(form.files(), QStringList({m_hello, m_hello}));
        // Command 1004 still works mid-run and adds exactly one prompt.
        form.dispatchCommand(1004); // help stays live
        QCOMPARE(ui.prompts().size(), before + 1);
    });

    form.Start();

    QVERIFY(checked);
    // The run asked once for each listed copy of hello.pdf and counted both.
    QCOMPARE(ui.prompts(Kind::Input).size(), 2);
    QCOMPARE(labels(fixture.results()), totals(4, 4, 26, 22));
    QVERIFY(!form.isRunning());
    for (const int id : {1000, 1001, 1002, 1003})
        QVERIFY(form.commandAction(id)->isEnabled());
    QVERIFY(form.m3->isEnabled() && form.m5->isEnabled());
    QVERIFY(form.ListView1->acceptDrops());
    QVERIFY(!QApplication::overrideCursor());
}

void RunFromWindowTest::closingDuringARunStopsItAndCleansUp()
{
    Form1Fixture fixture;
    // TMPDIR points at a fresh folder so the run's working files land where the test can find them
    // and confirm their removal.
    const QString temp = fixture.path("tmp");
    QVERIFY(QDir().mkpath(temp));
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.toLocal8Bit());

    fixture.store("Check1", "1");
    ScriptedInteraction &ui = fixture.interaction();
    // startShown is used because closing only has an effect on a shown window.
    Form1 &form = fixture.startShown();
    QSignalSpy unloaded(&form, &Form1::unloaded);
    form.appendFiles({m_hello, m_report, m_notes});
    bool runFolderSeen = false;
    ui.setOnPrompt([&](const ScriptedInteraction::Prompt &prompt) {
        if (prompt.kind == Kind::Input && !runFolderSeen) {
            // By the first question the run has created something in TMPDIR; close only asks the
            // run to stop, so the window must still be visible.
            runFolderSeen = !QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty();
            form.close();
            QVERIFY(form.isVisible()); // not before the run has let go
        }
    });

    form.Start();
    // TMPDIR is restored right after Start so the rest of the process sees its old value.
    qputenv("TMPDIR", oldTemp);

    QVERIFY(runFolderSeen);
    // Only the first password question happened: the run stopped before the second file and showed
    // no totals.
    QCOMPARE(ui.prompts().size(), 1); // stopped before the next file, no totals
    QVERIFY(!form.isVisible());
    QCOMPARE(unloaded.count(), 1);
    // Hidden entries are included so any leftover of the run would be seen.
    QVERIFY(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    // Closing the main window writes its placement, unlike closing the results window in
    // resultsWindowAfterARun.
    QVERIFY(fixture.stored("Left") != QLatin1String("<none>"));
    QVERIFY(!QApplication::overrideCursor());
}

void RunFromWindowTest::runWithoutRowsLeavesTheResultsHidden()
{
    Form1Fixture fixture;
    Form1 &form = fixture.startShown();
    form.appendFiles({m_notes});
    form.Start();
    // notes.pdf fails and leaves no rows, so a second message reports no text and the main window
    // stays up.
    QCOMPARE(fixture.interaction().messageTexts(),
             QStringList({unreadable(m_notes), QStringLiteral("No text was found in PDF(s).")}));
    QVERIFY(form.isVisible());
    QVERIFY(!fixture.results().isVisible());
}

// What each file held, after a real run over PDFs with blank pages, a scanned page and a locked
// file, in both modes: the label, the Files window's rows, Copy, and Back closing it.
void RunFromWindowTest::filesWindowAfterARun()
{
    // gaps.pdf has empty pages three, four and seven; scan.pdf passes index 1, its middle page, in
    // the extra argument, and that page is then reported as without text.
    const QString gaps = m_pdfs.filePath("gaps.pdf");
    const QString scan = m_pdfs.filePath("scan.pdf");
    QVERIFY(WriteTextPdf(gaps, PagesThreeFourAndSevenEmpty()));
    QVERIFY(WriteTextPdf(scan, {{"before"}, {"hidden"}, {"after"}}, {1}));

    Form1Fixture fixture;
    ScriptedInteraction &ui = fixture.interaction();
    Form1 &form = fixture.startShown();
    Form2 &results = fixture.results();
    form.appendFiles({gaps, m_locked, scan, m_hello});
    for (const bool perFile : {false, true}) {
        (perFile ? form.Option2 : form.Option1)->click();
        form.Start();
        QVERIFY(results.isVisible());
        // Pages add up as 8 from gaps.pdf, 3 from scan.pdf and 1 from hello.pdf; the unread locked
        // file contributes none.
        QCOMPARE(results.Label5->accessibleName(), QStringLiteral("Files: 4, pages: 12; 1 page without text"));
        emit results.Label5->linkActivated(QStringLiteral("files"));
        FilesWindow *files = results.filesWindow();
        QVERIFY(files && files->isVisible());
        FilesModel &model = files->model();
        QCOMPARE(model.rowCount(), 5);
        // Joins the chosen columns of one row with '|' so a whole row compares as one string.
        const auto cells = [&](int row, std::initializer_list<int> columns) {
            QStringList shown;
            for (const int column : columns)
                shown << model.index(row, column).data().toString();
            return shown.join('|');
        };
        // gaps.pdf: 8 pages, its empty pages 3-4 and 7 in column 3, and 10 words in column 5.
        QCOMPARE(cells(0, {0, 1, 2, 3, 5}), gaps + "|8||3-4, 7|10");
        QCOMPARE(cells(1, {0, 1, 9}), m_locked + "||protected by a password");
        // scan.pdf's page 2 appears in column 2, and its 2 words come from its other two pages.
        QCOMPARE(cells(2, {0, 1, 2, 3, 5}), scan + "|3|2||2");
        QCOMPARE(cells(3, {0, 1, 2, 3, 5}), m_hello + "|1|||2");
        // The total row is the run's totals.
        QCOMPARE(cells(4, {0, 1, 2, 3, 5}), QStringLiteral("Total|12|1 page|3 pages|14"));
        // The total's column 5, 14 = 10 + 2 + 2, matches the word label, and columns 6 to 8 match
        // the other three labels.
        QCOMPARE(results.Label1->text(), QStringLiteral(" Word count: 14"));
        QCOMPARE(QStringLiteral(" Line Count: ") + model.index(4, 6).data().toString(), results.Label2->text());
        QCOMPARE(QStringLiteral(" Character Count With Spaces: ") + model.index(4, 7).data().toString(),
                 results.Label3->text());
        QCOMPARE(QStringLiteral(" Character Count Without Spaces: ") + model.index(4, 8).data().toString(),
                 results.Label4->text());

        files->Copy();
        // Copy writes tab-separated lines ended by CR LF, so splitting leaves an empty item after
        // the last one.
        const QStringList lines = ui.clipboardText().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 7); // header, four files, total, and the end of the last line
        // The double tab before 10 shows that column 4 is empty for gaps.pdf.
        QVERIFY(lines[1].startsWith(gaps + QStringLiteral("\t8\t\t3-4, 7\t\t10\t")));

        results.dispatchCommand(1004); // Back closes it with the results
        QVERIFY(!files->isVisible());
        QVERIFY(form.isVisible());
    }
}

void RunFromWindowTest::resultsWindowAfterARun()
{
    Form1Fixture fixture;
    ScriptedInteraction &ui = fixture.interaction();
    Form1 &form = fixture.startShown();
    Form2 &results = fixture.results();
    form.appendFiles({m_hello});
    form.Start();
    QVERIFY(results.isVisible());
    QVERIFY(!form.isVisible());
    // Combined mode shows two columns.
    QCOMPARE(results.model().columnCount(), 2);

    // Back, then a per-file run: the window comes again with three columns and one toolbar.
    results.dispatchCommand(1004);
    QVERIFY(form.isVisible());
    QVERIFY(!results.isVisible());
    // Back also empties the results table.
    QCOMPARE(results.rowCount(), 0);
    form.Option2->click();
    form.Start();
    QVERIFY(results.isVisible());
    // Showing the window a second time does not add a second toolbar.
    QCOMPARE(results.findChildren<QToolBar *>().size(), 1);
    QCOMPARE(results.model().columnCount(), 3);
    QCOMPARE(results.model().headerData(0, Qt::Horizontal).toString(), QStringLiteral("Filename"));

    // Tick all, then the file and the clipboard get every row.
    results.ListView1->tickAllAction()->trigger();
    const QString path = fixture.path("words.txt");
    ui.queueSaveFileName(path);
    // Command 1000 saves to the queued file name and 1002 copies to the clipboard.
    results.dispatchCommand(1000);
    results.dispatchCommand(1002);
    // The saved header pads 'Filename', 8 characters, with spaces to the length of hello's path;
    // counts are padded to the width of 'Count'.
    const QString pad = QString(m_hello.size() - 8, QLatin1Char(' '));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The saved file ends with an extra CR LF and keeps its padding, while the clipboard text has
    // neither.
    QCOMPARE(QString::fromUtf8(saved.readAll()),
             QStringLiteral("Filename") + pad + QStringLiteral("\tWords\tCount\t\r\n") + m_hello
                 + QStringLiteral("\thello\t1    \t\r\n") + m_hello + QStringLiteral("\tworld\t1    \t\r\n\r\n"));
    QCOMPARE(ui.clipboardText(),
             m_hello + QStringLiteral("\thello\t1\t\r\n") + m_hello + QStringLiteral("\tworld\t1\t\r\n"));
    QCOMPARE(ui.messageTexts().size(), 2); // "Done." and the clipboard's note

    // Closing the results window ends the program; the main window stays hidden and its
    // placement is not written.
    QSignalSpy unloaded(&results, &Form2::unloaded);
    results.close();
    QCOMPARE(unloaded.count(), 1);
    QVERIFY(!form.isVisible());
    QCOMPARE(fixture.stored("Left"), QStringLiteral("<none>"));
}

// A name in Latin-1, from an old zip archive, is listed whichever way it comes, shown with a
// replacement character, previewed and counted by its own bytes.
void RunFromWindowTest::nameThatIsNoUtf8FromEveryWay()
{
    Form1Fixture fixture;
    const QByteArray folder = QFile::encodeName(fixture.path("zip"));
    // The name is built from raw bytes, so the file system gets a byte sequence that is not valid
    // UTF-8.
    const QByteArray bytes = folder + "/caf\xE9.pdf";
    QVERIFY(::mkdir(folder.constData(), 0700) == 0);
    QVERIFY(QFile::copy(m_hello, fixture.path("zip/plain.pdf")));
    // The file is copied under a plain name and then renamed through the C library, which takes
    // the raw bytes.
    QVERIFY(std::rename(QFile::encodeName(fixture.path("zip/plain.pdf")).constData(), bytes.constData()) == 0);
    // PathFromLocalBytes maps those bytes to the path string the program uses; all three ways of
    // adding must yield this same string.
    const QString path = PathFromLocalBytes(bytes);

    // Replies are queued for AddFiles, the file list, and for AddFolder, the text 'pdf' and the
    // folder.
    fixture.interaction().queueOpenFileNames({path});
    fixture.interaction().queueInputText("pdf");
    fixture.interaction().queueDirectory(fixture.path("zip"));
    Form1 &form = fixture.startShown();
    form.AddFiles();
    form.AddFolder();
    QMimeData dropped;
    // The drop carries the raw bytes percent-encoded, slashes kept, in a file URL.
    dropped.setUrls({QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"))});
    const auto droppedPaths = DroppedLocalFiles(&dropped);
    QVERIFY(droppedPaths.has_value());
    form.AddDroppedFiles(*droppedPaths);
    QCOMPARE(form.files(), QStringList({path, path, path}));
    // Only the displayed name shows the replacement character; the stored path keeps the original
    // bytes.
    QCOMPARE(form.fileList().data(form.fileList().index(0, 0)).toString(), fixture.path("zip/caf\uFFFD.pdf"));

    form.ListView1->setCurrentIndex(form.fileList().index(1, 0));
    form.ShowPreview();
    // The preview is made in the background, so the test waits up to 60 seconds for it.
    QVERIFY(QTest::qWaitFor([&form] { return !form.isPreviewWaiting(); }, 60000));
    // The preview shows the converter's output: the line, an empty line and the form feed.
    QCOMPARE(form.previewList().texts(), QStringList({"Hello world", "", "\f"}));

    form.Start();
    QCOMPARE(fixture.interaction().messageTexts(), QStringList());
    // Three copies of hello count three times 2, 2, 13 and 11.
    QCOMPARE(labels(fixture.results()), totals(6, 6, 39, 33));
    ::unlink(bytes.constData());
}

QTEST_MAIN(RunFromWindowTest)
#include "RunFromWindowTest.moc"
