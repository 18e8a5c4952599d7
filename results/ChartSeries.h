#pragma once

#include "counting/ResultTable.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string_view>
#include <vector>

class FilesReport;

// One bar of a chart: what its axis names it and its length.
struct ChartBar
{
    QString label;
    std::uint64_t value = 0;

    bool operator==(const ChartBar &) const = default;
};

// A point of the rank-frequency chart: the words ranked from the most frequent (rank 1).
struct RankPoint
{
    std::uint64_t rank = 0;
    std::uint64_t count = 0;

    bool operator==(const RankPoint &) const = default;
};

// The files of a per-file table in the order their rows came; none in the combined layout.
QStringList ChartFiles(const ResultTable &table);

// A word of the table and its count; the word is the table's own, valid while its rows are.
struct ChartWord
{
    std::string_view word;
    std::uint64_t count = 0;

    bool operator==(const ChartWord &) const = default;
};

// The words of one file's rows (its tag), in the table's order; or with an empty tag those of
// all rows, a word's counts over the files added up, in no particular order.
std::vector<ChartWord> ChartWords(const ResultTable &table, const QString &fileTag = {});

// The `count` most frequent words as bars, most frequent first and words of one count in
// byte order. Only they are sorted, not the whole table.
std::vector<ChartBar> TopWords(const std::vector<ChartWord> &words, std::size_t count);

// The steps of rank against count, the words ranked from the most frequent: for every count
// the first and the last rank holding it (one point where a count has one word). Drawn as a
// line they are the whole curve, with as many points as the table has different counts
// rather than one a word.
std::vector<RankPoint> RankFrequencyPoints(const std::vector<ChartWord> &words);

// A bar for every listed file, in list order: "1. name.pdf" and its words; a file that gave
// no text has none. The position keeps the names of a file listed twice apart.
std::vector<ChartBar> WordsPerFile(const FilesReport &report);
