// The progress line on a pseudo-terminal, with a clock the test moves: what it says, how often
// it is drawn, that it is cleared, and that a pipe gets nothing; then tallivorn-count itself
// with its standard error on a terminal.

#include "CountProcess.h"
#include "TestPdf.h"
#include "cli/ProgressLine.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace {

// A pseudo-terminal: the program writes to `terminal`, the test reads what arrived.
struct PseudoTerminal
{
    PseudoTerminal()
    {
        EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        fcntl(master, F_SETFL, O_NONBLOCK);
        terminal = fdopen(slave, "w");
    }
    ~PseudoTerminal()
    {
        std::fclose(terminal);
        close(master);
    }
    QByteArray arrived() const
    {
        QByteArray bytes;
        char buffer[4096];
        for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, n);
        return bytes;
    }

    int master = -1;
    int slave = -1;
    std::FILE *terminal = nullptr;
};

TEST(ProgressLineTest, SaysWhatIsDoneAndWhatIsLeft)
{
    const struct
    {
        ConversionProgress progress;
        double seconds;
        const char *text;
    } cases[] = {
        {{0, 12, 0}, 0, "0 of 12 files, 0 pages"},
        {{0.5, 12, 1}, 0.5, "0 of 12 files, 1 page"},           // no pace before a second
        {{0, 12, 0}, 4, "0 of 12 files, 0 pages, 0.0 pages/s"}, // nothing done, no time left
        {{3, 12, 41}, 22.5, "3 of 12 files, 41 pages, 1.8 pages/s, 1:08 left"},
        {{2.999999999, 4, 7}, 10, "3 of 4 files, 7 pages, 0.7 pages/s, 3 s left"},
        {{0.25, 1, 30}, 3600, "0 of 1 files, 30 pages, 0.0 pages/s, 3:00:00 left"},
        {{12, 12, 500}, 100, "12 of 12 files, 500 pages, 5.0 pages/s"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProgressText(c.progress, c.seconds).toStdString(), c.text);
}

TEST(ProgressLineTest, IsRewrittenInPlaceAtMostEveryFifthOfASecondAndCleared)
{
    PseudoTerminal pty;
    double now = 100;
    {
        ProgressLine line(pty.terminal, [&] { return now; });
        ASSERT_TRUE(line.isShown());
        line.update({0, 2, 0});
        now += 0.1;
        line.update({0.5, 2, 3}); // too soon after the last
        now += 0.15;
        line.update({0.5, 2, 4});
        line.clear();
        line.clear(); // once is enough
        now += 0.01;
        line.update({1, 2, 5});
        now += 1;
        line.update({2, 2, 9}); // the last is drawn however soon
    }
    EXPECT_EQ(pty.arrived().toStdString(),
              "\r\x1b[K0 of 2 files, 0 pages"
              "\r\x1b[K0 of 2 files, 4 pages"
              "\r\x1b[K"
              "\r\x1b[K1 of 2 files, 5 pages"
              "\r\x1b[K2 of 2 files, 9 pages, 7.1 pages/s"
              "\r\x1b[K");
}

TEST(ProgressLineTest, APipeGetsNothing)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::FILE *writing = fdopen(ends[1], "w");
    {
        ProgressLine line(writing, [] { return 5.0; });
        EXPECT_FALSE(line.isShown());
        line.update({1, 1, 3});
    }
    std::fclose(writing);
    char byte;
    EXPECT_EQ(read(ends[0], &byte, 1), 0);
    close(ends[0]);
}

// tallivorn-count draws the line on a terminal and clears it; --quiet draws none.
TEST(ProgressLineTest, TheCommandDrawsItOnlyOnATerminal)
{
    QTemporaryDir folder;
    ASSERT_TRUE(WriteTextPdf(folder.filePath("a.pdf"), {{"one two"}}));
    for (const bool quiet : {false, true}) {
        PseudoTerminal pty;
        QProcess count;
        count.setWorkingDirectory(folder.path());
        count.setStandardErrorFile(QString::fromLocal8Bit(ttyname(pty.slave)));
        count.start(CountProgram(), quiet ? QStringList{"--quiet", "a.pdf"} : QStringList{"a.pdf"});
        ASSERT_TRUE(count.waitForFinished(60000));
        EXPECT_EQ(count.exitCode(), 0);
        const QByteArray arrived = pty.arrived();
        if (quiet) {
            EXPECT_EQ(arrived, "");
        } else {
            EXPECT_TRUE(arrived.startsWith("\r\x1b[K0 of 1 files, 0 pages")) << arrived.toStdString();
            EXPECT_TRUE(arrived.contains("\r\x1b[K1 of 1 files, 1 page")) << arrived.toStdString();
            EXPECT_TRUE(arrived.endsWith("\r\x1b[K")) << arrived.toStdString();
        }
    }
}

} // namespace
