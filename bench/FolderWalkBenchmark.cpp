// Adding a large folder tree to the file list: 100,000 files in 10,000 folders (100 folders
// of 99 subfolders each, ten files in every one), listed into the main window's file list
// model with its view on screen and the window's events let through as the program does.
//   folder_walk_benchmark [--benchmark options]
#include "filelist/FileListView.h"
#include "filelist/FolderWalk.h"
#include "filelist/TextListModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int TopFolders = 100;
constexpr int SubFolders = 99;
constexpr int FilesEach = 10;

const QString &tree()
{
    static QTemporaryDir folder;
    static const bool made = [] {
        const auto makeFiles = [](const QString &dir) {
            for (int f = 0; f < FilesEach; ++f) {
                QFile file(dir + QStringLiteral("/report-%1.pdf").arg(f));
                if (!file.open(QIODevice::WriteOnly))
                    return false;
            }
            return true;
        };
        for (int t = 0; t < TopFolders; ++t) {
            const QString top = folder.path() + QStringLiteral("/dept-%1").arg(t);
            if (!QDir().mkpath(top) || !makeFiles(top))
                return false;
            for (int s = 0; s < SubFolders; ++s) {
                const QString sub = top + QStringLiteral("/case-%1").arg(s);
                if (!QDir().mkpath(sub) || !makeFiles(sub))
                    return false;
            }
        }
        return true;
    }();
    static const QString path = made ? folder.path() : QString();
    return path;
}

void AddTreeToFileList(benchmark::State &state)
{
    if (tree().isEmpty()) {
        state.SkipWithError("cannot make the folder tree");
        return;
    }
    std::size_t rows = 0;
    for (auto _ : state) {
        TextListModel model(QStringLiteral("PDF Files"));
        FileListView view;
        view.setModel(&model);
        view.resize(640, 400);
        view.show();
        QCoreApplication::processEvents();
        FolderWalk walk([&model](const QStringList &added) { model.append(added); },
                        [] {
                            QCoreApplication::processEvents();
                            return true;
                        });
        walk.addFolder(tree(), QStringLiteral("*.pdf"));
        QCoreApplication::processEvents();
        rows = std::size_t(model.count());
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(AddTreeToFileList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3);

// The walk and the listing alone, without a model or a window.
void WalkTreeOnly(benchmark::State &state)
{
    if (tree().isEmpty()) {
        state.SkipWithError("cannot make the folder tree");
        return;
    }
    for (auto _ : state) {
        QStringList folders{tree() + QLatin1Char('/')};
        CollectSubFolders(folders, true);
        qsizetype files = 0;
        const FilePattern pattern(QStringLiteral("*.pdf"));
        for (const QString &folder : std::as_const(folders))
            files += ListFiles(folder, pattern).size();
        benchmark::DoNotOptimize(files);
    }
}
BENCHMARK(WalkTreeOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3);

} // namespace
