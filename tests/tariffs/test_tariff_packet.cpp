// The maker's tariff packet: parser, builder and validator.

#include "tariffs/tariff_packet.h"
#include "tests/support/hex.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Text that does not parse gives a null document, whose object is empty, so a slip in a literal
// turns up as an empty map and not as an error here.
QVariantMap map_of(const char *json)
{
    return QJsonDocument::fromJson(json).object().toVariantMap();
}

// QJsonObject keeps its keys sorted as text, so equal maps give equal bytes whatever order they
// were filled in. The expected literals must follow that order: "1380" before "420", seasons
// before weeks.
QByteArray compact(const QVariantMap &map)
{
    return QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact);
}

// fromHex skips characters that are not hexadecimal digits, so the vectors can be spaced byte by
// byte.
QByteArray bytes(const char *hex_text)
{
    return QByteArray::fromHex(hex_text);
}

} // namespace

class TariffPacketTest : public QObject
{
    Q_OBJECT

private slots:
    // Both worked examples, built and parsed back.
    void examples_data()
    {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<QByteArray>("packet");
        // A switch takes two bytes: bit 7 of the first says that another follows, the low eleven
        // bits of the pair are the minute, the bits between are the tariff. 81 A4 is "more",
        // tariff 0, minute 0x1A4 = 420; 0D 64 is the last one, tariff 1, minute 0x564 = 1380.
        QTest::newRow("one day, one week, one season") << QByteArray(
            R"({"days":{"0":{"1380":1,"420":0}},"seasons":{"101":0},"weeks":{"0":[0,0,0,0,0,0,0]}})")
                                                       << bytes("51 80 81 A4 0D 64 C0 7F 00 50 08 40");
        // 9F is "more" with weekday bits 0 to 4, Monday to Friday, on day 0; 60 is bits 5 and 6 on
        // day 1. Season 08 40 is month 0x08 >> 3 = 1, day 1 split over both bytes, and week 0 in
        // the low six bits; the map's key is month * 100 + day, "101".
        QTest::newRow("working days and weekend") << QByteArray(
            R"({"days":{"0":{"0":0},"1":{"0":1}},"seasons":{"101":0},"weeks":{"0":[0,0,0,0,0,1,1]}})")
                                                  << bytes("51 80 00 00 81 08 00 C0 9F 00 60 01 50 08 40");
    }
    void examples()
    {
        QFETCH(QByteArray, map);
        QFETCH(QByteArray, packet);
        // Starts off zero, so that the 0 below proves the builder reports success too.
        int code = -1;
        QCOMPARE(build_tariff_packet(map_of(map), false, &code).toHex(' '), packet.toHex(' '));
        QCOMPARE(code, 0);
        QCOMPARE(compact(parse_tariff_packet(packet)), map);
    }

    void passive_packet_and_order()
    {
        // Switches and seasons in numeric order although "1380" < "420" and "1001" < "301" as text.
        const QVariantMap map = map_of(R"({"days":{"0":{"1380":1,"420":0,"0":1}},
            "weeks":{"0":[0,0,0,0,0,0,0],"1":[0,0,0,0,0,0,0]},"seasons":{"1001":1,"301":0},
            "special_days":{"309":0}})");
        const QByteArray packet = build_tariff_packet(map, true);
        // 98 40 is season 301 and 50 41 season 1001 with week 1. Special day 1A 40 has month 3 and
        // day (2 << 2) | 1 = 9.
        QCOMPARE(packet.toHex(' '),
                 bytes("52 80 88 00 81 A4 0D 64 C0 7F 00 C1 7F 00 50 98 40 50 41 60 1A 40").toHex(' '));
        QCOMPARE(compact(parse_tariff_packet(packet)), compact(map));
    }

    void activation_value_is_written_and_skipped()
    {
        QVariantMap map
            = map_of(R"({"days":{"0":{"0":0}},"weeks":{"0":[0,0,0,0,0,0,0]},"seasons":{"101":0}})");
        map.insert("activate", 0x01020304u);
        const QByteArray packet = build_tariff_packet(map, false);
        // The value goes low byte first after its header 70, as the last section.
        QVERIFY(packet.endsWith(bytes("70 04 03 02 01")));
        // The parser steps over the four bytes and gives no "activate" key, so the key has to go
        // before the maps are compared.
        map.remove("activate");
        QCOMPARE(compact(parse_tariff_packet(packet)), compact(map));
    }

    // A day header without entries would read its next section's header as a switch: such a
    // day (as a packet ending in a day header reads) is refused, not sent.
    void day_without_switches_is_refused()
    {
        // 86 is the day header 80 with day number 6 in its low bits. Ending right after a header
        // is no error for the parser, which is how an empty day can reach the builder.
        const QVariantMap read = parse_tariff_packet(bytes("0A 86"));
        QCOMPARE(compact(read), QByteArray(R"({"days":{"6":{}}})"));
        int code = 0;
        QVERIFY(build_tariff_packet(read, false, &code).isEmpty());
        QCOMPARE(code, k_day_without_switches);
        const QVariantMap map = map_of(R"({"days":{"0":{"0":0},"1":{}},"weeks":{"0":[0,0,0,0,0,0,0]},
            "seasons":{"101":0}})");
        QVERIFY(build_tariff_packet(map, true, &code).isEmpty());
        QCOMPARE(code, k_day_without_switches);
    }

    // The season header goes out even without seasons; a section after it would be read as a
    // season, so special days or an activation time without seasons are refused. Alone, the
    // empty header is the empty schedule.
    void no_seasons_before_another_section_is_refused()
    {
        const QVariantMap special = map_of(R"({"days":{"0":{"0":0}},"weeks":{"0":[0,0,0,0,0,0,0]},
            "special_days":{"107":0}})");
        int code = 0;
        QVERIFY(build_tariff_packet(special, false, &code).isEmpty());
        QCOMPARE(code, k_sections_after_no_seasons);
        // The activation time alone is enough for the refusal; no days or weeks are needed.
        QVariantMap activated;
        activated.insert("activate", 0x01020304u);
        QVERIFY(build_tariff_packet(activated, true, &code).isEmpty());
        QCOMPARE(code, k_sections_after_no_seasons);
        QCOMPARE(build_tariff_packet(QVariantMap(), true, &code).toHex(' '), bytes("52 50").toHex(' '));
        QCOMPARE(code, 0);
    }

    void parser_cases_data()
    {
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<QByteArray>("map");
        QTest::newRow("passive, only a season header") << bytes("52 50") << QByteArray("{}");
        // 20 is bit 5, Saturday, on day 1. No entry sets bit 6, so Sunday comes out as -1.
        QTest::newRow("weekdays and weekend; a day named by no entry")
            << bytes("51 C0 9F 00 20 01") << QByteArray(R"({"weeks":{"0":[0,0,0,0,0,1,-1]}})");
        // Week 2 is not in the packet, yet the parser passes it on: checking references is the
        // validator's work.
        QTest::newRow("seasons without range checks")
            << bytes("51 50 88 40 18 42") << QByteArray(R"({"seasons":{"101":0,"301":2}})");
        QTest::newRow("a later entry replaces an earlier one")
            << bytes("51 50 88 40 08 41") << QByteArray(R"({"seasons":{"101":1}})");
        QTest::newRow("header 0x45 discards everything")
            << bytes("51 80 00 00 45 50 08 40") << QByteArray("{}");
        QTest::newRow("header below 0x40") << bytes("51 50 08 40 12") << QByteArray("{}");
        QTest::newRow("activation bytes skipped")
            << bytes("51 70 01 02 03 04 50 08 40") << QByteArray(R"({"seasons":{"101":0}})");
        QTest::newRow("special days")
            << bytes("51 60 89 C0 1A 41") << QByteArray(R"({"special_days":{"107":0,"309":1}})");
        QTest::newRow("any first byte; the caller looks at it")
            << bytes("00 50 08 40") << QByteArray(R"({"seasons":{"101":0}})");
        QTest::newRow("ends inside a day entry") << bytes("51 80 81 A4 0D") << QByteArray("{}");
        QTest::newRow("ends inside a season entry") << bytes("51 50 88") << QByteArray("{}");
        // The season before the cut was complete and is dropped all the same: a packet that ends
        // inside an entry gives an empty map, not a part of one.
        QTest::newRow("ends inside the activation bytes")
            << bytes("51 50 08 40 70 01 02") << QByteArray("{}");
        QTest::newRow("empty") << QByteArray() << QByteArray("{}");
        QTest::newRow("first byte only") << bytes("51") << QByteArray("{}");
    }
    void parser_cases()
    {
        QFETCH(QByteArray, packet);
        QFETCH(QByteArray, map);
        QCOMPARE(compact(parse_tariff_packet(packet)), map);
    }

    // Every cut of a packet: read to its end and no further (the sanitizer build catches a
    // read past the copy's end).
    void truncated_packets_stay_inside()
    {
        const QByteArray full = bytes("51 80 81 A4 0D 64 C0 9F 00 60 01 50 08 40 60 89 C0 70 01 02 03 04");
        for (int n = 0; n <= full.size(); ++n) {
            const QByteArray cut(full.constData(), n); // a copy of exactly n bytes
            parse_tariff_packet(cut);
            // The validator takes the sections without the kind byte. qMax keeps n = 0 at length
            // 0; quint16(-1) would be 65535.
            validate_tariff_packet(cut.mid(1), quint16(qMax(0, n - 1)));
            validate_tariff_packet(cut.mid(1), 0xFFFF); // a length beyond the bytes
        }
    }

    void validator_codes_data()
    {
        QTest::addColumn<QByteArray>("sections");
        QTest::addColumn<int>("code");
        // The validator does not examine a header in the last byte (the last row), so a vector
        // that must have its final header checked carries a spare 00 behind it.
        QTest::newRow("valid") << bytes("80 81 A4 0D 64 C0 9F 00 60 00 50 08 40 60 09 C0 70 01 02 03 04 00")
                               << 0;
        QTest::newRow("not a section, low") << bytes("12 00") << 1;
        // 05 A0 is minute 0x5A0 = 1440, one past the last minute of a day.
        QTest::newRow("minute above 1439") << bytes("80 05 A0 00") << 33;
        // 0x20 >> 3 = 4, the first index over the limit.
        QTest::newRow("tariff index above 3") << bytes("80 20 00 00") << 34;
        QTest::newRow("week entry bit 6") << bytes("80 00 00 C0 7F 40 00") << 49;
        QTest::newRow("week before any day") << bytes("C0 7F 00 00") << 50;
        QTest::newRow("week names an unknown day") << bytes("80 00 00 C0 7F 01 00") << 50;
        // FF names all seven weekdays and announces another entry, which names Monday again. In
        // the next row 3F leaves out bit 6, Sunday.
        QTest::newRow("weekday named twice") << bytes("80 00 00 C0 FF 00 01 00 00") << 51;
        QTest::newRow("weekday missing") << bytes("80 00 00 C0 3F 00 00") << 51;
        QTest::newRow("not a section, 0x4x") << bytes("45 00") << -63;
        QTest::newRow("season header low bits") << bytes("51 08 40") << -111;
        QTest::newRow("season day 0") << bytes("50 08 00") << -110;
        QTest::newRow("season month 0") << bytes("50 00 40") << -109;
        // 0x68 >> 3 = 13.
        QTest::newRow("season month 13") << bytes("50 68 40") << -109;
        QTest::newRow("season before any week") << bytes("50 08 40") << -108;
        QTest::newRow("season names an unknown week") << bytes("80 00 00 C0 7F 00 50 08 41") << -108;
        QTest::newRow("special header low bits") << bytes("61 08 40") << -95;
        QTest::newRow("special day 0") << bytes("60 08 00") << -94;
        QTest::newRow("special month 0") << bytes("60 00 40") << -93;
        QTest::newRow("special day before any day") << bytes("60 08 40") << -92;
        QTest::newRow("special names an unknown day") << bytes("80 00 00 60 08 41") << -92;
        QTest::newRow("activation header low bits") << bytes("71 00 00 00 00") << -79;
        QTest::newRow("header in the last byte not examined") << bytes("12") << 0;
    }
    void validator_codes()
    {
        QFETCH(QByteArray, sections);
        QFETCH(int, code);
        QCOMPARE(validate_tariff_packet(sections, quint16(sections.size())), code);
    }

    void builder_refuses_what_fails_the_check()
    {
        // A week naming a day profile that does not exist.
        int code = 0;
        const QByteArray packet = build_tariff_packet(
            map_of(R"({"days":{"0":{"0":0}},"weeks":{"0":[3,3,3,3,3,3,3]},"seasons":{"101":0}})"), false,
            &code);
        QVERIFY(packet.isEmpty());
        // The builder runs the validator over its own result and hands its code on: 50 is a week
        // that names an unknown day.
        QCOMPARE(code, 50);
    }
};

// Nothing here needs widgets, so the test runs on a QCoreApplication without a display.
QTEST_GUILESS_MAIN(TariffPacketTest)
#include "test_tariff_packet.moc"
