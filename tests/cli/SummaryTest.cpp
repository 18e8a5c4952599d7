// tallivorn-count --summary: what each listed file held instead of the word table, on text
// files and on real PDFs made here (pages without text, a scanned page, a locked, a damaged
// and an empty PDF); and the warnings about such pages of a run without it.

#include "CountProcess.h"
#include "GTestPrinters.h"
#include "TestPdf.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QByteArray Header =
    "File\tPages\tPages without text\tBlank pages\tUnreadable pages\tWords\tLines\t"
    "Characters with spaces\tCharacters without spaces\tProblem\n";

class SummaryTest : public ::testing::Test
{
protected:
    QString Write(const QString &name, const QByteArray &bytes)
    {
        EXPECT_TRUE(WriteBytes(dir.filePath(name), bytes));
        return name;
    }

    QString Pdf(const QString &name, const QList<QStringList> &pages, const QList<int> &imagePages = {})
    {
        EXPECT_TRUE(WriteTextPdf(dir.filePath(name), pages, imagePages)) << name.toStdString();
        return name;
    }

    CountResult Run(const QStringList &arguments)
    {
        QTemporaryDir temp;
        CountRun run;
        run.arguments = arguments;
        run.workingDirectory = dir.path();
        run.tempFolder = temp.path();
        CountResult result = RunCount(run);
        EXPECT_TRUE(result.finished && !result.crashed) << result.err.toStdString();
        EXPECT_EQ(FolderEntries(temp.path()), QStringList());
        return result;
    }

    // The four totals of a --tsv run: words, lines, characters with and without spaces.
    QList<QByteArray> Totals(const QStringList &arguments)
    {
        const CountResult result = Run(QStringList{"--tsv"} << arguments);
        QList<QByteArray> totals;
        for (const QByteArray &line : result.out.split('\n').mid(0, 4))
            totals << line.mid(line.indexOf('\t') + 1);
        return totals;
    }

    QTemporaryDir dir;
};

// Pages are the form-feed-separated parts of a text; a file that cannot be read has its row;
// a file listed twice has two. Both modes give the same report.
TEST_F(SummaryTest, TextFilesInBothModes)
{
    const QString book = Write("book.txt", "One two\r\n\f\f \r\nthree\f");
    const QString plain = Write("plain.txt", "no form feed");
    const QByteArray expected = Header
        + "book.txt\t3\t2\t\t\t3\t2\t17\t14\t\n"
          "missing.txt\t\t\t\t\t\t\t\t\tNo such file or directory\n"
          "plain.txt\t1\t\t\t\t3\t0\t13\t10\t\n"
          "book.txt\t3\t2\t\t\t3\t2\t17\t14\t\n"
          "Total\t7\t2 pages\t\t\t9\t4\t47\t38\t\n";
    for (const QStringList &mode : {QStringList(), QStringList{"--per-file"}}) {
        SCOPED_TRACE(mode.join(' ').toStdString());
        const QStringList files{book, "missing.txt", plain, book};
        const CountResult result = Run(QStringList{"--text", "--summary", "--tsv"} << mode << files);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, expected);
        EXPECT_EQ(result.err, "tallivorn-count: missing.txt: No such file or directory\n");
        // The Total row is the run's totals.
        EXPECT_EQ(Totals(QStringList{"--text"} << mode << files), (QList<QByteArray>{"9", "4", "47", "38"}));

        // Without --summary the word table comes out, and a warning for each file with empty pages.
        const CountResult table = Run(QStringList{"--text", "--tsv"} << mode << files);
        const QByteArray warning =
            "tallivorn-count: book.txt: 1 of 3 pages hold no text (2): scanned pages are not counted\n";
        EXPECT_EQ(table.err, "tallivorn-count: missing.txt: No such file or directory\n" + warning + warning);
    }
}

TEST_F(SummaryTest, AlignedLikeTheWordTable)
{
    const CountResult result = Run({"--text", "--summary", Write("plain.txt", "no form feed")});
    EXPECT_EQ(result.exitCode, 0);
    const auto pad = [](const QByteArray &cell, int width) {
        return cell + QByteArray(width - cell.size(), ' ') + '\t';
    };
    const auto line = [&](const QByteArray &file, const QByteArray &pages) {
        return pad(file, 9) + pad(pages, 5) + pad("", 18) + pad("", 11) + pad("", 16) + pad("3", 5) + pad("0", 5)
               + pad("13", 22) + pad("10", 25) + pad("", 7) + '\n';
    };
    EXPECT_EQ(
        result.out,
        "File     \tPages\tPages without text\tBlank pages\tUnreadable pages\tWords\tLines\tCharacters with spaces\t"
        "Characters without spaces\tProblem\t\n"
            + line("plain.txt", "1") + line("Total", "1"));
}

// A text without words still has its row, and the run still says it found none.
TEST_F(SummaryTest, NoWordsStillGivesTheReport)
{
    const CountResult result = Run({"--text", "--summary", "--tsv", Write("blank.txt", "\f\f")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, Header + "blank.txt\t2\t1-2\t\t\t0\t0\t3\t2\t\nTotal\t2\t2 pages\t\t\t0\t0\t3\t2\t\n");
    EXPECT_EQ(result.err, "No text was found in PDF(s).\n");
}

// Real PDFs through the real converter: eight pages with 3-4 and 7 empty (blank pages, not
// scans), three pages with a picture and no text on the second, one protected by a password
// that is not given, a damaged one and one without pages.
TEST_F(SummaryTest, PdfsWithEmptyScannedLockedDamagedAndNoPages)
{
    const QString gaps = Pdf("gaps.pdf", PagesThreeFourAndSevenEmpty());
    const QString scan = Pdf("scan.pdf", {{"before"}, {"never shown"}, {"after"}}, {1});
    QTemporaryDir plain;
    ASSERT_TRUE(WriteTextPdf(plain.filePath("plain.pdf"), {{"secret words"}}));
    ASSERT_TRUE(EncryptPdf(plain.filePath("plain.pdf"), dir.filePath("locked.pdf"), "pw", "owner"));
    ASSERT_TRUE(WriteDamagedPdf(dir.filePath("damaged.pdf")));
    const QString none = Pdf("none.pdf", {});
    const QStringList files{gaps, scan, "locked.pdf", "damaged.pdf", none};

    const QList<QByteArray> gapsAlone = Totals({gaps});
    const QList<QByteArray> scanAlone = Totals({scan});
    ASSERT_EQ(gapsAlone.size(), 4);
    ASSERT_EQ(scanAlone.size(), 4);
    EXPECT_EQ(gapsAlone[0], "10"); // "page" and "words" on five pages
    EXPECT_EQ(scanAlone[0], "2");
    const auto numbers = [](const QList<QByteArray> &totals) { return totals.join('\t'); };
    const auto sum = [](const QByteArray &a, const QByteArray &b) { return QByteArray::number(a.toInt() + b.toInt()); };
    QList<QByteArray> both;
    for (int i = 0; i < 4; ++i)
        both << sum(gapsAlone[i], scanAlone[i]);
    const QByteArray expected = Header + "gaps.pdf\t8\t\t3-4, 7\t\t" + numbers(gapsAlone) + "\t\n"
        + "scan.pdf\t3\t2\t\t\t" + numbers(scanAlone) + "\t\n"
        + "locked.pdf\t\t\t\t\t\t\t\t\tprotected by a password\n"
          "damaged.pdf\t\t\t\t\t\t\t\t\tdamaged PDF file\n"
          "none.pdf\t\t\t\t\t\t\t\t\tdamaged PDF file\n"
        + "Total\t11\t1 page\t3 pages\t\t" + numbers(both) + "\t\n";
    const QByteArray failures =
        "tallivorn-count: locked.pdf: protected by a password; give it with --password\n"
        "tallivorn-count: damaged.pdf: damaged PDF file\n"
        "tallivorn-count: none.pdf: damaged PDF file\n";
    for (const QStringList &mode : {QStringList(), QStringList{"--per-file"}}) {
        SCOPED_TRACE(mode.join(' ').toStdString());
        const CountResult result = Run(QStringList{"--summary", "--tsv"} << mode << files);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, expected);
        EXPECT_EQ(result.err, failures);
        EXPECT_EQ(Totals(mode + files), both);

        const CountResult table = Run(QStringList{"--tsv"} << mode << files);
        EXPECT_EQ(table.err, failures
                      + "tallivorn-count: gaps.pdf: 3 of 8 pages are blank (3-4, 7)\n"
                        "tallivorn-count: scan.pdf: 1 of 3 pages hold no text (2): scanned pages are not counted (--ocr reads them)\n");
    }
}

} // namespace
