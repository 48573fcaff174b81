// Archive records turned into table records: register scaling and carry-over, the gap
// fillers, the merge of the daily archive into the load profile, and the order.

#include "profiles/archive_assembly.h"

#include "common/maker_archive.h"
#include "tests/support/hex.h"

#include <QtTest>

namespace {

// Feeds hand-made meter records through the assembly code and checks the table records that come
// out, newest first. Input values are kept under six-part register codes with the time in "ts";
// output uses short codes such as "1.8.0", with the time in seconds under "1.0.0". The small
// helpers build one input record, run a list through assembly and reduce the result to time
// offsets, so a test can state its expectation as plain hours or days. All times are counted from
// one fixed UTC midnight, which keeps the results independent of the machine's time zone.
const uint day0 = QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
constexpr uint H = 3600;

// The three fixed fields are inserted last, so they win over a register of the same name in
// values.
QVariantMap raw(uint type, int index, uint ts, const QVariantMap &values = {})
{
    QVariantMap r = values;
    r.insert("type", type);
    r.insert("index", index);
    r.insert("ts", ts);
    return r;
}

// Wraps the list the way a read delivers it, under "meterings", and takes the assembled list back
// out from the same key.
QVariantList assembled(const QVariantList &records, bool merged = false)
{
    return assemble_records({{"meterings", records}}, merged).value("meterings").toList();
}

// Offsets from day0 in output order, so one comparison checks the count, the times and the sorting
// together. The subtraction is unsigned: a record before day0 would show up as a huge number.
QList<uint> times(const QVariantList &records)
{
    QList<uint> t;
    for (const QVariant &r : records)
        t << r.toMap().value("1.0.0").toUInt() - day0;
    return t;
}

} // namespace

class TestArchiveAssembly : public QObject
{
    Q_OBJECT

private slots:
    void raw_record_from_the_golden_answer()
    {
        ArchiveRecord record;
        QVERIFY(parse_archive_record(hex("4212C065F12C80818800 0003E8"), record));
        const QVariantMap map = archive_record_map(record, 15);
        QCOMPARE(map.value("index"), QVariant(300));
        QCOMPARE(map.value("ts"), QVariant(uint(0x65F12C80)));
        QCOMPARE(map.value("type"), QVariant(uint(15)));
        QCOMPARE(map.value("1.0.1.8.0.255"), QVariant(1.0));
        // Index, time, type and the one register make four; a register the record does not carry
        // must not add a key.
        QCOMPARE(map.size(), 4);
    }

    // A load-profile record with the A+ total alone: the total in Wh, no tariffs.
    void total_only_load_profile_record()
    {
        // 12.5 times 1000 gives 12500, and the 59 seconds past day0 must vanish from the time.
        const QVariantList out = assembled({raw(15, 1, day0 + 59, {{"1.0.1.8.0.255", 12.5}})});
        QCOMPARE(out.size(), 1);
        const QVariantMap r = out.at(0).toMap();
        QCOMPARE(r.value("1.8.0"), QVariant(uint(12500)));
        // Missing tariffs have to stay absent: a stored 0 would look like a real reading.
        for (const char *k : {"1.8.1", "1.8.2", "1.8.3", "1.8.4", "2.8.1"})
            QVERIFY2(!r.contains(k), k);
        QCOMPARE(r.value("1.0.0"), QVariant(day0)); // rounded down to the minute
        QCOMPARE(r.value("index"), QVariant(1));
        QCOMPARE(r.value("profile"), QVariant("1.0.99.1.0.255"));
        QCOMPARE(r.value("type"), QVariant(uint(15)));
    }

    // The third number of the code picks the scale, and the short key is the code without its
    // leading "1.0." and trailing ".255".
    void value_scaling_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("shown");
        // 1.2345678 becomes 1234.5678 and is cut to 1234.567; rounding would give 1234.568.
        QTest::newRow("C 1: times 1000") << "1.0.1.6.0.255" << 1.2345678 << "1.6.0" << 1234.567;
        // A negative value is cut toward zero: -1.23456 gives -1.234, where rounding or flooring
        // would give -1.235.
        QTest::newRow("C 15: as read, three decimals") << "1.0.15.7.0.255" << -1.23456 << "15.7.0" << -1.234;
        QTest::newRow("C 21: times 1000") << "1.0.21.7.0.255" << 0.5 << "21.7.0" << 500.0;
        QTest::newRow("C 81: as read") << "1.0.81.7.0.255" << 3.5 << "81.7.0" << 3.5;
    }
    void value_scaling()
    {
        QFETCH(QString, code);
        QFETCH(double, value);
        QFETCH(QString, key);
        QFETCH(double, shown);
        const QVariantMap r = assembled({raw(13, 0, day0, {{code, value}})}).at(0).toMap();
        QCOMPARE(r.value(key).toDouble(), shown);
    }

    // Indices 7 and 8 at 10:00 and 13:00: fillers at 11:00 and 12:00; the first filler keeps
    // the power of the 13:00 record, the second and the record itself get 0.
    void hourly_gap_is_filled()
    {
        // The 13:00 record comes first because input, like output, runs from newest to oldest. Its
        // 2.5 ends up as 2500 at 11:00, the first hour after the older record.
        const QVariantList in{raw(15, 8, day0 + 13 * H, {{"1.0.1.6.0.255", 2.5}}),
                              raw(15, 7, day0 + 10 * H, {{"1.0.1.6.0.255", 1.0}})};
        const QVariantList out = assembled(in);
        QCOMPARE(times(out), (QList<uint>{13 * H, 12 * H, 11 * H, 10 * H}));
        QCOMPARE(out.at(0).toMap().value("1.6.0").toDouble(), 0.0);
        QCOMPARE(out.at(1).toMap().value("1.6.0").toDouble(), 0.0);
        QCOMPARE(out.at(2).toMap().value("1.6.0").toDouble(), 2500.0);
        QCOMPARE(out.at(3).toMap().value("1.6.0").toDouble(), 1000.0);
        // Without the index key a filler can be told from a record the meter really holds.
        QVERIFY(!out.at(1).toMap().contains("index"));
        QVERIFY(!out.at(2).toMap().contains("index"));
        QCOMPARE(out.at(0).toMap().value("index"), QVariant(8));
    }

    // Each row breaks one condition and keeps the other: 7 and 9 are three hours apart but not
    // neighbours, while 7 and 8 are neighbours with no hour missing between them.
    void gaps_not_filled_data()
    {
        QTest::addColumn<int>("second_index");
        QTest::addColumn<uint>("second_time");
        QTest::newRow("indices not consecutive") << 9 << 13 * H;
        QTest::newRow("one hour apart") << 8 << 11 * H;
    }
    void gaps_not_filled()
    {
        QFETCH(int, second_index);
        QFETCH(uint, second_time);
        const QVariantList out
            = assembled({raw(15, second_index, day0 + second_time), raw(15, 7, day0 + 10 * H)});
        QCOMPARE(out.size(), 2);
    }

    void daily_gap_is_filled()
    {
        // Neighbouring indices three days apart leave two whole days to fill, day 1 and day 2.
        const QVariantList out = assembled({raw(14, 2, day0 + 3 * 86400), raw(14, 1, day0)});
        QCOMPARE(times(out), (QList<uint>{3 * 86400, 2 * 86400, 86400, 0}));
        // Position 1 is a filler, so it must carry the profile name of the daily records around
        // it.
        QCOMPARE(out.at(1).toMap().value("profile"), QVariant("1.0.98.2.0.255"));
    }

    // A meter clock that jumped years ahead fills no more than the table's limit.
    void fillers_stop_at_the_limit()
    {
        const QVariantList out = assembled({raw(15, 2, day0 + 20000 * H), raw(15, 1, day0)});
        // 19999 hours are missing, yet only 9999 fillers join the two real records.
        QCOMPARE(out.size(), 10001);
        // Here 8999 days are missing and 4999 are filled. The later time lies above 2^31, so it
        // also needs unsigned arithmetic.
        const QVariantList days = assembled({raw(14, 2, day0 + 9000 * 86400u), raw(14, 1, day0)});
        QCOMPARE(days.size(), 5001);
    }

    // The daily records feed the registers: a load-profile record that holds A+ tariff 1 only
    // shows tariffs 2 to 4 of the latest daily record and the sum of the four as the total.
    // No daily record is shown.
    void merged_view()
    {
        const QVariantMap daily_values{{"1.0.1.8.1.255", 1.0},
                                       {"1.0.1.8.2.255", 2.0},
                                       {"1.0.1.8.3.255", 3.0},
                                       {"1.0.1.8.4.255", 4.0},
                                       {"1.0.2.8.1.255", 0.25}};
        const QVariantMap daily{{"meterings", QVariantList{raw(14, 1, day0 + 86400, daily_values),
                                                           raw(14, 0, day0, daily_values)}}};
        const QVariantMap load_profile{
            {"meterings", QVariantList{raw(15, 1, day0 + 86400 + H, {{"1.0.1.8.1.255", 1.5}}),
                                       raw(15, 0, day0 + 86400, {{"1.0.1.8.1.255", 0.5}})}}};
        const QVariantList out
            = merge_daily_into_load_profile(daily, load_profile).value("meterings").toList();
        // The daily records at 0 and 86400 are gone, and the two load-profile records are an hour
        // apart, so no filler appears either.
        QCOMPARE(times(out), (QList<uint>{86400 + H, 86400}));
        for (const QVariant &v : out)
            QCOMPARE(v.toMap().value("type"), QVariant(uint(15)));

        const QVariantMap later = out.at(0).toMap();
        QCOMPARE(later.value("1.8.1"), QVariant(uint(1500)));
        QCOMPARE(later.value("1.8.2"), QVariant(uint(2000)));
        QCOMPARE(later.value("1.8.4"), QVariant(uint(4000)));
        // 1500 of its own plus the daily 2000, 3000 and 4000.
        QCOMPARE(later.value("1.8.0"), QVariant(uint(10500)));
        // The load profile never holds this register; the value comes from the daily records
        // alone.
        QCOMPARE(later.value("2.8.1"), QVariant(uint(250)));
        // Same time as the daily record, which goes first: the register only grows, so the
        // daily tariff 1 (1000) stays over the load profile's 500.
        const QVariantMap same_time = out.at(1).toMap();
        QCOMPARE(same_time.value("1.8.1"), QVariant(uint(1000)));
        // The total follows the tariff that was kept: 1000 + 2000 + 3000 + 4000, not 9500.
        QCOMPARE(same_time.value("1.8.0"), QVariant(uint(10000)));
    }

    void daily_read_alone_keeps_its_records()
    {
        // With the merged flag left false, records of type 14 stay in the result instead of only
        // feeding the registers.
        const QVariantList out = assembled(
            {raw(14, 1, day0 + 86400, {{"1.0.1.8.1.255", 2.0}}), raw(14, 0, day0, {{"1.0.1.8.1.255", 1.0}})});
        QCOMPARE(out.size(), 2);
        QCOMPARE(out.at(0).toMap().value("1.8.1"), QVariant(uint(2000)));
        QCOMPARE(out.at(1).toMap().value("1.8.1"), QVariant(uint(1000)));
        // The total is the sum of the tariffs known so far, here tariff 1 alone.
        QCOMPARE(out.at(0).toMap().value("1.8.0"), QVariant(uint(2000)));
    }

    void order_data()
    {
        QTest::addColumn<uint>("time_a");
        QTest::addColumn<QString>("profile_a");
        QTest::addColumn<uint>("time_b");
        QTest::addColumn<QString>("profile_b");
        QTest::addColumn<bool>("later");
        // Time decides before the profile: this record is later although its profile name is the
        // smaller one.
        QTest::newRow("newer") << 120u << "1.0.98.2.0.255" << 60u << "1.0.99.1.0.255" << true;
        QTest::newRow("older") << 60u << "1.0.99.1.0.255" << 120u << "1.0.98.2.0.255" << false;
        QTest::newRow("same time, greater profile")
            << 60u << "1.0.99.1.0.255" << 60u << "1.0.98.2.0.255" << true;
        // Equal records must give false both ways round, as a comparison used for sorting
        // requires.
        QTest::newRow("same time, same profile")
            << 60u << "1.0.99.1.0.255" << 60u << "1.0.99.1.0.255" << false;
        // Unsigned: a time above 2^31 is later, not negative.
        QTest::newRow("above 2^31") << 0x80000000u << "" << 60u << "" << true;
    }
    void order()
    {
        QFETCH(uint, time_a);
        QFETCH(QString, profile_a);
        QFETCH(uint, time_b);
        QFETCH(QString, profile_b);
        QFETCH(bool, later);
        QCOMPARE(record_is_later({{"1.0.0", time_a}, {"profile", profile_a}},
                                 {{"1.0.0", time_b}, {"profile", profile_b}}),
                 later);
    }

    void profile_names_data()
    {
        QTest::addColumn<uint>("type");
        QTest::addColumn<uint>("ts");
        QTest::addColumn<QString>("profile");
        QTest::newRow("13") << 13u << 1u << "1.0.98.1.0.255";
        QTest::newRow("68") << 68u << 1u << "1.0.98.2.0.255";
        QTest::newRow("66") << 66u << 1u << "1.0.99.1.0.255";
        QTest::newRow("72") << 72u << 1u << "1.0.94.7.8.255";
        QTest::newRow("16") << 16u << 1u << "1.0.94.7.5.255";
        // 86400 is a whole number of days and 86401 is not; for type 49 that one second changes
        // the profile.
        QTest::newRow("49 at midnight") << 49u << 86400u << "1.0.98.2.0.255";
        QTest::newRow("49 otherwise") << 49u << 86401u << "1.0.94.7.0.255";
        QTest::newRow("other") << 3u << 0u << "1.0.94.7.0.255";
    }
    void profile_names()
    {
        QFETCH(uint, type);
        QFETCH(uint, ts);
        QFETCH(QString, profile);
        QCOMPARE(profile_of_record(type, ts), profile);
    }
};

// Starts only a core application, so the code under test must get by without GUI classes.
QTEST_GUILESS_MAIN(TestArchiveAssembly)
#include "test_archive_assembly.moc"
