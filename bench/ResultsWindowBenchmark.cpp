// The results window with a million rows: showing the table after a run, ticking every row,
// saving the ticked rows to a text file, building the clipboard's text and opening the charts.
#include "ScriptedInteraction.h"
#include "results/ChartWindow.h"
#include "results/Form2.h"
#include "results/ResultsModel.h"
#include "results/ResultsView.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int RowCount = 1'000'000;

// Distinct lower-case words of four to eight letters, counts ascending as a run orders them.
std::vector<WordCount> makeRows()
{
    std::vector<WordCount> rows;
    rows.reserve(RowCount);
    for (int i = 0; i < RowCount; ++i) {
        std::string word;
        for (unsigned n = unsigned(i) * 2654435761u; word.size() < 4 || (n && word.size() < 8); n /= 26)
            word += char('a' + n % 26);
        word += char('a' + i % 26);
        rows.push_back(WordCount{std::move(word), std::uint64_t(1 + i / 1000)});
    }
    return rows;
}

struct Fixture
{
    QTemporaryDir folder;
    ScriptedInteraction ui{folder.filePath(QStringLiteral("Orvandel.ini"))};
    Form2 form{ui};

    void fill()
    {
        form.resetTable({{QStringLiteral("Words"), 6300}, {QStringLiteral("Count"), 1000}});
        form.appendRows({}, makeRows());
        form.setTotals({RowCount, 1, 1, 1});
    }

    // Lays out and paints the window as the screen would show it.
    void paint() { benchmark::DoNotOptimize(form.grab()); }
};

Fixture &shared()
{
    static Fixture fixture;
    return fixture;
}

// From the run's last row to the painted window: the view takes the rows (model reset and
// inserted rows), the window is shown and painted.
void TableShownAfterRun(benchmark::State &state)
{
    Fixture &f = shared();
    for (auto _ : state) {
        state.PauseTiming();
        f.form.Back();
        std::vector<WordCount> rows = makeRows();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        f.form.resetTable({{QStringLiteral("Words"), 6300}, {QStringLiteral("Count"), 1000}});
        f.form.appendRows({}, std::move(rows));
        f.form.showResults();
        QCoreApplication::processEvents();
        f.paint();
    }
}

void TickAll(benchmark::State &state)
{
    Fixture &f = shared();
    if (f.form.rowCount() != RowCount) {
        f.fill();
        f.form.showResults();
    }
    for (auto _ : state) {
        f.form.ListView1->tickAllAction()->trigger();
        QCoreApplication::processEvents();
        f.paint();
        state.PauseTiming();
        f.form.ListView1->untickAllAction()->trigger();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void SaveTextFile(benchmark::State &state)
{
    Fixture &f = shared();
    if (f.form.rowCount() != RowCount)
        f.fill();
    f.form.model().setAllTicked(true);
    const QString path = f.folder.filePath(QStringLiteral("results.txt"));
    for (auto _ : state)
        f.form.saveResultsTo(path);
    state.counters["bytes"] = double(QFileInfo(path).size());
}

void ClipboardText(benchmark::State &state)
{
    Fixture &f = shared();
    if (f.form.rowCount() != RowCount)
        f.fill();
    f.form.model().setAllTicked(true);
    for (auto _ : state)
        f.form.SaveClipboard();
    state.counters["chars"] = double(f.ui.clipboardText().size());
}

// The Chart command: the million words ranked, the three charts drawn and painted.
void ChartOpened(benchmark::State &state)
{
    Fixture &f = shared();
    if (f.form.rowCount() != RowCount)
        f.fill();
    for (auto _ : state) {
        f.form.ShowChart();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(f.form.chartWindow()->grab());
        state.PauseTiming();
        f.form.chartWindow()->close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(TableShownAfterRun)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(TickAll)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(SaveTextFile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ClipboardText)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ChartOpened)->Unit(benchmark::kMillisecond)->Iterations(5);
