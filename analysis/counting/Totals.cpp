/*
 * Adds Totals field by field. AddWithinRunRange changes a counter only when the 64-bit sum stays
 * inside the 32-bit range.
 */
#include "Totals.h"

#include <limits>

Totals &Totals::operator+=(const Totals &other)
{
    words += other.words;
    lines += other.lines;
    charactersWithSpaces += other.charactersWithSpaces;
    charactersWithoutSpaces += other.charactersWithoutSpaces;
    return *this;
}

bool AddWithinRunRange(std::int64_t &counter, std::int64_t amount)
{
    const std::int64_t sum = counter + amount;
    if (sum > std::numeric_limits<std::int32_t>::max() || sum < std::numeric_limits<std::int32_t>::min())
        return false;
    counter = sum;
    return true;
}
