#include "FakeRunHost.h"
#include "StandInConverter.h"
#include "TestFiles.h"
#include "base/ChildProcess.h"
#include "report/ErrorReport.h"
#include "report/FilesReportText.h"
#include "report/TableText.h"
#include "run/AnalysisRun.h"
#include "run/ContextSearch.h"
#include "run/RunTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// A converter stand-in: copies the "PDF" (a text file) to the text path. Files whose name
// holds "broken" fail after leaving a partial file behind; those holding "locked" need the
// password "se\"same"; those holding "slow" take half a second and log their end; those holding
// "blank" answer that pages 2, 4 and 5 render blank, and those holding "garbled" give an answer
// that tells no pages. Every call is logged with its arguments.
const char *const FakeConverter = R"(pw=""
if [ "$1" = "-opw" ]; then pw="$2"; shift 2; fi
[ "$1" = "--" ] && shift
printf '%s|%s\n' "$pw" "$1" >> "$FAKE_CONVERTER_LOG"
case "$1" in *slow*) sleep 0.5; printf 'done|%s\n' "$1" >> "$FAKE_CONVERTER_LOG";; esac
case "$1" in
  *broken*) echo partial > "$2"; exit 1;;
  *locked*) [ "$pw" = 'se"same' ] || exit 1;;
  *blank*) echo 'blank 2,4-5';;
  *garbled*) echo 'blank 5,2';;
esac
cp -- "$1" "$2"
)";

class AnalysisRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before SetUp changes them, so that TearDown can put them back.
        m_savedConverter = qgetenv("TALLIVORN_CONVERTER");
        m_savedTemp = qgetenv("TMPDIR");
        const QString converter = m_tools.filePath("fake-converter");
        QFile script(converter);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(StandInConverterScript(FakeConverter));
        script.close();
        // Owner read, write and execute, so the run can start the script directly.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("TALLIVORN_CONVERTER", converter.toUtf8());
        qputenv("FAKE_CONVERTER_LOG", m_tools.filePath("log").toUtf8());
        // The run's own temporary folder goes here, so the tests can see that it is gone.
        qputenv("TMPDIR", m_temp.path().toUtf8());
    }
    void TearDown() override
    {
        qputenv("TALLIVORN_CONVERTER", m_savedConverter);
        qputenv("TMPDIR", m_savedTemp);
    }

    // Parent folders are created first, so names with a folder part, such as "v1.2/notes", work; a
    // failed open is only an EXPECT, so the later checks still show what is missing.
    QString write(const QString &name, const QByteArray &bytes)
    {
        QString path = m_docs.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // A missing log, meaning the converter never ran, reads as an empty list; SkipEmptyParts drops
    // the piece after the final newline.
    QStringList converterLog() const
    {
        QFile log(m_tools.filePath("log"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    bool tempFolderIsEmpty() const
    {
        // Hidden entries count too, so a dot-file left by the run also fails the check.
        return QDir(m_temp.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // Each test gets a fresh host; its files, options and input kind decide what the run does.
    FakeRunHost host;
    QTemporaryDir m_docs, m_tools, m_temp;
    QByteArray m_savedConverter, m_savedTemp;
};

TEST_F(AnalysisRunTest, AnEmptyListOnlySaysSoAndKeepsTheEarlierTable)
{
    // The earlier table must survive: no reset, its one row kept, and no busy state set.
    host.table.reset({{"Words", 6300}, {"Count", 1000}});
    host.table.appendRows({}, {{"old", 1}});
    AnalysisRun(host).Start();
    EXPECT_EQ(host.messages(), QStringList{"No files added."});
    EXPECT_EQ(host.resets, 0);
    EXPECT_EQ(host.table.rowCount(), 1);
    EXPECT_TRUE(host.busy.empty());
}

TEST_F(AnalysisRunTest, CombinedModeCountsAllFilesAsOneText)
{
    host.files = {write("a.pdf", "The cat saw the Cat.\r\n"), write("b.pdf", "Hello world\r\n\f")};
    AnalysisRun(host).Start();
    EXPECT_TRUE(host.messages().isEmpty()) << host.messages().join("\n").toStdString();
    ASSERT_EQ(host.table.columns().size(), 2u);
    EXPECT_EQ(host.table.columns()[0].title, "Words");
    EXPECT_EQ(host.table.columns()[0].widthTwips, 6300);
    EXPECT_EQ(host.table.columns()[1].title, "Count");
    EXPECT_EQ(host.table.columns()[1].widthTwips, 1000);
    // Rows are ordered by count and then by word, and "Cat" counts with "cat".
    EXPECT_EQ(host.tableLines(), (QStringList{"hello|1", "saw|1", "world|1", "cat|2", "the|2"}));
    EXPECT_EQ(TotalsCaptions(host.totals),
              (QStringList{" Word count: 7", " Line Count: 2", " Character Count With Spaces: 34",
                           " Character Count Without Spaces: 27"}));
    EXPECT_TRUE(host.shown);
    // Exactly one busy span, and progress ends back at 0.
    EXPECT_EQ(host.busy, (std::vector<bool>{true, false}));
    ASSERT_FALSE(host.progress.empty());
    EXPECT_EQ(host.progress.back(), 0);
    EXPECT_TRUE(tempFolderIsEmpty());
    // The PDFs are where they were, and nothing was written beside them.
    EXPECT_EQ(QDir(m_docs.path()).entryList(QDir::Files), (QStringList{"a.pdf", "b.pdf"}));
}

TEST_F(AnalysisRunTest, PerFileModeTagsEveryRowAndAddsUpTheTotals)
{
    host.option1 = false;
    host.option2 = true;
    host.files = {write("Report.PDF", "cat dog cat\r\n"), write("v1.2/notes", "123 456\r\n"),
                  write("other.pdf", "Dog\r\n")};
    AnalysisRun(host).Start();
    ASSERT_EQ(host.table.columns().size(), 3u);
    EXPECT_EQ(host.table.columns()[0].title, "Filename");
    EXPECT_EQ(host.table.columns()[0].widthTwips, 5000);
    EXPECT_EQ(host.table.columns()[1].widthTwips, 1500);
    // The tag shows "Report.PDF" with a lower-case extension; "v1.2/notes" has no letters and so
    // gives no row.
    const QString report = m_docs.filePath("Report.pdf");
    const QString other = m_docs.filePath("other.pdf");
    // The file without letters adds lines and characters but no rows.
    EXPECT_EQ(host.tableLines(), (QStringList{report + "|dog|1", report + "|cat|2", other + "|dog|1"}));
    EXPECT_EQ(host.totals.words, 4);
    EXPECT_EQ(host.totals.lines, 3);
    // Each text's characters plus one: 11 for "cat dog cat", 7 for "123 456" and 3 for "Dog", 24
    // in all.
    EXPECT_EQ(host.totals.charactersWithSpaces, 11 + 1 + 7 + 1 + 3 + 1);
}

TEST_F(AnalysisRunTest, BothModesGiveTheSameTotalsAndCountRepeatedFilesEachTime)
{
    const QString a = write("a.pdf", "One two\r\nthree  four\r\n");
    host.files = {a, a};
    AnalysisRun(host).Start();
    const Totals combined = host.totals;
    EXPECT_EQ(combined.words, 8);
    EXPECT_EQ(combined.lines, 4);
    // Per copy: "One two" (7) plus "three  four" (11) plus 1 is 19, with 2 lines and 4 words; two
    // copies double each.
    EXPECT_EQ(combined.charactersWithSpaces, 2 * 19);

    host.option1 = false;
    host.option2 = true;
    AnalysisRun(host).Start();
    EXPECT_EQ(host.totals.words, combined.words);
    EXPECT_EQ(host.totals.lines, combined.lines);
    EXPECT_EQ(host.totals.charactersWithSpaces, combined.charactersWithSpaces);
    EXPECT_EQ(host.totals.charactersWithoutSpaces, combined.charactersWithoutSpaces);
    // Per-file mode gives one row per word per listed file: 4 words times 2 copies.
    EXPECT_EQ(host.table.rowCount(), 8);
}

TEST_F(AnalysisRunTest, NeitherModeMakesNoTable)
{
    host.option1 = false;
    host.option2 = false;
    host.files = {write("a.pdf", "words here\r\n")};
    AnalysisRun(host).Start();
    EXPECT_EQ(host.table.columns().size(), 3u);
    EXPECT_EQ(host.messages(), QStringList{"No text was found in PDF(s)."});
    EXPECT_FALSE(host.shown);
}

TEST_F(AnalysisRunTest, AsksEveryPasswordInListOrderBeforeCounting)
{
    // check1 makes the run ask for a password for every file; the answers are taken in queue
    // order.
    host.check1 = true;
    host.files = {write("first locked.pdf", "alpha\r\n"), write("second.pdf", "beta\r\n"),
                  write("third locked.pdf", "gamma\r\n")};
    // The answers cover three cases: the right password with a quote in it, an empty answer
    // meaning none, and a wrong one for the third locked file.
    for (const char *answer : {"se\"same", "", "wrong"})
        host.ui.queueInputText(answer);
    std::vector<qsizetype> rowsAtPrompt;
    host.ui.setOnPrompt([&](const ScriptedInteraction::Prompt &) { rowsAtPrompt.push_back(host.table.rowCount()); });
    AnalysisRun(host).Start();
    ASSERT_EQ(host.prompts().size(), 3);
    EXPECT_EQ(host.prompts()[0], "Input Password|Enter password for file (" + host.files[0]
                                     + "): \r\nNote: Leave this box blank if file is not password protected");
    EXPECT_TRUE(host.prompts()[2].contains(host.files[2]));
    EXPECT_EQ(rowsAtPrompt, (std::vector<qsizetype>{0, 0, 0, 0})); // three prompts and a message, no rows yet
    // The password reaches the converter intact; an empty answer means no password.
    EXPECT_EQ(converterLog(),
              (QStringList{"se\"same|" + host.files[0], "|" + host.files[1], "wrong|" + host.files[2]}));
    EXPECT_EQ(host.messages(),
              QStringList{"This file could not be read: \r\r" + host.files[2]
                          + "\r\rThis file could be password protected or in an unsupported PDF format."});
    EXPECT_EQ(host.tableLines(), (QStringList{"alpha|1", "beta|1"}));
}

TEST_F(AnalysisRunTest, AFailedConversionIsReportedAndLeavesNothingBehind)
{
    // The broken file makes the converter leave a partial output and exit 1.
    host.files = {write("broken.pdf", "never read\r\n"), write("fine.pdf", "fine\r\n")};
    // A user's own text file beside the PDF is theirs: never read, changed or deleted.
    const QString own = write("broken.txt", "my own notes\r\n");
    AnalysisRun(host).Start();
    EXPECT_EQ(host.messages().size(), 1);
    EXPECT_TRUE(host.messages()[0].contains("broken.pdf"));
    EXPECT_EQ(host.tableLines(), QStringList{"fine|1"});
    QFile ownFile(own);
    ASSERT_TRUE(ownFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(ownFile.readAll(), "my own notes\r\n");
    EXPECT_TRUE(tempFolderIsEmpty());
}

TEST_F(AnalysisRunTest, ConvertersWorkSideBySideButReportInListOrder)
{
    // The slow broken file sleeps 0.5 s before failing, yet its message must still come first.
    host.files = {write("slow broken1.pdf", "x\r\n"), write("broken2.pdf", "y\r\n"), write("ok.pdf", "fine\r\n"),
                  write("broken3.pdf", "z\r\n")};
    AnalysisRun(host).Start();
    ASSERT_EQ(host.messages().size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(host.messages()[i].contains(QStringLiteral("broken%1.pdf").arg(i + 1))) << i;
    EXPECT_EQ(host.tableLines(), QStringList{"fine|1"});
    // Only with more than one thread can the second conversion start before the first logs "done".
    if (QThread::idealThreadCount() > 1) {
        // The second file started while the first was still at work.
        const QStringList log = converterLog();
        EXPECT_LT(log.indexOf("|" + host.files[1]), log.indexOf("done|" + host.files[0]));
    }
}

TEST_F(AnalysisRunTest, EveryConversionFailingEndsWithNoTextFound)
{
    host.files = {write("broken1.pdf", "x\r\n"), write("broken2.pdf", "y\r\n")};
    AnalysisRun(host).Start();
    // Two failure messages, then the no-text message.
    ASSERT_EQ(host.messages().size(), 3);
    EXPECT_EQ(host.messages()[2], "No text was found in PDF(s).");
    EXPECT_FALSE(host.shown);
    EXPECT_EQ(host.busy, (std::vector<bool>{true, false}));
}

TEST_F(AnalysisRunTest, AFailingStepIsReportedAndTheRunGoesOn)
{
    host.files = {write("a.pdf", "alpha\r\n"), write("b.pdf", "beta\r\n"), write("c.pdf", "gamma\r\n")};
    // The host fails a step at index 1, and only beta's row is lost.
    host.missingRow = 1;
    AnalysisRun(host).Start();
    ASSERT_EQ(host.messages().size(), 1);
    EXPECT_EQ(host.messages()[0], ErrorReportText("Invalid procedure call or argument", 330));
    EXPECT_EQ(host.caption(0), "Application Error");
    EXPECT_EQ(host.tableLines(), (QStringList{"alpha|1", "gamma|1"}));
}

TEST(ErrorReport, NamesTheStepAndAsksForAScreenshot)
{
    EXPECT_EQ(ErrorReportText("Overflow", 200),
              "Overflow\r\nin Quorlane11/7/2013.Form1.Start at line 200\r\r"
              "Please email screenshot of this message to support@orvandel.example");
}

TEST_F(AnalysisRunTest, ProgressFollowsTheConversionPass)
{
    // With four files, progress goes up by 100 / 4 = 25 per conversion.
    for (const char *name : {"a.pdf", "b.pdf", "c.pdf", "d.pdf"})
        host.files << write(name, "");
    AnalysisRun(host).Start();
    std::vector<int> conversion(host.progress.begin(), host.progress.begin() + 4);
    EXPECT_EQ(conversion, (std::vector<int>{25, 50, 75, 100}));
    EXPECT_EQ(host.progress.back(), 0);
    // Empty texts still count their appended space, but give no rows.
    EXPECT_EQ(host.totals.charactersWithSpaces, 4);
    EXPECT_EQ(host.messages(), QStringList{"No text was found in PDF(s)."});
}

TEST_F(AnalysisRunTest, AStopRequestEndsTheRunQuietlyAndCleansUp)
{
    host.files = {write("a.pdf", "alpha\r\n"), write("b.pdf", "beta\r\n")};
    // Stop is requested once the converter has logged its first call, so the run ends during
    // conversion.
    host.onYield = [&] {
        if (!converterLog().isEmpty())
            host.stop = true;
    };
    AnalysisRun(host).Start();
    EXPECT_TRUE(host.messages().isEmpty());
    EXPECT_FALSE(host.shown);
    EXPECT_EQ(host.busy.back(), false);
    EXPECT_EQ(host.progress.back(), 0);
    EXPECT_TRUE(tempFolderIsEmpty());
}

TEST_F(AnalysisRunTest, TextInputIsReadInPlaceAndNeverDeleted)
{
    const QString text = write("notes.txt", "keep me\r\n");
    // absent.txt is never written, so reading it must fail.
    host.files = {text, m_docs.filePath("absent.txt")};
    host.option1 = false;
    host.option2 = true;
    host.input = InputKind::Text;
    AnalysisRun(host).Start();
    // Text input never goes through the converter.
    EXPECT_TRUE(converterLog().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(text));
    EXPECT_EQ(host.tableLines(), (QStringList{text + "|keep|1", text + "|me|1"}));
    ASSERT_EQ(host.messages().size(), 1);
    EXPECT_TRUE(host.messages()[0].startsWith("This file could not be read: "));
}

// The report's rows as "file|pages|without text|blank|unreadable|words|lines|with|without|problem",
// one a line.
std::string reportLines(const FilesReport &report)
{
    QStringList lines;
    for (const FileReport &row : report.files())
        lines << FileReportCells(row).mid(0, OcrPagesColumn).join('|');
    return lines.join('\n').toStdString();
}

// Each column of the report adds up to the run's totals.
void expectSumsAreTheTotals(const FakeRunHost &host)
{
    const FilesTotal total = host.report.total();
    EXPECT_EQ(total.totals.words, host.totals.words);
    EXPECT_EQ(total.totals.lines, host.totals.lines);
    EXPECT_EQ(total.totals.charactersWithSpaces, host.totals.charactersWithSpaces);
    EXPECT_EQ(total.totals.charactersWithoutSpaces, host.totals.charactersWithoutSpaces);
}

// The converter's blank pages leave the pages without text; a page it calls blank that holds
// text stays as it is, and an answer that is no list of pages tells none.
TEST_F(AnalysisRunTest, BlankPagesAreToldApartFromPagesWithoutText)
{
    // Form feeds split the text into 5 pages: "one", "", "\r\n", "three", " ". Pages 2, 3 and 5
    // are without text. The blank file's answer "2,4-5" moves 2 and 5 to blank and leaves page 4,
    // which has text, as it is; this leaves 3. Totals: 2 blank pages, and 1 + 3 + 3 = 7 without
    // text.
    const QByteArray text = "one\f\f\r\n\fthree\f \f";
    host.files = {write("blank.pdf", text), write("garbled.pdf", text), write("plain.pdf", text)};
    AnalysisRun(host).Start();
    QStringList pages;
    for (const FileReport &row : host.report.files())
        pages << FileReportCells(row).mid(PagesColumn, 4).join('|');
    EXPECT_EQ(pages, (QStringList{"5|3|2, 5|", "5|2-3, 5||", "5|2-3, 5||"}));
    EXPECT_EQ(host.report.total().blankPages, 2);
    EXPECT_EQ(host.report.total().pagesWithoutText, 7);
    ASSERT_EQ(host.pageReports.size(), 3u);
    EXPECT_EQ(host.pageReports[0].pages.blank, (PageList{{2, 2}, {5, 5}}));
}

TEST_F(AnalysisRunTest, TheReportHasARowPerListedFileInBothModes)
{
    const QString pages = write("pages.pdf", "one two\r\n\f \r\n\fthree\f");
    const QString empty = write("empty.pdf", "");
    const QString broken = write("broken.pdf", "never read");
    // glyphs.pdf's single page is expected to be reported as unreadable.
    const QString glyphs = write("glyphs.pdf", "\xEE\x80\x80\xEE\x80\x81 a\f");
    // pages.pdf is listed twice and must give two equal rows.
    host.files = {pages, broken, empty, pages, glyphs};
    const QStringList expected{
        pages + "|3|2|||3|2|17|14|",
        // The stand-in converter's exit status 1 is the real one's "cannot write".
        broken + "|||||||||cannot write its text",
        empty + "|0||||0|0|1|0|",
        pages + "|3|2|||3|2|17|14|",
        glyphs + "|1|||1|1|0|6|4|",
    };
    // The same expectations must hold in both modes.
    for (const bool combined : {true, false}) {
        SCOPED_TRACE(combined ? "combined" : "per file");
        host.option1 = combined;
        host.option2 = !combined;
        host.pageReports.clear();
        AnalysisRun(host).Start();
        EXPECT_EQ(reportLines(host.report), expected.join('\n').toStdString());
        expectSumsAreTheTotals(host);
        EXPECT_EQ(host.totals.words, 7);
        // Every counted file is told as it is counted, the failed one is not.
        ASSERT_EQ(host.pageReports.size(), 4u);
        EXPECT_EQ(host.pageReports[1].file, empty);
        EXPECT_EQ(host.pageReports[3].pages.unreadable, (PageList{{1, 1}}));
    }
}

// A file read alone gives exactly its row's numbers.
TEST_F(AnalysisRunTest, AFilesRowIsWhatARunOverItAloneGives)
{
    const QString a = write("a.pdf", "Alpha beta\r\ngamma  delta\f\f");
    const QString b = write("b.pdf", "epsilon\r\n");
    host.files = {a, b};
    AnalysisRun(host).Start();
    const FilesReport both = host.report;
    for (int i = 0; i < 2; ++i) {
        host.files = {i == 0 ? a : b};
        // The same host is reused, so host.report and host.totals now hold the run over this one
        // file.
        AnalysisRun(host).Start();
        const FileReport &alone = host.report.files().at(0);
        const FileReport &inBoth = both.files().at(std::size_t(i));
        EXPECT_EQ(alone.totals.words, host.totals.words);
        EXPECT_EQ(alone.totals.lines, host.totals.lines);
        EXPECT_EQ(alone.totals.charactersWithSpaces, host.totals.charactersWithSpaces);
        EXPECT_EQ(alone.totals.charactersWithoutSpaces, host.totals.charactersWithoutSpaces);
        EXPECT_EQ(inBoth.totals.words, alone.totals.words);
        EXPECT_EQ(inBoth.totals.charactersWithSpaces, alone.totals.charactersWithSpaces);
        EXPECT_EQ(inBoth.pages, alone.pages);
    }
}

TEST_F(AnalysisRunTest, TextInputReportsItsFormFeedPartsAndWhatCouldNotBeRead)
{
    // Form feeds give three parts, "first", "second" and "\r\n"; only the third has no text.
    const QString text = write("notes.txt", "first\fsecond\f\r\n");
    const QString absent = m_docs.filePath("absent.txt");
    host.files = {text, absent};
    host.input = InputKind::Text;
    AnalysisRun(host).Start();
    ASSERT_EQ(host.report.files().size(), 2u);
    EXPECT_EQ(host.report.files()[0].pages.count, 3);
    EXPECT_EQ(PageRangesText(host.report.files()[0].pages.withoutText), "3");
    EXPECT_FALSE(host.report.files()[1].counted);
    // The missing file is listed but not counted, and its problem is the system's error text.
    EXPECT_EQ(host.report.files()[1].problem, "No such file or directory");
    expectSumsAreTheTotals(host);
}

// A sink that keeps the run's texts, as the results window does.
class KeepingHost : public FakeRunHost
{
public:
    // keepsTexts makes the run hand its texts over rather than delete them with its folder.
    bool keepsTexts() const override { return true; }
    void keepTexts(std::unique_ptr<RunTexts> texts) override { kept = std::move(texts); }
    std::unique_ptr<RunTexts> kept;
};

TEST_F(AnalysisRunTest, KeptTextsStayInTheRunsFolderUntilTheyAreLetGo)
{
    KeepingHost keeping;
    // broken.pdf gives no text, so only two texts are kept.
    keeping.files = {write("One.PDF", "a cat\r\n\fcat\r\n"), write("broken.pdf", "x"), write("two.pdf", "cat dog\r\n")};
    keeping.option1 = false;
    keeping.option2 = true;
    AnalysisRun(keeping).Start();
    ASSERT_TRUE(keeping.kept);
    const RunTexts &texts = *keeping.kept;
    // The counted texts only, in list order, each with its file's tag.
    ASSERT_EQ(texts.count(), 2);
    EXPECT_EQ(texts.text(0).tag, m_docs.filePath("One.pdf"));
    EXPECT_EQ(texts.text(1).tag, m_docs.filePath("two.pdf"));
    // In the run's own folder under TMPDIR, named for the process.
    QFileInfo folder(texts.folderPath());
    // Caching is off, so exists() asks the disk again after the texts are released.
    folder.setCaching(false);
    EXPECT_EQ(folder.path(), m_temp.path());
    EXPECT_TRUE(folder.fileName().startsWith(QCoreApplication::applicationName() + "-run-"
                                             + QString::number(QCoreApplication::applicationPid()) + "-"));
    EXPECT_TRUE(QFileInfo::exists(texts.text(0).path));
    EXPECT_TRUE(texts.text(0).path.startsWith(folder.filePath() + "/"));

    std::vector<WordContext> found = ContextSearch(texts, "cat").findAll();
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(ContextCells(texts, found[1], 60).join('|'), m_docs.filePath("One.pdf") + "|2|a cat|cat|");
    EXPECT_EQ(ContextCells(texts, found[2], 60).join('|'), m_docs.filePath("two.pdf") + "|1||cat|dog");
    EXPECT_EQ(ContextSearch(texts, "cat", {1}).findAll().size(), 1u);

    // Releasing RunTexts must remove its folder.
    keeping.kept.reset();
    EXPECT_FALSE(folder.exists());
}

TEST_F(AnalysisRunTest, WithoutKeepingTheTextsNothingStays)
{
    host.files = {write("one.pdf", "a cat\r\n")};
    AnalysisRun(host).Start();
    EXPECT_EQ(host.tableLines(), (QStringList{"a|1", "cat|1"}));
    EXPECT_TRUE(tempFolderIsEmpty());
}

TEST_F(AnalysisRunTest, TheFoldersOfRunsThatAreGoneAreRemovedAtTheNextStart)
{
    const QString prefix = QCoreApplication::applicationName() + "-run-";
    QDir temp(m_temp.path());
    // A process id above any the system gives, one of a live process, and a name of another kind.
    for (const QString &name :
         {prefix + "2147483646-Ab12Cd", prefix + QString::number(QCoreApplication::applicationPid()) + "-Ef34Gh",
          prefix + "notapid-Xx", QString("other-1-2")}) {
        ASSERT_TRUE(temp.mkdir(name));
        ASSERT_TRUE(WriteBytes(m_temp.path() + "/" + name + "/1.txt", "text"));
    }
    // Only the folder whose process id is not in use is removed; the live pid, the non-numeric one
    // and the folder with another prefix stay.
    EXPECT_EQ(RemoveLeftOverRunFolders(), 1);
    QStringList left{"other-1-2", prefix + QString::number(QCoreApplication::applicationPid()) + "-Ef34Gh",
                     prefix + "notapid-Xx"};
    left.sort();
    EXPECT_EQ(temp.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name), left);
}

TEST(RunAndWait, ReturnsTheExitCodeOrTheStartFailure)
{
    EXPECT_EQ(RunAndWait("/bin/sh", {"-c", "exit 3"}), 3);
    EXPECT_EQ(RunAndWait("/no/such/program", {}), StartFailureBase);
    // Asked to stop waiting, it ends the program instead of waiting for it.
    int asked = 0;
    // The callback answers true once and then false, so it is asked twice and the program is
    // ended, giving -1.
    EXPECT_EQ(RunAndWait("/bin/sleep", {"30"}, [&] { return ++asked < 2; }), -1);
    EXPECT_EQ(asked, 2);
}

} // namespace
