// tallivorn-count on real PDFs through the real converter, and with stand-in converters that
// record, fail or hang. Every run is checked for what it must never do: change, create or
// delete a file beside the PDFs, or leave anything in its temporary folder.

#include "EndToEndFixture.h"

#include <QElapsedTimer>
#include <QThread>

#include <cerrno>
#include <csignal>

namespace {

// Two pages. The converter ends every line with CR LF, adds an empty line and a form feed
// after each page: "The quick brown fox\r\njumps over the dog\r\n\r\n\fThe end\r\n\r\n\f".
// 5 CRs; 19 + 18 + 1 + 7 + 1 characters and the appended space; 8 spaces in all.
const QList<QStringList> TwoPages = {{"The quick brown fox", "jumps over the dog"}, {"The end"}};

TEST_F(EndToEndTest, TwoPagePdfCombined)
{
    const QString pdf = MakePdf("report.pdf", TwoPages);
    const CountResult result = Run({"--tsv", pdf});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, Tsv(10, 5, 47, 39, false,
                              {"brown\t1", "dog\t1", "end\t1", "fox\t1", "jumps\t1", "over\t1", "quick\t1", "the\t3"}));
    EXPECT_EQ(result.err, QByteArray());
}

// A run in which every file converts prints nothing at all on stderr, and a failing file one
// line of its own; the converter's messages are not passed through.
TEST_F(EndToEndTest, StderrHoldsOnlyMessages)
{
    const QString pdf = MakePdf("report.pdf", TwoPages);
    EXPECT_EQ(Run({"--tsv", pdf}).err, QByteArray());

    ASSERT_TRUE(WriteDamagedPdf(Path("damaged.pdf")));
    const QByteArray err = Run({"--tsv", Path("damaged.pdf"), pdf}).err;
    EXPECT_EQ(err, FailureLine(Path("damaged.pdf"), "damaged PDF file"));
}

TEST_F(EndToEndTest, TwoPagePdfPerFileMatchCase)
{
    const QString pdf = MakePdf("report.pdf", TwoPages);
    const CountResult result = Run({"--tsv", "--per-file", "--match-case", pdf});
    EXPECT_EQ(result.exitCode, 0);
    QStringList rows;
    for (const char *row :
         {"brown\t1", "dog\t1", "end\t1", "fox\t1", "jumps\t1", "over\t1", "quick\t1", "the\t1", "The\t2"})
        rows << pdf + '\t' + row;
    EXPECT_EQ(result.out, Tsv(10, 5, 47, 39, true, rows));
}

TEST_F(EndToEndTest, SamePdfListedTwiceCountsTwice)
{
    const QString pdf = MakePdf("report.pdf", TwoPages);
    const CountResult result = Run({"--tsv", pdf, pdf});
    EXPECT_EQ(result.out, Tsv(20, 10, 94, 78, false,
                              {"brown\t2", "dog\t2", "end\t2", "fox\t2", "jumps\t2", "over\t2", "quick\t2", "the\t6"}));
}

// The per-file tag is the listed path with the extension of its file name shown as ".pdf";
// a dot in a folder name is no extension, and a path without extension stays as it is.
TEST_F(EndToEndTest, PerFileTagsRewriteOnlyTheFileNameExtension)
{
    const QString upper = MakePdf("Report.PDF", {{"upper"}});
    const QString bare = MakePdf("noext", {{"bare"}});
    const QString dotted = MakePdf("v1.2/report", {{"dotted"}});
    const QString twoDots = MakePdf("archive.tar.Pdf", {{"double"}});
    MakePdf("sub/inner.pdf", {{"relative"}});
    const CountResult result = Run({"--tsv", "--per-file", upper, bare, dotted, twoDots, "sub/inner.pdf"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, Tsv(5, 10, 39, 34, true,
                              {Path("Report.pdf") + "\tupper\t1", bare + "\tbare\t1", dotted + "\tdotted\t1",
                               Path("archive.tar.pdf") + "\tdouble\t1", "sub/inner.pdf\trelative\t1"}));
}

// Quotes, spaces, a leading dash and letters outside ASCII reach the converter intact and
// come back unchanged in the tags.
TEST_F(EndToEndTest, AwkwardFileNames)
{
    const QStringList names = {"my report.pdf", "say \"hi\".pdf", "-dash.pdf", "Gr\u00FC\u00DFe.pdf", "it's $(x).pdf"};
    QStringList rows;
    const char *words[] = {"alpha", "beta", "gamma", "delta", "epsilon"};
    for (int i = 0; i < names.size(); ++i) {
        MakePdf(names[i], {{words[i]}});
        rows << names[i] + '\t' + words[i] + "\t1";
    }
    const CountResult result = Run(QStringList{"--tsv", "--per-file", "--"} + names);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, Tsv(5, 10, 36, 31, true, rows));
    EXPECT_EQ(result.err, QByteArray());
}

// A name in Latin-1, as old zip archives hold them, is no UTF-8: the file is counted all the
// same, shown with a replacement character in the table, and named by its own bytes on stderr.
TEST_F(EndToEndTest, FileNameThatIsNoUtf8IsCountedByItsBytes)
{
    MakePdf("latin1/cafe.pdf", {{"espresso"}});
    const QByteArray latin1Name = QFile::encodeName(Path("latin1")) + "/caf\xE9.pdf";
    ASSERT_EQ(::rename(QFile::encodeName(Path("latin1/cafe.pdf")).constData(), latin1Name.constData()), 0);
    // Qt's own clean-up cannot name the file.
    const std::unique_ptr<const char, int (*)(const char *)> removeAtEnd(latin1Name.constData(), ::unlink);
    // The shell hands over the bytes: the glob, and a name of a file that is not there.
    CountRun run;
    run.launcher = {"/bin/sh", "-c", "exec \"$0\" \"$@\" latin1/* \"$(printf 'latin1/gon\\351.pdf')\""};
    const CountResult result = Run({"--tsv", "--per-file"}, run);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, Tsv(1, 2, 10, 9, true, {"latin1/caf\uFFFD.pdf\tespresso\t1"}));
    EXPECT_EQ(result.err, QByteArray("tallivorn-count: latin1/gon\xE9.pdf: No such file or directory\n"));
}

// A locked PDF listed before an open one: "secret words" and "open words", one page each.
struct PasswordCase
{
    const char *name;
    QStringList options;
    bool unlocks;
    const char *reason = "";
};

class LockedPdf : public EndToEndTest, public ::testing::WithParamInterface<PasswordCase>
{
};

TEST_P(LockedPdf, OpensOnlyWithItsPasswordAndTheRestIsCounted)
{
    const PasswordCase &c = GetParam();
    const QString locked = MakeLockedPdf("locked.pdf", "s3cret", "0wner", {{"secret words"}});
    const QString open = MakePdf("open.pdf", {{"open words"}});
    const CountResult result = Run(QStringList{"--tsv"} << c.options << locked << open);
    EXPECT_EQ(result.exitCode, 0);
    if (c.unlocks) {
        EXPECT_EQ(result.out, Tsv(4, 4, 26, 22, false, {"open\t1", "secret\t1", "words\t2"}));
        EXPECT_EQ(result.err, QByteArray());
    } else {
        EXPECT_EQ(result.out, Tsv(2, 2, 12, 10, false, {"open\t1", "words\t1"}));
        EXPECT_EQ(result.err, FailureLine(locked, c.reason));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Passwords, LockedPdf,
    ::testing::Values(PasswordCase{"UserPassword", {"--password", "s3cret"}, true},
                      PasswordCase{"OwnerPassword", {"--password", "0wner"}, true},
                      PasswordCase{"WrongPassword", {"--password", "s3cre"}, false, "wrong password"},
                      PasswordCase{"NoPassword", {}, false, "protected by a password; give it with --password"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EndToEndTest, PasswordWithQuoteAndSpaceIsPassedWhole)
{
    const QString password = "pa\"ss word \"";
    const QString locked = MakeLockedPdf("locked.pdf", password, "other owner", {{"Secret words"}});
    const CountResult right = Run({"--tsv", "--password", password, locked});
    EXPECT_EQ(right.exitCode, 0) << right.err.toStdString();
    EXPECT_EQ(right.out, Tsv(2, 2, 14, 12, false, {"secret\t1", "words\t1"}));

    // Only the part before the quote: a command line built by quoting would hand over this.
    const CountResult cut = Run({"--tsv", "--password", "pa", locked});
    EXPECT_EQ(cut.exitCode, 1);
    EXPECT_EQ(cut.err, FailureLine(locked, "wrong password") + NoTextMessage);
}

// Files the converter cannot read, alone (no rows: status 1 and the no-text message after the
// file's own message) and before a good PDF (reported, the good one still counted).
enum class Unreadable { Damaged, TextNamedPdf, PlainTextFile, EmptyFile, Missing, Folder };

class UnreadableFile : public EndToEndTest, public ::testing::WithParamInterface<Unreadable>
{
protected:
    // The file, and the line that reports it.
    std::pair<QString, QByteArray> MakeBad()
    {
        switch (GetParam()) {
        case Unreadable::Damaged:
            EXPECT_TRUE(WriteDamagedPdf(Path("damaged.pdf")));
            return {Path("damaged.pdf"), FailureLine(Path("damaged.pdf"), "damaged PDF file")};
        case Unreadable::TextNamedPdf:
            EXPECT_TRUE(WriteBytes(Path("notes.pdf"), "plain words here\n"));
            return {Path("notes.pdf"), FailureLine(Path("notes.pdf"), "not a PDF file")};
        case Unreadable::PlainTextFile:
            EXPECT_TRUE(WriteBytes(Path("notes.txt"), "plain words here\n"));
            return {Path("notes.txt"), FailureLine(Path("notes.txt"), "not a PDF file")};
        case Unreadable::EmptyFile:
            EXPECT_TRUE(WriteBytes(Path("empty.pdf"), ""));
            return {Path("empty.pdf"), FailureLine(Path("empty.pdf"), "not a PDF file")};
        case Unreadable::Missing:
            return {Path("missing.pdf"), FailureLine(Path("missing.pdf"), "No such file or directory")};
        case Unreadable::Folder:
            EXPECT_TRUE(QDir(root.path()).mkdir("folder.pdf"));
            return {Path("folder.pdf"), FailureLine(Path("folder.pdf"), "Is a directory")};
        }
        return {};
    }
};

TEST_P(UnreadableFile, IsReportedAlone)
{
    const auto [bad, line] = MakeBad();
    const CountResult result = Run({"--tsv", bad});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, NothingRead);
    EXPECT_EQ(result.err, line + NoTextMessage);
}

TEST_P(UnreadableFile, IsReportedAndTheNextFileCounted)
{
    const auto [bad, line] = MakeBad();
    const QString good = MakePdf("good.pdf", {{"good words"}});
    const CountResult result = Run({"--tsv", "--per-file", bad, good});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, Tsv(2, 2, 12, 10, true, {good + "\tgood\t1", good + "\twords\t1"}));
    EXPECT_EQ(result.err, line);
}

std::string UnreadableName(const ::testing::TestParamInfo<Unreadable> &info)
{
    static const char *const names[] = {"Damaged", "TextNamedPdf", "PlainTextFile", "EmptyFile", "Missing", "Folder"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableFile,
                         ::testing::Values(Unreadable::Damaged, Unreadable::TextNamedPdf, Unreadable::PlainTextFile,
                                           Unreadable::EmptyFile, Unreadable::Missing, Unreadable::Folder),
                         UnreadableName);

// A PDF whose pages show nothing converts fine: form feeds, no words. It is no failure, but
// worth one warning per file; its pages are blank, not scans.
TEST_F(EndToEndTest, PdfWithoutTextHasNoRowsAndAWarning)
{
    const QString blank = MakePdf("blank.pdf", {QStringList(), QStringList()});
    const QString good = MakePdf("good.pdf", {{"good words"}});
    const QByteArray warning = "tallivorn-count: " + blank.toUtf8() + ": 2 of 2 pages are blank (1-2)\n";
    const CountResult result = Run({"--tsv", blank});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, Tsv(0, 0, 3, 2, false, {}));
    EXPECT_EQ(result.err, warning + NoTextMessage);

    const CountResult perFile = Run({"--tsv", "--per-file", good, blank});
    EXPECT_EQ(perFile.exitCode, 0);
    EXPECT_EQ(perFile.err, warning);
}

// Six Chinese characters in a standard font that is not embedded: no words, since words are
// made of ASCII letters, but every character counts (and the file is no "scan without text").
TEST_F(EndToEndTest, ChineseTextIsCounted)
{
    const QString pdf = Path("zh.pdf");
    ASSERT_TRUE(WriteChinesePdf(pdf, QString::fromUtf8("\u4F60\u597D\u4E16\u754C\u4E2D\u6587")));
    const CountResult result = Run({"--tsv", pdf});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, Tsv(0, 2, 8, 7, false, {}));
    EXPECT_EQ(result.err, NoTextMessage);
}

// The user's own report.txt beside report.pdf is the converter's default output name; it must
// be neither overwritten, read nor deleted, also when the PDF cannot be converted.
TEST_F(EndToEndTest, UsersTextBesideThePdfIsLeftAlone)
{
    const QString pdf = MakePdf("report.pdf", {{"pdf words"}});
    const QByteArray notes = "my own notes zebra\r\n";
    ASSERT_TRUE(WriteBytes(Path("report.txt"), notes));
    ASSERT_TRUE(SetOldModificationTime(Path("report.txt")));
    ASSERT_TRUE(WriteDamagedPdf(Path("broken.pdf")));
    ASSERT_TRUE(WriteBytes(Path("broken.txt"), "old text from before\r\n"));
    ASSERT_TRUE(SetOldModificationTime(Path("broken.txt")));

    const CountResult result = Run({"--tsv", pdf});
    EXPECT_EQ(result.out, Tsv(2, 2, 11, 9, false, {"pdf\t1", "words\t1"}));

    const CountResult failed = Run({"--tsv", Path("broken.pdf")});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.out, NothingRead);
    EXPECT_EQ(failed.err, FailureLine(Path("broken.pdf"), "damaged PDF file") + NoTextMessage);

    EXPECT_EQ(ReadBytes(Path("report.txt")), notes);
    EXPECT_EQ(QFileInfo(Path("report.txt")).lastModified().toSecsSinceEpoch(), 1000000000);
}

// Success, a damaged file, a locked one, a text file and a missing one in one run, among
// user files (hidden ones too) in nested folders: afterwards everything is as it was.
TEST_F(EndToEndTest, MixedRunLeavesEverythingAsItWas)
{
    const QString good = MakePdf("a/good.pdf", {{"fine words"}, {"more words"}});
    ASSERT_TRUE(WriteDamagedPdf(Path("a/bad.pdf")));
    const QString locked = MakeLockedPdf("a/b/locked.pdf", "pw", "owner", {{"hidden words"}});
    ASSERT_TRUE(WriteBytes(Path("a/b/.keep"), ""));
    ASSERT_TRUE(WriteBytes(Path("a/good.txt"), "user text"));
    ASSERT_TRUE(WriteBytes(Path("a/b/locked.txt"), "user text"));
    for (const char *name : {"a/good.txt", "a/b/locked.txt", "a/b/.keep"})
        ASSERT_TRUE(SetOldModificationTime(Path(name)));

    const CountResult result =
        Run({"--tsv", "--per-file", good, Path("a/bad.pdf"), locked, Path("a/good.txt"), Path("a/none.pdf")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, Tsv(4, 4, 23, 20, true, {good + "\tfine\t1", good + "\tmore\t1", good + "\twords\t2"}));
    EXPECT_EQ(result.err, FailureLine(Path("a/bad.pdf"), "damaged PDF file")
                              + FailureLine(locked, "protected by a password; give it with --password")
                              + FailureLine(Path("a/good.txt"), "not a PDF file")
                              + FailureLine(Path("a/none.pdf"), "No such file or directory"));
}

// A PDF in a folder nobody may write to. Run by its owner the listing must not change; as
// root permissions stop nothing, so the run is repeated as an unprivileged user, for whom the
// folder really is read-only.
class ReadOnlyFolderTest : public EndToEndTest
{
protected:
    void SetUp() override
    {
        EndToEndTest::SetUp();
        pdf = MakePdf("locked-folder/doc.pdf", {{"read only words"}});
        ASSERT_TRUE(WriteBytes(Path("locked-folder/doc.txt"), "user text"));
        ASSERT_TRUE(QFile::setPermissions(Path("locked-folder"), ReadOnlyFolder));
    }
    void TearDown() override { QFile::setPermissions(Path("locked-folder"), OpenFolder); }

    void ExpectCounted(const CountResult &result)
    {
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(result.out, Tsv(3, 2, 17, 14, false, {"only\t1", "read\t1", "words\t1"}));
    }

    QString pdf;
};

TEST_F(ReadOnlyFolderTest, PdfIsCountedAndFolderUnchanged)
{
    ExpectCounted(Run({"--tsv", pdf}));
}

TEST_F(ReadOnlyFolderTest, PdfIsCountedForUserWhoCannotWriteThere)
{
    CountRun run;
    if (const auto why = RunUnprivileged(run))
        GTEST_SKIP() << *why;
    ExpectCounted(Run({"--tsv", pdf}, run));
}

// Stand-in converters.

// Records every call's arguments (NUL after each, an extra NUL after the call) and writes a
// text to the file named last.
const QByteArray RecordingConverter =
    "printf '%s\\0' \"$@\" >> \"$RECORD\"\n"
    "printf '\\0' >> \"$RECORD\"\n"
    "for last; do :; done\n"
    "printf 'faked words\\r\\n' > \"$last\"\n";

QList<QStringList> RecordedCalls(const QString &path)
{
    QList<QStringList> calls{{}};
    for (const QByteArray &argument : ReadBytes(path).split('\0')) {
        if (argument.isEmpty())
            calls.append(QStringList());
        else
            calls.last() << QString::fromUtf8(argument);
    }
    while (!calls.isEmpty() && calls.last().isEmpty())
        calls.removeLast();
    return calls;
}

// The converter gets the password and paths as separate arguments, "--" before the PDF, and
// writes into the run's private temporary folder, a fresh file for every row.
TEST_F(EndToEndTest, ConverterGetsArgumentVectorAndPrivateTextPath)
{
    const QString pdf = MakePdf("-a \"b\".pdf");
    const QString password = "-x \" -opw y";
    CountRun run;
    run.environment = {{"TALLIVORN_CONVERTER", MakeConverter(RecordingConverter)}, {"RECORD", tools.filePath("rec")}};
    const CountResult result = Run({"--tsv", "--password", password, "--", pdf, pdf}, run);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, Tsv(4, 2, 24, 20, false, {"faked\t2", "words\t2"}));

    const QList<QStringList> calls = RecordedCalls(tools.filePath("rec"));
    ASSERT_EQ(calls.size(), 2);
    for (const QStringList &call : calls) {
        ASSERT_EQ(call.size(), 5) << call.join(" | ").toStdString();
        EXPECT_EQ(call.mid(0, 4), QStringList({"-opw", password, "--", pdf}));
        EXPECT_TRUE(call[4].startsWith(lastTemp + '/')) << call[4].toStdString();
    }
    EXPECT_NE(calls[0][4], calls[1][4]);
}

// A converter that fails after writing a partial text and a stray file: the file is reported,
// nothing of either is counted or left behind.
TEST_F(EndToEndTest, FailedConverterLeftoversAreDiscarded)
{
    const QString pdf = MakePdf("report.pdf");
    CountRun run;
    run.environment = {{"TALLIVORN_CONVERTER", MakeConverter("for last; do :; done\n"
                                                             "printf 'partial words' > \"$last\"\n"
                                                             "printf 'stray' > \"$(dirname \"$last\")/stray.part\"\n"
                                                             "exit 1\n")}};
    const CountResult result = Run({"--tsv", pdf}, run);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, NothingRead);
    EXPECT_EQ(result.err, FailureLine(pdf, "cannot write its text") + NoTextMessage);
}

TEST_F(EndToEndTest, MissingConverterReportsEveryFile)
{
    const QString one = MakePdf("one.pdf");
    const QString two = MakePdf("two.pdf");
    CountRun run;
    run.environment = {{"TALLIVORN_CONVERTER", tools.filePath("no-such-converter")}};
    const CountResult result = Run({"--tsv", one, two}, run);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, NothingRead);
    const QByteArray why =
        "cannot start the converter " + tools.filePath("no-such-converter").toUtf8() + ": No such file or directory";
    EXPECT_EQ(result.err, FailureLine(one, why) + FailureLine(two, why) + NoTextMessage);
}

// A PDF long enough to be split into page ranges that convert side by side counts exactly
// as its text converted in one piece.
TEST_F(EndToEndTest, LongPdfSplitIntoRangesCountsAsItsWholeText)
{
    if (QThread::idealThreadCount() < 2)
        GTEST_SKIP() << "one processor: a long PDF is converted whole";
    QList<QStringList> pages;
    for (int page = 1; page <= 300; ++page) {
        QStringList lines;
        for (int line = 1; line <= 45; ++line)
            lines << QString("Line %1 of page %2, with Words and more words and yet more words to fill it")
                         .arg(line)
                         .arg(page);
        pages << (page % 100 == 0 ? QStringList() : lines);
    }
    const QString pdf = MakePdf("long.pdf", pages);
    ASSERT_GE(QFileInfo(pdf).size(), 1 << 20);
    const QString whole = tools.filePath("whole.txt");
    ASSERT_EQ(QProcess::execute(qEnvironmentVariable("TALLIVORN_CONVERTER"), {pdf, whole}), 0);

    CountRun run;
    run.environment = {{"TALLIVORN_CONVERTER", MakeConverter("printf '%s\\n' \"$*\" >> \"$CALLS\"\n"
                                                             "exec \"$REAL_CONVERTER\" \"$@\"\n")},
                       {"REAL_CONVERTER", qEnvironmentVariable("TALLIVORN_CONVERTER")},
                       {"CALLS", tools.filePath("calls")}};
    const CountResult split = Run({"--tsv", "--match-case", pdf}, run);
    const CountResult expected = Run({"--tsv", "--match-case", "--text", whole});
    EXPECT_EQ(split.exitCode, 0) << split.err.toStdString();
    EXPECT_EQ(split.out, expected.out);
    EXPECT_TRUE(ReadBytes(tools.filePath("calls")).contains("-f 1 -l 75 -- "))
        << ReadBytes(tools.filePath("calls")).toStdString();
    // The real converter, which keeps the document open from one range to the next.
    EXPECT_EQ(Run({"--tsv", "--match-case", pdf}).out, expected.out);
}

// TMPDIR naming a folder that does not exist: the run works in /tmp instead, never in "/",
// and an ordinary user's run counts as usual.
TEST_F(EndToEndTest, MissingTmpdirFallsBackToTmp)
{
    const QString pdf = MakePdf("report.pdf", TwoPages);
    CountRun recorded;
    recorded.environment = {{"TALLIVORN_CONVERTER", MakeConverter(RecordingConverter)},
                            {"RECORD", tools.filePath("rec")},
                            {"TMPDIR", root.filePath("no such folder")}};
    const CountResult faked = Run({"--tsv", pdf}, recorded);
    EXPECT_EQ(faked.out, Tsv(2, 1, 12, 10, false, {"faked\t1", "words\t1"})) << faked.err.toStdString();
    const QList<QStringList> calls = RecordedCalls(tools.filePath("rec"));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_TRUE(calls[0].last().startsWith("/tmp/tallivorn-count-")) << calls[0].last().toStdString();
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(calls[0].last()).path()));

    CountRun run;
    if (const auto why = RunUnprivileged(run))
        GTEST_SKIP() << *why;
    run.environment["TMPDIR"] = root.filePath("no such folder");
    const CountResult result = Run({"--tsv", pdf}, run);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, Tsv(10, 5, 47, 39, false,
                              {"brown\t1", "dog\t1", "end\t1", "fox\t1", "jumps\t1", "over\t1", "quick\t1", "the\t3"}));
    EXPECT_EQ(result.err, QByteArray());
}

// The processes of a process group that are still alive: not gone, and not dead waiting to be
// collected (a converter's children are collected by init once the converter has ended).
QStringList LiveMembers(pid_t group)
{
    QStringList live;
    for (const QString &pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QByteArray stat = ReadBytes("/proc/" + pid + "/stat");
        // pid (name) state parent group ...; the name may hold spaces and parentheses.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields[2].toInt() == group && fields[0] != "Z")
            live << pid;
    }
    return live;
}

// Interrupted while every converter works and a file waits for one: every converter is
// stopped, with what it started, the run ends with a failure status, and neither its
// temporary folder nor a partial text survives.
class Interrupted : public EndToEndTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(Interrupted, LeavesNothingBehind)
{
    const int converters = std::max(1, QThread::idealThreadCount());
    QStringList arguments{"--tsv"};
    for (int file = 1; file <= converters + 1; ++file)
        arguments << MakePdf(QStringLiteral("report%1.pdf").arg(file));
    // Each converter names itself in the folder of the started ones, its process id as the
    // file name, and waits there with a child of its own.
    const QString started = tools.filePath("started");
    ASSERT_TRUE(QDir().mkpath(started));
    const QString converter = MakeConverter(
        "for last; do :; done\n"
        "printf 'partial words' > \"$last\"\n"
        ": > \"$STARTED/$$\"\n"
        "exec sleep 60\n");
    QTemporaryDir temp;
    const TreeSnapshot before = SnapshotTree(root.path());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", temp.path());
    environment.insert("TALLIVORN_CONVERTER", converter);
    environment.insert("STARTED", started);
    QProcess count;
    count.setProcessEnvironment(environment);
    count.start(CountProgram(), arguments);
    ASSERT_TRUE(count.waitForStarted());

    QElapsedTimer clock;
    clock.start();
    while (FolderEntries(started).size() < converters && clock.elapsed() < 20000)
        QThread::msleep(10);
    const QStringList pids = FolderEntries(started);
    ASSERT_EQ(pids.size(), converters) << "not every converter started";
    ASSERT_EQ(FolderEntries(temp.path()).size(), 1) << "the run's temporary folder should exist now";

    ASSERT_EQ(::kill(pid_t(count.processId()), GetParam()), 0);
    const bool ended = count.waitForFinished(15000);
    if (!ended) {
        count.kill();
        count.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the run did not stop";
    EXPECT_EQ(count.exitStatus(), QProcess::NormalExit) << "the run died without cleaning up";
    EXPECT_NE(count.exitCode(), 0);
    EXPECT_EQ(count.readAllStandardOutput(), QByteArray());
    EXPECT_EQ(FolderEntries(temp.path()), QStringList());
    EXPECT_EQ(SnapshotTree(root.path()), before);
    EXPECT_EQ(FolderEntries(started), pids) << "a converter started after the signal";
    for (const QString &pid : pids) {
        // The run collected the converter itself; the child it started was told to end too.
        EXPECT_TRUE(::kill(pid_t(pid.toInt()), 0) != 0 && errno == ESRCH)
            << "converter " << pid.toStdString() << " still runs";
        QElapsedTimer ending;
        ending.start();
        while (!LiveMembers(pid_t(pid.toInt())).isEmpty() && ending.elapsed() < 20000)
            QThread::msleep(10);
        EXPECT_EQ(LiveMembers(pid_t(pid.toInt())), QStringList()) << "converter " << pid.toStdString();
        ::kill(-pid_t(pid.toInt()), SIGKILL);
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto &info) { return std::string(info.param == SIGTERM ? "Term" : "Int"); });

} // namespace
