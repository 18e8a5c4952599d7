// The filter of a table's words: stop list files and their cleaning, the built-in lists, the
// minimum length in code points, and every bad input told as a value.

#include "counting/StopList.h"
#include "counting/StopWordLanguages.h"
#include "counting/WordFilter.h"

#include "GTestPrinters.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// Only ignoreCase is set, so unicodeWords keeps its default; the cases below show this cleaner
// gives letter-mode words such as "dont".
WordCleaner LetterCleaner(bool ignoreCase)
{
    CountOptions options;
    options.ignoreCase = ignoreCase;
    return CleanerFor(options);
}

// Keeps the word as it is: a stand-in for a mode whose words are not only ASCII letters.
std::string Unchanged(QStringView word)
{
    return word.toString().toStdString();
}

// unicode defaults to false so letter-mode cases can leave it out; name becomes the test
// instance's name.
struct CleaningCase
{
    const char *name;
    const char16_t *word;
    bool ignoreCase;
    const char *cleaned;
    bool unicode = false;
};

class LetterWordCleaning : public ::testing::TestWithParam<CleaningCase>
{
};

TEST_P(LetterWordCleaning, CleansAsTheModeCountsWords)
{
    const CleaningCase &c = GetParam();
    CountOptions options;
    options.ignoreCase = c.ignoreCase;
    options.unicodeWords = c.unicode;
    // The cleaner depends on both flags, so the same word can clean differently in each mode.
    EXPECT_EQ(CleanerFor(options)(QStringView(c.word)), c.cleaned);
}

// Letter mode drops every character that is not an ASCII letter: "Café" gives "caf", "ÀB" gives
// "b" and "1984" gives nothing. Every-language mode keeps the apostrophe and accents, turns ß into
// "ss" and the ligature into "fi", and drops the soft hyphen even with case kept.
INSTANTIATE_TEST_SUITE_P(
    Words, LetterWordCleaning,
    ::testing::Values(CleaningCase{"Apostrophe", u"Don't", true, "dont"},
                      CleaningCase{"ApostropheMatchCase", u"Don't", false, "Dont"},
                      CleaningCase{"Accent", u"Caf\u00e9", true, "caf"},
                      CleaningCase{"AccentedCapital", u"\u00c0B", true, "b"}, CleaningCase{"Digits", u"1984", true, ""},
                      CleaningCase{"Empty", u"", true, ""},
                      CleaningCase{"UnicodeApostrophe", u"Don\u2019t", true, "don't", true},
                      CleaningCase{"UnicodeSharpS", u"Stra\u00dfe", true, "strasse", true},
                      CleaningCase{"UnicodeLigature", u"\ufb01nd", true, "find", true},
                      CleaningCase{"UnicodeMatchCase", u"Caf\u00e9", false, "Caf\u00e9", true},
                      CleaningCase{"UnicodeSoftHyphen", u"Stra\u00adsse", false, "Strasse", true},
                      CleaningCase{"UnicodeChinese", u"\u53d7\u6b22\u8fce", true, "\u53d7\u6b22\u8fce", true}),
    [](const auto &info) { return std::string(info.param.name); });

struct ParseCase
{
    const char *name;
    QByteArray text;
    bool ignoreCase;
    Words words;
    // An empty error means the list parsed.
    QString error;
};

class StopListParsing : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(StopListParsing, GivesCleanedWordsOrTheBadLine)
{
    const ParseCase &c = GetParam();
    const StopListWords list = ParseStopList(c.text, LetterCleaner(c.ignoreCase), QStringLiteral("list.txt"));
    EXPECT_EQ(list.words, c.words);
    EXPECT_EQ(list.error, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, StopListParsing,
    ::testing::Values(ParseCase{"CommentsAndBlankLines", "# articles\nthe\n\n   \n#and\nan\n", true, {"the", "an"}, {}},
                      ParseCase{"ByteOrderMark", "\xEF\xBB\xBFthe\nof\n", true, {"the", "of"}, {}},
                      ParseCase{"CommentAfterByteOrderMark", "\xEF\xBB\xBF# none\n", true, {}, {}},
                      ParseCase{"CarriageReturns", "the\r\nof\r\n", true, {"the", "of"}, {}},
                      ParseCase{"Apostrophe", "Don't\n", true, {"dont"}, {}},
                      ParseCase{"MatchCase", "The\n", false, {"The"}, {}},
                      ParseCase{"IgnoreCase", "THE\n", true, {"the"}, {}},
                      ParseCase{"CleansToNothing", "1984\n--\n", true, {}, {}},
                      ParseCase{"NoFinalNewline", "a\nb", true, {"a", "b"}, {}}, ParseCase{"Empty", "", true, {}, {}},
                      ParseCase{"Latin1OnLineThree", "a\n# c\ncaf\xE9\nb\n", true, {}, "list.txt: line 3 is not UTF-8"},
                      ParseCase{"TruncatedSequence", "\xC3\n", true, {}, "list.txt: line 1 is not UTF-8"}),
    [](const auto &info) { return std::string(info.param.name); });

class WordFilterTest : public ::testing::Test
{
protected:
    // Each test gets its own data folder, so the only built-in lists are the ones it writes;
    // TearDown removes the variable so later tests do not see it.
    void SetUp() override { qputenv("TALLIVORN_DATA_DIR", data.path().toUtf8()); }
    void TearDown() override { qunsetenv("TALLIVORN_DATA_DIR"); }

    QString List(const QString &name, const QByteArray &text)
    {
        EXPECT_TRUE(WriteBytes(dir.filePath(name), text));
        return dir.filePath(name);
    }
    void Language(const QString &code, const QByteArray &text)
    {
        QDir(data.path()).mkpath(QStringLiteral("stopwords"));
        // A built-in list for a language lives at stopwords/<code>.txt under the data folder.
        EXPECT_TRUE(WriteBytes(data.filePath(QStringLiteral("stopwords/") + code + QLatin1String(".txt")), text));
    }

    QTemporaryDir dir;
    // Stop list files and built-in lists sit in separate folders.
    QTemporaryDir data;
};

TEST_F(WordFilterTest, MinimumLengthCountsCodePoints)
{
    // "café" is four code points in five bytes.
    WordFilter four({}, 4);
    // "café" is five bytes but four code points, so a minimum of 4 keeps it and a minimum of 5
    // does not.
    EXPECT_TRUE(four.keeps("caf\xC3\xA9"));
    EXPECT_TRUE(four.keeps("word"));
    EXPECT_FALSE(four.keeps("cat"));
    WordFilter five({}, 5);
    EXPECT_FALSE(five.keeps("caf\xC3\xA9"));
    EXPECT_TRUE(five.keeps("words"));
}

TEST_F(WordFilterTest, CountsWhatItLeavesOut)
{
    WordFilter filter({"the", "of"}, 2);
    EXPECT_FALSE(filter.admit("the", 10));
    EXPECT_TRUE(filter.admit("cat", 3));
    EXPECT_FALSE(filter.admit("a", 4));
    // admit tallies what it drops: "the" is on the list (10 times) and "a" is one code point,
    // below 2 (4 times), giving 2 words and 14 occurrences; the kept "cat" is not counted.
    EXPECT_EQ(filter.leftOut(), (LeftOutWords{2, 14}));
    EXPECT_EQ(LeftOutText(filter.leftOut()), "the filters left out 2 distinct words, 14 occurrences");
    // One word and one occurrence take the singular.
    EXPECT_EQ(LeftOutText({1, 1}), "the filters left out 1 distinct word, 1 occurrence");
    // A default filter has no lists and a minimum that a one-letter word meets.
    EXPECT_TRUE(WordFilter().filtersNothing());
    EXPECT_TRUE(WordFilter().keeps("a"));
}

TEST_F(WordFilterTest, EntriesAreCleanedByTheModesCleaner)
{
    const QString list = List("list.txt", "Don't\n\xC3\x89t\xC3\xA9\n");
    const BuiltWordFilter letters = BuildWordFilter({{}, {list}, 1}, LetterCleaner(true));
    ASSERT_TRUE(letters.ok()) << letters.error.toStdString();
    EXPECT_FALSE(letters.filter.keeps("dont"));
    // The letter cleaner drops both accented letters of "Été", so that entry becomes "t".
    EXPECT_FALSE(letters.filter.keeps("t"));
    // keeps compares exactly without cleaning its argument, so "Dont" passes although the list was
    // cleaned with case ignored.
    EXPECT_TRUE(letters.filter.keeps("Dont"));
    const BuiltWordFilter unchanged = BuildWordFilter({{}, {list}, 1}, Unchanged);
    ASSERT_TRUE(unchanged.ok()) << unchanged.error.toStdString();
    EXPECT_FALSE(unchanged.filter.keeps("\xC3\x89t\xC3\xA9"));
    // With words left as written the entry stays "Été", so "t" is no longer filtered.
    EXPECT_TRUE(unchanged.filter.keeps("t"));
}

TEST_F(WordFilterTest, EmptyListIsAllowed)
{
    // An empty list file is no error and filters nothing.
    const BuiltWordFilter built = BuildWordFilter({{}, {List("empty.txt", "")}, 1}, LetterCleaner(true));
    ASSERT_TRUE(built.ok()) << built.error.toStdString();
    EXPECT_TRUE(built.filter.keeps("the"));
}

TEST_F(WordFilterTest, BadInputIsToldAsText)
{
    const QString missing = dir.filePath("missing.txt");
    EXPECT_EQ(BuildWordFilter({{}, {missing}, 1}, LetterCleaner(true)).error,
              missing + ": cannot read the stop list: No such file or directory");
    EXPECT_EQ(BuildWordFilter({{}, {dir.path()}, 1}, LetterCleaner(true)).error,
              dir.path() + ": cannot read the stop list: it is a folder");
    const QString latin1 = List("latin1.txt", "the\ncaf\xE9\n");
    EXPECT_EQ(BuildWordFilter({{}, {latin1}, 1}, LetterCleaner(true)).error, latin1 + ": line 2 is not UTF-8");
    // The minimum length must lie from 1 to 1000, both ends allowed.
    EXPECT_EQ(BuildWordFilter({{}, {}, 0}, LetterCleaner(true)).error,
              "the minimum length 0 is not a whole number from 1 to 1000");
    EXPECT_EQ(BuildWordFilter({{}, {}, 1001}, LetterCleaner(true)).error,
              "the minimum length 1001 is not a whole number from 1 to 1000");
    EXPECT_TRUE(BuildWordFilter({{}, {}, 1000}, LetterCleaner(true)).ok());
}

TEST_F(WordFilterTest, LanguagesAreTheFilesPresent)
{
    EXPECT_EQ(StopWordLanguages::Known(), QStringList());
    EXPECT_EQ(BuildWordFilter({{"en"}, {}, 1}, LetterCleaner(true)).error,
              "no built-in stop list for the language \"en\"; none are installed");
    Language("fr", "le\n");
    Language("en", "the\n");
    // The codes come back as en, fr though fr was written first.
    EXPECT_EQ(StopWordLanguages::Known(), QStringList({"en", "fr"}));
    EXPECT_EQ(BuildWordFilter({{"xx"}, {}, 1}, LetterCleaner(true)).error,
              "no built-in stop list for the language \"xx\"; the known ones are en, fr");
    // The code "FR" finds fr.txt, so the language is matched without regard to case.
    const BuiltWordFilter built = BuildWordFilter({{"FR"}, {}, 1}, LetterCleaner(true));
    ASSERT_TRUE(built.ok()) << built.error.toStdString();
    EXPECT_FALSE(built.filter.keeps("le"));
    EXPECT_TRUE(built.filter.keeps("the"));
}

TEST(BuiltInStopLists, EnglishLeavesOutThe)
{
    // The lists the build wrote beside the programs.
    qputenv("TALLIVORN_DATA_DIR", qgetenv("TALLIVORN_BIN_DIR"));
    const QStringList known = StopWordLanguages::Known();
    EXPECT_GE(known.size(), 15) << known.join(' ').toStdString();
    EXPECT_TRUE(known.contains("de") && known.contains("ru")) << known.join(' ').toStdString();
    const BuiltWordFilter built = BuildWordFilter({{"en"}, {}, 1}, LetterCleaner(true));
    // The variable is removed before the assertions, so a failing ASSERT that returns early does
    // not leave it set.
    qunsetenv("TALLIVORN_DATA_DIR");
    ASSERT_TRUE(built.ok()) << built.error.toStdString();
    EXPECT_FALSE(built.filter.keeps("the"));
    // Some entry of the English list cleans to "dont" in letter mode.
    EXPECT_FALSE(built.filter.keeps("dont"));
    EXPECT_TRUE(built.filter.keeps("walrus"));
}

} // namespace
