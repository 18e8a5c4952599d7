/*
 * Qt Test cases for the widget helpers: the size step, the control font, the group-box style sheet
 * and ClientAreaWatcher. WatchedWindow joins a QMainWindow to a watcher whose layout callback
 * records every size it gets, with an optional fixed-height toolbar. The watcher tests show the
 * window, wait for layout with QTRY_ checks and compare sizes at 15 twips per pixel, with toolbars
 * counted in only up to the design's top.
 */
#include "widgets/ClientAreaWatcher.h"
#include "widgets/ControlStyle.h"
#include "widgets/LayoutSteps.h"
#include "widgets/Twips.h"

#include <QGroupBox>
#include <QMainWindow>
#include <QTest>
#include <QToolBar>

class WidgetsTest : public QObject
{
    Q_OBJECT

private slots:
    void sizeStep_data();
    void sizeStep();
    void controlFont();
    void frameStyle();
    void watcherGivesTheWindowItsClient();
    void layoutFollowsTheClientArea();
    void barsCountedInUpToTheDesignTop();
    void minimisedWindowIsLeftAsItIs();
    void pixelsBelowBars();
};

namespace {

// A window whose client area a watcher follows, with the sizes it handed to the layout, one
// pair a call, and a toolbar of the given height unless that is 0.
struct WatchedWindow
{
    explicit WatchedWindow(int designTopTwips, int barHeight = 0)
        : watcher(window, designTopTwips, [this](int width, int height) { sizes.append(QSize(width, height)); })
    {
        if (barHeight > 0) {
            auto *bar = new QToolBar(QStringLiteral("Standard"), &window);
            bar->setMovable(false);
            bar->setFixedHeight(barHeight);
            window.addToolBar(Qt::TopToolBarArea, bar);
        }
    }

    // The window is resized before it is shown, so the first layout already has the requested
    // size. Returns false if the window is never exposed.
    bool show(int width, int height)
    {
        window.resize(width, height);
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    // Members are built in declaration order, so the window and the size list exist before the
    // watcher is constructed with them.
    QMainWindow window;
    QList<QSize> sizes;
    ClientAreaWatcher watcher;
};

} // namespace

void WidgetsTest::sizeStep_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("positive") << 6720 << 6720;
    QTest::newRow("zero is a size") << 0 << 0;
    QTest::newRow("negative keeps the old value") << -120 << 1575;
    QTest::newRow("just below zero") << -1 << 1575;
}

void WidgetsTest::sizeStep()
{
    QFETCH(int, value);
    QFETCH(int, expected);
    // A negative value leaves this starting value in place, so -120 and -1 both give 1575, while 0
    // replaces it.
    int size = 1575;
    SetSizeUnlessNegative(size, value);
    QCOMPARE(size, expected);
}

void WidgetsTest::controlFont()
{
    const QFont font = ControlFont();
    QCOMPARE(font.family(), QStringLiteral("Calibri"));
    QCOMPARE(font.pointSizeF(), 11.25);
    QVERIFY(font.bold());
}

void WidgetsTest::frameStyle()
{
    QGroupBox frame(QStringLiteral("Options"));
    frame.setObjectName(QStringLiteral("Frame2"));
    // The colour goes in through the palette's Window role and must come out as #123456 in both
    // the frame rule and the title rule.
    QPalette palette = frame.palette();
    palette.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
    frame.setPalette(palette);
    SetFrameStyle(frame);
    QCOMPARE(frame.styleSheet(),
             QStringLiteral("QGroupBox#Frame2 { border: 1px solid palette(mid); border-radius: 3px; margin-top: 9px;"
                            " background-color: #123456; }"
                            "QGroupBox#Frame2::title { subcontrol-origin: margin; subcontrol-position: top left;"
                            " left: 8px; padding: 0px 3px; background-color: #123456; }"));

    // Written again, it follows the frame's name and its colour now.
    frame.setObjectName(QStringLiteral("Frame1"));
    palette.setColor(QPalette::Window, Qt::white);
    frame.setPalette(palette);
    SetFrameStyle(frame);
    QVERIFY(frame.styleSheet().startsWith(QStringLiteral("QGroupBox#Frame1 { border")));
    QVERIFY(frame.styleSheet().contains(QStringLiteral("QGroupBox#Frame1::title {")));
    // Both the frame rule and the title rule carry the new white background, so it appears exactly
    // twice.
    QCOMPARE(frame.styleSheet().count(QStringLiteral("background-color: #ffffff;")), 2);
    QVERIFY(!frame.styleSheet().contains(QLatin1Char('%')));
}

// The watcher is only constructed here. It already installs a central widget named "client",
// parented to the window, with no bars counted.
void WidgetsTest::watcherGivesTheWindowItsClient()
{
    WatchedWindow watched(1620);
    const ClientAreaWatcher &watcher = watched.watcher;
    QVERIFY(watcher.client());
    QCOMPARE(watched.window.centralWidget(), watcher.client());
    QCOMPARE(watcher.client()->objectName(), QStringLiteral("client"));
    QCOMPARE(watcher.client()->parent(), &watched.window);
    QCOMPARE(watcher.barsHeight(), 0);
    // Nothing is laid out before the window shows.
    QVERIFY(watched.sizes.isEmpty());
}

// A window of 600 by 400 pixels reaches the layout as 9000 by 6000 twips. After the resize to 900
// by 700, the last call carries 13500 by 10500.
void WidgetsTest::layoutFollowsTheClientArea()
{
    WatchedWindow watched(1620);
    QVERIFY(watched.show(600, 400));
    QTRY_VERIFY(!watched.sizes.isEmpty());
    QCOMPARE(watched.sizes.last(), QSize(600 * 15, 400 * 15));

    watched.window.resize(900, 700);
    QTRY_COMPARE(watched.sizes.last(), QSize(900 * 15, 700 * 15));
    QCOMPARE(watched.watcher.barsHeight(), 0);
}

void WidgetsTest::barsCountedInUpToTheDesignTop()
{
    // Bars within the design's room: the client area is the whole window.
    {
        // A design top of 1620 twips is 108 px. The 60 px toolbar fits in that room, so the bars
        // count fully and the client starts right below them.
        WatchedWindow watched(1620, 60); // room for 108 px
        const ClientAreaWatcher &watcher = watched.watcher;
        QVERIFY(watched.show(600, 400));
        QTRY_VERIFY(watcher.client()->y() > 0);
        QTRY_COMPARE(watcher.barsHeight(), watcher.client()->y());
        QVERIFY(watcher.barsHeight() < 108);
        QCOMPARE(watched.sizes.last(), QSize(600 * 15, 400 * 15));
        const DesignClientArea area = ClientAreaTwips(watched.window, 1620);
        QCOMPARE(area.widthTwips, 600 * 15);
        QCOMPARE(area.heightTwips, 400 * 15);
        QCOMPARE(area.barsHeight, watcher.barsHeight());
    }
    // Taller bars than the design has room for push the controls down: only the room counts.
    {
        // 300 twips leave room for 20 px. The 60 px bar goes past that, so barsHeight is capped at
        // 20 and the layout height is the client height plus 20, less than the window's 400 px.
        WatchedWindow watched(300, 60); // room for 20 px
        const ClientAreaWatcher &watcher = watched.watcher;
        QVERIFY(watched.show(600, 400));
        QTRY_VERIFY(watcher.client()->y() > 20);
        QTRY_COMPARE(watcher.barsHeight(), 20);
        const int clientHeight = watcher.client()->height();
        QCOMPARE(watched.sizes.last(), QSize(600 * 15, (clientHeight + 20) * 15));
        QVERIFY(watched.sizes.last().height() < 400 * 15);
        const DesignClientArea area = ClientAreaTwips(watched.window, 300);
        QCOMPARE(area.heightTwips, (clientHeight + 20) * 15);
        QCOMPARE(area.barsHeight, 20);
    }
}

// While the window is minimised, resizes still reach the client widget, but the layout callback is
// not called.
void WidgetsTest::minimisedWindowIsLeftAsItIs()
{
    WatchedWindow watched(1620);
    QMainWindow &window = watched.window;
    QVERIFY(watched.show(600, 400));
    QTRY_COMPARE(watched.sizes.last(), QSize(600 * 15, 400 * 15));

    window.setWindowState(Qt::WindowMinimized);
    QVERIFY(window.isMinimized());
    const qsizetype before = watched.sizes.size();
    window.resize(800, 500);
    QTRY_COMPARE(watched.watcher.client()->width(), 800);
    QCoreApplication::processEvents();
    QCOMPARE(watched.sizes.size(), before);

    // Back in the normal state, the next change is laid out again.
    window.setWindowState(Qt::WindowNoState);
    // Once the window is back in the normal state, 820 by 520 pixels are laid out again as 12300
    // by 7800 twips.
    window.resize(820, 520);
    QTRY_COMPARE(watched.sizes.last(), QSize(820 * 15, 520 * 15));
}

void WidgetsTest::pixelsBelowBars()
{
    WatchedWindow watched(300, 60);
    const ClientAreaWatcher &watcher = watched.watcher;
    // 120, 1620, 7920 and 4695 twips divide by 15 into 8, 108, 528 and 313 pixels.
    const QRect twips(120, 1620, 7920, 4695);
    // Before any layout the bars take nothing.
    QCOMPARE(watcher.pixelsBelowBars(twips), QRect(8, 108, 528, 313));

    // After layout the 20 px of counted bars come off the top, so y is 108 - 20 = 88.
    QVERIFY(watched.show(600, 400));
    QTRY_COMPARE(watcher.barsHeight(), 20);
    QCOMPARE(watcher.pixelsBelowBars(twips), QRect(8, 88, 528, 313));
    QCOMPARE(watcher.pixelsBelowBars(twips), PixelsFromTwips(twips).translated(0, -watcher.barsHeight()));
}

QTEST_MAIN(WidgetsTest)
#include "WidgetsTest.moc"
