#include "ChartSeries.h"

#include "report/FilesReport.h"

#include <QFileInfo>

#include <algorithm>
#include <string_view>
#include <unordered_map>

QStringList ChartFiles(const ResultTable &table)
{
    QStringList files;
    if (!table.isPerFile())
        return files;
    for (qsizetype row = 0; row < table.rowCount(); ++row) {
        // A file's rows follow one another.
        QString tag = table.cell(row, 0);
        if (files.isEmpty() || files.constLast() != tag)
            files << std::move(tag);
    }
    return files;
}

std::vector<WordCount> RankedWords(const ResultTable &table, const QString &fileTag)
{
    std::vector<WordCount> ranked;
    if (table.isPerFile() && fileTag.isEmpty()) {
        std::unordered_map<std::string_view, std::uint64_t> sums;
        for (qsizetype row = 0; row < table.rowCount(); ++row)
            sums[table.word(row)] += table.count(row);
        ranked.reserve(sums.size());
        for (const auto &[word, count] : sums)
            ranked.push_back({std::string(word), count});
    } else {
        for (qsizetype row = 0; row < table.rowCount(); ++row) {
            if (!table.isPerFile() || table.cell(row, 0) == fileTag)
                ranked.push_back({std::string(table.word(row)), table.count(row)});
        }
    }
    std::sort(ranked.begin(), ranked.end(), [](const WordCount &a, const WordCount &b) {
        return a.count != b.count ? a.count > b.count : a.word < b.word;
    });
    return ranked;
}

std::vector<ChartBar> TopWords(const std::vector<WordCount> &ranked, std::size_t count)
{
    std::vector<ChartBar> bars;
    for (std::size_t i = 0; i < ranked.size() && i < count; ++i)
        bars.push_back({QString::fromStdString(ranked[i].word), ranked[i].count});
    return bars;
}

std::vector<RankPoint> RankFrequencyPoints(const std::vector<WordCount> &ranked)
{
    std::vector<RankPoint> points;
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        const bool first = i == 0 || ranked[i - 1].count != ranked[i].count;
        const bool last = i + 1 == ranked.size() || ranked[i + 1].count != ranked[i].count;
        if (first || last)
            points.push_back({i + 1, ranked[i].count});
    }
    return points;
}

std::vector<ChartBar> WordsPerFile(const FilesReport &report)
{
    std::vector<ChartBar> bars;
    for (const FileReport &file : report.files()) {
        const QString name = QFileInfo(file.file).fileName();
        bars.push_back({QStringLiteral("%1. %2").arg(file.position + 1).arg(name.isEmpty() ? file.file : name),
                        file.counted ? std::uint64_t(file.totals.words) : 0});
    }
    return bars;
}
