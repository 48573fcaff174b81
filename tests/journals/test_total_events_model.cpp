/*
 * Feeds the merged event table with ready-made records and DLMS entries, then reads back what it
 * stores, shows and signals. A stored row is a hash from column number to value, so the tests look
 * both at the raw rows, where an absent cell has no key, and at data(), which formats times and
 * strips the journal number from column 0. The tests start from empty models of their own, so the
 * order of insert calls inside a test fixes the row order until something sorts. The later tests
 * mix both kinds of source, because sorting has to bring them into one order of meter time.
 */
#include "common/obis.h"
#include "journals/total_events_model.h"
#include "tests/journals/journal_test_support.h"
#include "tests/support/log_capture.h"

#include <QBrush>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {
using Insert = void (TModel_TotalEvents::*)(const QVariantMap &);

// Builds an answer holding a single entry: a list whose one element is itself a list. The explicit
// QVariant around the inner list is what keeps it nested as one element.
QVariantList entry(std::initializer_list<QVariant> values)
{
    return {QVariant(QVariantList(values))};
}

// Picks the insert method of a maker journal, numbered 1 to 10. There is no range check, and the
// order of the table is the numbering: journal 7 reads element 6, insert_events_access.
Insert maker_insert(int journal)
{
    static const Insert inserts[] = {
        &TModel_TotalEvents::insert_events_U,      &TModel_TotalEvents::insert_events_I,
        &TModel_TotalEvents::insert_events_rele,   &TModel_TotalEvents::insert_events_prog,
        &TModel_TotalEvents::insert_events_ext,    &TModel_TotalEvents::insert_events_com,
        &TModel_TotalEvents::insert_events_access, &TModel_TotalEvents::insert_events_diagnos,
        &TModel_TotalEvents::insert_events_tg_pow, &TModel_TotalEvents::insert_events_quality,
    };
    return inserts[journal - 1];
}

// The journal numbers of the rows, top to bottom.
QStringList journals_of(const TModel_TotalEvents &model)
{
    QStringList out;
    // Column 0 holds a map with one pair, journal number to archive index, so its first key names
    // the journal. A row whose column 0 was overwritten by a plain value has no key to give and
    // must not be passed here.
    for (const auto &row : model.get_rows())
        out << row.value(0).toMap().firstKey();
    return out;
}

// Turns "4294967295 70 80" into unsigned values. Going through toUInt matters for the first of
// them, which does not fit a signed int.
QVariantList numbers(const QString &spaced)
{
    QVariantList out;
    for (const QString &n : spaced.split(QLatin1Char(' ')))
        out << n.toUInt();
    return out;
}

} // namespace

// Qt Test runs the private slots as tests; a slot with the suffix _data supplies the rows that
// QFETCH reads in the slot of the same name.
class TestTotalEventsModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { register_layout_signal_types(); }

    // One row per maker journal, each with a code that journal knows, and one with a code it does
    // not. The journal number selects the insert method as well as the column the text must land
    // in.
    void maker_records_data()
    {
        QTest::addColumn<int>("journal");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("U") << 1 << 1 << QStringLiteral("Фаза А - пропадание напряжения");
        QTest::newRow("I") << 2 << 13 << QStringLiteral("Разбаланс токов - начало");
        QTest::newRow("rele") << 3 << 18 << QStringLiteral("Включение локальное по времени");
        QTest::newRow("prog") << 4 << 3 << QStringLiteral("Установка времени");
        QTest::newRow("ext") << 5 << 1 << QStringLiteral("Магнитное поле - начало");
        QTest::newRow("com") << 6 << 1 << QStringLiteral("Разорвано соединение (интерфейс)");
        QTest::newRow("access") << 7 << 2 << QStringLiteral("Нарушение требований протокола");
        QTest::newRow("diagnos") << 8 << 1 << QStringLiteral("Инициализация счетчика");
        QTest::newRow("tg_pow") << 9 << 1 << QStringLiteral("Превышение установленного порога - начало");
        // The quality journal reads its code as a bit mask. 8 has one bit set, so it gives one row
        // like the other journals; a code with two bits would break the row count of 1 checked
        // below.
        QTest::newRow("quality") << 10 << 8 << QStringLiteral("Повышение напряжения более, чем на 10%");
        // A code outside the journal's list still yields a row, whose text carries the code in
        // decimal.
        QTest::newRow("unknown code") << 4 << 250 << QStringLiteral("Неизвестное событие. Код: 250");
    }
    void maker_records()
    {
        QFETCH(int, journal);
        QFETCH(int, code);
        QFETCH(QString, text);
        TModel_TotalEvents model;
        auto tester = watch_model(&model);
        // First the same record without its time: the insert must drop it whole instead of adding
        // a row with an empty time.
        QVariantMap without_ts = record(1, code);
        without_ts.remove("ts");
        (model.*maker_insert(journal))(without_ts);
        QCOMPARE(model.rowCount(), 0);

        (model.*maker_insert(journal))(record(utc(2024, 3, 5, 14, 30, 15), code, 4321, 4000000000u));
        QCOMPARE(model.rowCount(), 1);
        const QHash<int, QVariant> row = model.get_rows().first();
        // The key is the journal number as a string, the value the archive index: journal 4 gives
        // {"4": 4321}.
        QCOMPARE(row.value(0).toMap(), (QVariantMap{{QString::number(journal), 4321u}}));
        // 4000000000 lies above the signed 32-bit limit of 2147483647, so this fails if the
        // working time passes through an int.
        QCOMPARE(row.value(1), QVariant(4000000000u));
        QCOMPARE(row.value(2).type(), QVariant::DateTime);
        QCOMPARE(row.value(2).toDateTime().offsetFromUtc(), 0);
        // Maker journals 1 to 10 own columns 5 to 14, hence 4 + journal: journal 1 writes column
        // 5, journal 10 column 14.
        QCOMPARE(row.value(4 + journal), QVariant(text));
        // Index, working time, meter time and event text. The voltage journal too has no keys for
        // columns 3 and 4 here, since this record brings no ext_data.
        QCOMPARE(row.size(), 4);
        // Meter time as read, whatever the computer's zone; the index without its journal.
        QCOMPARE(model.data(model.index(0, 2)), QVariant(QStringLiteral("05.03.2024 14:30:15")));
        QCOMPARE(model.data(model.index(0, 0)), QVariant(4321u));
        QCOMPARE(model.data(model.index(0, 4 + journal)), QVariant(text));
    }

    // The external-influence journal also writes a log line when the time is absent. The capture
    // has to exist before the insert, and the message text is part of what is checked.
    void ext_without_ts_logs()
    {
        TModel_TotalEvents model;
        LogCapture log;
        QVariantMap r = record(1, 1);
        r.remove("ts");
        model.insert_events_ext(r);
        QVERIFY(log.contains("OLD METER!!! OUT DATE!!! insert_events_ext()!!!!"));
        QCOMPARE(model.rowCount(), 0);
    }

    // Registers arrive in hundredths of a volt and are shown without trailing zeros: 22987 becomes
    // 229.87, 18000 becomes 180 and 100 becomes 1.
    void voltage_values_data()
    {
        QTest::addColumn<QVariant>("ext_data");
        QTest::addColumn<QVariant>("voltage");
        QTest::addColumn<QVariant>("reached");
        // A reached value of 0 is shown as dashes, not as 0 volts. That differs from an absent
        // register, which leaves the cell without any value.
        QTest::newRow("both, none reached") << ext({{"0.0.12.7.0.255", 22987}, {"0.0.12.7.4.255", 0}})
                                            << QVariant("229.87") << QVariant(QStringLiteral("-----"));
        QTest::newRow("both") << ext({{"0.0.12.7.0.255", 18000}, {"0.0.12.7.4.255", 25311}})
                              << QVariant("180") << QVariant("253.11");
        QTest::newRow("only the voltage") << ext({{"0.0.12.7.0.255", 100}}) << QVariant("1") << QVariant();
        // Another A group is another object.
        QTest::newRow("the register of A=1 is no key")
            << ext({{"1.0.12.7.0.255", 23012}}) << QVariant() << QVariant();
        // ext_data of the wrong type costs the two voltage cells but not the event: the row is
        // still expected.
        QTest::newRow("not a map") << QVariant(QStringLiteral("x")) << QVariant() << QVariant();
        QTest::newRow("absent") << QVariant() << QVariant() << QVariant();
    }
    void voltage_values()
    {
        QFETCH(QVariant, ext_data);
        QFETCH(QVariant, voltage);
        QFETCH(QVariant, reached);
        TModel_TotalEvents model;
        QVariantMap r = record(1, 1);
        // An invalid variant stands for "no such key", so the record goes in without ext_data and
        // not with an empty one.
        if (ext_data.isValid())
            r.insert("ext_data", ext_data);
        model.insert_events_U(r);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.data(model.index(0, 3)), voltage);
        QCOMPARE(model.data(model.index(0, 4)), reached);
        // data() alone cannot tell an absent key from a stored invalid value, so the raw row is
        // asked as well.
        QCOMPARE(model.get_rows().first().contains(3), voltage.isValid());
    }

    void quality_gives_a_row_per_set_bit()
    {
        TModel_TotalEvents model;
        auto tester = watch_model(&model);
        // A mask of 0 has no bit to report and adds no row, although the record has a valid time.
        model.insert_events_quality(record(utc(2024, 1, 1), 0, 3, 4));
        QCOMPARE(model.rowCount(), 0);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        // 1 | 8 | 16 is 25, bits 0, 3 and 4. Three rows come from one record, announced by three
        // separate rowsInserted signals; the spy was set after the empty record, so it counts just
        // these.
        model.insert_events_quality(record(utc(2024, 1, 2), 1 | 8 | 16, 5, 6));
        QCOMPARE(inserted.count(), 3);
        // The texts follow the bits from the lowest up.
        QCOMPARE(column_texts(model, 14), (QStringList{"Снижение напряжения более, чем на 10%",
                                                       "Повышение напряжения более, чем на 10%",
                                                       "Снижение частоты более, чем на 0,4 Гц"}));
        // The rows split from one record share its index, working time and meter time; nothing but
        // the text tells them apart.
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(model.data(model.index(row, 0)), QVariant(5u));
            QCOMPARE(model.data(model.index(row, 1)), QVariant(6u));
            QCOMPARE(model.data(model.index(row, 2)), QVariant(QStringLiteral("02.01.2024 00:00:00")));
            QCOMPARE(model.get_rows().at(row).size(), 4);
        }
    }

    // The second argument of the DLMS inserts becomes the row's index, and the last value of the
    // entry its working time. The entry's other values go to the columns of journal 11, 12 or 13.
    void dlms_entries()
    {
        TModel_TotalEvents model;
        auto tester = watch_model(&model);
        model.insert_events_time_correction(
            entry({cosem_time(2024, 4, 1, 12), cosem_time(2024, 4, 1, 11, 59, 30), -1}), 1);
        model.insert_events_blocking_relay(entry({cosem_time(2024, 4, 2, 8), 1, 70u}), 2);
        model.insert_events_quality_for_period(entry({cosem_time(2024, 4, 3), 600u, 3u, 80u}), 3);
        QCOMPARE(journals_of(model), (QStringList{"11", "12", "13"}));
        QCOMPARE(column_values(model, 0), numbers("1 2 3"));
        // The first entry brings its working time as -1, which must come out as the unsigned
        // 4294967295.
        QCOMPARE(column_values(model, 1), numbers("4294967295 70 80"));
        const QList<QHash<int, QVariant>> rows = model.get_rows();
        // Five cells: index, working time and meter time, then the new and the old time in columns
        // 15 and 16.
        QCOMPARE(rows.at(0).keys().size(), 5);
        QCOMPARE(rows.at(0).value(15).toDateTime(), QDateTime(QDate(2024, 4, 1), QTime(12, 0)));
        // DLMS times are kept as local time, while the maker's records are kept at UTC offset
        // zero. The sort has to bridge that difference.
        QCOMPARE(rows.at(0).value(15).toDateTime().timeSpec(), Qt::LocalTime);
        QCOMPARE(model.data(model.index(0, 16)), QVariant(QStringLiteral("01.04.2024 11:59:30")));
        // Every row has its meter time: a correction its new time, the quality its capture time.
        QCOMPARE(model.data(model.index(0, 2)), QVariant(QStringLiteral("01.04.2024 12:00:00")));
        QCOMPARE(model.data(model.index(2, 2)), QVariant(QStringLiteral("03.04.2024 00:00:00")));
        QCOMPARE(model.data(model.index(1, 2)), QVariant(QStringLiteral("02.04.2024 08:00:00")));
        QCOMPARE(model.data(model.index(1, 17)), QVariant(QStringLiteral("Блокировка введена")));
        QCOMPARE(rows.at(1).keys().size(), 4);
        QCOMPARE(model.data(model.index(2, 18)), QVariant(QStringLiteral("03.04.2024 00:00:00")));
        QCOMPARE(model.data(model.index(2, 19)), QVariant(600u));
        QCOMPARE(model.data(model.index(2, 20)), QVariant(3u));
        // Columns 0 to 2 plus 18 to 20. The capture time is stored twice, in column 2 for sorting
        // along with the other journals and in 18 under its own title.
        QCOMPARE(rows.at(2).keys().size(), 6);
    }

    // Journals 11 and 12 need three values in an entry and journal 13 needs four. The rows stay
    // one below that limit, or leave out the entry itself.
    void short_dlms_entries_add_nothing_data()
    {
        QTest::addColumn<int>("journal");
        QTest::addColumn<QVariantList>("answer");
        QTest::newRow("11 empty") << 11 << QVariantList();
        QTest::newRow("11 two values") << 11 << entry({cosem_time(2024, 1, 1), cosem_time(2024, 1, 1)});
        QTest::newRow("12 empty") << 12 << QVariantList();
        QTest::newRow("12 two values") << 12 << entry({cosem_time(2024, 1, 1), 1});
        QTest::newRow("13 empty") << 13 << QVariantList();
        QTest::newRow("13 three values") << 13 << entry({cosem_time(2024, 1, 1), 1u, 2u});
    }
    void short_dlms_entries_add_nothing()
    {
        QFETCH(int, journal);
        QFETCH(QVariantList, answer);
        TModel_TotalEvents model;
        if (journal == 11)
            model.insert_events_time_correction(answer, 1);
        else if (journal == 12)
            model.insert_events_blocking_relay(answer, 1);
        else
            model.insert_events_quality_for_period(answer, 1);
        QCOMPARE(model.rowCount(), 0);
    }

    // A time cut to 7 bytes cannot be decoded, yet the entry has all its values, so the row stays.
    // Its stored time is invalid and is shown as an empty string.
    void short_dlms_time_is_an_empty_cell()
    {
        TModel_TotalEvents model;
        model.insert_events_blocking_relay(entry({cosem_time(2024, 1, 1).left(7), 0, 1u}), 1);
        QCOMPARE(model.rowCount(), 1);
        QVERIFY(!model.get_rows().first().value(2).toDateTime().isValid());
        QCOMPARE(model.data(model.index(0, 2)), QVariant(QString()));
    }

    // Both kinds of source are inserted out of time order: 3, 9, 1, 2 and 9 May. Expected are
    // journals 12, 4 and 2, then the two rows of 9 May.
    void sort_by_meter_time_orders_every_row()
    {
        TModel_TotalEvents model;
        auto tester = watch_model(&model);
        model.insert_events_I(record(utc(2024, 5, 3), 13, 1));
        model.insert_events_time_correction(entry({cosem_time(2024, 5, 9), cosem_time(2024, 5, 8), 1}), 1);
        model.insert_events_blocking_relay(entry({cosem_time(2024, 5, 1), 0, 1u}), 1);
        model.insert_events_prog(record(utc(2024, 5, 2), 3, 2));
        model.insert_events_quality_for_period(entry({cosem_time(2024, 5, 9), 1u, 1u, 1u}), 1);
        QSignalSpy changed(&model, &QAbstractItemModel::layoutChanged);
        model.sort_by_meter_time();
        QCOMPARE(changed.count(), 1);
        const QStringList order = journals_of(model);
        QCOMPARE(order.mid(0, 3), (QStringList{"12", "4", "2"}));
        // Journals 11 and 13 have equal times, so they are compared as a set and their mutual
        // order is left open.
        QCOMPARE(QSet<QString>(order.begin() + 3, order.end()), (QSet<QString>{"11", "13"}));
    }

    void maker_and_dlms_times_compare_as_shown()
    {
        // Both are the meter's clock: the maker's at UTC offset zero, DLMS ones local. They
        // sort by the time the table shows, in every zone (this test runs in three).
        TModel_TotalEvents model;
        // Noon goes in first, then the records one second before and after it. Compared as
        // instants in a zone three hours ahead of UTC, local noon would be 09:00 UTC and journal
        // 12 would wrongly come before journal 2.
        model.insert_events_blocking_relay(entry({cosem_time(2024, 1, 10, 12), 0, 1u}), 1);
        model.insert_events_I(record(utc(2024, 1, 10, 11, 59, 59), 13, 1));
        model.insert_events_com(record(utc(2024, 1, 10, 12, 0, 1), 1, 1));
        model.sort_by_meter_time();
        QCOMPARE(journals_of(model), (QStringList{"2", "12", "6"}));
        QCOMPARE(column_texts(model, 2),
                 (QStringList{"10.01.2024 11:59:59", "10.01.2024 12:00:00", "10.01.2024 12:00:01"}));
        // Sorting by a click on column 2 has to use the same comparison as sort_by_meter_time,
        // here reversed.
        model.sort(2, Qt::DescendingOrder);
        QCOMPARE(journals_of(model), (QStringList{"6", "12", "2"}));
    }

    // The rows are named by archive index. Inserted in the order 30 5 7 100 2, they show that same
    // order wherever a column has no sort rule.
    void sorting_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("expected"); // archive indexes, top to bottom
        QTest::newRow("0 by index, not journal") << 0 << int(Qt::AscendingOrder) << "2 5 7 30 100";
        QTest::newRow("0 desc") << 0 << int(Qt::DescendingOrder) << "100 30 7 5 2";
        // The working times are 1, 40000, 0x80000000, 0x80000001 and 4294967295. Compared as
        // signed 32-bit numbers, the last three would be negative and come first.
        QTest::newRow("1 unsigned") << 1 << int(Qt::AscendingOrder) << "5 2 30 7 100";
        QTest::newRow("2 every row by its time") << 2 << int(Qt::AscendingOrder) << "100 7 30 2 5";
        QTest::newRow("2 desc") << 2 << int(Qt::DescendingOrder) << "5 2 30 7 100";
        // One row, index 5, has a value in column 15. Descending puts it on top, and the rest,
        // equal to each other, keep their insertion order.
        QTest::newRow("15 new time") << 15 << int(Qt::DescendingOrder) << "5 30 7 100 2";
        QTest::newRow("16 old time") << 16 << int(Qt::DescendingOrder) << "5 30 7 100 2";
        // Row 100 alone has a capture time here and would rise to the top if the column were
        // sorted; it stays fourth.
        QTest::newRow("18 shown as a time, no rule") << 18 << int(Qt::DescendingOrder) << "30 5 7 100 2";
        QTest::newRow("3 voltage, no rule") << 3 << int(Qt::DescendingOrder) << "30 5 7 100 2";
        QTest::newRow("6 event text, no rule") << 6 << int(Qt::AscendingOrder) << "30 5 7 100 2";
        // The last column is 20. Sorting by 21 must leave the rows as they are.
        QTest::newRow("beyond the columns") << 21 << int(Qt::AscendingOrder) << "30 5 7 100 2";
    }
    void sorting()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QString, expected);
        TModel_TotalEvents model;
        auto tester = watch_model(&model);
        QVariantMap u = record(utc(2024, 2, 1), 1, 30, 0x80000000u);
        u.insert("ext_data", ext({{"0.0.12.7.0.255", 100}}));
        model.insert_events_U(u);
        model.insert_events_time_correction(entry({cosem_time(2024, 6, 1), cosem_time(2024, 5, 1), 1}), 5);
        // One second before the time of row 30, so the time sort has to be right across a midnight
        // and a change of month.
        model.insert_events_I(record(utc(2024, 1, 31, 23, 59, 59), 13, 7, 0x80000001u));
        model.insert_events_quality_for_period(entry({cosem_time(2024, 1, 1), 1u, 1u, 4294967295u}), 100);
        model.insert_events_blocking_relay(entry({cosem_time(2024, 3, 1), 0, 40000u}), 2);
        QCOMPARE(sort_and_read(model, column, order, expected), expected);
    }

    void headers_flags_edits_and_colour()
    {
        TModel_TotalEvents model;
        auto tester = watch_model(&model);
        QCOMPARE(model.columnCount(), 21);
        const QStringList titles{
            "Индекс записи\nв архиве",
            "Время работы\nПУ",
            "Время ПУ",
            "Напряжение\nв момент\nформирования\nсобытия (В)",
            "Достигнутый\nмаксимум/минимум",
            "События U",
            "События I",
            "События вкл/выкл ПУ,\nреле нагрузки",
            "События программирования\nпараметров счетчика",
            "События\nвнешних воздействий",
            "Коммуникационные\nсобытия",
            "События\nконтроля доступа",
            "Журнал\nсамодиагностики",
            "Превышение\nреактивной мощности\n(tg сети)",
            "Параметры\nкачества сети",
            "Коррекция времени\nНовое время",
            "Коррекция времени\nСтарое время",
            "Контроль блокиратора\nреле нагрузки",
            "Качество за отчетный период\nДата и время захвата",
            "Качество за отчетный период\nСуммарное время отклонения напряжения\nза расчетный период (сек)",
            "Качество за отчетный период\nКоличество перенапряжений за отчетный период"};
        for (int c = 0; c < 21; ++c)
            QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), titles.at(c));
        QCOMPARE(model.headerData(21, Qt::Horizontal), QVariant());
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole), QVariant());
        // The vertical header answers with three blanks even for row 3 of a model that is still
        // empty.
        QCOMPARE(model.headerData(3, Qt::Vertical), QVariant(QStringLiteral("   ")));
        // column_title stays empty for column 0 although headerData has a title for it, so the two
        // are not interchangeable.
        QCOMPARE(model.column_title(0), QString());

        model.insert_events_I(record(1, 13, 1));
        const QModelIndex cell = model.index(0, 6);
        // Cells have no flags at all, not even enabled or selectable. The text colour therefore
        // comes from data(), which gives a black brush while the data is enabled and none after
        // set_data_enabled(false).
        QCOMPARE(model.flags(cell), Qt::NoItemFlags);
        QCOMPARE(model.data(model.index(0, 15)), QVariant(QString())); // absent time: empty text
        QCOMPARE(model.data(model.index(0, 8)), QVariant()); // absent value
        QCOMPARE(model.data(cell, Qt::ForegroundRole).value<QBrush>(), QBrush(Qt::black));
        model.set_data_enabled(false);
        QCOMPARE(model.data(cell, Qt::ForegroundRole), QVariant());
        model.set_data_enabled(true);
        QCOMPARE(model.data(cell, Qt::ToolTipRole), QVariant());

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Refused edits return false and emit nothing: the display role is not editable, and the
        // model has one row, so index(1, 6) is invalid.
        QVERIFY(!model.setData(cell, QStringLiteral("x"), Qt::DisplayRole));
        QVERIFY(!model.setData(model.index(1, 6), QStringLiteral("x")));
        QCOMPARE(changed.count(), 0);
        // An edit may also fill a cell that had no value; column 20 belongs to journal 13, while
        // this row is from journal 2.
        QVERIFY(model.setData(model.index(0, 20), 5u));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.data(model.index(0, 20)), QVariant(5u));
        // Column 0 replaced by a plain value shows and sorts by that value.
        QVERIFY(model.setData(model.index(0, 0), 9u));
        QCOMPARE(model.data(model.index(0, 0)), QVariant(9u));
    }

    void clear_reset_and_sort_under_the_tester()
    {
        TModel_TotalEvents model;
        auto tester = watch_model(&model);
        // Index i gets the time 1000 - i, so the last row inserted is the oldest and sorting by
        // time gives the indexes 4 down to 0.
        for (int i = 0; i < 5; ++i)
            model.insert_events_diagnos(record(uint(1000 - i), 1, uint(i)));
        model.sort_by_meter_time();
        QCOMPARE(column_values(model, 0), numbers("4 3 2 1 0"));
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.clear_rows();
        // clear_rows announces five removals, one per row, and not a single range.
        QCOMPARE(removed.count(), 5);
        // Code 3 has bits 0 and 1 set, so a refilled table gets two rows before reset_rows empties
        // it again.
        model.insert_events_quality(record(1, 3, 1));
        QCOMPARE(model.rowCount(), 2);
        model.reset_rows();
        QCOMPARE(model.rowCount(), 0);
        // Sorting an empty table must pass quietly with the tester still attached.
        model.sort(0, Qt::DescendingOrder);
    }
};

// The test class is declared in this source file, so the moc output has to be included here for
// its signals and slots to link.
QTEST_MAIN(TestTotalEventsModel)
#include "test_total_events_model.moc"
