// The DLMS profile table: columns from capture objects, rows from buffer entries, sorting.

#include "profiles/tmodel_pdu_recieve.h"

#include "tests/support/markdown_table.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QSignalSpy>
#include <QtTest>

#include <ctime>

namespace {
// COSEM date-time octets: year, month, day, day of week, time, hundredths, deviation, status.
QByteArray cosem(int y, int mo, int d, int h, int mi, int s)
{
    QByteArray b;
    // The year goes high byte first: 2021 is 0x07E5, sent as 07 E5.
    b += char(y >> 8);
    b += char(y & 0xFF);
    b += char(mo);
    b += char(d);
    // FF marks a field as not specified, here the day of the week and further down the hundredths.
    b += char(0xFF);
    b += char(h);
    b += char(mi);
    b += char(s);
    b += char(0xFF);
    // The deviation 0x8000 also means not specified: the octets carry no offset from UTC, which
    // leaves the time to be read in the local zone.
    b += char(0x80);
    b += char(0x00);
    b += char(0x00);
    return b;
}

// One buffer entry for two capture objects, a time in March 2021 and a register value, so tests
// using it set up the clock and one register first.
QVariantList entry(int day, int value)
{
    return {cosem(2021, 3, day, 14, 30, 0), value};
}

// Reads the index cell of each row from top to bottom, which turns row order into a plain list to
// compare.
QList<int> indexes(const CommonTableModel &model)
{
    QList<int> got;
    for (const auto &row : model.get_rows())
        got << row.value(2).toInt();
    return got;
}

// Sets TZ for the test's lifetime; Qt reads the zone through the C library.
class ScopedTimeZone
{
public:
    // The old value is saved before it is overwritten. tzset() then makes the C library read the
    // variable again, since changing the environment alone need not reach its cached zone.
    explicit ScopedTimeZone(const QByteArray &zone) : old(qgetenv("TZ")), had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    // Puts back exactly what was there, even when a failed check leaves the test early. A variable
    // that was not set is removed, because an empty TZ is not the same as none.
    ~ScopedTimeZone()
    {
        if (had)
            qputenv("TZ", old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray old;
    // Needed beside the saved value: qgetenv returns an empty array both for an unset and for an
    // empty variable.
    bool had;
};
} // namespace

// Each slot builds its own model, so no state passes between tests. A slot ending in _data fills
// the table for the slot of the same name, which then runs once per row. Most tests attach a
// QAbstractItemModelTester, which checks that the model's signals and indexes stay consistent
// while it changes.
class TestTModelPduRecieve : public QObject
{
    Q_OBJECT
private slots:
    void dictionary_matches_the_fixture()
    {
        const QList<QStringList> expected
            = markdown_table_rows(QFINDTESTDATA("data/capture_object_names.md"));
        QCOMPARE(expected.size(), 39);
        // Collects the fixture as a dictionary. The loop names the row that is missing or differs,
        // and the final comparison finds entries the model has but the fixture lacks.
        QHash<QString, QString> seen;
        for (const QStringList &row : expected) {
            const auto found = capture_object_names().constFind(row.at(1));
            QVERIFY2(found != capture_object_names().constEnd(), qPrintable(row.at(0)));
            QVERIFY2(*found == row.at(2), qPrintable(row.at(0) + ": " + *found));
            seen.insert(row.at(1), row.at(2));
        }
        QCOMPARE(capture_object_names(), seen);
    }

    void capture_columns_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("titles"); // after the three fixed ones
        const QString clock = QStringLiteral("0.0.1.0.0.255,\nВремя счетчика");
        QTest::newRow("with and without caption")
            << QStringList{"0.0.1.0.0.255", "1.0.1.8.0.255", "1.0.32.7.0.255"}
            << QStringList{clock,
                           QStringLiteral("1.0.1.8.0.255,\nАктивная энергия\nк потребителю\n"
                                          "по сумме фаз и тарифов"),
                           "1.0.32.7.0.255"};
        // Captions are found by the exact text of the name. A space before or after, another
        // notation or a leading zero makes it a different key, and the name alone becomes the
        // title.
        QTest::newRow("other spellings get no caption")
            << QStringList{" 0.0.1.0.0.255", "0-0:1.0.0.255", "0.0.1.0.0.255 ", "00.0.1.0.0.255"}
            << QStringList{" 0.0.1.0.0.255", "0-0:1.0.0.255", "0.0.1.0.0.255 ", "00.0.1.0.0.255"};
        QTest::newRow("empty list") << QStringList{} << QStringList{};
    }
    void capture_columns()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, titles);
        TModel_PDU_Recieve model;
        QAbstractItemModelTester tester(&model);
        // Columns are announced one by one, so the number of signals equals the number of names,
        // and an empty list sends none.
        QSignalSpy inserted(&model, &QAbstractItemModel::columnsInserted);
        model.set_capture_objects(QVariant(names).toList());
        QCOMPARE(inserted.size(), names.size());
        // The three fixed columns come first, so capture object i is always column 3 + i. Units,
        // scalers and row values use the same offset.
        const QStringList expected = QStringList{"Счетчик", "Профиль", "Индекс"} + titles;
        QCOMPARE(model.columnCount(), expected.size());
        for (int c = 0; c < expected.size(); ++c) {
            QCOMPARE(model.column_title(c), expected.at(c));
            QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), expected.at(c));
        }
    }

    // Another maker's registers name their unit after the title; a count, an unknown unit and
    // the clock keep theirs; the header is told once, and a reset drops the units.
    void capture_columns_take_their_units()
    {
        TModel_PDU_Recieve model;
        QAbstractItemModelTester tester(&model);
        model.set_capture_objects({"0.0.1.0.0.255", "1.0.1.8.0.255", "1.0.16.7.0.255", "1.0.13.7.0.255",
                                   "1.0.3.8.0.255", "1.0.32.7.0.255"});
        QSignalSpy header(&model, &QAbstractItemModel::headerDataChanged);
        // Unit i belongs to capture object i, thus to column 3 + i. The clock ignores its 30,
        // while 255 and the unknown 200 add nothing.
        model.set_value_units({30, 30, 27, 255, 32, 200});
        QCOMPARE(header.size(), 1);
        // One signal covers columns 4 to 7, from the first title that gained a unit to the last.
        // Column 6 lies inside that range although its title stays the same.
        QCOMPARE(header.first().at(1).toInt(), 4);
        QCOMPARE(header.first().at(2).toInt(), 7);
        QCOMPARE(model.column_title(3), QStringLiteral("0.0.1.0.0.255,\nВремя счетчика"));
        QCOMPARE(model.column_title(4), QStringLiteral("1.0.1.8.0.255,\nАктивная энергия\nк потребителю\n"
                                                       "по сумме фаз и тарифов, Вт.ч"));
        // A register without a caption takes the unit straight after its name.
        QCOMPARE(model.column_title(5), QStringLiteral("1.0.16.7.0.255, Вт"));
        QCOMPARE(model.column_title(6), QStringLiteral("1.0.13.7.0.255"));
        QVERIFY(model.column_title(7).endsWith(QStringLiteral("по сумме фаз и тарифов, вар.ч")));
        QCOMPARE(model.column_title(8), QStringLiteral("1.0.32.7.0.255"));
        QCOMPARE(model.headerData(5, Qt::Horizontal).toString(), model.column_title(5));
        // More units than columns are not a column.
        model.set_value_units({0, 0, 0, 0, 0, 0, 35, 35});
        QCOMPARE(model.column_title(8), QStringLiteral("1.0.32.7.0.255"));
        model.reset_columns();
        model.set_capture_objects({"0.0.1.0.0.255", "1.0.16.7.0.255"});
        // This register had the unit Вт before the reset, so a unit left over from the earlier
        // read would show here.
        QCOMPARE(model.column_title(4), QStringLiteral("1.0.16.7.0.255"));
    }

    void date_time_is_local_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<int>("utc_offset");
        QTest::newRow("UTC") << QByteArray("UTC") << 0;
        // Moscow is three hours ahead of UTC on the tested date, so 14:30 there is 11:30 UTC. The
        // shown text is the same in both zones, and only the seconds since the epoch differ.
        QTest::newRow("Europe/Moscow") << QByteArray("Europe/Moscow") << 3 * 3600;
    }
    void date_time_is_local()
    {
        QFETCH(QByteArray, zone);
        QFETCH(int, utc_offset);
        // The zone must be in place before add_row decodes the time. Declared ahead of the model,
        // it also outlives it.
        ScopedTimeZone tz(zone);
        TModel_PDU_Recieve model;
        model.set_serial_number("abc0123");
        model.set_capture_objects({"0.0.1.0.0.255", "1.0.1.8.0.255", "1.0.2.8.0.255", "1.0.3.8.0.255"});
        // The last value is a double-long-unsigned above 2^31, as the link delivers it.
        model.add_row({cosem(2021, 3, 5, 14, 30, 0), 123456, 7, 4294967295u}, 4);
        const QHash<int, QVariant> row = model.get_rows().first();
        QCOMPARE(row.value(0), QVariant(QByteArray("abc0123"))); // as the meter reports it
        QCOMPARE(row.value(1), QVariant(QStringLiteral("1.0.99.1.0.255")));
        QCOMPARE(row.value(2), QVariant(4));
        QCOMPARE(model.data(model.index(0, 3)).toString(), QStringLiteral("05.03.2021 14:30:00"));
        QCOMPARE(row.value(3).toDateTime().toSecsSinceEpoch(),
                 QDateTime(QDate(2021, 3, 5), QTime(14, 30), Qt::UTC).toSecsSinceEpoch() - utc_offset);
        // With no scalers set, values are divided by 1000: 123456 becomes 123.456.
        QCOMPARE(row.value(4), QVariant(123.456));
        QCOMPARE(row.value(5), QVariant(0.007));
        // Read as a signed 32-bit number, 4294967295 would be -1 and come out as -0.001.
        QCOMPARE(row.value(6), QVariant(4294967.295));
        QCOMPARE(model.data(model.index(0, 4)), QVariant(123.456));
    }

    // Another maker's meter: each value by its type and its register's scaler, as the meter
    // holds it; the maker's meters (no scalers) keep the division by 1000, and the sign.
    void values_keep_their_sign_type_and_scaler_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("scaler"); // 99: the maker's meter, no scalers
        QTest::addColumn<double>("shown");
        // With scalers the value is multiplied by ten to the power of the scaler: -7 with -3 gives
        // -0.007, and 123456 with +1 gives 1234560.
        QTest::newRow("negative, scaler -3") << QVariant(-7) << -3 << -0.007;
        // Here the scaler is 0, which leaves the value as it is. A conversion to an integer on the
        // way would lose the half.
        QTest::newRow("float, no scaler") << QVariant(2.5) << 0 << 2.5;
        QTest::newRow("float, scaler -1") << QVariant(-12.5) << -1 << -1.25;
        QTest::newRow("unsigned above 2^31") << QVariant(4294967295u) << 0 << 4294967295.0;
        QTest::newRow("scaler +1") << QVariant(123456u) << 1 << 1234560.0;
        QTest::newRow("maker's, negative") << QVariant(-7) << 99 << -0.007;
        QTest::newRow("maker's, long64 negative") << QVariant(qlonglong(-7000)) << 99 << -7.0;
        // 4294967289 is 2^32 - 7, the same 32 bits as -7. The sign has to come from the value's
        // type, or this case would turn into the -0.007 of the earlier one.
        QTest::newRow("maker's, unsigned above 2^31") << QVariant(4294967289u) << 99 << 4294967.289;
    }
    void values_keep_their_sign_type_and_scaler()
    {
        QFETCH(QVariant, value);
        QFETCH(int, scaler);
        QFETCH(double, shown);
        TModel_PDU_Recieve model;
        model.set_capture_objects({"0.0.1.0.0.255", "1.0.16.7.0.255"});
        // Leaving the setter uncalled is what selects the division by 1000. A list of zeros would
        // mean something else, namely values taken unchanged. The leading 0 belongs to the clock.
        if (scaler != 99)
            model.set_value_scalers({0, scaler});
        model.add_row({cosem(2025, 3, 9, 0, 0, 0), value}, 0);
        QCOMPARE(model.get_rows().first().value(4).toDouble(), shown);
        // A new read starts without the last read's scalers.
        model.reset_columns();
        model.set_capture_objects({"0.0.1.0.0.255", "1.0.1.8.0.255"});
        // 5000 must become 5.0 again. A list of scalers surviving the reset would change it, for
        // example to 5000 with a scaler of 0.
        model.add_row({cosem(2025, 3, 9, 0, 0, 0), 5000u}, 1);
        QCOMPARE(model.get_rows().last().value(4).toDouble(), 5.0);
    }

    void short_and_empty_entries_still_add_a_row()
    {
        TModel_PDU_Recieve model;
        QAbstractItemModelTester tester(&model);
        model.set_capture_objects({"0.0.1.0.0.255", "1.0.1.8.0.255"});
        // Four octets are too few for a date-time. The cell is still stored, holding an invalid
        // time that shows as empty text, and the value after it keeps its own column.
        model.add_row({QByteArray("\x07\xE5\x03\x05", 4), 1000}, 0);
        model.add_row({}, 1);
        QCOMPARE(model.rowCount(), 2);
        const QHash<int, QVariant> short_row = model.get_rows().at(0);
        QVERIFY(short_row.contains(3));
        QVERIFY(!short_row.value(3).toDateTime().isValid());
        QCOMPARE(model.data(model.index(0, 3)).toString(), QString());
        QCOMPARE(short_row.value(4), QVariant(1.0));
        const QHash<int, QVariant> empty_row = model.get_rows().at(1);
        // Only the three fixed cells exist. A missing register cell gives no data at all here,
        // where the archive-record table would show 0.000.
        QCOMPARE(empty_row.keys().size(), 3);
        QVERIFY(!model.data(model.index(1, 4)).isValid());
    }

    // A range read's entries in the order the meter sent them, oldest first, as the other reads.
    void add_records_keeps_the_meters_order()
    {
        TModel_PDU_Recieve model;
        QAbstractItemModelTester tester(&model);
        model.set_capture_objects({"0.0.1.0.0.255", "1.0.1.8.0.255"});
        model.add_row(entry(9, 9), 7); // cleared first
        // The bounds 5 and 6 don't filter anything: read as seconds they are far from March 2021,
        // yet all three entries arrive. The index is counted afresh from 0 and doesn't continue
        // from the 7 of the cleared row.
        model.add_records({{"meterings", QVariantList{entry(1, 1000), entry(2, 2000), entry(3, 3000)}}}, 5,
                          6);
        QCOMPARE(indexes(model), (QList<int>{0, 1, 2}));
        QCOMPARE(model.get_rows().at(0).value(4), QVariant(1.0));
        QCOMPARE(model.get_rows().at(2).value(4), QVariant(3.0));
        QCOMPARE(model.data(model.index(0, 3)).toString(), QStringLiteral("01.03.2021 14:30:00"));
        // An empty map still clears the table, so old rows never remain after a read that brought
        // nothing.
        model.add_records({}, 0, 0);
        QCOMPARE(model.rowCount(), 0);
    }

    void sort_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QList<int>>("expected"); // indexes, from rows 2, 1, 0, 3
        QTest::newRow("index ascending") << 2 << int(Qt::AscendingOrder) << QList<int>{0, 1, 2, 3};
        QTest::newRow("index descending") << 2 << int(Qt::DescendingOrder) << QList<int>{3, 2, 1, 0};
        // Entry i is dated day 10 - i; the invalid time of row 3 compares as Qt compares it.
        QTest::newRow("time ascending") << 3 << int(Qt::AscendingOrder) << QList<int>{3, 2, 1, 0};
        QTest::newRow("time descending") << 3 << int(Qt::DescendingOrder) << QList<int>{0, 1, 2, 3};
        // Only the index and time columns reorder rows. The values in column 4 are 3, 1, 5, 4
        // thousandths from the top, so sorting by them would give 1, 2, 3, 0 instead of the order
        // of insertion.
        QTest::newRow("other column") << 4 << int(Qt::AscendingOrder) << QList<int>{2, 1, 0, 3};
        QTest::newRow("serial column") << 0 << int(Qt::DescendingOrder) << QList<int>{2, 1, 0, 3};
    }
    void sort()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QList<int>, expected);
        TModel_PDU_Recieve model;
        QAbstractItemModelTester tester(&model);
        model.set_capture_objects({"0.0.1.0.0.255", "1.0.1.8.0.255"});
        model.add_row(entry(8, 3), 2);
        model.add_row(entry(9, 1), 1);
        model.add_row(entry(10, 5), 0);
        // Twelve octets of FF have the full length but specify no date, which gives an invalid
        // time by another way than a short array.
        model.add_row({QByteArray(12, char(0xFF)), 4}, 3);
        QCOMPARE(indexes(model), (QList<int>{2, 1, 0, 3}));
        QVERIFY(!model.get_rows().at(3).value(3).toDateTime().isValid());
        // Pins the Qt rule the expected time orders rest on, so a change in Qt would fail here and
        // not as a puzzling row order.
        QVERIFY(QDateTime() < model.get_rows().at(0).value(3).toDateTime());

        // Stands for a selection or current cell kept by a view. After the sort it must point to
        // the same record: with the index descending, record 1 ends in row 2. That works only if
        // the model moves its persistent indexes along with the rows.
        const QPersistentModelIndex followed = model.index(1, 4); // index 1
        QSignalSpy before(&model, &QAbstractItemModel::layoutAboutToBeChanged);
        QSignalSpy after(&model, &QAbstractItemModel::layoutChanged);
        model.sort(column, Qt::SortOrder(order));
        // Both layout signals are sent once even for a column that sorts nothing.
        QCOMPARE(before.size(), 1);
        QCOMPARE(after.size(), 1);
        QCOMPARE(indexes(model), expected);
        QCOMPARE(followed.row(), expected.indexOf(1));
        QCOMPARE(followed.column(), 4);
    }

    void reset_columns_announces_each_column()
    {
        TModel_PDU_Recieve model;
        QAbstractItemModelTester tester(&model);
        QVariantList ten;
        for (int i = 0; i < 10; ++i)
            ten << QStringLiteral("1.0.%1.8.0.255").arg(i + 1);
        model.set_capture_objects(ten);
        model.add_row(entry(1, 1), 0);
        // The rows are removed first, so the reset is tested on an empty table.
        model.clear_rows();
        QCOMPARE(model.columnCount(), 13);

        QSignalSpy removing(&model, &QAbstractItemModel::columnsAboutToBeRemoved);
        QSignalSpy removed(&model, &QAbstractItemModel::columnsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::columnsInserted);
        model.reset_columns();
        // All 13 columns go, the fixed ones included, from 12 down to 0. Removing from the end
        // keeps the numbers of the remaining columns valid.
        QCOMPARE(removing.size(), 13);
        QCOMPARE(removed.size(), 13);
        for (int i = 0; i < 13; ++i) {
            QCOMPARE(removed.at(i).at(1).toInt(), 12 - i);
            QCOMPARE(removed.at(i).at(2).toInt(), 12 - i);
        }
        // The fixed columns are then inserted again one by one, so the model ends with the same
        // three titles it starts with.
        QCOMPARE(inserted.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(inserted.at(i).at(1).toInt(), i);
            QCOMPARE(inserted.at(i).at(2).toInt(), i);
        }
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.column_title(0), QStringLiteral("Счетчик"));
        QCOMPARE(model.column_title(1), QStringLiteral("Профиль"));
        QCOMPARE(model.column_title(2), QStringLiteral("Индекс"));
    }

    void typed_value_rows()
    {
        // Typed values carry octets as hex text, so the twelve bytes become 24 digits. Upper and
        // lower case must both be accepted.
        const QString stamp = QString::fromLatin1(cosem(2022, 12, 31, 23, 59, 58).toHex());
        QCOMPARE(TModel_PDU_Recieve::date_time_from_typed_value({{"octet-string", stamp}}),
                 QDateTime(QDate(2022, 12, 31), QTime(23, 59, 58)));
        // A time may also come wrapped in a structure, and is then taken from the element inside.
        QCOMPARE(TModel_PDU_Recieve::date_time_from_typed_value(
                     {{"structure", QVariantList{QVariantMap{{"octet-string", stamp.toUpper()}}}}}),
                 QDateTime(QDate(2022, 12, 31), QTime(23, 59, 58)));
        // Another type and a text of only two octets both give an invalid time.
        QVERIFY(!TModel_PDU_Recieve::date_time_from_typed_value({{"unsigned", 5}}).isValid());
        QVERIFY(!TModel_PDU_Recieve::date_time_from_typed_value({{"octet-string", "07E6"}}).isValid());

        TModel_PDU_Recieve model;
        QAbstractItemModelTester tester(&model);
        model.set_capture_objects({"0.0.1.0.0.255", "1.0.1.8.0.255", "1.0.2.8.0.255"});
        // The third element has no type, so its column gets no cell while the first two are still
        // stored.
        const QVariantList elements{QVariantMap{{"octet-string", stamp}},
                                    QVariantMap{{"double-long-unsigned", 123456}}, QVariantMap{}};
        // The same elements arrive once as a structure inside an array and once as a bare
        // structure, and both must give equal rows. An empty map adds a row with the fixed cells
        // only.
        model.add_typed_entry({{"array", QVariantList{QVariantMap{{"structure", elements}}}}}, 3);
        model.add_typed_entry({{"structure", elements}}, 4);
        model.add_typed_entry({}, 5);
        QCOMPARE(indexes(model), (QList<int>{3, 4, 5}));
        for (int r = 0; r < 2; ++r) {
            const QHash<int, QVariant> row = model.get_rows().at(r);
            QCOMPARE(model.data(model.index(r, 3)).toString(), QStringLiteral("31.12.2022 23:59:58"));
            // Typed entries keep the register as a float, so the comparison uses 123.456f. Against
            // the double 123.456 it would not be exact.
            QCOMPARE(row.value(4).userType(), int(QMetaType::Float));
            QCOMPARE(row.value(4).toFloat(), 123.456f);
            QVERIFY(!row.contains(5));
        }
        QCOMPARE(model.get_rows().at(2).size(), 3);
    }

    void roles_flags_and_edits()
    {
        TModel_PDU_Recieve model;
        QAbstractItemModelTester tester(&model);
        model.set_capture_objects({"0.0.1.0.0.255"});
        model.add_row(entry(1, 1), 0);
        const QModelIndex cell = model.index(0, 2);
        QCOMPARE(model.data(cell, Qt::TextAlignmentRole).toInt(), 0x84);
        QCOMPARE(model.data(cell, Qt::ForegroundRole).value<QBrush>(), QBrush(Qt::black));
        QVERIFY(!model.data(cell, Qt::ToolTipRole).isValid());
        QCOMPARE(model.flags(cell), Qt::NoItemFlags);
        QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("   "));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // setData accepts only the edit role, its default. The refused call sends no signal, which
        // is why a single one is counted below.
        QVERIFY(!model.setData(cell, 9, Qt::DisplayRole));
        QVERIFY(model.setData(cell, 9));
        QCOMPARE(model.data(cell), QVariant(9));
        QCOMPARE(changed.size(), 1);
        QVERIFY(changed.first().at(2).value<QVector<int>>().isEmpty());
        model.reset_rows();
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_MAIN(TestTModelPduRecieve)
#include "test_tmodel_pdu_recieve.moc"
