// The preview of a long PDF against converting all of it. The PDF is the first argument, or
// one of 1,611 pages of 45 lines of English-like text made for the run.
//   preview_benchmark [PDF] [--benchmark options]
#include "EnglishLikeText.h"
#include "TestPdf.h"
#include "conversion/Converter.h"
#include "filelist/PreviewRunner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The PDF both benchmarks read, set in main before any benchmark runs.
QString g_pdf;

QTemporaryDir &scratch()
{
    // One temporary folder for the made PDF and the converted text, removed when the program ends.
    static QTemporaryDir folder;
    return folder;
}

bool makeLongPdf(const QString &path)
{
    // A fixed seed gives the same 1,611 pages of 45 lines, about 90 characters each, on every run.
    EnglishLikeText text(7);
    QList<QStringList> document;
    for (int p = 0; p < 1611; ++p) {
        QStringList lines;
        for (int l = 0; l < 45; ++l)
            lines << QString::fromStdString(text.nextLine(90));
        document << lines;
    }
    return WriteTextPdf(path, document);
}

void PreviewFirstLines(benchmark::State &state)
{
    PreviewRunner runner;
    QStringList shown;
    QEventLoop loop;
    // Stores the preview's lines and ends the loop, so each iteration waits for its preview to
    // finish.
    QObject::connect(&runner, &PreviewRunner::finished, &loop, [&](const QStringList &lines) {
        shown = lines;
        loop.quit();
    });
    for (auto _ : state) {
        runner.start(g_pdf);
        loop.exec();
    }
    state.counters["rows"] = double(shown.size());
}
BENCHMARK(PreviewFirstLines)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void ConvertWholeFile(benchmark::State &state)
{
    const QString textPath = scratch().filePath(QStringLiteral("whole.txt"));
    for (auto _ : state) {
        QProcess converter;
        // No timeout on the wait, so an iteration lasts the whole conversion. The text is removed
        // afterwards so each iteration writes it anew.
        converter.start(ConverterPath(), ConverterArguments(g_pdf, QString(), textPath));
        converter.waitForFinished(-1);
        QFile::remove(textPath);
    }
}
BENCHMARK(ConvertWholeFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The build's converter is used only when the environment names none.
    if (qEnvironmentVariableIsEmpty("TALLIVORN_CONVERTER"))
        qputenv("TALLIVORN_CONVERTER", TALLIVORN_BENCH_CONVERTER);
    // Initialize takes the benchmark options out of argc and argv, so whatever remains in argv[1]
    // is the PDF.
    benchmark::Initialize(&argc, argv);
    if (argc > 1) {
        g_pdf = QString::fromLocal8Bit(argv[1]);
    } else {
        g_pdf = scratch().filePath(QStringLiteral("manual.pdf"));
        if (!makeLongPdf(g_pdf)) {
            std::fprintf(stderr, "preview_benchmark: cannot make %s\n", qPrintable(g_pdf));
            return 1;
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
