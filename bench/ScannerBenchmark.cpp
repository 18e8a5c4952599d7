// Throughput of the counting core on English-like text held in memory.
#include "ChineseLikeText.h"
#include "EnglishLikeText.h"
#include "counting/TextScanner.h"
#include "counting/WordTally.h"

#include <benchmark/benchmark.h>

namespace {

// The pages a scanner counted in its last file, where it counts pages (0 otherwise), so that
// the same benchmark measures a scanner with and without them.
template <typename Scanner>
std::int64_t ScannedPages(const Scanner &scanner)
{
    if constexpr (requires { scanner.pages(); })
        return scanner.pages().count;
    else
        return 0;
}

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
        TextScanner scanner(tally, CountOptions{.ignoreCase = state.range(0) != 0});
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
        TextScanner scanner(tally, CountOptions{.ignoreCase = true});
        benchmark::DoNotOptimize(scanner.scanFile(text));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(ScanUtf16)->Unit(benchmark::kMillisecond);

// The text as a run meets it: files of one mebibyte (some 250 pages, each ended by a form
// feed), each counted on its own in one thread, its pages and words told after it.
void ScanPagedFiles(benchmark::State &state)
{
    static const std::vector<std::string> files = [] {
        const std::string &text = sampleText();
        std::vector<std::string> split;
        for (std::size_t at = 0; at + (1u << 20) <= text.size(); at += 1u << 20) {
            std::string file = text.substr(at, 1u << 20);
            for (std::size_t page = 4096; page < file.size(); page += 4096)
                file[page] = '\f';
            split.push_back(std::move(file));
        }
        return split;
    }();
    std::int64_t pages = 0;
    for (auto _ : state) {
        WordTally tally;
        for (const std::string &file : files) {
            TextScanner scanner(tally, CountOptions{.ignoreCase = true});
            benchmark::DoNotOptimize(scanner.scanFile(file));
            pages += ScannedPages(scanner);
        }
    }
    state.counters["pages"] = double(pages) / double(state.iterations());
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(files.size()) << 20);
}
BENCHMARK(ScanPagedFiles)->Unit(benchmark::kMillisecond);

// Words in every language: ICU's pass over the text beside the byte pass, on 8 MiB of the
// English-like text (range 0) and of a Chinese one (range 1).
void ScanUnicodeWords(benchmark::State &state)
{
    static const std::string english = sampleText().substr(0, 8u << 20);
    static const std::string chinese = [] {
        ChineseLikeText generator;
        std::string t;
        while (t.size() < (8u << 20))
            t += generator.nextLine() + "\r\n";
        return t;
    }();
    const std::string &text = state.range(0) == 0 ? english : chinese;
    for (auto _ : state) {
        WordTally tally;
        TextScanner scanner(tally, CountOptions{.ignoreCase = true, .unicodeWords = true});
        benchmark::DoNotOptimize(scanner.scanFile(text));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(ScanUnicodeWords)->Arg(0)->Arg(1)->ArgName("chinese")->Unit(benchmark::kMillisecond);

void SortDistinctWords(benchmark::State &state)
{
    WordTally tally;
    TextScanner scanner(tally, CountOptions{.ignoreCase = false});
    scanner.scanFile(sampleText());
    for (auto _ : state)
        benchmark::DoNotOptimize(tally.sortedRows());
    state.counters["words"] = double(tally.distinctCount());
}
BENCHMARK(SortDistinctWords)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
