/*
 * Checks, through a data table, how PreviewLines splits text into at most a given number of lines,
 * and that a long text is cut to its first lines.
 */
#include "filelist/PreviewRunner.h"

#include <QTest>

class PreviewLinesTest : public QObject
{
    Q_OBJECT

private slots:
    void previewLines_data();
    void previewLines();
};

void PreviewLinesTest::previewLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("no line feed") << "one line" << QStringList{"one line"};
    QTest::newRow("final LF keeps an empty last line") << "a\nb\nc\n" << QStringList{"a", "b", "c", ""};
    QTest::newRow("CR LF") << "a\r\nb\r\n" << QStringList{"a", "b", ""};
    QTest::newRow("bare CR is removed") << "a\rb\r\n\fc" << QStringList{"ab", "\fc"};
    // Every carriage return is dropped, so a lone CR leaves empty text, which gives no lines.
    QTest::newRow("only CR") << "\r" << QStringList{};
    QTest::newRow("empty lines") << "\n\n" << QStringList{"", "", ""};
}

void PreviewLinesTest::previewLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(PreviewLines(text, 100), lines);

    // 250 lines show the first 100.
    QStringList many;
    for (int i = 1; i <= 250; ++i)
        many << QString::number(i);
    // The trailing CR LF would add an empty 251st line, which the cut drops as well.
    const QStringList shown = PreviewLines(many.join("\r\n") + "\r\n", 100);
    QCOMPARE(shown, many.mid(0, 100));
}

QTEST_GUILESS_MAIN(PreviewLinesTest)
#include "PreviewLinesTest.moc"
