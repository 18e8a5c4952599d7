/*
 * Drives the main window's file list through menu and toolbar commands, keys, mouse clicks and
 * drag-and-drop, with a fixture whose scripted interaction answers dialogs from queued replies and
 * records each prompt it is given. Each test checks the listed paths through form.files() and
 * which prompts appeared; where a QAbstractItemModelTester is attached, it also checks that the
 * list model reports its changes consistently. Folder tests build real empty files under the
 * fixture's folder and check the walk's order, its filtering, its batched insertions, and that
 * commands stay disabled and closing waits while a walk runs.
 */
#include "Form1Fixture.h"

#include "filelist/FileListView.h"
#include "filelist/ReportListView.h"
#include "filelist/TextListModel.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>

#include <memory>

using Kind = ScriptedInteraction::Kind;

namespace {

// Rows 0 to 5 hold a to f, which is how the selections in the data rows below map to paths.
const QStringList SixFiles{"/pdf/a.pdf", "/pdf/b.pdf", "/pdf/c.pdf", "/pdf/d.pdf", "/pdf/e.pdf", "/pdf/f.pdf"};

// Selects the rows; the last one given becomes the current row, as after ctrl-clicks.
void selectRows(Form1 &form, const QList<int> &rows)
{
    // Clearing first makes the given rows the whole selection.
    QItemSelectionModel *selection = form.ListView1->selectionModel();
    selection->clearSelection();
    for (const int row : rows)
        selection->select(form.fileList().index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current row without changing the selection; the Delete key acts on this
    // current row, not on the selection.
    if (!rows.isEmpty())
        selection->setCurrentIndex(form.fileList().index(rows.last(), 0), QItemSelectionModel::NoUpdate);
}

// Local file URLs, as a file drag carries them; QMimeData is a QObject and cannot be copied, so it
// is returned through a pointer.
std::unique_ptr<QMimeData> filesData(const QStringList &paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// Drags the data over the list, then lets go; true when the drag-over check accepted it.
bool dragAndDrop(Form1 &form, const QMimeData &data)
{
    QWidget *viewport = form.ListView1->viewport();
    const QPoint at = viewport->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    // Read from the move event, where the list decides whether to take the drag; both an accepted
    // event and an action other than Ignore are required.
    const bool accepted = move.isAccepted() && move.dropAction() != Qt::IgnoreAction;
    // The drop is sent even when the move was refused, so a refused drag must also leave the list
    // unchanged.
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    // The window takes the dropped paths once the drop itself has ended.
    QCoreApplication::processEvents();
    return accepted;
}

// Empty files (and their folders) below the root.
void makeFiles(const QString &root, const QStringList &paths)
{
    for (const QString &path : paths) {
        // mkpath makes any missing parent folders, and opening the file for writing creates it
        // empty; it is closed when file leaves scope.
        const QString full = root + QLatin1Char('/') + path;
        QVERIFY(QDir().mkpath(QFileInfo(full).path()));
        QFile file(full);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

} // namespace

class FileListCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void addFilesAsksThenAppendsUnchanged();
    void addFilesCancelled();
    void deleteKeyRemovesOnlyTheCurrentRow();
    void clearSelectedRemovesEverySelectedRow_data();
    void clearSelectedRemovesEverySelectedRow();
    void deleteWithNoCurrentRow();
    void doubleClickRemovesTheClickedRow();
    void clearingAndThePreview();
    void dropAppendsFilesInOrder();
    void dragOverRefusesAnythingButLocalFiles_data();
    void dragOverRefusesAnythingButLocalFiles();
    void sameFileTwiceGivesTwoRows();
    void addFolderAsksThenAddsTheTree();
    void addFolderCancelled_data();
    void addFolderCancelled();
    void dropAddsFoldersWhereTheyLie();
    void closingDuringAWalkStopsIt();
};

void FileListCommandsTest::addFilesAsksThenAppendsUnchanged()
{
    Form1Fixture fixture;
    // Two replies, one for each of the two triggers below: the menu item and toolbar command 1000
    // open the same dialog.
    fixture.interaction().queueOpenFileNames({"/home/ann/b report.PDF", "/home/ann/a.pdf"});
    fixture.interaction().queueOpenFileNames({"/notes.txt"});
    Form1 &form = fixture.start();
    QAbstractItemModelTester tester(&form.fileList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    form.appendFiles({"/first.pdf"});

    form.m2->trigger(); // "A&dd Files"
    form.commandAction(1000)->trigger();

    const auto dialogs = fixture.interaction().prompts(Kind::OpenFiles);
    QCOMPARE(dialogs.size(), 2);
    QCOMPARE(dialogs[0].text, QStringLiteral("Add File(s) - Hold Ctrl to select multiple files"));
    QCOMPARE(dialogs[0].caption, QStringLiteral("PDF Files (*.pdf)"));
    // The dialog's order, the dialog's paths, whatever their extension.
    QCOMPARE(form.files(), QStringList({"/first.pdf", "/home/ann/b report.PDF", "/home/ann/a.pdf", "/notes.txt"}));
    // No message, even for the .txt path.
    QVERIFY(fixture.interaction().messageTexts().isEmpty());
}

void FileListCommandsTest::addFilesCancelled()
{
    Form1Fixture fixture;
    Form1 &form = fixture.start();
    form.appendFiles({"/first.pdf"});
    form.AddFiles(); // nothing queued: the user cancels
    QCOMPARE(form.files(), QStringList{"/first.pdf"});
    // A cancelled dialog is still recorded as one prompt.
    QCOMPARE(fixture.interaction().prompts().size(), 1);
}

void FileListCommandsTest::deleteKeyRemovesOnlyTheCurrentRow()
{
    Form1Fixture fixture;
    Form1 &form = fixture.startShown();
    QAbstractItemModelTester tester(&form.fileList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    form.appendFiles(SixFiles);
    // Row 4 is the current row, so Delete removes e.pdf alone and keeps b and d selected but
    // listed.
    selectRows(form, {1, 3, 4});

    QTest::keyClick(form.ListView1, Qt::Key_Delete);

    QCOMPARE(form.files(), QStringList({"/pdf/a.pdf", "/pdf/b.pdf", "/pdf/c.pdf", "/pdf/d.pdf", "/pdf/f.pdf"}));
    // No confirmation is asked.
    QVERIFY(fixture.interaction().prompts().isEmpty());
    // Other keys remove nothing.
    QTest::keyClick(form.ListView1, Qt::Key_Backspace);
    QTest::keyClick(form.ListView1, Qt::Key_D);
    // Still five after Backspace and D.
    QCOMPARE(form.files().size(), 5);
}

void FileListCommandsTest::clearSelectedRemovesEverySelectedRow_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("left");
    // Rows 1, 3 and 4 are b, d and e.
    QTest::newRow("three rows") << QList<int>{1, 3, 4} << QStringList{"/pdf/a.pdf", "/pdf/c.pdf", "/pdf/f.pdf"};
    QTest::newRow("all") << QList<int>{0, 1, 2, 3, 4, 5} << QStringList{};
    // With nothing selected nothing is removed.
    QTest::newRow("none") << QList<int>{} << SixFiles;
    // Selection order does not matter: rows 5 and 0, f and a, go.
    QTest::newRow("last and first") << QList<int>{5, 0}
                                    << QStringList{"/pdf/b.pdf", "/pdf/c.pdf", "/pdf/d.pdf", "/pdf/e.pdf"};
}

void FileListCommandsTest::clearSelectedRemovesEverySelectedRow()
{
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, left);
    Form1Fixture fixture;
    Form1 &form = fixture.start();
    QAbstractItemModelTester tester(&form.fileList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    form.appendFiles(SixFiles);
    selectRows(form, selected);
    form.m5->trigger(); // "Clear Selected Files"
    QCOMPARE(form.files(), left);
}

void FileListCommandsTest::deleteWithNoCurrentRow()
{
    Form1Fixture fixture;
    Form1 &form = fixture.startShown();
    // Delete on an empty list removes nothing.
    QTest::keyClick(form.ListView1, Qt::Key_Delete); // empty list
    QVERIFY(form.files().isEmpty());

    form.appendFiles({"/pdf/a.pdf", "/pdf/b.pdf"});
    // Appending does not set a current row, so both Delete and RemoveCurrentFile below remove
    // nothing.
    QVERIFY(!form.ListView1->currentIndex().isValid());
    QTest::keyClick(form.ListView1, Qt::Key_Delete);
    form.RemoveCurrentFile();
    QCOMPARE(form.files().size(), 2);
    QVERIFY(fixture.interaction().prompts().isEmpty());
}

void FileListCommandsTest::doubleClickRemovesTheClickedRow()
{
    Form1Fixture fixture;
    Form1 &form = fixture.startShown();
    form.appendFiles({"/pdf/a.pdf", "/pdf/b.pdf", "/pdf/c.pdf"});
    const QPoint onB = form.ListView1->visualRect(form.fileList().index(1, 0)).center();
    // The single click makes b the current row; the double click on it then removes b.
    QTest::mouseClick(form.ListView1->viewport(), Qt::LeftButton, {}, onB);
    QTest::mouseDClick(form.ListView1->viewport(), Qt::LeftButton, {}, onB);
    QCOMPARE(form.files(), QStringList({"/pdf/a.pdf", "/pdf/c.pdf"}));
}

void FileListCommandsTest::clearingAndThePreview()
{
    Form1Fixture fixture;
    Form1 &form = fixture.start();
    QAbstractItemModelTester tester(&form.previewList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    form.appendFiles(SixFiles);
    // Two preview lines, so it can be seen which clear commands empty the preview.
    form.previewList().setTexts({"Hello world", "second line"});

    // Rows 0 and 2 are a and c; removing them and then the current row leaves three files.
    selectRows(form, {0, 2});
    form.ClearSelectedFiles();
    QTest::keyClick(form.ListView1, Qt::Key_Delete);
    QCOMPARE(form.files().size(), 3);
    QCOMPARE(form.previewList().count(), 2); // neither touches the preview

    // Clear All empties the file list and the preview together.
    form.m6->trigger(); // "Clear All Files"
    QVERIFY(form.files().isEmpty());
    QCOMPARE(form.previewList().count(), 0);

    form.appendFiles({"/pdf/a.pdf"});
    form.previewList().setTexts({"Hello world"});
    // Toolbar command 1003 empties both as well.
    form.commandAction(1003)->trigger(); // toolbar "Clear List"
    QVERIFY(form.files().isEmpty());
    QCOMPARE(form.previewList().count(), 0);
    // Only the first 12 characters of the header are compared: the preview title stays after the
    // clear.
    QCOMPARE(form.ListView3->model()->headerData(0, Qt::Horizontal).toString().left(12),
             QStringLiteral("PDF Preview "));
}

void FileListCommandsTest::dropAppendsFilesInOrder()
{
    Form1Fixture fixture;
    Form1 &form = fixture.startShown();
    form.appendFiles({"/pdf/first.pdf"});
    // Any file type is listed; a path that names no folder is a file.
    QVERIFY(
        dragAndDrop(form, *filesData({fixture.path("report.pdf"), fixture.path("sub"), fixture.path("notes.txt")})));
    // Dropped paths follow the existing row in the order they were dropped.
    QCOMPARE(form.files(), QStringList({"/pdf/first.pdf", fixture.path("report.pdf"), fixture.path("sub"),
                                        fixture.path("notes.txt")}));
    QVERIFY(fixture.interaction().prompts().isEmpty());
}

void FileListCommandsTest::dragOverRefusesAnythingButLocalFiles_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("plain text") << "text";
    QTest::newRow("a web address") << "web";
    QTest::newRow("files and a web address") << "mixed";
    QTest::newRow("nothing") << "empty";
}

void FileListCommandsTest::dragOverRefusesAnythingButLocalFiles()
{
    QFETCH(QString, what);
    Form1Fixture fixture;
    Form1 &form = fixture.startShown();
    QMimeData data;
    if (what == QLatin1String("text"))
        data.setText(QStringLiteral("/pdf/a.pdf"));
    else if (what == QLatin1String("web"))
        data.setUrls({QUrl("https://www.orvandel.example/a.pdf")});
    else if (what == QLatin1String("mixed"))
        data.setUrls({QUrl::fromLocalFile("/pdf/a.pdf"), QUrl("https://www.orvandel.example/a.pdf")});
    // For "empty", no branch runs and the data is left empty.
    QVERIFY(!dragAndDrop(form, data));
    QVERIFY(form.files().isEmpty());
}

void FileListCommandsTest::sameFileTwiceGivesTwoRows()
{
    Form1Fixture fixture;
    fixture.interaction().queueOpenFileNames({fixture.path("a.pdf")});
    Form1 &form = fixture.startShown();
    form.AddFiles();
    // The same path from the dialog and from a drop is listed twice; no duplicate check is made.
    QVERIFY(dragAndDrop(form, *filesData({fixture.path("a.pdf")})));
    QCOMPARE(form.files(), QStringList({fixture.path("a.pdf"), fixture.path("a.pdf")}));
}

void FileListCommandsTest::addFolderAsksThenAddsTheTree()
{
    Form1Fixture fixture;
    const QString root = fixture.path("tree");
    // 2 + 1 + 80 rows are expected: "/first.pdf", r.pdf, a.PDF and the 80 files under many; the
    // extension match ignores case, while ~$lock.pdf, n.txt and the hidden folder's h.pdf are not
    // listed.
    makeFiles(root, {"r.pdf", "A/a.PDF", "A/~$lock.pdf", "A/n.txt", ".hidden/h.pdf"});
    for (int f = 0; f < 40; ++f)
        makeFiles(root, {QStringLiteral("many/%1/x.pdf").arg(f), QStringLiteral("many/%1/y.pdf").arg(f)});
    // Replies to the extension prompt and then to the folder browser, in that order.
    fixture.interaction().queueInputText("pdf");
    fixture.interaction().queueDirectory(root);
    Form1 &form = fixture.start();
    QAbstractItemModelTester tester(&form.fileList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Counts insertion signals, which must stay under 20 for 82 new rows in more than 40 folders.
    QSignalSpy inserted(&form.fileList(), &QAbstractItemModel::rowsInserted);
    QVERIFY(form.m3->isEnabled());
    QVERIFY(form.commandAction(1001)->isEnabled());
    form.appendFiles({"/first.pdf"});

    form.commandAction(1001)->trigger(); // toolbar "Add Folder"

    const QStringList rows = form.files();
    QCOMPARE(rows.size(), 2 + 1 + 80);
    // The root's own file comes before the files of its subfolders.
    QCOMPARE(rows.mid(0, 3), QStringList({"/first.pdf", root + "/r.pdf", root + "/A/a.PDF"}));
    QVERIFY(rows.filter("/many/").size() == 80);
    QVERIFY(inserted.size() < 20); // in blocks, not one insertion per row or per folder
    const auto prompts = fixture.interaction().prompts();
    QCOMPARE(prompts.size(), 2);
    QCOMPARE(prompts[0].kind, Kind::Input);
    QCOMPARE(prompts[0].caption, QStringLiteral("Tallivorn"));
    // The prompt text holds two carriage returns between its two lines.
    QCOMPARE(prompts[0].text, QStringLiteral("Enter file extension to load:\r\r"
                                             "(* for all files, txt for all txt files, doc for all doc files, etc.)"));
    QCOMPARE(prompts[0].initialText, QStringLiteral("pdf"));
    QCOMPARE(prompts[1].kind, Kind::Directory);
    QCOMPARE(prompts[1].text, QStringLiteral("Please select folder:"));
    // After the walk, no override cursor is left, no walk is running and the commands are enabled
    // again.
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!form.isWalking());
    QVERIFY(form.m2->isEnabled() && form.commandAction(1002)->isEnabled());
}

void FileListCommandsTest::addFolderCancelled_data()
{
    QTest::addColumn<QStringList>("extension");
    QTest::addColumn<int>("prompts");
    // An extension prompt that is cancelled or left empty ends the command after one prompt; a
    // cancelled folder browser ends it after two.
    QTest::newRow("extension cancelled") << QStringList{} << 1;
    QTest::newRow("extension left empty") << QStringList{""} << 1;
    QTest::newRow("folder browser cancelled") << QStringList{"pdf"} << 2;
}

void FileListCommandsTest::addFolderCancelled()
{
    QFETCH(QStringList, extension);
    QFETCH(int, prompts);
    Form1Fixture fixture;
    for (const QString &answer : extension)
        fixture.interaction().queueInputText(answer);
    Form1 &form = fixture.start();
    form.appendFiles({"/first.pdf"});
    form.m3->trigger(); // "Add &Folder"
    QCOMPARE(form.files(), QStringList{"/first.pdf"});
    QCOMPARE(fixture.interaction().prompts().size(), prompts);
    // No override cursor is left after any of these cancels.
    QVERIFY(!QApplication::overrideCursor());
}

void FileListCommandsTest::dropAddsFoldersWhereTheyLie()
{
    Form1Fixture fixture;
    // ~x.pdf is not listed, while sub/b.txt is.
    makeFiles(fixture.path("one"), {"a.pdf", "sub/b.txt", "~x.pdf"});
    makeFiles(fixture.path("two"), {"c.doc"});
    Form1 &form = fixture.startShown();
    QVERIFY(dragAndDrop(form, *filesData({fixture.path("x.pdf"), fixture.path("one"), fixture.path("y.txt"),
                                          fixture.path("two"), fixture.path("z.pdf")})));
    // Each dropped folder is replaced, at its place in the drop order, by all its files of any
    // type, including those in subfolders.
    QCOMPARE(form.files(), QStringList({fixture.path("x.pdf"), fixture.path("one/a.pdf"), fixture.path("one/sub/b.txt"),
                                        fixture.path("y.txt"), fixture.path("two/c.doc"), fixture.path("z.pdf")}));
    QVERIFY(fixture.interaction().prompts().isEmpty());
}

void FileListCommandsTest::closingDuringAWalkStopsIt()
{
    Form1Fixture fixture;
    // big/0/1 stays empty; the other two folders get files.
    for (const char *folder : {"big/0/0", "big/0/1", "big/1"})
        QVERIFY(QDir().mkpath(fixture.path(folder)));
    makeFiles(fixture.path("big"), {"top.pdf", "0/0/deep.pdf", "1/b.pdf"});
    Form1 &form = fixture.startShown();
    // The walk lets the window's events through at its first chance: when it has opened the
    // top folder, before any file is listed.
    form.setWalkYieldInterval(0);
    bool checked = false;
    // A zero-time single shot runs at the walk's first yield, inside appendFolderTree, so every
    // check in it sees the walk running.
    QTimer::singleShot(0, &form, [&] {
        checked = true;
        QVERIFY(form.isWalking());
        for (const int id : {1000, 1001, 1002, 1003})
            QVERIFY(!form.commandAction(id)->isEnabled());
        QVERIFY(!form.m3->isEnabled() && !form.ListView1->acceptDrops());
        // Start, appendFiles and close are all tried while the walk runs; the empty list checked
        // at the end shows that appendFiles added nothing.
        form.Start(); // refused
        form.appendFiles({"/a.pdf"});
        QVERIFY(!form.isRunning());
        form.close();
        QVERIFY(form.isVisible()); // the walk ends first
    });
    form.appendFolderTree(fixture.path("big"), "*.pdf");
    // Proves that the timer fired during the walk and not after it returned.
    QVERIFY(checked);
    // The deferred close takes effect once the walk has ended.
    QVERIFY(!form.isVisible());
    QVERIFY(!form.isWalking());
    // The close stopped the walk before any file was listed.
    QCOMPARE(form.files(), QStringList());
    QVERIFY(fixture.interaction().prompts().isEmpty());
}

QTEST_MAIN(FileListCommandsTest)
#include "FileListCommandsTest.moc"
