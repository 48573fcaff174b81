// The profile page against the scripted link: routes, request kinds and data maps of each
// period, the maker's archive route, missing answers, errors, stop, disconnect and progress.

#include "tests/profiles/page_rig.h"

#include "profiles/tmodel_log.h"
#include "profiles/tmodel_pdu_recieve.h"

#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <ctime>

using namespace page_rig;

namespace {

// Drives the profile page through reads and checks what it sends and what it then shows. A test
// sets a meter and a period on its Rig, scripts the answers and starts a read, then compares the
// requests sent, the rows, the progress and the boxes. Two routes run through the cases: numbered
// DLMS requests that fill the table of pdu_model(), and tunnel commands that fill the table of
// log_model(). Answers must be scripted before the read starts, and a rule for one request goes in
// after the general script so that it takes over from it.
const uint day0 = QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
// Records are placed at day0 plus whole hours or days. As day0 is midnight UTC, the expected date
// texts can be written out as literals: day0 + 13 * H shows as 01.03.2024 13:00:00.
constexpr uint H = 3600;

// Collects the time column of either model as shown, top row first, so one comparison checks the
// row count, the order and the date format together. Column 3 follows the meter, profile and index
// columns.
QStringList shown_times(const QAbstractItemModel *model)
{
    QStringList t;
    for (int r = 0; r < model->rowCount(); ++r)
        t << model->index(r, 3).data().toString();
    return t;
}

// Changes the zone of the whole process, so a caller has to put the old one back before later
// tests run.
void set_time_zone(const char *zone)
{
    qputenv("TZ", zone);
    // Setting the variable alone is not enough: the C library keeps the zone it parsed last until
    // tzset() reads TZ again.
    tzset();
}

} // namespace

// Qt Test runs the private slots in order of declaration and calls a test once for each row of the
// slot with the same name plus "_data". The tests build their own Rig, so no page state passes
// from one row or test to the next.
class TestWidgetLog : public QObject
{
    Q_OBJECT

private slots:
    void route_by_version_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<bool>("dlms");
        // The cases sit on both sides of each limit. DLMS profiles start at 5.8 within major 5 and
        // at 6.2 within major 6, so 6.0 and 6.1 are without them although 5.9 has them; a plain
        // "at least 5.8" comparison would get those two wrong.
        const QList<std::tuple<int, int, bool>> cases{
            {4, 9, false}, {5, 7, false}, {5, 8, true}, {5, 9, true}, {6, 0, false},
            {6, 1, false}, {6, 2, true},  {7, 0, true}, {7, 8, true}, {0, 0, false}};
        for (const auto &c : cases)
            QTest::addRow("%d.%d", std::get<0>(c), std::get<1>(c))
                << std::get<0>(c) << std::get<1>(c) << std::get<2>(c);
    }
    void route_by_version()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(bool, dlms);
        // Checks the version rule by itself first, so a failure here is told apart from a page
        // that picks the wrong table for a right answer.
        QCOMPARE(widget_log::is_spodes_profiles_supported({int16_t(major), int16_t(minor)}), dlms);
        // The maker's meters below the DLMS profiles show the archive table; others never do.
        for (bool maker : {true, false}) {
            // A new Rig for each maker setting, so the second choice cannot lean on the table the
            // first one left in place.
            Rig rig;
            rig.meter(maker, major, minor);
            rig.choose(14);
            const bool archive = maker && !dlms;
            // Compares addresses: the view must hold that very model object. The cast gives both
            // branches of the conditional the common base type, since the two models are different
            // classes.
            QCOMPARE(rig.page.table_view()->model(),
                     archive ? static_cast<QAbstractItemModel *>(rig.page.log_model())
                             : rig.page.pdu_model());
        }
    }

    void dlms_requests_data()
    {
        QTest::addColumn<bool>("maker");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<uint>("kind");
        QTest::addColumn<int>("count"); // -1 all data, -2 range, else the entry count
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<int>("rows");

        // A text such as "172 5+1" is the request number, the first entry and the entry count. The
        // maker's meters are asked for one entry at a time, and reading all goes from the highest
        // position down, so five entries give 5, 4, 3, 2, 1.
        const QStringList maker_all{"174", "170", "172 5+1", "172 4+1", "172 3+1", "172 2+1", "172 1+1"};
        QTest::newRow("maker 5.9, all") << true << 5 << 9 << 15u << -1 << maker_all << 5;
        QTest::newRow("maker 6.2, all") << true << 6 << 2 << 15u << -1 << maker_all << 5;
        // A range read does not ask how many entries are in use: request 170 is absent and the one
        // range request follows the captured objects. The scripted range holds 3 of the 5 entries.
        QTest::newRow("maker 6.2, range")
            << true << 6 << 2 << 15u << -2 << QStringList{"174", "173 range"} << 3;
        // With a count the order turns round: positions 1 and 2 are read upwards, not the two
        // highest downwards.
        QTest::newRow("maker 5.9, count 2")
            << true << 5 << 9 << 15u << 2 << QStringList{"174", "170", "172 1+1", "172 2+1"} << 2;
        // A count above the entries in use is cut to them: 9 asked of 5 gives five requests, and
        // position 6 is never asked for.
        QTest::newRow("maker 6.2, count 9")
            << true << 6 << 2 << 15u << 9
            << QStringList{"174", "170", "172 1+1", "172 2+1", "172 3+1", "172 4+1", "172 5+1"} << 5;
        // The same sequence as for the load profile with the daily profile's own request numbers,
        // which shows that the numbers follow the chosen period.
        QTest::newRow("maker 6.2, daily, all")
            << true << 6 << 2 << 14u << -1
            << QStringList{"186", "182", "184 5+1", "184 4+1", "184 3+1", "184 2+1", "184 1+1"} << 5;
        QTest::newRow("maker 5.9, billing, range")
            << true << 5 << 9 << 13u << -2 << QStringList{"180", "179 range"} << 3;
        // Another maker's meter: one request for every wanted entry, at any version.
        QTest::newRow("other 6.1, all")
            << false << 6 << 1 << 15u << -1 << QStringList{"174", "188 1.0.1.8.0.255", "170", "172 1+5"} << 5;
        // The wanted entries are the last ones: with 5 in use and 2 wanted the first is 5 - 2 + 1
        // = 4, hence "4+2". The scaler request 188 comes between the captured objects and the
        // entry count.
        QTest::newRow("other 6.1, count 2")
            << false << 6 << 1 << 15u << 2 << QStringList{"174", "188 1.0.1.8.0.255", "170", "172 4+2"} << 2;
        QTest::newRow("other 7.8, count 5")
            << false << 7 << 8 << 15u << 5 << QStringList{"174", "188 1.0.1.8.0.255", "170", "172 1+5"} << 5;
        // Zero is taken as no limit, not as an empty read, so the request covers entries 1 to 5.
        QTest::newRow("other, count 0 reads all")
            << false << 6 << 1 << 15u << 0 << QStringList{"174", "188 1.0.1.8.0.255", "170", "172 1+5"} << 5;
        // Without the limit the first entry would be 5 - 9 + 1 = -3; a count above the entries in
        // use reads from entry 1 instead.
        QTest::newRow("other, count 9 reads all")
            << false << 6 << 1 << 15u << 9 << QStringList{"174", "188 1.0.1.8.0.255", "170", "172 1+5"} << 5;
        QTest::newRow("other 6.1, range")
            << false << 6 << 1 << 15u << -2 << QStringList{"174", "188 1.0.1.8.0.255", "173 range"} << 3;
        // Version 4.0 is below the limits of route_by_version, yet this meter is read by DLMS
        // requests: the version decides only for the maker's meters.
        QTest::newRow("other 4.0, daily")
            << false << 4 << 0 << 14u << -1 << QStringList{"186", "188 1.0.1.8.0.255", "182", "184 1+5"} << 5;
    }
    void dlms_requests()
    {
        QFETCH(bool, maker);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(uint, kind);
        QFETCH(int, count);
        QFETCH(QStringList, requests);
        QFETCH(int, rows);

        Rig rig;
        rig.meter(maker, major, minor);
        rig.choose(kind);
        // The values -2 and -1 stand for choices of the radio buttons, and 0 is a real count, so
        // the test for a count has to be "at least 0". With -1 nothing is set and the page stays
        // on all data.
        if (count == -2)
            rig.range();
        else if (count >= 0)
            rig.count(count);
        rig.script_profile(kind, 5);
        // Everything below looks at the state after the read has ended: full progress, the page
        // usable again and no box shown.
        QVERIFY(rig.read());
        QCOMPARE(rig.sent(), requests);
        QCOMPARE(rig.page.pdu_model()->rowCount(), rows);
        QCOMPARE(rig.page.table_view()->model(), rig.page.pdu_model());
        QCOMPARE(rig.page.pdu_model()->columnCount(), 5); // meter, profile, index and the two captured
        QCOMPARE(rig.last_progress(), 100);
        QCOMPARE(rig.disable.last(), (QVariantList{false, 5}));
        QVERIFY(!rig.page.is_reading());
        QVERIFY(rig.combo()->isEnabled());
        QVERIFY(rig.prompt.shown.isEmpty());

        // Every request a read with method 0; the maps hold ints, the range unsigned seconds.
        for (const ScriptedLink::Request &r : rig.link.requests()) {
            QVERIFY(!r.tunnel);
            QCOMPARE(r.type, REQUEST_READ);
            QCOMPARE(r.method_index, 0);
            const QVariantMap m = r.data.toMap();
            // The size check goes with the key checks so that a further key in the map fails too.
            // The user types are compared because a QVariant would convert an int to unsigned
            // without a word, and toInt() would hide the difference.
            if (m.contains("from_row_index")) {
                QCOMPARE(m.size(), 2);
                QCOMPARE(m.value("from_row_index").userType(), int(QMetaType::Int));
                QCOMPARE(m.value("count_rows").userType(), int(QMetaType::Int));
            } else if (m.contains("from")) {
                QCOMPARE(m.size(), 2);
                QCOMPARE(m.value("from").userType(), int(QMetaType::UInt));
                QCOMPARE(m.value("to").userType(), int(QMetaType::UInt));
            } else {
                // Requests without an entry or range selection carry no data. A null and an empty
                // QByteArray compare equal, so either passes.
                QCOMPARE(r.data.toByteArray(), QByteArray());
            }
        }
    }

    void no_entries_in_use_data()
    {
        QTest::addColumn<uint>("kind");
        QTest::newRow("billing") << 13u;
        QTest::newRow("daily") << 14u;
        QTest::newRow("load profile") << 15u;
    }
    // The meter answers properly but reports 0 entries. That is shown as information, not as an
    // error, and the progress still ends at 100.
    void no_entries_in_use()
    {
        QFETCH(uint, kind);
        Rig rig;
        rig.meter(true, 6, 2);
        rig.choose(kind);
        rig.script_profile(kind, 0);
        QVERIFY(rig.read());
        QCOMPARE(rig.prompt.shown.size(), 1);
        QCOMPARE(rig.prompt.shown[0].title, QStringLiteral("Информация"));
        QCOMPARE(rig.prompt.shown[0].text, QStringLiteral("Нет данных для выбранного профиля нагрузки"));
        QCOMPARE(rig.last_progress(), 100);
        // The captured objects and the entry count, nothing more: with 0 entries no record request
        // may go out.
        QCOMPARE(rig.link.requests().size(), 2);
    }

    // A time range with no entries is said alike on both routes; on the archive route the
    // archive had records, none in the range.
    void empty_range_data()
    {
        QTest::addColumn<bool>("archive");
        QTest::newRow("DLMS") << false;
        QTest::newRow("archive") << true;
    }
    void empty_range()
    {
        QFETCH(bool, archive);
        Rig rig;
        if (archive) {
            // Three billing records dated 1 to 3 March 2024. They are really read on this route
            // and then fall outside the range set below.
            rig.maker_archive(13, archive_info(13, 100, 3, 0),
                              [](int i) { return archive_record(i, day0 + uint(i) * 86400u, {}); });
        } else {
            rig.meter(true, 6, 2);
            rig.choose(13);
            // The last argument sets how many entries the scripted range answer holds, here none,
            // while the profile itself still has 5.
            rig.script_profile(13, 5, 0);
        }
        rig.range();
        auto *from = rig.page.findChild<QDateTimeEdit *>("date_time_from");
        auto *to = rig.page.findChild<QDateTimeEdit *>("date_time_to");
        // January 2023 lies more than a year before the earliest scripted record, so no zone
        // offset can bring a record into the range.
        from->setDateTime(QDateTime(QDate(2023, 1, 1), QTime(0, 0)));
        to->setDateTime(QDateTime(QDate(2023, 2, 1), QTime(0, 0)));
        QVERIFY(rig.read());
        QCOMPARE(rig.prompt.messages(), QStringList{"Нет данных для выбранного типа данных"});
        QCOMPARE(rig.page.table_view()->model()->rowCount(), 0);
        QCOMPARE(rig.last_progress(), 100);
        QVERIFY(rig.combo()->isEnabled());
    }

    // Walks through the controls in one go, so the steps depend on each other: the fallback after
    // choosing 13 is checked only because the count was selected under 15 just before.
    void combo_and_radio_rules()
    {
        Rig rig;
        QRadioButton *all = rig.radio("radio_all_data");
        QRadioButton *count = rig.radio("radio_count");
        QVERIFY(all->isChecked());
        QVERIFY(!count->isEnabled());
        QCOMPARE(rig.combo()->count(), 3);
        QCOMPARE(rig.combo()->itemText(0), QStringLiteral("Ежемесячный/Расчетный период"));
        QCOMPARE(rig.combo()->itemData(1).toUInt(), 14u);
        rig.choose(15);
        // Reading by count is offered for the load profile only; the button is disabled for the
        // period shown at the start and again once 13 is chosen.
        QVERIFY(count->isEnabled());
        rig.count(3);
        QVERIFY(rig.spin()->isEnabled());
        QVERIFY(!rig.page.findChild<QGroupBox *>("range_group")->isEnabled());
        // The count is still selected at this point. Leaving the load profile has to move the
        // choice back to all data, or a disabled button would stay checked and still steer the
        // read.
        rig.choose(13);
        QVERIFY(all->isChecked());
        QVERIFY(!count->isEnabled());
        QVERIFY(!rig.spin()->isEnabled());
        rig.range();
        QVERIFY(rig.page.findChild<QGroupBox *>("range_group")->isEnabled());

        // The 15 here is minutes, while the 15 looked up on the next line is the load profile's
        // item data. The interval changes the item's text only: its data and its place, index 2,
        // remain, so lookups by kind go on working.
        rig.page.set_power_profile_interval(15);
        const int item = rig.combo()->findData(15u);
        QCOMPARE(item, 2);
        QCOMPARE(rig.combo()->itemText(item), QStringLiteral("Профиль нагрузки 15 мин"));
    }

    // The bound is the wall-clock minute counted as UTC, whatever the zone.
    void range_bound_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("Moscow") << QByteArray("Europe/Moscow");
        QTest::newRow("Berlin") << QByteArray("Europe/Berlin");
        QTest::newRow("UTC") << QByteArray("UTC");
    }
    // The three zones must give the same numbers. At 10:15 in Moscow it is 07:15 UTC, so a bound
    // converted from local time would come out 3 hours early there, 1 hour early in Berlin in
    // March and right only in the UTC row.
    void range_bound()
    {
        QFETCH(QByteArray, zone);
        const QByteArray saved = qgetenv("TZ");
        // Set before the Rig exists, so the page and its date fields are built under the tested
        // zone.
        set_time_zone(zone.constData());
        {
            // The inner block ends the Rig's life before the old zone is put back, so no widget
            // sees the zone change under it.
            Rig rig;
            rig.meter(false, 7, 0);
            rig.choose(15);
            rig.range();
            rig.page.findChild<QDateTimeEdit *>("date_time_from")
                ->setDateTime(QDateTime(QDate(2024, 3, 1), QTime(10, 15, 42)));
            // Both bounds carry seconds, 42 and 59, which must be dropped: the bound is the start
            // of the minute.
            rig.page.findChild<QDateTimeEdit *>("date_time_to")
                ->setDateTime(QDateTime(QDate(2024, 3, 2), QTime(0, 0, 59)));
            const uint expected = QDateTime(QDate(2024, 3, 1), QTime(10, 15), Qt::UTC).toSecsSinceEpoch();
            QCOMPARE(rig.page.date_time_from(), expected);
            rig.script_profile(15, 5);
            QVERIFY(rig.read());
            const QVariantMap m = rig.link.requests().at(2).data.toMap(); // after the scaler
            QCOMPARE(m.value("from").toUInt(), expected);
            // From 10:15 to midnight is 13 h 45 min, so this is 2 March 00:00:00 exactly, without
            // the 59 seconds typed in.
            QCOMPARE(m.value("to").toUInt(), expected + 13 * 3600 + 45 * 60);
        }
        // Qt returns an empty array for a variable that is not set. Writing it back would leave TZ
        // set to nothing, which is not the same as unset, so it is removed.
        if (saved.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", saved);
        tzset();
    }

    // A first missing answer asks for a reconnection and keeps the read; the read that follows
    // sends the same request again. A second one in a row ends the read and asks for the
    // disconnect timer; an answer in between starts the count again.
    void missing_answers_data()
    {
        QTest::addColumn<bool>("archive");
        QTest::addColumn<QList<int>>("silent"); // the calls of the record request left unanswered
        QTest::addColumn<bool>("ended");
        // Calls 3 and 4 are the same record asked for twice: 5 and 4 are answered, 3 is not, and 3
        // is not answered again after the reconnection.
        QTest::newRow("DLMS, twice in a row") << false << QList<int>{3, 4} << true;
        QTest::newRow("archive, twice in a row") << true << QList<int>{3, 4} << true;
        // Call 3 fails, call 4 repeats that record and succeeds, and call 5 fails on the next
        // record. Two answers are missing in all but never two in a row, so the read goes on to
        // the end.
        QTest::newRow("DLMS, an answer between") << false << QList<int>{3, 5} << false;
        QTest::newRow("archive, an answer between") << true << QList<int>{3, 5} << false;
    }
    void missing_answers()
    {
        QFETCH(bool, archive);
        QFETCH(QList<int>, silent);
        QFETCH(bool, ended);
        Rig rig;
        rig.choose(13);
        int calls = 0;
        // Counts record requests only, repeats included, as the rule is set for those alone. The
        // captured objects and the archive info are answered by their own rules and do not move
        // the count.
        ScriptedLink::Rule rule = [&](const ScriptedLink::Request &r) {
            if (silent.contains(++calls))
                return ScriptedLink::Answer::no_answer();
            if (archive)
                return ScriptedLink::Answer::value(archive_record(requested_index(r.command), day0, {}));
            return entries_asked(r);
        };
        if (archive) {
            rig.meter(true, 6, 1);
            rig.link.answer_tunnel(archive_info_command(13),
                                   ScriptedLink::Answer::value(archive_info(13, 100, 5, 0)));
            // EF100D is just the start of a record command, and the record's index follows it, so
            // this one rule serves the whole archive.
            rig.link.answer_tunnel(QByteArray::fromHex("EF100D"), rule, true);
        } else {
            rig.meter(true, 6, 2);
            rig.script_profile(13, 5);
            // Goes in after script_profile(), whose own answer to this request would otherwise
            // leave no gap in the read.
            rig.link.answer(get_records_profile_month, rule);
        }
        // The main window reads again after each reconnection.
        QObject::connect(&rig.page, &widget_log::signal_reconnect, &rig.page, &widget_log::slot_read_log,
                         Qt::QueuedConnection);

        QVERIFY(rig.read());
        // The third record in reading order on either route. The archive counts from 0, so of five
        // records it is index 2, sent as 0x0020; DLMS counts from 1, so it is entry 3.
        const QString third = archive ? QStringLiteral("EF100D0020") : QStringLiteral("178 3+1");
        if (ended) {
            // Only the first missing answer asks for a reconnection. The second one asks for the
            // disconnect timer instead, so each signal is seen once.
            QCOMPARE(rig.reconnect.size(), 1);
            QCOMPARE(rig.reconnect.at(0), QVariantList{true});
            QCOMPARE(rig.disconnect_timer.size(), 1);
            QCOMPARE(rig.disconnect_timer.at(0), QVariantList{100});
            QCOMPARE(rig.disable.size(), 1);
            QCOMPARE(rig.disable.at(0), (QVariantList{false, 5}));
            QCOMPARE(rig.sent().filter(third).size(), 2);
            QCOMPARE(rig.sent().last(), third);
            // Given up, the read is cut where it stands: the two rows read stay, also through
            // the disconnect the timer brings.
            QVERIFY(rig.page.cut_read_text().contains(QStringLiteral("2 из 5")));
            rig.page.slot_disconnect();
            QCOMPARE(rig.page.table_view()->model()->rowCount(), 2);
        } else {
            // One reconnection for call 3 and one for call 5: the first gap, once made good, does
            // not count towards the second.
            QCOMPARE(rig.reconnect.size(), 2);
            QCOMPARE(rig.disconnect_timer.size(), 0);
            QCOMPARE(rig.sent().filter(third).size(), 2); // resumed at the same index
            QCOMPARE(rig.last_progress(), 100);
            QCOMPARE(archive ? rig.page.log_model()->rowCount() : rig.page.pdu_model()->rowCount(), 5);
        }
        QVERIFY(!rig.page.is_reading());
    }

    // Another kind of failure than a missing answer: the meter replies, but with an error. The
    // read ends at once with a critical box that gives the code and the profile's OBIS.
    void request_error_box()
    {
        Rig rig;
        rig.meter(true, 7, 0);
        rig.choose(15);
        rig.script_profile(15, 5);
        // Replaces the scripted answer about the entries in use, so the captured objects have
        // already been read when the error comes.
        rig.link.answer(busy_records, ScriptedLink::Answer::error(3));
        QVERIFY(rig.read());
        QCOMPARE(rig.prompt.shown.size(), 1);
        const ScriptedPrompt::Shown &box = rig.prompt.shown[0];
        QCOMPARE(box.icon, Prompt::Icon::Critical);
        QCOMPARE(box.title, QStringLiteral("Ошибка запроса к ПУ"));
        QCOMPARE(box.text, QStringLiteral("Ошибка доступа: ПУ запретил чтение или запись\n"
                                          "Код ошибки: 3\nOBIS: 1.0.99.1.0.255"));
        QVERIFY(!rig.page.is_reading());
        QCOMPARE(rig.page.pdu_model()->rowCount(), 0); // no record came; the columns read stay
    }

    // A profile the meter does not have (undefined, of another class, unavailable) is said so
    // in Russian, on the maker's meters and on others alike; the page is idle again.
    void missing_profile_is_said_data()
    {
        QTest::addColumn<bool>("maker");
        QTest::addColumn<uint>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("daily, undefined")
            << false << 14u << 4 << "В счётчике нет профиля: Ежедневный (1.0.98.2.0.255)";
        QTest::newRow("billing, another class")
            << false << 13u << 9 << "В счётчике нет профиля: Ежемесячный/Расчетный период (1.0.98.1.0.255)";
        QTest::newRow("maker's load profile, unavailable")
            << true << 15u << 11 << "В счётчике нет профиля: Профиль нагрузки (1.0.99.1.0.255)";
    }
    // These codes lead to an information box that names the period and its OBIS, unlike code 3 in
    // request_error_box, which gives the critical one.
    void missing_profile_is_said()
    {
        QFETCH(bool, maker);
        QFETCH(uint, kind);
        QFETCH(int, code);
        QFETCH(QString, text);
        Rig rig;
        rig.meter(maker, 7, 0);
        rig.choose(kind);
        // The captured objects are the first thing asked for, so the refusal comes on request one
        // and nothing may follow it.
        rig.link.answer(ids_of(kind).capture_objects, ScriptedLink::Answer::error(code));
        QVERIFY(rig.read());
        QCOMPARE(rig.prompt.shown.size(), 1);
        QCOMPARE(rig.prompt.shown[0].icon, Prompt::Icon::Information);
        QCOMPARE(rig.prompt.shown[0].title, QStringLiteral("Информация"));
        QCOMPARE(rig.prompt.shown[0].text, text);
        QCOMPARE(rig.sent().size(), 1);
        QVERIFY(!rig.page.is_reading());
        QVERIFY(rig.combo()->isEnabled());
        QCOMPARE(rig.page.pdu_model()->rowCount(), 0);
    }

    // The stop comes while a request is out and unanswered. It frees the page at once without
    // losing rows, and it also drops the place in the read, so a later read does not resume.
    void stop_resets_the_read()
    {
        Rig rig;
        rig.meter(true, 6, 2);
        rig.choose(15);
        rig.script_profile(15, 5);
        int answered = 0;
        // Two entries are answered and the third request hangs: with the captured objects and the
        // entry count that makes the 5 requests waited for below.
        rig.link.answer(get_records, answered_then_gone(2, answered, entries_asked));
        rig.page.slot_read_log();
        QVERIFY(rig.wait_requests(5));
        QTRY_VERIFY(rig.page.is_reading());
        QVERIFY(!rig.combo()->isEnabled());
        const int columns = rig.page.pdu_model()->columnCount();
        const int rows = rig.page.pdu_model()->rowCount();
        // Three columns are there for meter, profile and index alone; more than three proves that
        // value columns exist, so the later comparison with this count means something.
        QVERIFY(columns > 3);
        QVERIFY(rows > 0);
        rig.page.slot_stop_read_log();
        QVERIFY(!rig.page.is_reading());
        QCOMPARE(rig.disable.last(), (QVariantList{false, 5}));
        QVERIFY(rig.combo()->isEnabled());
        // The rows read so far stay whole, value columns included.
        QCOMPARE(rig.page.pdu_model()->columnCount(), columns);
        QCOMPARE(rig.page.pdu_model()->rowCount(), rows);
        // Nothing left to resume: the next read starts over.
        rig.link.clear_requests();
        // Takes the place of the rule that fell silent, so the second read can run to its end.
        rig.link.answer(get_records, entries_asked);
        // A resumed read would begin with a record request. Starting over shows as "174", the
        // captured objects, and as 5 rows in place of the 2 kept.
        QVERIFY(rig.read());
        QCOMPARE(rig.sent().first(), QStringLiteral("174"));
        QCOMPARE(rig.page.pdu_model()->rowCount(), 5);
    }

    // The save button waits for the read; a stop while the read waits for the reconnect of
    // a missing answer (no request out) gives it back with the rest of the page.
    void stop_while_waiting_for_the_reconnect()
    {
        Rig rig;
        rig.meter(true, 6, 2);
        rig.choose(15);
        rig.script_profile(15, 5);
        int answered = 0;
        // The third request and those after it get the missing-answer result, not mere silence.
        // That is what makes the page ask for a reconnection and wait with nothing out.
        rig.link.answer(get_records, [&](const ScriptedLink::Request &r) {
            if (++answered > 2)
                return ScriptedLink::Answer::no_answer();
            return entries_asked(r);
        });
        auto *save = rig.page.findChild<QToolButton *>("bn_save_xls");
        QVERIFY(save->isEnabled());
        rig.page.slot_read_log();
        QVERIFY(!save->isEnabled());
        QTRY_COMPARE(rig.reconnect.size(), 1);
        // is_reading() is already false here while the read is still pending, so the state of the
        // save button cannot be derived from it alone.
        QVERIFY(!rig.page.is_reading());
        QVERIFY(!save->isEnabled());
        rig.page.slot_stop_read_log();
        QVERIFY(save->isEnabled());
        QVERIFY(rig.combo()->isEnabled());
        QCOMPARE(rig.disable.last(), (QVariantList{false, 5}));
    }

    // A disconnect before any record of the current read has come: there is nothing to keep, so
    // both tables end up empty, unlike in cut_read_keeps_its_rows.
    void disconnect_resets_the_page()
    {
        Rig rig;
        rig.maker_archive(13, archive_info(13, 100, 2, 0),
                          [](int i) { return archive_record(i, day0 + i * 86400u, {}); });
        QVERIFY(rig.read());
        QCOMPARE(rig.page.log_model()->rowCount(), 2);
        rig.choose(15);
        // The read hangs on its very first request, which leaves the page busy until the
        // disconnect.
        rig.link.answer_tunnel(archive_info_command(15), ScriptedLink::Answer::silence());
        rig.page.slot_read_log();
        QVERIFY(rig.page.is_reading());
        rig.page.slot_disconnect();
        QVERIFY(!rig.page.is_reading());
        // The user's choice stays for the next connection.
        QCOMPARE(rig.combo()->currentData().toUInt(), 15u);
        QVERIFY(rig.combo()->isEnabled());
        QCOMPARE(rig.page.log_model()->rowCount(), 0);
        QCOMPARE(rig.page.pdu_model()->rowCount(), 0);
        // An answer after the disconnect is dropped.
        rig.page.data_from_meter_recieved(archive_info(15, 100, 1, 0));
        // Lets queued events run, so that a request set off by the late answer would show up in
        // the list checked next.
        QTest::qWait(20);
        // The first read sent three commands, the info and records 1 and 0. After them only the
        // load profile's info command may stand: the late answer led to no record request.
        QCOMPARE(rig.sent().mid(3), QStringList{"EF0F0F"});
    }

    // The link ends a read: the rows read so far stay as the meter sent them until the next
    // read, and the page says where the read was cut.
    void cut_read_keeps_its_rows_data()
    {
        QTest::addColumn<bool>("archive");
        QTest::addColumn<QStringList>("times"); // of the rows kept, as shown
        // Entry n of the scripted profile is dated n half hours after midnight. Read from the
        // highest down, entries 10 to 7 give 05:00 to 03:30.
        QTest::newRow("DLMS, one entry per request")
            << false
            << QStringList{"01.03.2024 05:00:00", "01.03.2024 04:30:00", "01.03.2024 04:00:00",
                           "01.03.2024 03:30:00"};
        // Record i is dated i days after 1 March, so the four highest of ten, indexes 9 to 6, are
        // 10 to 7 March.
        QTest::newRow("archive") << true
                                 << QStringList{"10.03.2024 00:00:00", "09.03.2024 00:00:00",
                                                "08.03.2024 00:00:00", "07.03.2024 00:00:00"};
    }
    void cut_read_keeps_its_rows()
    {
        QFETCH(bool, archive);
        QFETCH(QStringList, times);
        Rig rig;
        // Four records or entries, then the line is gone.
        int answered = 0;
        if (archive) {
            // The empty records given here are never used: the rule below takes over the record
            // commands. The call is needed for the info answer, which declares ten records.
            rig.maker_archive(13, archive_info(13, 100, 10, 0), [](int) { return QByteArray(); });
            rig.link.answer_tunnel(QByteArray::fromHex("EF100D"),
                                   answered_then_gone(4, answered,
                                                      [](const ScriptedLink::Request &r) {
                                                          const int i = requested_index(r.command);
                                                          return ScriptedLink::Answer::value(
                                                              archive_record(i, day0 + uint(i) * 86400u, {}));
                                                      }),
                                   true);
        } else {
            rig.meter(true, 6, 2);
            rig.choose(13);
            rig.script_profile(13, 10);
            rig.link.answer(get_records_profile_month, answered_then_gone(4, answered, entries_asked));
        }
        rig.page.slot_read_log();
        // The count reaches 5 when the fifth request, the one left without an answer, has arrived.
        // By then the four answers have been handled, since the next request goes out only after
        // the answer before it.
        QVERIFY(QTest::qWaitFor([&] { return answered == 5; }, 5000));
        QVERIFY(rig.page.is_reading());
        rig.page.slot_disconnect();

        // The pointer is kept through the second disconnect and the next read, so the checks
        // further down also require the page to go on using the same model object.
        const QAbstractItemModel *model = rig.page.table_view()->model();
        QCOMPARE(shown_times(model), times);
        auto *note = rig.page.findChild<QLabel *>("read_cut_note");
        // isHidden() tells whether the note itself was hidden. isVisible() would also be false
        // whenever the page around it is not on screen.
        QVERIFY(!note->isHidden());
        // The share is counted in records, 4 of 10 = 40 %, and the total comes from the count the
        // meter declared.
        QCOMPARE(note->text(),
                 QStringLiteral("Чтение профиля прервано на 40 %: связь с ПУ прервана. В таблице "
                                "прочитанные записи: 4 из 10."));
        QCOMPARE(rig.page.cut_read_text(), note->text());
        QCOMPARE(rig.combo()->currentData().toUInt(), 13u);
        QVERIFY(!rig.page.is_reading());
        QVERIFY(rig.combo()->isEnabled());
        QVERIFY(rig.prompt.shown.isEmpty());

        // A second disconnect, as a link's end may bring, keeps them; the next read replaces
        // them and the note.
        rig.page.slot_disconnect();
        QCOMPARE(shown_times(model), times);
        QCOMPARE(rig.page.cut_read_text(), note->text());
        if (archive)
            rig.script_archive(13, archive_info(13, 100, 10, 0),
                               [](int i) { return archive_record(i, day0 + uint(i) * 86400u, {}); });
        else
            rig.link.answer(get_records_profile_month, entries_asked);
        // The kept rows must go when the new read begins: were they still there, the table would
        // hold 14 rows, not 10.
        QVERIFY(rig.read());
        QCOMPARE(model->rowCount(), 10);
        QVERIFY(note->isHidden());
        QVERIFY(rig.page.cut_read_text().isEmpty());
    }

    // Cut while the daily archive of a load profile is read: the load profile shows alone, and
    // the note says its tariffs may miss what the daily archive holds.
    void cut_in_the_daily_phase_shows_the_load_profile()
    {
        Rig rig;
        rig.maker_archive(15, archive_info(15, 1000, 2, 0), [](int i) {
            return archive_record(i, day0 + uint(i) * H, {{"1.0.1.8.1.255", 5.0 + i}});
        });
        // Provides the daily info answer with its 3 records, the total the note quotes. The record
        // answers come from the rule set next.
        rig.script_archive(14, archive_info(14, 100, 3, 0), [](int) { return QByteArray(); });
        int daily = 0;
        rig.link.answer_tunnel(QByteArray::fromHex("EF100E"),
                               answered_then_gone(1, daily,
                                                  [](const ScriptedLink::Request &r) {
                                                      return ScriptedLink::Answer::value(archive_record(
                                                          requested_index(r.command), day0, {}));
                                                  }),
                               true);
        rig.page.slot_read_log();
        // The load profile's two records have been read completely by now. The second daily
        // request is the one left hanging, so one of three daily records was read.
        QVERIFY(QTest::qWaitFor([&] { return daily == 2; }, 5000));
        rig.page.slot_disconnect();
        QCOMPARE(shown_times(rig.page.log_model()),
                 (QStringList{"01.03.2024 01:00:00", "01.03.2024 00:00:00"}));
        // No percentage here: the main part is complete, and the note gives the daily count and
        // warns about the tariff values alone.
        QCOMPARE(rig.page.cut_read_text(),
                 QStringLiteral("Чтение профиля прервано: связь с ПУ прервана. Профиль нагрузки прочитан, "
                                "суточный архив — 1 из 3 записей: показания по тарифам в таблице могут быть "
                                "неполными."));
    }

    // An answer of many entries in data blocks: the entries of each block show at once, the
    // progress counts them against the count the answer declares and stays below 100 until the
    // whole answer, which adds only the entries the blocks did not give.
    void block_rows_data()
    {
        QTest::addColumn<uint>("kind");
        QTest::addColumn<bool>("range");
        QTest::newRow("billing, all data") << 13u << false;
        QTest::newRow("daily, range") << 14u << true;
        QTest::newRow("load profile, all data") << 15u << false;
    }
    void block_rows()
    {
        QFETCH(uint, kind);
        QFETCH(bool, range);
        Rig rig;
        rig.meter(false, 7, 0);
        rig.choose(kind);
        if (range)
            rig.range();
        // An answer comes in blocks for this request alone, so its number has to match the way of
        // reading: the range request for a range, the entry request otherwise.
        const Info_Requesting_Data asked = range ? ids_of(kind).by_range : ids_of(kind).by_entry;
        rig.script_profile(kind, 8);
        // The link must not answer by itself, since the test plays the blocks and the final answer
        // by hand.
        rig.link.answer(asked, ScriptedLink::Answer::silence());
        rig.page.slot_read_log();
        QVERIFY(rig.wait_sent(asked));
        // Entries 1 to 3 of 8 declared: 3 * 100 / 8 = 37.5, shown as 37. With seven entries it is
        // 87.5, shown as 87, so the share is rounded down.
        emit rig.link.rows_received(int(asked), entries(1, 3), 8);
        WAIT_COMPARE(rig.page.pdu_model()->row_count(), 3);
        QCOMPARE(rig.last_progress(), 37);
        // Another request's blocks are not this read's.
        emit rig.link.rows_received(int(get_captured_object_list), entries(4, 4), 8);
        // The same four entries as in the line before, now under the right request number: 3 + 4 =
        // 7 rows, so the first copy was not counted.
        emit rig.link.rows_received(int(asked), entries(4, 4), 8);
        WAIT_COMPARE(rig.page.pdu_model()->row_count(), 7);
        QCOMPARE(rig.last_progress(), 87);
        QVERIFY(rig.page.is_reading());
        // The whole answer repeats the seven entries already shown. Only entry 8 may be added, and
        // only now does the progress reach 100.
        rig.page.data_from_meter_recieved(entries(1, 8));
        QCOMPARE(rig.page.pdu_model()->row_count(), 8);
        QCOMPARE(rig.last_progress(), 100);
        // Entry n carries the value n, so going through column 4 shows that the rows are in order
        // with none doubled or left out. EditRole gives the number, not its text.
        for (int row = 0; row < 8; ++row)
            QCOMPARE(rig.page.pdu_model()->index(row, 4).data(Qt::EditRole).toDouble(), double(row + 1));
    }

    // Blocks of an answer that never came go when its request is sent again after the reconnect:
    // the whole answer then shows each entry once.
    void block_rows_of_a_repeated_request_go()
    {
        Rig rig;
        rig.meter(false, 7, 0);
        rig.choose(15);
        rig.script_profile(15, 5);
        rig.link.answer(get_records, ScriptedLink::Answer::no_answer());
        rig.page.slot_read_log();
        QVERIFY(rig.wait_sent(get_records));
        // Two of five entries arrive as a block, but the answer they belong to is then reported
        // missing.
        emit rig.link.rows_received(int(get_records), entries(1, 2), 5);
        WAIT_COMPARE(rig.reconnect.size(), 1);
        QCOMPARE(rig.page.pdu_model()->row_count(), 2);
        rig.link.answer(get_records, entries_asked);
        rig.page.slot_read_log();
        // Five rows, not the 2 + 5 = 7 that would stand here if the block's rows stayed beside the
        // full answer. Both conditions are awaited together, as the count alone could be met while
        // the read still runs.
        WAIT_VERIFY(!rig.page.is_reading() && rig.page.pdu_model()->row_count() == 5);
        // The index column starts again from 0, so the rows were numbered anew and not after the
        // two that went.
        QCOMPARE(rig.page.pdu_model()->index(0, 2).data(Qt::EditRole).toInt(), 0);
    }

    // More entries than a 16-bit total holds.
    // Another maker's meter: the values take the scaler its register gives, once per read; a
    // capture object without a scaler (the meter refuses the read) keeps its values as sent.
    void another_makers_values_take_the_registers_scaler_data()
    {
        QTest::addColumn<int>("refusal");
        QTest::addColumn<int>("scaler");
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("first");
        QTest::addColumn<QString>("title_end"); // of the register's column
        // The first entry is sent as 1000 and the scaler is a power of ten: 1 gives 1000 * 10 =
        // 10000, and in the next row -2 gives 1000 / 100 = 10. The unit goes to the end of the
        // column title.
        QTest::newRow("scaler 1, Wh") << 0 << 1 << 30 << 10000.0 << ", Вт.ч";
        QTest::newRow("scaler -2, varh") << 0 << -2 << 32 << 10.0 << ", вар.ч";
        // Scaler 0 leaves 1000 as it is, and a plain count has no unit to show, so the title ends
        // with its own last word.
        QTest::newRow("a count") << 0 << 0 << 255 << 1000.0 << "тарифов";
        // A refusal of 0 means that the meter answers. Codes 4 and 9 end a read when they come for
        // the profile itself; for the scaler they are passed over without a box.
        QTest::newRow("no such register") << 4 << 0 << 0 << 1000.0 << "тарифов";
        QTest::newRow("not a register") << 9 << 0 << 0 << 1000.0 << "тарифов";
    }
    void another_makers_values_take_the_registers_scaler()
    {
        QFETCH(int, refusal);
        QFETCH(int, scaler);
        QFETCH(int, unit);
        QFETCH(double, first);
        QFETCH(QString, title_end);
        Rig rig;
        rig.meter(false, 7, 0);
        rig.choose(15);
        rig.script_profile(15, 3);
        rig.link.answer(register_scaler, refusal ? ScriptedLink::Answer::error(refusal)
                                                 : ScriptedLink::Answer::value(scaler_unit(scaler, unit)));
        // The second read goes over the same model and columns, which would reveal a scaler
        // applied twice or a unit added to the title again.
        for (int read = 0; read < 2; ++read) {
            QVERIFY(rig.read());
            QCOMPARE(rig.page.pdu_model()->rowCount(), 3);
            QCOMPARE(rig.page.pdu_model()->get_rows().first().value(4).toDouble(), first);
            const QString title = rig.page.pdu_model()->column_title(4);
            QVERIFY2(title.endsWith(title_end), qPrintable(title));
            // The separator may stand in the title once when there is a unit and not at all
            // without one, so a title such as "..., Вт.ч, Вт.ч" fails although its ending is
            // right.
            QCOMPARE(title.count(QStringLiteral(", ")), title_end.startsWith(", ") ? 1 : 0);
        }
        // Two reads of three entries each give two scaler requests: one per read, not one per
        // entry.
        QCOMPARE(rig.sent().filter(QStringLiteral("188 ")).size(), 2);
        QVERIFY(rig.prompt.shown.isEmpty());
    }

    // 40000 is above 32767, the largest signed 16-bit number; kept in one, the total would turn
    // into 40000 - 65536 = -25536. The test follows it through the single large request, the row
    // count and the one-by-one reading.
    void forty_thousand_entries()
    {
        Rig rig;
        rig.meter(false, 7, 0);
        rig.choose(15);
        rig.script_profile(15, 40000);
        QVERIFY(rig.read(30000));
        QCOMPARE(rig.sent(), (QStringList{"174", "188 1.0.1.8.0.255", "170", "172 1+40000"}));
        QCOMPARE(rig.page.pdu_model()->rowCount(), 40000);
        QCOMPARE(rig.last_progress(), 100);

        // One at a time on the maker's meter: the newest position first, or 1, 2, 3 by count.
        Rig maker;
        maker.meter(true, 7, 0);
        maker.choose(15);
        maker.script_profile(15, 40000);
        maker.count(3);
        QVERIFY(maker.read());
        QCOMPARE(maker.sent(), (QStringList{"174", "170", "172 1+1", "172 2+1", "172 3+1"}));
        Rig newest;
        newest.meter(true, 7, 0);
        newest.choose(15);
        newest.script_profile(15, 40000);
        // Only the first record request matters here, so it is left unanswered to spare the other
        // 39999 exchanges.
        newest.link.answer(get_records, ScriptedLink::Answer::silence());
        newest.page.slot_read_log();
        QVERIFY(newest.wait_requests(3));
        QCOMPARE(newest.sent().last(), QStringLiteral("172 40000+1"));
    }

    // The maker's meters below the DLMS profiles: archive info, then one record at a time.
    void archive_route_data()
    {
        QTest::addColumn<uint>("kind");
        QTest::addColumn<QByteArray>("info");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<int>("rows");
        // The commands are EF0F plus the period for the info and EF10 plus the period and an index
        // for a record. The index stands in the upper 12 bits of the last two bytes: index 2 is 2
        // * 16 = 0x0020. Three records from slot 0 are read as 2, 1, 0.
        QTest::newRow("billing, 3 records")
            << 13u << archive_info(13, 12, 3, 0)
            << QStringList{"EF0F0D", "EF100D0020", "EF100D0010", "EF100D0000"} << 3;
        // The ring has 100 slots, with 3 as the head and 97 as the tail. Reading goes down from
        // slot 2 to 0, jumps to 99 (0x0630) and stops at 98 (0x0620); slot 97 itself is not read,
        // which makes 3 + 2 = 5 records.
        QTest::newRow("daily, wrapped ring")
            << 14u << archive_info(14, 100, 3, 97)
            << QStringList{"EF0F0E", "EF100E0020", "EF100E0010", "EF100E0000", "EF100E0630", "EF100E0620"}
            << 5;
    }
    void archive_route()
    {
        QFETCH(uint, kind);
        QFETCH(QByteArray, info);
        QFETCH(QStringList, requests);
        QFETCH(int, rows);
        Rig rig;
        rig.meter(true, 6, 1);
        rig.choose(kind);
        // Dates follow the slot number, so in the wrapped ring slot 99 has the latest date
        // although it is read fourth. The first row checked below is therefore day0 + 99 days: the
        // table is ordered by time, not by the order of reading.
        rig.script_archive(int(kind), info, [kind](int i) {
            return archive_record(i, day0 + uint(i) * 86400u, {{"1.0.1.8.1.255", 1.0 + i}});
        });
        QVERIFY(rig.read());
        QCOMPARE(rig.sent(), requests);
        for (const ScriptedLink::Request &r : rig.link.requests()) {
            QVERIFY(r.tunnel);
            QCOMPARE(r.info, request_tavro4);
        }
        QCOMPARE(rig.page.table_view()->model(), rig.page.log_model());
        QCOMPARE(rig.page.log_model()->rowCount(), rows);
        QCOMPARE(rig.last_progress(), 100);
        QVERIFY(rig.prompt.shown.isEmpty());
        // Newest first.
        QCOMPARE(rig.page.log_model()->index(0, 3).data().toString(),
                 QDateTime::fromSecsSinceEpoch(day0 + (kind == 14 ? 99 : 2) * 86400u, Qt::UTC)
                     .toString("dd.MM.yyyy hh:mm:ss"));
    }

    // The load profile, then its daily archive: the merged table holds the fillers and no
    // daily row.
    void load_profile_merged_with_daily()
    {
        Rig rig;
        rig.meter(true, 6, 1);
        rig.choose(15);
        // The gap from 10:00 to 13:00 is deliberate: the table has to fill in 11:00 and 12:00.
        const uint lp_times[] = {day0 + 10 * H, day0 + 13 * H};
        rig.script_archive(15, archive_info(15, 1000, 2, 0), [&](int i) {
            return archive_record(i, lp_times[i], {{"1.0.1.8.1.255", 5.0 + i}, {"1.0.1.6.0.255", 0.5}});
        });
        // The only daily record is from midnight of the same day. It alone knows tariff 2, and its
        // tariff 1 differs from the load profile's, so the checks can tell where each value came
        // from.
        rig.script_archive(14, archive_info(14, 100, 1, 0), [](int) {
            return archive_record(0, day0, {{"1.0.1.8.1.255", 4.0}, {"1.0.1.8.2.255", 7.0}});
        });
        QVERIFY(rig.read());
        QCOMPARE(rig.sent(), (QStringList{"EF0F0F", "EF100F0010", "EF100F0000", "EF0F0E", "EF100E0000"}));
        const TModel_log *model = rig.page.log_model();
        QCOMPARE(shown_times(model), (QStringList{"01.03.2024 13:00:00", "01.03.2024 12:00:00",
                                                  "01.03.2024 11:00:00", "01.03.2024 10:00:00"}));
        // A+ tariff 2 comes from the daily record; the sum is over the tariffs.
        QCOMPARE(model->index(0, 7).data().toString(), QStringLiteral("7.000"));
        // Tariff 1 is the load profile's own 5.0 + 1 of the 13:00 record, not the 4.0 of the daily
        // one: the daily archive only adds what the load profile lacks.
        QCOMPARE(model->index(0, 6).data().toString(), QStringLiteral("6.000"));
        // 6.000 + 7.000 from the two tariff columns; neither scripted record holds a total.
        QCOMPARE(model->index(0, 5).data().toString(), QStringLiteral("13.000"));
        QVERIFY(rig.prompt.shown.isEmpty());
    }

    // An empty archive normally brings the no-data box. In the daily phase it must not, because
    // the load profile has already been read and can be shown alone.
    void empty_daily_archive_shows_the_load_profile()
    {
        Rig rig;
        rig.maker_archive(15, archive_info(15, 1000, 2, 0), [](int i) {
            return archive_record(i, day0 + uint(i) * H, {{"1.0.1.8.0.255", 1.0}});
        });
        rig.script_archive(14, archive_info(14, 100, 0, 0), [](int) { return QByteArray(); });
        QVERIFY(rig.read());
        QCOMPARE(rig.page.log_model()->rowCount(), 2);
        QVERIFY(rig.prompt.shown.isEmpty());
    }

    // Head and tail are equal, so there is no record to ask for: the read ends after the info
    // command with the box and full progress.
    void empty_archive()
    {
        Rig rig;
        rig.maker_archive(13, archive_info(13, 100, 0, 0), [](int) { return QByteArray(); });
        QVERIFY(rig.read());
        QCOMPARE(rig.prompt.messages(), QStringList{"Нет данных для выбранного типа данных"});
        QCOMPARE(rig.sent(), QStringList{"EF0F0D"});
        QCOMPARE(rig.last_progress(), 100);
    }

    // Empty and unreadable record answers count as records: the read goes on.
    void empty_and_dropped_records()
    {
        Rig rig;
        rig.maker_archive(13, archive_info(13, 100, 4, 0), [](int i) {
            if (i == 3)
                return QByteArray(); // empty tunnel answer
            if (i == 2)
                return QByteArray::fromHex("4300000000"); // unknown kind, too short
            return archive_record(i, day0 + uint(i) * 86400u, {});
        });
        QVERIFY(rig.read());
        QCOMPARE(rig.sent(), (QStringList{"EF0F0D", "EF100D0030", "EF100D0020", "EF100D0010", "EF100D0000"}));
        // Only indexes 1 and 0 give rows; the empty answer for 3 and the short one for 2 add
        // nothing.
        QCOMPARE(rig.page.log_model()->rowCount(), 2);
        QList<int> steps;
        for (const QList<QVariant> &s : rig.progress)
            steps << s.at(0).toInt();
        // Four records make steps of 25, and the two without a row take their step as well. Were
        // they left out, the progress would stop at 50.
        QCOMPARE(steps, (QList<int>{0, 1, 25, 50, 75, 100}));
    }

    // Answers the page cannot use end the read as a request error does.
    void unexpected_archive_answers_data()
    {
        QTest::addColumn<QByteArray>("info");
        QTest::newRow("list layout") << QByteArray::fromHex("EF0F0D10006400010002"
                                                            "0E20012C00030004"
                                                            "0000");
        // A proper info answer cut to its first 15 bytes, too short to be used even though its
        // beginning is right.
        QTest::newRow("15 bytes") << archive_info(13, 100, 5, 0).left(15);
        QTest::newRow("another command") << QByteArray::fromHex("EF11") + archive_info(13, 100, 5, 0).mid(2);
        // An index has 12 bits, so slots 0 to 4095 can be asked for and a head can be 4096 at
        // most; 4097 is one too many.
        QTest::newRow("head beyond 4096") << archive_info(13, 5000, 4097, 0);
        // Head and tail are small here, but the ring size is 4097: reading down past slot 0 would
        // go on at slot 4096, which the request cannot carry.
        QTest::newRow("ring beyond 4096") << archive_info(13, 4097, 1, 10);
    }
    // The info is judged before anything is asked on the strength of it, so the list of requests
    // ends with the info command. The five rows share one box text and code.
    void unexpected_archive_answers()
    {
        QFETCH(QByteArray, info);
        Rig rig;
        rig.maker_archive(13, info, [](int i) { return archive_record(i, day0, {}); });
        QVERIFY(rig.read());
        QCOMPARE(rig.sent(), QStringList{"EF0F0D"});
        QCOMPARE(rig.prompt.shown.size(), 1);
        QCOMPARE(rig.prompt.shown[0].title, QStringLiteral("Ошибка запроса к ПУ"));
        QCOMPARE(rig.prompt.shown[0].text,
                 QStringLiteral("Ошибка: неожиданный ответ\nКод ошибки: 4103\nOBIS: 0.0.96.1.254.255"));
        QVERIFY(!rig.page.is_reading());
        QVERIFY(rig.combo()->isEnabled());
    }

    // A load-profile read that ends in its daily phase leaves nothing for the next read: an
    // empty billing archive then shows the no-data box, not the load profile.
    void aborted_daily_phase_is_not_carried_over()
    {
        Rig rig;
        rig.maker_archive(15, archive_info(15, 100, 1, 0), [](int i) { return archive_record(i, day0, {}); });
        // The load profile's one record has been read by the time this cut info answer arrives, so
        // the read breaks off with rows still waiting to be merged.
        rig.link.answer_tunnel(archive_info_command(14),
                               ScriptedLink::Answer::value(archive_info(14, 100, 1, 0).left(15)));
        QVERIFY(rig.read());
        QCOMPARE(rig.prompt.shown.size(), 1); // unexpected answer
        // Takes away the error box of the first read, so the list checked at the end holds the
        // second read's box alone.
        rig.prompt.clear();
        rig.choose(13);
        rig.script_archive(13, archive_info(13, 100, 0, 0), [](int) { return QByteArray(); });
        QVERIFY(rig.read());
        // Rows left over from the load profile would turn this empty archive into the case of
        // empty_daily_archive_shows_the_load_profile: rows in the table and no box.
        QCOMPARE(rig.prompt.messages(), QStringList{"Нет данных для выбранного типа данных"});
        QCOMPARE(rig.page.log_model()->rowCount(), 0);
    }

    // 4096 slots: index 4095 is the last the request carries.
    void largest_ring_is_read()
    {
        Rig rig;
        // Head 1 and tail 4094 leave two records: slot 0 and, past the wrap, slot 4095.
        rig.maker_archive(13, archive_info(13, 4096, 1, 4094),
                          [](int i) { return archive_record(i, day0, {}); });
        QVERIFY(rig.read());
        // 4095 * 16 = 0xFFF0 still fits the two bytes of the index; slot 4096 would need 0x10000.
        QCOMPARE(rig.sent(), (QStringList{"EF0F0D", "EF100D0000", "EF100DFFF0"}));
    }
};

// Supplies main() with the application object the widgets need. The moc include after it is
// required because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestWidgetLog)
#include "test_widget_log.moc"
