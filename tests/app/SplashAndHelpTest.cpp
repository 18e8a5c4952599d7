/*
 * Tests the startup picture and the help menu's openers against a data folder made fresh for each
 * test and named through an environment variable. Splash reads its picture folder and the
 * ShowAgain setting, and SplashShow blocks for the time given, so the open window is checked from
 * a timer. The help tests trigger menu actions on a started Form1 and read which targets
 * ScriptedInteraction was asked to open.
 */
#include "Form1Fixture.h"

#include "TestFiles.h"
#include "app/AppSettings.h"
#include "app/Splash.h"
#include "filelist/TextListModel.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QTimer>

using Kind = ScriptedInteraction::Kind;

namespace {

// Counts how often a widget is shown.
class ShowCounter : public QObject
{
public:
    int shows = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        // Returning false lets every event through, so counting leaves the widget's behaviour
        // unchanged.
        return false;
    }
};

// Writes a solid picture of the given pixel size to serve as a splash image.
void writePicture(const QString &path, int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    QVERIFY(picture.save(path));
}

} // namespace

class SplashAndHelpTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void splashLayoutAndClicks();
    void noSplash_data();
    void noSplash();
    void samplesLoadedTwiceAndFolderOffered_data();
    void samplesLoadedTwiceAndFolderOffered();
    void demoVideoAndPages();

private:
    // Held by pointer so init can replace it with a fresh folder for each test, deleting the
    // previous one.
    std::unique_ptr<QTemporaryDir> m_data;
};

void SplashAndHelpTest::init()
{
    // Keeps the application running when a test's windows close.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    m_data = std::make_unique<QTemporaryDir>();
    for (const char *folder : {"Samples", "Splash", "Video"})
        QVERIFY(QDir(m_data->path()).mkdir(QLatin1String(folder)));
    // The three folders are found through this variable, so each test sees only its own fresh
    // copies.
    qputenv("TALLIVORN_DATA_DIR", m_data->path().toUtf8());
}

void SplashAndHelpTest::splashLayoutAndClicks()
{
    Form1Fixture fixture;
    writePicture(m_data->filePath("Splash/picture.png"), 120, 80);
    AppSettings settings(fixture.interaction().settings());
    Splash splash(settings, m_data->filePath("Splash"));

    QStringList stored;
    // SplashShow blocks, so the clicks run from a 50 ms timer while the splash is up; each click
    // stores ShowAgain at once.
    QTimer::singleShot(50, &splash, [&] {
        QVERIFY(splash.isVisible());
        splash.Check1->click();
        stored << fixture.stored("ShowAgain");
        splash.Check1->click();
        stored << fixture.stored("ShowAgain");
    });
    splash.SplashShow(300);

    QVERIFY(!splash.isVisible());
    QCOMPARE(stored, QStringList({"1", "0"}));
    // The picture at its own size over a band of 300 twips (20 px); the box ends 20 twips
    // above the bottom; the red frame runs along the edges, well past the window.
    QCOMPARE(splash.size(), QSize(120, 100));
    // The 120 by 80 picture plus a 20 px band gives 120 by 100.
    QCOMPARE(splash.Image1->geometry(), QRect(0, 0, 120, 100));
    QCOMPARE(splash.Check1->geometry(), QRect(8, 74, 281, 25));
    QCOMPARE(splash.frameLinesTwips()[0], QLine(0, 0, 0, 10000));
    QCOMPARE(splash.frameLinesTwips()[1], QLine(0, 0, 10000, 0));
    // At 15 twips per pixel the window is 1800 by 1500 twips; lines at 1790 and 1490 land on
    // pixels 119 and 99.
    QCOMPARE(splash.frameLinesTwips()[2], QLine(1790, 0, 1790, 10000));
    QCOMPARE(splash.frameLinesTwips()[3], QLine(0, 1490, 10000, 1490));
    QCOMPARE(splash.Lines[2]->geometry().topLeft(), QPoint(119, 0));
    QCOMPARE(splash.Lines[3]->geometry().topLeft(), QPoint(0, 99));
    QCOMPARE(splash.Lines[3]->height(), 1);
}

void SplashAndHelpTest::noSplash_data()
{
    QTest::addColumn<QString>("showAgain");
    QTest::addColumn<QString>("file");
    // Any nonzero ShowAgain hides the splash; with '0' it still stays hidden unless the folder
    // holds a visible, readable picture.
    QTest::newRow("hidden by the user") << "1"
                                        << "picture.png";
    QTest::newRow("any number but 0") << "2"
                                      << "picture.png";
    QTest::newRow("empty folder") << "0"
                                  << "";
    QTest::newRow("not a picture") << "0"
                                   << "notes.txt";
    QTest::newRow("hidden file only") << "0"
                                      << ".picture.png";
}

void SplashAndHelpTest::noSplash()
{
    QFETCH(QString, showAgain);
    QFETCH(QString, file);
    Form1Fixture fixture;
    fixture.store("ShowAgain", showAgain);
    // Names ending in .png get a real picture, any other non-empty name gets text bytes, and an
    // empty name writes nothing.
    if (file.endsWith(".png"))
        writePicture(m_data->filePath("Splash/" + file), 40, 30);
    else if (!file.isEmpty())
        QVERIFY(WriteBytes(m_data->filePath("Splash/" + file), "not a picture"));
    AppSettings settings(fixture.interaction().settings());
    Splash splash(settings, m_data->filePath("Splash"));
    ShowCounter counter;
    // Counting Show events proves the splash never appeared, even briefly.
    splash.installEventFilter(&counter);
    splash.SplashShow(50);
    QCOMPARE(counter.shows, 0);
    // Not showing leaves the stored ShowAgain as it was.
    QCOMPARE(fixture.stored("ShowAgain"), showAgain);
}

void SplashAndHelpTest::samplesLoadedTwiceAndFolderOffered_data()
{
    QTest::addColumn<bool>("openFolder");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void SplashAndHelpTest::samplesLoadedTwiceAndFolderOffered()
{
    QFETCH(bool, openFolder);
    const QStringList names{"a.pdf", "b c.pdf", "notes.txt"};
    for (const QString &name : names)
        QVERIFY(WriteBytes(m_data->filePath("Samples/" + name), "x"));
    Form1Fixture fixture;
    ScriptedInteraction &ui = fixture.interaction();
    Form1 &form = fixture.start();
    // The first load is answered No, so only the second reply decides whether the folder opens.
    ui.queueYesNo(false);
    form.m16->trigger();
    ui.queueYesNo(openFolder);
    form.m16->trigger();

    QStringList rows = form.files();
    // Each load adds all three files, notes.txt included, so two loads give six rows.
    QCOMPARE(rows.size(), 6);
    const QString samples = m_data->filePath("Samples");
    QStringList once = rows.mid(0, 3);
    once.sort();
    QCOMPARE(once, QStringList({samples + "/a.pdf", samples + "/b c.pdf", samples + "/notes.txt"}));
    // The second load repeats the first in the same order.
    QCOMPARE(rows.mid(3), rows.mid(0, 3));
    QCOMPARE(ui.prompts(Kind::Question).size(), 2);
    QCOMPARE(ui.prompts(Kind::Question).first().text,
             QStringLiteral("Would you like this software to open the folder where these sample files are stored "
                            "(so that you can view them before working with them)?"));
    // Yes opens the Samples folder, given with a trailing slash; No opens nothing.
    QCOMPARE(ui.openedTargets(), openFolder ? QStringList{samples + "/"} : QStringList{});
}

void SplashAndHelpTest::demoVideoAndPages()
{
    Form1Fixture fixture;
    ScriptedInteraction &ui = fixture.interaction();
    Form1 &form = fixture.start();
    const QString video = m_data->filePath("Video");
    QVERIFY(WriteBytes(video + "/.hidden.webm", "x"));
    form.m17->trigger(); // only a hidden file: the folder itself opens
    QVERIFY(WriteBytes(video + "/demo.webm", "x"));
    form.m17->trigger();
    form.m19->trigger();
    form.m20->trigger();
    // Targets are recorded in trigger order: the folder, the video, then the two web addresses.
    QCOMPARE(ui.openedTargets(), QStringList({video + "/", video + "/demo.webm", "https://www.orvandel.example/faq",
                                              "https://www.orvandel.example/"}));
}

QTEST_MAIN(SplashAndHelpTest)
#include "SplashAndHelpTest.moc"
