#include "ReferenceAnalysis.h"
#include "counting/TextScanner.h"
#include "counting/WordTally.h"

#include <gtest/gtest.h>

#include <utility>

#include <random>

namespace {

struct Scanned
{
    Totals totals; // lines and characters; the words are counted apart
    std::vector<WordCount> rows;
    TextPages pages;
    std::int64_t words = 0;
};

Scanned scan(const QByteArray &bytes, bool ignoreCase = true)
{
    WordTally tally;
    TextScanner scanner(tally, CountOptions{.ignoreCase = ignoreCase});
    Totals totals = scanner.scanFile(std::span<const char>(bytes.constData(), std::size_t(bytes.size())));
    const std::int64_t words = std::exchange(totals.words, 0);
    return {totals, tally.sortedRows(), scanner.pages(), words};
}

std::int64_t occurrences(const std::vector<WordCount> &rows)
{
    std::int64_t sum = 0;
    for (const WordCount &row : rows)
        sum += std::int64_t(row.count);
    return sum;
}

Totals totals(std::int64_t lines, std::int64_t withSpaces, std::int64_t withoutSpaces)
{
    Totals t;
    t.lines = lines;
    t.charactersWithSpaces = withSpaces;
    t.charactersWithoutSpaces = withoutSpaces;
    return t;
}

std::vector<WordCount> rows(std::initializer_list<std::pair<const char *, std::uint64_t>> list)
{
    std::vector<WordCount> result;
    for (const auto &[word, count] : list)
        result.push_back(WordCount{word, count});
    return result;
}

QByteArray utf16(const QString &text, bool withMark = true)
{
    QByteArray bytes;
    if (withMark)
        bytes += "\xFF\xFE";
    for (QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

TEST(TextScanner, CatExampleFoldsCaseOnlyWhenAsked)
{
    const QByteArray text = "The cat saw the Cat.\r\n";
    const Scanned folded = scan(text, true);
    EXPECT_EQ(folded.rows, rows({{"saw", 1}, {"cat", 2}, {"the", 2}}));
    const Scanned exact = scan(text, false);
    EXPECT_EQ(exact.rows, rows({{"Cat", 1}, {"The", 1}, {"cat", 1}, {"saw", 1}, {"the", 1}}));
    // 20 characters and the appended space; CR and LF are not characters.
    EXPECT_EQ(exact.totals, totals(1, 21, 16));
}

TEST(TextScanner, HelloWorldWithFormFeed)
{
    const Scanned s = scan("Hello world\r\n\f");
    EXPECT_EQ(s.totals, totals(1, 13, 11));
    EXPECT_EQ(s.rows, rows({{"hello", 1}, {"world", 1}}));
}

TEST(TextScanner, WhatCountsAsLinesCharactersAndWords)
{
    // A line ends only at CR: LF alone ends none, and a last line without CR is not counted.
    EXPECT_EQ(scan("one\ntwo\nthree").totals, totals(0, 12, 11));
    EXPECT_EQ(scan("a\rb\rc").totals.lines, 2);
    // Runs of spaces: every space leaves the count without spaces; the words stay two.
    const Scanned spaced = scan("cat   dog");
    EXPECT_EQ(spaced.totals, totals(0, 10, 6));
    EXPECT_EQ(spaced.rows, rows({{"cat", 1}, {"dog", 1}}));
    // Tabs, form feeds and no-break spaces are characters, and do not separate words.
    const Scanned glued = scan(
        "cat\tdog\f\xC2\xA0"
        "bird");
    EXPECT_EQ(glued.rows, rows({{"catdogbird", 1}}));
    EXPECT_EQ(glued.totals, totals(0, 14, 13));
    // Only letters make words: digits and punctuation alone give none.
    const Scanned numbers = scan("123 4.5 -- !?\r\n");
    EXPECT_TRUE(numbers.rows.empty());
    EXPECT_EQ(numbers.totals, totals(1, 14, 10));
    // Hyphens and apostrophes vanish from inside a word; a word broken over two lines stays two.
    EXPECT_EQ(scan("e-mail don't\r\nsuper-\r\nman").rows, rows({{"dont", 1}, {"email", 1}, {"man", 1}, {"super", 1}}));
    // Letters outside A-Z and a-z are removed from inside words.
    EXPECT_EQ(scan("na\xC3\xAFve Z\xC3\xBCrich").rows, rows({{"nave", 1}, {"zrich", 1}}));
}

TEST(TextScanner, EmptyTextIsJustTheAppendedSpace)
{
    const Scanned s = scan(QByteArray());
    EXPECT_EQ(s.totals, totals(0, 1, 0));
    EXPECT_TRUE(s.rows.empty());
}

TEST(TextScanner, Utf16KeepsItsMarkAsACharacter)
{
    const Scanned s = scan(utf16(QStringLiteral("Hi there\r\n")));
    EXPECT_EQ(s.totals, totals(1, 1 + 8 + 1, 1 + 7));
    EXPECT_EQ(s.rows, rows({{"hi", 1}, {"there", 1}}));
    // A big-endian mark is read as little-endian too: every unit comes out byte-swapped, so
    // "A" (00 41) reads as U+4100, which is no letter.
    QByteArray bigEndian("\xFE\xFF\x00\x41\x00\x20\x00\x42", 8);
    const Scanned swapped = scan(bigEndian);
    EXPECT_TRUE(swapped.rows.empty());
    EXPECT_EQ(swapped.totals, totals(0, 5, 4));
}

TEST(TextScanner, InvalidUtf8BytesCountOneEachAndAstralCharactersTwo)
{
    // E2 82 is a cut-off sequence: two replacement characters, then "A".
    EXPECT_EQ(scan("\xE2\x82"
                   "A")
                  .totals.charactersWithSpaces,
              4);
    // U+1F600 takes two 16-bit units.
    EXPECT_EQ(scan("\xF0\x9F\x98\x80").totals.charactersWithSpaces, 3);
    // A UTF-8 byte-order mark is one character.
    EXPECT_EQ(scan("\xEF\xBB\xBFok").totals.charactersWithSpaces, 4);
}

struct PageCase
{
    const char *name;
    QByteArray text;
    std::int64_t pages;
    QString withoutText;
    QString unreadable;
};

TEST(TextScanner, PagesEndAtFormFeeds)
{
    const PageCase cases[] = {
        {"empty text", "", 0, "", ""},
        {"no form feed", "abc", 1, "", ""},
        {"ending in a form feed", "abc\r\n\f", 1, "", ""},
        {"only white space after the last form feed", "abc\f \r\n", 2, "2", ""},
        {"one form feed", "\f", 1, "1", ""},
        {"white space only", " \t\v\r\n\f", 1, "1", ""},
        {"pages 3-4 and 7 empty", "1\f2\f\f \r\n\f5\f6\f\f8\f", 8, "3-4, 7", ""},
        {"no-break space is text", "\xC2\xA0\f", 1, "", ""},
        {"two of three unreadable", "\xEF\xBF\xBD \xEF\xBF\xBD a\f", 1, "", "1"},
        {"half is not more than half", "\xEF\xBF\xBD a\f", 1, "", ""},
        {"private use U+E000 and U+F8FF", "\xEE\x80\x80\f\xEF\xA3\xBF\f", 2, "", "1-2"},
        {"U+F900 is readable", "\xEF\xA4\x80\f", 1, "", ""},
        {"an invalid byte reads as U+FFFD", "\x80\x80x\f", 1, "", "1"},
        {"UTF-16 with its mark",
         QByteArray("\xFF\xFE"
                    "a\0\f\0\f\0",
                    8),
         2, "2", ""},
        // The mark and two private-use characters, two empty pages, and an odd last byte.
        {"UTF-16 private use", QByteArray("\xFF\xFE\x00\xE0\x01\xE0\x0C\x00\x0C\x00\x0C\x00\x0C", 13), 4, "2-3",
         "1, 4"},
    };
    for (const PageCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Scanned s = scan(c.text);
        EXPECT_EQ(s.pages.count, c.pages);
        EXPECT_EQ(PageRangesText(s.pages.withoutText), c.withoutText);
        EXPECT_EQ(PageRangesText(s.pages.unreadable), c.unreadable);
        EXPECT_EQ(s.pages, ReferencePages(c.text));
    }
}

TEST(TextScanner, CountsTheWordsOfTheLastFileOnly)
{
    WordTally tally;
    TextScanner scanner(tally, CountOptions{.ignoreCase = true});
    const QByteArray first = "one two, three 42\r\nfour";
    EXPECT_EQ(scanner.scanFile(std::span<const char>(first.constData(), std::size_t(first.size()))).words, 4);
    const QByteArray second = "five\f";
    EXPECT_EQ(scanner.scanFile(std::span<const char>(second.constData(), std::size_t(second.size()))).words, 1);
    EXPECT_EQ(scanner.pages().count, 1);
}

TEST(TextScanner, TokensSurviveTheSliceBoundaries)
{
    // A word straddling the scanner's one-mebibyte slices, and a multi-byte character too.
    QByteArray text(1 << 20, ' ');
    text.replace((1 << 20) - 3, 3, "abc");
    text += "def \xE6\x97\xA5 ";
    text.replace((1 << 20) - 4, 1, "\xC3");
    const Scanned s = scan(text);
    const ReferenceResult expected = ReferenceAnalyse(text, true);
    EXPECT_EQ(s.rows, expected.rows);
    EXPECT_EQ(s.totals, expected.totals);
    EXPECT_EQ(s.rows, rows({{"abcdef", 1}}));
}

// Random texts built from the bytes that matter: letters of both cases, the separators,
// line feeds, tabs, form feeds, digits, and every kind of valid and broken UTF-8.
QByteArray randomText(std::mt19937 &random, int length)
{
    static const std::vector<QByteArray> pieces = {"a",
                                                   "b",
                                                   "Z",
                                                   "Q",
                                                   "ab",
                                                   "AB",
                                                   " ",
                                                   " ",
                                                   "  ",
                                                   "\r",
                                                   "\r\n",
                                                   "\n",
                                                   "\t",
                                                   "\f",
                                                   "7",
                                                   ".",
                                                   "-",
                                                   "\xC3\xA9",
                                                   "\xE6\x97\xA5",
                                                   "\xF0\x9F\x98\x80",
                                                   "\xC2",
                                                   "\xE2\x82",
                                                   "\x80",
                                                   "\xBF",
                                                   "\xFF",
                                                   "\xFE",
                                                   "\xED\xA0\x80",
                                                   "\xF4\x90\x80\x80",
                                                   "\xC0\xAF",
                                                   "\xEF\xBB\xBF",
                                                   "abcdefgh",
                                                   "abcdefghi",
                                                   "ABCDEFGHIJKLMNOPQ"};
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    QByteArray text;
    while (text.size() < length)
        text += pieces[pick(random)];
    return text;
}

TEST(TextScanner, AgreesWithTheLiteralAlgorithmOnRandomText)
{
    std::mt19937 random(20261208);
    for (int round = 0; round < 3000; ++round) {
        QByteArray text = randomText(random, int(random() % 200));
        if (round % 3 == 0)
            text.prepend(round % 2 ? "\xFF\xFE" : "\xFE");
        const bool ignoreCase = round % 2 == 0;
        const Scanned actual = scan(text, ignoreCase);
        const ReferenceResult expected = ReferenceAnalyse(text, ignoreCase);
        ASSERT_EQ(actual.totals, expected.totals) << text.toHex().constData();
        ASSERT_EQ(actual.rows, expected.rows) << text.toHex().constData();
        ASSERT_EQ(actual.pages, ReferencePages(text)) << text.toHex().constData();
        ASSERT_EQ(actual.words, occurrences(expected.rows)) << text.toHex().constData();
    }
}

} // namespace

namespace {

// Long texts are counted by two threads; the halves must add up to exactly what one pass
// gives, whatever lies at the split: a word, a multi-byte character, a UTF-16 unit.
TEST(TextScanner, CountsLongTextsInTwoHalvesExactly)
{
    std::mt19937 random(7);
    QByteArray text;
    while (text.size() < TextScanner::ParallelThreshold + 4096)
        text += randomText(random, 4096);
    for (const bool ignoreCase : {true, false}) {
        const ReferenceResult expected = ReferenceAnalyse(text, ignoreCase);
        const Scanned actual = scan(text, ignoreCase);
        EXPECT_EQ(actual.totals, expected.totals);
        EXPECT_EQ(actual.rows, expected.rows);
        EXPECT_EQ(actual.words, occurrences(expected.rows));
        // Pages cross the split too.
        EXPECT_EQ(actual.pages, ReferencePages(text));
    }
    const QByteArray wide = utf16(QString::fromLatin1(text.left(TextScanner::ParallelThreshold / 2 + 999)));
    const ReferenceResult expected = ReferenceAnalyse(wide, true);
    const Scanned actual = scan(wide, true);
    EXPECT_EQ(actual.totals, expected.totals);
    EXPECT_EQ(actual.rows, expected.rows);
    EXPECT_EQ(actual.pages, ReferencePages(wide));
}

// A page that is one long run of white space, split between the two threads, is still one
// page without text; so is one of unreadable characters.
TEST(TextScanner, APageAcrossTheSplitIsJudgedWhole)
{
    const QByteArray blank = "first page\f" + QByteArray(TextScanner::ParallelThreshold, ' ') + "\fthird\f";
    const Scanned s = scan(blank);
    EXPECT_EQ(s.pages.count, 3);
    EXPECT_EQ(s.pages.withoutText, (PageList{{2, 2}}));
    EXPECT_EQ(s.words, 3);

    QByteArray glyphs = "one\f";
    while (glyphs.size() < TextScanner::ParallelThreshold)
        glyphs += "\xEE\x80\x81 ";
    glyphs += "x\fthree";
    const Scanned g = scan(glyphs);
    EXPECT_EQ(g.pages.count, 3);
    EXPECT_EQ(g.pages.unreadable, (PageList{{2, 2}}));
    EXPECT_TRUE(g.pages.withoutText.empty());
}

} // namespace
