// The scanner on any bytes, against the slow reference analysis of the tests: the same three
// totals and the same table, with and without case folding, counted by one thread or split
// between two at any point. The first input byte chooses the options; the rest is the file.

#include "FuzzCheck.h"
#include "ReferenceAnalysis.h"
#include "counting/TextScanner.h"
#include "counting/WordTally.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t options = data[0];
    const bool ignoreCase = options & 1;
    // Bit 1 splits the text between two threads from a length of 1 to 64 bytes on.
    const std::ptrdiff_t threshold = options & 2 ? 1 + (options >> 2) : TextScanner::ParallelThreshold;
    const auto *text = reinterpret_cast<const char *>(data + 1);
    const std::size_t length = size - 1;

    WordTally tally;
    TextScanner scanner(tally, CountOptions{.ignoreCase = ignoreCase}, threshold);
    double done = 0;
    const Totals totals = scanner.scanFile(std::span<const char>(text, length), [&done](double fraction) {
        FUZZ_CHECK(fraction >= done && fraction <= 1);
        done = fraction;
    });

    const ReferenceResult reference = ReferenceAnalyse(QByteArray(text, qsizetype(length)), ignoreCase);
    // The reference counts lines and characters; the words are its rows' counts.
    std::int64_t words = 0;
    for (const WordCount &row : reference.rows)
        words += std::int64_t(row.count);
    FUZZ_CHECK(totals.words == words);
    Totals linesAndCharacters = totals;
    linesAndCharacters.words = 0;
    FUZZ_CHECK(linesAndCharacters == reference.totals);
    FUZZ_CHECK(tally.sortedRows() == reference.rows);
    FUZZ_CHECK(tally.distinctCount() == reference.rows.size());
    return 0;
}
