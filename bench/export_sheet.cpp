// Exports a results table of ROWS ticked rows (per-file layout, 100 files) the way the results
// window does, and prints how long it took.
//   export_sheet xlsx ROWS OUT.xlsx       the .xlsx workbook
//   export_sheet calc ROWS [OFFICE-ARG]...  a new Calc document, through the office helper
#include "ResultTable.h"
#include "SpreadsheetExport.h"
#include "UserInteraction.h"
#include "XlsxWorkbook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>

#include <cstdio>
#include <cstdlib>

namespace {

// Reports every message; answers no question.
class PrintingInteraction : public UserInteraction
{
public:
    void message(const QString &text, const QString &, Icon, const QString &details) override
    {
        report(details.isEmpty() ? text : text + QLatin1String("\n") + details);
    }
    bool askYesNo(const QString &text, const QString &) override
    {
        report(text);
        return false;
    }
    QString inputText(const QString &, const QString &, const QString &) override { return {}; }
    QStringList openFileNames(const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &) override { return {}; }
    QString existingDirectory(const QString &) override { return {}; }
    void setClipboardText(const QString &) override {}
    void openTarget(const QString &) override {}
    double randomUnit() override { return 0.5; }
    QSettings &settings() override { return m_settings; }

    bool failed = false;

private:
    void report(const QString &text)
    {
        failed = true;
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    QSettings m_settings{QSettings::IniFormat, QSettings::UserScope, "export_sheet"};
};

ResultTable MakeTable(qsizetype rows)
{
    ResultTable table;
    table.reset({{"Filename", 5000}, {"Words", 1500}, {"Count", 1000}});
    const qsizetype perFile = (rows + 99) / 100;
    for (qsizetype first = 0; first < rows; first += perFile) {
        std::vector<WordCount> words;
        for (qsizetype r = first; r < std::min(rows, first + perFile); ++r)
            words.push_back({"word" + std::string(1, char('a' + r % 26)) + std::to_string(r), std::uint64_t(r % 5000 + 1)});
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
        const QString error = WriteXlsxWorkbook(table, ticked, arguments[3]);
        failed = !error.isEmpty();
        if (failed)
            std::fprintf(stderr, "%s\n", qPrintable(error));
    } else {
        PrintingInteraction interaction;
        SpreadsheetExport::Settings settings;
        settings.officeArguments = arguments.mid(3);
        settings.answerSeconds = 120;
        SpreadsheetExport(interaction, {}, settings).run(table, ticked);
        failed = interaction.failed;
    }
    std::printf("%s, %lld rows: %.2f s\n", qPrintable(arguments[1]), static_cast<long long>(rows),
                double(clock.elapsed()) / 1000);
    return failed ? 1 : 0;
}
