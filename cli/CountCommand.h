#pragma once

#include "base/UserInteraction.h"
#include "cluster/PartialFormat.h"
#include "counting/ResultTable.h"
#include "counting/WordFilter.h"
#include "run/RunHost.h"

#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

class PartialRecorder;
class ConverterVersionQuery;
class ProgressLine;
class QIODevice;
class QSettings;
class QTemporaryDir;
class RunTexts;

// What the command line asks for: what is counted, and how it is read and printed.
struct CommandOptions
{
    CountOptions count;
    bool tsv = false;
    bool summary = false; // the per-file report instead of the word table
    QString password;
    QStringList files;
    // Each file's place in the whole list, from 1; empty: the files are the whole list.
    std::vector<std::int64_t> positions;
    // The number of converters; 0: one per processor this process may run on.
    int jobs = 0;
    // Which words the printed table shows; a partial keeps them all.
    WordFilter filter;
    // The printed table's columns after Count (--range, --per-million).
    OptionalColumns columns;
    // --contexts WORD: the contexts of the word are printed instead of the table.
    bool contexts = false;
    QString contextsWord;
    int contextWidth = 60;
    // --quiet: no progress line on a terminal.
    bool quiet = false;
};

// True once a signal asked the command (a run or a merge) to stop.
bool StopWasRequested();

// Runs one analysis for the command line: the listed files stand in for the window's file
// list, the options for its option controls; messages go to stderr and the table to stdout.
class CountCommand : public RunHost, public ResultsSink, public UserInteraction
{
public:
    CountCommand(CommandOptions options, std::FILE *out, std::FILE *err);
    ~CountCommand() override;

    // Writes the partial result to `device` (open for writing) instead of printing a table.
    // A header without poppler's version gets the converter's.
    void writePartialTo(QIODevice *device, const PartialHeader &header);

    // Returns the exit status: 0 with rows, 1 without. With a partial: 0 when it was
    // written, whatever the files held, 2 when it could not be written. 130 when stopped.
    int run();

    // Asks a running command to stop at its next chance (from a signal handler).
    static void requestStop();

    // RunHost
    UserInteraction &interaction() override { return *this; }
    ResultsSink &results() override { return *this; }
    int fileCount() const override { return int(m_options.files.size()); }
    QString fileAt(int row) const override;
    CountOptions countOptions() const override { return m_options.count; }
    bool promptForPasswords() const override { return !m_options.password.isEmpty(); }
    // Only for a table that shows them, or a partial, whose merge may.
    bool countsWordFiles() const override { return m_options.columns.files || m_recorder; }
    int converterCount() const override;
    void setProgress(int) override {}
    void conversionProgress(const ConversionProgress &progress) override;
    void setBusy(bool) override {}
    void yield() override {}
    bool stopRequested() const override;
    // One line per file on stderr, "tallivorn-count: FILE: REASON", as command-line tools do.
    void reportUnreadable(int row, const QString &path, const ConversionFailure &failure) override;
    // Without --summary, one warning line each for a file's pages without text and for its
    // unreadable pages; a partial keeps them either way.
    void reportPages(int row, const FileReport &report) override;
    void textCounted(int row, const Totals &totals) override;
    // A shard's partial is not the whole run: the merge says it, where one run would.
    void reportNothingFound() override;

    // ResultsSink
    void resetTable(const std::vector<ResultColumn> &columns) override;
    void appendRows(const QString &fileTag, std::vector<WordCount> &&rows) override;
    qsizetype rowCount() const override { return m_table.rowCount(); }
    void setTotals(const Totals &totals) override { m_totals = totals; }
    void setFilesReport(const FilesReport &report) override;
    void showResults() override {}
    bool keepsTexts() const override { return m_options.contexts; }
    void keepTexts(std::unique_ptr<RunTexts> texts) override;

    // UserInteraction: only messages and the password prompt are ever asked for here.
    void message(const QString &text, const QString &caption, Icon icon, const QString &details) override;
    bool askYesNo(const QString &, const QString &) override { return false; }
    QString inputText(const QString &caption, const QString &prompt, const QString &initialText) override;
    QStringList openFileNames(const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &) override { return {}; }
    QString existingDirectory(const QString &) override { return {}; }
    void setClipboardText(const QString &) override {}
    void openTarget(const QString &) override {}
    double randomUnit() override { return 0.5; }
    QSettings &settings() override;

private:
    std::int64_t positionOf(int row) const;
    int writePartial();
    void writeResults();
    void writeSummary();
    void writeTable();
    void writeMessage(const QString &line);

    CommandOptions m_options;
    std::FILE *m_out;
    std::FILE *m_err;
    ResultTable m_table;
    Totals m_totals;
    QIODevice *m_partial = nullptr;
    PartialHeader m_partialHeader;
    std::unique_ptr<PartialRecorder> m_recorder;
    std::unique_ptr<ConverterVersionQuery> m_popplerVersion;
    std::unique_ptr<ConverterVersionQuery> m_tesseractVersion;
    std::unique_ptr<ProgressLine> m_progress;
    FilesReport m_report;
    // Never the user's own store: the command line keeps no settings.
    std::unique_ptr<QTemporaryDir> m_settingsFolder;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<RunTexts> m_texts; // with --contexts
};
