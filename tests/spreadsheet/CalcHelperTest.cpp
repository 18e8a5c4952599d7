/*
 * Tests the Watchdog that guards blocking calls, and the calc helper program's refusal of bad
 * input. A WatchedCall arms the watchdog for its own scope; when the time runs out, the watchdog
 * calls the cut callback, and a call that is still blocked after that ends the process with the
 * given exit code.
 */
#include "spreadsheet/CalcHelperExit.h"
#include "spreadsheet/Watchdog.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(Watchdog, CuttingTheConnectionFreesTheCallAndCountsAsFired)
{
    std::atomic<bool> cut = false;
    Watchdog watchdog([&] { cut = true; });
    {
        // 20 ms is well inside 5 s, so leaving the scope disarms the watchdog without firing it.
        WatchedCall answered(watchdog, 5s, 9);
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_FALSE(watchdog.fired());
    {
        WatchedCall hung(watchdog, 50ms, 9);
        while (!cut) // a call that returns once the connection is cut
            std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(watchdog.fired());
}

TEST(WatchdogDeathTest, ACallThatStaysBlockedEndsTheProgramWithTheGivenCode)
{
    // The threadsafe style runs the test binary again for the death test instead of only forking,
    // as GoogleTest advises when threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Watchdog watchdog([] {});
            watchdog.arm(50ms, CalcHelperExit::OfficeStoppedAnswering);
            std::this_thread::sleep_for(60s);
        },
        ::testing::ExitedWithCode(CalcHelperExit::OfficeStoppedAnswering), "");
}

TEST(CalcHelper, RefusesBadUsageAndInputBeforeStartingAnOffice)
{
    const QString helper = qEnvironmentVariable("TALLIVORN_CALC_HELPER");
    // Each case is wrong in its own way: a zero timeout, an unknown option, and an office path
    // that does not exist.
    const QStringList cases[] = {{"--timeout", "0"}, {"--unknown"}, {"--office", "/no/such/office", "-"}};
    for (const QStringList &arguments : cases) {
        QProcess process;
        process.start(helper, arguments);
        process.write("this is no sheet stream");
        process.closeWriteChannel();
        // The helper gets garbage on stdin and must answer within 10 s, with BadInput for all
        // three cases.
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), CalcHelperExit::BadInput) << arguments.join(' ').toStdString();
    }
}

} // namespace
