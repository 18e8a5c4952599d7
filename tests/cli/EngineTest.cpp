// tallivorn-count --engine: MuPDF's converter counts real PDFs the tests make as poppler's
// does, its partials say so, and a merge of partials from the two engines is refused.

#include "CountProcess.h"
#include "GTestPrinters.h"
#include "TestPdf.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh fixture, so the PDFs, the list and any partials one test writes are gone
// before the next test runs.
class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // a.pdf has three pages with the middle one empty, and b.pdf has one page; the list names
        // both, one per line, for --files-from with --shard.
        ASSERT_TRUE(WriteTextPdf(dir.filePath("a.pdf"), {{"Some words here", "and there"}, {}, {"more words"}}));
        ASSERT_TRUE(WriteTextPdf(dir.filePath("b.pdf"), {{"Other words"}}));
        ASSERT_TRUE(WriteBytes(dir.filePath("list"), "a.pdf\nb.pdf\n"));
    }

    // Runs tallivorn-count inside the temporary folder, so relative names like a.pdf or 1.part
    // resolve there. A run that did not finish or that crashed is only a non-fatal failure with
    // standard error shown, and the result is still returned for the caller's checks.
    CountResult Run(const QStringList &arguments)
    {
        CountRun run;
        run.arguments = arguments;
        run.workingDirectory = dir.path();
        CountResult result = RunCount(run);
        EXPECT_TRUE(result.finished && !result.crashed) << result.err.toStdString();
        return result;
    }

    QTemporaryDir dir;
};

TEST_F(EngineTest, MupdfCountsTheSameWordsAndSaysSoInPartials)
{
    // Both the word table alone and the summary with it are compared, and standard error too, so
    // the warnings about pages must match between the two engines.
    for (const QStringList &layout : {QStringList{"--tsv"}, QStringList{"--summary", "--tsv"}}) {
        const CountResult poppler = Run(layout + QStringList{"a.pdf", "b.pdf"});
        const CountResult mupdf = Run(layout + QStringList{"--engine", "mupdf", "a.pdf", "b.pdf"});
        ASSERT_EQ(mupdf.exitCode, 0) << mupdf.err.toStdString();
        EXPECT_EQ(mupdf.out, poppler.out);
        EXPECT_EQ(mupdf.err, poppler.err);
    }
    // Naming poppler outright must give the same table as naming no engine.
    EXPECT_EQ(Run({"--engine", "poppler", "--tsv", "a.pdf"}).out, Run({"--tsv", "a.pdf"}).out);

    const QStringList shard = {"--files-from", "list", "--shard"};
    // The two mupdf shards together cover the whole list; the poppler partial covers only the
    // second shard and serves only to be refused below.
    ASSERT_EQ(Run(QStringList{"--engine", "mupdf"} + shard + QStringList{"1/2", "--partial", "1.part"}).exitCode, 0);
    ASSERT_EQ(Run(QStringList{"--engine", "mupdf"} + shard + QStringList{"2/2", "--partial", "2.part"}).exitCode, 0);
    ASSERT_EQ(Run(shard + QStringList{"2/2", "--partial", "poppler.part"}).exitCode, 0);
    const QByteArray partial = ReadBytes(dir.filePath("1.part"));
    EXPECT_TRUE(partial.contains("\npoppler\tnone\nmupdf\t1.")) << partial.toStdString();
    EXPECT_TRUE(partial.contains("\ttext=0\tengine=mupdf\n"));
    // A poppler partial carries no engine= field, so the field appears only when mupdf counted.
    EXPECT_FALSE(ReadBytes(dir.filePath("poppler.part")).contains("engine="));

    const CountResult merged = Run({"--merge", "--tsv", "1.part", "2.part"});
    ASSERT_EQ(merged.exitCode, 0) << merged.err.toStdString();
    // Merging the two mupdf shards must give exactly what one mupdf run over the whole list gives.
    EXPECT_EQ(merged.out, Run({"--engine", "mupdf", "--tsv", "--files-from", "list"}).out);

    const CountResult mixed = Run({"--merge", "1.part", "poppler.part"});
    // Status 2 with nothing on standard output: the mixed merge is refused before any table is
    // written, and the message says how each partial was counted.
    EXPECT_EQ(mixed.exitCode, 2);
    EXPECT_EQ(mixed.out, "");
    EXPECT_TRUE(
        mixed.err.contains("poppler.part: counted with none of --per-file, --match-case, --text, --unicode, "
                           "--engine mupdf and --ocr, 1.part with --engine mupdf"))
        << mixed.err.toStdString();
}

TEST_F(EngineTest, BadEnginesAreUsageErrors)
{
    const struct
    {
        QStringList arguments;
        QByteArray err;
    } cases[] = {
        {{"--engine", "xpdf", "a.pdf"}, "tallivorn-count: --engine xpdf: give poppler or mupdf\n"},
        {{"--engine", "mupdf", "--text", "a.pdf"},
         "tallivorn-count: --engine cannot be used with --text: text files are not converted\n"},
        {{"--merge", "--engine", "mupdf", "1.part"},
         "tallivorn-count: --engine cannot be used with --merge: the partials say how they were counted\n"},
    };
    // Every case is a usage error: status 2, and exactly its one message on standard error.
    for (const auto &c : cases) {
        const CountResult run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.err, c.err);
    }
}

} // namespace
