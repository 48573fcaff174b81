// The archive-record table: cells built from record maps, the time filter, roles and titles.

#include "profiles/tmodel_log.h"

#include "tests/support/markdown_table.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QSignalSpy>
#include <QtTest>

namespace {
// A cell the test expects: stored value (invalid: absent) and the text shown.
struct Cell
{
    int column;
    QVariant stored;
    QString shown;
};
using Cells = QList<Cell>;

// Fixed clock reading the offsets are measured from, given in UTC so the machine's time zone can't
// move it. The time filter sets its upper limit three hours (10800 s) after it.
const QDateTime meter_time(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
const qint64 M = meter_time.toSecsSinceEpoch();

// Builds a record whose index is its own offset from M, so a row that survives filtering or
// sorting can be recognised by column 2 alone. The offset must fit an int.
QVariantMap at(qint64 t)
{
    return {{"1.0.0", t}, {"index", int(t - M)}};
}
} // namespace

// Lets the alias serve as a column type for addColumn and QFETCH. It must stand outside the
// unnamed namespace because the macro specialises a Qt template at global scope.
Q_DECLARE_METATYPE(Cells)

class TestTModelLog : public QObject
{
    Q_OBJECT
private slots:
    void titles_match_the_fixture()
    {
        TModel_log model;
        const QList<QStringList> expected = markdown_table_rows(QFINDTESTDATA("data/log_titles.md"));
        // Both counts are tied to column_total, so a column added to the model without a fixture
        // row, or the reverse, stops the test here before any title is compared.
        QCOMPARE(expected.size(), TModel_log::column_total);
        QCOMPARE(model.columnCount(), TModel_log::column_total);
        for (const QStringList &row : expected) {
            const int column = row.at(0).toInt();
            QCOMPARE(model.column_title(column), row.at(1));
            QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), row.at(1));
        }
        // The mixed scripts, spelled out.
        QCOMPARE(model.column_title(5).left(3), QString::fromUtf16(u"A+T"));
        // Column 5 uses the Latin letters A and T, column 6 the Cyrillic ones that look the same
        // on screen. Comparing code points catches a title retyped in the wrong alphabet.
        QCOMPARE(model.column_title(6).left(3), QString::fromUtf16(u"\u0410+\u0422"));
        QVERIFY(model.column_title(24).contains(QChar(0x22C5)));
    }

    void cells_from_a_record_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<Cells>("cells");
        // Column 5 is the sum of the tariff registers divided by 1000, so 1000 gives 1.000 and the
        // total of 99999 is ignored. Tariffs missing from the record get no stored cell, yet the
        // model still shows 0.000 for them.
        QTest::newRow("a tariff sum wins over the total") << QVariantMap{{"1.8.1", 1000}, {"1.8.0", 99999}}
                                                          << Cells{{5, "1.000", "1.000"},
                                                                   {6, "1.000", "1.000"},
                                                                   {7, {}, "0.000"},
                                                                   {8, {}, "0.000"},
                                                                   {9, {}, "0.000"}};
        // A tariff sum of zero falls back to the total register: 12345 becomes 12.345. Tariffs
        // that are present with zero are stored as text, while the missing third one stays absent.
        QTest::newRow("zero tariffs give the total")
            << QVariantMap{{"1.8.1", 0}, {"1.8.2", 0.0}, {"1.8.0", 12345}}
            << Cells{{5, "12.345", "12.345"}, {6, "0.000", "0.000"}, {7, "0.000", "0.000"}, {8, {}, "0.000"}};
        QTest::newRow("missing tariffs give the total")
            << QVariantMap{{"2.8.0", 12345}} << Cells{{10, "12.345", "12.345"}, {11, {}, "0.000"}};
        // 1500 + 2000 + 250 = 3750, shown as 3.750. The total of 1 would give 0.001 if it were
        // used, and the gap at the third tariff doesn't shift the fourth out of column 19.
        QTest::newRow("the sum adds the tariffs")
            << QVariantMap{{"3.8.1", 1500}, {"3.8.2", 2000}, {"3.8.4", 250}, {"3.8.0", 1}}
            << Cells{{15, "3.750", "3.750"},
                     {16, "1.500", "1.500"},
                     {17, "2.000", "2.000"},
                     {18, {}, "0.000"},
                     {19, "0.250", "0.250"}};
        // Columns 21 to 24 differ from the other registers: with no key they hold an int 0 instead
        // of no cell. Index and time show empty text, not 0.000.
        QTest::newRow("no register keys")
            << QVariantMap{}
            << Cells{{5, {}, "0.000"},  {6, {}, "0.000"}, {15, {}, "0.000"}, {19, {}, "0.000"},
                     {20, {}, "0.000"}, {21, 0, "0.000"}, {22, 0, "0.000"},  {23, 0, "0.000"},
                     {24, 0, "0.000"},  {2, {}, ""},      {3, {}, ""},       {4, {}, "0.000"}};
        // The sum in column 20 and the tariff in column 22 hold text, while the missing first
        // tariff holds an int 0, so one row mixes both types.
        QTest::newRow("R- tariffs present")
            << QVariantMap{{"4.8.2", 4000}}
            << Cells{{20, "4.000", "4.000"}, {21, 0, "0.000"}, {22, "4.000", "4.000"}};
        QTest::newRow("Pmax is not divided")
            << QVariantMap{{"1.6.0", 1500}} << Cells{{4, "1500.000", "1500.000"}};
        // Zero is a real time as long as the key is present. Only a missing key leaves column 3
        // without a cell.
        QTest::newRow("time zero") << QVariantMap{
            {"1.0.0", 0}} << Cells{{3, QDateTime::fromSecsSinceEpoch(0, Qt::UTC), "01.01.1970 00:00:00"}};
        // 4000000000 is above the signed 32-bit limit of 2147483647. Read as signed it would turn
        // negative and give a date before 1970.
        QTest::newRow("time read as unsigned 32 bits")
            << QVariantMap{{"1.0.0", 4000000000u}}
            << Cells{{3, QDateTime::fromSecsSinceEpoch(4000000000, Qt::UTC), "02.10.2096 07:06:40"}};
        QTest::newRow("index unchanged") << QVariantMap{{"index", 17}, {"9.9.9", 5}} << Cells{{2, 17, "17"}};
    }
    void cells_from_a_record()
    {
        QFETCH(QVariantMap, record);
        QFETCH(Cells, cells);
        TModel_log model;
        model.set_serial_number("ab12");
        model.add_record(record);
        QCOMPARE(model.rowCount(), 1);
        const QHash<int, QVariant> row = model.get_rows().first();
        QCOMPARE(row.value(0), QVariant(QByteArray("ab12"))); // as the meter reports it
        for (const Cell &c : cells) {
            const QString where = QStringLiteral("column %1").arg(c.column);
            // Presence is checked apart from the value, because looking up a missing key also
            // returns an invalid QVariant.
            QVERIFY2(row.contains(c.column) == c.stored.isValid(), qPrintable(where));
            if (c.stored.isValid()) {
                // QVariant equality may convert between numeric types, so an int 0 could pass for
                // a double 0.0. Comparing the types first rules that out.
                QVERIFY2(row.value(c.column).userType() == c.stored.userType(), qPrintable(where));
                QVERIFY2(row.value(c.column) == c.stored, qPrintable(where));
            }
            // The shown text is checked for absent cells too, since the model supplies their
            // default when asked and not when the row is built.
            QVERIFY2(model.data(model.index(0, c.column)).toString() == c.shown,
                     qPrintable(where + " shows " + model.data(model.index(0, c.column)).toString()));
        }
    }

    void profile_text_follows_the_archive_type_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("profile");
        QTest::newRow("13") << 13 << QVariant(QStringLiteral("1.0.98.1.0.255"));
        QTest::newRow("14") << 14 << QVariant(QStringLiteral("1.0.98.2.0.255"));
        QTest::newRow("15") << 15 << QVariant(QStringLiteral("1.0.99.1.0.255"));
        // Types other than 13, 14 and 15 store no profile cell at all.
        QTest::newRow("255") << 255 << QVariant();
        QTest::newRow("16") << 16 << QVariant();
    }
    // Archive type and serial number are written into a row when it is added. The first row keeps
    // the defaults although both setters run after it, so callers must set them before adding
    // records.
    void profile_text_follows_the_archive_type()
    {
        QFETCH(int, type);
        QFETCH(QVariant, profile);
        TModel_log model;
        model.add_record({});
        model.set_archive_type(type);
        model.set_serial_number("x");
        model.add_record({});
        QCOMPARE(model.get_rows().at(0).value(1), QVariant(QStringLiteral("1.0.98.1.0.255")));
        QCOMPARE(model.get_rows().at(0).value(0), QVariant(QByteArray()));
        QCOMPARE(model.get_rows().at(1).value(1), profile);
        QCOMPARE(model.get_rows().at(1).contains(1), profile.isValid());
    }

    // Two conditions apply together. With a known meter time, a record must be earlier than that
    // time plus 10800 s. Unless all data is asked for, its time must also lie from "from" to "to",
    // both ends included.
    void time_filter_data()
    {
        QTest::addColumn<bool>("all_data");
        QTest::addColumn<bool>("meter_time_known");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<qint64>>("times");
        QTest::addColumn<QList<int>>("kept"); // record times as offsets from M, in row order

        // The first two times sit on either side of the upper limit: 10799 is the last second
        // kept, 10800 the first one dropped. They are out of order, so the kept lists also prove
        // that row order follows the input.
        const QList<qint64> edge = {M + 10799, M + 10800, M - 5, M + 20000};
        QTest::newRow("limit, all data") << true << true << 0 << 0 << edge << QList<int>{10799, -5};
        QTest::newRow("limit, period covers all")
            << false << true << 0 << int(M + 100000) << edge << QList<int>{10799, -5};
        QTest::newRow("no meter time, no upper limit")
            << true << false << 0 << 0 << edge << QList<int>{10799, 10800, -5, 20000};
        // From M to M + 10800 drops -5 and 20000. The record at 10800 stays, because without a
        // meter time only the period decides.
        QTest::newRow("no meter time, the period still holds")
            << false << false << int(M) << int(M + 10800) << edge << QList<int>{10799, 10800};
        QTest::newRow("from = to = t") << false << true << int(M - 5) << int(M - 5) << edge << QList<int>{-5};
        QTest::newRow("to = t - 1") << false << true << int(M - 5) << int(M - 6) << edge << QList<int>{};
        // The bounds compare as signed numbers. Taken as unsigned, -1 would become 4294967295 and
        // admit nothing.
        QTest::newRow("negative from admits all")
            << false << true << -1 << int(M + 10799) << edge << QList<int>{10799, -5};
        // The reverse case: an unsigned -1 as the upper bound would let every time through.
        QTest::newRow("negative to admits none") << false << true << -100 << -1 << edge << QList<int>{};
    }
    void time_filter()
    {
        QFETCH(bool, all_data);
        QFETCH(bool, meter_time_known);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<qint64>, times);
        QFETCH(QList<int>, kept);
        TModel_log model;
        QAbstractItemModelTester tester(&model);
        model.set_all_data(all_data);
        if (meter_time_known)
            model.set_meter_date_time(meter_time);
        model.add_record({{"index", 999}}); // replaced by add_records
        QVariantList meterings;
        for (qint64 t : times)
            meterings << at(t);
        // Being dropped in the all-data cases as well shows that a record needs a time of its own,
        // whatever the period.
        meterings << QVariantMap{{"index", 1234}}; // no time: never taken
        model.add_records({{"meterings", meterings}}, from, to);
        QList<int> got;
        for (const auto &row : model.get_rows())
            got << row.value(2).toInt();
        QCOMPARE(got, kept);
    }

    void add_records_clears_row_by_row()
    {
        TModel_log model;
        QAbstractItemModelTester tester(&model);
        model.add_record({});
        model.add_record({});
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        // A map without the expected key still empties the table. Rows go one at a time from the
        // end, so the removal signals name row 1 and then row 0.
        model.add_records({{"other", QVariantList{at(M)}}}, 0, 0); // no "meterings"
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(removed.size(), 2);
        QCOMPARE(removed.at(0).at(1).toInt(), 1);
        QCOMPARE(removed.at(1).at(1).toInt(), 0);
    }

    void a_sort_moves_nothing()
    {
        TModel_log model;
        QAbstractItemModelTester tester(&model);
        model.set_meter_date_time(meter_time);
        // The offsets -1, -3, -2 are neither ascending nor descending, so a sort in either
        // direction would show up in the row order.
        model.add_records({{"meterings", QVariantList{at(M - 1), at(M - 3), at(M - 2)}}}, 0, 0);
        QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
        for (int column : {2, 3, 5})
            model.sort(column, Qt::DescendingOrder);
        QList<int> got;
        for (const auto &row : model.get_rows())
            got << row.value(2).toInt();
        QCOMPARE(got, (QList<int>{-1, -3, -2}));
        QCOMPARE(layout.size(), 0);
    }

    void roles_flags_and_edits()
    {
        TModel_log model;
        QAbstractItemModelTester tester(&model);
        model.add_record({{"1.0.0", 3600}, {"index", 2}});
        const QModelIndex cell = model.index(0, 3);
        // 0x84 is Qt::AlignCenter, that is AlignHCenter (0x04) with AlignVCenter (0x80).
        QCOMPARE(model.data(cell, Qt::TextAlignmentRole).toInt(), 0x84);
        QCOMPARE(model.data(cell, Qt::ForegroundRole).value<QBrush>(), QBrush(Qt::black));
        QCOMPARE(model.data(cell, Qt::EditRole).toString(), QStringLiteral("01.01.1970 01:00:00"));
        QVERIFY(!model.data(cell, Qt::ToolTipRole).isValid());
        QVERIFY(!model.data(QModelIndex()).isValid());
        // Without flags a view can neither select nor edit the cell. Code can still change it
        // through setData.
        QCOMPARE(model.flags(cell), Qt::NoItemFlags);
        QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("   "));
        QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());

        // The spy starts before the two refused calls, so the count of one below also proves that
        // a wrong role or an invalid index signals nothing.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(!model.setData(model.index(0, 2), 5, Qt::DisplayRole));
        QVERIFY(!model.setData(QModelIndex(), 5));
        QVERIFY(model.setData(model.index(0, 2), 5));
        QCOMPARE(model.get_rows().first().value(2), QVariant(5));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex(), model.index(0, 2));
        QCOMPARE(changed.first().at(1).toModelIndex(), model.index(0, 2));
        // An empty role list tells views that any role may have changed.
        QVERIFY(changed.first().at(2).value<QVector<int>>().isEmpty());

        model.reset_rows();
        QCOMPARE(model.rowCount(), 0);
    }
};

// The test class is declared in a source file, so its moc output has to be included after it for
// the slots to be found.
QTEST_MAIN(TestTModelLog)
#include "test_tmodel_log.moc"
