#pragma once

#include "ResultTable.h"
#include "RunHost.h"
#include "UserInteraction.h"

#include <QStringList>

#include <cstdio>
#include <memory>

class QSettings;
class QTemporaryDir;

struct CountOptions
{
    bool perFile = false;
    bool matchCase = false;
    bool textInput = false;
    bool tsv = false;
    bool summary = false; // the per-file report instead of the word table
    QString password;
    QStringList files;
};

// Runs one analysis for the command line: the listed files stand in for the window's file
// list, the options for its option controls; messages go to stderr and the table to stdout.
class CountCommand : public RunHost, public ResultsSink, public UserInteraction
{
public:
    CountCommand(CountOptions options, std::FILE *out, std::FILE *err);
    ~CountCommand() override;

    // Returns the exit status: 0 with rows, 1 without.
    int run();

    // Asks a running command to stop at its next chance (from a signal handler).
    static void requestStop();

    // RunHost
    UserInteraction &interaction() override { return *this; }
    ResultsSink &results() override { return *this; }
    int fileCount() const override { return int(m_options.files.size()); }
    QString fileAt(int row) const override;
    bool combinedMode() const override { return !m_options.perFile; }
    bool perFileMode() const override { return m_options.perFile; }
    bool promptForPasswords() const override { return !m_options.password.isEmpty(); }
    bool ignoreCase() const override { return !m_options.matchCase; }
    void setProgress(int) override {}
    void setBusy(bool) override {}
    void yield() override {}
    bool stopRequested() const override;
    // One line per file on stderr, "tallivorn-count: FILE: REASON", as command-line tools do.
    void reportUnreadable(const QString &path, const ConversionFailure &failure) override;
    // Without --summary, one warning line each for a file's pages without text and for its
    // unreadable pages.
    void reportPages(const FileReport &row) override;

    // ResultsSink
    void resetTable(const std::vector<ResultColumn> &columns) override;
    void appendRows(const QString &fileTag, std::vector<WordCount> &&rows) override;
    qsizetype rowCount() const override { return m_table.rowCount(); }
    void setTotals(const RunTotals &totals) override { m_totals = totals; }
    void setFilesReport(const FilesReport &report) override { m_report = report; }
    void showResults() override {}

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
    void writeResults();
    void writeSummary();
    void writeMessage(const QString &line);
    void write(const QByteArray &bytes);

    CountOptions m_options;
    std::FILE *m_out;
    std::FILE *m_err;
    ResultTable m_table;
    RunTotals m_totals;
    FilesReport m_report;
    // Never the user's own store: the command line keeps no settings.
    std::unique_ptr<QTemporaryDir> m_settingsFolder;
    std::unique_ptr<QSettings> m_settings;
};
