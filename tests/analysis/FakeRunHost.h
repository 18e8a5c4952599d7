/*
 * Stands in for the window during analysis runs: one object serves as run host, results sink and
 * user interaction, and interaction() and results() each return the object itself. A test sets the
 * input fields before a run: files, the four option flags, the password answers, missingRow and
 * onYield. Afterwards it reads the recording fields: messages, progress, busy, table, totals and
 * shown. Password answers are consumed front to back. The table holds whatever resetTable and
 * appendRows last built, so tableLines() gives the run's final rows.
 */
#pragma once

#include "ResultTable.h"
#include "RunFailure.h"
#include "RunHost.h"
#include "UserInteraction.h"

#include <QSettings>
#include <QStringList>

#include <functional>
#include <optional>

// A window stand-in for analysis runs: a file list and option states to read, answers to
// the password prompt, and a record of everything the run showed.
class FakeRunHost : public RunHost, public ResultsSink, public UserInteraction
{
public:
    QStringList files;
    bool option1 = true;
    bool option2 = false;
    bool check1 = false;
    bool check3 = true;
    QStringList passwords;            // answers to the password prompts, in order
    std::optional<int> missingRow;    // reading this row fails, as if it had been removed
    // Called on every yield(), after the yield count goes up, so a test can set stop or change
    // inputs partway through a run.
    std::function<void()> onYield;

    // Each message() adds one entry to messages and one to captions, so the two lists stay
    // index-aligned; prompts get one "caption|prompt" entry per inputText call.
    QStringList messages, captions, prompts;
    std::vector<int> progress;
    // Records only changes of state: calls of true, true, false leave {true, false}.
    std::vector<bool> busy;
    int yields = 0;
    bool stop = false;
    int resets = 0;
    bool shown = false;
    ResultTable table;
    RunTotals totals;

    UserInteraction &interaction() override { return *this; }
    ResultsSink &results() override { return *this; }
    int fileCount() const override { return int(files.size()); }
    QString fileAt(int row) const override
    {
        // Throws RunFailure, as a vanished file would, for the chosen row and for any row at or
        // past the end of the list; an empty missingRow matches no row.
        if (missingRow == row || row >= files.size())
            throw RunFailure("Invalid procedure call or argument");
        return files.at(row);
    }
    bool combinedMode() const override { return option1; }
    bool perFileMode() const override { return option2; }
    bool promptForPasswords() const override { return check1; }
    bool ignoreCase() const override { return check3; }
    void setProgress(int percent) override { progress.push_back(percent); }
    void setBusy(bool on) override
    {
        if (busy.empty() || busy.back() != on)
            busy.push_back(on);
    }
    void yield() override
    {
        ++yields;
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
    void setTotals(const RunTotals &t) override { totals = t; }
    void showResults() override { shown = true; }

    void message(const QString &text, const QString &caption = {}, Icon = Icon::None) override
    {
        messages << text;
        captions << caption;
    }
    // Always answers no, so a run that asks a yes/no question takes its negative branch.
    bool askYesNo(const QString &, const QString &) override { return false; }
    QString inputText(const QString &caption, const QString &prompt, const QString &) override
    {
        prompts << caption + "|" + prompt;
        // Once the queued answers run out, every further prompt gets a null QString.
        return passwords.isEmpty() ? QString() : passwords.takeFirst();
    }
    QStringList openFileNames(const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &) override { return {}; }
    QString existingDirectory(const QString &) override { return {}; }
    void setClipboardText(const QString &) override {}
    void openTarget(const QString &) override {}
    // Fixed at 0 so anything drawn from it is repeatable.
    double randomUnit() override { return 0; }
    QSettings &settings() override { return m_settings; }

    // The table as "cell|cell|cell" lines.
    QStringList tableLines() const
    {
        // Reads every row and column through cell(), so the lines show the formatted cell text,
        // optional columns included.
        QStringList lines;
        for (qsizetype r = 0; r < table.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < int(table.columns().size()); ++c)
                cells << table.cell(r, c);
            lines << cells.join('|');
        }
        return lines;
    }

private:
    // An INI file in the user scope under its own application name, so tests do not read or write
    // the main program's stored settings.
    QSettings m_settings{QSettings::IniFormat, QSettings::UserScope, "TallivornTests"};
};
