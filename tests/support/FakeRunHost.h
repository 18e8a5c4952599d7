/*
 * Implements RunHost and ResultsSink in one object for run tests. The run reads the file list and
 * option flags from public fields, and each call it makes back is recorded in public fields that
 * the test then inspects. Answers and message texts go through the ScriptedInteraction ui, whose
 * settings file lives in a temporary folder of its own. results() returns the object itself, so
 * the table, totals and reports the run writes land in these same fields.
 */
#pragma once

#include "ScriptedInteraction.h"
#include "base/RunFailure.h"
#include "counting/ResultTable.h"
#include "run/RunHost.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>

// A window stand-in for analysis runs: a file list and option states to read, and a record
// of everything the run showed; the user's answers come from a scripted interaction.
class FakeRunHost : public RunHost, public ResultsSink
{
public:
    QStringList files;
    bool option1 = true;
    bool option2 = false;
    bool check1 = false;
    bool check3 = true;
    InputKind input = InputKind::Pdf;
    std::optional<int> missingRow; // reading this row fails, as if it had been removed
    std::function<void()> onYield;

    std::vector<int> progress;
    std::vector<bool> busy;
    int yields = 0;
    bool stop = false;
    int resets = 0;
    bool shown = false;
    ResultTable table;
    Totals totals;
    FilesReport report;
    std::vector<FileReport> pageReports; // as reportPages told them, in order

    // Declared before ui, so the folder already exists when ui's initializer asks it for the
    // settings path; swapping the two would hand ui a path from an unconstructed folder.
    QTemporaryDir settingsFolder;
    ScriptedInteraction ui{settingsFolder.filePath("settings.ini")};

    QStringList messages() const { return ui.messageTexts(); }
    // message must be a valid index into the messages shown so far, because at() has no fallback.
    QString caption(int message) const { return ui.prompts(ScriptedInteraction::Kind::Message).at(message).caption; }
    // The input boxes shown, as "caption|prompt".
    QStringList prompts() const
    {
        QStringList shown;
        for (const auto &prompt : ui.prompts(ScriptedInteraction::Kind::Input))
            shown << prompt.caption + "|" + prompt.text;
        return shown;
    }

    UserInteraction &interaction() override { return ui; }
    ResultsSink &results() override { return *this; }
    int fileCount() const override { return int(files.size()); }
    QString fileAt(int row) const override
    {
        // An empty missingRow compares unequal to any row, so then only rows at or past the end
        // throw.
        if (missingRow == row || row >= files.size())
            throw RunFailure("Invalid procedure call or argument");
        return files.at(row);
    }
    CountOptions countOptions() const override
    {
        CountOptions options;
        // option1 wins over option2, and with both false the layout is Neither.
        options.layout = option1   ? CountOptions::Layout::Combined
                         : option2 ? CountOptions::Layout::PerFile
                                   : CountOptions::Layout::Neither;
        options.ignoreCase = check3;
        options.input = input;
        return options;
    }
    bool promptForPasswords() const override { return check1; }
    void setProgress(int percent) override { progress.push_back(percent); }
    void setBusy(bool on) override
    {
        // Only changes are recorded: setBusy(true) twice and then setBusy(false) gives {true,
        // false}.
        if (busy.empty() || busy.back() != on)
            busy.push_back(on);
    }
    void yield() override
    {
        ++yields;
        // onYield lets a test act in the middle of a run, for example by setting stop.
        if (onYield)
            onYield();
    }
    bool stopRequested() const override { return stop; }

    void resetTable(const std::vector<ResultColumn> &columns) override
    {
        ++resets;
        table.reset(columns);
    }
    void appendRows(const QString &tag, std::vector<WordCount> &&rows) override
    {
        table.appendRows(tag, std::move(rows));
    }
    qsizetype rowCount() const override { return table.rowCount(); }
    void setTotals(const Totals &t) override { totals = t; }
    void setFilesReport(const FilesReport &r) override { report = r; }
    // The file index is ignored; only the rows are kept, in call order.
    void reportPages(int, const FileReport &row) override { pageReports.push_back(row); }
    void showResults() override { shown = true; }

    // The table as "cell|cell|cell" lines.
    QStringList tableLines() const
    {
        QStringList lines;
        for (qsizetype r = 0; r < table.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < int(table.columns().size()); ++c)
                cells << table.cell(r, c);
            lines << cells.join('|');
        }
        return lines;
    }
};
