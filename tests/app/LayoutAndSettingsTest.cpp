#include "AppSettings.h"
#include "MainLayout.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(MainLayout)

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

void LayoutAndSettingsTest::layout_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<MainLayout>("expected");

    // Starting from the design values each time.
    MainLayout design;
    design.tabWidth = 13560;
    design.tabHeight = 7415;
    design.list1Width = 13080;
    design.list1Height = 4785;
    design.list3Top = 5365;
    design.list3Width = 13080;
    design.list3Height = 1900;
    design.frameWidth = 13080;
    design.progressTop = 9165;
    design.progressWidth = 13560;
    design.list1ColumnWidth = 12580;
    design.list3ColumnWidth = 12580;
    QTest::newRow("design client area") << 13800 << 9675 << design;

    MainLayout low; // 2400 high: the file list would get 140 - 2630
    low.tabWidth = 13560;
    low.tabHeight = 140;
    low.list1Width = 13080;
    low.list1Height = 1575;
    low.list3Top = 480 + 1575 + 100;
    low.list3Width = 13080;
    low.list3Height = 1900;
    low.frameWidth = 13080;
    low.progressTop = 1890;
    low.progressWidth = 13560;
    low.list1ColumnWidth = 12580;
    low.list3ColumnWidth = 12580;
    QTest::newRow("2400 twips high") << 13800 << 2400 << low;

    MainLayout exact; // heights of exactly 0 are sizes too
    exact.tabWidth = 13560;
    exact.tabHeight = 2630;
    exact.list1Width = 13080;
    exact.list1Height = 0;
    exact.list3Top = 580;
    exact.list3Width = 13080;
    exact.list3Height = 1900;
    exact.frameWidth = 13080;
    exact.progressTop = 4380;
    exact.progressWidth = 13560;
    exact.list1ColumnWidth = 12580;
    exact.list3ColumnWidth = 12580;
    QTest::newRow("file list height 0") << 13800 << 4890 << exact;

    MainLayout narrow; // 600 wide: the tab control gets 360, the lists would get -120
    narrow.tabWidth = 360;
    narrow.tabHeight = 7415;
    narrow.list1Width = 6720;
    narrow.list1Height = 4785;
    narrow.list3Top = 5365;
    narrow.list3Width = 6720;
    narrow.list3Height = 1900;
    narrow.frameWidth = 6720;
    narrow.progressTop = 9165;
    narrow.progressWidth = 360;
    narrow.list1ColumnWidth = 6220; // from the list width that stayed
    narrow.list3ColumnWidth = 6220;
    QTest::newRow("600 twips wide") << 600 << 9675 << narrow;

    // The tab control and the frame keep their sizes; the lists are sized from the tab
    // control's kept 7920 x 4695.
    MainLayout tiny;
    tiny.list1Width = 7440;
    tiny.list1Height = 2065;
    tiny.list3Top = 480 + 2065 + 100;
    tiny.list3Width = 7440;
    tiny.list3Height = 1900;
    tiny.progressTop = 4695 + 1750;
    tiny.list1ColumnWidth = 6940;
    tiny.list3ColumnWidth = 6940;
    QTest::newRow("100 x 100") << 100 << 100 << tiny;
}

void LayoutAndSettingsTest::layout()
{
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(MainLayout, expected);
    MainLayout layout;
    LayOutMainWindow(layout, W, H);
    QCOMPARE(layout.tabWidth, expected.tabWidth);
    QCOMPARE(layout.tabHeight, expected.tabHeight);
    QCOMPARE(layout.list1Width, expected.list1Width);
    QCOMPARE(layout.list1Height, expected.list1Height);
    QCOMPARE(layout.list3Top, expected.list3Top);
    QCOMPARE(layout.list3Width, expected.list3Width);
    QCOMPARE(layout.list3Height, expected.list3Height);
    QCOMPARE(layout.frameWidth, expected.frameWidth);
    QCOMPARE(layout.progressTop, expected.progressTop);
    QCOMPARE(layout.progressWidth, expected.progressWidth);
    QCOMPARE(layout.list1ColumnWidth, expected.list1ColumnWidth);
    QCOMPARE(layout.list3ColumnWidth, expected.list3ColumnWidth);
    // Laying out again for the same size changes nothing.
    MainLayout again = layout;
    LayOutMainWindow(again, W, H);
    QVERIFY(again == layout);
}

void LayoutAndSettingsTest::pixelsFromTwips_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("1620") << 1620 << 108;
    QTest::newRow("650 rounds down") << 650 << 43;
    QTest::newRow("1000 rounds up") << 1000 << 67;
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

void LayoutAndSettingsTest::settingsRead_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text"); // "<none>": no value stored
    QTest::addColumn<int>("value");    // booleans as 0 and 1

    QTest::newRow("Check1 absent") << "Check1" << "<none>" << 0;
    QTest::newRow("Check1 1") << "Check1" << "1" << 1;
    QTest::newRow("Check1 2") << "Check1" << "2" << 2;
    QTest::newRow("Check1 3") << "Check1" << "3" << 0;
    QTest::newRow("Check1 word") << "Check1" << "checked" << 0;
    QTest::newRow("Option1 absent") << "Option1" << "<none>" << 1;
    QTest::newRow("Option1 False") << "Option1" << "False" << 0;
    QTest::newRow("Option1 false") << "Option1" << "false" << 0;
    QTest::newRow("Option1 0") << "Option1" << "0" << 0;
    QTest::newRow("Option1 -1") << "Option1" << "-1" << 1;
    QTest::newRow("Option1 garbage") << "Option1" << "no way" << 1;
    QTest::newRow("Option2 absent") << "Option2" << "<none>" << 0;
    QTest::newRow("Option2 True") << "Option2" << "True" << 1;
    QTest::newRow("Option2 garbage") << "Option2" << "Truely" << 0;
    QTest::newRow("TabControl1 absent") << "TabControl1" << "<none>" << 0;
    QTest::newRow("TabControl1 1") << "TabControl1" << "1" << 1;
    QTest::newRow("TabControl1 2") << "TabControl1" << "2" << 0;
    QTest::newRow("TabControl1 empty") << "TabControl1" << "" << 0;
    QTest::newRow("ShowAgain absent") << "ShowAgain" << "<none>" << 0;
    QTest::newRow("ShowAgain 2") << "ShowAgain" << "2" << 2;
}

void LayoutAndSettingsTest::settingsRead()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(int, value);
    QTemporaryDir folder;
    QSettings store(folder.filePath("Orvandel.ini"), QSettings::IniFormat);
    if (text != QLatin1String("<none>"))
        store.setValue("Tallivorn/" + key, text);
    const AppSettings settings(store);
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
        // On disk at once, before the store object goes away.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray ini = file.readAll();
        QVERIFY(ini.startsWith("[Tallivorn]\n"));
        for (const char *line : {"Check1=1\n", "Option1=False\n", "Option2=True\n", "TabControl1=1\n",
                                 "ShowAgain=1\n", "Left=2250\n"})
            QVERIFY2(ini.contains(line), line);
    }
    QSettings store(path, QSettings::IniFormat);
    const AppSettings settings(store);
    QCOMPARE(settings.check1(), 1);
    QCOMPARE(settings.option1(), false);
    QCOMPARE(settings.option2(), true);
    QCOMPARE(settings.tabIndex(), 1);
}

QTEST_GUILESS_MAIN(LayoutAndSettingsTest)
#include "LayoutAndSettingsTest.moc"
