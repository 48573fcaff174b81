/*
 * Checks the rounding of a double to a 32-bit integer, including halves, values out of range and
 * values that are not finite.
 */
#include "common/rounding.h"

#include <QtTest>
#include <cmath>
#include <limits>

class TestRounding : public QObject
{
    Q_OBJECT
private slots:
    void rounded_data();
    void rounded();
};

void TestRounding::rounded_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    const int max = std::numeric_limits<int32_t>::max();
    const int min = std::numeric_limits<int32_t>::min();
    // 230 V over a factor of 0.1f: a cut would give 2299.
    QTest::newRow("just below a whole number") << 230.0 / double(0.1f) << 2300;
    QTest::newRow("half up") << 2.5 << 3;
    // Halves go away from zero. Adding 0.5 and rounding down would give -2.
    QTest::newRow("half down, negative") << -2.5 << -3;
    QTest::newRow("below half") << 7.49 << 7;
    // A plain cast of a value outside the 32-bit range is undefined in C++, so the limits have to
    // be applied before converting.
    QTest::newRow("beyond 32 bits saturates") << 1e12 << max;
    QTest::newRow("below 32 bits saturates") << -1e12 << min;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << max;
    // Not a number fails every ordered comparison, so range checks alone would not catch it.
    QTest::newRow("not a number") << std::nan("") << 0;
}

void TestRounding::rounded()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(int(rounded_to_int32(value)), expected);
}

QTEST_MAIN(TestRounding)
#include "test_rounding.moc"
