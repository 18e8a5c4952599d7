/*
 * Turns a count and a total into a per-million text with two decimals. It computes integer
 * hundredths and writes their digits directly, with no floating-point step.
 */
#include "PerMillion.h"

#include <charconv>
#include <limits>

std::size_t WritePerMillion(std::uint64_t count, std::uint64_t total, char *out)
{
    constexpr std::uint64_t Max = std::numeric_limits<std::uint64_t>::max();
    // Hundredths are count × 10^8 / total, rounded half up by adding total/2, done as ×2 and
    // +total. Count 1, total 3 gives (2×10^8+3)/6 = 33333333, written "333333.33".
    std::uint64_t hundredths = 0;
    if (total == 0) {
        // An empty total gives "0.00".
        hundredths = 0;
    } else if (count <= Max / 400'000'000u && total <= Max / 2) {
        // Nearly every table: 64 bits hold count × 2 × 10^8 + total, and a division there is
        // several times cheaper than one of 128 bits.
        hundredths = (count * 200'000'000u + total) / (2 * total);
    } else {
        using Wide = unsigned __int128;
        // count × 2 × 10^8 could pass 64 bits here, so the product is taken in 128 bits.
        hundredths = std::uint64_t((Wide(count) * 200'000'000u + total) / (Wide(2) * total));
    }
    // Three characters are left for the point and the two decimals.
    char *end = std::to_chars(out, out + PerMillionMaxLength - 3, hundredths / 100).ptr;
    const auto cents = unsigned(hundredths % 100);
    *end++ = '.';
    *end++ = char('0' + cents / 10);
    *end++ = char('0' + cents % 10);
    return std::size_t(end - out);
}

std::string PerMillionText(std::uint64_t count, std::uint64_t total)
{
    char text[PerMillionMaxLength];
    return std::string(text, WritePerMillion(count, total, text));
}
