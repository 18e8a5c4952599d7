// tallivorn-count on text files (--text): the exact totals and table for texts that break
// naive counting, both output layouts, several files, and the command line itself.

#include "CountProcess.h"
#include "GTestPrinters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct Totals
{
    int words = 0;
    int lines = 0;
    int withSpaces = 0;
    int withoutSpaces = 0;
};

const QByteArray NoTextMessage = "No text was found in PDF(s).\n";

QByteArray TsvOutput(const Totals &t, bool perFile, const std::vector<std::string> &rows)
{
    QByteArray out = "Word count\t" + QByteArray::number(t.words) + "\nLine Count\t" + QByteArray::number(t.lines)
                     + "\nCharacter Count With Spaces\t" + QByteArray::number(t.withSpaces)
                     + "\nCharacter Count Without Spaces\t" + QByteArray::number(t.withoutSpaces) + "\n\n"
                     + (perFile ? "Filename\tWords\tCount\n" : "Words\tCount\n");
    for (const std::string &row : rows)
        out += QByteArray::fromStdString(row) + '\n';
    return out;
}

QByteArray Utf16LE(std::u16string_view text)
{
    QByteArray bytes;
    for (const char16_t unit : text) {
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
    return bytes;
}

QByteArray Utf16BE(std::u16string_view text)
{
    QByteArray bytes;
    for (const char16_t unit : text) {
        bytes += char(unit >> 8);
        bytes += char(unit & 0xFF);
    }
    return bytes;
}

class CountCommandLineTest : public ::testing::Test
{
protected:
    QString Write(const QString &name, const QByteArray &bytes)
    {
        EXPECT_TRUE(WriteBytes(dir.filePath(name), bytes));
        return name;
    }

    // Runs in the files' folder with a private TMPDIR. Reading text files must leave every
    // file as it was and leave nothing in the temporary folder.
    CountResult Run(const QStringList &arguments, const QStringList &launcher = {})
    {
        const TreeSnapshot before = SnapshotTree(dir.path());
        CountRun run;
        run.launcher = launcher;
        run.arguments = arguments;
        run.workingDirectory = dir.path();
        run.tempFolder = temp.path();
        CountResult result = RunCount(run);
        EXPECT_TRUE(result.finished && !result.crashed) << "tallivorn-count did not end normally";
        EXPECT_EQ(SnapshotTree(dir.path()), before);
        EXPECT_EQ(FolderEntries(temp.path()), QStringList());
        return result;
    }

    QTemporaryDir dir;
    QTemporaryDir temp;
};

// The worked examples, to the byte, in both layouts. Captions, an empty line, then the table;
// in the aligned layout every cell is padded to its column's width and ends with a TAB.
struct Example
{
    const char *name;
    QByteArray text;
    QStringList options;
    QByteArray expected;
};

class WorkedExample : public CountCommandLineTest, public ::testing::WithParamInterface<Example>
{
};

TEST_P(WorkedExample, PrintsExactBytes)
{
    const Example &example = GetParam();
    Write("example.txt", example.text);
    const CountResult result = Run(QStringList{"--text"} << example.options << "example.txt");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, example.expected);
    EXPECT_EQ(result.err, QByteArray());
}

const QByteArray Cat = "The cat saw the Cat.\r\n";
const QByteArray Hello = "Hello world\r\n\f";
const QByteArray Unicode = "Café café 受欢迎的东京都\r\nnaïve Straße don’t 3.14\r\n";

INSTANTIATE_TEST_SUITE_P(
    CatAndHello, WorkedExample,
    ::testing::Values(
        Example{"CatCaseIgnoredAligned",
                Cat,
                {},
                " Word count: 5\n Line Count: 1\n Character Count With Spaces: 21\n"
                " Character Count Without Spaces: 16\n\n"
                "Words\tCount\t\nsaw  \t1    \t\ncat  \t2    \t\nthe  \t2    \t\n"},
        Example{"CatCaseIgnoredTsv",
                Cat,
                {"--tsv"},
                "Word count\t5\nLine Count\t1\nCharacter Count With Spaces\t21\n"
                "Character Count Without Spaces\t16\n\nWords\tCount\nsaw\t1\ncat\t2\nthe\t2\n"},
        Example{"CatMatchCaseAligned",
                Cat,
                {"--match-case"},
                " Word count: 5\n Line Count: 1\n Character Count With Spaces: 21\n"
                " Character Count Without Spaces: 16\n\n"
                "Words\tCount\t\nCat  \t1    \t\nThe  \t1    \t\ncat  \t1    \t\nsaw  \t1    \t\nthe  \t1    \t\n"},
        Example{"CatMatchCaseTsv",
                Cat,
                {"--match-case", "--tsv"},
                "Word count\t5\nLine Count\t1\nCharacter Count With Spaces\t21\n"
                "Character Count Without Spaces\t16\n\nWords\tCount\nCat\t1\nThe\t1\ncat\t1\nsaw\t1\nthe\t1\n"},
        Example{"HelloAligned",
                Hello,
                {},
                " Word count: 2\n Line Count: 1\n Character Count With Spaces: 13\n"
                " Character Count Without Spaces: 11\n\n"
                "Words\tCount\t\nhello\t1    \t\nworld\t1    \t\n"},
        Example{"HelloTsv",
                Hello,
                {"--tsv"},
                "Word count\t2\nLine Count\t1\nCharacter Count With Spaces\t13\n"
                "Character Count Without Spaces\t11\n\nWords\tCount\nhello\t1\nworld\t1\n"},
        // Words in every language: a Chinese run cut by the dictionary, accents kept, case
        // folded in full; cells are as wide as their 16-bit units.
        Example{"UnicodeTsv",
                Unicode,
                {"--unicode", "--tsv"},
                "Word count\t9\nLine Count\t2\nCharacter Count With Spaces\t41\n"
                "Character Count Without Spaces\t35\n\nWords\tCount\n"
                "don't\t1\nnaïve\t1\nstrasse\t1\n东\t1\n京都\t1\n受欢迎\t1\n的\t1\ncafé\t2\n"},
        Example{"UnicodeAligned",
                Unicode,
                {"--unicode"},
                " Word count: 9\n Line Count: 2\n Character Count With Spaces: 41\n"
                " Character Count Without Spaces: 35\n\n"
                "Words  \tCount\t\ndon't  \t1    \t\nnaïve  \t1    \t\nstrasse\t1    \t\n东      \t1    \t\n"
                "京都     \t1    \t\n受欢迎    \t1    \t\n的      \t1    \t\ncafé   \t2    \t\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// One row of the table below: files (listed in this order), options, and the exact result.
// A case without rows must end with status 1 and the no-text message, still printing the
// totals and the header.
struct TextCase
{
    const char *name;
    std::vector<std::pair<QString, QByteArray>> files;
    QStringList options;
    Totals totals;
    std::vector<std::string> rows;
    QByteArray warning = {}; // on stderr before anything else
};

class TextCount : public CountCommandLineTest, public ::testing::WithParamInterface<TextCase>
{
};

TEST_P(TextCount, GivesExactTotalsAndRows)
{
    const TextCase &c = GetParam();
    QStringList arguments{"--text", "--tsv"};
    arguments << c.options;
    for (const auto &[name, bytes] : c.files)
        arguments << Write(name, bytes);
    const CountResult result = Run(arguments);

    const QByteArray expected = TsvOutput(c.totals, c.options.contains("--per-file"), c.rows);
    // Some texts are megabytes long; show the output only when it is short.
    if (expected.size() < 4096)
        EXPECT_EQ(result.out, expected);
    else
        EXPECT_TRUE(result.out == expected) << result.out.left(400).toStdString();
    EXPECT_EQ(result.exitCode, c.rows.empty() ? 1 : 0);
    EXPECT_EQ(result.err, c.warning + (c.rows.empty() ? NoTextMessage : QByteArray()));
}

std::vector<TextCase> TextCases()
{
    const std::string x300(300, 'x');
    const std::string upperX300(300, 'X');
    const QByteArray spacesThenWord = QByteArray((1 << 20) - 3, ' ') + "straddle\r\n";
    const QByteArray unitsThenWord = "\xFF\xFE" + Utf16LE(std::u16string((1 << 19) - 3, u' ') + u"straddle");
    return {
        // A line feed alone neither ends a line nor separates words.
        {"LineFeedsAloneEndNoLine",
         {{"a.txt", "one two\nthree four\n"}},
         {},
         {3, 0, 18, 15},
         {"four\t1", "one\t1", "twothree\t1"}},
        {"CarriageReturnAloneEndsLine", {{"a.txt", "a\rb\rc"}}, {}, {3, 2, 4, 3}, {"a\t1", "b\t1", "c\t1"}},
        {"ThreeSpacesBetweenWords", {{"a.txt", "alpha   beta\r\n"}}, {}, {2, 1, 13, 9}, {"alpha\t1", "beta\t1"}},
        {"DigitsAndPunctuationOnly", {{"a.txt", "123 4.56 -- !?\r\n"}}, {}, {0, 1, 15, 11}, {}},
        {"TabJoinedWordsGlue",
         {{"a.txt", "red\tgreen\tblue\r\nred\r\n"}},
         {},
         {2, 2, 18, 17},
         {"red\t1", "redgreenblue\t1"}},
        {"NoBreakSpaceJoinsWords", {{"a.txt", "one\xC2\xA0two three"}}, {}, {2, 0, 14, 12}, {"onetwo\t1", "three\t1"}},
        // A hyphen at a line's end does not join the word across the line.
        {"HyphensAndApostrophesDropped",
         {{"a.txt", "e-mail don't co-\r\noperate\r\n"}},
         {},
         {4, 2, 24, 21},
         {"co\t1", "dont\t1", "email\t1", "operate\t1"}},
        {"AccentedLettersDropped",
         {{"a.txt", "na\xC3\xAFve Z\xC3\xBCrich caf\xC3\xA9\r\n"}},
         {},
         {3, 1, 18, 15},
         {"caf\t1", "nave\t1", "zrich\t1"}},
        {"AccentedLettersDroppedMatchCase",
         {{"a.txt", "na\xC3\xAFve Z\xC3\xBCrich caf\xC3\xA9\r\n"}},
         {"--match-case"},
         {3, 1, 18, 15},
         {"Zrich\t1", "caf\t1", "nave\t1"}},
        // Counts order numerically, not as text ("10" < "100" < "9"), and before the word.
        {"CountsSortNumerically",
         {{"a.txt", QByteArray("alpha ").repeated(10) + QByteArray("zulu ").repeated(9)
                        + QByteArray("mike ").repeated(100) + "\r\n"}},
         {},
         {119, 1, 606, 486},
         {"zulu\t9", "alpha\t10", "mike\t100"}},
        {"EqualCountsByCharacterCode",
         {{"a.txt", "Zebra apple Apple\r\n"}},
         {"--match-case"},
         {3, 1, 18, 15},
         {"Apple\t1", "Zebra\t1", "apple\t1"}},
        {"CaseIgnoredFoldsToLowerCase",
         {{"a.txt", "Zebra apple Apple\r\n"}},
         {},
         {3, 1, 18, 15},
         {"zebra\t1", "apple\t2"}},
        {"LongWordsDifferAfterEightLetters",
         {{"a.txt",
           "internationalization internationalizations INTERNATIONALIZATION abcdefgh abcdefghi "
           "abcdefgh\r\n"}},
         {},
         {6, 1, 92, 86},
         {"abcdefghi\t1", "internationalizations\t1", "abcdefgh\t2", "internationalization\t2"}},
        {"WordsLongerThan256Letters",
         {{"a.txt", QByteArray::fromStdString(x300 + " " + upperX300)}},
         {"--match-case"},
         {2, 0, 602, 600},
         {upperX300 + "\t1", x300 + "\t1"}},
        {"Utf16WordsLongerThan256Letters",
         {{"a.txt", "\xFF\xFE" + Utf16LE(std::u16string(300, u'x') + u" " + std::u16string(300, u'X'))}},
         {},
         {2, 0, 603, 601},
         {x300 + "\t2"}},
        // The mark is kept as a character and glued to the first word, which keeps its letters.
        {"Utf16LittleEndianMarkCounts",
         {{"a.txt", "\xFF\xFE" + Utf16LE(u"Hi there\r\nhi\r\n")}},
         {},
         {3, 2, 12, 10},
         {"there\t1", "hi\t2"}},
        // A big-endian text is read as little-endian: no unit is a letter, space, CR or LF.
        {"BigEndianMarkReadAsLittleEndian", {{"a.txt", "\xFE\xFF" + Utf16BE(u"A B\r\n")}}, {}, {0, 0, 7, 6}, {}},
        {"BigEndianMarkThenLittleEndianText",
         {{"a.txt", "\xFE\xFF" + Utf16LE(u"ok go")}},
         {},
         {2, 0, 7, 5},
         {"go\t1", "ok\t1"}},
        // A lone continuation byte, a lead byte without continuation, an overlong form and a
        // sequence cut off by the end of the file: every invalid byte is one character.
        // Six of the ten characters that are not white space are U+FFFD: a page of mostly
        // unreadable characters.
        {"InvalidUtf8BytesAreOneCharacterEach",
         {{"a.txt",
           "A\x80"
           "B \xC3 x\xC0\xAFy\r\n\xE2\x82"}},
         {},
         {2, 1, 13, 10},
         {"ab\t1", "xy\t1"},
         "tallivorn-count: a.txt: 1 of 1 pages hold mostly unreadable characters (1): fonts without a character "
         "map give no words\n"},
        {"Utf8MarkIsOneCharacter", {{"a.txt", "\xEF\xBB\xBFword\r\n"}}, {}, {1, 1, 6, 5}, {"word\t1"}},
        {"FourByteCharactersCountTwo",
         {{"a.txt",
           "a\xF0\x9F\x98\x80"
           "b \xF0\x9D\x84\x9E\r\n"}},
         {},
         {1, 1, 8, 6},
         {"ab\t1"}},
        // Only the space appended to every file's text is counted.
        {"EmptyFile", {{"a.txt", ""}}, {}, {0, 0, 1, 0}, {}},
        // Texts are read in large slices; a word must survive a slice boundary.
        {"WordAcrossFirstMebibyte", {{"a.txt", spacesThenWord}}, {}, {1, 1, 1048582, 8}, {"straddle\t1"}},
        {"Utf16WordAcrossFirstMebibyte", {{"a.txt", unitsThenWord}}, {}, {1, 0, 524295, 9}, {"straddle\t1"}},
        // Several files: listed order, not name order.
        {"PerFileSharedWord",
         {{"b.txt", "apple pie apple\r\n"}, {"a.txt", "apple tart\r\n"}},
         {"--per-file"},
         {5, 2, 27, 22},
         {"b.txt\tpie\t1", "b.txt\tapple\t2", "a.txt\tapple\t1", "a.txt\ttart\t1"}},
        {"CombinedJoinsFiles",
         {{"b.txt", "apple pie apple\r\n"}, {"a.txt", "apple tart\r\n"}},
         {},
         {5, 2, 27, 22},
         {"pie\t1", "tart\t1", "apple\t3"}},
        {"PerFileTextWithoutLettersStillCounts",
         {{"n.txt", "123\r\n"}, {"w.txt", "word\r\n"}},
         {"--per-file"},
         {1, 2, 9, 7},
         {"w.txt\tword\t1"}},
        // The space appended to each file keeps the last word of one file from the first of the next.
        {"WordsNeverCrossFiles", {{"p.txt", "half"}, {"q.txt", "way"}}, {}, {2, 0, 9, 7}, {"half\t1", "way\t1"}},
        {"MatchCaseInPerFileMode",
         {{"b.txt", "Go go\r\n"}, {"a.txt", "GO\r\n"}},
         {"--per-file", "--match-case"},
         {3, 2, 9, 6},
         {"b.txt\tGo\t1", "b.txt\tgo\t1", "a.txt\tGO\t1"}},
    };
}

INSTANTIATE_TEST_SUITE_P(Texts, TextCount, ::testing::ValuesIn(TextCases()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CountCommandLineTest, PerFileAlignedPadsToHeaderWidth)
{
    const CountResult result =
        Run({"--text", "--per-file", Write("b.txt", "apple pie apple\r\n"), Write("a.txt", "apple tart\r\n")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out,
              " Word count: 5\n Line Count: 2\n Character Count With Spaces: 27\n"
              " Character Count Without Spaces: 22\n\n"
              "Filename\tWords\tCount\t\n"
              "b.txt   \tpie  \t1    \t\n"
              "b.txt   \tapple\t2    \t\n"
              "a.txt   \tapple\t1    \t\n"
              "a.txt   \ttart \t1    \t\n");
}

// The totals block and the rows of a TSV output.
struct Parsed
{
    QList<QByteArray> totals;
    QList<QByteArray> rows;
};

Parsed ParseTsv(const QByteArray &out)
{
    QList<QByteArray> lines = out.split('\n');
    Parsed parsed;
    if (lines.size() < 7 || !lines.last().isEmpty())
        return parsed;
    lines.removeLast();
    parsed.totals = lines.mid(0, 4);
    parsed.rows = lines.mid(6);
    return parsed;
}

QByteArray Doubled(const QByteArray &totalLine)
{
    const qsizetype tab = totalLine.indexOf('\t');
    return totalLine.left(tab + 1) + QByteArray::number(2 * totalLine.mid(tab + 1).toInt());
}

// Two identical texts, or one text listed twice, give exactly twice the totals; combined mode
// doubles every count, per-file mode repeats the file's rows.
class DoubledInput : public CountCommandLineTest, public ::testing::WithParamInterface<std::tuple<bool, bool>>
{
};

TEST_P(DoubledInput, GivesTwiceTheTotals)
{
    const auto [perFile, sameFileTwice] = GetParam();
    const QByteArray text = "The cat saw the Cat.\r\nHello world\r\n\f a-b 42\n";
    const QString first = Write("one.txt", text);
    const QString second = sameFileTwice ? first : Write("two.txt", text);
    QStringList options{"--text", "--tsv"};
    if (perFile)
        options << "--per-file";

    const Parsed single = ParseTsv(Run(options + QStringList{first}).out);
    const CountResult both = Run(options + QStringList{first, second});
    const Parsed twice = ParseTsv(both.out);
    ASSERT_EQ(single.totals.size(), 4) << both.out.toStdString();
    ASSERT_EQ(twice.totals.size(), 4) << both.out.toStdString();
    EXPECT_EQ(both.exitCode, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(twice.totals[i], Doubled(single.totals[i]));

    QList<QByteArray> expectedRows;
    if (perFile) {
        expectedRows = single.rows;
        for (QByteArray row : single.rows)
            expectedRows << row.replace(first.toUtf8() + '\t', second.toUtf8() + '\t');
    } else {
        for (const QByteArray &row : single.rows)
            expectedRows << Doubled(row);
    }
    EXPECT_EQ(twice.rows, expectedRows);
}

INSTANTIATE_TEST_SUITE_P(Modes, DoubledInput, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param) ? "PerFile" : "Combined")
                                    + (std::get<1>(info.param) ? "SameFileTwice" : "TwoEqualFiles");
                         });

// A table far larger than any output buffer, with words of mixed case and counts 1 to 4 in
// interleaved order, comes out whole and in order.
TEST_F(CountCommandLineTest, LargeTableComesOutWholeAndSorted)
{
    constexpr int Distinct = 200000;
    std::vector<std::string> words(Distinct);
    for (int i = 0; i < Distinct; ++i) {
        std::string word;
        for (int n = i, k = 0; k < 4; ++k, n /= 26)
            word += char('a' + n % 26);
        if (i % 5 == 0)
            word[0] = char(word[0] - 'a' + 'A');
        words[std::size_t(i)] = word;
    }
    QByteArray text;
    int written = 0;
    std::map<std::pair<int, std::string>, int> expectedOrder;
    for (int pass = 0; pass < 4; ++pass) {
        for (int i = 0; i < Distinct; ++i) {
            if (i % 4 < pass)
                continue;
            text += words[std::size_t(i)];
            text += ++written % 10 == 0 ? "\r\n" : " ";
        }
    }
    for (int i = 0; i < Distinct; ++i)
        expectedOrder[{i % 4 + 1, words[std::size_t(i)]}] = 0;

    QByteArray expectedRows;
    for (const auto &[key, unused] : expectedOrder)
        expectedRows += QByteArray::fromStdString(key.second) + '\t' + QByteArray::number(key.first) + '\n';
    const int lines = int(text.count('\r'));
    const int spaces = int(text.count(' '));
    const int withSpaces = int(text.size()) - 2 * lines + 1;
    const QByteArray expectedHead = "Word count\t" + QByteArray::number(written) + "\nLine Count\t"
                                    + QByteArray::number(lines) + "\nCharacter Count With Spaces\t"
                                    + QByteArray::number(withSpaces) + "\nCharacter Count Without Spaces\t"
                                    + QByteArray::number(withSpaces - spaces - 1) + "\n\nWords\tCount\n";

    const CountResult result = Run({"--text", "--tsv", "--match-case", Write("big.txt", text)});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out.left(expectedHead.size()), expectedHead);
    const QByteArray rows = result.out.mid(expectedHead.size());
    EXPECT_EQ(rows.count('\n'), Distinct);
    if (rows != expectedRows) {
        qsizetype at = 0;
        while (at < rows.size() && at < expectedRows.size() && rows[at] == expectedRows[at])
            ++at;
        ADD_FAILURE() << "rows differ at byte " << at << ": got \"" << rows.mid(at, 40).toStdString()
                      << "\", expected \"" << expectedRows.mid(at, 40).toStdString() << '"';
    }
}

TEST_F(CountCommandLineTest, NoFilesIsAUsageError)
{
    const CountResult result = Run({"--text", "--tsv"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains("No files added.")) << result.err.toStdString();
    EXPECT_EQ(result.out, QByteArray());
}

TEST_F(CountCommandLineTest, UnknownOptionIsAUsageError)
{
    const CountResult result = Run({"--text", "--frequencies", Write("a.txt", "word")});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, QByteArray());
    EXPECT_FALSE(result.err.isEmpty());
}

TEST_F(CountCommandLineTest, DoubleDashEndsOptions)
{
    const CountResult result = Run({"--text", "--tsv", "--per-file", "--", Write("-x.txt", "dash\r\n")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, TsvOutput({1, 1, 5, 4}, true, {"-x.txt\tdash\t1"}));
}

// A listed file that cannot be read is reported once, with its path; the others are counted.
TEST_F(CountCommandLineTest, MissingFileIsReportedAndRunGoesOn)
{
    const CountResult result =
        Run({"--text", "--tsv", "--per-file", Write("a.txt", "kept\r\n"), "missing.txt", Write("b.txt", "too")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, TsvOutput({2, 1, 9, 7}, true, {"a.txt\tkept\t1", "b.txt\ttoo\t1"}));
    EXPECT_EQ(result.err, "tallivorn-count: missing.txt: No such file or directory\n");
}

// "-" is standard input; a pipe and a device such as /dev/null are read to their end like
// files. The text is counted as usual, tagged with the name as it was given.
TEST_F(CountCommandLineTest, StandardInputPipesAndDevicesAreReadAsStreams)
{
    const QStringList pipeIn = {"/bin/sh", "-c", "printf 'piped words\\r\\n' | \"$0\" \"$@\""};
    const CountResult result =
        Run({"--text", "--tsv", "--per-file", "-", "/dev/null", Write("a.txt", "kept\r\n")}, pipeIn);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, TsvOutput({3, 2, 18, 14}, true, {"-\tpiped\t1", "-\twords\t1", "a.txt\tkept\t1"}));
    EXPECT_EQ(result.err, QByteArray());

    const CountResult empty = Run({"--text", "--tsv", "/dev/null"});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.out, TsvOutput({0, 0, 1, 0}, false, {}));
    EXPECT_EQ(empty.err, NoTextMessage);
}

} // namespace
