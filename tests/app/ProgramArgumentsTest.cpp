#include "Form1Fixture.h"
#include "app/ProgramArguments.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using Action = ProgramArguments::Action;

class ProgramArgumentsTest : public QObject
{
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
    void pathsGivenAreListedAsDroppedOnes();
    void helpAndVersionNeedNoDisplay();
};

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
    QTest::newRow("help wins wherever it stands")
        << QStringList{"a.pdf", "--bogus", "-h"} << int(Action::ShowHelp) << QStringList{}
        << QString("unknown option --bogus");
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
    if (parsed.action != Action::ShowHelp)
        QTEST(parsed.paths, "paths");
    QTEST(parsed.error, "error");
}

// "Open with" on two files and a folder: the files as Add Files lists them, the folder's tree
// as a dropped folder's, in the order given.
void ProgramArgumentsTest::pathsGivenAreListedAsDroppedOnes()
{
    Form1Fixture fixture;
    for (const QString name : {"b.pdf", "docs/x.pdf", "docs/sub/y.txt", "a.pdf"}) {
        QVERIFY(QDir().mkpath(QFileInfo(fixture.path(name)).path()));
        QFile file(fixture.path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const ProgramArguments parsed = ParseProgramArguments({"b.pdf", "docs", "a.pdf"}, fixture.path(""));
    Form1 &form = fixture.start();
    form.AddDroppedFiles(parsed.paths);
    QCOMPARE(form.files(), QStringList({fixture.path("b.pdf"), fixture.path("docs/x.pdf"),
                                        fixture.path("docs/sub/y.txt"), fixture.path("a.pdf")}));
}

void ProgramArgumentsTest::helpAndVersionNeedNoDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    const QString program = qEnvironmentVariable("TALLIVORN_BIN_DIR") + "/tallivorn";
    const auto run = [&](const QStringList &arguments, QByteArray *out) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        if (!process.waitForFinished(30000))
            return -1;
        *out = process.readAllStandardOutput();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    };
    QByteArray out;
    QCOMPARE(run({"--help"}, &out), 0);
    QVERIFY2(out.startsWith("Usage: tallivorn [FILE | FOLDER]...\n"), out.constData());
    QCOMPARE(run({"a.pdf", "-v"}, &out), 0);
    QCOMPARE(out, QByteArray("tallivorn " PROJECT_VERSION "\n"));
}

QTEST_MAIN(ProgramArgumentsTest)
#include "ProgramArgumentsTest.moc"
