// The pure pieces of the firmware update: targets table, headers, packets, differential lists.

#include "common/crc.h"
#include "firmware/fw_packets.h"
#include "firmware/fw_targets.h"
#include "tests/support/hex.h"

#include <QtTest>

// Test data columns are carried in QVariant, which needs these enums declared as metatypes. The
// macro specializes a Qt template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Firmware_Target)
Q_DECLARE_METATYPE(Update_Kind)

namespace {

// The casts are needed because brace initialization rejects narrowing an int to int16_t.
Version_Communication_Soft v(int major, int minor)
{
    return {int16_t(major), int16_t(minor)};
}

// "123456789" has the published CRC-16/XMODEM 0x31C3; the tenth byte is not covered.
const QByteArray check_image = QByteArray("1234567890");

// Completes an expected header from 18 to 20 bytes. The check word is the CRC of those 18 bytes,
// XORed with mix and appended low byte first; a mix of 0 leaves the CRC as it is.
QByteArray with_check_word(QByteArray first18, uint16_t mix = 0)
{
    const uint16_t check = crc16_xmodem(first18) ^ mix;
    first18.append(char(check & 0xFF));
    first18.append(char(check >> 8));
    return first18;
}

// Neighbouring bytes differ, and the pattern repeats after 256 bytes. Two seeds that differ modulo
// 256 give different bytes at every index.
QByteArray patterned(int size, int seed)
{
    QByteArray out(size, 0);
    for (int i = 0; i < size; ++i)
        out[i] = char((i * 7 + seed) & 0xFF);
    return out;
}

} // namespace

// Table-driven checks of functions that turn versions, targets and images into numbers and bytes;
// no device takes part. The small builders for addresses, headers and packets are checked first,
// against bytes written out by hand. The differential tests then check how whole packet lists are
// put together from them: order, sequence numbers, expected answers and the split into data
// pieces.
class TestBuilders : public QObject
{
    Q_OBJECT

private slots:
    void remap_data()
    {
        QTest::addColumn<Firmware_Target>("target");
        QTest::addColumn<bool>("permission");
        QTest::addColumn<QList<int>>("expected"); // for keys 4, 5, 6, 7
        using T = Firmware_Target;
        // Position i in the expected list belongs to key 4 + i, so for the chip key 4 becomes 9
        // and key 6 becomes 8. Without permission the chip and the module keep the original keys.
        QTest::newRow("main") << T::main_controller << true << QList<int>{4, 5, 6, 7};
        QTest::newRow("chip") << T::measuring_chip << true << QList<int>{9, 11, 8, 10};
        QTest::newRow("module") << T::external_module << true << QList<int>{14, 16, 13, 15};
        QTest::newRow("radio") << T::radio_module << true << QList<int>{4, 5, 6, 7};
        QTest::newRow("chip, no permission") << T::measuring_chip << false << QList<int>{4, 5, 6, 7};
        QTest::newRow("module, no permission") << T::external_module << false << QList<int>{4, 5, 6, 7};
    }
    void remap()
    {
        QFETCH(Firmware_Target, target);
        QFETCH(bool, permission);
        QFETCH(QList<int>, expected);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(remap_command(target, 4 + i, permission), expected[i]);
        // Key 3 lies just below the remapped range and has to pass through unchanged for every
        // target and permission.
        QCOMPARE(remap_command(target, 3, permission), 3);
    }

    void addresses_data()
    {
        QTest::addColumn<Firmware_Target>("target");
        QTest::addColumn<Version_Communication_Soft>("version");
        QTest::addColumn<uint>("start");
        QTest::addColumn<QList<uint>>("reads");
        QTest::addColumn<int>("block");
        using T = Firmware_Target;
        // The main controller rows sit on the version boundaries: major version 6 has two header
        // read addresses, while 5.9 and 7.0 have one each. The start address changes only at 7.0.
        QTest::newRow("main 5.9") << T::main_controller << v(5, 9) << 0x08001000u << QList<uint>{0x060000}
                                  << 80;
        QTest::newRow("main 6.0") << T::main_controller << v(6, 0) << 0x08001000u
                                  << QList<uint>{0x3D0000, 0x3E0000} << 80;
        QTest::newRow("main 6.9") << T::main_controller << v(6, 9) << 0x08001000u
                                  << QList<uint>{0x3D0000, 0x3E0000} << 80;
        QTest::newRow("main 7.0") << T::main_controller << v(7, 0) << 0x00001000u << QList<uint>{0x3C0000}
                                  << 80;
        QTest::newRow("chip") << T::measuring_chip << v(7, 0) << 0x00002000u << QList<uint>{0x040000} << 80;
        QTest::newRow("module") << T::external_module << v(5, 9) << 0x00002000u << QList<uint>{0x020000}
                                << 80;
        // The radio module shares its start and read address with main controller 7.0 even at
        // version 5.9, but uses blocks of 220 bytes instead of 80.
        QTest::newRow("radio") << T::radio_module << v(5, 9) << 0x00001000u << QList<uint>{0x3C0000} << 220;
    }
    void addresses()
    {
        QFETCH(Firmware_Target, target);
        QFETCH(Version_Communication_Soft, version);
        QFETCH(uint, start);
        QFETCH(QList<uint>, reads);
        QFETCH(int, block);
        QCOMPARE(diff_start_address(target, version), start);
        // Collected into a QList<uint> so that one comparison covers the count, the order and the
        // values.
        QList<uint> got;
        for (uint32_t a : header_read_addresses(target, version))
            got.append(a);
        QCOMPARE(got, reads);
        QCOMPARE(fw_block_size(target), block);
    }

    void restart_commands()
    {
        QCOMPARE(fw_restart_command_key(Firmware_Target::main_controller), 3);
        QCOMPARE(fw_restart_command_key(Firmware_Target::measuring_chip), 12);
        // The external module has no restart command, which -1 expresses; callers have to test for
        // it before using the result as a key.
        QCOMPARE(fw_restart_command_key(Firmware_Target::external_module), -1);
        QCOMPARE(fw_restart_command_key(Firmware_Target::radio_module), 3);
        QVERIFY(fw_target_uses_tunnel(Firmware_Target::main_controller));
        QVERIFY(!fw_target_uses_tunnel(Firmware_Target::measuring_chip));
        QVERIFY(fw_target_uses_tunnel(Firmware_Target::external_module));
        QVERIFY(!fw_target_uses_tunnel(Firmware_Target::radio_module));
        QCOMPARE(fw_target_names.value(1), QStringLiteral("Rarer-измеритель"));
    }

    void header_data()
    {
        QTest::addColumn<Update_Kind>("kind");
        QTest::addColumn<Firmware_Target>("target");
        QTest::addColumn<Version_Communication_Soft>("version");
        QTest::addColumn<QByteArray>("first18");
        QTest::addColumn<int>("mix");
        using T = Firmware_Target;
        using K = Update_Kind;
        // words 1, 1 | start | end = start + 9 | image CRC 31C3 | reserved; all low byte first
        const QByteArray old_main = hex("01000100 00100008 09100008 C331 00000000");
        const QByteArray new_main = hex("01000100 00100000 09100000 C331 00000000");
        const QByteArray at_2000 = hex("01000100 00200000 09200000 C331 00000000");
        const QByteArray boot = hex("01000100 00000008 09000008 C331 00000000");
        QTest::newRow("talmirfix main 5.9") << K::talmirfix << T::main_controller << v(5, 9) << old_main << 0;
        QTest::newRow("talmirfix main 6.0") << K::talmirfix << T::main_controller << v(6, 0) << old_main << 0;
        QTest::newRow("plain main 6.9") << K::plain << T::main_controller << v(6, 9) << old_main << 0;
        QTest::newRow("plain main 7.0") << K::plain << T::main_controller << v(7, 0) << new_main << 0;
        QTest::newRow("talmirfix main 7.0") << K::talmirfix << T::main_controller << v(7, 0) << new_main << 0;
        QTest::newRow("talmirfix chip") << K::talmirfix << T::measuring_chip << v(6, 0) << at_2000 << 0;
        QTest::newRow("plain module") << K::plain << T::external_module << v(7, 0) << at_2000 << 0;
        QTest::newRow("talmirfix radio") << K::talmirfix << T::radio_module << v(5, 9) << new_main << 0;
        // The bootloader rows expect the start 0x08000000 for both versions, although the test
        // passes in 0x08001000 and 0x00001000: the kind overrides the given address. They are also
        // the rows with a nonzero mix.
        QTest::newRow("bootloader 5.9") << K::bootloader << T::main_controller << v(5, 9) << boot << 0x5A3C;
        QTest::newRow("bootloader 7.0") << K::bootloader << T::main_controller << v(7, 0) << boot << 0x5A3C;
    }
    void header()
    {
        QFETCH(Update_Kind, kind);
        QFETCH(Firmware_Target, target);
        QFETCH(Version_Communication_Soft, version);
        QFETCH(QByteArray, first18);
        QFETCH(int, mix);
        const QByteArray got
            = build_image_header(kind, diff_start_address(target, version), check_image, uint16_t(mix));
        // Compared as spaced hex text, so that a failure shows the differing bytes.
        QCOMPARE(got.toHex(' '), with_check_word(first18, uint16_t(mix)).toHex(' '));
    }

    // A plain image is the 20-byte header followed by the file, unpadded: 60 bytes give 80, and 61
    // give 81.
    void plain_image()
    {
        const QByteArray file(60, 'x');
        const QByteArray image = build_plain_image(0x00001000, file);
        QCOMPARE(image.size(), 80);
        QCOMPARE(image.left(20), build_image_header(Update_Kind::plain, 0x00001000, file));
        QCOMPARE(image.mid(20), file);
        QCOMPARE(build_plain_image(0x00001000, QByteArray(61, 'x')).size(), 81);
    }

    void packets_data()
    {
        QTest::addColumn<QByteArray>("got");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray block = hex("0102030405");
        const uint16_t crc = crc16_x25(block);
        // In the plain packet the block number 0x1234 goes low byte first, as does the CRC, which
        // covers the block alone. The differential packets below send their numbers high byte
        // first.
        QByteArray plain = hex("EF31FF 3412");
        plain.append(char(crc & 0xFF));
        plain.append(char(crc >> 8));
        plain.append(block);
        QTest::newRow("plain block") << plain_block_packet(0x1234, block) << plain;
        QTest::newRow("clear") << d_clear_packet(0xD4) << hex("D4 0001 20");
        QTest::newRow("header") << d_header_packet(0xDA, 2, QByteArray(20, 'h'))
                                << hex("DA 0002 40") + QByteArray(20, 'h');
        // The offset has 21 bits. Its top five share a byte with the marker 0x60, so 0x1ABCDE
        // gives 0x60 | 0x1A = 0x7A, followed by BC DE.
        QTest::newRow("data, offset 0x1ABCDE")
            << d_data_packet(0xD4, 0x1234, 0x1ABCDE, block) << hex("D4 1234 7A BC DE") + block;
        QTest::newRow("data, offset 240")
            << d_data_packet(0xB4, 6, 240, block) << hex("B4 0006 60 00 F0") + block;
        // The end packet has the form of a data packet whose only data byte is FF: 0x10014F
        // becomes 70 01 4F.
        QTest::newRow("end") << d_end_packet(0xD4, 0x0107, 0x10014F) << hex("D4 0107 70 01 4F FF");
        QTest::newRow("check") << d_check_packet(0xD4, 9, false) << hex("D4 0009 A0");
        QTest::newRow("check and restart") << d_check_packet(0xB4, 0x0A0B, true) << hex("B4 0A0B C0");
        // This request belongs to no numbered step, so FFFF stands where the sequence number would
        // be.
        QTest::newRow("needed index") << d_needed_index_packet(0xDA) << hex("DA FFFF 80");
        QTest::newRow("read header") << d_read_header_packet(0xD6, 0x3D0000) << hex("D6 14 3D0000");
        QTest::newRow("read header chip") << d_read_header_packet(0xDC, 0x040000) << hex("DC 14 040000");
    }
    void packets()
    {
        QFETCH(QByteArray, got);
        QFETCH(QByteArray, expected);
        QCOMPARE(got.toHex(' '), expected.toHex(' '));
    }

    // Equal images need no data packets, which leaves the seven fixed ones. The compare packet
    // names the range 0x001000 to 0x00112B, that is start + 299, the last byte of the 300.
    void differential_identical_images()
    {
        const QByteArray image = patterned(300, 1);
        QList<fw_packet> list;
        QVERIFY(build_differential_packets(image, image, 0x00001000, 4711, &list));
        QCOMPARE(list.size(), 7);
        // The image checksum leaves out the last byte, as it does in the header.
        const uint16_t crc = crc16_xmodem(image.left(299));
        QByteArray compare_answer = hex("D480");
        // The meter's answer carries this CRC high byte first, the reverse of its order in the
        // image header.
        compare_answer.append(char(crc >> 8));
        compare_answer.append(char(crc & 0xFF));
        const QByteArray header = build_image_header(Update_Kind::talmirfix, 0x00001000, image);
        const QList<QByteArray> bytes = {hex("D5"),
                                         hex("D4 0001 80 001000 00112B"),
                                         hex("D4 0002 20"),
                                         hex("D4 0003 40") + header,
                                         hex("D4 0004 60 01 2B FF"),
                                         hex("D4 0005 A0"),
                                         hex("D4 0005 C0")};
        const QList<QByteArray> answers = {hex("D500"),  compare_answer, hex("D42000"), hex("D44000"),
                                           QByteArray(), hex("D4A000"),  hex("D4C000")};
        // The last two packets, the check and the check with restart, share sequence number 5. The
        // end packet before them has an empty expected answer.
        const QList<int> sequences = {0, 1, 2, 3, 4, 5, 5};
        for (int i = 0; i < list.size(); ++i) {
            QCOMPARE(list[i].packet.toHex(' '), bytes[i].toHex(' '));
            QCOMPARE(list[i].expected_answer.toHex(), answers[i].toHex());
            QCOMPARE(list[i].sequence, sequences[i]);
            QCOMPARE(list[i].meter_number, 4711u);
        }
    }

    void differential_pieces_data()
    {
        QTest::addColumn<QByteArray>("new_image");
        QTest::addColumn<QByteArray>("old_image");
        QTest::addColumn<QList<QByteArray>>("data"); // the data packets between header and end
        const QByteArray old100 = patterned(100, 3);
        QByteArray at50 = old100;
        // Inverting the byte guarantees a difference whatever the pattern holds there.
        at50[50] = char(~at50[50]);
        QTest::newRow("byte 50") << at50 << old100
                                 << QList<QByteArray>{hex("D4 0004 60 00 32") + at50.mid(50, 1)};
        QByteArray at90 = old100;
        // Only byte 90 differs, but the nine equal bytes up to the end of the image go along,
        // giving one piece of ten bytes.
        at90[90] = char(~at90[90]);
        QTest::newRow("byte 90") << at90 << old100
                                 << QList<QByteArray>{hex("D4 0004 60 00 5A") + at90.mid(90, 10)};
        QByteArray two = old100;
        two[10] = char(~two[10]);
        two[40] = char(~two[40]); // 29 equal bytes between: one piece of 31 bytes
        QTest::newRow("short equal run stays inside")
            << two << old100 << QList<QByteArray>{hex("D4 0004 60 00 0A") + two.mid(10, 31)};
        // Bytes past the end of the old image count as changed. The 100 new ones exceed the
        // 80-byte limit of a piece and are split into 80 at offset 0x64 and 20 at 0xB4.
        const QByteArray longer = old100 + patterned(100, 9);
        QTest::newRow("tail beyond the old image")
            << longer << old100
            << QList<QByteArray>{hex("D4 0004 60 00 64") + longer.mid(100, 80),
                                 hex("D4 0005 60 00 B4") + longer.mid(180, 20)};
        const QByteArray old_big = patterned(0x100100, 5);
        // Needs an image over 1 MiB, so that the offset reaches the bits kept in the marker byte:
        // 0x100010 gives 0x70 00 10.
        QByteArray far = old_big;
        far[0x100010] = char(~far[0x100010]);
        QTest::newRow("past 0x100000")
            << far << old_big << QList<QByteArray>{hex("D4 0004 70 00 10") + far.mid(0x100010, 1)};
    }
    void differential_pieces()
    {
        QFETCH(QByteArray, new_image);
        QFETCH(QByteArray, old_image);
        QFETCH(QList<QByteArray>, data);
        QList<fw_packet> list;
        QVERIFY(build_differential_packets(new_image, old_image, 0x00001000, 1, &list));
        // Four packets come before the data and three after it: end, check, and check with
        // restart.
        QCOMPARE(list.size(), 7 + data.size());
        for (int i = 0; i < data.size(); ++i) {
            QCOMPARE(list[4 + i].packet.toHex(' '), data[i].toHex(' '));
            // Up to the end packet each list index is also the sequence number.
            QCOMPARE(list[4 + i].sequence, 4 + i);
            QVERIFY(list[4 + i].expected_answer.isEmpty());
        }
        // The end packet follows the last data piece. With two pieces s is 6, and for a 200-byte
        // image last is 199, so the packet reads D4 0006 60 00 C7 FF.
        const int s = 4 + data.size();
        const uint32_t last = uint32_t(new_image.size() - 1);
        QByteArray end = hex("D4");
        end.append(char(s >> 8)).append(char(s & 0xFF));
        end.append(char(0x60 | (last >> 16 & 0x1F))).append(char(last >> 8 & 0xFF)).append(char(last & 0xFF));
        end.append(char(0xFF));
        QCOMPARE(list[s].packet.toHex(' '), end.toHex(' '));
        QCOMPARE(list[s + 1].sequence, s + 1);
        // The restart packet repeats the number of the check packet before it.
        QCOMPARE(list[s + 2].sequence, s + 1);
    }

    void differential_refuses_what_does_not_fit()
    {
        QList<fw_packet> list;
        // The largest image that fits: its last offset, 0x1FFFFF, fills all 21 bits. One byte more
        // would need a 22nd. An empty old image is accepted.
        QVERIFY(build_differential_packets(QByteArray(0x200000, 'a'), QByteArray(), 0x1000, 1, &list));
        QVERIFY(!build_differential_packets(QByteArray(0x200001, 'a'), QByteArray(), 0x1000, 1, &list));
        // The list was filled by the successful call before, so this shows that a refusal leaves
        // no stale packets in it.
        QVERIFY(list.isEmpty());
        // An empty new image has no last byte to address and is refused, even when there is an old
        // image.
        QVERIFY(!build_differential_packets(QByteArray(), QByteArray("x"), 0x1000, 1, &list));
    }
};

QTEST_GUILESS_MAIN(TestBuilders)
#include "test_builders.moc"
