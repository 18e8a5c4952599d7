// tallivorn-calc: shows a sheet of results in a new LibreOffice Calc document.
//
//   tallivorn-calc [--office PROGRAM] [--office-arg ARGUMENT]... [--timeout SECONDS] [SHEET-FILE]
//
// Reads the sheet stream from SHEET-FILE, or from standard input when it is absent or "-",
// starts (or reaches) the office, and makes the stream's calls on a new document. Prints one
// "." to standard output whenever the office has answered a step, so the caller sees it is
// alive. The exit code says how it went (CalcHelperExit.h); the reason goes to standard error.

#include "spreadsheet/CalcHelperExit.h"
#include "spreadsheet/CalcSpreadsheet.h"
#include "spreadsheet/OfficeConnection.h"
#include "spreadsheet/SheetStream.h"
#include "spreadsheet/Watchdog.h"

#include <com/sun/star/uno/Exception.hpp>
#include <com/sun/star/uno/RuntimeException.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

namespace {

void heartbeat()
{
    std::fputc('.', stdout);
    std::fflush(stdout);
}

// Every call into the office is watched: a hung office cannot hold the helper forever.
class WatchedSpreadsheet : public Spreadsheet
{
public:
    WatchedSpreadsheet(Spreadsheet &target, Watchdog &watchdog, std::chrono::milliseconds limit)
        : m_target(target)
        , m_watchdog(watchdog)
        , m_limit(limit)
    {
    }
    void show() override
    {
        WatchedCall watched(m_watchdog, m_limit, CalcHelperExit::OfficeStoppedAnswering);
        m_target.show();
        heartbeat();
    }
    void putRows(std::int64_t firstRow, const std::vector<SheetRow> &rows) override
    {
        WatchedCall watched(m_watchdog, m_limit, CalcHelperExit::OfficeStoppedAnswering);
        m_target.putRows(firstRow, rows);
        heartbeat();
    }
    void fitColumns(int columnCount) override
    {
        WatchedCall watched(m_watchdog, m_limit, CalcHelperExit::OfficeStoppedAnswering);
        m_target.fitColumns(columnCount);
        heartbeat();
    }
    void addSheet(const std::string &name) override
    {
        WatchedCall watched(m_watchdog, m_limit, CalcHelperExit::OfficeStoppedAnswering);
        m_target.addSheet(name);
        heartbeat();
    }

private:
    Spreadsheet &m_target;
    Watchdog &m_watchdog;
    std::chrono::milliseconds m_limit;
};

int usage()
{
    std::cerr << "usage: tallivorn-calc [--office PROGRAM] [--office-arg ARGUMENT]... "
                 "[--timeout SECONDS] [SHEET-FILE]\n";
    return CalcHelperExit::BadInput;
}

int fail(int exitCode, const std::string &reason)
{
    std::cerr << "tallivorn-calc: " << reason << '\n';
    return exitCode;
}

} // namespace

int main(int argc, char **argv)
{
    OfficeLaunch launch;
    std::string sheetFile = "-";
    bool haveFile = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--office" && hasValue) {
            launch.program = argv[++i];
        } else if (argument == "--office-arg" && hasValue) {
            launch.extraArguments.push_back(argv[++i]);
        } else if (argument == "--timeout" && hasValue) {
            const double seconds = std::atof(argv[++i]);
            if (seconds <= 0)
                return usage();
            launch.answerLimit = std::chrono::milliseconds(long(seconds * 1000));
        } else if (!haveFile && (argument == "-" || argument.rfind("--", 0) != 0)) {
            sheetFile = argument;
            haveFile = true;
        } else {
            return usage();
        }
    }

    std::ios::sync_with_stdio(false);
    std::ifstream file;
    if (sheetFile != "-") {
        file.open(sheetFile, std::ios::binary);
        if (!file)
            return fail(CalcHelperExit::BadInput, "cannot read " + sheetFile);
    }
    std::istream &in = sheetFile == "-" ? std::cin : file;
    if (const std::string error = ReadSheetStreamStart(in); !error.empty())
        return fail(CalcHelperExit::BadInput, error);

    OfficeConnection office;
    Watchdog watchdog([&office] { office.cut(); });
    try {
        office.open(launch, watchdog);
        heartbeat();
        std::unique_ptr<CalcSpreadsheet> document;
        {
            WatchedCall watched(watchdog, launch.answerLimit, CalcHelperExit::OfficeStoppedAnswering);
            document = std::make_unique<CalcSpreadsheet>(office.remoteContext());
        }
        heartbeat();
        WatchedSpreadsheet watchedDocument(*document, watchdog, launch.answerLimit);
        const std::string streamError = ReplaySheetRecords(in, watchedDocument);
        if (!streamError.empty())
            return fail(CalcHelperExit::BadInput, streamError);
        return CalcHelperExit::Done;
    } catch (const OfficeFailure &failure) {
        return fail(failure.exitCode(), failure.what());
    } catch (const css::uno::RuntimeException &e) {
        // A cut connection and an office that died both end a waiting call this way.
        if (watchdog.fired())
            return fail(CalcHelperExit::OfficeStoppedAnswering, "the office stopped answering");
        return fail(CalcHelperExit::OfficeLost,
                    "the connection to the office was lost: " + std::string(e.Message.toUtf8().getStr()));
    } catch (const css::uno::Exception &e) {
        return fail(CalcHelperExit::OfficeFailed, e.Message.toUtf8().getStr());
    }
}
