// tallivorn-count's filters of the printed table (--stop-list, --stop-words, --min-length): the
// exact table with and without them, the totals untouched, partials that do not depend on them,
// --merge applying its own, and every bad input refused before anything is counted.

#include "CountProcess.h"
#include "GTestPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Five words: "the" and "cat" twice each in different case, "saw" once.
const QByteArray Cat = "The cat saw the Cat.\r\n";
// The totals every tab-separated run over Cat prints before its table, ending with the empty line.
const QByteArray CatHead =
    "Word count\t5\nLine Count\t1\nCharacter Count With Spaces\t21\n"
    "Character Count Without Spaces\t16\n\n";

// The stderr line of a run whose filters hid rows, e.g. LeftOut("1 distinct word, 2 occurrences").
QByteArray LeftOut(const char *what)
{
    return QByteArray("tallivorn-count: the filters left out ") + what + "\n";
}

class StopListTest : public ::testing::Test
{
protected:
    // Writes into dir and returns the name unchanged, relative to dir, the runs' working folder.
    QString Write(const QString &name, const QByteArray &bytes)
    {
        EXPECT_TRUE(WriteBytes(dir.filePath(name), bytes));
        return name;
    }
    QByteArray Read(const QString &name) const
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }

    // All runs of a test share temp, so it is checked empty after each one.
    CountResult Run(const QStringList &arguments)
    {
        CountRun run;
        run.arguments = arguments;
        run.workingDirectory = dir.path();
        run.tempFolder = temp.path();
        const CountResult result = RunCount(run);
        EXPECT_TRUE(result.finished && !result.crashed) << "tallivorn-count did not end normally";
        EXPECT_EQ(FolderEntries(temp.path()), QStringList());
        return result;
    }

    // dir holds the inputs and is the working folder; temp is the runs' TMPDIR, shared by every
    // run of a test.
    QTemporaryDir dir;
    QTemporaryDir temp;
};

// One text counted with some filters: the exact output, the status and the line on stderr.
struct FilterCase
{
    const char *name;
    QByteArray text;
    QStringList options;
    QByteArray out;
    QByteArray err;
};

class FilteredTable : public StopListTest, public ::testing::WithParamInterface<FilterCase>
{
};

TEST_P(FilteredTable, PrintsExactBytes)
{
    const FilterCase &c = GetParam();
    Write("text.txt", c.text);
    // mine.txt holds a "#" line and "cat"; OwnList shows that only "cat" is left out of the table.
    Write("mine.txt", "# my own\ncat\r\n");
    Write("case.txt", "The\n");
    Write("dont.txt",
          "\xEF\xBB\xBF"
          "Don't\n");
    Write("long.txt", "extraordinary\n");
    // The case's options go before the file; text.txt holds the case's text.
    const CountResult result = Run(QStringList{"--text"} << c.options << "text.txt");
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    // The status tells whether the documents had words, whatever the filters showed.
    EXPECT_EQ(result.exitCode, 0);
}

// Rows of equal count appear in byte order, "cat" before "the", and "Cat" before "cat" in
// MatchCase. In ListsTogether mine.txt takes "cat" and en takes "the": 2 distinct words, 2 + 2 = 4
// occurrences. In PerFile --min-length 3 keeps both remaining words, so only "the" is told as left
// out. With "extraordinary" left out, the Words column stays at its header's five and "an" is
// padded to "an   ".
INSTANTIATE_TEST_SUITE_P(
    Filters, FilteredTable,
    ::testing::Values(FilterCase{"None", Cat, {"--tsv"}, CatHead + "Words\tCount\nsaw\t1\ncat\t2\nthe\t2\n", ""},
                      FilterCase{"English",
                                 Cat,
                                 {"--tsv", "--stop-words", "en"},
                                 CatHead + "Words\tCount\nsaw\t1\ncat\t2\n",
                                 LeftOut("1 distinct word, 2 occurrences")},
                      FilterCase{"OwnList",
                                 Cat,
                                 {"--tsv", "--stop-list", "mine.txt"},
                                 CatHead + "Words\tCount\nsaw\t1\nthe\t2\n",
                                 LeftOut("1 distinct word, 2 occurrences")},
                      FilterCase{"ListsTogether",
                                 Cat,
                                 {"--tsv", "--stop-list", "mine.txt", "--stop-words", "en", "--stop-words", "de"},
                                 CatHead + "Words\tCount\nsaw\t1\n",
                                 LeftOut("2 distinct words, 4 occurrences")},
                      FilterCase{"MatchCase",
                                 Cat,
                                 {"--tsv", "--match-case", "--stop-list", "case.txt"},
                                 CatHead + "Words\tCount\nCat\t1\ncat\t1\nsaw\t1\nthe\t1\n",
                                 LeftOut("1 distinct word, 1 occurrence")},
                      FilterCase{"Apostrophe",
                                 "Don't stop\r\n",
                                 {"--tsv", "--stop-list", "dont.txt"},
                                 "Word count\t2\nLine Count\t1\nCharacter Count With Spaces\t11\n"
                                 "Character Count Without Spaces\t9\n\nWords\tCount\nstop\t1\n",
                                 LeftOut("1 distinct word, 1 occurrence")},
                      // Every language: the list's "Don't" is cleaned to "don't", the length is
                      // counted in code points.
                      FilterCase{"Unicode",
                                 "Don\xE2\x80\x99t stop, caf\xC3\xA9 \xE5\x8F\x97\xE6\xAC\xA2\xE8\xBF\x8E\r\n",
                                 {"--tsv", "--unicode", "--stop-list", "dont.txt", "--min-length", "4"},
                                 "Word count\t4\nLine Count\t1\nCharacter Count With Spaces\t21\n"
                                 "Character Count Without Spaces\t17\n\nWords\tCount\ncaf\xC3\xA9\t1\nstop\t1\n",
                                 LeftOut("2 distinct words, 2 occurrences")},
                      FilterCase{"LengthKeepingAll",
                                 Cat,
                                 {"--tsv", "--min-length", "3"},
                                 CatHead + "Words\tCount\nsaw\t1\ncat\t2\nthe\t2\n",
                                 ""},
                      FilterCase{"LengthLeavingAllOut",
                                 Cat,
                                 {"--tsv", "--min-length", "4"},
                                 CatHead + "Words\tCount\n",
                                 LeftOut("3 distinct words, 5 occurrences")},
                      // The columns are as wide as the rows printed.
                      FilterCase{
                          "AlignedWithoutTheLongWord",
                          "an extraordinary cat\r\n",
                          {"--stop-list", "long.txt"},
                          " Word count: 3\n Line Count: 1\n Character Count With Spaces: 21\n"
                          " Character Count Without Spaces: 18\n\nWords\tCount\t\nan   \t1    \t\ncat  \t1    \t\n",
                          LeftOut("1 distinct word, 1 occurrence")},
                      FilterCase{"PerFile",
                                 Cat,
                                 {"--tsv", "--per-file", "--stop-words", "en", "--min-length", "3"},
                                 CatHead + "Filename\tWords\tCount\ntext.txt\tsaw\t1\ntext.txt\tcat\t2\n",
                                 LeftOut("1 distinct word, 2 occurrences")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StopListTest, PartialDoesNotDependOnFilters)
{
    Write("a.txt", Cat);
    Write("b.txt", "An owl and the moon\r\n");
    Write("mine.txt", "moon\n");
    for (const QString &layout : {QString(), QStringLiteral("--per-file")}) {
        SCOPED_TRACE(layout.toStdString());
        // Shard 1/1 writes a partial covering both files.
        QStringList count{"--text", "--shard", "1/1", "a.txt", "b.txt"};
        if (!layout.isEmpty())
            count << layout;
        // QStringList(count) copies the options, so every run starts from the same ones.
        ASSERT_EQ(Run(QStringList(count) << "--partial"
                                         << "plain.partial")
                      .exitCode,
                  0);
        // The filters are given while writing a partial: nothing is said on stderr, and the bytes
        // must equal the unfiltered partial.
        const CountResult filtered = Run(QStringList(count) << "--stop-words"
                                                            << "en"
                                                            << "--stop-list"
                                                            << "mine.txt"
                                                            << "--min-length"
                                                            << "3"
                                                            << "--partial"
                                                            << "filtered.partial");
        ASSERT_EQ(filtered.exitCode, 0);
        EXPECT_EQ(filtered.err, QByteArray());
        EXPECT_EQ(Read("filtered.partial"), Read("plain.partial"));

        // The merge applies its own filters, as one run over the list would.
        QStringList direct{"--text", "--tsv", "a.txt", "b.txt"};
        if (!layout.isEmpty())
            direct << layout;
        const QStringList filters{"--stop-words", "en", "--stop-list", "mine.txt"};
        const CountResult one = Run(QStringList(direct) << filters);
        // The merge gets the filters itself; its stderr names what they left out, as the single
        // run's does.
        const CountResult merged = Run(QStringList{"--merge", "--tsv", "plain.partial"} << filters);
        EXPECT_EQ(merged.exitCode, one.exitCode);
        EXPECT_EQ(merged.out, one.out);
        EXPECT_EQ(merged.err, one.err);
        EXPECT_FALSE(merged.err.isEmpty());
        // Merged without filters, the full table comes back, so the partial still held the words
        // the filters hide.
        const CountResult unfiltered = Run({"--merge", "--tsv", "plain.partial"});
        EXPECT_EQ(unfiltered.out, Run(direct).out);
        EXPECT_EQ(unfiltered.err, QByteArray());
    }
}

// Bad input: one line, status 2, nothing printed and nothing counted (absent.txt would be told
// as unreadable).
struct BadInput
{
    // One case: a test name, the filter options, and the message without the program prefix and
    // the line end.
    const char *name;
    QStringList options;
    QByteArray message;
};

class BadFilter : public StopListTest, public ::testing::WithParamInterface<BadInput>
{
};

TEST_P(BadFilter, IsRefusedBeforeAnyFile)
{
    const BadInput &c = GetParam();
    Write("latin1.txt", "the\ncaf\xE9\n");
    for (const QStringList &command : {QStringList{"--text", "absent.txt"}, QStringList{"--merge", "absent.partial"}}) {
        SCOPED_TRACE(command.join(' ').toStdString());
        // A message about absent.txt or absent.partial rather than the filter would fail the
        // comparison below.
        const CountResult result = Run(QStringList(command) << c.options);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, QByteArray());
        EXPECT_EQ(result.err, "tallivorn-count: " + c.message + "\n");
    }
}

// The message lists the known languages in alphabetical order, and --min-length gives one message
// alike for 0, 1001, a word and a fraction.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BadFilter,
    ::testing::Values(
        BadInput{"MissingList",
                 {"--stop-list", "missing.txt"},
                 "missing.txt: cannot read the stop list: No such file or directory"},
        BadInput{"FolderAsList", {"--stop-list", "."}, ".: cannot read the stop list: it is a folder"},
        BadInput{"NotUtf8", {"--stop-list", "latin1.txt"}, "latin1.txt: line 2 is not UTF-8"},
        BadInput{"UnknownLanguage",
                 {"--stop-words", "en", "--stop-words", "xx"},
                 "no built-in stop list for the language \"xx\"; the known ones are da, de, en, es, fi, fr, hu, id, "
                 "it, nl, no, pt, ro, ru, sv"},
        BadInput{"LengthZero", {"--min-length", "0"}, "--min-length 0: give a whole number from 1 to 1000"},
        BadInput{"LengthTooLong", {"--min-length", "1001"}, "--min-length 1001: give a whole number from 1 to 1000"},
        BadInput{"LengthNotANumber", {"--min-length", "four"}, "--min-length four: give a whole number from 1 to 1000"},
        BadInput{"LengthFraction", {"--min-length", "2.5"}, "--min-length 2.5: give a whole number from 1 to 1000"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
