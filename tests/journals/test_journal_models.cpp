/*
 * Checks the table models of the maker's journals 1 to 10 through the Qt model interface. Records
 * go in as maps through insert_row, which turns them into numbered rows with the archive index,
 * operating time, time and event text. The tests then read cells, headers, roles and signals, sort
 * the rows and clear them. The tests that use watch_model keep its result alive while the model
 * changes. Journals differ mainly in their event texts, but the voltage journal has two more
 * columns and the quality journal makes one row from each set bit of its event code.
 */
#include "common/obis.h"
#include "journals/journal_models.h"
#include "tests/journals/journal_test_support.h"
#include "tests/support/log_capture.h"

#include <QBrush>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

class TestJournalModels : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this once before the other tests. QSignalSpy stores signal arguments by their
    // meta type, so those of the layout signals must be registered before sorting() spies on them.
    void initTestCase() { register_layout_signal_types(); }

    // The same code means something else in each journal: 1 is a lost phase in "U" but a magnetic
    // field in "ext". A model wired to the wrong text table would therefore fail.
    void every_model_shows_its_journal_data()
    {
        QTest::addColumn<int>("journal");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("event");
        QTest::addColumn<QString>("text");
        QTest::newRow("U") << 1 << 7 << 1 << QStringLiteral("Фаза А - пропадание напряжения");
        QTest::newRow("I") << 2 << 5 << 13 << QStringLiteral("Разбаланс токов - начало");
        QTest::newRow("rele") << 3 << 5 << 18 << QStringLiteral("Включение локальное по времени");
        QTest::newRow("prog") << 4 << 5 << 3 << QStringLiteral("Установка времени");
        QTest::newRow("ext") << 5 << 5 << 1 << QStringLiteral("Магнитное поле - начало");
        QTest::newRow("com") << 6 << 5 << 1 << QStringLiteral("Разорвано соединение (интерфейс)");
        QTest::newRow("access") << 7 << 5 << 2 << QStringLiteral("Нарушение требований протокола");
        QTest::newRow("diagnos") << 8 << 5 << 1 << QStringLiteral("Инициализация счетчика");
        QTest::newRow("tg_pow") << 9 << 5 << 1 << QStringLiteral("Превышение установленного порога - начало");
        // The quality code is a bit mask. 8 has a single bit set, so this record makes one row
        // like those of the other journals.
        QTest::newRow("Quality") << 10 << 5 << 8 << QStringLiteral("Повышение напряжения более, чем на 10%");
    }

    void every_model_shows_its_journal()
    {
        QFETCH(int, journal);
        QFETCH(int, columns);
        QFETCH(int, event);
        QFETCH(QString, text);
        auto model = make_model(journal);
        // Declared after the model, so it is destroyed before it at the end of the test.
        auto tester = watch_model(model.get());
        QCOMPARE(model->columnCount(), columns);
        QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
        // The extremes of the fields: time 0, and the largest 16-bit index and 32-bit operating
        // time, which must not turn negative. A time of 0 is still a time, so the row is added,
        // unlike a record with no "ts" at all.
        model->insert_row(record(0, event, 65535, 4294967295u));
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(model->data(model->index(0, 0)), QVariant(1));
        QCOMPARE(model->data(model->index(0, 1)), QVariant(65535u));
        QCOMPARE(model->data(model->index(0, 2)), QVariant(4294967295u));
        QCOMPARE(model->data(model->index(0, 3)), QVariant(QStringLiteral("01.01.1970 00:00:00")));
        QCOMPARE(model->data(model->index(0, 4)).toString(), text);
        // A column past the last one gives an invalid index, and data() must answer it with an
        // empty value.
        QCOMPARE(model->data(model->index(0, columns)), QVariant());

        // All seven titles belong to the voltage journal. The others use the first five, so the
        // loop stops at the model's own column count.
        const QStringList titles{"№ п/п",
                                 "Индекс записи в архиве",
                                 "Время работы (сек)",
                                 "Время",
                                 "Событие",
                                 "Напряжение в момент\nформирования события (В)",
                                 "Достигнутый\nмаксимум/минимум"};
        for (int c = 0; c < columns; ++c)
            QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), titles.at(c));
        QCOMPARE(model->headerData(columns, Qt::Horizontal), QVariant());
        QCOMPARE(model->headerData(-1, Qt::Horizontal), QVariant());
        QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::ToolTipRole), QVariant());
        QCOMPARE(model->headerData(0, Qt::Vertical), QVariant(QStringLiteral("   ")));
        // Without flags a view can neither select nor edit the cell. Changes are still possible
        // from code through setData().
        QCOMPARE(model->flags(model->index(0, 0)), Qt::NoItemFlags);
    }

    void times_are_utc_text_data()
    {
        QTest::addColumn<uint>("ts");
        QTest::addColumn<QString>("text");
        QTest::newRow("epoch") << 0u << QStringLiteral("01.01.1970 00:00:00");
        // The largest unsigned 32-bit time. Read as a signed number it would be -1 and show a
        // moment before 1970.
        QTest::newRow("largest") << 4294967295u << QStringLiteral("07.02.2106 06:28:15");
        QTest::newRow("leap day") << utc(2024, 2, 29, 23, 59, 59) << QStringLiteral("29.02.2024 23:59:59");
    }

    void times_are_utc_text()
    {
        QFETCH(uint, ts);
        QFETCH(QString, text);
        TModel_I model;
        model.insert_row(record(ts, 1));
        QCOMPARE(model.data(model.index(0, 3)).toString(), text);
    }

    void a_record_without_ts_adds_nothing()
    {
        for (int journal = 1; journal <= 10; ++journal) {
            auto model = make_model(journal);
            model->insert_row(record(10, 1));
            // Capture starts after the first insert, so only what the refused record logs is
            // compared.
            LogCapture log;
            // Code 9 has two bits set, so in the quality journal this record would add two rows if
            // it were not refused.
            QVariantMap no_ts = record(10, 9);
            no_ts.remove(QStringLiteral("ts"));
            model->insert_row(no_ts);
            QCOMPARE(model->rowCount(), 1);
            // Journal 5 logs its line even though it adds no row. The other nine stay silent.
            QCOMPARE(log.lines(), journal == 5 ? QStringList{"OUT DATE!!! insert_row(QVariantMap vm)!!!!"}
                                               : QStringList{});
            // This row must get number 2: the refused record does not use one up.
            model->insert_row(record(20, journal == 10 ? 1 : 2));
            QCOMPARE(model->data(model->index(1, 0)), QVariant(2));
        }
    }

    void voltage_columns()
    {
        TModel_U model;
        QVariantMap r = record(1, 7);
        // 23012 hundredths show as 230.12. A reached value of 0 means there is nothing to report
        // and shows as dashes.
        r.insert("ext_data", ext({{"0.0.12.7.0.255", 23012}, {"0.0.12.7.4.255", 0}}));
        model.insert_row(r);
        // Inserting under the same key replaces the whole earlier map, so this record holds only
        // the second voltage and its column 5 must be empty. 24150 shows as 241.5, without the
        // trailing zero.
        r.insert("ext_data", ext({{"0.0.12.7.4.255", 24150}}));
        model.insert_row(r);
        model.insert_row(record(1, 7));
        // The hundredths the meter sent, not the float's 230.1199951171875.
        QCOMPARE(model.data(model.index(0, 5)), QVariant(QStringLiteral("230.12")));
        QCOMPARE(model.data(model.index(0, 6)), QVariant(QStringLiteral("-----")));
        QCOMPARE(model.data(model.index(1, 5)), QVariant());
        QCOMPARE(model.data(model.index(1, 6)), QVariant(QStringLiteral("241.5")));
        QCOMPARE(model.data(model.index(2, 5)), QVariant());
        QCOMPARE(model.data(model.index(2, 6)), QVariant());
        // The voltage objects of the DLMS profile (group A 1) are not these.
        r.insert("ext_data", ext({{"1.0.12.7.0.255", 23012}}));
        model.insert_row(r);
        QCOMPARE(model.data(model.index(3, 5)), QVariant());
    }

    void quality_adds_a_row_per_bit()
    {
        TModel_Quality model;
        auto tester = watch_model(&model);
        // No bit set means no event, so no row is added.
        model.insert_row(record(50, 0, 3, 4));
        QCOMPARE(model.rowCount(), 0);
        model.insert_row(record(50, 8, 3, 4));
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        // 9 | 16 | 256 is 281, with bits 0, 3, 4 and 8 set. That gives four rows in rising bit
        // order, each announced by its own rowsInserted signal.
        model.insert_row(record(60, 9 | 16 | 256, 5, 6));
        QCOMPARE(inserted.count(), 4);
        // Numbering runs on across records: the first record made row 1 and the four bits of the
        // second make rows 2 to 5.
        QCOMPARE(column_values(model, 0), ints({1, 2, 3, 4, 5}));
        // Bit 8 has no text of its own, so its row names the bit instead of being dropped.
        QCOMPARE(
            column_texts(model, 4),
            (QStringList{"Повышение напряжения более, чем на 10%", "Снижение напряжения более, чем на 10%",
                         "Повышение напряжения более, чем на 10%", "Снижение частоты более, чем на 0,4 Гц",
                         "Неизвестный код. Бит 8=1"}));
        // Rows made from one record share its index, operating time and time. Only the number and
        // the event text differ.
        for (int row = 1; row < 5; ++row) {
            QCOMPARE(model.data(model.index(row, 1)), QVariant(5u));
            QCOMPARE(model.data(model.index(row, 2)), QVariant(6u));
            QCOMPARE(model.data(model.index(row, 3)), QVariant(QStringLiteral("01.01.1970 00:01:00")));
        }
    }

    void rele_texts_follow_the_version()
    {
        TModel_rele model;
        model.insert_row(record(1, 18));
        // The version applies to records inserted after this call. The first row keeps its text
        // although both records have code 18, so the version must be set before the journal is
        // filled.
        model.set_version_communication_soft({7, 6});
        model.insert_row(record(1, 18));
        QCOMPARE(column_texts(model, 4),
                 (QStringList{"Включение локальное по времени",
                              "Выключение локальное при вскрытии клеммной крышки или корпуса"}));
        TModel_diagnos diagnos;
        diagnos.set_version_communication_soft({7, 10});
        diagnos.insert_row(record(1, 12));
        QCOMPARE(diagnos.data(diagnos.index(0, 4)).toString(), QStringLiteral("Блок памяти данных - норма"));
    }

    void sorting_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        // The numbers of column 0 expected from top to bottom after the sort, which are also the
        // order of arrival.
        QTest::addColumn<QVariantList>("numbers");
        // Rows 1..4: index, operating time and time chosen so that each column orders them
        // differently from their arrival.
        QTest::newRow("0 asc") << 0 << int(Qt::AscendingOrder) << ints({1, 2, 3, 4});
        QTest::newRow("0 desc") << 0 << int(Qt::DescendingOrder) << ints({4, 3, 2, 1});
        QTest::newRow("index asc") << 1 << int(Qt::AscendingOrder) << ints({3, 1, 4, 2});
        // Compared as signed numbers, 4000000000 and 4294967295 would be negative and rows 1 and 3
        // would come first.
        QTest::newRow("timework asc, unsigned") << 2 << int(Qt::AscendingOrder) << ints({2, 4, 1, 3});
        QTest::newRow("timework desc") << 2 << int(Qt::DescendingOrder) << ints({3, 1, 4, 2});
        // Sorting the shown text would give 1, 3, 4, 2, because the text begins with the day.
        QTest::newRow("time asc across month and year") << 3 << int(Qt::AscendingOrder) << ints({4, 2, 1, 3});
        QTest::newRow("time desc") << 3 << int(Qt::DescendingOrder) << ints({3, 1, 2, 4});
        // The event column and a negative column leave the rows as they are, but sorting() still
        // expects one pair of layout signals for them.
        QTest::newRow("event text keeps") << 4 << int(Qt::AscendingOrder) << ints({1, 2, 3, 4});
        QTest::newRow("negative keeps") << -1 << int(Qt::DescendingOrder) << ints({1, 2, 3, 4});
    }

    void sorting()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QVariantList, numbers);
        TModel_prog model;
        auto tester = watch_model(&model);
        // time: 01.01.2024 00:00:00, 31.12.2023 23:59:59, 01.02.2024, 31.01.2023 (text order differs)
        model.insert_row(record(utc(2024, 1, 1), 3, 20, 4000000000u));
        model.insert_row(record(utc(2023, 12, 31, 23, 59, 59), 1, 40, 1));
        model.insert_row(record(utc(2024, 2, 1), 2, 10, 4294967295u));
        model.insert_row(record(utc(2023, 1, 31), 4, 30, 2));
        // What a view's selection holds: persistent indexes of the rows.
        QList<QPersistentModelIndex> kept;
        for (int r = 0; r < 4; ++r)
            kept << QPersistentModelIndex(model.index(r, 2));
        QSignalSpy about(&model, &QAbstractItemModel::layoutAboutToBeChanged);
        QSignalSpy changed(&model, &QAbstractItemModel::layoutChanged);
        model.sort(column, Qt::SortOrder(order));
        // Views rely on both signals in a pair, the first before the rows move and the second
        // after.
        QCOMPARE(about.count(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(column_values(model, 0), numbers);
        // The selection follows its rows through the sort.
        for (int r = 0; r < 4; ++r) {
            QCOMPARE(kept[r].column(), 2);
            // The index taken from row r must now point at the row numbered r + 1. Sorted by
            // archive index, for instance, row 1 moves to the second place and kept[0] moves with
            // it.
            QCOMPARE(model.index(kept[r].row(), 0).data(), QVariant(r + 1));
        }
    }

    void voltage_columns_do_not_sort()
    {
        TModel_U model;
        QVariantMap r = record(1, 7);
        // 300.00 V goes in before 1.00 V, so an ascending sort by voltage would swap the rows.
        r.insert("ext_data", ext({{"0.0.12.7.0.255", 30000}}));
        model.insert_row(r);
        r.insert("ext_data", ext({{"0.0.12.7.0.255", 100}}));
        model.insert_row(r);
        model.sort(5, Qt::AscendingOrder);
        model.sort(6, Qt::AscendingOrder);
        QCOMPARE(column_values(model, 0), ints({1, 2}));
    }

    void an_unreadable_time_sorts_first()
    {
        TModel_com model;
        model.insert_row(record(utc(2024, 3, 1), 1));
        model.insert_row(record(utc(2020, 3, 1), 1));
        model.insert_row(record(utc(2022, 3, 1), 1));
        // Rows 1 and 3 lose their readable time, one to a text that is no date and one to an empty
        // value. Only row 2 can still be placed by time.
        model.setData(model.index(0, 3), QStringLiteral("not a time"));
        model.setData(model.index(2, 3), QVariant());
        model.sort(3, Qt::AscendingOrder);
        // Only the last place is checked, because the order of the two unreadable rows among
        // themselves is left open.
        QCOMPARE(column_values(model, 0).mid(2), ints({2}));
        model.sort(3, Qt::DescendingOrder);
        QCOMPARE(column_values(model, 0).first(), QVariant(2));
    }

    void rows_arrive_at_the_end_and_clear()
    {
        TModel_tg_pow model;
        auto tester = watch_model(&model);
        model.insert_row(record(10, 1));
        model.insert_row(record(5, 2));
        model.sort(3, Qt::AscendingOrder);
        // The oldest time of the three, yet the row stays at the end: a new record is appended and
        // the earlier sort is not applied again.
        model.insert_row(record(1, 1));
        QCOMPARE(column_values(model, 0), ints({2, 1, 3}));
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.clear_rows();
        // clear_rows() removes the rows one at a time, with a signal for each.
        QCOMPARE(removed.count(), 3);
        model.insert_row(record(1, 1));
        // Numbering starts again at 1 once the table has been cleared.
        QCOMPARE(column_values(model, 0), ints({1}));
        model.reset_rows();
        QCOMPARE(model.rowCount(), 0);
    }

    void roles_and_edits()
    {
        TModel_access model;
        auto tester = watch_model(&model);
        model.insert_row(record(1, 1));
        const QModelIndex cell = model.index(0, 4);
        QCOMPARE(model.data(cell, Qt::ForegroundRole).value<QBrush>(), QBrush(Qt::black));
        // A default QBrush is black as well but has the style NoBrush, so the style shows that the
        // model really supplied a brush.
        QCOMPARE(model.data(cell, Qt::ForegroundRole).value<QBrush>().style(), Qt::SolidPattern);
        model.set_data_enabled(false);
        // With data disabled the model gives no colour of its own and leaves the choice to the
        // view.
        QCOMPARE(model.data(cell, Qt::ForegroundRole), QVariant());
        model.set_data_enabled(true);
        QCOMPARE(model.data(cell, Qt::ToolTipRole), QVariant());
        QCOMPARE(model.data(cell, Qt::TextAlignmentRole), QVariant());
        QCOMPARE(model.data(model.index(1, 0), Qt::ForegroundRole), QVariant());

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Only the edit role on a valid index is accepted. A refused edit must not emit
        // dataChanged, or views would redraw for nothing.
        QVERIFY(!model.setData(cell, QStringLiteral("x"), Qt::DisplayRole));
        QVERIFY(!model.setData(QModelIndex(), QStringLiteral("x")));
        QCOMPARE(changed.count(), 0);
        QVERIFY(model.setData(cell, QStringLiteral("x"), Qt::EditRole));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex(), cell);
        QCOMPARE(changed.at(0).at(1).toModelIndex(), cell);
        // In Qt an empty list of roles means that all roles of the cell may have changed.
        QVERIFY(changed.at(0).at(2).value<QVector<int>>().isEmpty());
        QCOMPARE(model.data(cell, Qt::EditRole), QVariant(QStringLiteral("x")));
    }
};

QTEST_MAIN(TestJournalModels)
#include "test_journal_models.moc"
