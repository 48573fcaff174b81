/*
 * Checks the conversion between QDateTime and the COSEM octet string, in both directions. Encoding
 * is held to exact bytes, while decoding is more lenient: it ignores several fields, accepts a
 * shortened string and answers an unspecified or truncated one with an invalid value. The helpers
 * for a date or a time alone are checked separately, and a round trip ties encoder and decoder
 * together.
 */
#include "common/cosem_date_time.h"

#include <QtTest>

class TestCosemDateTime : public QObject
{
    Q_OBJECT
private slots:
    void to_cosem_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<bool>("with_seconds");
        QTest::addColumn<QByteArray>("bytes");
        const QDateTime t(QDate(2024, 3, 5), QTime(14, 7, 9));
        // 07E8 is 2024, then 03 and 05 for month and day, FF for the weekday, 0E 07 09 for
        // 14:07:09, FF for hundredths, 8000 for the deviation and 00 for the status.
        QTest::newRow("seconds") << t << true << QByteArray::fromHex("07E80305FF0E0709FF800000");
        // Dropped seconds are written as 00, not as FF, so the result still decodes to a valid
        // time.
        QTest::newRow("no seconds") << t << false << QByteArray::fromHex("07E80305FF0E0700FF800000");
        // An invalid date gives an empty array rather than twelve filler bytes.
        QTest::newRow("invalid") << QDateTime() << true << QByteArray();
    }
    void to_cosem()
    {
        QFETCH(QDateTime, value);
        QFETCH(bool, with_seconds);
        QFETCH(QByteArray, bytes);
        QCOMPARE(date_time_to_cosem(value, with_seconds), bytes);
    }

    void from_cosem_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QDateTime>("value");
        const QDateTime t(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::LocalTime);
        QTest::newRow("complete") << QByteArray::fromHex("07E80305020E070900000000") << t;
        QTest::newRow("ignores dow, hundredths, deviation, status")
            << QByteArray::fromHex("07E80305FF0E0709FF800080") << t;
        // Two bytes of year, then month, day, weekday, hour, minute and second make eight; what
        // follows is not needed.
        QTest::newRow("eight bytes are enough") << QByteArray::fromHex("07E80305020E0709") << t;
        QTest::newRow("year not specified") << QByteArray::fromHex("FFFF0305020E070900000000")
                                            << QDateTime();
        QTest::newRow("month not specified") << QByteArray::fromHex("07E8FF05020E070900000000")
                                             << QDateTime();
        QTest::newRow("day not specified") << QByteArray::fromHex("07E803FF020E070900000000")
                                           << QDateTime();
        QTest::newRow("hour not specified") << QByteArray::fromHex("07E8030502FF070900000000")
                                            << QDateTime();
        QTest::newRow("second not specified") << QByteArray::fromHex("07E80305020E07FF00000000")
                                              << QDateTime();
        QTest::newRow("seven bytes") << QByteArray::fromHex("07E80305020E07") << QDateTime();
        QTest::newRow("empty") << QByteArray() << QDateTime();
    }
    void from_cosem()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QDateTime, value);
        const QDateTime got = date_time_from_cosem(bytes);
        // Validity is compared first; the value and its time spec matter only for rows that expect
        // a real date.
        QCOMPARE(got.isValid(), value.isValid());
        if (value.isValid()) {
            QCOMPARE(got, value);
            // Needed on its own, since QDateTime equality compares moments and would accept the
            // same moment in UTC.
            QCOMPARE(got.timeSpec(), Qt::LocalTime);
        }
    }

    void date_and_time_parts()
    {
        // Four bytes are enough here: the weekday is not part of the date helper's input.
        QCOMPARE(date_from_cosem(QByteArray::fromHex("07E80305")), QDate(2024, 3, 5));
        QVERIFY(!date_from_cosem(QByteArray::fromHex("07E803")).isValid());
        QCOMPARE(time_from_cosem(QByteArray::fromHex("0E0709")), QTime(14, 7, 9));
        QVERIFY(!time_from_cosem(QByteArray::fromHex("0E07")).isValid());
        QVERIFY(!time_from_cosem(QByteArray::fromHex("0EFF09")).isValid());
    }

    void round_trip()
    {
        // Whole seconds on purpose: hundredths are written as FF and ignored on reading, so a
        // fraction would not survive the trip.
        const QDateTime t(QDate(1999, 12, 31), QTime(23, 59, 58));
        QCOMPARE(date_time_from_cosem(date_time_to_cosem(t, true)), t);
    }
};

QTEST_GUILESS_MAIN(TestCosemDateTime)
#include "test_cosem_date_time.moc"
