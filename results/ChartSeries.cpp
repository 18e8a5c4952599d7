/*
 * Turns a result table and a files report into the plain series the chart window draws: the
 * table's files, one file's or all files' word counts, the top words as bars, the rank and
 * frequency steps and one bar a file. Words stay views on the table's bytes until TopWords makes
 * QStrings of the few it keeps.
 */
#include "ChartSeries.h"

#include "report/FilesReport.h"

#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>

QStringList ChartFiles(const ResultTable &table)
{
    QStringList files;
    // The combined layout has no file column, so no files.
    if (!table.isPerFile())
        return files;
    for (qsizetype row = 0; row < table.rowCount(); ++row) {
        // A file's rows follow one another.
        QString tag = table.cell(row, 0);
        // Comparing with the last tag only is enough because each file's rows are neighbours.
        if (files.isEmpty() || files.constLast() != tag)
            files << std::move(tag);
    }
    return files;
}

std::vector<ChartWord> ChartWords(const ResultTable &table, const QString &fileTag)
{
    std::vector<ChartWord> words;
    if (table.isPerFile() && fileTag.isEmpty()) {
        // Keyed by the word's bytes, so one word in several files becomes one entry with its
        // counts added up.
        std::unordered_map<std::string_view, std::uint64_t> sums;
        for (qsizetype row = 0; row < table.rowCount(); ++row)
            sums[table.word(row)] += table.count(row);
        words.reserve(sums.size());
        for (const auto &[word, count] : sums)
            words.push_back({word, count});
    } else {
        for (qsizetype row = 0; row < table.rowCount(); ++row) {
            // In the combined layout every row is taken, whatever the tag.
            if (!table.isPerFile() || table.cell(row, 0) == fileTag)
                words.push_back({table.word(row), table.count(row)});
        }
    }
    return words;
}

std::vector<ChartBar> TopWords(const std::vector<ChartWord> &words, std::size_t count)
{
    // Only min(count, size) words are sorted: higher count first, then byte order; counts a 5, b
    // 7, c 5 with count 2 give b, then a.
    std::vector<ChartWord> top(std::min(count, words.size()));
    std::partial_sort_copy(words.begin(), words.end(), top.begin(), top.end(),
                           [](const ChartWord &a, const ChartWord &b) {
                               return a.count != b.count ? a.count > b.count : a.word < b.word;
                           });
    std::vector<ChartBar> bars;
    bars.reserve(top.size());
    for (const ChartWord &word : top)
        bars.push_back({QString::fromUtf8(word.word.data(), qsizetype(word.word.size())), word.count});
    return bars;
}

std::vector<RankPoint> RankFrequencyPoints(const std::vector<ChartWord> &words)
{
    std::vector<std::uint64_t> counts;
    counts.reserve(words.size());
    for (const ChartWord &word : words)
        counts.push_back(word.count);
    // A file's rows come least frequent first: reversed, they are ranked already.
    std::reverse(counts.begin(), counts.end());
    // The check spares the sort in the usual case; any other order is sorted from the highest
    // count down.
    if (!std::is_sorted(counts.begin(), counts.end(), std::greater<>()))
        std::sort(counts.begin(), counts.end(), std::greater<>());
    std::vector<RankPoint> points;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        // Counts 9, 4, 4, 4, 1 give (1, 9), (2, 4), (4, 4), (5, 1): rank 3 is neither first nor
        // last of its run of 4s and adds no point.
        const bool first = i == 0 || counts[i - 1] != counts[i];
        const bool last = i + 1 == counts.size() || counts[i + 1] != counts[i];
        if (first || last)
            points.push_back({i + 1, counts[i]});
    }
    return points;
}

std::vector<ChartBar> WordsPerFile(const FilesReport &report)
{
    std::vector<ChartBar> bars;
    for (const FileReport &file : report.files()) {
        // A path without a name part shows in full; positions count from 1 in the label.
        const QString name = QFileInfo(file.file).fileName();
        bars.push_back({QStringLiteral("%1. %2").arg(file.position + 1).arg(name.isEmpty() ? file.file : name),
                        file.counted ? std::uint64_t(file.totals.words) : 0});
    }
    return bars;
}
