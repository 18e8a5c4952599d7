#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A count for every million of `total` words, rounded half up to two decimals, "12.50": the
// table's "Per million". Computed exactly in integers (a double would round 0.125 either way).

// The longest text it writes: 20 digits, the point and two decimals.
inline constexpr std::size_t PerMillionMaxLength = 23;

// Writes the text at `out`, which has room for PerMillionMaxLength characters; its length.
std::size_t WritePerMillion(std::uint64_t count, std::uint64_t total, char *out);
std::string PerMillionText(std::uint64_t count, std::uint64_t total);
