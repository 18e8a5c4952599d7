#include "counting/ResultTable.h"
#include "counting/TextScanner.h"
#include "counting/UnicodeWords.h"
#include "counting/WordCleaning.h"
#include "counting/WordTally.h"

#include <gtest/gtest.h>

#include <QString>

#include <random>
#include <utility>

namespace {

struct Counted
{
    Totals totals;
    std::vector<WordCount> rows;
    TextPages pages;
};

Counted count(const QByteArray &bytes, bool unicode, bool ignoreCase = true,
              std::ptrdiff_t parallelThreshold = TextScanner::ParallelThreshold)
{
    WordTally tally;
    TextScanner scanner(tally, CountOptions{.ignoreCase = ignoreCase, .unicodeWords = unicode}, parallelThreshold);
    const Totals totals = scanner.scanFile(std::span<const char>(bytes.constData(), std::size_t(bytes.size())));
    return {totals, tally.sortedRows(), scanner.pages()};
}

// The distinct words, each once, in the tally's order.
std::vector<std::string> wordsOnce(const QString &line, bool ignoreCase = true)
{
    std::vector<std::string> words;
    for (const WordCount &row : count(line.toUtf8(), true, ignoreCase).rows) {
        EXPECT_EQ(row.count, 1u) << row.word;
        words.push_back(row.word);
    }
    return words;
}

TEST(UnicodeWords, TheExampleLineWithCaseIgnored)
{
    const QString line = QStringLiteral(
        "The café’s naïve Straße — ŞEHİR İstanbul ﬁnd x86_64 3.14 1990s don’t "
        "受欢迎的东京都 Привет, мир!");
    EXPECT_EQ(wordsOnce(line),
              (std::vector<std::string>{"1990s", "café's", "don't", "find", "i̇stanbul", "naïve", "strasse", "the",
                                        "x86_64", "şehi̇r", "мир", "привет", "东", "京都", "受欢迎", "的"}));
    EXPECT_EQ(count(line.toUtf8(), true).totals.words, 16);
}

// One line of each script and its words, case ignored, as ICU 72 cuts them.
TEST(UnicodeWords, ALineOfEachScript)
{
    const std::pair<const char *, std::vector<std::string>> cases[] = {
        {"Η γρήγορη καφέ αλεπού πηδά 3 φορές.", {"αλεπού", "γρήγορη", "η", "καφέ", "πηδά", "φορέσ"}},
        {"مرحبا بالعالم ١٢٣ كتاب", {"بالعالم", "كتاب", "مرحبا"}},
        {"שלום עולם, צה\"ל", {"עולם", "צה\"ל", "שלום"}},
        {"नमस्ते दुनिया", {"दुनिया", "नमस्ते"}},
        {"東京は日本の首都です。", {"です", "の", "は", "日本", "東京", "首都"}},
        {"안녕하세요, 세계!", {"세계", "안녕하세요"}},
        {"สวัสดีครับ ภาษาไทย", {"ครับ", "ภาษา", "สวัสดี", "ไทย"}},
    };
    for (const auto &[line, words] : cases)
        EXPECT_EQ(wordsOnce(QString::fromUtf8(line)), words) << line;
}

// Normalization and what makes a word, both ways of treating case.
TEST(UnicodeWords, CleansWordsLikeTheScan)
{
    struct Case
    {
        const char16_t *word;
        bool ignoreCase;
        const char *cleaned;
    };
    const Case cases[] = {
        {u"Straße", true, "strasse"},
        {u"STRASSE", true, "strasse"},
        {u"Straße", false, "Straße"},
        {u"ﬁnd", true, "find"},
        {u"ﬁnd", false, "find"},
        {u"Ｆｕｌｌ", true, "full"},
        {u"Ｆｕｌｌ", false, "Full"},
        {u"hy\u00ADphen", true, "hyphen"},
        {u"hy\u00ADphen", false, "hyphen"},
        {u"don’t", true, "don't"},
        {u"Don’t", false, "Don't"},
        {u"e\u0301t\u00E9", true, "\u00E9t\u00E9"},
        // A capital folded before it is composed with its mark.
        {u"A\u030Angstr\u00F6m", true, "\u00E5ngstr\u00F6m"},
        {u"A\u030Angstr\u00F6m", false, "\u00C5ngstr\u00F6m"},
        {u"ǅ", true, "dž"},
        {u"", true, ""},
    };
    for (const Case &c : cases) {
        const QString word = QString::fromUtf16(c.word);
        EXPECT_EQ(CleanedUnicodeWord(word, c.ignoreCase), c.cleaned) << word.toStdString();
        // The scan gives the same word for a text of that word alone.
        const std::vector<WordCount> rows = count(word.toUtf8(), true, c.ignoreCase).rows;
        if (*c.cleaned) {
            EXPECT_EQ(rows, (std::vector<WordCount>{{c.cleaned, 1}})) << word.toStdString();
        }
    }
    EXPECT_EQ(CleanedLetterWord(u"Don’t-42", true), "dont");
    EXPECT_EQ(CleanedLetterWord(u"Don’t-42", false), "Dont");
    EXPECT_EQ(CleanedLetterWord(u"café", true), "caf");
}

TEST(UnicodeWords, WhatIsAWord)
{
    EXPECT_EQ(wordsOnce(QStringLiteral("x86_64 1990s 3.14 1,000 — 42 ...")),
              (std::vector<std::string>{"1990s", "x86_64"}));
    // Each byte of an invalid sequence is U+FFFD, which is no letter and breaks the word.
    EXPECT_EQ(count("ab\xFF"
                    "cd",
                    true)
                  .rows,
              (std::vector<WordCount>{{"ab", 1}, {"cd", 1}}));
}

TEST(UnicodeWords, Utf16InputGivesTheSameWords)
{
    const QString text = QStringLiteral("Straße don’t 受欢迎的东京都 \U0001D400bc\r\n");
    QByteArray wide = "\xFF\xFE";
    wide.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    const std::vector<WordCount> expected = {{"abc", 1},  {"don't", 1},  {"strasse", 1}, {"东", 1},
                                             {"京都", 1}, {"受欢迎", 1}, {"的", 1}};
    EXPECT_EQ(count(wide, true).rows, expected);
    EXPECT_EQ(count(text.toUtf8(), true).rows, expected);
}

// The byte pass still gives the lines, characters and pages.
TEST(UnicodeWords, LinesCharactersAndPagesDoNotChange)
{
    const QByteArray text = "caf\xC3\xA9 one\r\n\f\xE5\x8F\x97 two\r\nx\xFF\fthree";
    Counted ascii = count(text, false);
    Counted unicode = count(text, true);
    // A form feed ends no token: "x\xFF\fthree" is one ASCII word.
    EXPECT_EQ(ascii.totals.words, 4);
    EXPECT_EQ(unicode.totals.words, 6);
    ascii.totals.words = unicode.totals.words = 0;
    EXPECT_EQ(unicode.totals, ascii.totals);
    EXPECT_EQ(unicode.pages, ascii.pages);
}

QByteArray mixedText(std::mt19937 &random, int length)
{
    static const char *const pieces[] = {"The ",  "café’s ", "受欢迎的", "东京都",  "Привет, ",     "x86_64 ",
                                         "3.14 ", "\r\n",    "\r",       "\f",      "e\xCC\x81",    " \xCC\x81",
                                         "\xFF",  "สวัสดี",    "ﬁnd ",     "Straße ", "\xE2\x80\x99", "  "};
    std::uniform_int_distribution<int> pick(0, int(std::size(pieces)) - 1);
    QByteArray text;
    while (text.size() < length)
        text += pieces[pick(random)];
    return text;
}

// The two threads split the text at a line end and add up to one pass.
TEST(UnicodeWords, TwoHalvesGiveWhatOnePassGives)
{
    std::mt19937 random(29);
    for (int round = 0; round < 200; ++round) {
        const QByteArray text = mixedText(random, int(random() % 400));
        for (const bool ignoreCase : {true, false}) {
            const Counted whole = count(text, true, ignoreCase);
            const Counted halves = count(text, true, ignoreCase, 1);
            ASSERT_EQ(halves.totals, whole.totals) << text.toHex().constData();
            ASSERT_EQ(halves.rows, whole.rows) << text.toHex().constData();
            ASSERT_EQ(halves.pages, whole.pages) << text.toHex().constData();
        }
    }
}

// Texts longer than a chunk are cut at line ends, or in one long line before a space after a
// word; no word is lost or cut there.
TEST(UnicodeWords, LongTextsAreCutWhereNoWordIs)
{
    for (const QByteArray &separator : {QByteArray("\r\n"), QByteArray(" ")}) {
        const QByteArray line = "受欢迎的东京都 café’s x86_64" + separator;
        const int repeats = (3 << 20) / int(line.size());
        const Counted counted = count(line.repeated(repeats), true);
        const auto n = std::uint64_t(repeats);
        EXPECT_EQ(counted.rows, (std::vector<WordCount>{
                                    {"café's", n}, {"x86_64", n}, {"东", n}, {"京都", n}, {"受欢迎", n}, {"的", n}}));
        EXPECT_EQ(counted.totals.words, 6 * repeats);
    }
}

// The table shows a word as text and measures it in 16-bit units, as it does the file tags.
TEST(UnicodeWords, TheTableReadsWordsAsUtf8)
{
    ResultTable table;
    table.reset({{QStringLiteral("Words"), 6300}, {QStringLiteral("Count"), 1000}});
    table.appendRows({}, {{"café", 2},
                          {"\xF0\x9D\x90\x80"
                           "b",
                           1}});
    EXPECT_EQ(table.cell(0, 0), QStringLiteral("café"));
    EXPECT_EQ(table.cellLength(0, 0), 4);
    EXPECT_EQ(table.cellLength(1, 0), 3);
    QString text;
    table.appendCell(1, 0, text);
    EXPECT_EQ(text, QStringLiteral("\U0001D400b"));
}

} // namespace
