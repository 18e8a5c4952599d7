/*
 * Runs the export of ticked result rows. run refuses a second call or an empty table and stops at
 * the sheet row limit. It then tries the office route, which streams the results sheet and the
 * files sheet to a helper program while the helper starts the office. When that fails, it offers
 * to write an .xlsx file instead. m_running and m_busy are restored by a Scope however run ends,
 * and yield limits how often events are processed during long fills.
 */
#include "SpreadsheetExport.h"

#include "base/UserInteraction.h"
#include "counting/ResultTable.h"
#include "results/CalcHelperProcess.h"
#include "results/FilesSheet.h"
#include "results/SaveDestination.h"
#include "results/SheetFiller.h"
#include "results/XlsxWorkbook.h"
#include "spreadsheet/CalcHelperExit.h"
#include "spreadsheet/SheetStream.h"

#include <QCoreApplication>
#include <QFileInfo>

const QString SpreadsheetExport::WorkbookFilter = QStringLiteral("Excel Workbook (*.xlsx)");

namespace {

// The exit code of a program whose shared libraries cannot be found.
constexpr int LoaderFailure = 127;
// How long the helper may stay silent beyond its own limit before it is given up.
constexpr int HelperGraceSeconds = 15;

const QLatin1String NotShown(", so the results cannot be shown in a spreadsheet.");

// The checks run in this order. A helper that never started, or that exited 127, counts as no
// office whatever its outcome. Then come silence and crashes. Only a helper that finished normally
// reaches the switch on its exit codes.
QString HelperFailureMessage(const CalcHelperProcess::Result &result, int answerSeconds)
{
    using Outcome = CalcHelperProcess::Outcome;
    if (result.outcome == Outcome::NotStarted || result.exitCode == LoaderFailure)
        return QLatin1String("LibreOffice Calc is not installed") + NotShown;
    if (result.outcome == Outcome::Silent)
        return QLatin1String("LibreOffice did not answer within ") + QString::number(answerSeconds)
               + QLatin1String(" seconds") + NotShown;
    if (result.outcome == Outcome::Crashed)
        return QLatin1String("The connection to LibreOffice failed unexpectedly") + NotShown;
    switch (result.exitCode) {
    case CalcHelperExit::OfficeNotStarted:
        return QLatin1String("LibreOffice could not be started") + NotShown;
    case CalcHelperExit::OfficeNoAnswer:
        return QLatin1String("LibreOffice did not answer within ") + QString::number(answerSeconds)
               + QLatin1String(" seconds") + NotShown;
    case CalcHelperExit::OfficeEndedAtStart:
        return QLatin1String("LibreOffice ended before it answered") + NotShown;
    case CalcHelperExit::OfficeStoppedAnswering:
        return QLatin1String(
            "LibreOffice stopped answering while it was filling the sheet; the sheet may be incomplete.");
    case CalcHelperExit::OfficeLost:
        return QLatin1String("LibreOffice closed while it was filling the sheet; the sheet may be incomplete.");
    case CalcHelperExit::OfficeFailed:
        return QLatin1String("LibreOffice could not make a new spreadsheet") + NotShown;
    // Codes without a message of their own, BadInput among them, show their number.
    default:
        return QLatin1String("The results could not be handed to LibreOffice (error ")
               + QString::number(result.exitCode) + QLatin1String(").");
    }
}

// The busy pointer and the running flag are given back however an export ends.
class Scope
{
public:
    explicit Scope(std::function<void()> onEnd)
        : m_onEnd(std::move(onEnd))
    {
    }
    // Runs the end action on every way out of the enclosing scope, early return or exception.
    // Copies are deleted so the action cannot run twice.
    ~Scope() { m_onEnd(); }
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

private:
    std::function<void()> m_onEnd;
};

} // namespace

SpreadsheetExport::SpreadsheetExport(UserInteraction &interaction, std::function<void(bool)> setBusy, Settings settings)
    : m_interaction(interaction)
    , m_setBusy(std::move(setBusy))
    , m_settings(std::move(settings))
{
}

void SpreadsheetExport::run(const ResultTable &table, const std::vector<bool> &ticked, const FilesReport &files)
{
    // m_running is tested before anything is set. A call made while the window handles events
    // during a running export therefore returns without effect.
    if (m_running || table.rowCount() == 0)
        return;
    m_running = true;
    if (m_runningChanged)
        m_runningChanged();
    // From here every return, the row-limit warning included, clears busy and running and reports
    // the change.
    Scope running([this] {
        setBusy(false);
        m_running = false;
        if (m_runningChanged)
            m_runningChanged();
    });

    // Example: when the last ticked row is table row 1048575, the sheet needs 1048577 rows. That
    // is more than 1048576, so only the warning is shown.
    const std::int64_t rowsNeeded = SheetRowsNeeded(table, ticked);
    if (rowsNeeded > MaxSheetRows) {
        m_interaction.message(TooManyRowsMessage(rowsNeeded), {}, UserInteraction::Icon::Warning);
        return;
    }
    // Any failure, even a sheet left incomplete, leads to the offer of a workbook file.
    const QString failure = showInOffice(table, ticked, files);
    if (!failure.isEmpty())
        offerWorkbook(failure, table, ticked, files);
}

QString SpreadsheetExport::showInOffice(const ResultTable &table, const std::vector<bool> &ticked,
                                        const FilesReport &files)
{
    if (m_settings.officeProgram.isEmpty())
        return QLatin1String("LibreOffice Calc is not installed") + NotShown;

    // With the default settings the list is --office, the program, --timeout, 30, one --office-arg
    // pair per extra argument, and a final "-".
    QStringList arguments{QStringLiteral("--office"), m_settings.officeProgram, QStringLiteral("--timeout"),
                          QString::number(m_settings.answerSeconds)};
    for (const QString &argument : m_settings.officeArguments)
        arguments << QStringLiteral("--office-arg") << argument;
    arguments << QStringLiteral("-");

    setBusy(true);
    // An invalid timer makes the first yield process events at once.
    m_sinceYield.invalidate();
    // The helper starts the office while the sheet is still being made.
    CalcHelperProcess helper(m_settings.helperProgram, arguments);
    // The sheets are filled only when the helper started, and their bytes go to the helper as the
    // stream produces them. finish runs either way, and its result is what becomes the message.
    if (helper.started()) {
        SheetStreamWriter stream([&helper](std::string_view bytes) { helper.write(bytes); });
        FillSheet(table, ticked, stream, [this] { yield(); });
        FillFilesSheet(files, stream);
        stream.finish();
    }
    // The wait is the office's own limit plus 15 seconds, so with 30 answer seconds the helper is
    // given 45 before it counts as silent.
    const CalcHelperProcess::Result result =
        helper.finish(std::chrono::seconds(m_settings.answerSeconds + HelperGraceSeconds));
    setBusy(false);
    // Only a normal exit with code Done counts as success.
    if (result.outcome == CalcHelperProcess::Outcome::Finished && result.exitCode == CalcHelperExit::Done)
        return {};
    return HelperFailureMessage(result, m_settings.answerSeconds);
}

void SpreadsheetExport::offerWorkbook(const QString &reason, const ResultTable &table, const std::vector<bool> &ticked,
                                      const FilesReport &files)
{
    if (m_interaction.askYesNo(reason + QLatin1String("\r\r")
                               + QLatin1String("Do you want to save them as an Excel workbook file instead?")))
        saveWorkbook(table, ticked, files);
}

void SpreadsheetExport::saveWorkbook(const ResultTable &table, const std::vector<bool> &ticked,
                                     const FilesReport &files)
{
    // An empty path means the dialog or the overwrite question was declined, and nothing is
    // written.
    const QString path = AskSaveDestination(m_interaction, QStringLiteral("Save"), WorkbookFilter);
    if (path.isEmpty())
        return;
    setBusy(true);
    m_sinceYield.invalidate();
    const QString error = WriteXlsxWorkbook(table, ticked, path, files, [this] { yield(); });
    setBusy(false);
    if (error.isEmpty())
        m_interaction.message(QStringLiteral("Done."));
    else
        m_interaction.message(error, {}, UserInteraction::Icon::Warning);
}

void SpreadsheetExport::setBusy(bool busy)
{
    // Only changes reach the callback. When showInOffice or saveWorkbook has already cleared busy,
    // the Scope's final setBusy(false) signals nothing.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (m_setBusy)
        m_setBusy(busy);
}

// Calls within 30 ms of the last processing return at once. The timer restarts after
// processEvents, so time spent handling events is not counted.
void SpreadsheetExport::yield()
{
    // A few dozen times a second keeps the window alive; more would cost more than the rows.
    if (m_sinceYield.isValid() && m_sinceYield.elapsed() < 30)
        return;
    QCoreApplication::processEvents();
    m_sinceYield.start();
}
