// Writes the input of a merge benchmark: PARTS partials of one combined count holding
// DISTINCT distinct words in all, each word in COPIES of them (so DISTINCT x COPIES rows), and
// the same data as sorted "word TAB count" files for a sort-based pipeline. With FILES=1 the
// words say in how many files they occur, as a shard's words do for --range (1 to 4, never
// more than the count).
//   make_partials FOLDER PARTS DISTINCT [COPIES [SEED [FILES]]]
// gives FOLDER/K.part and FOLDER/K.tsv for K = 1..PARTS.
#include "cluster/PartialWriter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct SplitMix
{
    std::uint64_t state;
    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    double unit() { return double(next() >> 11) / double(1ULL << 53); }
};

// Word-like strings: 3 to 14 letters, lengths around 7, one in ten capitalised.
std::string MakeWord(SplitMix &random)
{
    const int length = 3 + int(random.next() % 6) + int(random.next() % 6);
    std::string word;
    for (int i = 0; i < length; ++i)
        word += char('a' + random.next() % 26);
    if (random.next() % 10 == 0)
        word[0] = char(word[0] - 'a' + 'A');
    return word;
}

// Most words are rare, a few are very frequent, as in real texts; the totals stay within
// the run's 32-bit counters (some 3 occurrences a row on average).
std::uint64_t MakeCount(SplitMix &random)
{
    return std::min<std::uint64_t>(100000, std::uint64_t(std::pow(1.0 - random.unit(), -0.6)));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_partials FOLDER PARTS DISTINCT [COPIES [SEED [FILES]]]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int parts = std::atoi(argv[2]);
    const std::size_t distinct = std::strtoull(argv[3], nullptr, 10);
    const int copies = argc > 4 ? std::atoi(argv[4]) : 2;
    SplitMix random{argc > 5 ? std::strtoull(argv[5], nullptr, 10) : 11};
    const bool withFiles = argc > 6 && std::atoi(argv[6]) == 1;
    if (parts < 1 || copies < 1 || copies > parts) {
        std::fprintf(stderr, "make_partials: COPIES must be from 1 to PARTS\n");
        return 2;
    }
    QDir().mkpath(folder);

    // The words, drawn until there are enough distinct ones, in byte order.
    std::vector<std::string> words;
    while (words.size() < distinct) {
        while (words.size() < distinct + distinct / 50 + 16)
            words.push_back(MakeWord(random));
        std::sort(words.begin(), words.end());
        words.erase(std::unique(words.begin(), words.end()), words.end());
    }
    words.resize(distinct);

    PartialHeader header;
    header.program = "0.1.0";
    header.poppler = "22.12.0";
    header.listDigest = QByteArray(64, '0');
    header.positions = parts;

    // Every word goes to `copies` different partials; the totals first need every count.
    std::vector<std::vector<std::uint32_t>> chosen(words.size());
    std::vector<std::vector<std::uint64_t>> counts(words.size());
    std::vector<Totals> totals(static_cast<std::size_t>(parts));
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::vector<std::uint32_t> &in = chosen[i];
        while (int(in.size()) < copies) {
            const auto part = std::uint32_t(random.next() % std::uint64_t(parts));
            if (std::find(in.begin(), in.end(), part) == in.end())
                in.push_back(part);
        }
        for (const std::uint32_t part : in) {
            counts[i].push_back(MakeCount(random));
            totals[part].words += std::int64_t(counts[i].back());
            totals[part].charactersWithSpaces += std::int64_t(counts[i].back() * (words[i].size() + 1));
        }
    }

    std::vector<std::unique_ptr<QFile>> partFiles;
    std::vector<std::unique_ptr<PartialWriter>> writers;
    std::vector<std::FILE *> tsvFiles;
    for (int k = 1; k <= parts; ++k) {
        partFiles.push_back(std::make_unique<QFile>(QDir(folder).filePath(QStringLiteral("%1.part").arg(k))));
        if (!partFiles.back()->open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "make_partials: cannot write in %s\n", qPrintable(folder));
            return 1;
        }
        header.shards = ShardSet::single(k, parts);
        writers.push_back(std::make_unique<PartialWriter>(*partFiles.back(), header));
        Totals &t = totals[std::size_t(k - 1)];
        t.charactersWithoutSpaces = t.charactersWithSpaces - t.words;
        t.lines = t.words / 12;
        writers.back()->totals(t);
        tsvFiles.push_back(std::fopen(qPrintable(QDir(folder).filePath(QStringLiteral("%1.tsv").arg(k))), "w"));
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (std::size_t c = 0; c < chosen[i].size(); ++c) {
            const std::uint32_t part = chosen[i][c];
            const std::uint64_t files = withFiles ? std::min<std::uint64_t>(counts[i][c], 1 + i % 4) : 0;
            writers[part]->word(words[i], counts[i][c], files);
            std::fprintf(tsvFiles[part], "%s\t%llu\n", words[i].c_str(), (unsigned long long)counts[i][c]);
        }
    }
    for (int k = 0; k < parts; ++k) {
        if (!writers[std::size_t(k)]->finish() || std::fclose(tsvFiles[std::size_t(k)]) != 0) {
            std::fprintf(stderr, "make_partials: cannot write in %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
