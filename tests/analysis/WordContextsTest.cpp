/*
 * Tests the search that finds each place a chosen word stands in a byte text and shows it with the
 * text around it, in letter mode and in every-language mode. A search word is first cleaned by the
 * cleaner CleanerFor gives for the options, then ContextFinder matches it against the text's
 * tokens cleaned the same way, and ContextLineOf turns each WordContext into left, word and right
 * strings of a given width. The checks tie the search to the scanner: each word of a tally has as
 * many contexts as its count, a search by pieces through a ContextCursor gives what one findAll
 * call gives, and a UTF-16 file read by ContextText yields the same words.
 */
#include "GTestPrinters.h"
#include "counting/ResultTable.h"
#include "counting/TextScanner.h"
#include "counting/WordCleaning.h"
#include "counting/WordContexts.h"
#include "counting/WordTally.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <random>

namespace {

// The span points into the array's own bytes, so it is only valid while that QByteArray lives
// unchanged.
std::span<const char> bytesOf(const QByteArray &text)
{
    return {text.constData(), std::size_t(text.size())};
}

// unicode false is letter mode, true is every-language mode.
CountOptions optionsFor(bool unicode, bool ignoreCase)
{
    return CountOptions{.ignoreCase = ignoreCase, .unicodeWords = unicode};
}

// The contexts of a word as "page|left|word|right" lines.
QStringList contextLines(const QByteArray &text, const QString &word, bool unicode, bool ignoreCase = true,
                         int width = 60)
{
    const CountOptions options = optionsFor(unicode, ignoreCase);
    // The word goes through the same cleaner the finder uses on the text's tokens, so a caller may
    // pass it as written, and "Cat's" looks for what "cat's" cleans to.
    ContextFinder finder(options, CleanerFor(options)(word));
    QStringList lines;
    for (const WordContext &context : finder.findAll(bytesOf(text))) {
        const ContextLine line = ContextLineOf(bytesOf(text), context, width);
        // Joining page, left, word and right with '|' lets one string comparison check a whole
        // context.
        lines << QString::number(context.page) + '|' + line.left + '|' + line.word + '|' + line.right;
    }
    return lines;
}

// The form feed after the second line ends puts "cat's cat" on page 2; the tab and line ends
// appear in contexts as single spaces.
const QByteArray LetterText = "The cat sat.\r\nA Cat. on the\tmat\r\n\fcat's cat\r\n";

TEST(WordContexts, LetterWordsAreTheTokensThatCleanToTheWord)
{
    // A width of 60 is wider than the text, so each side shows all of the text on that side; the
    // word is shown as it stands, with its period.
    EXPECT_EQ(contextLines(LetterText, "cat", false),
              (QStringList{"1|The|cat|sat. A Cat. on the mat cat's cat", "1|The cat sat. A|Cat.|on the mat cat's cat",
                           "2|The cat sat. A Cat. on the mat cat's|cat|"}));
    // "Don't" is cleaned as the table's word "dont"; "cat's" is "cats".
    EXPECT_EQ(contextLines(LetterText, "Cat's", false), (QStringList{"2|The cat sat. A Cat. on the mat|cat's|cat"}));
    // The tab does not end this token in letter mode, so "the\tmat" cleans to "themat" and is
    // found whole.
    EXPECT_EQ(contextLines(LetterText, "themat", false), (QStringList{"1|The cat sat. A Cat. on|the mat|cat's cat"}));
}

TEST(WordContexts, MatchingCaseFindsOnlyTheWordAsWritten)
{
    // With case kept, "Cat." cleans to "Cat" and "cat's" to "cats", so only the two lowercase
    // tokens match.
    EXPECT_EQ(
        contextLines(LetterText, "cat", false, false),
        (QStringList{"1|The|cat|sat. A Cat. on the mat cat's cat", "2|The cat sat. A Cat. on the mat cat's|cat|"}));
    EXPECT_EQ(contextLines(LetterText, "Cat", false, false),
              (QStringList{"1|The cat sat. A|Cat.|on the mat cat's cat"}));
    // No token in the text is written in capitals, so there is no match and the list is empty.
    EXPECT_TRUE(contextLines(LetterText, "CAT", false, false).isEmpty());
}

TEST(WordContexts, TheContextWidthCountsCharactersAfterWhiteSpaceIsOneSpace)
{
    // Each side keeps at most five characters, a run of white space counting as one: "at. A"
    // before "Cat." spans the line end.
    EXPECT_EQ(contextLines(LetterText, "cat", false, true, 5),
              (QStringList{"1|The|cat|sat.", "1|at. A|Cat.|on th", "2|cat's|cat|"}));
    // Characters, not bytes: each of "é" and "€" is one.
    const QByteArray text =
        "d\xC3\xA9j\xC3\xA0 vu \xE2\x82\xAC\xE2\x82\xAC word \xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\f\f\f\r\n";
    // The left side "u €€" is four characters but eight bytes; the form feeds and line end after
    // the last "€" show nothing on the right.
    EXPECT_EQ(contextLines(text, "word", false, true, 4),
              (QStringList{"1|u \xE2\x82\xAC\xE2\x82\xAC|word|\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"}));
    const QByteArray blankPages = "first" + QByteArray(1000, '\f') + "\r\n" + QByteArray(500, ' ') + "last";
    // The 1000 form feeds put "last" on page 1001, and the form feeds, line end and 500 spaces
    // shrink to one space, so the left side reaches "first".
    EXPECT_EQ(contextLines(blankPages, "last", false, true, 10), (QStringList{"1001|first|last|"}));
}

TEST(WordContexts, WordsInEveryLanguageStandAsTheTextWroteThem)
{
    const QByteArray text =
        QStringLiteral("The ﬁnd, Straße\r\nSTRASSE don’t don't\r\n\fhy\u00ADphen 受欢迎的东京都\r\n").toUtf8();
    // With case ignored, "Straße" and "STRASSE" both clean to "strasse" and both match, each shown
    // as the text wrote it.
    EXPECT_EQ(contextLines(text, "Strasse", true),
              (QStringList{"1|The ﬁnd,|Straße|STRASSE don’t don't hy\u00ADphen 受欢迎的东京都",
                           "1|The ﬁnd, Straße|STRASSE|don’t don't hy\u00ADphen 受欢迎的东京都"}));
    EXPECT_EQ(contextLines(text, "find", true),
              (QStringList{"1|The|ﬁnd|, Straße STRASSE don’t don't hy\u00ADphen 受欢迎的东京都"}));
    // The curly and the straight apostrophe both clean to "don't"; the right side "don" is the
    // first three characters of the next token.
    EXPECT_EQ(contextLines(text, "don't", true, true, 3), (QStringList{"1|SSE|don’t|don", "1|n’t|don't|hy\u00AD"}));
    EXPECT_EQ(contextLines(text, "hyphen", true, true, 3), (QStringList{"2|n't|hy\u00ADphen|受欢迎"}));
    // The Chinese run is cut into several words, so "受欢迎" is found inside it with no space on
    // either side.
    EXPECT_EQ(contextLines(text, "受欢迎", true, true, 2), (QStringList{"2|en|受欢迎|的东"}));
    // With case kept, NFKC still makes the ligature "fi" and drops the soft hyphen.
    EXPECT_EQ(contextLines(text, "find", true, false, 3), (QStringList{"1|The|ﬁnd|, S"}));
    EXPECT_EQ(contextLines(text, "hyphen", true, false, 3), (QStringList{"2|n't|hy\u00ADphen|受欢迎"}));
    // With case kept "Straße" and "STRASSE" keep their capitals, so the lowercase word matches
    // neither.
    EXPECT_TRUE(contextLines(text, "strasse", true, false).isEmpty());
}

// Texts that stress the cleaning: every word of the scanner's table has as many contexts as
// its count, in both modes of word and with case ignored or kept.
TEST(WordContexts, EveryWordHasAsManyContextsAsTheTableCounts)
{
    // The pieces cover apostrophe forms, ligatures, the soft hyphen, sharp s, dotted capital I,
    // combining marks, invalid and cut-off UTF-8, a zero width joiner and characters beyond 16
    // bits.
    const char *const pieces[] = {"Don't",
                                  "don’t",
                                  "DON'T",
                                  "ﬁnd",
                                  "find",
                                  "FIND",
                                  "hy\u00ADphen",
                                  "hyphen",
                                  "受欢迎的东京都",
                                  "東京",
                                  "Straße",
                                  "STRASSE",
                                  "ŞEHİR",
                                  "cat.",
                                  "(cat)",
                                  "c-a-t",
                                  "x86_64",
                                  "3.14",
                                  "café",
                                  "cafe\u0301",
                                  "\xFF",
                                  "\xE2\x82",
                                  "naïve",
                                  "Ǆemal",
                                  "ﬀ",
                                  "a\u200Db",
                                  "𝐀𝐁𝐂",
                                  "😀x",
                                  "'quoted'",
                                  "--",
                                  "Ω",
                                  "ω"};
    // The empty separator glues two pieces into one token, so tokens form that no single piece
    // holds.
    const char *const separators[] = {" ", "  ", "\r\n", "\t", "\r\n\f", "\f", " \r\n ", "\n", ",", ""};
    // A fixed seed makes the same text each run, so a failure can be repeated.
    std::mt19937 random(20261209);
    QByteArray text;
    for (int i = 0; i < 4000; ++i) {
        text += pieces[random() % std::size(pieces)];
        text += separators[random() % std::size(separators)];
    }
    for (const bool unicode : {false, true}) {
        for (const bool ignoreCase : {true, false}) {
            SCOPED_TRACE(std::string(unicode ? "every language" : "letters") + (ignoreCase ? ", case ignored" : ""));
            const CountOptions options = optionsFor(unicode, ignoreCase);
            WordTally tally;
            // The tally of a full scan is what each finder's results are checked against.
            const Totals totals = TextScanner(tally, options).scanFile(bytesOf(text));
            std::int64_t found = 0;
            for (const WordCount &row : tally.sortedRows()) {
                ContextFinder finder(options, row.word);
                const std::vector<WordContext> contexts = finder.findAll(bytesOf(text));
                EXPECT_EQ(contexts.size(), row.count) << row.word;
                found += std::int64_t(contexts.size());
                // The word as it stands cleans to the table's word.
                for (const WordContext &context : contexts) {
                    // begin and length are byte offsets into the text, so the word can be read
                    // back as it stands.
                    const QString standing = QString::fromUtf8(text.constData() + context.begin, context.length);
                    ASSERT_EQ(CleanerFor(options)(standing), row.word) << standing.toStdString();
                }
            }
            // With each word's count matched, this sum shows the search finds no token that the
            // scan did not count as a word.
            EXPECT_EQ(found, totals.words);
        }
    }
}

// A search in small pieces finds what one call finds: pieces end where no word crosses.
TEST(WordContexts, PieceByPieceFindsTheSameAsAllAtOnce)
{
    QByteArray text;
    for (int i = 0; i < 300; ++i)
        text += QByteArray("Word ") + QByteArray::number(i) + (i % 7 ? " word’s words\r\n" : "\fword\r\n");
    for (const bool unicode : {false, true}) {
        const CountOptions options = optionsFor(unicode, true);
        const std::string word = CleanerFor(options)(u"word");
        // The 3 is stored in each WordContext's text field, which the last check reads back.
        const std::vector<WordContext> all = ContextFinder(options, word).findAll(bytesOf(text), 3);
        ContextFinder finder(options, word);
        std::vector<WordContext> pieces;
        ContextCursor cursor;
        int calls = 0;
        while (!cursor.done(bytesOf(text))) {
            // The cursor keeps the position between calls and each call appends to pieces; more
            // than 100 calls for 343 matches show no single call covered the text.
            finder.find(bytesOf(text), 3, cursor, pieces, 7);
            ++calls;
        }
        EXPECT_EQ(pieces, all);
        EXPECT_GT(calls, 100);
        // A word a line, and one more after each of the 43 form feeds.
        EXPECT_EQ(all.size(), 343u);
        EXPECT_EQ(all.back().page, 44);
        EXPECT_EQ(all.back().text, 3);
    }
}

TEST(WordContexts, AUtf16TextIsReadAsTheScannerReadsIt)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("utf16.txt");
    // The text is written as raw 16-bit units starting with a byte-order mark, with no conversion
    // to UTF-8.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QString text = QStringLiteral("\uFEFFOne café\r\n\fcafé two");
    file.write(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    file.close();
    // The finder's offsets refer to read.bytes(), so ContextLineOf must be given those same bytes.
    const ContextText read(path);
    const CountOptions options = optionsFor(true, true);
    const std::vector<WordContext> found = ContextFinder(options, "café").findAll(read.bytes());
    ASSERT_EQ(found.size(), 2u);
    // The form feed after the line end puts the second "café" on page 2.
    EXPECT_EQ(found[1].page, 2);
    const ContextLine line = ContextLineOf(read.bytes(), found[0], 60);
    // The byte-order mark is no character to show.
    EXPECT_EQ(line.left, QStringLiteral("One"));
    EXPECT_EQ(line.word, QStringLiteral("café"));
    // The line end and form feed between the two lines show as one space.
    EXPECT_EQ(line.right, QStringLiteral("café two"));
}

} // namespace
