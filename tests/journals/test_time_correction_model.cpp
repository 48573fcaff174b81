/*
 * Drives TModel_TimeCorrection, a table of four fixed columns: number, new time, old time and
 * operating time. add_entry takes a whole answer, which is a list of entries, and makes at most
 * one row from it, using the first entry. Times are stored as date-times and turned into text for
 * display, so sorting can compare real times. The tests tell rows apart by the number in column 0,
 * which a row keeps when it is sorted.
 */
#include "journals/time_correction_model.h"
#include "tests/journals/journal_test_support.h"

#include <QBrush>
#include <QSignalSpy>
#include <QtTest>

namespace {
// An entry as the link delivers it: new time, old time, operating time.
QVariantList answer(const QByteArray &new_time, const QByteArray &old_time, const QVariant &work)
{
    // The inner list is wrapped in a QVariant so that it stays a single element: the answer holds
    // one entry, not three values.
    return {QVariant(QVariantList{new_time, old_time, work})};
}

// All date and time fields are FF, so it has the full length but yields no valid date-time.
const QByteArray not_specified = QByteArray::fromHex("FFFFFFFFFFFFFFFFFF800000");
} // namespace

class TestTimeCorrectionModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { register_layout_signal_types(); }

    void rows_are_numbered_in_arrival_order_whatever_the_sort()
    {
        TModel_TimeCorrection model(11, nullptr);
        auto tester = watch_model(&model);
        QCOMPARE(model.columnCount(), 4);
        for (int i = 1; i <= 3; ++i)
            model.add_entry(answer(cosem_time(2024, 1, i), cosem_time(2023, 12, i), i));
        // The new times rise with the numbers, so the descending sort turns the rows into 3 2 1
        // before more are added.
        model.sort(1, Qt::DescendingOrder);
        QCOMPARE(column_values(model, 0), ints({3, 2, 1}));
        // This row has the newest time and would stand first in the current sort; it still goes to
        // the end and takes the number 4.
        model.add_entry(answer(cosem_time(2025, 1, 1), cosem_time(2024, 1, 1), 4));
        model.add_entry(answer(cosem_time(2020, 1, 1), cosem_time(2019, 1, 1), 5));
        // Appended at the end, not at their sorted place.
        QCOMPARE(column_values(model, 0), ints({3, 2, 1, 4, 5}));
        QCOMPARE(model.row_count(), 5);
    }

    void one_row_per_answer_from_its_first_entry()
    {
        TModel_TimeCorrection model(11, nullptr);
        QVariantList two = answer(cosem_time(2024, 3, 5, 14, 30, 15), cosem_time(2024, 3, 5, 14, 0), 777);
        // The second entry has quite different times, so a row made from it would fail the checks,
        // and the row count shows that it is dropped.
        two << QVariant(QVariantList{cosem_time(2030, 1, 1), cosem_time(2030, 1, 1), 1});
        model.add_entry(two);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.data(model.index(0, 1)), QVariant(QStringLiteral("05.03.2024 14:30:15")));
        QCOMPARE(model.data(model.index(0, 2)), QVariant(QStringLiteral("05.03.2024 14:00:00")));
        QCOMPARE(model.data(model.index(0, 3)), QVariant(777u));
        // Stored as local date-times, shown without conversion in every zone.
        const QHash<int, QVariant> row = model.get_rows().first();
        QCOMPARE(row.value(1).type(), QVariant::DateTime);
        QCOMPARE(row.value(1).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15)));
        QCOMPARE(row.value(1).toDateTime().timeSpec(), Qt::LocalTime);
        // The row is keyed by column number, 0 to 3, and holds nothing else.
        QCOMPARE(row.keys().size(), 4);
    }

    void unusable_answers_data()
    {
        QTest::addColumn<QVariantList>("answer");
        QTest::addColumn<int>("rows");
        QTest::newRow("empty answer") << QVariantList() << 0;
        // An entry needs all three values; with the operating time missing no row is made at all.
        QTest::newRow("two values") << QVariantList{QVariant(
            QVariantList{cosem_time(2024, 1, 1), cosem_time(2024, 1, 1)})}
                                    << 0;
        QTest::newRow("not a list") << QVariantList{QVariant(42)} << 0;
        // An unreadable time is milder than a missing value: the row is kept and only that cell is
        // empty.
        QTest::newRow("short time gives an empty cell")
            << answer(cosem_time(2024, 1, 1).left(7), cosem_time(2024, 1, 1), 1) << 1;
        QTest::newRow("unspecified time gives an empty cell")
            << answer(not_specified, cosem_time(2024, 1, 1), 1) << 1;
    }
    void unusable_answers()
    {
        QFETCH(QVariantList, answer);
        QFETCH(int, rows);
        TModel_TimeCorrection model(11, nullptr);
        model.add_entry(answer);
        QCOMPARE(model.row_count(), rows);
        // Without a row there is no first element to look at, so the cell checks apply only to the
        // cases that expect one.
        if (rows) {
            QVERIFY(!model.get_rows().first().value(1).toDateTime().isValid());
            QCOMPARE(model.data(model.index(0, 1)), QVariant(QString()));
            QCOMPARE(model.data(model.index(0, 2)), QVariant(QStringLiteral("01.01.2024 00:00:00")));
        }
    }

    void sorting_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("expected");
        QTest::newRow("number desc") << 0 << int(Qt::DescendingOrder) << "4 3 2 1";
        // 31 January before 1 February although its text sorts after; invalid first.
        QTest::newRow("new time asc") << 1 << int(Qt::AscendingOrder) << "3 4 2 1";
        QTest::newRow("new time desc") << 1 << int(Qt::DescendingOrder) << "1 2 4 3";
        // Row 4 has no old time and comes first; the years 2020, 2022 and 2024 follow as rows 2, 3
        // and 1.
        QTest::newRow("old time asc") << 2 << int(Qt::AscendingOrder) << "4 2 3 1";
        // Values with the top bit set arrive as negative ints.
        QTest::newRow("work asc, unsigned") << 3 << int(Qt::AscendingOrder) << "2 4 1 3";
        // Row 3 holds -1, which counts as 4294967295, and row 1 holds 2147483648, so both stand
        // above 100 and 5.
        QTest::newRow("work desc") << 3 << int(Qt::DescendingOrder) << "3 1 4 2";
        // Column 4 is one past the last column. Like a negative column, it leaves the rows in
        // order of arrival.
        QTest::newRow("no rule: column 4") << 4 << int(Qt::AscendingOrder) << "1 2 3 4";
        QTest::newRow("no rule: negative") << -1 << int(Qt::DescendingOrder) << "1 2 3 4";
    }
    void sorting()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QString, expected);
        TModel_TimeCorrection model(11, nullptr);
        auto tester = watch_model(&model);
        model.add_entry(answer(cosem_time(2024, 2, 1), cosem_time(2024, 6, 1), int(0x80000000u)));
        model.add_entry(answer(cosem_time(2024, 1, 31, 23, 59, 59), cosem_time(2020, 1, 1), 5));
        model.add_entry(answer(not_specified, cosem_time(2022, 1, 1), -1));
        model.add_entry(answer(cosem_time(2023, 1, 15), not_specified, 100));
        QCOMPARE(sort_and_read(model, column, order, expected), expected);
    }

    void headers_flags_edits_and_colour()
    {
        TModel_TimeCorrection model(11, nullptr);
        auto tester = watch_model(&model);
        // The number title is written differently from the base's, so the two checks on column 0
        // show which list each call reads.
        const QStringList titles{"№ п/п", "Новое время", "Старое время", "Время работы (сек)"};
        for (int c = 0; c < 4; ++c)
            QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), titles.at(c));
        QCOMPARE(model.headerData(4, Qt::Horizontal), QVariant());
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole), QVariant());
        QCOMPARE(model.headerData(7, Qt::Vertical), QVariant(QStringLiteral("   ")));
        // The base's own title list stays as it was built.
        QCOMPARE(model.column_title(0), QStringLiteral("№ п./п"));

        model.add_entry(answer(cosem_time(2024, 1, 1), cosem_time(2024, 1, 1), 1));
        const QModelIndex cell = model.index(0, 3);
        QCOMPARE(model.flags(cell), Qt::NoItemFlags);
        // This model gives no alignment, unlike SpodesEventLogModel, which centres its cells.
        QCOMPARE(model.data(cell, Qt::TextAlignmentRole), QVariant());
        QCOMPARE(model.data(cell, Qt::ForegroundRole).value<QBrush>(), QBrush(Qt::black));
        // With the data switched off the model names no colour, and a view then uses its own.
        model.set_data_enabled(false);
        QCOMPARE(model.data(cell, Qt::ForegroundRole), QVariant());
        model.set_data_enabled(true);

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(!model.setData(cell, 9u, Qt::DisplayRole));
        // Row 1 does not exist, so the index is invalid and the write is refused although the role
        // is right.
        QVERIFY(!model.setData(model.index(1, 3), 9u));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(model.data(cell), QVariant(1u));
        QVERIFY(model.setData(cell, 9u));
        QCOMPARE(changed.count(), 1);
        // First and last changed cell are the same, so a view repaints just the one that was
        // written.
        QCOMPARE(changed.at(0).at(0).toModelIndex(), cell);
        QCOMPARE(changed.at(0).at(1).toModelIndex(), cell);
        QCOMPARE(model.data(cell), QVariant(9u));
    }

    void clear_and_reset()
    {
        TModel_TimeCorrection model(11, nullptr);
        auto tester = watch_model(&model);
        for (int i = 0; i < 3; ++i)
            model.add_entry(answer(cosem_time(2024, 1, 1 + i), cosem_time(2024, 1, 1), i));
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.clear_rows();
        // Three signals for three rows mean that each row is removed in a step of its own.
        QCOMPARE(removed.count(), 3);
        model.add_entry(answer(cosem_time(2024, 1, 1), cosem_time(2024, 1, 1), 1));
        // The number is 1 again, not 4, so numbering does not run on across a clear.
        QCOMPARE(column_values(model, 0), ints({1}));
        model.reset_rows();
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_MAIN(TestTimeCorrectionModel)
#include "test_time_correction_model.moc"
