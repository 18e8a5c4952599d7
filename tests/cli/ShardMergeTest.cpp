// tallivorn-count on many machines, played on one: a list split into shards, each counted
// into a partial file by its own run, then merged. The merge must print what one run over the
// whole list prints, byte for byte, with the same status and messages.

#include "CountProcess.h"
#include "GTestPrinters.h"
#include "StandInConverter.h"
#include "TestPdf.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

// The line a run prints when no document gave any word; the tests check that shards never print it
// and that only a merge or a single run does.
const QByteArray NoTextMessage = "No text was found in PDF(s).\n";

class ShardMergeTest : public ::testing::Test
{
protected:
    // Paths relative to root, which is the working folder of every run.
    QString Path(const QString &name) const { return root.filePath(name); }

    // The PDF's folder is made first, so names such as "sub/c d.pdf" work; a failed write stops
    // the test.
    void MakePdf(const QString &name, const QList<QStringList> &pages)
    {
        ASSERT_TRUE(QDir(root.path()).mkpath(QFileInfo(Path(name)).path()));
        ASSERT_TRUE(WriteTextPdf(Path(name), pages)) << name.toStdString();
    }

    // Every path, the last one too, is followed by the separator and written in the platform's
    // file-name encoding; '\0' as the separator gives a list for --null.
    void WriteList(const QString &name, const QStringList &paths, char separator = '\n')
    {
        QByteArray bytes;
        for (const QString &path : paths)
            bytes += QFile::encodeName(path) + separator;
        ASSERT_TRUE(WriteBytes(Path(name), bytes));
    }

    // Runs in the files' folder with its own TMPDIR, which must be empty again afterwards.
    CountResult Run(const QStringList &arguments, CountRun run = {})
    {
        // The run comes by value so callers can set its launcher and environment; its arguments,
        // temporary folder and working folder are always set here.
        QTemporaryDir temp;
        run.arguments = arguments;
        run.tempFolder = temp.path();
        run.workingDirectory = root.path();
        CountResult result = RunCount(run);
        EXPECT_TRUE(result.finished && !result.crashed) << result.err.toStdString();
        // Checked once the process has ended, so a file the run left in TMPDIR fails the test
        // before temp removes it.
        EXPECT_EQ(FolderEntries(temp.path()), QStringList()) << "a temporary file was left behind";
        return result;
    }

    // Counts every shard of LIST into parts/K.part; every shard exits 0 and prints no table.
    // The shards' stderr, joined.
    QByteArray CountShards(const QStringList &options, int shards)
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return from a function and only
        // work in one that returns void.
        EXPECT_TRUE(QDir(root.path()).mkpath("parts"));
        QByteArray errors;
        for (int k = 1; k <= shards; ++k) {
            // Shard K of N, e.g. "--shard 2/4 --partial parts/2.part"; every shard gets the same
            // options and list.
            const CountResult shard = Run(options
                                          + QStringList{"--shard", QStringLiteral("%1/%2").arg(k).arg(shards),
                                                        "--partial", QStringLiteral("parts/%1.part").arg(k)});
            EXPECT_EQ(shard.exitCode, 0) << shard.err.toStdString();
            EXPECT_EQ(shard.out, QByteArray());
            errors += shard.err;
        }
        return errors;
    }

    // Turns an order such as {3, 1, 4, 2} into "parts/3.part", "parts/1.part", "parts/4.part",
    // "parts/2.part", the merge's arguments in that order.
    static QStringList Parts(const QList<int> &order)
    {
        QStringList parts;
        for (const int k : order)
            parts << QStringLiteral("parts/%1.part").arg(k);
        return parts;
    }

    // The merge must equal the single run in status, stdout and stderr, each compared byte for
    // byte.
    void ExpectSame(const CountResult &merged, const CountResult &one)
    {
        EXPECT_EQ(merged.exitCode, one.exitCode);
        EXPECT_EQ(merged.out, one.out);
        EXPECT_EQ(merged.err, one.err);
    }

    QTemporaryDir root;
};

// Real PDFs through the real converter: one that fails, one with a blank page, one with a
// scanned page, one listed twice, a name with a space. Four shards, merged in another order, in both layouts.
class RealPdfShards : public ShardMergeTest, public ::testing::WithParamInterface<bool>
{
};

// The parameter turns --per-file on; the name generator below calls the two instances PerFile and
// Combined.
TEST_P(RealPdfShards, MergeToExactlyOneRunsOutput)
{
    const bool perFile = GetParam();
    MakePdf("a.pdf", {{"The quick brown fox", "jumps over the dog"}, {"The end"}});
    MakePdf("b.pdf", {{"Other Words and other words"}});
    MakePdf("blank.pdf", {{}});
    MakePdf("sub/c d.pdf", {{"Quick words", "in a sub folder"}, {"and more The words"}});
    ASSERT_TRUE(WriteTextPdf(Path("scan.pdf"), {{"Scanned words"}, {"never shown"}}, {1}));
    ASSERT_TRUE(WriteDamagedPdf(Path("damaged.pdf")));
    // a.pdf is entries 1 and 5 of the list, so the repeat must survive the split into shards as it
    // does in one run.
    WriteList("list", {"a.pdf", "damaged.pdf", "b.pdf", "blank.pdf", "a.pdf", "sub/c d.pdf", "scan.pdf"});
    const QStringList options =
        perFile ? QStringList{"--files-from", "list", "--per-file"} : QStringList{"--files-from", "list"};

    // The damaged file's message comes from whichever shard holds it; no shard prints the no-text
    // line even though some shards may hold no readable text.
    const QByteArray shardErrors = CountShards(options, 4);
    EXPECT_TRUE(shardErrors.contains("tallivorn-count: damaged.pdf: damaged PDF file\n")) << shardErrors.toStdString();
    EXPECT_FALSE(shardErrors.contains(NoTextMessage));
    for (const QStringList &layout : {QStringList{"--tsv"}, QStringList{}}) {
        // The single run is the reference: it succeeds despite the damaged file and reports the
        // blank and the scanned page on stderr, which the merge must reproduce from the partials
        // alone.
        const CountResult one = Run(options + layout);
        ASSERT_EQ(one.exitCode, 0) << one.err.toStdString();
        ASSERT_TRUE(one.err.contains("blank.pdf: 1 of 1 pages are blank (1)\n")) << one.err.toStdString();
        ASSERT_TRUE(one.err.contains(
            "scan.pdf: 1 of 2 pages hold no text (2): scanned pages are not counted (--ocr reads them)\n"))
            << one.err.toStdString();
        // The order 3, 1, 4, 2 differs from the shard order, so the merged output must not depend
        // on the order of the partials.
        ExpectSame(Run(QStringList{"--merge"} + layout + Parts({3, 1, 4, 2})), one);

        // The partials carry the per-file report too.
        const CountResult summary = Run(options + layout + QStringList{"--summary"});
        ASSERT_EQ(summary.exitCode, 0) << summary.err.toStdString();
        // In the aligned layout an empty summary cell is printed as spaces, 18 for blank.pdf's
        // third column, while the tab-separated layout leaves nothing between the two tabs.
        ASSERT_TRUE(summary.out.contains(layout.isEmpty()
                                             ? "blank.pdf  \t1    \t" + QByteArray(18, ' ') + "\t1          \t"
                                             : "blank.pdf\t1\t\t1\t"))
            << summary.out.toStdString();
        ASSERT_TRUE(summary.out.contains(layout.isEmpty() ? "scan.pdf   \t2    \t2" + QByteArray(17, ' ') + '\t'
                                                                + QByteArray(11, ' ')
                                                          : "scan.pdf\t2\t2\t\t"))
            << summary.out.toStdString();
        // Another order, 2, 4, 3, 1; --summary is given to the merge only, never to the shards.
        ExpectSame(Run(QStringList{"--merge", "--summary"} + layout + Parts({2, 4, 3, 1})), summary);
    }

    // A merge into a partial gives the partial of one run over the whole list.
    const CountResult merged = Run(QStringList{"--merge", "--partial", "whole.part"} + Parts({2, 4, 1, 3}));
    EXPECT_EQ(merged.exitCode, 0) << merged.err.toStdString();
    EXPECT_EQ(merged.err, QByteArray());
    EXPECT_EQ(Run(options + QStringList{"--partial", "one.part"}).exitCode, 0);
    EXPECT_EQ(ReadBytes(Path("whole.part")), ReadBytes(Path("one.part")));
    // The blank page is the report record's last field; the scan's record has none.
    const QByteArray whole = ReadBytes(Path("whole.part"));
    // A report record begins with the file's position in the list, then its name: blank.pdf is
    // entry 4 and scan.pdf entry 7.
    const qsizetype blank = whole.indexOf("\nreport\t4\tblank.pdf\t1\t-\t-\t");
    ASSERT_GE(blank, 0) << whole.toStdString();
    // The record is cut from its start to the next line end, so endsWith looks at this record's
    // last field, not at the end of the file.
    EXPECT_TRUE(whole.mid(blank, whole.indexOf('\n', blank + 1) - blank).endsWith("\t1")) << whole.toStdString();
    EXPECT_TRUE(whole.contains("\nreport\t7\tscan.pdf\t2\t2\t-\t2\t")) << whole.toStdString();
    // --summary is the merge's choice: a partial is the same with it.
    EXPECT_EQ(Run(options + QStringList{"--summary", "--partial", "summary.part"}).exitCode, 0);
    EXPECT_EQ(ReadBytes(Path("summary.part")), ReadBytes(Path("one.part")));
}

INSTANTIATE_TEST_SUITE_P(Modes, RealPdfShards, ::testing::Bool(),
                         [](const auto &info) { return std::string(info.param ? "PerFile" : "Combined"); });

// A shard may hold no file, or only files that fail: it still writes its partial and exits 0,
// and only the merge tells that no text was found.
TEST_F(ShardMergeTest, EmptyAndFailingShardsLeaveTheStatusToTheMerge)
{
    ASSERT_TRUE(WriteBytes(Path("a.txt"), "Some words\r\n"));
    // Two entries split into three shards leave at least one shard without a file; the check below
    // finds shard 3's partial with all totals zero.
    WriteList("list", {"missing.txt", "a.txt"});
    const QByteArray errors = CountShards({"--text", "--files-from", "list"}, 3);
    // The missing file's error appears exactly once across all shards' stderr.
    EXPECT_EQ(errors, "tallivorn-count: missing.txt: No such file or directory\n");
    EXPECT_TRUE(ReadBytes(Path("parts/3.part")).contains("\nshards\t3\t3\ntotals\t0\t0\t0\t0\nend\t"));
    // The partials are merged in the order 2, 3, 1 and must still equal one tab-separated run over
    // the list.
    ExpectSame(Run({"--merge", "--tsv", "parts/2.part", "parts/3.part", "parts/1.part"}),
               Run({"--text", "--tsv", "--files-from", "list"}));

    // The list is rewritten so every entry fails; the two shards overwrite parts/1.part and
    // parts/2.part, and the old parts/3.part is not merged.
    WriteList("list", {"missing.txt", "gone.txt"});
    EXPECT_EQ(CountShards({"--text", "--per-file", "--files-from", "list"}, 2).count(NoTextMessage), 0);
    const CountResult merged = Run({"--merge", "parts/2.part", "parts/1.part"});
    // Status 1 and the no-text line last on stderr, as the single per-file run also gives them.
    EXPECT_EQ(merged.exitCode, 1);
    EXPECT_TRUE(merged.err.endsWith(NoTextMessage));
    ExpectSame(merged, Run({"--text", "--per-file", "--files-from", "list"}));
}

// Files on the command line come first, then the list, here read from standard input with
// NUL separators; paths may hold line ends.
TEST_F(ShardMergeTest, MatchCaseShardsOfAListFromStandardInput)
{
    ASSERT_TRUE(WriteBytes(Path("first.txt"), "Alpha alpha ALPHA beta\r\n"));
    ASSERT_TRUE(WriteBytes(Path("two\nlines.txt"), "Beta beta gamma Alpha\r\n"));
    ASSERT_TRUE(WriteBytes(Path("third.txt"), "gamma Gamma delta\r\n"));
    WriteList("list0", {"two\nlines.txt", "third.txt", "first.txt"}, '\0');
    CountRun fromStdin;
    // The launcher goes before the program and its arguments, so sh runs the program as "$0" with
    // "$@", its standard input read from list0 in the working folder.
    fromStdin.launcher = {"/bin/sh", "-c", "exec \"$0\" \"$@\" < list0"};
    // "-" reads the list from standard input and --null makes its entries end in NUL, so
    // "two\nlines.txt" is a single path; first.txt is named both on the command line and in the
    // list.
    const QStringList options{"--text", "--match-case", "--per-file", "--null", "--files-from", "-", "first.txt"};
    EXPECT_TRUE(QDir(root.path()).mkpath("parts"));
    // Each shard run gets its own shell and so reads list0 from its start.
    for (int k = 1; k <= 2; ++k) {
        const CountResult shard = Run(options
                                          + QStringList{"--shard", QStringLiteral("%1/2").arg(k), "--partial",
                                                        QStringLiteral("parts/%1.part").arg(k)},
                                      fromStdin);
        ASSERT_EQ(shard.exitCode, 0) << shard.err.toStdString();
    }
    const CountResult one = Run(options + QStringList{"--tsv"}, fromStdin);
    EXPECT_EQ(one.exitCode, 0) << one.err.toStdString();
    // The file name is printed with its line end as it stands, and with --match-case "Alpha" is a
    // row apart from "alpha".
    EXPECT_TRUE(one.out.contains("two\nlines.txt\tAlpha\t1\n")) << one.out.toStdString();
    ExpectSame(Run({"--merge", "--tsv", "parts/2.part", "parts/1.part"}), one);
}

// Words in every language survive the partials: the merge prints one --unicode run's table
// and writes its partial.
TEST_F(ShardMergeTest, UnicodeShardsMergeToOneUnicodeRun)
{
    ASSERT_TRUE(WriteBytes(Path("a.txt"), "Café café 受欢迎的东京都\r\n"));
    ASSERT_TRUE(WriteBytes(Path("b.txt"), "CAFÉ Straße don’t 東京は日本の首都です。\r\n"));
    ASSERT_TRUE(WriteBytes(Path("c.txt"), "strasse naïve 受欢迎\r\n"));
    WriteList("list", {"a.txt", "b.txt", "c.txt"});
    const QStringList options{"--text", "--unicode", "--files-from", "list"};
    CountShards(options, 2);
    const CountResult one = Run(options + QStringList{"--tsv"});
    ASSERT_EQ(one.exitCode, 0) << one.err.toStdString();
    // The expected rows show words folded across case and spelling: Straße and strasse give
    // "strasse" twice, and Café, café and CAFÉ give "café" three times.
    EXPECT_TRUE(one.out.contains("\nstrasse\t2\n受欢迎\t2\ncafé\t3\n")) << one.out.toStdString();
    ExpectSame(Run({"--merge", "--tsv", "parts/2.part", "parts/1.part"}), one);
    // This merge is given no --unicode; the partials say how they were counted.
    EXPECT_EQ(Run({"--merge", "--partial", "whole.part", "parts/1.part", "parts/2.part"}).exitCode, 0);
    EXPECT_EQ(Run(options + QStringList{"--partial", "one.part"}).exitCode, 0);
    EXPECT_EQ(ReadBytes(Path("whole.part")), ReadBytes(Path("one.part")));
    // The partial records how it was counted, here text and unicode on, per file and match case
    // off.
    EXPECT_TRUE(ReadBytes(Path("one.part")).contains("\noptions\tper-file=0\tmatch-case=0\ttext=1\tunicode=1\n"));
}

// Every malformed argument: status 2, one line on stderr saying what is wrong, nothing on
// stdout, and nothing written anywhere.
struct BadArguments
{
    // One case: a test name, the full command line, and the expected message without the program
    // prefix and the line end.
    const char *name;
    QStringList arguments;
    QByteArray line;
};

class BadArgument : public ShardMergeTest, public ::testing::WithParamInterface<BadArguments>
{
};

TEST_P(BadArgument, IsOneLineAndStatusTwo)
{
    const BadArguments &c = GetParam();
    ASSERT_TRUE(WriteBytes(Path("a.txt"), "word\r\n"));
    ASSERT_TRUE(WriteBytes(Path("gap.list"), "a.txt\n\na.txt\n"));
    // The length 13 is given because the literal holds NULs and would otherwise end at the first
    // one.
    ASSERT_TRUE(WriteBytes(Path("gap.list0"), QByteArray("a.txt\0a.txt\0\0", 13)));
    // Taken after the inputs are written, so only what the run itself writes can make the two
    // snapshots differ.
    const TreeSnapshot before = SnapshotTree(root.path());
    const CountResult result = Run(c.arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, QByteArray());
    // Exactly one line, prefixed with the program name.
    EXPECT_EQ(result.err, "tallivorn-count: " + c.line + "\n");
    EXPECT_EQ(SnapshotTree(root.path()), before);
}

// N is accepted from 1 to 2147483647, the largest 32-bit int, and --jobs from 1 to 4096; in
// MergedPartialIntoMissingFolder a.txt is given as a partial, yet the message names the output
// path.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, BadArgument,
    ::testing::Values(
        BadArguments{
            "ShardZero", {"--text", "--shard", "0/4", "a.txt"}, "--shard 0/4: the shard K must be from 1 to 4"},
        BadArguments{
            "ShardPastN", {"--text", "--shard", "5/4", "a.txt"}, "--shard 5/4: the shard K must be from 1 to 4"},
        BadArguments{"ShardNotKOverN",
                     {"--text", "--shard", "x", "a.txt"},
                     "--shard x: give the shard as K/N, e.g. 2/8 for the second of eight"},
        BadArguments{"NoShards",
                     {"--text", "--shard", "1/0", "a.txt"},
                     "--shard 1/0: the number of shards N must be from 1 to 2147483647"},
        BadArguments{"MergeNothing", {"--merge"}, "--merge needs the partial files to merge"},
        BadArguments{"MergeWithCountOption",
                     {"--merge", "--match-case", "x.part"},
                     "--match-case cannot be used with --merge: the partials say how they were counted"},
        BadArguments{"MergeWithUnicode",
                     {"--merge", "--unicode", "x.part"},
                     "--unicode cannot be used with --merge: the partials say how they were counted"},
        BadArguments{"PartialIntoMissingFolder",
                     {"--text", "--partial", "no/such/x.part", "a.txt"},
                     "no/such/x.part: cannot write the partial: No such file or directory"},
        BadArguments{"MergedPartialIntoMissingFolder",
                     {"--merge", "--partial", "no/x.part", "a.txt"},
                     "no/x.part: cannot write the partial: No such file or directory"},
        BadArguments{"UnreadableList",
                     {"--text", "--files-from", "missing.list"},
                     "missing.list: cannot read the file list: No such file or directory"},
        BadArguments{"EmptyLineInList",
                     {"--text", "--files-from", "gap.list"},
                     "gap.list: line 2 is empty: every line names one file"},
        BadArguments{"EmptyEntryInNulList",
                     {"--text", "--null", "--files-from", "gap.list0"},
                     "gap.list0: entry 3 is empty: every entry names one file"},
        BadArguments{"NullWithoutList",
                     {"--text", "--null", "a.txt"},
                     "--null needs --files-from: it says how the list's paths are separated"},
        BadArguments{
            "NoJobs", {"--text", "--jobs", "0", "a.txt"}, "--jobs 0: give the number of converters, from 1 to 4096"},
        BadArguments{"NoFiles", {"--text", "--shard", "1/2"}, "No files added."}),
    [](const auto &info) { return std::string(info.param.name); });

// As another user than root, a read-only folder takes no partial.
TEST_F(ShardMergeTest, PartialIntoReadOnlyFolderIsRefused)
{
    // root ignores permission bits, so nothing would be refused and the test is skipped.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    ASSERT_TRUE(WriteBytes(Path("a.txt"), "word\r\n"));
    ASSERT_TRUE(QDir(root.path()).mkdir("locked"));
    // The owner may list and enter the folder but not write in it.
    ASSERT_TRUE(QFile::setPermissions(Path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const CountResult result = Run({"--text", "--partial", "locked/x.part", "a.txt"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "tallivorn-count: locked/x.part: cannot write the partial: Permission denied\n");
    // Nothing, not even a temporary file, is left in the locked folder.
    EXPECT_EQ(FolderEntries(Path("locked")), QStringList());
}

// The converters that a run starts: never more than --jobs, and by default one per processor
// the process may run on, not one per processor of the host.
TEST_F(ShardMergeTest, JobsAndTheAffinityMaskBoundTheConverters)
{
    // Six PDFs, each holding "words" once, so every run's table ends with "words\t6".
    QStringList pdfs;
    for (int i = 1; i <= 6; ++i) {
        MakePdf(QStringLiteral("%1.pdf").arg(i), {{"words"}});
        pdfs << QStringLiteral("%1.pdf").arg(i);
    }
    QTemporaryDir tools;
    const QString converter = tools.filePath("converter.sh");
    // The script appends its shell's PID to the file named by PIDS, then execs the converter the
    // tests otherwise use, so counting still works and every converter process adds one line.
    ASSERT_TRUE(WriteBytes(converter, StandInConverterScript("echo $$ >> \"$PIDS\"\n"
                                                             "exec \"$REAL_CONVERTER\" \"$@\"\n")));
    ASSERT_TRUE(QFile::setPermissions(converter, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    auto converters = [&](const QStringList &launcher, const QStringList &options) {
        const QString pids = tools.filePath("pids");
        // Removed first, so the file only holds this run's converters.
        QFile::remove(pids);
        CountRun run;
        run.launcher = launcher;
        run.environment = {{"TALLIVORN_CONVERTER", converter},
                           {"REAL_CONVERTER", qEnvironmentVariable("TALLIVORN_CONVERTER")},
                           {"PIDS", pids}};
        const CountResult result = Run(options + QStringList{"--tsv"} + pdfs, run);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_TRUE(result.out.endsWith("words\t6\n"));
        const QList<QByteArray> lines = ReadBytes(pids).trimmed().split('\n');
        // The number of distinct PIDs written is the number of converter processes the run
        // started.
        return QSet<QByteArray>(lines.begin(), lines.end()).size();
    };
    EXPECT_EQ(converters({}, {"--jobs", "1"}), 1);
    // At most two, since a run may start fewer converters than --jobs allows.
    EXPECT_LE(converters({}, {"--jobs", "2"}), 2);
    const QString taskset = QStandardPaths::findExecutable("taskset");
    if (taskset.isEmpty())
        GTEST_SKIP() << "taskset is not installed";
    // Pinned to processor 0 by taskset, a run without --jobs starts a single converter.
    EXPECT_EQ(converters({taskset, "-c", "0"}, {}), 1);
}

// A shard stopped while it converts leaves no partial, complete-looking or not.
TEST_F(ShardMergeTest, StoppedShardLeavesNoPartial)
{
    MakePdf("a.pdf", {{"words"}});
    QTemporaryDir tools;
    const QString converter = tools.filePath("converter.sh");
    const QString marker = tools.filePath("started");
    // The script exits at once for "--poppler-version"; for anything else it creates the marker
    // and execs sleep, so the conversion hangs until the run is stopped.
    ASSERT_TRUE(WriteBytes(converter, StandInConverterScript("[ \"$1\" = --poppler-version ] && exit 0\n"
                                                             "touch \"$MARKER\"\nexec sleep 60\n")));
    ASSERT_TRUE(QFile::setPermissions(converter, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // parts exists before the snapshot, so any partial left in it, complete or not, changes the
    // tree.
    ASSERT_TRUE(QDir(root.path()).mkdir("parts"));
    const TreeSnapshot before = SnapshotTree(root.path());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TALLIVORN_CONVERTER", converter);
    environment.insert("MARKER", marker);
    QProcess count;
    count.setProcessEnvironment(environment);
    count.setWorkingDirectory(root.path());
    // Started with QProcess rather than RunCount, so the test can signal the process while it
    // runs.
    count.start(CountProgram(), {"--shard", "1/1", "--partial", "parts/1.part", "a.pdf"});
    ASSERT_TRUE(count.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    // Waits up to 30 seconds, polling every 10 ms, for the marker that shows the converter has
    // started.
    while (!QFile::exists(marker) && clock.elapsed() < 30000)
        QThread::msleep(10);
    ASSERT_TRUE(QFile::exists(marker)) << "the converter never started";
    // The signal goes to tallivorn-count only, while its converter is sleeping.
    ASSERT_EQ(::kill(pid_t(count.processId()), SIGTERM), 0);
    ASSERT_TRUE(count.waitForFinished(15000));
    // The stopped run must end with this status and leave the tree exactly as the snapshot found
    // it.
    EXPECT_EQ(count.exitCode(), 130);
    EXPECT_EQ(SnapshotTree(root.path()), before);
}

} // namespace
