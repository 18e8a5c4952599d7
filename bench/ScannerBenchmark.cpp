// Throughput of the counting core on English-like text held in memory.
#include "EnglishLikeText.h"
#include "TextScanner.h"
#include "WordTally.h"

#include <benchmark/benchmark.h>

namespace {

const std::string &sampleText()
{
    static const std::string text = [] {
        EnglishLikeText generator;
        std::string t;
        while (t.size() < (32u << 20))
            t += generator.nextLine() + "\r\n";
        return t;
    }();
    return text;
}

std::string asUtf16(const std::string &utf8)
{
    std::string bytes = "\xFF\xFE";
    for (unsigned char c : utf8) {
        bytes += char(c < 128 ? c : '?');
        bytes += '\0';
    }
    return bytes;
}

void ScanUtf8(benchmark::State &state)
{
    const std::string &text = sampleText();
    for (auto _ : state) {
        WordTally tally;
        TextScanner scanner(tally, state.range(0) != 0);
        benchmark::DoNotOptimize(scanner.scanFile(text));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(ScanUtf8)->Arg(1)->Arg(0)->ArgName("ignoreCase")->Unit(benchmark::kMillisecond);

void ScanUtf16(benchmark::State &state)
{
    const std::string text = asUtf16(sampleText());
    for (auto _ : state) {
        WordTally tally;
        TextScanner scanner(tally, true);
        benchmark::DoNotOptimize(scanner.scanFile(text));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(ScanUtf16)->Unit(benchmark::kMillisecond);

void SortDistinctWords(benchmark::State &state)
{
    WordTally tally;
    TextScanner scanner(tally, false);
    scanner.scanFile(sampleText());
    for (auto _ : state)
        benchmark::DoNotOptimize(tally.sortedRows());
    state.counters["words"] = double(tally.distinctCount());
}
BENCHMARK(SortDistinctWords)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
