/*
 * Exercises the two journal models whose columns are fixed in code: the relay blocking journal and
 * the quality figures for a period. Small builders make entries in the nested form in which the
 * meter answers, the models turn them into numbered rows, and the tests read the rows back as
 * shown text and as stored values. The row number in column 0 serves as the identity of a row, so
 * after a sort the order is checked by listing these numbers. Both models are also driven through
 * their common base class to check the behaviour they share.
 */
#include "journals/fixed_journal_models.h"
#include "tests/journals/journal_test_support.h"

#include <QBrush>
#include <QSignalSpy>
#include <QtTest>

namespace {
// An answer is a list of entries, and each entry is a list of values. The QVariant around the
// inner list keeps it as one element; without it the braces could be taken as a plain copy of the
// list.
QVariantList blocker(const QByteArray &time, int code, uint work)
{
    return QVariantList{QVariant(QVariantList{time, code, work})};
}

// Entry order: time, deviation time, overvoltages, operating time.
QVariantList quality(const QByteArray &time, uint deviation, uint overvoltages, uint work)
{
    return QVariantList{QVariant(QVariantList{time, deviation, overvoltages, work})};
}

} // namespace

// Each test builds its own models, so row numbers start at 1 in each of them.
class TestFixedJournalModels : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the other tests. QSignalSpy can record signal arguments only
    // if their types are registered.
    void initTestCase() { register_layout_signal_types(); }

    void blocker_rows()
    {
        TModel_BlockingRelay model(12, nullptr);
        // Declared after the model, so it is destroyed before the model it watches.
        auto tester = watch_model(&model);
        QCOMPARE(model.columnCount(), 4);
        QCOMPARE(header_titles(model),
                 (QStringList{"№ п/п", "Время ПУ", "Блокировка реле нагрузки", "Время работы (сек)"}));
        // An answer with no entry adds no row and uses up no number.
        model.add_entry({});
        QCOMPARE(model.rowCount(), 0);
        // The largest 32-bit value shows that the operating time stays unsigned; as a signed int
        // it would read -1.
        model.add_entry(blocker(cosem_time(2024, 5, 1, 10, 0, 5), 1, 4294967295u));
        QVariantList two = blocker(cosem_time(2024, 5, 2), 0, 7);
        // Only the first entry of an answer is used: the one from 2025 gets no row, and the next
        // answer takes number 3.
        two << QVariant(QVariantList{cosem_time(2025, 1, 1), 2, 8});
        model.add_entry(two);
        model.add_entry(blocker(cosem_time(2024, 5, 3), 2, 9));
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(column_values(model, 0), ints({1, 2, 3}));
        QCOMPARE(column_texts(model, 1),
                 (QStringList{"01.05.2024 10:00:05", "02.05.2024 00:00:00", "03.05.2024 00:00:00"}));
        // Code 2 is not listed for this journal, yet its row is kept and shows the text for an
        // unknown code.
        QCOMPARE(column_texts(model, 2),
                 (QStringList{"Блокировка введена", "Блокировка отключена", "Неизвестное событие. Код: 2"}));
        QCOMPARE(model.data(model.index(0, 3)), QVariant(4294967295u));
        // The stored row keeps the date-time itself for the export.
        const auto rows = model.get_rows();
        // The view gets formatted text, but get_rows gives the stored values, so the type of a
        // cell depends on which of the two is asked.
        QCOMPARE(rows.at(0).value(1).type(), QVariant::DateTime);
        QCOMPARE(rows.at(0).value(1).toDateTime(), QDateTime(QDate(2024, 5, 1), QTime(10, 0, 5)));
        QCOMPARE(rows.at(0).value(3).type(), QVariant::UInt);
        QCOMPARE(rows.at(0).size(), 4);
    }

    void blocker_texts_whatever_the_journal_number()
    {
        // The number given to the constructor doesn't choose the texts: with 3, code 1 still gets
        // the text of journal 12.
        TModel_BlockingRelay model(3, nullptr);
        model.add_entry(blocker(cosem_time(2024, 5, 1), 1, 1));
        QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("Блокировка введена"));
    }

    void short_entries_add_nothing()
    {
        TModel_BlockingRelay relay(12, nullptr);
        TModel_QualityForPeriod period(13, nullptr);
        const QRegularExpression dropped(QStringLiteral("entry with \\d values instead of \\d dropped"));
        // Each call covers one warning and has to come before it. The three bad entries below give
        // one warning each, and an expected warning that doesn't come fails the test.
        for (int i = 0; i < 3; ++i)
            QTest::ignoreMessage(QtWarningMsg, dropped);
        relay.add_entry(QVariantList{QVariant(QVariantList{cosem_time(2024, 5, 1), 1})});
        // The value is no list at all, and it is dropped like an entry that is too short.
        relay.add_entry(QVariantList{QVariant(5)});
        // Three values are enough for the relay model but one too few here, where an entry has
        // four.
        period.add_entry(QVariantList{QVariant(QVariantList{cosem_time(2024, 5, 1), 1, 2})});
        QCOMPARE(relay.rowCount(), 0);
        QCOMPARE(period.rowCount(), 0);
        // The dropped entries used up no numbers, so the first good one is row 1.
        relay.add_entry(blocker(cosem_time(2024, 5, 1), 1, 1));
        QCOMPARE(relay.data(relay.index(0, 0)), QVariant(1));
    }

    void a_short_time_shows_empty()
    {
        TModel_BlockingRelay relay(12, nullptr);
        TModel_QualityForPeriod period(13, nullptr);
        // A date-time cut to 7 bytes costs only the time: the row is still added, with an empty
        // text and an invalid stored date-time.
        relay.add_entry(blocker(cosem_time(2024, 5, 1).left(7), 1, 1));
        period.add_entry(quality(QByteArray::fromHex("07E80D01"), 1, 2, 3));
        QCOMPARE(relay.data(relay.index(0, 1)), QVariant(QString()));
        QCOMPARE(period.data(period.index(0, 1)), QVariant(QString()));
        QVERIFY(!relay.get_rows().at(0).value(1).toDateTime().isValid());
        // A row without the time key shows an empty text too.
        relay.setData(relay.index(0, 1), QVariant());
        QCOMPARE(relay.data(relay.index(0, 1)), QVariant(QString()));
    }

    void quality_rows()
    {
        TModel_QualityForPeriod model(13, nullptr);
        auto tester = watch_model(&model);
        QCOMPARE(model.columnCount(), 5);
        QCOMPARE(header_titles(model),
                 (QStringList{"№ п/п", "Дата и время захвата", "Время работы (сек)",
                              "Суммарное время отклонения напряжения\nза расчетный период (сек)",
                              "Количество перенапряжений\nза расчетный период"}));
        model.add_entry({});
        // The values 100, 3 and 5000 end up in columns 3, 4 and 2, because the entry order is not
        // the column order.
        QVariantList two = quality(cosem_time(2024, 6, 1), 100, 3, 5000);
        two << QVariant(QVariantList{cosem_time(2025, 1, 1), 1, 1, 1});
        model.add_entry(two);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.data(model.index(0, 0)), QVariant(1));
        QCOMPARE(model.data(model.index(0, 1)), QVariant(QStringLiteral("01.06.2024 00:00:00")));
        QCOMPARE(model.data(model.index(0, 2)), QVariant(5000u));
        QCOMPARE(model.data(model.index(0, 3)), QVariant(100u));
        QCOMPARE(model.data(model.index(0, 4)), QVariant(3u));
        QCOMPARE(model.get_rows().at(0).size(), 5);
        QCOMPARE(model.get_rows().at(0).value(1).type(), QVariant::DateTime);
    }

    void headers_roles_and_edits()
    {
        TModel_BlockingRelay relay(12, nullptr);
        TModel_QualityForPeriod period(13, nullptr);
        relay.add_entry(blocker(cosem_time(2024, 5, 1), 1, 1));
        period.add_entry(quality(cosem_time(2024, 5, 1), 1, 2, 3));
        // The casts give both list elements the same type, which the braced list needs.
        for (SpodesEventLogModel *model :
             {static_cast<SpodesEventLogModel *>(&relay), static_cast<SpodesEventLogModel *>(&period)}) {
            auto tester = watch_model(model);
            const int columns = model->columnCount();
            // Columns count from 0, so the column count is itself the first number out of range.
            QCOMPARE(model->headerData(columns, Qt::Horizontal), QVariant());
            QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::ToolTipRole), QVariant());
            QCOMPARE(model->headerData(0, Qt::Vertical), QVariant(QStringLiteral("   ")));
            const QModelIndex cell = model->index(0, 2);
            // The cell has no flags, so a view can't edit it, but setData doesn't look at the
            // flags and still accepts a value from code.
            QCOMPARE(model->flags(cell), Qt::NoItemFlags);
            QCOMPARE(model->data(cell, Qt::TextAlignmentRole), QVariant());
            QCOMPARE(model->data(cell, Qt::ForegroundRole).value<QBrush>(), QBrush(Qt::black));
            // Switching the data off removes the brush and leaves the colour to the view.
            model->set_data_enabled(false);
            QCOMPARE(model->data(cell, Qt::ForegroundRole), QVariant());
            model->set_data_enabled(true);
            // The model has one row, so row 1 gives an invalid index.
            QCOMPARE(model->data(model->index(1, 0)), QVariant());
            QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
            // A write with any role but the edit role is tried once here and refused. It sends no
            // signal, so the count below is 1 after two calls.
            QVERIFY(!model->setData(cell, 5, Qt::DisplayRole));
            QVERIFY(model->setData(cell, 5, Qt::EditRole));
            QCOMPARE(changed.count(), 1);
            QCOMPARE(model->data(cell), QVariant(5));
            // The inherited title list still answers the export's column titles.
            QCOMPARE(model->column_title(0), QStringLiteral("№ п./п"));
        }
    }

    void blocker_sorting_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QVariantList>("numbers");
        // Sorting the shown text would put 31.12.2023 last and give 1, 3, 2, so this order shows
        // that the stored date-times are compared.
        QTest::newRow("time asc across a year") << 1 << int(Qt::AscendingOrder) << ints({2, 1, 3});
        QTest::newRow("time desc") << 1 << int(Qt::DescendingOrder) << ints({3, 1, 2});
        // Compared as signed numbers, the largest value would come first as -1 and give 2, 3, 1.
        QTest::newRow("work asc, unsigned") << 3 << int(Qt::AscendingOrder) << ints({3, 1, 2});
        QTest::newRow("work desc") << 3 << int(Qt::DescendingOrder) << ints({2, 1, 3});
        // The text column has no order of its own, so even a descending sort leaves the rows as
        // they are.
        QTest::newRow("text keeps") << 2 << int(Qt::DescendingOrder) << ints({1, 2, 3});
        QTest::newRow("beyond keeps") << 7 << int(Qt::DescendingOrder) << ints({1, 2, 3});
    }

    void blocker_sorting()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QVariantList, numbers);
        TModel_BlockingRelay model(12, nullptr);
        auto tester = watch_model(&model);
        model.add_entry(blocker(cosem_time(2024, 1, 1), 1, 2));
        model.add_entry(blocker(cosem_time(2023, 12, 31, 23, 59, 59), 0, 4294967295u));
        model.add_entry(blocker(cosem_time(2024, 2, 1), 1, 1));
        // Both layout signals are expected exactly once for each sort, also for the columns that
        // keep the order.
        QSignalSpy about(&model, &QAbstractItemModel::layoutAboutToBeChanged);
        QSignalSpy changed(&model, &QAbstractItemModel::layoutChanged);
        model.sort(column, Qt::SortOrder(order));
        QCOMPARE(about.count(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(column_values(model, 0), numbers);
        // The oldest time of all still goes to the end: a sort is applied once and is not repeated
        // for rows added later.
        model.add_entry(blocker(cosem_time(2020, 1, 1), 1, 0));
        QCOMPARE(column_values(model, 0).last(), QVariant(4)); // appended at the end
        // Sorting by the row number brings back the order of arrival.
        model.sort(0, Qt::AscendingOrder);
        QCOMPARE(column_values(model, 0), ints({1, 2, 3, 4}));
    }

    void quality_sorting_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QVariantList>("numbers");
        // As with the relay rows, the numbers stand for the entries in the order they are added,
        // and each column puts them in a different order where it can.
        QTest::newRow("time asc") << 1 << int(Qt::AscendingOrder) << ints({2, 1, 3});
        QTest::newRow("work asc") << 2 << int(Qt::AscendingOrder) << ints({3, 1, 2});
        QTest::newRow("work desc") << 2 << int(Qt::DescendingOrder) << ints({2, 1, 3});
        // Entry 1 holds the largest 32-bit value, so it comes last only in an unsigned comparison:
        // 1, 2, 4294967295.
        QTest::newRow("deviation asc") << 3 << int(Qt::AscendingOrder) << ints({2, 3, 1});
        QTest::newRow("overvoltages asc") << 4 << int(Qt::AscendingOrder) << ints({1, 3, 2});
        // The columns are 0 to 4, so 5 is the first one past the end.
        QTest::newRow("beyond keeps") << 5 << int(Qt::AscendingOrder) << ints({1, 2, 3});
    }

    void quality_sorting()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QVariantList, numbers);
        TModel_QualityForPeriod model(13, nullptr);
        auto tester = watch_model(&model);
        model.add_entry(quality(cosem_time(2024, 1, 1), 4294967295u, 0, 2));
        model.add_entry(quality(cosem_time(2023, 12, 31, 23, 59, 59), 1, 4294967295u, 4294967295u));
        model.add_entry(quality(cosem_time(2024, 2, 1), 2, 7, 1));
        QSignalSpy changed(&model, &QAbstractItemModel::layoutChanged);
        model.sort(column, Qt::SortOrder(order));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(column_values(model, 0), numbers);
    }

    void an_invalid_time_sorts_first()
    {
        TModel_QualityForPeriod model(13, nullptr);
        model.add_entry(quality(cosem_time(2024, 1, 1), 1, 1, 1));
        // An empty time gives an invalid date-time, which counts as earlier than any valid one:
        // first when ascending, last when descending.
        model.add_entry(quality(QByteArray(), 1, 1, 1));
        model.add_entry(quality(cosem_time(2023, 1, 1), 1, 1, 1));
        model.sort(1, Qt::AscendingOrder);
        QCOMPARE(column_values(model, 0), ints({2, 3, 1}));
        model.sort(1, Qt::DescendingOrder);
        QCOMPARE(column_values(model, 0), ints({1, 3, 2}));
    }

    void clear_and_reset()
    {
        TModel_BlockingRelay relay(12, nullptr);
        auto relay_tester = watch_model(&relay);
        relay.add_entry(blocker(cosem_time(2024, 1, 1), 1, 2));
        relay.add_entry(blocker(cosem_time(2024, 1, 2), 1, 2));
        // Clearing also restarts the numbering, so the next entry is row 1 and not row 3.
        relay.clear_rows();
        relay.add_entry(blocker(cosem_time(2024, 1, 3), 1, 2));
        QCOMPARE(column_values(relay, 0), ints({1}));
        relay.reset_rows();
        QCOMPARE(relay.rowCount(), 0);

        TModel_QualityForPeriod period(13, nullptr);
        auto period_tester = watch_model(&period);
        period.add_entry(quality(cosem_time(2024, 1, 1), 1, 2, 3));
        period.add_entry(quality(cosem_time(2024, 1, 2), 1, 2, 3));
        // The rows are sorted before they are cleared, to show that the numbering restarts
        // whatever order they were in.
        period.sort(1, Qt::DescendingOrder);
        period.clear_rows();
        period.add_entry(quality(cosem_time(2024, 1, 3), 1, 2, 3));
        QCOMPARE(column_values(period, 0), ints({1}));
        period.reset_rows();
        QCOMPARE(period.rowCount(), 0);
    }
};

QTEST_MAIN(TestFixedJournalModels)
#include "test_fixed_journal_models.moc"
