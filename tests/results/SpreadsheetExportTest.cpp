/*
 * Checks the spreadsheet export of the results. When the office program is missing, fails to
 * start, exits early or hangs, the user is offered an .xlsx workbook instead, then asked for a
 * file name and, for an existing file, whether to replace it. ScriptedInteraction hands out queued
 * answers and records each prompt and message, and the busy callback counts how often it is
 * switched. The office program is played by a shell script written into a temporary folder.
 */
#include "ResultsTables.h"
#include "ScriptedInteraction.h"
#include "results/SpreadsheetExport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

namespace {

using Kind = ScriptedInteraction::Kind;

// Every failure message ends with this question, after two carriage returns.
const QString Offer = "\r\rDo you want to save them as an Excel workbook file instead?";

class SpreadsheetExportTest : public ::testing::Test
{
protected:
    // An office program that is only a shell script.
    QString standInOffice(const QByteArray &body)
    {
        // The script is written into the temporary folder and made executable for its owner only.
        QString path = dir.filePath("soffice");
        QFile script(path);
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\n" + body + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    SpreadsheetExport::Settings settings(const QString &office)
    {
        SpreadsheetExport::Settings s;
        s.officeProgram = office;
        // A two-second answer limit keeps the hung-office case short.
        s.answerSeconds = 2;
        return s;
    }

    QTemporaryDir dir;
    ScriptedInteraction ui{dir.filePath("settings.ini")};
    int busyChanges = 0;
    std::function<void(bool)> countBusy = [this](bool) { ++busyChanges; };
    const ResultTable table = FivePerFileRows();
};

TEST_F(SpreadsheetExportTest, WithoutAnOfficeTheWorkbookIsOfferedAndWritten)
{
    // The tests' environment names no office, so no window test ever starts one.
    SpreadsheetExport exporter(ui, countBusy);
    const QString path = dir.filePath("results.xlsx");
    ui.queueYesNo(true);
    ui.queueSaveFileName(path);
    exporter.run(table, RowsTwoAndFiveTicked, FilesReport());

    ASSERT_EQ(ui.prompts().size(), 3);
    EXPECT_EQ(ui.prompts()[0].kind, Kind::Question);
    EXPECT_EQ(ui.prompts()[0].text,
              "LibreOffice Calc is not installed, so the results cannot be shown in a spreadsheet." + Offer);
    EXPECT_EQ(ui.prompts()[1].kind, Kind::SaveFile);
    EXPECT_EQ(ui.prompts()[1].text, "Save");
    EXPECT_EQ(ui.prompts()[1].caption, "Excel Workbook (*.xlsx)");
    EXPECT_EQ(ui.messageTexts(), QStringList{"Done."});
    EXPECT_TRUE(QFile::exists(path));
    // Busy is switched twice in one run, on at its start and off at its end.
    EXPECT_EQ(busyChanges, 2);
    EXPECT_FALSE(exporter.isRunning());
}

TEST_F(SpreadsheetExportTest, AnExistingFileIsReplacedOnlyAfterYes)
{
    const QString path = dir.filePath("old.xlsx");
    QFile old(path);
    old.open(QIODevice::WriteOnly);
    old.write("old");
    old.close();
    SpreadsheetExport exporter(ui, countBusy, settings(""));
    for (bool replace : {false, true}) {
        ui.clearRecords();
        ui.queueYesNo(true);
        ui.queueSaveFileName(path);
        // This third answer is for the overwrite question. The old file holds three bytes, so a
        // size of 3 means it was left untouched.
        ui.queueYesNo(replace);
        exporter.run(table, RowsTwoAndFiveTicked, FilesReport());
        const auto questions = ui.prompts(Kind::Question);
        ASSERT_EQ(questions.size(), 2);
        EXPECT_EQ(questions[1].text, "Are you sure you wish to overwrite " + path + " ?");
        EXPECT_EQ(QFileInfo(path).size() == 3, !replace);
        EXPECT_EQ(ui.messageTexts(), replace ? QStringList{"Done."} : QStringList{});
    }
    // Declining the offer, or the dialog, leaves everything as it was.
    ui.clearRecords();
    exporter.run(table, RowsTwoAndFiveTicked, FilesReport());
    EXPECT_EQ(ui.prompts().size(), 1);
}

TEST_F(SpreadsheetExportTest, OfficesThatFailGiveTheirOwnMessage)
{
    struct Case
    {
        QString office;
        QString helper;
        QString text;
    };
    // A path that does not exist fails to start, a script exiting with code 3 ends before
    // answering, and a missing helper program is reported as if no office were installed.
    const Case cases[] = {
        {dir.filePath("no-such-office"),
         {},
         "LibreOffice could not be started, so the results cannot be shown in a spreadsheet."},
        {standInOffice("exit 3"),
         {},
         "LibreOffice ended before it answered, so the results cannot be shown in a spreadsheet."},
        {"soffice", dir.filePath("no-such-helper"),
         "LibreOffice Calc is not installed, so the results cannot be shown in a spreadsheet."},
    };
    for (const Case &c : cases) {
        ui.clearRecords();
        SpreadsheetExport::Settings s = settings(c.office);
        if (!c.helper.isEmpty())
            s.helperProgram = c.helper;
        SpreadsheetExport(ui, {}, s).run(table, RowsTwoAndFiveTicked, FilesReport());
        // value(0) yields an empty prompt instead of failing when no question was asked.
        EXPECT_EQ(ui.prompts(Kind::Question).value(0).text, c.text + Offer);
    }
}

TEST_F(SpreadsheetExportTest, AHungOfficeIsGivenUpInTimeWhileTheWindowLivesOn)
{
    const QString pidFile = dir.filePath("office.pid");
    SpreadsheetExport exporter(
        ui, countBusy, settings(standInOffice("echo $$ > '" + QFile::encodeName(pidFile) + "'\nexec sleep 600")));
    int ticks = 0;
    QTimer window;
    // A 20 ms timer stands in for the window: it only ticks if the wait keeps events flowing, and
    // each tick tries a second export.
    QObject::connect(&window, &QTimer::timeout, [&] {
        ++ticks;
        exporter.run(table, RowsTwoAndFiveTicked, FilesReport()); // a second export meanwhile is refused
    });
    window.start(20);
    QElapsedTimer clock;
    clock.start();
    exporter.run(table, RowsTwoAndFiveTicked, FilesReport());

    // Far below the 600 seconds the script would sleep.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_GT(ticks, 0); // the window's events went on during the wait
    // The refused exports add no prompt, so the one question comes from the first run.
    EXPECT_EQ(ui.prompts().size(), 1);
    EXPECT_EQ(ui.prompts()[0].text,
              "LibreOffice did not answer within 2 seconds, so the results cannot be shown in a spreadsheet." + Offer);
    // The stand-in was killed, not left behind.
    QFile pid(pidFile);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    const pid_t office = pid_t(pid.readAll().trimmed().toInt());
    ASSERT_GT(office, 0);
    // Signal 0 only tests whether the process exists, and ESRCH means it is gone.
    EXPECT_TRUE(::kill(office, 0) != 0 && errno == ESRCH) << "the office " << office << " still runs";
}

} // namespace
