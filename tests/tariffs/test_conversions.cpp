#include "tariff_fixture.h"

#include "common/clock.h"
#include "dlms/typed_values.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTabWidget>
#include <QtTest>

namespace {

Version_Communication_Soft v(int major, int minor)
{
    return {int16_t(major), int16_t(minor)};
}

QByteArray encoded(const QVariantMap &tree)
{
    return typed_value_to_dlms(tree, false);
}

// The tree read back from its A-XDR bytes, as the link hands a decoded attribute over.
QVariantMap over_the_wire(const QVariantMap &tree)
{
    return dlms_to_typed_value(encoded(tree)).value.toMap();
}

// The schedule of the tariff file example: profile 1 with tariff 2 from 23:00 to 07:00 and 1
// from 07:00 to 23:00, one season from 1 January, a special day on 7 January.
void example_schedule(TariffViewerWgt &editor)
{
    add_day_profile(editor, two_tariffs(2, 23, 7, 1));
    add_season(editor, QDate(2024, 1, 1), 1);
    remove_placeholder(editor);
    editor.add_special_day(1, QDate(2024, 1, 7));
}

QVariantMap tree(const QString &type, const QVariant &value)
{
    return QVariantMap{{type, value}};
}

QVariantMap structure(const QVariantList &elements)
{
    return tree(QStringLiteral("structure"), elements);
}

QVariantMap array(const QVariantList &elements)
{
    return tree(QStringLiteral("array"), elements);
}

QVariantMap octets(const char *hex_text)
{
    return tree(QStringLiteral("octet-string"), QString::fromLatin1(hex_text));
}

QVariantMap day_switch(const char *start, int selector)
{
    return structure({octets(start), octets("00000A0064FF"),
                      tree(QStringLiteral("long-unsigned"), selector)});
}

// A schedule with three profiles, seasons from 1 October, 1 January and 29 February in
// date-key text order ("1001", "101", "229") and special days, 29 February among them.
void rich_schedule(TariffViewerWgt &editor)
{
    add_day_profile(editor, two_tariffs(2, 23, 7, 1));
    add_day_profile(editor, two_tariffs(3, 8, 11, 4));
    add_day_profile(editor, QVector<int>(24, 2));
    add_season(editor, QDate(2023, 10, 1), QVector<int>{1, 1, 1, 1, 1, 3, 3});
    add_season(editor, QDate(2024, 1, 1), QVector<int>{2, 2, 2, 2, 2, 2, 3});
    add_season(editor, QDate(2024, 2, 29), 1);
    remove_placeholder(editor);
    editor.add_special_day(3, QDate(2024, 1, 7));
    editor.add_special_day(2, QDate(2024, 2, 29));
    editor.add_special_day(1, QDate(2024, 12, 31));
}

// Per day profile of a day tree, its id and the start bytes of its switches in order:
// "1: 00000000 071E0000".
QStringList day_starts(const QVariantMap &tree)
{
    QStringList result;
    for (const QVariant &day : tree.value("array").toList()) {
        const QVariantList elements = day.toMap().value("structure").toList();
        QStringList starts;
        for (const QVariant &sw : elements.value(1).toMap().value("array").toList())
            starts
                << sw.toMap().value("structure").toList().value(0).toMap().value("octet-string").toString();
        result << elements.value(0).toMap().value("unsigned").toString() + ": " + starts.join(' ');
    }
    return result;
}

// The octet-string names of the structures of a tree, element `at` of each.
QStringList names(const QVariantMap &tree, int at)
{
    QStringList result;
    for (const QVariant &item : tree.value("array").toList())
        result << item.toMap().value("structure").toList().value(at).toMap().value("octet-string").toString();
    return result;
}

QVariantMap week(const char *name, const QVector<int> &days)
{
    QVariantList elements{octets(name)};
    for (int d : days)
        elements << tree("unsigned", d);
    return structure(elements);
}

QVariantMap season(const char *name, const char *start, const char *week_name)
{
    return structure({octets(name), octets(start), octets(week_name)});
}

} // namespace

class TestTariffConversions : public QObject
{
    Q_OBJECT
private slots:
    void another_makers_meter_numbers_as_the_standard();

    void example_gives_the_file_map();
    void day_forms_data();
    void day_forms();
    void selectors_data();
    void selectors();
    void day_tree_bytes();
    void week_and_season_names_of_week_id_12();
    void seasons_are_written_in_start_date_order();
    void special_day_tree_bytes();
    void reading_the_meter_forms();
    void meter_switch_points_kept_unless_edited();
    void another_makers_week_names();
    void independent_servers_calendar_goes_back_as_read();
    void kept_entries_that_do_not_fit_are_left_out_data();
    void kept_entries_that_do_not_fit_are_left_out();
    void round_trip_through_the_trees_data();
    void round_trip_through_the_trees();
    void round_trip_through_the_file_map();
    void limit_check_failures_data();
    void limit_check_failures();
    void entries_out_of_range_are_skipped();
};

void TestTariffConversions::example_gives_the_file_map()
{
    TariffViewerWgt editor;
    example_schedule(editor);
    QCOMPARE(json(file_map(editor)),
             QByteArray(R"({"days":{"0":{"1380":1,"420":0}},"seasons":{"101":0},)"
                        R"("special_days":{"107":0},"weeks":{"0":[0,0,0,0,0,0,0]}})"));
}

void TestTariffConversions::day_forms_data()
{
    QTest::addColumn<QVector<int>>("hours");
    QTest::addColumn<QByteArray>("map");
    QTest::newRow("2 from 00:00 to 07:00, then 1") << two_tariffs(2, 0, 7, 1)
                                                   << QByteArray(R"({"0":{"0":1,"420":0}})");
    QTest::newRow("2 from 23:00 to 07:00, no switch at 0")
        << two_tariffs(2, 23, 7, 1) << QByteArray(R"({"0":{"1380":1,"420":0}})");
    QTest::newRow("the same tariff all day") << QVector<int>(24, 3)
                                             << QByteArray(R"({"0":{"0":2}})");
}

void TestTariffConversions::day_forms()
{
    QFETCH(QVector<int>, hours);
    QFETCH(QByteArray, map);
    TariffViewerWgt editor;
    add_day_profile(editor, hours);
    QCOMPARE(json(editor.days_to_map(true)), map);
}

void TestTariffConversions::selectors_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<bool>("optimize");
    QTest::addColumn<int>("selector"); // what tariff 1 is written as
    QTest::newRow("7.5") << 7 << 5 << false << 0;
    QTest::newRow("7.6") << 7 << 6 << false << 1;
    QTest::newRow("8.0") << 8 << 0 << false << 1;
    QTest::newRow("6.9") << 6 << 9 << false << 0;
    QTest::newRow("7.6 with OptimizeExchange") << 7 << 6 << true << 0;
    QTest::newRow("7.5 with OptimizeExchange") << 7 << 5 << true << 0;
}

void TestTariffConversions::selectors()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(bool, optimize);
    QFETCH(int, selector);
    TariffViewerWgt editor;
    editor.set_version(v(major, minor));
    editor.set_optimize_exchange(optimize);
    add_day_profile(editor, QVector<int>(24, 1));
    QCOMPARE(editor.days_to_map(true).value("0").toMap().value("0").toInt(), 0); // file: index
    const QVariantMap written = editor.days_to_dlms();
    if (optimize) {
        // The maker's protocol gets the map section itself.
        QCOMPARE(written, editor.days_to_map(false));
        QCOMPARE(written.value("0").toMap().value("0").toInt(), selector);
        return;
    }
    const QByteArray bytes = encoded(written);
    QCOMPARE(bytes.right(3), QByteArray::fromHex("1200") + char(selector));

    // Reading the meter's selector back gives tariff 1 again.
    TariffViewerWgt reader;
    reader.set_version(v(major, minor));
    QCOMPARE(reader.days_from_dlms(over_the_wire(written)), QString());
    QCOMPARE(reader.day_model()->index(0, 1).data().toInt(), 1);
}

void TestTariffConversions::day_tree_bytes()
{
    TariffViewerWgt editor;
    editor.set_version(v(7, 5));
    add_day_profile(editor, two_tariffs(2, 23, 7, 3)); // switches 07:00 and 23:00
    add_day_profile(editor, two_tariffs(2, 0, 7, 1));  // 00:00 and 07:00
    QCOMPARE(encoded(editor.days_to_dlms()).toHex(),
             QByteArray("0102"
                        "0202" "1100" "0102"
                        "0203" "090407000000" "090600000a0064ff" "12" "0002"
                        "0203" "090417000000" "090600000a0064ff" "12" "0001"
                        "0202" "1101" "0102"
                        "0203" "090400000000" "090600000a0064ff" "12" "0001"
                        "0203" "090407000000" "090600000a0064ff" "12" "0000"));
}

void TestTariffConversions::week_and_season_names_of_week_id_12()
{
    TariffViewerWgt editor;
    add_day_profile(editor, QVector<int>(24, 1));
    add_day_profile(editor, QVector<int>(24, 2));
    for (int i = 0; i < 13; ++i)
        add_season(editor, QDate(2024, 1, 1).addDays(7 * i), i == 12 ? 2 : 1);
    remove_placeholder(editor);
    QCOMPARE(editor.season_tabs()->tabText(12), QStringLiteral("25.03"));

    const QVariantList weeks = editor.weeks_to_dlms().value("array").toList();
    QCOMPARE(weeks.size(), 13);
    // Keys in text order: "0", "1", "10", "11", "12", "2", ...
    QCOMPARE(encoded(weeks.at(4).toMap()).toHex(), QByteArray("0208" "090112" "1101110111011101110111011101"));
    QCOMPARE(encoded(weeks.at(2).toMap()).left(3).toHex(), QByteArray("020809"));
    QCOMPARE(encoded(weeks.at(2).toMap()).mid(3, 2).toHex(), QByteArray("0110"));

    const QVariantList seasons = editor.seasons_to_dlms().value("array").toList();
    const QByteArray last = encoded(seasons.at(12).toMap()); // "325", the 13th key
    QCOMPARE(last.toHex(), QByteArray("0203" "090113" "090cffff0319ffffffffffffffff" "090112"));
}

void TestTariffConversions::seasons_are_written_in_start_date_order()
{
    TariffViewerWgt editor;
    editor.append_day_profile();
    add_season(editor, QDate(2024, 1, 1), 1);
    add_season(editor, QDate(2024, 10, 1), 1);
    remove_placeholder(editor);
    QCOMPARE(editor.seasons_to_map(), (QVariantMap{{"101", 0}, {"1001", 1}}));
    // In the order of their start dates, not of the keys as texts.
    QCOMPARE(encoded(editor.seasons_to_dlms()).toHex(),
             QByteArray("0102"
                        "0203" "090101" "090cffff0101ffffffffffffffff" "090100"
                        "0203" "090102" "090cffff0a01ffffffffffffffff" "090101"));
    editor.set_optimize_exchange(true);
    QCOMPARE(editor.seasons_to_dlms(), editor.seasons_to_map());
}

void TestTariffConversions::special_day_tree_bytes()
{
    TariffViewerWgt editor;
    editor.append_day_profile();
    editor.append_day_profile();
    editor.add_special_day(2, QDate(2024, 3, 9));
    editor.add_special_day(1, QDate(2024, 5, 1));
    QCOMPARE(encoded(editor.special_days_to_dlms()).toHex(),
             QByteArray("0102"
                        "0203" "120000" "0905ffff0309ff" "1101"
                        "0203" "120001" "0905ffff0501ff" "1100"));
}

void TestTariffConversions::reading_the_meter_forms()
{
    TariffViewerWgt editor;
    editor.set_version(v(7, 5));
    // 07:30 shows from 07:00 but is kept, and so is the switch at 00:00; two switches at the
    // same time: the cell shows the last one met.
    const QVariantMap days = array({structure(
        {tree("unsigned", 0), array({day_switch("00000000", 1), day_switch("071E0000", 0),
                                     day_switch("1700FFFF", 2), day_switch("17000000", 1)})})});
    QCOMPARE(editor.days_from_dlms(over_the_wire(days)), QString());
    QCOMPARE(editor.calendar().day_items.size(), 1);
    QCOMPARE(editor.day_model()->index(0, 1 + 7).data().toInt(), 1);
    QCOMPARE(editor.days_to_map(true), (QVariantMap{{"0", QVariantMap{{"0", 1}, {"450", 0}, {"1380", 1}}}}));
    QCOMPARE(editor.day_model()->index(0, 1 + 23).data().toInt(), 2);
    QCOMPARE(editor.off_hour_days(), QStringList{"1 (07:30)"});

    // Two seasons on the same date: the last wins; week names read as decimal numbers.
    const QVariantMap weeks = array({structure({octets("12"), tree("unsigned", 0), tree("unsigned", 0),
                                                tree("unsigned", 0), tree("unsigned", 0),
                                                tree("unsigned", 0), tree("unsigned", 0),
                                                tree("unsigned", 0)})});
    const QVariantMap seasons = array({structure({octets("01"), octets("07E80A01FFFFFFFFFF800000"),
                                                  octets("05")}),
                                       structure({octets("02"), octets("FFFF0A01FFFFFFFFFFFFFFFF"),
                                                  octets("12")})});
    QCOMPARE(editor.weeks_from_dlms(over_the_wire(weeks)), QString());
    QCOMPARE(editor.seasons_from_dlms(over_the_wire(seasons)), QString());
    QCOMPARE(editor.calendar().season_items.size(), 1);
    QCOMPARE(editor.calendar().season_items.at(0).week_id, QStringLiteral("12"));
    QCOMPARE(editor.season_tabs()->tabText(0), QStringLiteral("01.10"));
    QCOMPARE(column0(*editor.week_model(0)), QVector<int>(7, 1));

    // A week name that is not decimal-digit text reads as week 0.
    const QVariantMap odd = array({structure({octets("1A"), tree("unsigned", 0), tree("unsigned", 0),
                                              tree("unsigned", 0), tree("unsigned", 0),
                                              tree("unsigned", 0), tree("unsigned", 0),
                                              tree("unsigned", 0)})});
    QCOMPARE(editor.weeks_from_dlms(odd), QString());
    QCOMPARE(editor.calendar().week_items.at(0).week_id, QStringLiteral("0"));
}

// The hourly cells cannot hold 07:30: a day profile left as read goes back with the meter's
// own points, 00:00 among them; once edited it goes from its cells where the user changed
// them and keeps the meter's points elsewhere.
void TestTariffConversions::meter_switch_points_kept_unless_edited()
{
    TariffViewerWgt editor;
    editor.set_standard_numbering(true);
    const QVariantMap days = array(
        {structure({tree("unsigned", 1), array({day_switch("00000000", 1), day_switch("071E0000", 2),
                                                day_switch("160F0000", 1)})}),
         structure({tree("unsigned", 2), array({day_switch("00000000", 2), day_switch("02043000", 1)})})});
    QCOMPARE(editor.days_from_dlms(over_the_wire(days)), QString());
    QCOMPARE(editor.off_hour_days(), (QStringList{"1 (07:30, 22:15)", "2 (02:04:48)"}));
    TModel *model = editor.day_model();
    QCOMPARE(model->index(0, 1 + 7).data().toInt(), 2);
    QCOMPARE(model->index(0, 1 + 22).data().toInt(), 1);

    const QStringList as_read{"1: 00000000 071E0000 160F0000", "2: 00000000 02043000"};
    QCOMPARE(day_starts(editor.days_to_dlms()), as_read);
    // The file holds minutes: 02:04:48 is the one point it moves.
    QCOMPARE(editor.days_to_map(true), (QVariantMap{{"0", QVariantMap{{"0", 0}, {"450", 1}, {"1335", 0}}},
                                                    {"1", QVariantMap{{"0", 1}, {"124", 0}}}}));
    QCOMPARE(editor.switches_moved_to_minutes(), QStringList{"2 (02:04:48 → 02:04)"});

    // Hour 12 of profile 1 stepped to tariff 3: 07:30 and 22:15 stay as they were.
    model->slot_click_cell(model->index(0, 1 + 12));
    QCOMPARE(day_starts(editor.days_to_dlms()),
             (QStringList{"1: 00000000 071E0000 0C000000 0D000000 160F0000", as_read.at(1)}));
    // Hour 7 stepped too: the switch into it is the user's, on the hour.
    model->slot_click_cell(model->index(0, 1 + 7));
    QCOMPARE(day_starts(editor.days_to_dlms()).value(0),
             QStringLiteral("1: 00000000 07000000 08000000 0C000000 0D000000 160F0000"));
    for (int i = 0; i < 3; ++i)
        model->slot_click_cell(model->index(0, 1 + 7));
    // Stepped on round to tariff 2 again: the profile is as read.
    for (int i = 0; i < 3; ++i)
        model->slot_click_cell(model->index(0, 1 + 12));
    QCOMPARE(day_starts(editor.days_to_dlms()), as_read);

    // Loaded from the file form, the minutes come back and go to the meter as they were.
    TariffViewerWgt reopened;
    reopened.set_standard_numbering(true);
    QCOMPARE(load_map(reopened, QVariantMap{{"days", editor.days_to_map(true)}}), QString());
    QCOMPARE(day_starts(reopened.days_to_dlms()),
             (QStringList{"1: 00000000 071E0000 160F0000", "2: 00000000 02040000"}));
}

// Another maker names its seasons and weeks by text: they are shown under the editor's
// numbers and written back under their own names; what cannot be shown is named.
void TestTariffConversions::another_makers_week_names()
{
    TariffViewerWgt editor;
    editor.set_standard_numbering(true);
    const QVariantMap days = array(
        {structure({tree("unsigned", 1), array({day_switch("00000000", 1), day_switch("07000000", 2)})}),
         structure({tree("unsigned", 2), array({day_switch("00000000", 1)})})});
    const QVariantMap weeks
        = array({week("5731", {1, 1, 1, 1, 1, 2, 2}), week("5732", {1, 1, 1, 1, 1, 1, 2})});
    const QVariantMap seasons = array({season("57696E746572", "FFFF0101FFFFFFFFFF800000", "5731"),
                                       season("53756D6D6572", "FFFF0401FFFFFFFFFF800000", "5732")});
    QCOMPARE(editor.days_from_dlms(over_the_wire(days)), QString());
    QCOMPARE(editor.weeks_from_dlms(over_the_wire(weeks)), QString());
    QCOMPARE(editor.seasons_from_dlms(over_the_wire(seasons)), QString());
    QCOMPARE(editor.season_tabs()->count(), 2);
    QCOMPARE(editor.season_tabs()->tabText(0), QStringLiteral("01.01"));
    QCOMPARE(editor.season_tabs()->tabText(1), QStringLiteral("01.04"));
    QCOMPARE(column0(*editor.week_model(0)), (QVector<int>{1, 1, 1, 1, 1, 2, 2}));
    QCOMPARE(column0(*editor.week_model(1)), (QVector<int>{1, 1, 1, 1, 1, 1, 2}));
    QCOMPARE(editor.unshown_parts(), QStringList());
    QCOMPARE(names(editor.weeks_to_dlms(), 0), (QStringList{"5731", "5732"}));
    const QVariantMap written = editor.seasons_to_dlms();
    QCOMPARE(names(written, 0), (QStringList{"57696E746572", "53756D6D6572"}));
    QCOMPARE(names(written, 2), (QStringList{"5731", "5732"}));

    // A season the user adds gets a name no season of the meter uses.
    add_season(editor, QDate(2024, 10, 1), 2);
    QCOMPARE(names(editor.weeks_to_dlms(), 0), (QStringList{"5731", "5732", "02"}));

    // A season naming a week the meter does not hold; a week no season uses.
    TariffViewerWgt passive;
    passive.set_standard_numbering(true);
    QCOMPARE(passive.days_from_dlms(over_the_wire(days)), QString());
    QCOMPARE(passive.weeks_from_dlms(over_the_wire(array({week("5731", QVector<int>(7, 1))}))), QString());
    QCOMPARE(passive.seasons_from_dlms(
                 over_the_wire(array({season("53756D6D6572", "FFFF0401FFFFFFFFFF800000", "01")}))),
             QString());
    QCOMPARE(passive.unshown_parts(),
             (QStringList{"сезон 01.04: недельного профиля «01» нет в ПУ",
                          "недельный профиль «W1» не относится ни к одному сезону"}));
}

void TestTariffConversions::round_trip_through_the_trees_data()
{
    QTest::addColumn<int>("minor");
    QTest::newRow("7.5") << 5;
    QTest::newRow("7.6") << 6;
}

void TestTariffConversions::round_trip_through_the_trees()
{
    QFETCH(int, minor);
    FakeClock clock(QDateTime(QDate(2024, 6, 1), QTime(9, 0))); // 29.02 sorts as a date
    TariffViewerWgt editor;
    editor.set_version(v(7, minor));
    rich_schedule(editor);

    TariffViewerWgt reader;
    reader.set_version(v(7, minor));
    QCOMPARE(reader.weeks_from_dlms(over_the_wire(editor.weeks_to_dlms())), QString());
    QCOMPARE(reader.seasons_from_dlms(over_the_wire(editor.seasons_to_dlms())), QString());
    QCOMPARE(reader.days_from_dlms(over_the_wire(editor.days_to_dlms())), QString());
    QCOMPARE(reader.special_days_from_dlms(over_the_wire(editor.special_days_to_dlms())), QString());

    QCOMPARE(json(file_map(reader)), json(file_map(editor)));
    QCOMPARE(reader.season_tabs()->count(), 3);
    for (int tab = 0; tab < 3; ++tab) {
        QCOMPARE(reader.season_tabs()->tabText(tab), editor.season_tabs()->tabText(tab));
        QCOMPARE(column0(*reader.week_model(tab)), column0(*editor.week_model(tab)));
        QCOMPARE(reader.week_model(tab)->index(5, 9).data().toInt(),
                 editor.week_model(tab)->index(5, 9).data().toInt());
    }
    QCOMPARE(reader.special_day_model()->date_at(1), QStringLiteral("29.02"));
    QCOMPARE(reader.special_day_model()->index(1, 2 + 9).data().toInt(), 3);
}

void TestTariffConversions::round_trip_through_the_file_map()
{
    TariffViewerWgt editor;
    rich_schedule(editor);
    const QVariantMap map = file_map(editor);
    TariffViewerWgt reader;
    QCOMPARE(load_map(reader, map), QString());
    QCOMPARE(json(file_map(reader)), json(map));
    QCOMPARE(reader.season_tabs()->tabText(2), QStringLiteral("29.02"));
    QCOMPARE(column0(*reader.day_model()), (QVector<int>{1, 2, 3}));
}

void TestTariffConversions::limit_check_failures_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QVariant>("content");
    QTest::addColumn<QString>("error");
    const QVariantList week{0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("day id 64") << "days" << QVariant(QVariantMap{{"64", QVariantMap{{"0", 0}}}})
                               << "Номер суточного профиля вне диапазона 0..63: 64";
    QTest::newRow("negative day id") << "days" << QVariant(QVariantMap{{"-1", QVariantMap{{"0", 0}}}})
                                     << "Номер суточного профиля вне диапазона 0..63: -1";
    // A day with no switch has no tariff at all: the editor would invent one.
    QTest::newRow("day without switches") << "days" << QVariant(QVariantMap{{"3", QVariantMap()}})
                                          << "Суточный профиль 3 не содержит ни одного переключения тарифа";
    QTest::newRow("tariff index 4") << "days" << QVariant(QVariantMap{{"0", QVariantMap{{"0", 4}}}})
                                    << "Индекс тарифа вне диапазона 0..3: 4";
    QTest::newRow("minute 1440") << "days" << QVariant(QVariantMap{{"0", QVariantMap{{"1440", 0}}}})
                                 << "Время переключения тарифа вне диапазона 0..1439 минут: 1440";
    QTest::newRow("week id 64") << "weeks" << QVariant(QVariantMap{{"64", week}})
                                << "Номер недельного профиля вне диапазона 0..63: 64";
    QTest::newRow("day id 64 in a week")
        << "weeks" << QVariant(QVariantMap{{"0", QVariantList{0, 0, 64, 0, 0, 0, 0}}})
        << "Номер суточного профиля вне диапазона 0..63: 64";
    QTest::newRow("six day ids") << "weeks" << QVariant(QVariantMap{{"3", QVariantList{0, 0, 0, 0, 0, 0}}})
                                 << "Недельный профиль 3 должен содержать семь суточных профилей";
    QTest::newRow("eight day ids")
        << "weeks" << QVariant(QVariantMap{{"3", QVariantList{0, 0, 0, 0, 0, 0, 0, 0}}})
        << "Недельный профиль 3 должен содержать семь суточных профилей";
    QTest::newRow("30 February") << "seasons" << QVariant(QVariantMap{{"230", 0}})
                                 << "Недопустимая дата в тарифном расписании: 230";
    QTest::newRow("month 13") << "special_days" << QVariant(QVariantMap{{"1301", 0}})
                              << "Недопустимая дата в тарифном расписании: 1301";
    QTest::newRow("special day naming day id 64")
        << "special_days" << QVariant(QVariantMap{{"301", 64}})
        << "Номер суточного профиля вне диапазона 0..63: 64";
    QTest::newRow("season naming week id 64") << "seasons" << QVariant(QVariantMap{{"101", 64}})
                                              << "Номер недельного профиля вне диапазона 0..63: 64";
    QVariantMap many;
    for (int d = 0; d < 65; ++d) {
        const QDate date = QDate(2024, 1, 1).addDays(d);
        many.insert(QString::number(date.month() * 100 + date.day()), 0);
    }
    QTest::newRow("65 seasons") << "seasons" << QVariant(many)
                                << "Сезонов в тарифном расписании больше 64: 65";
    QTest::newRow("a fractional number") << "special_days" << QVariant(QVariantMap{{"301", 1.5}})
                                         << "Номер суточного профиля вне диапазона 0..63: 1.5";
}

void TestTariffConversions::limit_check_failures()
{
    QFETCH(QString, section);
    QFETCH(QVariant, content);
    QFETCH(QString, error);
    TariffViewerWgt editor;
    rich_schedule(editor);
    QCOMPARE(load_map(editor, file_map(editor)), QString()); // the record holds the schedule
    const QByteArray before = json(file_map(editor));
    const QStringList tabs_before{editor.season_tabs()->tabText(0), editor.season_tabs()->tabText(2)};

    const QVariantMap bad{{section, content}};
    QString result;
    if (section == "days")
        result = editor.days_from_map(bad);
    else if (section == "weeks")
        result = editor.weeks_from_map(bad);
    else if (section == "seasons")
        result = editor.seasons_from_map(bad);
    else
        result = editor.special_days_from_map(bad);
    QCOMPARE(result, error);
    QCOMPARE(check_calendar_map(bad), error);
    QCOMPARE(json(file_map(editor)), before);
    QCOMPARE((QStringList{editor.season_tabs()->tabText(0), editor.season_tabs()->tabText(2)}),
             tabs_before);
    // The refused part of the record is emptied; the others stay.
    const TariffCalendarData &record = editor.calendar();
    QCOMPARE(record.day_count() == 0, section == "days");
    QCOMPARE(record.week_count() == 0, section == "weeks");
    QCOMPARE(record.season_count() == 0, section == "seasons");
    QCOMPARE(record.special_day_count() == 0, section == "special_days");
}

void TestTariffConversions::entries_out_of_range_are_skipped()
{
    TariffViewerWgt editor;
    rich_schedule(editor);
    const QByteArray before = json(file_map(editor));
    // Day id 64 from the meter would go back out as id 0 in a tariff packet: refused.
    const QVariantMap day64 = array({structure({tree("unsigned", 64), array({day_switch("00000000", 0)})})});
    QCOMPARE(editor.days_from_dlms(day64), QStringLiteral("Номер суточного профиля вне диапазона 0..63: 64"));
    const QVariantMap week64 = array({structure({octets("64"), tree("unsigned", 0), tree("unsigned", 0),
                                                 tree("unsigned", 0), tree("unsigned", 0),
                                                 tree("unsigned", 0), tree("unsigned", 0),
                                                 tree("unsigned", 0)})});
    QCOMPARE(editor.weeks_from_dlms(week64), QStringLiteral("Номер недельного профиля вне диапазона 0..63: 64"));
    QCOMPARE(json(file_map(editor)), before);

    // Hours beyond 23 and dates that are no day of a leap year are skipped, not refused:
    // no hour -1 reaches a table, no month 0 goes back to the meter.
    TariffViewerWgt reader;
    const QVariantMap days = array({structure({tree("unsigned", 0), array({day_switch("FF000000", 3),
                                                                           day_switch("18000000", 3),
                                                                           day_switch("06000000", 1)})})});
    QCOMPARE(reader.days_from_dlms(days), QString());
    // The one switch left is kept where the meter has it.
    QCOMPARE(reader.days_to_map(true), (QVariantMap{{"0", QVariantMap{{"360", 1}}}}));
    const QVariantMap special = array({structure({tree("long-unsigned", 0), octets("FFFF0000FF"), tree("unsigned", 0)}),
                                       structure({tree("long-unsigned", 1), octets("FFFF021DFF"), tree("unsigned", 0)}),
                                       structure({tree("long-unsigned", 2), octets("FFFFFFFFFF"), tree("unsigned", 0)}),
                                       structure({tree("long-unsigned", 3), octets("FFFF"), tree("unsigned", 0)})});
    QCOMPARE(reader.special_days_from_dlms(special), QString());
    QCOMPARE(reader.special_days_to_map(), (QVariantMap{{"229", 0}}));
    const QVariantMap seasons = array({structure({octets("01"), octets("FFFF0D01FFFFFFFFFFFFFFFF"), octets("00")}),
                                       structure({octets("02"), octets("FFFF021DFFFFFFFFFFFFFFFF"), octets("00")})});
    QCOMPARE(reader.seasons_from_dlms(seasons), QString());
    QCOMPARE(reader.seasons_to_map(), (QVariantMap{{"229", 0}}));
}

// Another maker's meter: selector 1 is tariff 1 and day ids are shown as sent, whatever the
// version; written back, the meter gets the same numbers.
void TestTariffConversions::another_makers_meter_numbers_as_the_standard()
{
    const QVariantMap days = array({structure({tree("unsigned", 1), array({day_switch("00000000", 2),
                                                                           day_switch("07000000", 1)})}),
                                    structure({tree("unsigned", 2), array({day_switch("00000000", 2)})})});
    // Week names are the editor's own numbers from 0, for every meter.
    const QVariantMap weeks = array({structure({octets("00"), tree("unsigned", 1), tree("unsigned", 1),
                                                tree("unsigned", 1), tree("unsigned", 1), tree("unsigned", 1),
                                                tree("unsigned", 2), tree("unsigned", 2)})});
    const QVariantMap seasons = array({structure({octets("01"), octets("FFFF0101FFFFFFFFFF800000"), octets("00")})});
    const QVariantMap special = array({structure({tree("long-unsigned", 0), octets("FFFF0101FF"), tree("unsigned", 2)})});
    for (const Version_Communication_Soft version : {v(0, 0), v(7, 5), v(7, 9)}) {
        TariffViewerWgt reader;
        reader.set_version(version);
        reader.set_standard_numbering(true);
        QCOMPARE(reader.weeks_from_dlms(over_the_wire(weeks)), QString());
        QCOMPARE(reader.seasons_from_dlms(over_the_wire(seasons)), QString());
        QCOMPARE(reader.days_from_dlms(over_the_wire(days)), QString());
        QCOMPARE(reader.special_days_from_dlms(over_the_wire(special)), QString());
        TModel *day_model = reader.day_model();
        QCOMPARE(day_model->index(0, 0).data().toInt(), 1); // day id 1 is profile 1
        QCOMPARE(day_model->index(0, 1).data().toInt(), 2); // 00:00 selector 2
        QCOMPARE(day_model->index(0, 1 + 7).data().toInt(), 1); // 07:00 selector 1 is tariff 1
        QCOMPARE(day_model->index(1, 0).data().toInt(), 2);
        QCOMPARE(column0(*reader.week_model(0)), (QVector<int>{1, 1, 1, 1, 1, 2, 2}));
        QCOMPARE(reader.special_day_model()->index(0, 1).data().toInt(), 2);

        QCOMPARE(encoded(reader.days_to_dlms()), encoded(days));
        QCOMPARE(encoded(reader.weeks_to_dlms()), encoded(weeks));
        QCOMPARE(encoded(reader.special_days_to_dlms()), encoded(special));
    }
}

// An independent server's calendar: its season names its week by an empty octet string that
// no week profile has, its start holds a time of day, its day switches off the hour to the
// clock's script. Shown with a week to fill, written back byte for byte as read, and so again
// through the file form; what the user changes takes the meter's script and the season's name.
void TestTariffConversions::independent_servers_calendar_goes_back_as_read()
{
    const auto clock_switch = [](const char *start, int selector) {
        return structure({octets(start), octets("0000010000FF"), tree("long-unsigned", selector)});
    };
    const QVariantMap days = array({structure({tree("unsigned", 1), array({clock_switch("071E1E00", 1)})})});
    const QVariantMap weeks = array({week("54756573646179", QVector<int>(7, 1))});
    const QVariantMap seasons = array({season("57696E7465722074696D65", "FFFF0A1E07000000FFFFFF00", "")});
    TariffViewerWgt editor;
    editor.set_standard_numbering(true);
    QCOMPARE(editor.days_from_dlms(over_the_wire(days)), QString());
    QCOMPARE(editor.weeks_from_dlms(over_the_wire(weeks)), QString());
    QCOMPARE(editor.seasons_from_dlms(over_the_wire(seasons)), QString());
    QCOMPARE(editor.unshown_parts(),
             (QStringList{"сезон 30.10: недельного профиля «» нет в ПУ",
                          "недельный профиль «Tuesday» не относится ни к одному сезону"}));
    TModel_s &shown_week = *editor.week_model(0);
    QCOMPARE(shown_week.rowCount(), 7);
    QCOMPARE(shown_week.index(3, 0).data(), QVariant());

    const auto same_trees = [&](const TariffViewerWgt &e) {
        return encoded(e.days_to_dlms()) == encoded(days) && encoded(e.weeks_to_dlms()) == encoded(weeks)
               && encoded(e.seasons_to_dlms()) == encoded(seasons);
    };
    QVERIFY(same_trees(editor));
    TariffViewerWgt reopened;
    reopened.set_standard_numbering(true);
    QCOMPARE(load_map(reopened, file_map(editor)), QString());
    QVERIFY(same_trees(reopened));
    QCOMPARE(json(file_map(reopened)), json(file_map(editor)));

    // Hour 10 stepped to tariff 2: 07:30:30 stays, the new switches name the clock's script.
    TModel *model = editor.day_model();
    model->slot_click_cell(model->index(0, 1 + 10));
    QCOMPARE(encoded(editor.days_to_dlms()),
             encoded(array({structure(
                 {tree("unsigned", 1), array({clock_switch("071E1E00", 1), clock_switch("0A000000", 2),
                                              clock_switch("0B000000", 1)})})})));
    // Profile 1 on every day of the season: its week goes under the name the season names,
    // after the meter's own week; the season stays as it was.
    for (int day = 0; day < 7; ++day)
        QVERIFY(shown_week.setData(shown_week.index(day, 0), 1, Qt::EditRole));
    QCOMPARE(column0(shown_week), QVector<int>(7, 1));
    QCOMPARE(encoded(editor.weeks_to_dlms()),
             encoded(array({week("54756573646179", QVector<int>(7, 1)), week("", QVector<int>(7, 1))})));
    QCOMPARE(encoded(editor.seasons_to_dlms()), encoded(seasons));

    // The maker's meters take whole calendars: the season without its week is refused by name.
    TariffViewerWgt maker;
    QCOMPARE(load_map(maker, file_map(reopened)), QString());
    try {
        maker.weeks_to_dlms();
        QFAIL("a season without its week went to the maker's meter");
    } catch (const std::length_error &e) {
        QVERIFY2(QString::fromStdString(e.what()).startsWith(
                     "Ошибка в недельном профиле сезона 30.10: у сезона нет "
                     "недельного профиля."),
                 e.what());
    }
}

// What a file keeps of another maker's meter beside the four sections, where an entry does
// not fit: the file loads as without it, and the meter gets what it would get without it.
void TestTariffConversions::kept_entries_that_do_not_fit_are_left_out_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QVariantMap>("entries");
    QTest::newRow("a switch time of another minute")
        << "day_switch_times" << QVariantMap{{"0", QVariantMap{{"420", "071F0000"}}}};
    QTest::newRow("a switch time of 60 seconds")
        << "day_switch_times" << QVariantMap{{"0", QVariantMap{{"420", "07003C00"}}}};
    QTest::newRow("a season name not in hexadecimal") << "season_names" << QVariantMap{{"401", "4X"}};
    QTest::newRow("a season name as a number") << "season_names" << QVariantMap{{"401", 12}};
    QTest::newRow("a season start of another date")
        << "season_starts" << QVariantMap{{"101", "FFFF0201FFFFFFFFFFFFFFFF"}};
    QTest::newRow("a week name of odd digits") << "week_names" << QVariantMap{{"1", "434"}};
}

void TestTariffConversions::kept_entries_that_do_not_fit_are_left_out()
{
    QFETCH(QString, section);
    QFETCH(QVariantMap, entries);
    const QVariantMap plain = QJsonDocument::fromJson(R"({"days": {"0": {"0": 0, "420": 1}},
        "seasons": {"101": 0, "401": 1}, "weeks": {"0": [0, 0, 0, 0, 0, 0, 0], "1": [0, 0, 0, 0, 0, 0, 0]},
        "season_names": {"101": "41", "401": "44"}, "week_names": {"0": "42", "1": "43"}})")
                                  .object()
                                  .toVariantMap();
    // The entries in place of the plain file's; without them, the plain file lacks those keys.
    QVariantMap kept = plain.value(section).toMap(), left = kept;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        kept.insert(it.key(), it.value());
        left.remove(it.key());
    }
    QVariantMap map = plain, without = plain;
    map.insert(section, kept);
    without.insert(section, left);
    TariffViewerWgt with_them, plain_editor;
    for (TariffViewerWgt *editor : {&with_them, &plain_editor})
        editor->set_standard_numbering(true);
    QCOMPARE(load_map(with_them, map), QString());
    QCOMPARE(load_map(plain_editor, without), QString());
    QCOMPARE(json(file_map(with_them)), json(file_map(plain_editor)));
    QCOMPARE(encoded(with_them.days_to_dlms()), encoded(plain_editor.days_to_dlms()));
    QCOMPARE(encoded(with_them.weeks_to_dlms()), encoded(plain_editor.weeks_to_dlms()));
    QCOMPARE(encoded(with_them.seasons_to_dlms()), encoded(plain_editor.seasons_to_dlms()));
}

QTEST_MAIN(TestTariffConversions)
#include "test_conversions.moc"
