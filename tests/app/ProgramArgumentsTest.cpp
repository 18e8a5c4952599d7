/*
 * Checks the command-line handling of the two programs. ParseProgramArguments turns the arguments
 * and a base folder into an action, absolute paths and an error text, and the window lists those
 * paths as it lists dropped ones. runWithoutDisplay starts the built programs from
 * TALLIVORN_BIN_DIR with every display variable removed, so --help and --version must answer and
 * exit with 0 without a display. The version output is compared byte for byte: name and version,
 * then the licence lines.
 */
#include "Form1Fixture.h"
#include "app/ProgramArguments.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using Action = ProgramArguments::Action;

namespace {

// What both programs print for --version: the GNU lines, the licence below the version.
const QByteArray LicenceLines =
    "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Runs one of the built programs without any display; its exit code, or -1 when it did not end.
int runWithoutDisplay(const QString &name, const QStringList &arguments, QByteArray *out, QByteArray *err = nullptr)
{
    // Removing these leaves the process no display, so a run that passes answered without one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(variable);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("TALLIVORN_BIN_DIR") + "/" + name, arguments);
    // A run still going after 30 s gives -1, and so does one that did not exit normally, so
    // neither can pass as exit code 0.
    if (!process.waitForFinished(30000))
        return -1;
    *out = process.readAllStandardOutput();
    if (err)
        *err = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

class ProgramArgumentsTest : public QObject
{
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
    void pathsGivenAreListedAsDroppedOnes();
    void helpAndVersionNeedNoDisplay();
    void versionNamesTheLicence_data();
    void versionNamesTheLicence();
};

// Paths are made absolute against the base folder and cleaned: '..' is resolved, a trailing slash
// is dropped and './' is removed, while case and blanks stay. Help wins even after an unknown
// option and still keeps that error. Version keeps the paths. An unknown option refuses and names
// only the first one. After '--' every argument is a path.
void ProgramArgumentsTest::parses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("error");
    QTest::newRow("nothing") << QStringList{} << int(Action::Open) << QStringList{} << QString();
    QTest::newRow("relative and absolute, in order")
        << QStringList{"b.pdf", "/data/x/../a.pdf", "sub/", "./c d.PDF"} << int(Action::Open)
        << QStringList{"/home/ann/b.pdf", "/data/a.pdf", "/home/ann/sub", "/home/ann/c d.PDF"} << QString();
    QTest::newRow("help wins wherever it stands") << QStringList{"a.pdf", "--bogus", "-h"} << int(Action::ShowHelp)
                                                  << QStringList{} << QString("unknown option --bogus");
    QTest::newRow("version") << QStringList{"--version", "a.pdf"} << int(Action::ShowVersion)
                             << QStringList{"/home/ann/a.pdf"} << QString();
    QTest::newRow("unknown option") << QStringList{"a.pdf", "--bogus", "-x"} << int(Action::Refuse)
                                    << QStringList{"/home/ann/a.pdf"} << QString("unknown option --bogus");
    QTest::newRow("after --, a dash is a name") << QStringList{"--", "-x.pdf", "--help"} << int(Action::Open)
                                                << QStringList{"/home/ann/-x.pdf", "/home/ann/--help"} << QString();
}

void ProgramArgumentsTest::parses()
{
    QFETCH(QStringList, arguments);
    const ProgramArguments parsed = ParseProgramArguments(arguments, "/home/ann");
    QTEST(int(parsed.action), "action");
    // When help is shown the paths are not used, so they are not compared.
    if (parsed.action != Action::ShowHelp)
        QTEST(parsed.paths, "paths");
    QTEST(parsed.error, "error");
}

// "Open with" on two files and a folder: the files as Add Files lists them, the folder's tree
// as a dropped folder's, in the order given.
void ProgramArgumentsTest::pathsGivenAreListedAsDroppedOnes()
{
    Form1Fixture fixture;
    // Opening each name for writing creates it as an empty file once its folders are made.
    for (const QString name : {"b.pdf", "docs/x.pdf", "docs/sub/y.txt", "a.pdf"}) {
        QVERIFY(QDir().mkpath(QFileInfo(fixture.path(name)).path()));
        QFile file(fixture.path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const ProgramArguments parsed = ParseProgramArguments({"b.pdf", "docs", "a.pdf"}, fixture.path(""));
    Form1 &form = fixture.start();
    // The folder expands to every file in its tree, including a text file in a subfolder, and
    // keeps its place between b.pdf and a.pdf.
    form.AddDroppedFiles(parsed.paths);
    QCOMPARE(form.files(), QStringList({fixture.path("b.pdf"), fixture.path("docs/x.pdf"),
                                        fixture.path("docs/sub/y.txt"), fixture.path("a.pdf")}));
}

void ProgramArgumentsTest::helpAndVersionNeedNoDisplay()
{
    QByteArray out;
    QCOMPARE(runWithoutDisplay("tallivorn", {"--help"}, &out), 0);
    QVERIFY2(out.startsWith("Usage: tallivorn [FILE | FOLDER]...\n"), out.constData());
    // -v placed after a file still prints the version and exits with 0.
    QCOMPARE(runWithoutDisplay("tallivorn", {"a.pdf", "-v"}, &out), 0);
    // PROJECT_VERSION is a string macro, so the adjacent literals join into one line.
    QCOMPARE(out, QByteArray("tallivorn " PROJECT_VERSION "\n") + LicenceLines);
}

// Each program, asked for its version either way, prints its name and version on the first
// line as before, then the licence, and nothing else.
void ProgramArgumentsTest::versionNamesTheLicence_data()
{
    // The rows cover both programs with --version, with -v, and with the option placed after a
    // file.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("tallivorn --version") << "tallivorn" << QStringList{"--version"};
    QTest::newRow("tallivorn -v") << "tallivorn" << QStringList{"-v"};
    QTest::newRow("tallivorn, a file, then --version") << "tallivorn" << QStringList{"a.pdf", "--version"};
    QTest::newRow("tallivorn-count --version") << "tallivorn-count" << QStringList{"--version"};
    QTest::newRow("tallivorn-count -v") << "tallivorn-count" << QStringList{"-v"};
    QTest::newRow("tallivorn-count, a file, then --version") << "tallivorn-count" << QStringList{"a.pdf", "--version"};
}

void ProgramArgumentsTest::versionNamesTheLicence()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QByteArray out;
    QByteArray err;
    QCOMPARE(runWithoutDisplay(program, arguments, &out, &err), 0);
    const QList<QByteArray> lines = out.split('\n');
    QCOMPARE(lines.size(), 5); // four lines and the empty rest after the last line end
    QCOMPARE(lines[0], program.toUtf8() + " " PROJECT_VERSION);
    QCOMPARE(lines[1],
             QByteArray("License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>."));
    // Comparing the whole output also rules out any extra line between the version and the
    // licence.
    QCOMPARE(out, lines[0] + "\n" + LicenceLines);
    // Nothing may be written to standard error.
    QCOMPARE(err, QByteArray());
}

QTEST_MAIN(ProgramArgumentsTest)
#include "ProgramArgumentsTest.moc"
