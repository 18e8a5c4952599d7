#include "widgets/LayoutSteps.h"

#include <QTest>

class WidgetsTest : public QObject
{
    Q_OBJECT

private slots:
    void sizeStep_data();
    void sizeStep();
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

QTEST_MAIN(WidgetsTest)
#include "WidgetsTest.moc"
