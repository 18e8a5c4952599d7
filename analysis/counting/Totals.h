#pragma once

#include <cstdint>

// The four totals of a text, a file, a run or a partial. A character is one 16-bit unit of
// the decoded text.
struct Totals
{
    std::int64_t words = 0;                   // every occurrence of a word
    std::int64_t lines = 0;                   // carriage returns
    std::int64_t charactersWithSpaces = 0;    // everything but CR and LF
    std::int64_t charactersWithoutSpaces = 0; // and without the space (code 32)

    Totals &operator+=(const Totals &other);
    bool operator==(const Totals &) const = default;
};

// A run's totals stay within the range of the 32-bit counters the results have always shown:
// a sum outside it is an overflow, which leaves the counter as it was. Adds `amount` to
// `counter` and gives true, or gives false for an overflow.
bool AddWithinRunRange(std::int64_t &counter, std::int64_t amount);
