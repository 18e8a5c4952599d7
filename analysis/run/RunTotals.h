#pragma once

#include <QStringList>

#include <cstdint>

// The four totals of a run, as the results window shows them.
struct RunTotals
{
    std::int32_t words = 0;
    std::int32_t lines = 0;
    std::int32_t charactersWithSpaces = 0;
    std::int32_t charactersWithoutSpaces = 0;
};
