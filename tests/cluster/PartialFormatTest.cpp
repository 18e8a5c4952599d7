/*
 * Checks PartialFormat's field readers and writers on exact inputs: page lists go to text and back
 * within a file of 40 pages, TAB-separated records are split and counted, and numbers and words
 * are accepted only in the one form the writer produces. Each test stands alone, with no shared
 * state.
 */
#include "ReportRows.h"
#include "cluster/PartialFormat.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// In a partial, page lists are ascending ranges with a page between them, within the file.
TEST(PageRanges, PartialFieldsReadBackOrAreRefused)
{
    // Every list written by PageListField must parse back to itself when the file has 40 pages,
    // including the empty list and page 40 itself.
    for (const PageList &pages : {PageList{}, PagesOf({12}), PagesOf({3, 4, 5, 6, 7, 12}), PagesOf({1, 3, 40})}) {
        const QByteArray field = PartialFormat::PageListField(pages);
        EXPECT_EQ(PartialFormat::ParsePageListField(field, 40), pages) << field.toStdString();
    }
    EXPECT_EQ(PartialFormat::PageListField(PagesOf({3, 4, 5, 6, 7, 12})), "3-7,12");
    EXPECT_EQ(PartialFormat::PageListField({}), "-");
    // "3-4,5" is refused because no page lies between 4 and 5; "41" and "2-41" go past the last
    // page, 40.
    for (const char *bad :
         {"", "0", "01", "3-3", "4-3", "5,4", "3-4,5", "1,,2", "1-", "-1", "+1", "1-40,", "41", "2-41"})
        EXPECT_FALSE(PartialFormat::ParsePageListField(bad, 40)) << bad;
}

// Fields are what lies between TABs; a record with more than the fields asked for says so.
TEST(PartialFields, SplitAtTabsAndCountWhenThereAreMore)
{
    std::array<QByteArrayView, 3> fields;
    EXPECT_EQ(PartialFormat::SplitFields("w\tcat\t2", fields), 3u);
    EXPECT_EQ(fields[0], "w");
    EXPECT_EQ(fields[1], "cat");
    EXPECT_EQ(fields[2], "2");
    EXPECT_EQ(PartialFormat::SplitFields("", fields), 1u);
    EXPECT_EQ(fields[0], "");
    EXPECT_EQ(PartialFormat::SplitFields("a\t\t", fields), 3u);
    EXPECT_EQ(fields[2], "");
    // The count is 4 even though the array holds only three fields, so a caller can tell that
    // extra fields exist.
    EXPECT_EQ(PartialFormat::SplitFields("a\tb\tc\td", fields), 4u);
}

// Numbers as the writer writes them, and only those.
TEST(PartialFields, NumbersAreDigitsWithoutSignOrLeadingZero)
{
    std::int64_t value = 0;
    EXPECT_TRUE(PartialFormat::ParseNumber("0", value));
    EXPECT_EQ(value, 0);
    // The largest int64 value is accepted; the next value, in the list below, overflows and is
    // refused.
    EXPECT_TRUE(PartialFormat::ParseNumber("9223372036854775807", value));
    EXPECT_EQ(value, INT64_MAX);
    for (const char *bad : {"", "01", "-1", "+1", " 1", "1 ", "1x", "9223372036854775808"})
        EXPECT_FALSE(PartialFormat::ParseNumber(bad, value)) << bad;
    std::uint64_t count = 0;
    EXPECT_TRUE(PartialFormat::ParseNumber("18446744073709551615", count));
    EXPECT_EQ(count, UINT64_MAX);
    int version = 0;
    // 2147483648 is one past INT_MAX, so the accepted range depends on the type being parsed into.
    EXPECT_FALSE(PartialFormat::ParseNumber("2147483648", version));

    Totals totals;
    const QByteArrayView four[] = {"7", "3", "36", "28"};
    EXPECT_TRUE(PartialFormat::ParseTotals(four, totals));
    EXPECT_EQ(totals, (Totals{7, 3, 36, 28}));
    const QByteArrayView negative[] = {"7", "3", "-36", "28"};
    EXPECT_FALSE(PartialFormat::ParseTotals(negative, totals));
}

TEST(PartialFields, WordsAreAsciiLetters)
{
    EXPECT_TRUE(PartialFormat::IsWord("Hello"));
    for (const char *bad : {"", "don't", "caf\xc3\xa9", "a1", "a b"})
        EXPECT_FALSE(PartialFormat::IsWord(bad)) << bad;
}

} // namespace
