/*
 * Tests the word tally: repeated adds counted per word, rows ordered by ascending count and then
 * by character codes, long words kept apart even when they share a prefix, and counts that survive
 * growth to 100000 distinct words and are reset by clear.
 */
#include "counting/WordTally.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives "w0", "w1" and so on, for example 4242 gives "w4242", so each i is a distinct word.
std::string numberedWord(int i)
{
    std::string word = "w";
    return word += std::to_string(i);
}

// Keeps only each row's word, so the row order can be compared as one vector.
std::vector<std::string> words(const std::vector<WordCount> &rows)
{
    std::vector<std::string> result;
    result.reserve(rows.size());
    for (const WordCount &row : rows)
        result.push_back(row.word);
    return result;
}

TEST(WordTally, OrdersByCountThenByCharacterCodes)
{
    WordTally tally;
    for (int i = 0; i < 10; ++i)
        tally.add("ten");
    for (int i = 0; i < 9; ++i)
        tally.add("nine");
    for (const char *word : {"apple", "Zebra", "Apple"})
        tally.add(word);
    const std::vector<WordCount> rows = tally.sortedRows();
    // 9 before 10 (a text sort of the counts would put 10 first); upper case before lower.
    EXPECT_EQ(words(rows), (std::vector<std::string>{"Apple", "Zebra", "apple", "nine", "ten"}));
    EXPECT_EQ(rows[3].count, 9u);
    EXPECT_EQ(rows[4].count, 10u);
}

TEST(WordTally, TellsApartWordsThatShareTheirFirstEightLetters)
{
    WordTally tally;
    for (const char *word :
         {"abcdefgh", "abcdefghi", "abcdefghij", "abcdefghi", "abcdefghijklmnopq", "abcdefghijklmnopr", "abcdefgh"})
        tally.add(word);
    // Five distinct words, since "abcdefgh" and "abcdefghi" each came twice and the two 17-letter
    // words differ only in their last letter.
    EXPECT_EQ(tally.distinctCount(), 5u);
    EXPECT_EQ(tally.count("abcdefgh"), 2u);
    EXPECT_EQ(tally.count("abcdefghi"), 2u);
    EXPECT_EQ(tally.count("abcdefghijklmnopq"), 1u);
    // A prefix that was never added counts 0 and does not match a longer stored word.
    EXPECT_EQ(tally.count("abcdefg"), 0u);
}

TEST(WordTally, KeepsEveryCountThroughGrowingAndClearing)
{
    WordTally tally;
    // Three rounds over the same 100000 words must leave each word at 3 and the distinct count at
    // 100000.
    for (int round = 1; round <= 3; ++round) {
        for (int i = 0; i < 100000; ++i)
            tally.add(numberedWord(i));
    }
    EXPECT_EQ(tally.distinctCount(), 100000u);
    for (int i : {0, 4242, 99999})
        EXPECT_EQ(tally.count(numberedWord(i)), 3u);
    tally.clear();
    EXPECT_EQ(tally.distinctCount(), 0u);
    EXPECT_TRUE(tally.sortedRows().empty());
    // After clear, a word starts again from a count of 1.
    tally.add("again");
    EXPECT_EQ(tally.sortedRows(), (std::vector<WordCount>{{"again", 1}}));
}

} // namespace
