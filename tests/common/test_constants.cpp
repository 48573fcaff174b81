/*
 * Pins the fixed tables, texts and small value types that other code looks up by key, position or
 * byte offset. The first slots spot-check sizes and chosen entries, so a row lost or reordered
 * shows up. The later ones exercise logic: version comparison through both the named methods and
 * the operators, and the reading of multi-byte fields from a raw state block.
 */
#include "common/constants.h"
#include "common/types.h"

#include <QtTest>

class TestConstants : public QObject
{
    Q_OBJECT
private slots:
    void device_type_names_table()
    {
        QCOMPARE(device_type_names.size(), 28);
        QVERIFY(!device_type_names.contains(55));
        // Two codes may share one name, so a name cannot be turned back into a single code.
        QCOMPARE(device_type_names.value(84), device_type_names.value(13));
        QCOMPARE(device_type_names.value(107), QStringLiteral("Талмир 1 Сплит"));
        // 7x: Latin x in 88 and 90, Cyrillic х in 91 and 92.
        QVERIFY(device_type_names.value(88).endsWith(QLatin1Char('x')));
        QVERIFY(device_type_names.value(91).endsWith(QChar(0x0445)));
    }

    void frequency_tables()
    {
        QCOMPARE(frequency_range_codes.value(6), 1);
        // value() also gives 0 for a missing key, so an unknown code and one mapped to 0 look
        // alike to a caller.
        QCOMPARE(frequency_range_codes.value(0), 0);
        QCOMPARE(frequency_range_codes.value(12), 0);
        QCOMPARE(frequency_range_codes.value(15), 1);
        QCOMPARE(frequency_range_codes.value(7, 0), 0);
        const FrequencyPlan kz = frequency_plans.value(FREQ_RANGE_KZ);
        // The size is checked first, since a failure returns before the indexing below could run
        // past the end.
        QCOMPARE(kz.size(), 3);
        QCOMPARE(kz[0].second, 863900000);
        QCOMPARE(kz[1].second, 864000000);
        QCOMPARE(kz[2].second, 864100000);
        QCOMPARE(frequency_range_names.value(FREQ_RANGE_RU), QStringLiteral("Ru"));
    }

    void fixed_texts()
    {
        QCOMPARE(journal_titles.size(), 13);
        // Checking the last entry together with the size catches a title moved or dropped, as the
        // lists are used in order.
        QCOMPARE(journal_titles.last(), QStringLiteral("Параметры качества сети за расчетный период"));
        QCOMPARE(module_settings_keys.size(), 12);
        QCOMPARE(module_settings_keys.first(), QStringLiteral("msk="));
        QCOMPARE(module_settings_keys.last(), QStringLiteral("ps="));
        QCOMPARE(module_absent_reply, QByteArray(6, '\x08'));
        QCOMPARE(at_mode_passphrase.size(), size_t(16));
        QVERIFY(!auth_server_host.empty());
    }

    void version_gates_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<bool>("above_6_2");
        QTest::addColumn<bool>("from_6_2");
        // The boundary row is the one that tells the gates apart: 6.2 is not above 6.2 but is at
        // least 6.2.
        QTest::newRow("6.2") << 6 << 2 << false << true;
        QTest::newRow("6.3") << 6 << 3 << true << true;
        QTest::newRow("7.0") << 7 << 0 << true << true;
        // Minors compare as numbers: 11 is more than 2, although as text "11" sorts before "2".
        QTest::newRow("6.11 above 6.9") << 6 << 11 << true << true;
        QTest::newRow("6.1") << 6 << 1 << false << false;
        // The major decides first and keeps its sign, so -1.50 stays below 6.2 however large the
        // minor.
        QTest::newRow("negative major") << -1 << 50 << false << false;
        QTest::newRow("not read") << 0 << 0 << false << false;
    }
    void version_gates()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(bool, above_6_2);
        QFETCH(bool, from_6_2);
        // The casts are needed because brace initialisation refuses to narrow an int.
        const Version_Communication_Soft v{int16_t(major), int16_t(minor)};
        const Version_Communication_Soft v62{6, 2};
        QCOMPARE(v.is_above(6, 2), above_6_2);
        QCOMPARE(v.is_at_least(6, 2), from_6_2);
        QCOMPARE(v > v62, above_6_2);
        QCOMPARE(v >= v62, from_6_2);
    }

    void lumo_state_fields()
    {
        // Byte i holds i + 1, so a value reveals its offset and order. Bytes 0 to 3 are 01 02 03
        // 04 and read 0x04030201, low byte first; 0x0C0B0A09 comes from offset 8, 17 from offset
        // 16 and 0x1413 from offsets 18 and 19.
        lumo_state_t s;
        for (int i = 0; i < lumo_state_t::size; ++i)
            s.bytes[i] = static_cast<unsigned char>(i + 1);
        QCOMPARE(s.total_send_packets(), 0x04030201u);
        QCOMPARE(s.total_recieved_packets(), 0x0C0B0A09u);
        QCOMPARE(int(s.avr_snr_recieve()), 17);
        QCOMPARE(int(s.avr_snr_transmit()), 18);
        QCOMPARE(int(s.delivered()), 0x1413);
        QCOMPARE(int(s.not_delivered()), 0x1615);
    }
};

QTEST_GUILESS_MAIN(TestConstants)
#include "test_constants.moc"
