#pragma once

#include "conversion/ConversionFailure.h"
#include "counting/CountOptions.h"
#include "counting/Totals.h"
#include "report/FilesReport.h"
#include "run/ResultsSink.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class UserInteraction;

// How far a run's conversions have come.
struct ConversionProgress
{
    double filesDone = 0; // finished files, and the share done of those at work when known
    int files = 0;
    std::int64_t pagesDone = 0;
};

// The window that an analysis run works for. The run reads the file list and the options
// through it at the moment it needs them, and shows everything through it.
class RunHost
{
public:
    virtual ~RunHost() = default;

    virtual UserInteraction &interaction() = 0;
    virtual ResultsSink &results() = 0;

    // The file list, read by position. fileAt throws RunFailure for a row that is gone.
    virtual int fileCount() const = 0;
    virtual QString fileAt(int row) const = 0;

    // What a count is, as the option controls say it at this moment.
    virtual CountOptions countOptions() const = 0;
    virtual bool promptForPasswords() const = 0; // the password box holds exactly 1
    // Whether the combined table learns in how many files each word occurs (its "Files"
    // column), which costs a tally per file.
    virtual bool countsWordFiles() const { return true; }

    virtual void setProgress(int percent) = 0;
    // Told at each step of the conversions; the command line shows it on a terminal.
    virtual void conversionProgress(const ConversionProgress &) {}
    virtual void setBusy(bool busy) = 0;

    // Lets the window handle its pending events (the host decides how often that is worth it).
    virtual void yield() = 0;
    // True once the program is closing: the run stops at its next yield.
    virtual bool stopRequested() const = 0;

    // How many converters work side by side: by default one per processor this process may
    // run on.
    virtual int converterCount() const;

    // The file at `row` gave no text. The window shows "This file could not be read: ..."
    // with the reason as the message's details.
    virtual void reportUnreadable(int row, const QString &path, const ConversionFailure &failure);
    // The file at `row` has been counted: its row of the report, with its pages without text
    // (like scans without a text layer) and its unreadable ones. The command line warns of
    // them; the window shows them in its report instead.
    virtual void reportPages(int row, const FileReport &report);
    // The text of the file at `row` was counted, with the space the run appends to it; its
    // words follow in the results (in per-file mode, as the next rows appended).
    virtual void textCounted(int row, const Totals &totals);
    // The run ends without a row: "No text was found in PDF(s)."
    virtual void reportNothingFound();
};
