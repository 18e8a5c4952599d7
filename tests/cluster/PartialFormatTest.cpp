#include "cluster/PartialFormat.h"
#include "ReportRows.h"

#include <gtest/gtest.h>

namespace {

// In a partial, page lists are ascending ranges with a page between them, within the file.
TEST(PageRanges, PartialFieldsReadBackOrAreRefused)
{
    for (const PageList &pages : {PageList{}, PagesOf({12}), PagesOf({3, 4, 5, 6, 7, 12}), PagesOf({1, 3, 40})}) {
        const QByteArray field = PartialFormat::PageListField(pages);
        EXPECT_EQ(PartialFormat::ParsePageListField(field, 40), pages) << field.toStdString();
    }
    EXPECT_EQ(PartialFormat::PageListField(PagesOf({3, 4, 5, 6, 7, 12})), "3-7,12");
    EXPECT_EQ(PartialFormat::PageListField({}), "-");
    for (const char *bad : {"", "0", "01", "3-3", "4-3", "5,4", "3-4,5", "1,,2", "1-", "-1", "+1", "1-40,", "41", "2-41"})
        EXPECT_FALSE(PartialFormat::ParsePageListField(bad, 40)) << bad;
}

} // namespace
