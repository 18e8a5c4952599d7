/*
 * Checks a read-only list model of strings, and the function that turns a drop into local file
 * paths. Each model test wraps the model in QAbstractItemModelTester, which turns any broken model
 * rule into a test failure. Signal spies count how many signals announce each change. Row sets and
 * expected results are written as short words, one row per character.
 */
#include "filelist/DroppedFiles.h"
#include "filelist/TextListModel.h"

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

namespace {

// Splits text into one-character strings, so "acfg" stands for the four rows a, c, f and g.
QStringList letters(const QString &text)
{
    QStringList list;
    for (const QChar c : text)
        list << QString(c);
    return list;
}

} // namespace

class TextListModelTest : public QObject
{
    Q_OBJECT

private slots:
    void appendKeepsOrderAndDuplicates();
    void removeRowsAt_data();
    void removeRowsAt();
    void clearAndSetTexts();
    void droppedLocalFiles_data();
    void droppedLocalFiles();
};

void TextListModelTest::appendKeepsOrderAndDuplicates()
{
    TextListModel model(QStringLiteral("PDF Files"));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The spy is set before any append, so it counts every insertion batch made in this test.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    model.append({"/data/b.pdf", "/data/a.pdf"});
    model.append({});
    // Duplicates are kept and go to the end in append order.
    model.append({"/data/b.pdf"});

    QCOMPARE(model.texts(), QStringList({"/data/b.pdf", "/data/a.pdf", "/data/b.pdf"}));
    QCOMPARE(inserted.count(), 2); // one signal per batch, none for an empty one
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("PDF Files"));
    QCOMPARE(model.data(model.index(1, 0)).toString(), QStringLiteral("/data/a.pdf"));
    // Rows are not editable.
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
}

void TextListModelTest::removeRowsAt_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QList<int>>("remove");
    QTest::addColumn<QString>("left");
    // removalSignals counts rowsRemoved emissions: each contiguous run of removed rows is
    // announced in one signal.
    QTest::addColumn<int>("removalSignals");

    // Rows 1, 3 and 4 (b, d, e) form the runs 1 and 3–4, hence two signals.
    QTest::newRow("three apart, others keep their order") << "abcdefg" << QList<int>{1, 3, 4} << "acfg" << 2;
    QTest::newRow("given in any order") << "abcdefg" << QList<int>{4, 1, 3} << "acfg" << 2;
    QTest::newRow("one run in one step") << "abcdef" << QList<int>{2, 3, 4} << "abf" << 1;
    QTest::newRow("everything") << "abc" << QList<int>{0, 1, 2} << "" << 1;
    QTest::newRow("first and last") << "abcd" << QList<int>{3, 0} << "bc" << 2;
    QTest::newRow("nothing") << "abc" << QList<int>{} << "abc" << 0;
    // The repeated 1 counts once, and -1, 3 and 7 lie outside the three rows, so only row 1 (b)
    // goes, in one signal.
    QTest::newRow("repeated and out of range skipped") << "abc" << QList<int>{1, 1, -1, 3, 7} << "ac" << 1;
}

void TextListModelTest::removeRowsAt()
{
    QFETCH(QString, rows);
    QFETCH(QList<int>, remove);
    QFETCH(QString, left);
    QFETCH(int, removalSignals);

    TextListModel model(QStringLiteral("PDF Files"));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.append(letters(rows));
    // The spy is set up after the rows are added, so it counts only the removals under test.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

    // removeRowsAt takes a std::vector, so the data row's QList is copied into one.
    model.removeRowsAt(std::vector<int>(remove.begin(), remove.end()));

    QCOMPARE(model.texts(), letters(left));
    QCOMPARE(removed.count(), removalSignals);
}

void TextListModelTest::clearAndSetTexts()
{
    TextListModel model(QStringLiteral("Preview"));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // setTexts fills the model with the given strings, one row each.
    model.setTexts({"first line", "second line"});
    QCOMPARE(model.count(), 2);
    model.removeRowAt(0);
    QCOMPARE(model.texts(), QStringList{"second line"});
    model.clear();
    QCOMPARE(model.rowCount(), 0);
    model.removeRowAt(0); // nothing there: no effect, no complaint
    QCOMPARE(model.rowCount(), 0);
}

void TextListModelTest::droppedLocalFiles_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("text");
    // accepted tells whether DroppedLocalFiles gives a value; paths is compared only when it does.
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("paths");

    const QUrl pdf = QUrl::fromLocalFile("/home/ann/Report.PDF");
    const QUrl notes = QUrl::fromLocalFile("/home/ann/notes.txt");
    const QUrl folder = QUrl::fromLocalFile("/home/ann/papers");
    const QUrl spaced = QUrl::fromLocalFile("/home/ann/my file #1.pdf");
    // A folder is accepted like a file, and the order is the drop order.
    QTest::newRow("files in drop order") << QList<QUrl>{pdf, folder, notes} << QString() << true
                                         << QStringList{"/home/ann/Report.PDF", "/home/ann/papers",
                                                        "/home/ann/notes.txt"};
    QTest::newRow("odd characters survive")
        << QList<QUrl>{spaced} << QString() << true << QStringList{"/home/ann/my file #1.pdf"};
    // Plain text with no URLs is refused, even when it reads as a path.
    QTest::newRow("plain text") << QList<QUrl>{} << "/home/ann/Report.PDF" << false << QStringList{};
    QTest::newRow("a web link") << QList<QUrl>{QUrl("https://www.orvandel.example/a.pdf")} << QString() << false
                                << QStringList{};
    // One non-local URL refuses the whole drop, not just that entry.
    QTest::newRow("a web link among files")
        << QList<QUrl>{pdf, QUrl("https://www.orvandel.example/a.pdf")} << QString() << false << QStringList{};
}

void TextListModelTest::droppedLocalFiles()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QStringList, paths);

    QMimeData data;
    // Only the formats given are set, so an empty column leaves that format out of the mime data.
    if (!urls.isEmpty())
        data.setUrls(urls);
    if (!text.isEmpty())
        data.setText(text);
    const auto dropped = DroppedLocalFiles(&data);
    QCOMPARE(dropped.has_value(), accepted);
    if (dropped)
        QCOMPARE(*dropped, paths);
    // A null mime data pointer is refused too.
    QVERIFY(!DroppedLocalFiles(nullptr));
}

QTEST_GUILESS_MAIN(TextListModelTest)
#include "TextListModelTest.moc"
