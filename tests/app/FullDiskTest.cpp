// The windows on a full disk: a run whose temporary folder has no room left, and results saved
// to a full disk. Each failure is one message; the program goes on, and works again once
// there is room.

#include "Form1Fixture.h"

#include "FullFileSystem.h"
#include "TestFiles.h"
#include "TestPdf.h"
#include "results/ContextsLauncher.h"
#include "results/ResultsView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using Kind = ScriptedInteraction::Kind;

class FullDiskTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void runAndSaveOnAFullDisk();

private:
    QTemporaryDir m_pdfs;
    QString m_hello;
    QByteArray m_oldTemp;
};

void FullDiskTest::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("TALLIVORN_CONVERTER"))
        QSKIP("TALLIVORN_CONVERTER is set when the tests run through CTest");
    m_hello = m_pdfs.filePath("hello.pdf");
    QVERIFY(WriteTextPdf(m_hello, {{"Hello world"}}));
    m_oldTemp = qgetenv("TMPDIR");
}

void FullDiskTest::cleanup()
{
    qputenv("TMPDIR", m_oldTemp);
}

void FullDiskTest::runAndSaveOnAFullDisk()
{
    FullFileSystem disk;
    if (!disk.skipReason().isEmpty())
        QSKIP(qPrintable(disk.skipReason()));
    Form1Fixture fixture;
    // The fixture's own files are elsewhere; the runs work on the full disk.
    qputenv("TMPDIR", QFile::encodeName(disk.path()));
    ScriptedInteraction &ui = fixture.interaction();
    Form1 &form = fixture.startShown();
    Form2 &results = fixture.results();
    form.appendFiles({m_hello});

    // The converter cannot write the text: the file's message with the system's reason, then
    // the run's own; the main window stays, and the run left nothing on the disk.
    form.Start();
    const auto messages = ui.prompts(Kind::Message);
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[0].text,
             QStringLiteral("This file could not be read: \r\r") + m_hello
                 + QStringLiteral("\r\rThis file could be password protected or in an unsupported PDF format."));
    QCOMPARE(messages[0].details, QStringLiteral("Its text could not be written: No space left on device."));
    QCOMPARE(messages[1].text, QStringLiteral("No text was found in PDF(s)."));
    QVERIFY(form.isVisible());
    QVERIFY(!results.isVisible());
    QVERIFY(!form.isRunning());
    QCOMPARE(FolderEntries(disk.path()), QStringList{FullFileSystem::fillerName()});

    // With room again the same list is counted.
    disk.makeRoom();
    ui.clearRecords();
    form.Start();
    QVERIFY(ui.prompts().isEmpty());
    QVERIFY(results.isVisible());
    QCOMPARE(results.rowCount(), 2);
    // The run's texts stay in its folder for the contexts of the words until Back; let go of
    // them here, so that the disk holds only what the saves write.
    const QStringList kept = FolderEntries(disk.path());
    QCOMPARE(kept.size(), 1);
    QVERIFY(kept[0].startsWith(QCoreApplication::applicationName() + QStringLiteral("-run-")));
    results.contexts().release();
    QVERIFY(FolderEntries(disk.path()).isEmpty());

    // Saving the results onto the full disk: a warning with the reason, no file and no
    // temporary file left; the results stay, and the next save works.
    QVERIFY(disk.fill());
    results.ListView1->tickAllAction()->trigger();
    const QString saved = disk.path() + QStringLiteral("/words.txt");
    ui.queueSaveFileName(saved);
    results.dispatchCommand(SaveResultsCommand);
    const auto warnings = ui.prompts(Kind::Message);
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(warnings[0].text, QStringLiteral("The results could not be saved to ") + saved
                                   + QStringLiteral(".\r\rNo space left on device"));
    QCOMPARE(warnings[0].icon, UserInteraction::Icon::Warning);
    QCOMPARE(FolderEntries(disk.path()), QStringList{FullFileSystem::fillerName()});
    QVERIFY(results.isVisible());

    disk.makeRoom();
    ui.clearRecords();
    ui.queueSaveFileName(saved);
    results.dispatchCommand(SaveResultsCommand);
    QCOMPARE(ui.messageTexts(), QStringList{QStringLiteral("Done.")});
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray words = file.readAll();
    file.close();
    QVERIFY(words.contains("hello\t1"));

    // Saved over on a full disk, the earlier file stays whole.
    QVERIFY(disk.fill());
    ui.clearRecords();
    ui.queueSaveFileName(saved);
    ui.queueYesNo(true);
    results.dispatchCommand(SaveResultsCommand);
    QCOMPARE(ui.prompts(Kind::Message).size(), 1);
    QCOMPARE(ui.prompts(Kind::Message)[0].icon, UserInteraction::Icon::Warning);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), words);
    QCOMPARE(FolderEntries(disk.path()), QStringList({FullFileSystem::fillerName(), QStringLiteral("words.txt")}));
}

QTEST_MAIN(FullDiskTest)
#include "FullDiskTest.moc"
