// Exports a results table of ROWS ticked rows (per-file layout, 100 files) the way the results
// window does, and prints how long it took.
//   export_sheet xlsx ROWS OUT.xlsx       the .xlsx workbook
//   export_sheet calc ROWS [OFFICE-ARG]...  a new Calc document, through the office helper
#include "ScriptedInteraction.h"
#include "counting/ResultTable.h"
#include "results/SpreadsheetExport.h"
#include "results/XlsxWorkbook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

ResultTable MakeTable(qsizetype rows)
{
    ResultTable table;
    table.reset({{"Filename", 5000}, {"Words", 1500}, {"Count", 1000}});
    const qsizetype perFile = (rows + 99) / 100;
    for (qsizetype first = 0; first < rows; first += perFile) {
        std::vector<WordCount> words;
        for (qsizetype r = first; r < std::min(rows, first + perFile); ++r)
            words.push_back(
                {"word" + std::string(1, char('a' + r % 26)) + std::to_string(r), std::uint64_t(r % 5000 + 1)});
        table.appendRows(QStringLiteral("/home/user/Documents/reports/report-%1.pdf").arg(first / perFile),
                         std::move(words));
    }
    return table;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3 || (arguments[1] != "xlsx" && arguments[1] != "calc")
        || (arguments[1] == "xlsx" && arguments.size() != 4)) {
        std::fprintf(stderr, "usage: export_sheet xlsx ROWS OUT.xlsx | export_sheet calc ROWS [OFFICE-ARG]...\n");
        return 2;
    }
    const qsizetype rows = arguments[2].toLongLong();
    const ResultTable table = MakeTable(rows);
    const std::vector<bool> ticked(size_t(rows), true);

    QElapsedTimer clock;
    clock.start();
    bool failed = false;
    if (arguments[1] == "xlsx") {
        const QString error = WriteXlsxWorkbook(table, ticked, arguments[3], FilesReport());
        failed = !error.isEmpty();
        if (failed)
            std::fprintf(stderr, "%s\n", qPrintable(error));
    } else {
        // Every message is a failure (a Calc export that works shows none); questions get No.
        const QTemporaryDir settingsFolder;
        ScriptedInteraction interaction(settingsFolder.filePath(QStringLiteral("export_sheet.ini")));
        SpreadsheetExport::Settings settings;
        settings.officeArguments = arguments.mid(3);
        settings.answerSeconds = 120;
        SpreadsheetExport(interaction, {}, settings).run(table, ticked, FilesReport());
        for (const ScriptedInteraction::Prompt &prompt : interaction.prompts())
            std::fprintf(stderr, "%s\n%s\n", qPrintable(prompt.text), qPrintable(prompt.details));
        failed = !interaction.prompts().isEmpty();
    }
    std::printf("%s, %lld rows: %.2f s\n", qPrintable(arguments[1]), static_cast<long long>(rows),
                double(clock.elapsed()) / 1000);
    return failed ? 1 : 0;
}
