// Converting side by side with the real converter: a long PDF split into page ranges gives
// exactly the text of converting it whole.

#include "StandInConverter.h"
#include "TestFiles.h"
#include "TestPdf.h"
#include "conversion/ConversionQueue.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <cerrno>
#include <csignal>

namespace {

std::vector<std::pair<int, int>> Ranges(int pages, int converters, bool ocr = false)
{
    std::vector<std::pair<int, int>> ranges;
    for (const PageRange &range : SplitPages(pages, converters, ocr))
        ranges.emplace_back(range.first, range.last);
    return ranges;
}

// Each range takes a quarter of the pages left (for two converters), at least 50 pages, and
// a short remainder joins the last range.
TEST(SplitPages, RangesShrinkTowardsTheEnd)
{
    using R = std::vector<std::pair<int, int>>;
    EXPECT_EQ(Ranges(199, 2), R());
    EXPECT_EQ(Ranges(5000, 1), R());
    EXPECT_EQ(Ranges(200, 2), (R{{1, 50}, {51, 100}, {101, 150}, {151, 200}}));
    EXPECT_EQ(Ranges(300, 2), (R{{1, 75}, {76, 132}, {133, 182}, {183, 232}, {233, 300}}));
    EXPECT_EQ(Ranges(450, 2), (R{{1, 113}, {114, 198}, {199, 261}, {262, 311}, {312, 361}, {362, 411}, {412, 450}}));
    EXPECT_EQ(Ranges(1500, 2), (R{{1, 375},
                                  {376, 657},
                                  {658, 868},
                                  {869, 1026},
                                  {1027, 1145},
                                  {1146, 1234},
                                  {1235, 1301},
                                  {1302, 1351},
                                  {1352, 1401},
                                  {1402, 1451},
                                  {1452, 1500}}));
    EXPECT_EQ(Ranges(201, 8), (R{{1, 50}, {51, 100}, {101, 150}, {151, 201}}));
    // Scans read by OCR take a second or more a page: split from 8 pages, ranges of 4 or more.
    EXPECT_EQ(Ranges(7, 2, true), R());
    EXPECT_EQ(Ranges(10, 2, true), (R{{1, 4}, {5, 8}, {9, 10}}));
    EXPECT_EQ(Ranges(40, 2, true), (R{{1, 10}, {11, 18}, {19, 24}, {25, 28}, {29, 32}, {33, 36}, {37, 40}}));
    EXPECT_EQ(Ranges(40, 1, true), R());
}

// A stand-in for the converter that logs every call and hands it to the real one, except a
// range that starts at $FAIL_FIRST: that one fails as for a damaged file. With $HANG set,
// every range writes its process id there and never ends. A file whose name holds "crash"
// brings the converter down. The range that starts at $CHANGE_AT first runs the shell
// command $CHANGE, which changes the file while its other ranges convert.
const char *const Wrapper = R"(printf '%s\n' "$*" >> "$CALLS"
[ -n "$WORKERS" ] && echo $$ >> "$WORKERS"
case "$*" in *crash*) kill -s SEGV $$;; esac
case " $* " in *" -f $FAIL_FIRST "*) echo "pdftotext: damaged" >&2; exit 5;; esac
case " $* " in *" -f $CHANGE_AT "*) sh -c "$CHANGE";; esac
case " $* " in *" -f "*) [ -n "$HANG" ] && { echo $$ >> "$HANG"; exec sleep 60; };; esac
exec "$REAL_CONVERTER" "$@"
)";

class ConversionQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_realConverter = qgetenv("TALLIVORN_CONVERTER");
        QFile script(m_tools.filePath("converter"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(StandInConverterScript(Wrapper));
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("REAL_CONVERTER", m_realConverter);
        qputenv("CALLS", m_tools.filePath("calls").toUtf8());
        qputenv("FAIL_FIRST", "none");
        qputenv("CHANGE_AT", "none");
        qunsetenv("HANG");
        qunsetenv("WORKERS");
        qputenv("TALLIVORN_CONVERTER", script.fileName().toUtf8());

        // 450 pages, split at 113, 198, 261, 311, 361 and 411: empty pages on both sides of
        // two range boundaries, and as the very last page.
        QList<QStringList> pages;
        for (int page = 1; page <= 450; ++page) {
            if (page == 113 || page == 114 || page == 261 || page == 262 || page == 450)
                pages << QStringList();
            else
                pages << QStringList{QStringLiteral("Page %1 begins").arg(page),
                                     QStringLiteral("and ends (%1)").arg(page)};
        }
        m_long = m_docs.filePath("long.pdf");
        ASSERT_TRUE(WriteTextPdf(m_long, pages));
        m_locked = m_docs.filePath("locked.pdf");
        ASSERT_TRUE(EncryptPdf(m_long, m_locked, "pw", "owner"));
        m_short = m_docs.filePath("short.pdf");
        ASSERT_TRUE(WriteTextPdf(m_short, {{"short text"}}));
    }
    void TearDown() override { qputenv("TALLIVORN_CONVERTER", m_realConverter); }

    // The text of the whole file, converted in one piece by the real converter.
    QByteArray WholeText(const QString &pdf, const QString &password = {})
    {
        int status = -1;
        QByteArray bytes = WholeConversion(pdf, password, status);
        EXPECT_EQ(status, 0);
        return bytes;
    }
    // The same, with the converter's exit status; no text when it failed.
    QByteArray WholeConversion(const QString &pdf, const QString &password, int &status)
    {
        const QString out = m_out.filePath("whole.txt");
        QProcess converter;
        converter.start(QString::fromLocal8Bit(m_realConverter), ConverterArguments(pdf, password, out));
        EXPECT_TRUE(converter.waitForFinished(60000));
        status = converter.exitStatus() == QProcess::NormalExit ? converter.exitCode() : -1;
        QFile text(out);
        if (!text.open(QIODevice::ReadOnly))
            return {};
        QByteArray bytes = text.readAll();
        text.remove();
        return bytes;
    }

    // Runs the files through a queue of two converters that splits every file it can.
    std::vector<ConvertedFile> Convert(const QStringList &files, const QString &password = {})
    {
        ConversionQueue queue(2, 0);
        std::vector<ConvertedFile> done;
        for (int row = 0; row < files.size(); ++row) {
            while (!queue.hasRoom())
                EXPECT_TRUE(queue.waitForConverter({}));
            queue.add(row, files[row], password, m_out.filePath(QString::number(row + 1) + ".txt"));
        }
        double progress = 0;
        while (!queue.isIdle()) {
            EXPECT_TRUE(queue.waitForConverter({}));
            EXPECT_GE(queue.filesDone(), progress);
            progress = queue.filesDone();
            while (auto file = queue.takeFinished())
                done.push_back(*file);
        }
        EXPECT_DOUBLE_EQ(queue.filesDone(), files.size());
        return done;
    }

    QStringList Calls() const
    {
        QFile calls(m_tools.filePath("calls"));
        return calls.open(QIODevice::ReadOnly) ? QString::fromUtf8(calls.readAll()).split('\n', Qt::SkipEmptyParts)
                                               : QStringList();
    }
    QStringList OutputFiles() const { return QDir(m_out.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir m_tools, m_docs, m_out;
    QByteArray m_realConverter;
    QString m_long, m_locked, m_short;
};

TEST_F(ConversionQueueTest, SplitTextIsTheWholeText)
{
    const std::vector<ConvertedFile> done = Convert({m_long, m_short});
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].row, 0);
    EXPECT_EQ(done[1].row, 1);
    EXPECT_EQ(ReadBytes(done[0].textPath), WholeText(m_long));
    EXPECT_EQ(ReadBytes(done[1].textPath), WholeText(m_short));
    // The ranges were converted on their own, and joined: only the two texts are left.
    for (const char *range : {"-f 1 -l 113 ", "-f 114 -l 198 ", "-f 199 -l 261 ", "-f 262 -l 311 ", "-f 312 -l 361 ",
                              "-f 362 -l 411 ", "-f 412 -l 450 "})
        EXPECT_EQ(Calls().filter(range).size(), 1) << range;
    // Both files were asked for their page count; the idle converter opened the long one too.
    EXPECT_GE(Calls().filter("--page-count").size(), 3);
    EXPECT_EQ(OutputFiles(), QStringList({"1.txt", "2.txt"}));
}

TEST_F(ConversionQueueTest, PasswordReachesThePageCountAndEveryRange)
{
    const std::vector<ConvertedFile> done = Convert({m_locked}, "pw");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(ReadBytes(done[0].textPath), WholeText(m_long));
    // The page count, the other converter opening the file, and the seven ranges.
    EXPECT_EQ(Calls().size(), 9);
    EXPECT_EQ(Calls().filter("-opw pw ").size(), 9);

    const std::vector<ConvertedFile> refused = Convert({m_locked});
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_TRUE(refused[0].textPath.isEmpty());
    EXPECT_EQ(refused[0].failure.reason, ConversionFailure::Reason::PasswordNeeded);
}

TEST_F(ConversionQueueTest, AFailedRangeFailsItsFileOnceAndLeavesNothing)
{
    qputenv("FAIL_FIRST", "199");
    const std::vector<ConvertedFile> done = Convert({m_long, m_short});
    ASSERT_EQ(done.size(), 2u);
    EXPECT_TRUE(done[0].textPath.isEmpty());
    EXPECT_EQ(done[0].failure.reason, ConversionFailure::Reason::Damaged);
    EXPECT_EQ(ReadBytes(done[1].textPath), WholeText(m_short));
    EXPECT_EQ(OutputFiles(), QStringList({"2.txt"}));
}

// A long file replaced by another while its ranges convert (as a download saved again
// replaces it): the ranges before and after would join two different documents. The change
// is noticed and the file is converted again, whole, as it is now; the next file is untouched.
TEST_F(ConversionQueueTest, AFileReplacedWhileItsRangesConvertIsConvertedAgainWhole)
{
    const QString changing = m_docs.filePath("changing.pdf");
    ASSERT_TRUE(QFile::copy(m_long, changing));
    QList<QStringList> pages;
    for (int page = 1; page <= 450; ++page)
        pages << QStringList{QStringLiteral("Another document, page %1").arg(page)};
    const QString replacement = m_docs.filePath("replacement.pdf");
    ASSERT_TRUE(WriteTextPdf(replacement, pages));
    const QByteArray replacementText = WholeText(replacement);
    qputenv("CHANGE_AT", "199");
    qputenv("CHANGE", ("mv '" + replacement + "' '" + changing + "'").toUtf8());

    const std::vector<ConvertedFile> done = Convert({changing, m_short});
    ASSERT_EQ(done.size(), 2u);
    ASSERT_FALSE(done[0].textPath.isEmpty()) << int(done[0].failure.reason);
    EXPECT_TRUE(ReadBytes(done[0].textPath) == replacementText) << "the text of two documents joined";
    EXPECT_EQ(ReadBytes(done[1].textPath), WholeText(m_short));
    EXPECT_EQ(OutputFiles(), QStringList({"1.txt", "2.txt"}));
}

// Cut short while its ranges convert (a copy onto it, started again): the file is told as
// unreadable, or counted whole as it now is, never as pieces of both; the next file is
// untouched.
TEST_F(ConversionQueueTest, AFileTruncatedWhileItsRangesConvertIsReportedOrCountedWhole)
{
    const QString changing = m_docs.filePath("changing.pdf");
    ASSERT_TRUE(QFile::copy(m_long, changing));
    qputenv("CHANGE_AT", "199");
    qputenv("CHANGE", ("truncate -s 30000 '" + changing + "'").toUtf8());

    const std::vector<ConvertedFile> done = Convert({changing, m_short});
    ASSERT_EQ(done.size(), 2u);
    int status = -1;
    const QByteArray nowText = WholeConversion(changing, {}, status);
    if (done[0].textPath.isEmpty())
        EXPECT_NE(done[0].failure.reason, ConversionFailure::Reason::CannotWrite);
    else
        EXPECT_TRUE(status == 0 && ReadBytes(done[0].textPath) == nowText) << "neither the old text nor the new";
    EXPECT_EQ(ReadBytes(done[1].textPath), WholeText(m_short));
}

// A converter that crashes on one file fails that file alone; the next file gets a new one.
TEST_F(ConversionQueueTest, AConverterCrashFailsOnlyItsFile)
{
    const QString crash = m_docs.filePath("crash.pdf");
    ASSERT_TRUE(QFile::copy(m_short, crash));
    const std::vector<ConvertedFile> done = Convert({crash, m_short, m_short});
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done[0].failure.reason, ConversionFailure::Reason::ConverterCrashed);
    EXPECT_TRUE(done[0].textPath.isEmpty());
    EXPECT_EQ(ReadBytes(done[1].textPath), WholeText(m_short));
    EXPECT_EQ(ReadBytes(done[2].textPath), WholeText(m_short));
}

// A converter killed between two files is replaced; the next file does not fail for it.
TEST_F(ConversionQueueTest, AConverterKilledWhileIdleIsReplaced)
{
    const QString workers = m_tools.filePath("workers");
    qputenv("WORKERS", workers.toUtf8());
    ConversionQueue queue(1);
    queue.add(0, m_short, {}, m_out.filePath("1.txt"));
    ASSERT_TRUE(queue.waitForConverter({}));
    ASSERT_TRUE(queue.takeFinished().has_value());
    const pid_t first = pid_t(ReadBytes(workers).trimmed().toInt());
    ASSERT_EQ(::kill(first, SIGKILL), 0);
    QThread::msleep(100);

    queue.add(1, m_short, {}, m_out.filePath("2.txt"));
    ASSERT_TRUE(queue.waitForConverter({}));
    const std::optional<ConvertedFile> second = queue.takeFinished();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(ReadBytes(second->textPath), WholeText(m_short));
    EXPECT_NE(pid_t(ReadBytes(workers).split('\n').at(1).toInt()), first);
}

// A run that stops goes away with its queue: every converter at work ends at once.
TEST_F(ConversionQueueTest, GoingAwayEndsEveryConverter)
{
    const QString pids = m_tools.filePath("pids");
    qputenv("HANG", pids.toUtf8());
    QElapsedTimer clock;
    clock.start();
    {
        ConversionQueue queue(2, 0);
        queue.add(0, m_long, {}, m_out.filePath("1.txt"));
        // The page count and the other converter opening the file are answered; then two
        // ranges start and never end.
        const auto rangesStarting = [&] { return ReadBytes(pids).count('\n') < 2 && clock.elapsed() < 20000; };
        while (rangesStarting())
            queue.waitForConverter(rangesStarting);
        ASSERT_EQ(ReadBytes(pids).count('\n'), 2) << "the ranges did not start";
    }
    EXPECT_LT(clock.elapsed(), 20000);
    for (const QByteArray &pid : ReadBytes(pids).trimmed().split('\n'))
        EXPECT_TRUE(::kill(pid_t(pid.toInt()), 0) != 0 && errno == ESRCH)
            << "converter " << pid.toStdString() << " still runs";
    EXPECT_EQ(OutputFiles(), QStringList());
}

} // namespace
