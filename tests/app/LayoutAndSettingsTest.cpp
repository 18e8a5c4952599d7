/*
 * Checks three pieces of the main window that need no display, using data-driven QtTest rows.
 * LayOutMainWindow fills a MainLayout from a client size in twips, and PixelsFromTwips converts
 * twips to pixels. AppSettings reads and writes its values through a QSettings INI store. Each
 * layout row compares all twelve sizes at once through values(), then lays out again from its own
 * result to show that the result is stable. Each settings row stores one raw text, or nothing, and
 * checks which number the matching getter gives back.
 */
#include "app/AppSettings.h"
#include "app/MainLayout.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class LayoutAndSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void pixelsFromTwips_data();
    void pixelsFromTwips();
    void settingsRead_data();
    void settingsRead();
    void settingsWrittenAsText();
};

namespace {

// Every value the layout sets, in the order of its steps.
QList<int> values(const MainLayout &l)
{
    // The order here must match the expected lists in layout_data column for column: tab control,
    // list1, list3, frame, progress bar, then the two column widths.
    return {l.tabWidth,    l.tabHeight,  l.list1Width,  l.list1Height,   l.list3Top,         l.list3Width,
            l.list3Height, l.frameWidth, l.progressTop, l.progressWidth, l.list1ColumnWidth, l.list3ColumnWidth};
}

} // namespace

// The expected rows fit these steps: the tab control is W - 240 wide and H - 2260 high, and each
// list is 480 narrower than the tab control. Each column is 500 narrower than its list, list3's
// top is the file list's height + 580, and the progress bar's top is the tab height + 1750. A step
// that would fall below zero keeps the value the layout already held. The frame and progress bar
// widths follow the window, so in the 100 x 100 row they keep 6720 while the lists get 7920 - 480
// = 7440.
void LayoutAndSettingsTest::layout_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<QList<int>>("expected");

    // Each row starts from the design values: tab control 7920 x 4695, lists 6720 wide,
    // the file list 1575 high at top 480.
    QTest::newRow("design client area") << 13800 << 9675 << QList<int>{13560, 7415,  13080, 4785,  5365,  13080,
                                                                       1900,  13080, 9165,  13560, 12580, 12580};
    // 2400 high: the file list would get 140 - 2630, keeps 1575, and the rest still runs.
    QTest::newRow("2400 twips high") << 13800 << 2400 << QList<int>{13560, 140,   13080, 1575,  2155,  13080,
                                                                    1900,  13080, 1890,  13560, 12580, 12580};
    // 4890 - 2260 = 2630 for the tab control leaves exactly 2630 - 2630 = 0 for the file list, and
    // 0 is taken rather than kept.
    QTest::newRow("file list height 0") << 13800 << 4890 << QList<int>{13560, 2630,  13080, 0,     580,   13080,
                                                                       1900,  13080, 4380,  13560, 12580, 12580};
    // 600 wide: the tab control gets 360; the lists would get -120 and keep 6720, and their
    // columns are sized from that.
    QTest::newRow("600 twips wide") << 600 << 9675
                                    << QList<int>{360, 7415, 6720, 4785, 5365, 6720, 1900, 6720, 9165, 360, 6220, 6220};
    // Nothing fits the window; the lists are sized from the tab control's kept 7920 x 4695.
    QTest::newRow("100 x 100") << 100 << 100
                               << QList<int>{7920, 4695, 7440, 2065, 2645, 7440, 1900, 6720, 6445, 6720, 6940, 6940};
}

void LayoutAndSettingsTest::layout()
{
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(QList<int>, expected);
    // A fresh MainLayout starts with the design values, which are what a step below zero keeps.
    MainLayout layout;
    LayOutMainWindow(layout, W, H);
    QCOMPARE(values(layout), expected);
    // Laying out again for the same size changes nothing.
    MainLayout again = layout;
    LayOutMainWindow(again, W, H);
    QCOMPARE(values(again), expected);
}

// The rows fit 15 twips to a pixel, rounded to the nearest: 1620 / 15 = 108, 650 / 15 = 43.3 gives
// 43, and 1000 / 15 = 66.7 gives 67.
void LayoutAndSettingsTest::pixelsFromTwips_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("1620") << 1620 << 108;
    QTest::newRow("650 rounds down") << 650 << 43;
    QTest::newRow("1000 rounds up") << 1000 << 67;
    // The half lies at 112.5 twips; 113 / 15 = 7.53 rounds up to 8, while 112 / 15 = 7.47 below
    // stays 7.
    QTest::newRow("half rounds up") << 7 * 15 + 8 << 8;
    QTest::newRow("just under half") << 7 * 15 + 7 << 7;
    QTest::newRow("negative") << -1000 << -67;
}

void LayoutAndSettingsTest::pixelsFromTwips()
{
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(PixelsFromTwips(twips), pixels);
}

// Check1 takes 0 to 2 and reads anything else as 0. TabControl1 takes only 0 and 1. ShowAgain
// accepts blanks around the number and a plus sign. MinLength falls back to 1 for 0 and for 1001.
void LayoutAndSettingsTest::settingsRead_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text"); // "<none>": no value stored
    QTest::addColumn<int>("value");    // booleans as 0 and 1

    QTest::newRow("Check1 absent") << "Check1"
                                   << "<none>" << 0;
    QTest::newRow("Check1 1") << "Check1"
                              << "1" << 1;
    QTest::newRow("Check1 2") << "Check1"
                              << "2" << 2;
    QTest::newRow("Check1 3") << "Check1"
                              << "3" << 0;
    QTest::newRow("Check1 word") << "Check1"
                                 << "checked" << 0;
    // Option1 reads False, false and 0 as 0 and -1 as 1, and defaults to 1 when absent or
    // unreadable. Option2 defaults to 0, so a text that only starts with True is not taken.
    QTest::newRow("Option1 absent") << "Option1"
                                    << "<none>" << 1;
    QTest::newRow("Option1 False") << "Option1"
                                   << "False" << 0;
    QTest::newRow("Option1 false") << "Option1"
                                   << "false" << 0;
    QTest::newRow("Option1 0") << "Option1"
                               << "0" << 0;
    QTest::newRow("Option1 -1") << "Option1"
                                << "-1" << 1;
    QTest::newRow("Option1 garbage") << "Option1"
                                     << "no way" << 1;
    QTest::newRow("Option2 absent") << "Option2"
                                    << "<none>" << 0;
    QTest::newRow("Option2 True") << "Option2"
                                  << "True" << 1;
    QTest::newRow("Option2 garbage") << "Option2"
                                     << "Truely" << 0;
    QTest::newRow("TabControl1 absent") << "TabControl1"
                                        << "<none>" << 0;
    QTest::newRow("TabControl1 1") << "TabControl1"
                                   << "1" << 1;
    QTest::newRow("TabControl1 2") << "TabControl1"
                                   << "2" << 0;
    QTest::newRow("TabControl1 empty") << "TabControl1"
                                       << "" << 0;
    QTest::newRow("ShowAgain absent") << "ShowAgain"
                                      << "<none>" << 0;
    QTest::newRow("ShowAgain 2") << "ShowAgain"
                                 << "2" << 2;
    QTest::newRow("ShowAgain blanks and sign") << "ShowAgain"
                                               << " +1 " << 1;
    // A number followed by a NUL and more is no number (QString::toInt stops at the NUL).
    QTest::newRow("Check1 1 NUL") << "Check1" << QStringLiteral("1%1x").arg(QChar(0)) << 0;
    // With 6, a NUL and 0, neither 6 nor 60 is read; the whole text fails and Option2 falls back
    // to 0.
    QTest::newRow("Option2 6 NUL 0") << "Option2" << QStringLiteral("6%10").arg(QChar(0)) << 0;
    QTest::newRow("TabControl1 sign alone") << "TabControl1"
                                            << "-" << 0;
    QTest::newRow("Unicode absent") << "Unicode"
                                    << "<none>" << 0;
    QTest::newRow("Unicode 1") << "Unicode"
                               << "1" << 1;
    QTest::newRow("Unicode 2") << "Unicode"
                               << "2" << 0;
    QTest::newRow("MinLength absent") << "MinLength"
                                      << "<none>" << 1;
    QTest::newRow("MinLength 4") << "MinLength"
                                 << "4" << 4;
    QTest::newRow("MinLength 0") << "MinLength"
                                 << "0" << 1;
    QTest::newRow("MinLength 1001") << "MinLength"
                                    << "1001" << 1;
}

void LayoutAndSettingsTest::settingsRead()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(int, value);
    QTemporaryDir folder;
    // The key goes under the Tallivorn group, which QSettings writes as the [Tallivorn] section
    // that settingsWrittenAsText checks.
    QSettings store(folder.filePath("Orvandel.ini"), QSettings::IniFormat);
    if (text != QLatin1String("<none>"))
        store.setValue("Tallivorn/" + key, text);
    const AppSettings settings(store);
    // -99 matches no expected value, so a key without a branch below fails the comparison.
    int read = -99;
    if (key == QLatin1String("Check1"))
        read = settings.check1();
    else if (key == QLatin1String("Option1"))
        read = settings.option1();
    else if (key == QLatin1String("Option2"))
        read = settings.option2();
    else if (key == QLatin1String("TabControl1"))
        read = settings.tabIndex();
    else if (key == QLatin1String("ShowAgain"))
        read = settings.showAgain();
    else if (key == QLatin1String("Unicode"))
        read = settings.unicodeWords();
    else if (key == QLatin1String("MinLength"))
        read = settings.minimumLength();
    QCOMPARE(read, value);
}

void LayoutAndSettingsTest::settingsWrittenAsText()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("Orvandel.ini");
    {
        QSettings store(path, QSettings::IniFormat);
        AppSettings settings(store);
        settings.setCheck1(1);
        settings.setOptions(false, true);
        settings.setTabIndex(1);
        settings.setShowAgain(1);
        settings.setPlacement("Left", 2250);
        settings.setUnicodeWords(true);
        settings.setStopWordLanguages({"de", "en"});
        settings.setStopListFile("/home/ann/stop words.txt");
        settings.setMinimumLength(3);
        // On disk at once, before the store object goes away.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray ini = file.readAll();
        QVERIFY(ini.startsWith("[Tallivorn]\n"));
        // The expected lines show the stored formats: options as the words False and True, Unicode
        // as 1, and the stop word languages as one quoted, comma-joined value.
        for (const char *line : {"Check1=1\n", "Option1=False\n", "Option2=True\n", "TabControl1=1\n", "ShowAgain=1\n",
                                 "Left=2250\n", "Unicode=1\n", "StopWords=\"de,en\"\n", "MinLength=3\n"})
            QVERIFY2(ini.contains(line), line);
    }
    // A fresh store reads the file back and checks that each written text parses to the value set,
    // including a path with a blank.
    QSettings store(path, QSettings::IniFormat);
    const AppSettings settings(store);
    QCOMPARE(settings.check1(), 1);
    QCOMPARE(settings.option1(), false);
    QCOMPARE(settings.option2(), true);
    QCOMPARE(settings.tabIndex(), 1);
    QCOMPARE(settings.unicodeWords(), true);
    QCOMPARE(settings.stopWordLanguages(), QStringList({"de", "en"}));
    QCOMPARE(settings.stopListFile(), QString("/home/ann/stop words.txt"));
    QCOMPARE(settings.minimumLength(), 3);
}

QTEST_GUILESS_MAIN(LayoutAndSettingsTest)
#include "LayoutAndSettingsTest.moc"
