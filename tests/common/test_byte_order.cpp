/*
 * Checks reading and appending integers in both byte orders. The data rows give one slice of bytes
 * with its value in each order, and reads() runs both readers on it, so the two expectations stay
 * side by side.
 */
#include "common/byte_order.h"

#include <QtTest>

class TestByteOrder : public QObject
{
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void appends();
};

void TestByteOrder::reads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("count");
    QTest::addColumn<uint>("be");
    QTest::addColumn<uint>("le");
    const QByteArray b = QByteArray::fromHex("0102A3B4");
    QTest::newRow("four bytes") << b << 0 << 4 << 0x0102A3B4u << 0xB4A30201u;
    QTest::newRow("two in the middle") << b << 1 << 2 << 0x02A3u << 0xA302u;
    // Only B4 exists at index 3; the missing second byte counts as 00, giving B400 or 00B4.
    QTest::newRow("past the end reads zero") << b << 3 << 2 << 0xB400u << 0x00B4u;
    // Index -1 supplies a 00 ahead of 01.
    QTest::newRow("before the start reads zero") << b << -1 << 2 << 0x0001u << 0x0100u;
    QTest::newRow("empty") << QByteArray() << 0 << 4 << 0u << 0u;
}

void TestByteOrder::reads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, at);
    QFETCH(int, count);
    QFETCH(uint, be);
    QFETCH(uint, le);
    QCOMPARE(be_at(bytes, at, count), be);
    QCOMPARE(le_at(bytes, at, count), le);
}

void TestByteOrder::appends()
{
    // Starts non-empty, to show that appending keeps what is there.
    QByteArray out("\xEF", 1);
    append_be(out, 0x1122334455667788ull, 8);
    append_le(out, 0xABCD, 2);
    // -2 as 16 bits is FFFE.
    append_be(out, uint16_t(-2), 2);
    QCOMPARE(out.toHex(), QByteArray("ef1122334455667788cdabfffe"));
}

QTEST_APPLESS_MAIN(TestByteOrder)
#include "test_byte_order.moc"
