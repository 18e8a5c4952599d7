// tallivorn-count --contexts: every occurrence of a word with its file, page and contexts,
// exactly, in both modes of word and both layouts; a word that does not occur, and the
// usage errors.

#include "CountProcess.h"
#include "GTestPrinters.h"
#include "TestPdf.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Fixture for the --contexts runs: each test gets a fresh working folder for its input files and a
// separate empty folder that the run uses as its temporary folder.
class ContextsTest : public ::testing::Test
{
protected:
    // A failed write is only an expectation, so the test goes on and then fails on the output.
    void Write(const QString &name, const QByteArray &bytes) { EXPECT_TRUE(WriteBytes(dir.filePath(name), bytes)); }

    // Relative file names in the arguments resolve against dir. The result is returned even when
    // the checks fail, so the caller's own comparisons still report.
    CountResult Run(const QStringList &arguments)
    {
        CountRun run;
        run.arguments = arguments;
        run.workingDirectory = dir.path();
        run.tempFolder = temp.path();
        const CountResult result = RunCount(run);
        EXPECT_TRUE(result.finished && !result.crashed) << "tallivorn-count did not end normally";
        // The texts are kept only for the run's own use.
        EXPECT_EQ(FolderEntries(temp.path()), QStringList());
        return result;
    }

    QTemporaryDir dir;
    QTemporaryDir temp;
};

// Every --contexts output begins with this line, even when the word is never found.
const QByteArray Header = "File\tPage\tLeft\tWord\tRight\n";

// One run: its name, which labels failures through SCOPED_TRACE, its arguments and the exact
// standard output expected.
struct ContextsCase
{
    const char *name;
    QStringList arguments;
    QByteArray out;
};

// The form feed in a.txt starts page 2, so its rows say page 2, yet the left context still reaches
// back into page 1. Line ends show as single spaces in the contexts.
TEST_F(ContextsTest, PrintsEveryOccurrenceInListAndTextOrder)
{
    Write("a.txt", "Don't stop, DONT.\r\n\fThe\tcat sat;\r\nthe cat's cat\r\n");
    Write("b.txt", "A cat in b\r\n");
    // A tab separates no tokens: "The\tcat" is the word "thecat", and "cat's" is "cats".
    const ContextsCase cases[] = {
        {"letters",
         {"--text", "--contexts", "cat", "a.txt", "b.txt"},
         Header
             + "a.txt\t2\tDon't stop, DONT. The cat sat; the cat's\tcat\t\n"
               "b.txt\t1\tA\tcat\tin b\n"},
        {"per file, the same rows",
         {"--text", "--per-file", "--contexts", "CAT", "a.txt", "b.txt"},
         Header
             + "a.txt\t2\tDon't stop, DONT. The cat sat; the cat's\tcat\t\n"
               "b.txt\t1\tA\tcat\tin b\n"},
        {"the word is cleaned as the mode cleans one",
         {"--text", "--contexts", "Don't", "--context-width", "4", "a.txt"},
         Header
             + "a.txt\t1\t\tDon't\tstop\n"
               "a.txt\t1\ttop,\tDONT.\tThe\n"},
        {"case kept",
         {"--text", "--match-case", "--contexts", "DONT", "a.txt"},
         Header + "a.txt\t1\tDon't stop,\tDONT.\tThe cat sat; the cat's cat\n"},
        {"every language",
         {"--text", "--unicode", "--contexts", "Don’t", "--context-width", "6", "a.txt"},
         Header + "a.txt\t1\t\tDon't\tstop,\n"},
        {"every language: a tab parts words, an apostrophe joins them",
         {"--text", "--unicode", "--contexts", "cat", "--context-width", "6", "a.txt", "b.txt"},
         Header
             + "a.txt\t2\tT. The\tcat\tsat; t\n"
               "a.txt\t2\tcat's\tcat\t\n"
               "b.txt\t1\tA\tcat\tin b\n"},
    };
    // All cases share the same two files and folder, and each run must also leave the temporary
    // folder empty.
    for (const ContextsCase &c : cases) {
        SCOPED_TRACE(c.name);
        const CountResult result = Run(c.arguments);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.exitCode, 0);
    }
}

// "dog" is absent, "3.14" has no letters and "" is empty; each prints only the header and ends
// with status 1.
TEST_F(ContextsTest, AWordThatDoesNotOccurIsStatusOne)
{
    Write("a.txt", "The cat sat.\r\n");
    for (const QString &word : {"dog", "3.14", ""}) {
        const CountResult result = Run({"--text", "--contexts", word, "a.txt"});
        EXPECT_EQ(result.out, Header) << word.toStdString();
        EXPECT_EQ(result.exitCode, 1);
    }
}

// Each usage error goes to standard error with status 2 and nothing on standard output.
// --context-width is checked against 1 to 10000, and --contexts excludes --summary, --partial and
// --merge.
TEST_F(ContextsTest, BadUsageIsStatusTwo)
{
    Write("a.txt", "The cat sat.\r\n");
    const std::pair<QStringList, QByteArray> cases[] = {
        {{"--text", "--context-width", "5", "a.txt"}, "tallivorn-count: --context-width needs --contexts\n"},
        {{"--text", "--contexts", "cat", "--context-width", "0", "a.txt"},
         "tallivorn-count: --context-width 0: give a whole number from 1 to 10000\n"},
        {{"--text", "--contexts", "cat", "--summary", "a.txt"},
         "tallivorn-count: --contexts cannot be used with --summary\n"},
        {{"--text", "--contexts", "cat", "--partial", "p.out", "a.txt"},
         "tallivorn-count: --contexts cannot be used with --partial\n"},
        {{"--merge", "--contexts", "cat", "p.out"}, "tallivorn-count: --contexts cannot be used with --merge\n"},
    };
    // The joined arguments are printed with a failure, since these cases have no names.
    for (const auto &[arguments, err] : cases) {
        const CountResult result = Run(arguments);
        EXPECT_EQ(result.err, err) << arguments.join(' ').toStdString();
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.exitCode, 2);
    }
}

// The empty second page still takes a number, so the last line is on page 3. The file is reported
// as Report.pdf although it was given as Report.PDF. The contexts run across the page break.
TEST_F(ContextsTest, APdfsPagesAreTheConvertersPages)
{
    // ASSERT stops the test if the PDF cannot be written, since every later check would fail for
    // that reason alone.
    ASSERT_TRUE(
        WriteTextPdf(dir.filePath("Report.PDF"), {{"The first page", "names the word"}, {}, {"word on page three"}}));
    const CountResult result = Run({"--contexts", "word", "Report.PDF"});
    EXPECT_EQ(result.out, Header + "Report.pdf\t1\tThe first page names the\tword\tword on page three\n"
                                   "Report.pdf\t3\tThe first page names the word\tword\ton page three\n");
    EXPECT_EQ(result.exitCode, 0);
}

} // namespace
