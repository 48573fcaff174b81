/*
 * Tests the three tariff tables without an editor around them: TModel with the day profiles,
 * TModel_s with one week and TModel_special with the special days. Day rows come from
 * add_profile() or from a calendar, and the other two tables hold copies of them, refreshed
 * through signal_change_profile. Profile numbers are text or integers depending on where a row
 * came from, so duplicates and sorting are checked with both. Tariffs start at 0 in the calendar
 * and at 1 in the cells.
 */
#include "tariff_fixture.h"

#include "common/clock.h"
#include "tariffs/tariff_models.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QtTest>

using Switches = QList<QPair<int, int>>;

namespace {

// A day table holding profiles with the given numbers, in that order, through calendar rows
// (numbers as text) or add_profile-like rows (numbers as integers).
void fill(TModel &model, const QList<QVariant> &numbers)
{
    // Text numbers go in first as one calendar batch and integers are added after them, so the
    // rows keep the order of the list only if its text numbers come first. Rows the model held
    // before are replaced.
    TariffCalendarData::Day day;
    QList<TariffCalendarData::Day> days;
    for (const QVariant &n : numbers) {
        if (n.userType() == QMetaType::QString) {
            day.number = n.toString();
            day.switches = {{QStringLiteral("0"), QStringLiteral("0")}};
            days.append(day);
        }
    }
    model.fill_from_calendar(days);
    // Integer numbers are typed into rows that add_profile made.
    for (const QVariant &n : numbers) {
        if (n.userType() == QMetaType::QString)
            continue;
        model.add_profile();
        const int row = model.count() - 1;
        // add_profile() picks the lowest free number, and typing a row's own number would raise
        // profile_break, so only a different number is typed. For "10", "2", 1, 64, 3 the added
        // rows start as 1, 3 and 3, and the second of them is changed to 64.
        if (model.profile_number(row) != n.toInt())
            model.setData(model.index(row, 0), n);
    }
}

// Each pair is an hour and a tariff counted from 0. Both become text, the form the calendar holds.
TariffCalendarData::Day calendar_day(const QString &number,
                                     const Switches &switches)
{
    TariffCalendarData::Day day{number, {}};
    for (const auto &s : switches)
        day.switches.append({QString::number(s.first), QString::number(s.second)});
    return day;
}

// first_column is 1 for day and week tables and 2 for special days. A missing cell reads as 0,
// which is no tariff, so a row that is too short shows up in the comparison.
QVector<int> hours_of(const QAbstractItemModel &model, int row, int first_column)
{
    QVector<int> hours;
    for (int h = 0; h < 24; ++h)
        hours << model.index(row, first_column + h).data().toInt();
    return hours;
}

} // namespace

class TestTariffModels : public QObject
{
    Q_OBJECT
private slots:

    void click_cycles_the_tariff_data();
    void click_cycles_the_tariff();
    void changed_profile_updates_its_copies();
    void profile_number_edits_data();
    void profile_number_edits();
    void add_profile_fills_the_first_gap();
    void calendar_hours_wrap_past_midnight_data();
    void calendar_hours_wrap_past_midnight();
    void week_rows_and_missing_profiles();
    void week_and_special_fill_from_calendar();
    void day_sort_mixed_number_forms();
    void special_day_sort_by_date_data();
    void special_day_sort_by_date();
    void colours_headers_and_flags();
    void models_pass_the_model_tester();
};

void TestTariffModels::click_cycles_the_tariff_data()
{
    QTest::addColumn<QVariant>("cell");
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("after");
    QTest::addColumn<bool>("emitted");
    // Columns 1 and 24 are the first and the last hour. Column 0 holds the profile number, which a
    // click must not step.
    QTest::newRow("4 -> 1") << QVariant(4) << 8 << QVariant(1) << true;
    QTest::newRow("1 -> 2") << QVariant(1) << 1 << QVariant(2) << true;
    QTest::newRow("3 -> 4") << QVariant(3) << 24 << QVariant(4) << true;
    QTest::newRow("empty -> 1") << QVariant() << 5 << QVariant(1) << true;
    QTest::newRow("profile column unchanged") << QVariant(7) << 0 << QVariant(7) << false;
}

void TestTariffModels::click_cycles_the_tariff()
{
    QFETCH(QVariant, cell);
    QFETCH(int, column);
    QFETCH(QVariant, after);
    QFETCH(bool, emitted);
    TModel model;
    model.add_profile();
    model.setData(model.index(0, column), cell);
    // The spy is attached after the start value is written, so it counts the click alone.
    QSignalSpy changed(&model, &TModel::signal_change_profile);
    model.slot_click_cell(model.index(0, column));
    QCOMPARE(model.index(0, column).data(), after);
    QCOMPARE(changed.count(), emitted ? 1 : 0);
    if (emitted)
        QCOMPARE(changed.first().first().value<TariffRow>(), model.get_row(0));
}

void TestTariffModels::changed_profile_updates_its_copies()
{
    TModel days;
    days.add_profile();                   // 1
    days.add_profile();                   // 2
    days.setData(days.index(0, 8), 4);    // profile 1, hour 7 = tariff 4
    TModel_s week;
    // Profile 1 is in rows 0, 2, 3, 4 and 6, profile 2 in rows 1 and 5. The rows are copies, so a
    // later change in the day table reaches them only through the signal connected below.
    week.set_week_rows({days.get_row(0), days.get_row(1), days.get_row(0), days.get_row(0),
                        days.get_row(0), days.get_row(1), days.get_row(0)});
    TModel_special special;
    special.append_row(days.special_day_row(QStringLiteral("07.01"), 1));
    special.append_row(days.special_day_row(QStringLiteral("08.03"), 2));

    QObject::connect(&days, &TModel::signal_change_profile, &week, &TModel_s::update_profile);
    QObject::connect(&days, &TModel::signal_change_profile, &special,
                     &TModel_special::update_profile);
    days.slot_click_cell(days.index(0, 8));

    QCOMPARE(days.index(0, 8).data().toInt(), 1);
    for (int r : {0, 2, 3, 4, 6})
        QCOMPARE(week.rows().at(r), days.get_row(0));
    QCOMPARE(week.index(1, 8).data().toInt(), 1); // profile 2 untouched
    QCOMPARE(special.index(0, 0).data().toString(), QStringLiteral("07.01"));
    // Hour 7 is in column 9 here, one further than in the day table. The date before it must
    // survive the refresh, since the row sent with the signal has none.
    QCOMPARE(special.index(0, 9).data().toInt(), 1);
    QCOMPARE(special.index(0, 9).data(Qt::BackgroundRole).value<QBrush>().color(),
             QColor(Qt::yellow));
}

void TestTariffModels::profile_number_edits_data()
{
    QTest::addColumn<QList<QVariant>>("numbers");
    QTest::addColumn<int>("row");
    QTest::addColumn<QVariant>("typed");
    QTest::addColumn<QVector<int>>("after");
    QTest::addColumn<int>("breaks");
    // A number the row already has counts as a duplicate too.
    QTest::newRow("the row's own number") << QList<QVariant>{1, 2} << 0 << QVariant(1)
                                          << QVector<int>{1, 2} << 1;
    // Row 0 holds the text 7 and the typed value is the integer 7, so duplicates have to be
    // compared as numbers.
    QTest::newRow("another row's number held as text")
        << QList<QVariant>{QStringLiteral("7"), 2} << 1 << QVariant(7) << QVector<int>{7, 2} << 1;
    // A number above 64 is dropped without profile_break, unlike a duplicate.
    QTest::newRow("65 ignored") << QList<QVariant>{1, 2} << 0 << QVariant(65)
                                << QVector<int>{1, 2} << 0;
    QTest::newRow("a free number stands") << QList<QVariant>{1, 2} << 1 << QVariant(12)
                                          << QVector<int>{1, 12} << 0;
    QTest::newRow("64 stands") << QList<QVariant>{1} << 0 << QVariant(64) << QVector<int>{64} << 0;
}

void TestTariffModels::profile_number_edits()
{
    QFETCH(QList<QVariant>, numbers);
    QFETCH(int, row);
    QFETCH(QVariant, typed);
    QFETCH(QVector<int>, after);
    QFETCH(int, breaks);
    TModel model;
    fill(model, numbers);
    const QVector<int> before = column0(model);
    QSignalSpy broken(&model, &TModel::profile_break);
    QSignalSpy changed(&model, &TModel::dataChanged);
    // setData() returns true even when the number is refused, so the outcome has to be read from
    // the signals and the column.
    QVERIFY(model.setData(model.index(row, 0), typed));
    QCOMPARE(broken.count(), breaks);
    QCOMPARE(column0(model), after);
    QCOMPARE(changed.count(), after == before ? 0 : 1);
}

void TestTariffModels::add_profile_fills_the_first_gap()
{
    TModel model;
    model.add_profile();
    QCOMPARE(model.profile_number(0), 1);
    // The free number 3 is what the next add_profile() has to find. The new row still goes to the
    // end, so rows are not kept in number order.
    fill(model, {1, 2, 4});
    model.add_profile();
    QCOMPARE(model.count(), 4);
    QCOMPARE(model.profile_number(3), 3);
    // A new row holds its number as an integer, while rows from a calendar keep the text.
    QCOMPARE(model.get_row(3).value(0).userType(), int(QMetaType::Int));
    QCOMPARE(hours_of(model, 3, 1), QVector<int>(24, 1));

    TModel full;
    for (int i = 0; i < 64; ++i)
        full.add_profile();
    QSignalSpy inserted(&full, &TModel::rowsInserted);
    // Numbers 1 to 64 are all taken, so the call must neither add a row nor announce one.
    full.add_profile();
    QCOMPARE(full.count(), 64);
    QCOMPARE(inserted.count(), 0);
}

void TestTariffModels::calendar_hours_wrap_past_midnight_data()
{
    QTest::addColumn<Switches>("switches");
    QTest::addColumn<QVector<int>>("hours");
    // Tariff 2 runs from 22 through midnight to 5 and tariff 1 from 6 to 21. Hours before the
    // first switch of the day continue the last one.
    QVector<int> wrap(24, 2);
    for (int h = 6; h <= 21; ++h)
        wrap[h] = 1;
    QTest::newRow("22 then 6") << Switches{{22, 1}, {6, 0}} << wrap;
    QTest::newRow("one switch fills the day") << Switches{{9, 3}}
                                              << QVector<int>(24, 4);
    QVector<int> three(24, 1);
    for (int h = 0; h <= 6; ++h)
        three[h] = 2;
    three[23] = 3;
    QTest::newRow("0, 7, 23") << Switches{{0, 1}, {7, 0}, {23, 2}} << three;
}

void TestTariffModels::calendar_hours_wrap_past_midnight()
{
    QFETCH(Switches, switches);
    QFETCH(QVector<int>, hours);
    TModel model;
    model.fill_from_calendar({calendar_day(QStringLiteral("3"), switches)});
    QCOMPARE(model.index(0, 0).data(), QVariant(QStringLiteral("3")));
    QCOMPARE(hours_of(model, 0, 1), hours);

    // No switch points: no hour cells at all.
    model.fill_from_calendar({calendar_day(QStringLiteral("4"), {})});
    // The row is left with its profile number alone.
    QCOMPARE(model.get_row(0).size(), 1);
}

void TestTariffModels::week_rows_and_missing_profiles()
{
    TModel model;
    fill(model, {1, 2, 3, 4});
    // Keys are weekdays with Monday at 0, and values are profile numbers. Only key 2 names a
    // profile the model does not have.
    const QHash<int, int> missing{{0, 1}, {1, 2}, {2, 9}, {3, 3}, {4, 4}, {5, 1}, {6, 2}};
    QVERIFY(model.has_unknown_profile(missing));
    const QList<TariffRow> six = model.week_rows(missing);
    // Once a day is left out, a position in the list no longer tells the weekday.
    // has_unknown_profile() reveals that case.
    QCOMPARE(six.size(), 6);
    QCOMPARE(six.at(2).value(0).toInt(), 3); // Wednesday left out, Thursday moves up

    QHash<int, int> full = missing;
    full[2] = 1;
    QVERIFY(!model.has_unknown_profile(full));
    QCOMPARE(model.week_rows(full).size(), 7);
    full.remove(6); // a day missing from the map counts as profile 0
    QVERIFY(model.has_unknown_profile(full));
    // With an empty map all seven days count as profile 0, which does not exist.
    QVERIFY(TModel().has_unknown_profile({}));
}

void TestTariffModels::week_and_special_fill_from_calendar()
{
    TariffCalendarData calendar;
    // Tariffs in switch points are counted from 0, but weeks and special days name profiles by
    // their real number. Profile 1 has tariff 1 from 7 to 22 and tariff 2 from 23 to 6.
    calendar.day_items = {calendar_day(QStringLiteral("1"), {{7, 0}, {23, 1}}),
                          calendar_day(QStringLiteral("2"), {{0, 2}})};
    calendar.week_items = {{QStringLiteral("0"), {"1", "1", "1", "1", "1", "2", "2"}},
                           {QStringLiteral("1"), {"1", "9", "1", "1", "1", "1", "1"}}};
    // The key is month * 100 + day and the value names a week item. The third season points at
    // week 5, which is not in the list.
    calendar.season_items = {{QStringLiteral("101"), QStringLiteral("0")},
                             {QStringLiteral("1001"), QStringLiteral("1")},
                             {QStringLiteral("601"), QStringLiteral("5")}};
    calendar.special_day_items = {{QStringLiteral("105"), QStringLiteral("2")},
                                  {QStringLiteral("1231"), QStringLiteral("1")},
                                  {QStringLiteral("301"), QStringLiteral("7")}};
    TModel_s week;
    week.fill_from_calendar(0, calendar);
    QCOMPARE(column0(week), (QVector<int>{1, 1, 1, 1, 1, 2, 2}));
    QCOMPARE(hours_of(week, 5, 1), QVector<int>(24, 3));
    week.fill_from_calendar(1, calendar); // a weekday names a missing profile
    QCOMPARE(week.rowCount(), 6);
    week.fill_from_calendar(2, calendar); // the season's week does not exist
    // The six rows of the season before are gone too, so nothing stale stays when a week is not
    // found.
    QCOMPARE(week.rowCount(), 0);

    TModel_special special;
    special.fill_from_calendar(calendar);
    QCOMPARE(special.count(), 2); // the day naming profile 7 is left out
    // Key 105 is split into month 1 and day 5, and 1231 into month 12 and day 31.
    QCOMPARE(special.date_at(0), QStringLiteral("05.01"));
    QCOMPARE(special.date_at(1), QStringLiteral("31.12"));
    QCOMPARE(special.index(1, 1).data(), QVariant(QStringLiteral("1")));
    QCOMPARE(special.index(1, 2 + 23).data().toInt(), 2);
    QCOMPARE(special.index(1, 2 + 7).data().toInt(), 1);
}

void TestTariffModels::day_sort_mixed_number_forms()
{
    TModel model;
    fill(model, {QStringLiteral("10"), QStringLiteral("2"), 1, 64, 3});
    QCOMPARE(column0(model), (QVector<int>{10, 2, 1, 64, 3}));
    QSignalSpy about(&model, &TModel::layoutAboutToBeChanged);
    QSignalSpy changed(&model, &TModel::layoutChanged);
    // Sorting by an hour column leaves the rows alone but still sends the pair of layout signals.
    model.sort(5, Qt::AscendingOrder);
    QCOMPARE(column0(model), (QVector<int>{10, 2, 1, 64, 3}));
    QCOMPARE(about.count(), 1);
    QCOMPARE(changed.count(), 1);
    // The order is numeric over both forms. As text, 10 would come before 2.
    model.sort(0, Qt::AscendingOrder);
    QCOMPARE(column0(model), (QVector<int>{1, 2, 3, 10, 64}));
    model.sort(0, Qt::DescendingOrder);
    QCOMPARE(column0(model), (QVector<int>{64, 10, 3, 2, 1}));
}

void TestTariffModels::special_day_sort_by_date_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("sorted");
    // As text these would run 01.03, 15.01, 29.02, 31.12, so this order needs real dates to be
    // compared.
    const QStringList leap_asc{"15.01", "29.02", "01.03", "31.12"};
    QTest::newRow("leap year, ascending") << 2024 << int(Qt::AscendingOrder) << leap_asc;
    QTest::newRow("leap year, descending") << 2024 << int(Qt::DescendingOrder)
                                           << QStringList{"31.12", "01.03", "29.02", "15.01"};
    // 29.02 is no date in 2023, and an invalid QDate compares as earlier than a valid one.
    QTest::newRow("29.02 invalid in 2023 sorts first")
        << 2023 << int(Qt::AscendingOrder) << QStringList{"29.02", "15.01", "01.03", "31.12"};
    QTest::newRow("and last descending")
        << 2023 << int(Qt::DescendingOrder) << QStringList{"31.12", "01.03", "15.01", "29.02"};
}

void TestTariffModels::special_day_sort_by_date()
{
    QFETCH(int, year);
    QFETCH(int, order);
    QFETCH(QStringList, sorted);
    // The stored dates have no year, so the sort depends on the current one. The fake clock fixes
    // it, whatever day the test runs.
    FakeClock clock(QDateTime(QDate(year, 6, 1), QTime(12, 0)));
    TModel days;
    days.add_profile();
    TModel_special model;
    for (const char *date : {"01.03", "31.12", "29.02", "15.01"})
        model.append_row(days.special_day_row(QString::fromLatin1(date), 1));
    model.sort(1, Qt::SortOrder(order));
    QCOMPARE(model.date_at(0), QStringLiteral("01.03")); // other columns leave the order
    model.sort(0, Qt::SortOrder(order));
    QStringList dates;
    for (int r = 0; r < model.count(); ++r)
        dates << model.date_at(r);
    QCOMPARE(dates, sorted);
}

void TestTariffModels::colours_headers_and_flags()
{
    TModel days;
    days.add_profile();
    const QList<QPair<QVariant, QColor>> colours{{1, Qt::yellow}, {2, Qt::blue}, {3, Qt::green},
                                                 {4, Qt::red}, {QStringLiteral("2"), Qt::blue}};
    for (const auto &c : colours) {
        days.setData(days.index(0, 3), c.first);
        const QBrush brush = days.index(0, 3).data(Qt::BackgroundRole).value<QBrush>();
        QCOMPARE(brush.color(), c.second);
        QCOMPARE(brush.style(), Qt::SolidPattern);
    }
    // Values outside 1 to 4 and an empty cell get no brush at all.
    for (const QVariant &none : {QVariant(0), QVariant(5), QVariant()}) {
        days.setData(days.index(0, 3), none);
        QVERIFY(!days.index(0, 3).data(Qt::BackgroundRole).isValid());
    }
    QVERIFY(!days.index(0, 0).data(Qt::BackgroundRole).isValid()); // number 1 is no tariff
    QVERIFY(!days.index(0, 3).data(Qt::ToolTipRole).isValid());
    QVERIFY(!days.index(0, 30).data().isValid());

    TModel_special special;
    special.append_row(days.special_day_row(QStringLiteral("01.05"), 1));
    QVERIFY(!special.index(0, 1).data(Qt::BackgroundRole).isValid()); // the profile number
    QCOMPARE(special.index(0, 2).data(Qt::BackgroundRole).value<QBrush>().color(),
             QColor(Qt::yellow));

    TModel_s week;
    // Hour h is headed at column h + 1. Special days have the date in front, so there it is h + 2.
    QCOMPARE(days.headerData(0, Qt::Horizontal).toString(), QStringLiteral("№ профиля\\часы"));
    QCOMPARE(days.headerData(24, Qt::Horizontal).toString(), QStringLiteral("23"));
    QVERIFY(!days.headerData(25, Qt::Horizontal).isValid());
    QCOMPARE(days.headerData(40, Qt::Vertical).toString(), QStringLiteral("   "));
    QVERIFY(!days.headerData(1, Qt::Horizontal, Qt::ToolTipRole).isValid());
    QCOMPARE(week.headerData(0, Qt::Vertical).toString(), QStringLiteral("ПН"));
    QCOMPARE(week.headerData(6, Qt::Vertical).toString(), QStringLiteral("ВС"));
    QVERIFY(!week.headerData(7, Qt::Vertical).isValid());
    QCOMPARE(special.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Дата"));
    QCOMPARE(special.headerData(1, Qt::Horizontal).toString(), QStringLiteral("№ профиля\\часы"));
    QCOMPARE(special.headerData(2, Qt::Horizontal).toString(), QStringLiteral("0"));
    QCOMPARE(special.headerData(25, Qt::Horizontal).toString(), QStringLiteral("23"));
    QCOMPARE(days.columnCount(), 25);
    QCOMPARE(week.columnCount(), 25);
    QCOMPARE(special.columnCount(), 26);

    using F = Qt::ItemFlags;
    // The number cell is enabled, so a view can open its editor. Hour cells are not, and change
    // through slot_click_cell() instead.
    QCOMPARE(days.flags(days.index(0, 0)), F(Qt::ItemIsEditable | Qt::ItemIsEnabled));
    QCOMPARE(days.flags(days.index(0, 5)), F(Qt::ItemIsSelectable | Qt::ItemIsEditable));
    // The date cannot be edited in place, only the profile number beside it.
    QCOMPARE(special.flags(special.index(0, 0)), F(Qt::ItemIsEnabled));
    QCOMPARE(special.flags(special.index(0, 1)), F(Qt::ItemIsEditable | Qt::ItemIsEnabled));
    QCOMPARE(special.flags(special.index(0, 2)), F(Qt::ItemIsSelectable | Qt::ItemIsEditable));
    week.set_week_rows(QList<TariffRow>() << days.get_row(0) << days.get_row(0)
                                          << days.get_row(0) << days.get_row(0)
                                          << days.get_row(0) << days.get_row(0)
                                          << days.get_row(0) << days.get_row(0));
    QCOMPARE(week.rowCount(), 7); // only the first seven rows count
    QCOMPARE(week.flags(week.index(0, 0)), F(Qt::ItemIsEditable | Qt::ItemIsEnabled));
    QCOMPARE(week.flags(week.index(0, 1)), F(Qt::NoItemFlags));

    // The week and special tables store nothing themselves: they ask the editor.
    QSignalSpy asked(&week, &TModel_s::change_data);
    // The true result means only that the request went out as change_data, with the text turned
    // into the integer 5. The cell itself still shows 1.
    QVERIFY(week.setData(week.index(2, 0), QStringLiteral("5")));
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.first().at(1).toInt(), 5);
    QCOMPARE(week.index(2, 0).data().toInt(), 1);
    // A role other than the edit role is refused, and so is the invalid index below, taken from
    // row 3 of a table with one row.
    QVERIFY(!week.setData(week.index(2, 0), 5, Qt::DisplayRole));
    QVERIFY(!special.setData(special.index(3, 1), 5));
}

void TestTariffModels::models_pass_the_model_tester()
{
    FakeClock clock(QDateTime(QDate(2023, 1, 1), QTime(0, 0)));
    TModel days;
    // The tester is attached while the model is empty and checks it on each change it signals, so
    // a row change without matching begin and end calls fails here.
    QAbstractItemModelTester day_tester(&days, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (int i = 0; i < 5; ++i)
        days.add_profile();
    // Number 3 becomes 40 and the descending sort gives 40, 5, 4, 2, 1, so remove_row(1) takes
    // profile 5 away.
    days.setData(days.index(2, 0), 40);
    days.slot_click_cell(days.index(1, 4));
    days.sort(0, Qt::DescendingOrder);
    days.remove_row(1);
    days.fill_from_calendar({calendar_day(QStringLiteral("5"), {{7, 0}, {23, 1}}),
                             calendar_day(QStringLiteral("2"), {{0, 3}})});
    days.sort(0, Qt::AscendingOrder);
    QCOMPARE(column0(days), (QVector<int>{2, 5}));
    // A table has no child items, so a valid parent must give no rows and no columns.
    QCOMPARE(days.rowCount(days.index(0, 0)), 0);
    QCOMPARE(days.columnCount(days.index(0, 0)), 0);

    TModel_special special;
    QAbstractItemModelTester special_tester(&special,
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (const char *date : {"01.03", "29.02", "15.01"})
        special.append_row(days.special_day_row(QString::fromLatin1(date), 5));
    // In 2023 the invalid 29.02 sorts first, so row 0 is that day and the next call changes its
    // profile from 5 to 2. The update with profile 5 then concerns the other two rows.
    special.sort(0, Qt::AscendingOrder);
    special.replace_row(0, days.special_day_row(QStringLiteral("29.02"), 2));
    special.update_profile(days.get_row(1));
    special.remove_row(2);
    special.clear();
    QCOMPARE(special.rowCount(), 0);
}

QTEST_MAIN(TestTariffModels)
#include "test_models.moc"
