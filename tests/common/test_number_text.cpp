/*
 * Checks the functions that turn numbers into plain text with a decimal point: a whole number with
 * a power-of-ten scaler, a double rounded to a number of decimals, the shortest digits that give a
 * value back, and a QVariant with or without a shift. Most tests are data-driven: the function
 * ending in _data fills a table, and its partner runs once per row and compares the text.
 * Exponents, trailing zeros and a minus before zero must not appear. The last test changes the
 * process-wide locale and puts it back.
 */
#include "common/number_text.h"

#include <QLocale>
#include <QtTest>
#include <cmath>
#include <limits>

class TestNumberText : public QObject
{
    Q_OBJECT
private slots:
    void decimal_data();
    void decimal();
    void rounded_data();
    void rounded();
    void shortest_data();
    void shortest();
    void float_keeps_its_own_digits();
    void value_and_shifted_data();
    void value_and_shifted();
    void no_locale_reaches_the_text();
};

void TestNumberText::decimal_data()
{
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<int>("scaler");
    QTest::addColumn<QString>("text");
    // 229500 with scaler -3 is 229.500, and the trailing zeros are dropped. A whole result loses
    // its point as well: 50000 gives 50.
    QTest::newRow("thousandths") << qint64(229500) << -3 << "229.5";
    QTest::newRow("all three decimals") << qint64(5123) << -3 << "5.123";
    QTest::newRow("below one") << qint64(7) << -3 << "0.007";
    QTest::newRow("negative below one") << qint64(-7) << -3 << "-0.007";
    QTest::newRow("whole") << qint64(50000) << -3 << "50";
    QTest::newRow("zero") << qint64(0) << -3 << "0";
    QTest::newRow("no scaler") << qint64(30) << 0 << "30";
    QTest::newRow("positive scaler") << qint64(12) << 2 << "1200";
    // Appending two zeros, as for 12 and 1200, would give 000 here, so zero needs its own case.
    QTest::newRow("zero, positive scaler") << qint64(0) << 2 << "0";
    // This is 2^53 + 1, which a double cannot hold. The last digit survives only if the point is
    // placed in the integer's digits.
    QTest::newRow("beyond 2^53") << qint64(9007199254740993) << -3 << "9007199254740.993";
    // The magnitude of this value does not fit in qint64, so negating it to get the digits would
    // overflow.
    QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << 0 << "-9223372036854775808";
}

void TestNumberText::decimal()
{
    QFETCH(qint64, raw);
    QFETCH(int, scaler);
    QFETCH(QString, text);
    QCOMPARE(decimal_text(raw, scaler), text);
}

void TestNumberText::rounded_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    // The share of 30 mA in 5 A as floats give it.
    QTest::newRow("float noise") << double(0.600004f) << 3 << "0.6";
    QTest::newRow("cut to three") << 0.44896 << 3 << "0.449";
    // -0.0125 is -12.5 thousandths, and the half goes to -13.
    QTest::newRow("half away from zero") << -0.0125 << 3 << "-0.013";
    QTest::newRow("no minus zero") << -0.0004 << 3 << "0";
    QTest::newRow("none") << 1413.7 << 0 << "1414";
    // Scaling by 1000 gives 1.5e20, beyond the 64-bit range of about 9.2e18, so rounding by way of
    // a 64-bit integer would fail here.
    QTest::newRow("large") << 1.5e17 << 3 << "150000000000000000";
    // Neither this value nor infinity has digits to show, and both give an empty text.
    QTest::newRow("not a number") << std::nan("") << 3 << "";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 3 << "";
}

void TestNumberText::rounded()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(rounded_text(value, decimals), text);
}

void TestNumberText::shortest_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("thousandths of a register") << 14497 / 1000.0 << "14.497";
    QTest::newRow("more than six digits") << 123456.789 << "123456.789";
    QTest::newRow("no exponent, large") << 1e6 << "1000000";
    // The usual %g form would write 1e-05.
    QTest::newRow("no exponent, small") << 0.00001 << "0.00001";
    QTest::newRow("negative") << -0.007 << "-0.007";
    QTest::newRow("minus zero") << -0.0 << "0";
}

void TestNumberText::shortest()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(shortest_text(value), text);
}

// A float's own digits, not those of the double it widens to (5.0299997...).
void TestNumberText::float_keeps_its_own_digits()
{
    QCOMPARE(shortest_text(5.03f), QStringLiteral("5.03"));
    QCOMPARE(shortest_text(14.497f), QStringLiteral("14.497"));
}

// A cell's value and a number the meter sent moved by its scaler: a float by its own digits,
// whole numbers in plain digits, a shift done in decimal.
void TestNumberText::value_and_shifted_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("value_text");
    QTest::addColumn<QString>("shifted");
    // 0.1f widened to double is about 0.10000000149, so the shift has to start from the text 0.1
    // to reach exactly 0.001.
    QTest::newRow("a float") << QVariant(0.1f) << -2 << "0.1"
                             << "0.001";
    QTest::newRow("a double") << QVariant(229.87) << 1 << "229.87"
                              << "2298.7";
    QTest::newRow("thousandths") << QVariant(1234567) << -3 << "1234567"
                                 << "1234.567";
    QTest::newRow("negative, a positive shift") << QVariant(-7) << 1 << "-7"
                                                << "-70";
    QTest::newRow("unsigned above 2^31") << QVariant(4294967295u) << 0 << "4294967295"
                                         << "4294967295";
    // 2^64 - 1 does not fit a signed 64-bit integer, so an unsigned variant must not pass through
    // one.
    QTest::newRow("above 2^63") << QVariant(qulonglong(18446744073709551615ull)) << 0
                                << "18446744073709551615"
                                << "18446744073709551615";
    // A text comes back unchanged as a value, but it cannot be shifted and gives an empty result.
    QTest::newRow("a text") << QVariant(QStringLiteral("01 02")) << 0 << "01 02"
                            << "";
}

void TestNumberText::value_and_shifted()
{
    QFETCH(QVariant, value);
    QFETCH(int, shift);
    QFETCH(QString, value_text);
    QFETCH(QString, shifted);
    // The leading :: is needed because the fetched variable of the same name hides the function.
    QCOMPARE(::value_text(value), value_text);
    QCOMPARE(shifted_text(value, shift), shifted);
}

// A Russian system writes numbers with a comma; the program's texts keep the point.
void TestNumberText::no_locale_reaches_the_text()
{
    // A default-constructed QLocale takes the current default, which is kept here to be restored.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // The texts are collected first and compared after the restore: a failing QCOMPARE returns at
    // once and would leave the Russian locale to later tests.
    const QStringList texts{decimal_text(229500, -3), rounded_text(0.449, 3), shortest_text(14.497),
                            shortest_text(14497.5)};
    QLocale::setDefault(before);
    QCOMPARE(texts, (QStringList{"229.5", "0.449", "14.497", "14497.5"}));
}

QTEST_MAIN(TestNumberText)
#include "test_number_text.moc"
