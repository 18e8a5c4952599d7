// tallivorn-count --range --per-million: the columns "Files" and "Per million" after Count,
// aligned and tab-separated, in both layouts, and a merge of shards that prints what one run
// prints.

#include "CountProcess.h"
#include "GTestPrinters.h"
#include "TestPdf.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each TEST_F gets a fresh fixture, so root and the files SetUp writes are new for every test, and
// a test may overwrite them, as the list is in the merge test.
class RangeColumnsTest : public ::testing::Test
{
protected:
    // The list names a.txt twice, so a combined run counts 4 + 2 + 4 = 10 words; that is the
    // divisor of every combined Per million value, e.g. "the" 5 of 10 gives 500000.00.
    void SetUp() override
    {
        // "the" 5 times in all three listed files, "cat" 3 times in three, "dog" twice in two.
        ASSERT_TRUE(WriteBytes(Path("a.txt"), "the cat the dog\n"));
        ASSERT_TRUE(WriteBytes(Path("b.txt"), "The CAT\n"));
        ASSERT_TRUE(WriteBytes(Path("list"), "a.txt\nb.txt\na.txt\n"));
    }

    QString Path(const QString &name) const { return root.filePath(name); }

    // Each run gets its own temporary folder, removed when Run returns; EXPECT rather than ASSERT
    // lets the caller still check the result of a run that ended badly.
    CountResult Run(const QStringList &arguments, const QMap<QString, QString> &environment = {})
    {
        QTemporaryDir temp;
        CountRun run;
        run.arguments = arguments;
        run.workingDirectory = root.path();
        run.tempFolder = temp.path();
        run.environment = environment;
        CountResult result = RunCount(run);
        EXPECT_TRUE(result.finished && !result.crashed) << result.err.toStdString();
        return result;
    }

    // The table below the totals and their empty line.
    static QByteArray Table(const QByteArray &out) { return out.sliced(out.indexOf("\n\n") + 2); }

    QTemporaryDir root;
};

// One case of the table test: a label for failure messages, the options added to the list run, and
// the exact bytes expected after the totals.
struct Case
{
    const char *name;
    QStringList options;
    QByteArray table;
};

TEST_F(RangeColumnsTest, ColumnsFollowCountInBothLayouts)
{
    // In per-file rows the divisor is that file's own words: 1 of a.txt's 4 is 250000.00, 1 of
    // b.txt's 2 is 500000.00, and a.txt's rows appear twice since it is listed twice. The aligned
    // layout pads each cell to its column's header width, "dog" to the five of "Words", and ends
    // every line with a tab.
    const Case cases[] = {
        {"combined, tab-separated",
         {"--range", "--per-million", "--tsv"},
         "Words\tCount\tFiles\tPer million\n"
         "dog\t2\t2\t200000.00\n"
         "cat\t3\t3\t300000.00\n"
         "the\t5\t3\t500000.00\n"},
        {"combined, aligned",
         {"--range", "--per-million"},
         "Words\tCount\tFiles\tPer million\t\n"
         "dog  \t2    \t2    \t200000.00  \t\n"
         "cat  \t3    \t3    \t300000.00  \t\n"
         "the  \t5    \t3    \t500000.00  \t\n"},
        {"combined, files only", {"--range", "--tsv"}, "Words\tCount\tFiles\ndog\t2\t2\ncat\t3\t3\nthe\t5\t3\n"},
        {"combined, filtered: the divisor stays all words",
         {"--per-million", "--tsv", "--stop-words", "en"},
         "Words\tCount\tPer million\ndog\t2\t200000.00\ncat\t3\t300000.00\n"},
        {"per file, tab-separated: a row is one file's",
         {"--per-file", "--per-million", "--range", "--tsv"},
         "Filename\tWords\tCount\tFiles\tPer million\n"
         "a.txt\tcat\t1\t1\t250000.00\n"
         "a.txt\tdog\t1\t1\t250000.00\n"
         "a.txt\tthe\t2\t1\t500000.00\n"
         "b.txt\tcat\t1\t1\t500000.00\n"
         "b.txt\tthe\t1\t1\t500000.00\n"
         "a.txt\tcat\t1\t1\t250000.00\n"
         "a.txt\tdog\t1\t1\t250000.00\n"
         "a.txt\tthe\t2\t1\t500000.00\n"},
        {"per file, aligned, the filter's rows left out",
         {"--per-file", "--per-million", "--range", "--stop-words", "en"},
         "Filename\tWords\tCount\tFiles\tPer million\t\n"
         "a.txt   \tcat  \t1    \t1    \t250000.00  \t\n"
         "a.txt   \tdog  \t1    \t1    \t250000.00  \t\n"
         "b.txt   \tcat  \t1    \t1    \t500000.00  \t\n"
         "a.txt   \tcat  \t1    \t1    \t250000.00  \t\n"
         "a.txt   \tdog  \t1    \t1    \t250000.00  \t\n"},
    };
    for (const Case &c : cases) {
        // A tab-separated run with neither column; its totals are the reference for the cases that
        // also use --tsv.
        const CountResult plain = Run(QStringList{"--text", "--files-from", "list", "--tsv"});
        const CountResult result = Run(QStringList{"--text", "--files-from", "list"} + c.options);
        EXPECT_EQ(result.exitCode, 0) << c.name << result.err.toStdString();
        EXPECT_EQ(Table(result.out), c.table) << c.name;
        // The totals are those of a run without the columns.
        if (c.options.contains("--tsv")) {
            // Everything before the first empty line is the totals; only tab-separated runs are
            // compared, since the aligned layout prints its totals in another form.
            EXPECT_EQ(result.out.first(result.out.indexOf("\n\n")), plain.out.first(plain.out.indexOf("\n\n")))
                << c.name;
        }
    }
}

TEST_F(RangeColumnsTest, MergedShardsPrintWhatOneRunPrints)
{
    // c.txt adds 8 words, and the new list holds a.txt and c.txt twice each.
    ASSERT_TRUE(WriteBytes(Path("c.txt"), "a dog and a cat and the eel\n"));
    ASSERT_TRUE(WriteBytes(Path("list"), "a.txt\nb.txt\nc.txt\na.txt\nc.txt\n"));
    ASSERT_TRUE(QDir(root.path()).mkpath("parts"));
    // Both passes write their shards to the same parts/K.part paths, so the second pass overwrites
    // the first pass's partials before merging them.
    for (const bool perFile : {false, true}) {
        QStringList count{"--text", "--files-from", "list"};
        if (perFile)
            count << "--per-file";
        // The shards are counted without --range and --per-million; the merge adds the columns
        // later, so the partials must hold what they need.
        for (int k = 1; k <= 3; ++k) {
            const CountResult shard = Run(count
                                          + QStringList{"--shard", QStringLiteral("%1/3").arg(k), "--partial",
                                                        QStringLiteral("parts/%1.part").arg(k)});
            ASSERT_EQ(shard.exitCode, 0) << shard.err.toStdString();
        }
        for (const QStringList &layout : {QStringList{"--tsv"}, QStringList{}}) {
            const QStringList columns{"--range", "--per-million"};
            const CountResult one = Run(count + columns + layout);
            ASSERT_EQ(one.exitCode, 0) << one.err.toStdString();
            ASSERT_TRUE(one.out.contains("Per million")) << one.out.toStdString();
            for (const QString &budget : {QString(), QStringLiteral("64")}) {
                QMap<QString, QString> environment;
                if (!budget.isEmpty())
                    environment.insert("TALLIVORN_MERGE_BUDGET", budget); // the words spill to runs
                // The merge gets only the columns, the layout and the partials, in the order 3, 1,
                // 2; whether the words were counted per file comes from the partials.
                const CountResult merged = Run(QStringList{"--merge"} + columns + layout
                                                   + QStringList{"parts/3.part", "parts/1.part", "parts/2.part"},
                                               environment);
                EXPECT_EQ(merged.exitCode, one.exitCode);
                EXPECT_EQ(merged.out, one.out) << perFile << layout.join(' ').toStdString();
                EXPECT_EQ(merged.err, one.err);
            }
        }
    }
}

} // namespace
