// tallivorn-count --ocr on scanned PDFs the tests make: the words OCR reads are counted and
// reported, a language that is not installed stops the run before any file converts, and
// partials read by OCR merge only with their like.

#include "CountProcess.h"
#include "GTestPrinters.h"
#include "TestPdf.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

// The PDFs are made once for the whole suite, in one folder shared by all its tests, so a list or
// partials written by one test stay there for later tests.
class CountOcrTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Allocated here and deleted in TearDownTestSuite, the folder outlives every single test,
        // and its files are removed once the suite ends.
        folder = new QTemporaryDir;
        // A clear page, a white one and one whose picture's data is broken; then a PDF with a
        // text layer.
        ASSERT_TRUE(WriteScannedPdf(folder->filePath("scan.pdf"),
                                    {{"Harbour lanterns glow", "over quiet water"}, {}, {"Lost"}}, {2}));
        ASSERT_TRUE(WriteTextPdf(folder->filePath("text.pdf"), {{"quiet water"}}));
    }
    static void TearDownTestSuite() { delete folder; }

    // Runs tallivorn-count inside the shared folder so relative names resolve there; a run that
    // did not finish or that crashed is a non-fatal failure, and the result is still returned for
    // further checks.
    static CountResult Run(const QStringList &arguments)
    {
        CountRun run;
        run.arguments = arguments;
        run.workingDirectory = folder->path();
        CountResult result = RunCount(run);
        EXPECT_TRUE(result.finished && !result.crashed) << result.err.toStdString();
        return result;
    }

    // A partial whose Tesseract line says another version, with its closing line made right.
    static void SayTesseractVersion(const QString &name, const QByteArray &version)
    {
        QByteArray bytes = ReadBytes(folder->filePath(name));
        // 11 is the length of "\ntesseract\t", so start is the first byte of the version; the
        // partial must hold such a line.
        const qsizetype start = bytes.indexOf("\ntesseract\t") + 11;
        // Everything from start up to the next newline, the old version alone, is swapped for the
        // given one.
        bytes.replace(start, bytes.indexOf('\n', start) - start, version);
        // The old closing line is cut off from the last "end\t" on, leaving only the lines the new
        // closing line must cover.
        bytes.truncate(bytes.lastIndexOf("end\t"));
        // Nine bytes hold the CRC-32 as eight lowercase hex digits plus the terminating null;
        // crc32(0, nullptr, 0) is zlib's starting value.
        char crc[9];
        std::snprintf(
            crc, sizeof crc, "%08lx",
            crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
        // The new closing line gives the count of lines before it, counted as newlines, and their
        // checksum, so the edited partial still passes as whole and the merge reaches the version
        // check.
        ASSERT_TRUE(WriteBytes(folder->filePath(name),
                               bytes + "end\t" + QByteArray::number(bytes.count('\n')) + '\t' + crc + '\n'));
    }

    static QTemporaryDir *folder;
};

// Null until SetUpTestSuite runs.
QTemporaryDir *CountOcrTest::folder = nullptr;

TEST_F(CountOcrTest, CountsTheWordsOcrReadsAndReportsItsPages)
{
    const CountResult table = Run({"--ocr", "--tsv", "scan.pdf", "text.pdf"});
    // The expected totals combine both files: the words OCR reads from scan.pdf plus quiet and
    // water from text.pdf's text layer, which is why those two count 2.
    ASSERT_EQ(table.exitCode, 0) << table.err.toStdString();
    // The form feeds of the three pages count among the characters, as for any text.
    EXPECT_EQ(table.out,
              "Word count\t8\nLine Count\t4\nCharacter Count With Spaces\t54\n"
              "Character Count Without Spaces\t47\n\nWords\tCount\nglow\t1\nharbour\t1\nlanterns\t1\n"
              "over\t1\nquiet\t2\nwater\t2\n");
    // Page numbers are one-based. Page 3 appears twice, once as holding no text and once as
    // unreadable by OCR.
    EXPECT_EQ(table.err,
              "tallivorn-count: scan.pdf: 1 of 3 pages hold no text (3): OCR found no words on them\n"
              "tallivorn-count: scan.pdf: 1 of 3 pages are blank (2)\n"
              "tallivorn-count: scan.pdf: OCR could not read page 3: an image on it is damaged\n");

    const CountResult summary = Run({"--ocr", "--summary", "--tsv", "scan.pdf", "text.pdf"});
    ASSERT_EQ(summary.exitCode, 0) << summary.err.toStdString();
    // The Total row sums the files: 6+2=8 words, 2+2=4 lines, 41+13=54 and 36+11=47 characters,
    // the same figures the word table gives.
    EXPECT_EQ(summary.out,
              "File\tPages\tPages without text\tBlank pages\tUnreadable pages\tWords\tLines\tCharacters with spaces\t"
              "Characters without spaces\tProblem\tPages read by OCR\n"
              "scan.pdf\t3\t3\t2\t\t6\t2\t41\t36\tpage 3: an image on it is damaged\t1\n"
              "text.pdf\t1\t\t\t\t2\t2\t13\t11\t\t\n"
              "Total\t4\t1 page\t1 page\t\t8\t4\t54\t47\t\t1 page\n");

    // Without --ocr nothing is read, and the warning says what would read it.
    const CountResult plain = Run({"--summary", "--tsv", "scan.pdf"});
    // Only the header line is compared; without --ocr it ends at Problem, and the column of pages
    // read by OCR is absent.
    EXPECT_EQ(plain.out.left(plain.out.indexOf('\n')),
              "File\tPages\tPages without text\tBlank pages\tUnreadable pages\tWords\tLines\tCharacters with spaces\t"
              "Characters without spaces\tProblem");
    // Without --ocr, pages 1 and 3 both hold no text, and since nothing at all was read from the
    // only file, the run ends with the no-text message.
    EXPECT_EQ(
        Run({"scan.pdf"}).err,
        "tallivorn-count: scan.pdf: 2 of 3 pages hold no text (1, 3): scanned pages are not counted "
        "(--ocr reads them)\ntallivorn-count: scan.pdf: 1 of 3 pages are blank (2)\nNo text was found in PDF(s).\n");
}

// The second case shows how a package name is derived: chi_qaa becomes tesseract-ocr-chi-qaa, with
// the underscore turned into a hyphen.
TEST_F(CountOcrTest, BadOcrOptionsStopTheRunBeforeAnyFileConverts)
{
    const struct
    {
        QStringList arguments;
        QByteArray err;
    } cases[] = {
        {{"--ocr", "--ocr-languages", "eng+qaa", "--partial", "out.part", "scan.pdf"},
         "tallivorn-count: the OCR language 'qaa' is not installed (apt install tesseract-ocr-qaa)\n"},
        {{"--ocr", "--ocr-languages", "chi_qaa", "scan.pdf"},
         "tallivorn-count: the OCR language 'chi_qaa' is not installed (apt install tesseract-ocr-chi-qaa)\n"},
        {{"--ocr-languages", "eng", "scan.pdf"}, "tallivorn-count: --ocr-languages needs --ocr\n"},
        {{"--ocr", "--ocr-languages", "eng++deu", "scan.pdf"},
         "tallivorn-count: --ocr-languages eng++deu: give Tesseract's names of the languages joined by +, like "
         "eng+deu\n"},
        {{"--ocr", "--text", "scan.pdf"},
         "tallivorn-count: --ocr cannot be used with --text: text files have no pages to read\n"},
    };
    for (const auto &c : cases) {
        const CountResult run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    // The first case named out.part; since that file does not exist, the language check ended the
    // run before the partial was created.
    EXPECT_FALSE(QFile::exists(folder->filePath("out.part")));
}

// Partials read by OCR say so and with which Tesseract: a merge with one counted without OCR
// is refused, another version of Tesseract is only a warning.
TEST_F(CountOcrTest, PartialsReadByOcrMergeOnlyWithTheirLike)
{
    // The two files are split between shards 1/2 and 2/2, so the merged partials must together
    // cover the whole list.
    ASSERT_TRUE(WriteBytes(folder->filePath("list"), "scan.pdf\ntext.pdf\n"));
    const QStringList shard = {"--files-from", "list", "--shard"};
    ASSERT_EQ(Run(QStringList{"--ocr"} + shard + QStringList{"1/2", "--partial", "1.part"}).exitCode, 0);
    ASSERT_EQ(Run(QStringList{"--ocr"} + shard + QStringList{"2/2", "--partial", "2.part"}).exitCode, 0);
    ASSERT_EQ(Run(shard + QStringList{"2/2", "--partial", "plain.part"}).exitCode, 0);
    // The OCR partial records the languages used in its option field.
    EXPECT_TRUE(ReadBytes(folder->filePath("1.part")).contains("\tocr=eng\n"));

    const CountResult one = Run({"--ocr", "--files-from", "list"});
    const CountResult merged = Run({"--merge", "1.part", "2.part"});
    ASSERT_EQ(merged.exitCode, 0) << merged.err.toStdString();
    // Standard error must match too, so the page warnings of scan.pdf survive in the partials and
    // come back out of the merge.
    EXPECT_EQ(merged.out, one.out);
    EXPECT_EQ(merged.err, one.err);
    EXPECT_EQ(Run({"--merge", "--summary", "1.part", "2.part"}).out,
              Run({"--ocr", "--summary", "--files-from", "list"}).out);

    const CountResult mixed = Run({"--merge", "1.part", "plain.part"});
    EXPECT_EQ(mixed.exitCode, 2);
    EXPECT_TRUE(
        mixed.err.contains("plain.part: counted with none of --per-file, --match-case, --text, --unicode, --engine "
                           "mupdf and --ocr, 1.part with --ocr --ocr-languages eng"))
        << mixed.err.toStdString();

    SayTesseractVersion("2.part", "4.1.1");
    const CountResult versions = Run({"--merge", "1.part", "2.part"});
    EXPECT_EQ(versions.exitCode, 0);
    // Only the start of the warning is checked, because 1.part's version is whichever Tesseract is
    // installed; the counts are still those of a single OCR run.
    EXPECT_TRUE(versions.err.contains("warning: 2.part was read by OCR with Tesseract 4.1.1, 1.part with Tesseract "))
        << versions.err.toStdString();
    EXPECT_EQ(versions.out, one.out);
}

} // namespace
