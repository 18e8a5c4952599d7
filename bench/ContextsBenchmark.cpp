// The contexts of a word: a run's texts written as the converter writes them (50 lines a
// page, 100 pages a file), the most frequent word's contexts found by the engine, and the
// Contexts window's first rows and last; with the memory the window holds and the disk the
// texts take.
//   contexts_benchmark [PAGES] [--unicode]
// PAGES defaults to 25000; 90000 pages give the most frequent word a million occurrences.
#include "EnglishLikeText.h"
#include "ScriptedInteraction.h"
#include "counting/TextScanner.h"
#include "counting/WordTally.h"
#include "results/ContextsModel.h"
#include "results/ContextsWindow.h"
#include "run/ContextSearch.h"
#include "run/RunTexts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace {

// Reads the resident set size in KiB from the VmRSS line of Linux's /proc/self/status, so "VmRSS:
// 123456 kB" gives 123456. Returns -1 when the file cannot be read or has no such line.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The page count is the first argument unless that argument starts with '-', so "--unicode"
    // alone keeps 25000.
    const int pages = argc > 1 && argv[1][0] != '-' ? std::atoi(argv[1]) : 25000;
    // --unicode counts only as the last argument.
    const bool unicode = argc > 1 && std::strcmp(argv[argc - 1], "--unicode") == 0;
    const CountOptions options{.unicodeWords = unicode};

    auto folder = std::make_unique<QTemporaryDir>();
    std::vector<RunTexts::Text> texts;
    EnglishLikeText english(42);
    WordTally tally;
    qint64 diskBytes = 0;
    constexpr int PagesPerFile = 100;
    // Each file holds up to 100 pages of 50 CRLF-ended lines, each page ended by a form feed.
    // 25050 pages, for example, give 251 files, the last holding 50 pages.
    for (int first = 0; first < pages; first += PagesPerFile) {
        std::string text;
        for (int page = first; page < std::min(pages, first + PagesPerFile); ++page) {
            for (int line = 0; line < 50; ++line)
                text += english.nextLine() + "\r\n";
            text += '\f';
        }
        const QString path = folder->filePath(QString::number(texts.size() + 1) + QStringLiteral(".txt"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()))
            return 1;
        diskBytes += qint64(text.size());
        // The tally is filled from the text still in memory, so the most frequent word is known
        // without reading the files back.
        TextScanner(tally, options).scanFile({text.data(), text.size()});
        // Each text is labelled as if it came from "file N.pdf", while its path points at the text
        // file just written.
        texts.push_back({QStringLiteral("file %1.pdf").arg(texts.size() + 1), path});
    }
    const std::vector<WordCount> rows = tally.sortedRows();
    // The last row is taken as the most frequent word, which relies on sortedRows ordering counts
    // ascending.
    const WordCount &top = rows.back();
    std::printf("%d pages in %zu texts, %.1f MB on disk; most frequent word \"%s\": %llu occurrences\n", pages,
                texts.size(), double(diskBytes) / 1e6, top.word.c_str(), (unsigned long long)top.count);
    // The run takes ownership of the temporary folder, so the texts stay on disk as long as the
    // run exists.
    RunTexts run(options, std::move(folder), std::move(texts));

    QElapsedTimer timer;
    timer.start();
    const std::vector<WordContext> all = ContextSearch(run, top.word).findAll();
    std::printf("engine: all %zu contexts found in %lld ms\n", all.size(), (long long)timer.elapsed());
    timer.restart();
    std::int64_t characters = 0;
    for (const WordContext &context : all)
        characters += ContextCells(run, context, DefaultContextWidth).join(QLatin1Char('\t')).size();
    std::printf("engine: their %lld characters of rows made in %lld ms\n", (long long)characters,
                (long long)timer.elapsed());

    const long before = residentKiB();
    QTemporaryDir settings;
    // The window's settings go to an ini file in a throwaway folder.
    ScriptedInteraction ui(settings.filePath(QStringLiteral("Orvandel.ini")));
    timer.restart();
    auto *window = new ContextsWindow(ui, run, top.word);
    window->show();
    // One pass of events shows the window with whatever rows it has filled so far. The loop below
    // keeps handling events until filling ends.
    QApplication::processEvents();
    const qint64 firstRows = timer.elapsed();
    const int shownFirst = window->model().rowCount();
    while (window->isFilling())
        QApplication::processEvents();
    const qint64 lastRows = timer.elapsed();
    std::printf("window: first %d rows shown after %lld ms, all %d after %lld ms\n", shownFirst, (long long)firstRows,
                window->model().rowCount(), (long long)lastRows);
    timer.restart();
    window->sortBy(ContextOrder::FirstLeft);
    std::printf("window: sorted by the first word to the left in %lld ms\n", (long long)timer.elapsed());
    // sizeof(WordContext) is printed as the bytes each row of the window takes.
    std::printf("memory: %ld KiB resident before the window, %ld KiB with it filled and sorted (%zu bytes a row)\n",
                before, residentKiB(), sizeof(WordContext));
    timer.restart();
    window->Copy();
    std::printf("window: Copy of %lld characters in %lld ms\n", (long long)ui.clipboardText().size(),
                (long long)timer.elapsed());
    // The window is deleted explicitly while the run it was given still exists.
    delete window;
    return 0;
}
