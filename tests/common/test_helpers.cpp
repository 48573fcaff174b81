/*
 * Checks small conversion helpers: version texts, IPv4 and HDLC addresses, meter phase and build,
 * file prefixes, message states, a raw state block, firmware headers and file name suffixes. A
 * slot with a _data partner runs once for each row the partner adds, and QFETCH finds a column by
 * its name, so name and C++ type must be the same in both. The remaining slots compare fixed
 * values directly. No slot leaves anything behind for another, so rows and slots can be added in
 * any order.
 */
#include "common/address.h"
#include "common/meter_helpers.h"
#include "common/filter_suffix.h"
#include "common/version.h"

#include <QtTest>

namespace {
// 01 00 01 00, start address, end address, image CRC, reserved word, header CRC.
QByteArray raw_header()
{
    // 20 bytes, numbers low byte first: start 00 40 00 08 is 0x08004000, end is 0x0801FFFF, image
    // CRC 0x1234, header CRC 0xBEEF. The fields begin at offsets 0, 4, 8, 12, 14 and 18; the byte
    // rows further down rely on these offsets.
    return QByteArray::fromHex("01000100" "00400008" "FFFF0108" "3412" "00000000" "EFBE");
}
} // namespace

class TestHelpers : public QObject
{
    Q_OBJECT
private slots:
    // The kind column picks the parser and text2 is used by "strings" rows alone. Refused input is
    // expected as "0.0", so a caller sees a zero version instead of a half-read one.
    void versions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("text2");
        QTest::addColumn<QString>("version");
        QTest::newRow("full") << "full" << "1.2.7.6" << "" << "7.6";
        QTest::newRow("full 7.10") << "full" << "1.2.7.10" << "" << "7.10";
        QTest::newRow("full three parts") << "full" << "1.2.7" << "" << "0.0";
        QTest::newRow("full five parts") << "full" << "1.2.7.6.1" << "" << "0.0";
        QTest::newRow("full not a number") << "full" << "1.2.x.6" << "" << "0.0";
        QTest::newRow("full empty") << "full" << "" << "" << "0.0";
        QTest::newRow("compact 76") << "compact" << "76" << "" << "7.6";
        // The first digit is the major number and all the rest the minor one, so 710 is 7.10 and
        // not 71.0. One character leaves no minor part and is refused.
        QTest::newRow("compact 710") << "compact" << "710" << "" << "7.10";
        QTest::newRow("compact one character") << "compact" << "7" << "" << "0.0";
        QTest::newRow("compact letter") << "compact" << "7a" << "" << "0.0";
        QTest::newRow("strings") << "strings" << "6" << "12" << "6.12";
        QTest::newRow("strings empty minor") << "strings" << "6" << "" << "0.0";
        QTest::newRow("strings not a number") << "strings" << "6" << "b" << "0.0";
    }
    void versions()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, text2);
        QFETCH(QString, version);
        // Any kind other than "full" and "compact" ends in version_from_strings, so a new row must
        // spell its kind exactly. The full form is handed bytes, hence toLatin1.
        const Version_Communication_Soft v = kind == "full" ? version_from_full_string(text.toLatin1())
                                             : kind == "compact" ? version_from_compact_string(text)
                                                                 : version_from_strings(text, text2);
        QCOMPARE(version_to_string(v), version);
    }

    void ipv4_valid_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Zero-padded parts are accepted, so 001 counts as a part within 0 to 255.
        QTest::newRow("leading zeros") << "192.168.001.010" << true;
        QTest::newRow("zeros") << "0.0.0.0" << true;
        QTest::newRow("255") << "255.255.255.255" << true;
        QTest::newRow("256") << "256.1.1.1" << false;
        QTest::newRow("three parts") << "1.2.3" << false;
        QTest::newRow("trailing blank") << "1.2.3.4 " << false;
        // In a regular expression a closing $ also matches before a final newline; this row
        // demands that such text is refused all the same.
        QTest::newRow("trailing newline") << "1.2.3.4\n" << false;
        QTest::newRow("empty") << "" << false;
    }
    void ipv4_valid()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(is_valid_ipv4(text), valid);
    }

    void ipv4_conversions()
    {
        QCOMPARE(ipv4_to_string(0xC0A80001u), QStringLiteral("192.168.0.1"));
        QVERIFY(ipv4_to_string(0).isEmpty());
        // Parts after the fourth are ignored.
        QCOMPARE(ipv4_from_string(QStringLiteral("10.0.0.1.5")), 0x0A000001u);
        // A part that is no number counts as 0 and the others are kept. The mask clears the third
        // part's byte, which is already 0 here, so the expected value is 0x0A000001.
        QCOMPARE(ipv4_from_string(QStringLiteral("10.0.x.1")), 0x0A000001u & 0xFFFF00FFu);
        QCOMPARE(ipv4_from_string(QStringLiteral("10.0.0")), 0u);
        // A part is cut to its low byte: 257 is 0x101, which leaves 1.
        QCOMPARE(ipv4_from_string(QStringLiteral("10.0.0.257")), 0x0A000001u);
    }

    // The address is number % 16365 + 16, so it stays within 16 to 16380. 16364 reaches the top
    // and 16365 starts again at 16, so different meters can share an address.
    void hdlc_address_data()
    {
        QTest::addColumn<uint>("meter_number");
        QTest::addColumn<int>("address");
        QTest::newRow("0") << 0u << 16;
        QTest::newRow("16364") << 16364u << 16380;
        QTest::newRow("16365") << 16365u << 16;
        // Works out as 5775 + 16 = 5791. The number has to stay unsigned: as a signed -1 it would
        // give 15, below the range.
        QTest::newRow("largest") << 0xFFFFFFFFu << int(0xFFFFFFFFu % 16365 + 16);
    }
    void hdlc_address()
    {
        QFETCH(uint, meter_number);
        QFETCH(int, address);
        QCOMPARE(hdlc_address_from_meter_number(meter_number), address);
    }

    // 51 and 49 are the character codes of '3' and '1'. The byte form needs four parts and gives
    // both fields or neither.
    void phase_build_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("build");
        QTest::newRow("3.9") << QByteArray("3.9.7.6") << 51 << 9;
        QTest::newRow("1.2") << QByteArray("1.2.7.6") << 49 << 2;
        QTest::newRow("0.0") << QByteArray("0.0.7.6") << 0 << 0;
        // A refused build also clears the phase here, whereas the text form below keeps 49 for
        // "1.7".
        QTest::newRow("build 7") << QByteArray("3.7.7.6") << 0 << 0;
        QTest::newRow("phase 2") << QByteArray("2.1.7.6") << 0 << 0;
        QTest::newRow("three parts") << QByteArray("3.1.7") << 0 << 0;
        QTest::newRow("not a number") << QByteArray("3.b.7.6") << 0 << 0;
        QTest::newRow("empty") << QByteArray() << 0 << 0;
    }
    void phase_build()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, phase);
        QFETCH(int, build);
        // The argument's type selects the overload: QByteArray gets the strict form, QString the
        // lenient one. Changing the column type would silently test the other function.
        const Meter_Phase_Build_Types got = phase_build_from_version(text);
        QCOMPARE(int(got.phase), phase);
        QCOMPARE(got.build, build);
    }

    // The text form judges phase and build each on its own and needs only two parts.
    void phase_build_from_text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("build");
        QTest::newRow("3.9") << "3.9.7.6" << 51 << 9;
        QTest::newRow("two parts") << "1.2" << 49 << 2;
        // The build survives a refused phase: 0 and 4, not 0 and 0.
        QTest::newRow("phase 0") << "0.4.7.6" << 0 << 4;
        QTest::newRow("build 0") << "3.0.7.6" << 51 << 0;
        QTest::newRow("build 7") << "1.7" << 49 << 0;
        // "03" gives no phase although "3" does, so parts may not simply be turned into numbers
        // before they are judged.
        QTest::newRow("leading zero") << "03.06" << 0 << 0;
        QTest::newRow("one part") << "3" << 0 << 0;
        QTest::newRow("empty") << "" << 0 << 0;
    }
    void phase_build_from_text()
    {
        QFETCH(QString, text);
        QFETCH(int, phase);
        QFETCH(int, build);
        const Meter_Phase_Build_Types got = phase_build_from_version(text);
        QCOMPARE(int(got.phase), phase);
        QCOMPARE(got.build, build);
    }

    // The parts are joined as text, phase digit, separator, build: tl, 3, _ and 9 give "tl3_9". An
    // unknown meter type drops the digit, leaving "tl4". For hardware versions the separator comes
    // after the number, and version 5 with a null QChar adds nothing to the text.
    void file_prefixes()
    {
        QCOMPARE(phase_build_file_prefix(QStringLiteral("tl"), METER_TYPE_1PH, 2),
                 QStringLiteral("tl12"));
        QCOMPARE(phase_build_file_prefix(QStringLiteral("tl"), METER_TYPE_3PH, 9, QLatin1Char('_')),
                 QStringLiteral("tl3_9"));
        QCOMPARE(phase_build_file_prefix(QStringLiteral("tl"), METER_TYPE_UNKNOWN, 4),
                 QStringLiteral("tl4"));
        QCOMPARE(hw_version_file_prefix(2, QStringLiteral("zul"), QLatin1Char('_')),
                 QStringLiteral("zul2_"));
        QCOMPARE(hw_version_file_prefix(5, QStringLiteral("zul"), QChar()), QStringLiteral("zul"));
    }

    // Values outside the enumeration, such as 50, read "unknown". The way back is case-sensitive:
    // "1PH" is not recognised, and neither is an empty text.
    void meter_type_texts()
    {
        QCOMPARE(meter_type_to_text(METER_TYPE_1PH), QStringLiteral("1ph"));
        QCOMPARE(meter_type_to_text(METER_TYPE_3PH), QStringLiteral("3ph"));
        QCOMPARE(meter_type_to_text(METER_TYPE_UNKNOWN), QStringLiteral("unknown"));
        QCOMPARE(meter_type_to_text(Meter_type(50)), QStringLiteral("unknown"));
        QCOMPARE(meter_type_from_text(QStringLiteral("3ph")), METER_TYPE_3PH);
        QCOMPARE(meter_type_from_text(QStringLiteral("1ph")), METER_TYPE_1PH);
        QCOMPARE(meter_type_from_text(QString()), METER_TYPE_UNKNOWN);
        QCOMPARE(meter_type_from_text(QStringLiteral("1PH")), METER_TYPE_UNKNOWN);
    }

    // The list position is the state code: 1 to 4 have names, while 0, 5 and -1 check the values
    // just outside that range.
    void message_states()
    {
        const QStringList names{"Unknown", "QUEUED", "INPROCESS", "DELIVERED", "LOST", "Unknown"};
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(message_state_name(i), names[i]);
        QCOMPARE(message_state_name(-1), QStringLiteral("Unknown"));
    }

    // A reply is the lead byte 'J' and 52 state bytes. They run from 1 to 52, all different, so a
    // copy that is off by one position would show.
    void lumo_state()
    {
        QByteArray reply(1, 'J');
        for (int i = 0; i < 52; ++i)
            reply.append(char(i + 1));
        bool ok = false;
        // Bytes after the 53rd are ignored and do not make the reply invalid.
        lumo_state_t s = lumo_state_from_bytes(reply + "trailing", &ok);
        QVERIFY(ok);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(s.bytes), 52), reply.mid(1));

        // 52 bytes are the lead and only 51 state bytes, one too few. The result is then all zeros
        // rather than partly filled.
        s = lumo_state_from_bytes(reply.left(52), &ok);
        QVERIFY(!ok);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(s.bytes), 52), QByteArray(52, '\0'));
    }

    // Two headers are equal when everything compared matches; the reserved word is left out. b is
    // set back to a between the later checks, so each of those differs in one field.
    void firmware_headers()
    {
        const FirmwareHeader a{1, 2, 0x08004000, 0x0801FFFF, 0x1234, 0, 0xBEEF};
        FirmwareHeader b = a;
        b.reserved = 0xFFFFFFFF;
        QVERIFY(firmware_version_equal(a, b));
        b.image_crc = 0x1235;
        QVERIFY(!firmware_version_equal(a, b));
        b = a;
        b.header_crc = 0;
        QVERIFY(!firmware_version_equal(a, b));
        b = a;
        b.end_address = 0;
        QVERIFY(!firmware_version_equal(a, b));
    }

    // The same comparison on raw bytes, where length matters too.
    void firmware_header_bytes_data()
    {
        const QByteArray header = raw_header();
        QTest::addColumn<QByteArray>("other");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same") << header << true;
        // The reserved word lies at offsets 14 to 17. The copy is needed because replace() changes
        // the array it is called on.
        QTest::newRow("reserved differs")
            << QByteArray(header).replace(14, 4, QByteArray(4, '\xFF')) << true;
        // These offsets touch the version, both addresses and both CRCs, and leave out 14 to 17,
        // which may differ. Flipping the lowest bit guarantees a changed byte whatever its value.
        for (int at : {0, 2, 4, 8, 11, 12, 13, 18, 19}) {
            QByteArray other = header;
            other[at] = char(other.at(at) ^ 0x01);
            QTest::addRow("byte %d differs", at) << other << false;
        }
        QTest::newRow("19 bytes") << header.left(19) << false;
        QTest::newRow("empty") << QByteArray() << false;
        // Only the first 20 bytes count, so a whole image can be passed; 19 bytes never compare
        // equal.
        QTest::newRow("longer") << header + "tail" << true;
    }
    void firmware_header_bytes()
    {
        QFETCH(QByteArray, other);
        QFETCH(bool, equal);
        QCOMPARE(firmware_version_equal(raw_header(), other), equal);
        // Swapping the arguments proves that the length is checked on both sides.
        QCOMPARE(firmware_version_equal(other, raw_header()), equal);
    }

    // A name chosen without a suffix gets the filter's; one with a suffix of its own keeps it.
    void filter_suffix_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("saved");
        QTest::newRow("none") << "/tmp/tariff1"
                              << "*.json"
                              << "/tmp/tariff1.json";
        QTest::newRow("same") << "/tmp/tariff1.json"
                              << "*.json"
                              << "/tmp/tariff1.json";
        QTest::newRow("its own") << "/tmp/tariff1.txt"
                                 << "*.json"
                                 << "/tmp/tariff1.txt";
        // Only a dot in the last path part makes a suffix; the one in the folder v1.2 must not
        // stop ".json" from being added.
        QTest::newRow("dotted folder") << "/tmp/v1.2/tariff1"
                                       << "*.json"
                                       << "/tmp/v1.2/tariff1.json";
        QTest::newRow("first of a described filter") << "out"
                                                     << "Книга (*.xlsx *.pdf)"
                                                     << "out.xlsx";
        QTest::newRow("filter without a suffix") << "out"
                                                 << "*"
                                                 << "out";
        // A file dialog returns an empty name when cancelled. It has to stay empty, or callers
        // would go on to save to ".json".
        QTest::newRow("cancelled") << ""
                                   << "*.json"
                                   << "";
    }
    void filter_suffix()
    {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(QString, saved);
        QCOMPARE(with_filter_suffix(name, filter), saved);
    }
};

QTEST_GUILESS_MAIN(TestHelpers)
#include "test_helpers.moc"
