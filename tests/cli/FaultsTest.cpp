// tallivorn-count when things go wrong around it: converters killed while they work, and a
// temporary folder on a file system with no room left. Nothing may be lost or counted wrong,
// and nothing left behind.

#include "EndToEndFixture.h"
#include "FullFileSystem.h"

namespace {

class FaultTest : public EndToEndTest
{
};

// Twelve PDFs, each with words of its own and words all share; the converter serving every
// third one is killed (SIGKILL, by its process id) once it has the file and has begun its
// text. Each of those files is reported once, as a crashed converter; every other file counts
// exactly as in a run where nothing was killed; nothing is left behind.
TEST_F(FaultTest, ConvertersKilledWhileConvertingLoseNoOtherFile)
{
    QStringList files;
    QStringList untouched;
    QByteArray reported;
    for (int file = 1; file <= 12; ++file) {
        const bool killed = file % 3 == 0;
        const QString name = QStringLiteral("%1-%2.pdf").arg(killed ? "killed" : "kept").arg(file, 2, 10, QChar('0'));
        files << MakePdf(name, {{QStringLiteral("words of file %1").arg(file), "and words all share"}});
        if (killed)
            reported += FailureLine(files.last(), "the converter crashed");
        else
            untouched << files.last();
    }
    // The others go to the real converter. A converter that is killed leaves its partial text
    // under a temporary name, as the real one does.
    CountRun run;
    run.environment = {
        {"TALLIVORN_CONVERTER",
         MakeConverter("for last; do :; done\n"
                       "case \"$*\" in *killed-*)\n"
                       "  printf 'partial words' > \"$(dirname \"$last\")/.$(basename \"$last\")-Xy12Ab.part\"\n"
                       "  kill -s KILL $$\n"
                       "  exit 1;;\n"
                       "esac\n"
                       "exec \"$REAL_CONVERTER\" \"$@\"\n")},
        {"REAL_CONVERTER", qEnvironmentVariable("TALLIVORN_CONVERTER")}};
    const CountResult result = Run(QStringList{"--tsv", "--per-file"} + files, run);
    const CountResult expected = Run(QStringList{"--tsv", "--per-file"} + untouched);
    ASSERT_EQ(expected.exitCode, 0) << expected.err.toStdString();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, expected.out);
    EXPECT_EQ(result.err, reported);
}

// As an ordinary user the small file system is mounted in a user namespace of the run's own:
// mounted on TMPDIR and filled, then the program runs, then what is left there is listed.
const char *const MountFullAndRun = R"(mount -t tmpfs -o size=2m tmpfs "$TMPDIR" || exit 97
head -c 4M /dev/zero > "$TMPDIR/filler" 2> /dev/null
"$@"
status=$?
ls -A "$TMPDIR" > "$LISTING"
exit $status
)";

// TMPDIR on a file system with no byte left: the converter cannot write the text, each file
// is reported with the system's reason, the run ends with status 1, and nothing of the run is
// left in the folder. The program runs as an ordinary user (nobody when the test is root).
TEST_F(FaultTest, TemporaryFolderOnAFullFileSystem)
{
    const QString one = MakePdf("one.pdf");
    const QString two = MakePdf("two.pdf");
    CountRun run;
    std::unique_ptr<FullFileSystem> disk;
    QTemporaryDir mountPoint;
    const QString listing = tools.filePath("listing");
    if (geteuid() == 0) {
        disk = std::make_unique<FullFileSystem>();
        if (!disk->skipReason().isEmpty())
            GTEST_SKIP() << disk->skipReason().toStdString();
        if (const auto why = RunUnprivileged(run))
            GTEST_SKIP() << *why;
        run.environment["TMPDIR"] = disk->path();
    } else {
        const QStringList unshare = {QStandardPaths::findExecutable("unshare"), "-rm"};
        if (unshare.first().isEmpty() || QProcess::execute(unshare.first(), unshare.mid(1) << "true") != 0)
            GTEST_SKIP() << "not root, and no user namespace to mount a small file system in";
        run.launcher = unshare + QStringList{"sh", "-c", MountFullAndRun, "sh"};
        run.environment["TMPDIR"] = mountPoint.path();
        run.environment["LISTING"] = listing;
    }

    const CountResult result = Run({"--tsv", one, two}, run);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, NothingRead);
    const QByteArray why = "cannot write its text: No space left on device";
    EXPECT_EQ(result.err, FailureLine(one, why) + FailureLine(two, why) + NoTextMessage);
    const QStringList left =
        disk ? FolderEntries(disk->path()) : QString::fromUtf8(ReadBytes(listing)).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(left, QStringList{FullFileSystem::fillerName()});
}

} // namespace
