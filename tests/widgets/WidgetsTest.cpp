#include "widgets/ControlStyle.h"
#include "widgets/LayoutSteps.h"

#include <QGroupBox>
#include <QTest>

class WidgetsTest : public QObject
{
    Q_OBJECT

private slots:
    void sizeStep_data();
    void sizeStep();
    void controlFont();
    void frameStyle();
};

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
    QCOMPARE(frame.styleSheet().count(QStringLiteral("background-color: #ffffff;")), 2);
    QVERIFY(!frame.styleSheet().contains(QLatin1Char('%')));
}

QTEST_MAIN(WidgetsTest)
#include "WidgetsTest.moc"
