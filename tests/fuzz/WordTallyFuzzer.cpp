// The word tally on any words (any bytes, NUL included, any length) against a map: the same
// counts after adding, after growing, after merging one tally into another, and the same
// order of the sorted rows.

#include "FuzzCheck.h"
#include "counting/WordTally.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

using Counts = std::map<std::string, std::uint64_t>;

// Least frequent first, then by the words' bytes as unsigned characters.
std::vector<WordCount> sortedRows(const Counts &counts)
{
    std::vector<WordCount> rows;
    for (const auto &[word, count] : counts)
        rows.push_back(WordCount{word, count});
    std::stable_sort(rows.begin(), rows.end(),
                     [](const WordCount &a, const WordCount &b) { return a.count < b.count; });
    return rows;
}

void checkEqual(const WordTally &tally, const Counts &counts)
{
    FUZZ_CHECK(tally.distinctCount() == counts.size());
    FUZZ_CHECK(tally.sortedRows() == sortedRows(counts));
    for (const auto &[word, count] : counts)
        FUZZ_CHECK(tally.count(word) == count);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    WordTally tallies[2];
    Counts counts[2];
    while (input.remaining_bytes() > 0) {
        const int which = input.ConsumeBool();
        switch (input.ConsumeIntegralInRange(0, 15)) {
        case 0: {
            tallies[which].clear();
            counts[which].clear();
            break;
        }
        case 1: {
            // A few short words many times over makes the table grow and collide.
            const std::string word = input.ConsumeBytesAsString(input.ConsumeIntegralInRange(0, 3));
            const int times = input.ConsumeIntegralInRange(1, 300);
            for (int i = 0; i < times; ++i) {
                std::string numbered = word + std::to_string(i);
                tallies[which].add(numbered);
                ++counts[which][numbered];
            }
            break;
        }
        default: {
            const std::string word = input.ConsumeRandomLengthString(40);
            // The padded form, as the scanner hands its words over.
            std::string padded = word + std::string(WordTally::Padding, '\x5A');
            if (input.ConsumeBool())
                tallies[which].add(word);
            else
                tallies[which].addPadded(padded.data(), word.size());
            ++counts[which][word];
            break;
        }
        }
    }
    checkEqual(tallies[0], counts[0]);
    checkEqual(tallies[1], counts[1]);
    tallies[0].merge(tallies[1]);
    for (const auto &[word, count] : counts[1])
        counts[0][word] += count;
    checkEqual(tallies[0], counts[0]);
    return 0;
}
