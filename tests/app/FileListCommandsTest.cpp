#include "Form1Fixture.h"

#include "FileListView.h"
#include "ReportListView.h"
#include "TextListModel.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QUrl>

using Kind = ScriptedInteraction::Kind;

namespace {

const QStringList SixFiles{"/pdf/a.pdf", "/pdf/b.pdf", "/pdf/c.pdf", "/pdf/d.pdf", "/pdf/e.pdf", "/pdf/f.pdf"};

// Selects the rows; the last one given becomes the current row, as after ctrl-clicks.
void selectRows(Form1 &form, const QList<int> &rows)
{
    QItemSelectionModel *selection = form.ListView1->selectionModel();
    selection->clearSelection();
    for (const int row : rows)
        selection->select(form.fileList().index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (!rows.isEmpty())
        selection->setCurrentIndex(form.fileList().index(rows.last(), 0), QItemSelectionModel::NoUpdate);
}

QMimeData *filesData(const QStringList &paths)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// Drags the data over the list, then lets go; true when the drag-over check accepted it.
bool dragAndDrop(Form1 &form, QMimeData *data)
{
    QWidget *viewport = form.ListView1->viewport();
    const QPoint at = viewport->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    const bool accepted = move.isAccepted() && move.dropAction() != Qt::IgnoreAction;
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    return accepted;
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
};

void FileListCommandsTest::addFilesAsksThenAppendsUnchanged()
{
    Form1Fixture fixture;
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
    QVERIFY(fixture.interaction().messageTexts().isEmpty());
}

void FileListCommandsTest::addFilesCancelled()
{
    Form1Fixture fixture;
    Form1 &form = fixture.start();
    form.appendFiles({"/first.pdf"});
    form.AddFiles(); // nothing queued: the user cancels
    QCOMPARE(form.files(), QStringList{"/first.pdf"});
    QCOMPARE(fixture.interaction().prompts().size(), 1);
}

void FileListCommandsTest::deleteKeyRemovesOnlyTheCurrentRow()
{
    Form1Fixture fixture;
    Form1 &form = fixture.startShown();
    QAbstractItemModelTester tester(&form.fileList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    form.appendFiles(SixFiles);
    selectRows(form, {1, 3, 4});

    QTest::keyClick(form.ListView1, Qt::Key_Delete);

    QCOMPARE(form.files(), QStringList({"/pdf/a.pdf", "/pdf/b.pdf", "/pdf/c.pdf", "/pdf/d.pdf", "/pdf/f.pdf"}));
    QVERIFY(fixture.interaction().prompts().isEmpty());
    // Other keys remove nothing.
    QTest::keyClick(form.ListView1, Qt::Key_Backspace);
    QTest::keyClick(form.ListView1, Qt::Key_D);
    QCOMPARE(form.files().size(), 5);
}

void FileListCommandsTest::clearSelectedRemovesEverySelectedRow_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("three rows") << QList<int>{1, 3, 4}
                                << QStringList{"/pdf/a.pdf", "/pdf/c.pdf", "/pdf/f.pdf"};
    QTest::newRow("all") << QList<int>{0, 1, 2, 3, 4, 5} << QStringList{};
    QTest::newRow("none") << QList<int>{} << SixFiles;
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
    QTest::keyClick(form.ListView1, Qt::Key_Delete); // empty list
    QVERIFY(form.files().isEmpty());

    form.appendFiles({"/pdf/a.pdf", "/pdf/b.pdf"});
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
    form.previewList().setTexts({"Hello world", "second line"});

    selectRows(form, {0, 2});
    form.ClearSelectedFiles();
    QTest::keyClick(form.ListView1, Qt::Key_Delete);
    QCOMPARE(form.files().size(), 3);
    QCOMPARE(form.previewList().count(), 2); // neither touches the preview

    form.m6->trigger(); // "Clear All Files"
    QVERIFY(form.files().isEmpty());
    QCOMPARE(form.previewList().count(), 0);

    form.appendFiles({"/pdf/a.pdf"});
    form.previewList().setTexts({"Hello world"});
    form.commandAction(1003)->trigger(); // toolbar "Clear List"
    QVERIFY(form.files().isEmpty());
    QCOMPARE(form.previewList().count(), 0);
    QCOMPARE(form.ListView3->model()->headerData(0, Qt::Horizontal).toString().left(12),
             QStringLiteral("PDF Preview "));
}

void FileListCommandsTest::dropAppendsFilesInOrder()
{
    Form1Fixture fixture;
    Form1 &form = fixture.startShown();
    form.appendFiles({"/pdf/first.pdf"});
    // Any file type is listed; the folder walk is not there yet, so a folder is one row.
    QVERIFY(dragAndDrop(form, filesData({fixture.path("report.pdf"), fixture.path("sub"), fixture.path("notes.txt")})));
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
    auto *data = new QMimeData;
    if (what == QLatin1String("text"))
        data->setText(QStringLiteral("/pdf/a.pdf"));
    else if (what == QLatin1String("web"))
        data->setUrls({QUrl("https://www.orvandel.example/a.pdf")});
    else if (what == QLatin1String("mixed"))
        data->setUrls({QUrl::fromLocalFile("/pdf/a.pdf"), QUrl("https://www.orvandel.example/a.pdf")});
    QVERIFY(!dragAndDrop(form, data));
    QVERIFY(form.files().isEmpty());
    delete data;
}

void FileListCommandsTest::sameFileTwiceGivesTwoRows()
{
    Form1Fixture fixture;
    fixture.interaction().queueOpenFileNames({fixture.path("a.pdf")});
    Form1 &form = fixture.startShown();
    form.AddFiles();
    QMimeData *data = filesData({fixture.path("a.pdf")});
    QVERIFY(dragAndDrop(form, data));
    delete data;
    QCOMPARE(form.files(), QStringList({fixture.path("a.pdf"), fixture.path("a.pdf")}));
}

QTEST_MAIN(FileListCommandsTest)
#include "FileListCommandsTest.moc"
