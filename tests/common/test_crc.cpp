/*
 * Checks three 16-bit CRCs against known values and checks that their call forms agree. Whole
 * arrays, pointer ranges and byte-by-byte updates must give the same result for the same bytes,
 * since callers may build a frame in pieces. The edge cases are empty and reversed ranges.
 */
#include "common/crc.h"

#include <QtTest>

class TestCrc : public QObject
{
    Q_OBJECT
private slots:
    void check_values_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("xmodem");
        QTest::addColumn<int>("x25");
        QTest::addColumn<int>("modbus");
        QTest::newRow("123456789") << QByteArray("123456789") << 0x31C3 << 0x906E << 0x4B37;
        // With no bytes only the start and end rules remain: XMODEM starts at 0, X.25 complements
        // its FFFF seed to 0, and Modbus returns its FFFF seed as it is.
        QTest::newRow("empty") << QByteArray() << 0x0000 << 0x0000 << 0xFFFF;
        // High bytes must count as unsigned.
        QTest::newRow("0xFF 0x80") << QByteArray::fromHex("FF80") << 0x9277 << 0x748F << 0xE041;
        // IEC 62056-46 example frame: the FCS of the SNRM 7E A0 07 03 21 93 [0F 01] 7E.
        QTest::newRow("HDLC SNRM") << QByteArray::fromHex("A007032193") << 0xA414 << 0x010F << -1;
        // The modem board's device-info request: id 00 00, code FE.
        QTest::newRow("board request") << QByteArray::fromHex("0000FE") << -1 << -1 << 0x40F0;
    }
    void check_values()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, xmodem);
        QFETCH(int, x25);
        QFETCH(int, modbus);
        // A negative expectation means "not checked in this row"; a CRC is at most FFFF, so -1
        // cannot be a real one. The XMODEM column also decides for X.25 below.
        if (modbus >= 0) {
            QCOMPARE(int(crc16_modbus(bytes)), modbus);
            uint16_t crc = 0xFFFF;
            for (char c : bytes)
                crc = crc16_modbus_update(crc, uint8_t(c));
            QCOMPARE(int(crc), modbus);
        }
        if (xmodem < 0)
            return;
        QCOMPARE(int(crc16_xmodem(bytes)), xmodem);
        QCOMPARE(int(crc16_xmodem(bytes.constBegin(), bytes.constEnd())), xmodem);
        QCOMPARE(int(crc16_x25(bytes)), x25);
        QCOMPARE(int(crc16_x25(reinterpret_cast<const uint8_t *>(bytes.constData()), bytes.size())),
                 x25);
    }

    void single_step_matches_the_whole()
    {
        // A frame writer seeds with 0xFFFF, steps, and complements.
        const QByteArray bytes("123456789");
        uint16_t crc = 0xFFFF;
        for (char c : bytes)
            crc = crc16_x25_update(crc, uint8_t(c));
        // ~ promotes to int and sets the upper bits, so the cast back to 16 bits is needed before
        // comparing.
        QCOMPARE(int(uint16_t(~crc)), 0x906E);
        QCOMPARE(int(crc16_x25_update(0, 1)), 0x1189);
    }

    void xmodem_range_ends()
    {
        const QByteArray bytes("123456789");
        const char *b = bytes.constData();
        QCOMPARE(int(crc16_xmodem(b + 2, b + 2)), 0);
        // Treated as empty; a loop that waited for the pointers to meet would run off the data.
        QCOMPARE(int(crc16_xmodem(b + 5, b + 2)), 0); // end before begin
        QCOMPARE(int(crc16_xmodem(b, b + 9)), 0x31C3);
    }
};

QTEST_GUILESS_MAIN(TestCrc)
#include "test_crc.moc"
