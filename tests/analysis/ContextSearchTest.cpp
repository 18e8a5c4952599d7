#include "GTestPrinters.h"
#include "TestFiles.h"
#include "run/ContextSearch.h"
#include "run/RunTexts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct OrderCase
{
    ContextOrder order;
    std::vector<int> listPositions; // of the sorted contexts
};

// The words beside an occurrence skip punctuation, compare as cleaned ("The" with "the"),
// and none (a text ends: contexts never cross into the next text) sorts first; equal keys
// keep list order.
TEST(ContextSearch, SortsByTheWordsBesideThemAsCleaned)
{
    auto folder = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(WriteBytes(folder->filePath("1.txt"), "zeta, cat! alpha\r\nThe cat beta\r\n"));
    ASSERT_TRUE(WriteBytes(folder->filePath("2.txt"), "(apple) cat -- gamma\r\n\fthe cat beta\r\n"));
    const QString first = folder->filePath("1.txt"), second = folder->filePath("2.txt");
    const RunTexts texts(CountOptions{}, std::move(folder), {{"one.pdf", first}, {"two.pdf", second}});
    const std::vector<WordContext> found = ContextSearch(texts, "cat").findAll();
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(ContextCells(texts, found[3], 10).join('|'), "two.pdf|2|gamma the|cat|beta");

    const OrderCase cases[] = {
        {ContextOrder::ListOrder, {0, 1, 2, 3}},   {ContextOrder::FirstLeft, {2, 1, 3, 0}},
        {ContextOrder::SecondLeft, {0, 2, 1, 3}},  {ContextOrder::FirstRight, {0, 1, 3, 2}},
        {ContextOrder::SecondRight, {1, 3, 0, 2}},
    };
    for (const OrderCase &c : cases) {
        SCOPED_TRACE(int(c.order));
        std::vector<WordContext> sorted = found;
        std::reverse(sorted.begin(), sorted.end());
        SortContexts(sorted, texts, c.order);
        std::vector<int> positions;
        for (const WordContext &context : sorted)
            positions.push_back(int(std::find(found.begin(), found.end(), context) - found.begin()));
        EXPECT_EQ(positions, c.listPositions);
    }
}

} // namespace
