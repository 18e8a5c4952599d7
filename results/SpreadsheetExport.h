#pragma once

#include "report/FilesReport.h"
#include "results/CalcHelperProcess.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class ResultTable;
class UserInteraction;

// Where the export finds its programs, and how long it waits for the office.
struct SpreadsheetExportSettings
{
    QString helperProgram = CalcHelperPath();
    QString officeProgram = OfficeProgramPath(); // "" where no office is installed
    QStringList officeArguments;                 // tests: --headless, a private profile
    int answerSeconds = 30;                      // how long the office may take to start and to answer one step
};

// Shows the ticked results in a new LibreOffice Calc sheet through the helper program, and
// where no office is installed or it fails, offers to save the same sheet as an .xlsx file.
// Every failure ends in a message; the window keeps handling its events meanwhile.
class SpreadsheetExport
{
public:
    using Settings = SpreadsheetExportSettings;

    // setBusy(true) and setBusy(false) enclose the time the export works on its own.
    explicit SpreadsheetExport(UserInteraction &interaction, std::function<void(bool busy)> setBusy = {},
                               Settings settings = Settings());

    // The "Save Results As Excel File" command: the table's headers and ticked rows (ticked[r]
    // for table row r; missing entries count as unticked) into a new sheet, and the per-file
    // report into a second sheet "Files". A table without rows does nothing; a second call
    // while one is running is refused.
    void run(const ResultTable &table, const std::vector<bool> &ticked, const FilesReport &files);
    bool isRunning() const { return m_running; }
    // Called when an export begins and when it has ended (to disable Back meanwhile).
    void setRunningChanged(std::function<void()> runningChanged) { m_runningChanged = std::move(runningChanged); }

    static const QString WorkbookFilter;

private:
    // The .xlsx route: the save dialog, the overwrite question, the file.
    void saveWorkbook(const ResultTable &table, const std::vector<bool> &ticked, const FilesReport &files);

    // "" when the sheet is in the office, else why it is not.
    QString showInOffice(const ResultTable &table, const std::vector<bool> &ticked, const FilesReport &files);
    void offerWorkbook(const QString &reason, const ResultTable &table, const std::vector<bool> &ticked,
                       const FilesReport &files);
    void setBusy(bool busy);
    void yield();

    UserInteraction &m_interaction;
    std::function<void(bool)> m_setBusy;
    Settings m_settings;
    std::function<void()> m_runningChanged;
    bool m_running = false;
    bool m_busy = false;
    QElapsedTimer m_sinceYield;
};
