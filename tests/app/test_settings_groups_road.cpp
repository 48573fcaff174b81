// The settings groups against meters that lack what the maker's meters hold, through the main
// window over loopback TCP: what a failed read leaves on the page, which buttons stay off, what
// goes to a meter without the maker's tunnel, the boxes an unanswered group shows and the
// progress of every read.

#include "app/main_window.h"
#include "connection/connection_controller.h"
#include "connection/device_connector.h"
#include "display/main_widget_display_data_wgt.h"
#include "pages/control/widget_control_power.h"
#include "pages/settings/widget_meter_settings.h"
#include "pages/settings/widget_setting_meter_date_time.h"
#include "tests/app/screenshot.h"
#include "tests/app/identified_session.h"
#include "tests/app/meter_road.h"
#include "tests/support/log_capture.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace {

const QString not_read = QStringLiteral("не прочитано");

template <class T> T *named(QWidget *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    if (!found)
        qFatal("no child %s", qPrintable(name));
    return found;
}

// Every value the page's progress bar was given.
struct ProgressLog
{
    QList<int> values;
    QMetaObject::Connection link;
    explicit ProgressLog(widget_meter_settings &page)
    {
        link = QObject::connect(&page, &widget_meter_settings::signal_progress_bar_value_changed, &page,
                                [this](int v) { values << v; });
    }
    ~ProgressLog() { QObject::disconnect(link); }
    int highest() const { return values.isEmpty() ? -1 : *std::max_element(values.begin(), values.end()); }
};

// The standard meter gives no serial number: the session waits for none.
struct Road : IdentifiedSession
{
    explicit Road(const char *fixture_name, int client = 48) : IdentifiedSession(fixture_name, {}, client) {}
};

// The group chosen on a meter of another maker: the switch reads it at once.
template <class S> bool read_foreign_group(S &s, int page_index)
{
    if (!settings_tab_read(s.window()))
        return false;
    s.page().pages_list()->setCurrentRow(row_of(s.page(), page_index));
    return exchange_ended(s.window());
}

} // namespace

class TestSettingsGroupsRoad : public QObject
{
    Q_OBJECT
private slots:
    void load_control_without_disconnect_control_data();
    void load_control_without_disconnect_control();
    void failed_reads_show_not_read_data();
    void failed_reads_show_not_read();
    void makers_groups_on_a_foreign_meter();
    void groups_of_meters_without_the_objects_data();
    void groups_of_meters_without_the_objects();
    void push_written_where_it_was_read();
    void group_answered_empty_shows_one_box();
    void display_lists_answered_empty();
    void clock_read_asks_each_value_once();
    void encryption_group_asks_its_title_once();
};

void TestSettingsGroupsRoad::load_control_without_disconnect_control_data()
{
    QTest::addColumn<int>("client");
    QTest::newRow("LOW") << 32;
    QTest::newRow("HIGH") << 48;
}

// The standard meter has no 0.0.96.3.10.255: no state, no mode, no limits are shown, and at
// HIGH the relay buttons and the mode write stay off.
void TestSettingsGroupsRoad::load_control_without_disconnect_control()
{
    QFETCH(int, client);
    Road s("standard.fixture", client);
    QVERIFY(s.ready);
    ProgressLog progress(s.page());
    QVERIFY(read_foreign_group(s, widget_meter_settings::PAGE_CONTROL_POWER));
    Widget_Control_Power &p = *s.page().control_power_page();
    QVERIFY2(!p.relay_state_text().contains(QStringLiteral("ОТКЛЮЧЕНО"))
                 && !p.relay_state_text().contains(QStringLiteral("ВКЛЮЧЕНО")),
             qPrintable(p.relay_state_text()));
    QCOMPARE(p.relay_work_mode(), -1);
    for (const char *spin : {"max_power", "period_calc_power", "time_for_enable"})
        QCOMPARE(named<QAbstractSpinBox>(&p, spin)->text(), not_read);
    for (const char *button : {"disable_relay", "enable_relay", "write_mode", "write_max_power"})
        QVERIFY2(!named<QPushButton>(&p, button)->isEnabled(), button);
    QVERIFY(progress.highest() <= 100);
    // One box for the group; the object is named once, with both attributes.
    const QStringList boxes = s.rig.prompts.messages().filter(QStringLiteral("0.0.96.3.10.255"));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].count(QStringLiteral("0.0.96.3.10.255")), 1);
    QVERIFY2(boxes[0].contains(QStringLiteral("атрибуты 3, 4")), qPrintable(boxes[0]));
}

void TestSettingsGroupsRoad::failed_reads_show_not_read_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("spins");
    QTest::addColumn<QStringList>("combos");
    QTest::addColumn<QStringList>("buttons"); // stay off
    const QString standard = QStringLiteral("standard.fixture");
    // The maker's 7.6 meter answers these groups' tunnel commands empty.
    const QString maker = QStringLiteral("maker-7.6.fixture");
    QTest::newRow("SPODES parameters")
        << standard << int(widget_meter_settings::PAGE_SPODES_PARAMS) << QStringList{"spin_address"}
        << QStringList{"cmb_speed"} << QStringList{"btn_write"};
    QTest::newRow("passport ratios") << standard << int(widget_meter_settings::PAGE_PASSPORT)
                                     << QStringList{"spin_coeff_i", "spin_coeff_u"} << QStringList{}
                                     << QStringList{"btn_write_coeffs"};
    QTest::newRow("load control limits")
        << standard << int(widget_meter_settings::PAGE_CONTROL_POWER)
        << QStringList{"max_power", "period_calc_power", "time_for_enable"} << QStringList{}
        << QStringList{"write_max_power", "write_period_calc_power", "write_time_for_enable", "write_mode"};
    QTest::newRow("relay timers, tunnel answered empty")
        << maker << int(widget_meter_settings::PAGE_CONTROL_POWER)
        << QStringList{"activation", "duration", "interval"} << QStringList{"action"}
        << QStringList{"write_schedulers"};
    QTest::newRow("load-profile sending, tunnel answered empty")
        << maker << int(widget_meter_settings::PAGE_POWER_PROFILE) << QStringList{"spin_period"}
        << QStringList{} << QStringList{"btn_write_send_interval", "btn_write_list"};
    QTest::newRow("IEC 104, tunnel answered empty")
        << maker << int(widget_meter_settings::PAGE_IEC104)
        << QStringList{"asdu", "power_channel", "current_ratio", "voltage_ratio"}
        << QStringList{"voltage_unit", "power_unit"} << QStringList{"write_iec"};
    QTest::newRow("radio link, tunnel answered empty")
        << maker << int(widget_meter_settings::PAGE_LUMO) << QStringList{"spb_period"}
        << QStringList{"cmb_modes", "rate_combo", "frequency_combo"}
        << QStringList{"btn_write_mode", "btn_write_period", "btn_write_antenna"};
    QTest::newRow("modules, tunnel answered empty")
        << maker << int(widget_meter_settings::PAGE_MODULES) << QStringList{} << QStringList{"module_kind"}
        << QStringList{"btn_write"};
}

// At HIGH, where every write would be on: a group whose objects the meter lacks, or whose tunnel
// commands come back empty, says its values were not read, and its writes stay off, whatever an
// earlier read of the group showed.
void TestSettingsGroupsRoad::failed_reads_show_not_read()
{
    QFETCH(QString, fixture);
    QFETCH(int, page);
    QFETCH(QStringList, spins);
    QFETCH(QStringList, combos);
    QFETCH(QStringList, buttons);
    Road s(qPrintable(fixture), 48);
    QVERIFY(s.ready);
    ProgressLog progress(s.page());
    if (fixture == QStringLiteral("standard.fixture")) {
        QVERIFY(read_foreign_group(s, page));
    } else {
        // The group is read when the tab opens; it ends with its one box.
        s.page().set_empty_answer_wait_ms(20);
        s.page().pages_list()->setCurrentRow(row_of(s.page(), page));
        QVERIFY(settings_tab_read(s.window()));
        QVERIFY(wait_until(
            [&] { return !s.rig.prompts.messages().filter(QStringLiteral("не ответил")).isEmpty(); },
            read_timeout_ms));
        QVERIFY(exchange_ended(s.window()));
    }
    QWidget *group = s.page().pages()->widget(page);
    QCOMPARE(s.page().pages()->currentWidget(), group);
    save_shot(s.window(), QStringLiteral("settings-group-%1-not-read.png").arg(page));
    for (const QString &spin : spins)
        QCOMPARE(named<QAbstractSpinBox>(group, spin)->text(), not_read);
    for (const QString &combo : combos)
        QCOMPARE(named<QComboBox>(group, combo)->currentIndex(), -1);
    for (const QString &button : buttons)
        QVERIFY2(!named<QPushButton>(group, button)->isEnabled(), qPrintable(button));
    QVERIFY2(progress.highest() <= 100, qPrintable(QString::number(progress.highest())));
    // A value the user enters is one to write.
    if (!spins.isEmpty() && combos.isEmpty()) {
        for (const QString &spin : spins) {
            auto *box = named<QSpinBox>(group, spin);
            box->setValue(box->minimum() + 1);
        }
        QVERIFY(named<QPushButton>(group, buttons.first())->isEnabled());
    }
}

// Another maker's meter: the maker's tunnel groups are marked and cannot be chosen; the tab
// opens, every time, on the first group the meter can answer, with no box; the event filter's
// read sends no tunnel command, and the pulse outputs' "Считать" says why it sent nothing.
void TestSettingsGroupsRoad::makers_groups_on_a_foreign_meter()
{
    Session s("foreign.fixture", 48);
    QVERIFY(s.ready);
    widget_meter_settings &page = s.page();
    for (int visit = 0; visit < 2; ++visit) {
        QVERIFY(settings_tab_read(s.window()));
        QCOMPARE(page.pages()->currentIndex(), int(widget_meter_settings::PAGE_DATE_TIME));
        QCOMPARE(page.pages_list()->currentItem()->data(Qt::UserRole).toInt(),
                 int(widget_meter_settings::PAGE_DATE_TIME));
        QVERIFY(page.pages_list()->currentItem()->flags() & Qt::ItemIsEnabled);
        QCOMPARE(s.rig.prompts.messages(), QStringList());
        s.window().meter_tabs().setCurrentIndex(TAB_PROFILES); // a tab that reads nothing by itself
    }
    for (int p : {widget_meter_settings::PAGE_PULSE_OUTPUTS, widget_meter_settings::PAGE_LUMO,
                  widget_meter_settings::PAGE_DISPLAY, widget_meter_settings::PAGE_MODULES,
                  widget_meter_settings::PAGE_REBOOT, widget_meter_settings::PAGE_SEND_EVENTS}) {
        QListWidgetItem *item = page.pages_list()->item(row_of(page, p));
        QVERIFY2(!(item->flags() & Qt::ItemIsEnabled), qPrintable(item->text()));
        QVERIFY(!item->toolTip().isEmpty());
    }
    QCOMPARE(s.meter.trace().filter(QStringLiteral("tunnel")), QStringList());
    QVERIFY(settings_tab_read(s.window()));

    const int from = s.meter.trace().size();
    page.pages_list()->setCurrentRow(row_of(page, widget_meter_settings::PAGE_SEND_EVENTS));
    QVERIFY(exchange_ended(s.window()));
    QTest::qWait(200);
    QCOMPARE(s.meter.trace().mid(from).filter(QStringLiteral("EF 12")), QStringList());
    QCOMPARE(s.rig.prompts.messages(), QStringList());

    // The pulse outputs' "Считать": nothing sent, one box that says why.
    page.pages_list()->setCurrentRow(row_of(page, widget_meter_settings::PAGE_PULSE_OUTPUTS));
    QVERIFY(exchange_ended(s.window()));
    const int before = s.meter.trace().size();
    page.read_LED_outputs_params();
    QTest::qWait(200);
    QCOMPARE(s.meter.trace().size(), before);
    QCOMPARE(s.rig.prompts.messages().size(), 1);
    QVERIFY2(s.rig.prompts.messages()[0].contains(QStringLiteral("изготовителя")),
             qPrintable(s.rig.prompts.messages()[0]));
    QVERIFY(!s.window().is_tabs_locked());
}

void TestSettingsGroupsRoad::groups_of_meters_without_the_objects_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("asked");   // a GET the read must send
    QTest::addColumn<QString>("field");   // a field that shows what the meter sent ...
    QTest::addColumn<QString>("shown");   // ... as this text
    QTest::addColumn<QString>("missing"); // an object the box names; empty: no box
    const QString foreign = QStringLiteral("foreign.fixture"), standard = QStringLiteral("standard.fixture");
    QTest::newRow("differential current, foreign")
        << foreign << QStringList{} << int(widget_meter_settings::PAGE_DIFFERENTIAL_CURRENT)
        << "GET 3 1.0.91.7.131.255 2" << "line_current" << "12" << QString();
    QTest::newRow("tamper counters, foreign")
        << foreign << QStringList{} << int(widget_meter_settings::PAGE_TAMPER_COUNTERS)
        << "GET 1 0.0.96.20.5.255 2" << "terminal_block_cover_count" << "3" << "0.0.96.20.0.255";
    QTest::newRow("quality thresholds, foreign")
        << foreign << QStringList{} << int(widget_meter_settings::PAGE_POWER_QUALITY)
        << "GET 3 1.0.12.35.0.255 2" << "spin_overvoltage" << "253" << QString();
    QTest::newRow("push, foreign")
        << foreign << QStringList{} << int(widget_meter_settings::PAGE_PUSH) << "GET 40 0.0.25.9.0.255 3"
        << "line_ip" << "10.0.0.1" << QString();
    QTest::newRow("push on channel 7, foreign")
        << foreign << QStringList{"--error", "get:0.0.25.9.0.255:3:4"}
        << int(widget_meter_settings::PAGE_PUSH) << "GET 40 0.7.25.9.0.255 3" << "line_ip" << "10.0.0.7"
        << QString();
    QTest::newRow("push, on neither")
        << standard << QStringList{} << int(widget_meter_settings::PAGE_PUSH) << "GET 40 0.7.25.9.0.255 3"
        << "line_ip" << "..." << "0.7.25.9.0.255";
    QTest::newRow("load control, standard")
        << standard << QStringList{} << int(widget_meter_settings::PAGE_CONTROL_POWER)
        << "GET 70 0.0.96.3.10.255 4" << QString() << QString() << "0.0.96.3.10.255";
    QTest::newRow("SPODES parameters, standard")
        << standard << QStringList{} << int(widget_meter_settings::PAGE_SPODES_PARAMS)
        << "GET 23 0.1.22.0.0.255 9" << QString() << QString() << "0.1.22.0.0.255";
    QTest::newRow("passport ratios, standard")
        << standard << QStringList{} << int(widget_meter_settings::PAGE_PASSPORT) << "GET 1 1.0.0.4.3.255 2"
        << QString() << QString() << "1.0.0.4.2.255";
    QTest::newRow("encryption, standard")
        << standard << QStringList{} << int(widget_meter_settings::PAGE_ENCRYPTION)
        << "GET 64 0.0.43.0.2.255 5" << QString() << QString() << "0.0.43.0.2.255";
}

// Meters of other makers, which report no maker's version: each group asks for the objects it
// shows, each once per read, shows what the meter sent, and names what it lacks in one box.
void TestSettingsGroupsRoad::groups_of_meters_without_the_objects()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, extra);
    QFETCH(int, page);
    QFETCH(QString, asked);
    QFETCH(QString, field);
    QFETCH(QString, shown);
    QFETCH(QString, missing);
    IdentifiedSession s(qPrintable(fixture), extra, 48);
    QVERIFY(s.ready);
    QVERIFY(row_of(s.page(), page) >= 0);
    QVERIFY(settings_tab_read(s.window()));
    s.rig.prompts.clear();
    const int from = s.meter.trace().size();
    s.page().pages_list()->setCurrentRow(row_of(s.page(), page));
    QVERIFY(exchange_ended(s.window()));
    QTest::qWait(200);
    const QStringList sent = s.meter.trace().mid(from);
    QCOMPARE(s.meter.lines_with(asked, from).size(), 1);
    QStringList twice;
    for (const QString &line : sent)
        if (line.startsWith(QStringLiteral("GET")) && sent.count(line) > 1 && !twice.contains(line))
            twice << line;
    QVERIFY2(twice.isEmpty(), qPrintable(twice.join(QLatin1Char('\n'))));
    QVERIFY(sent.filter(QStringLiteral("tunnel")).isEmpty());
    QWidget *group = s.page().pages()->widget(page);
    QCOMPARE(s.page().pages()->currentWidget(), group);
    if (!field.isEmpty()) {
        QWidget *w = named<QWidget>(group, field);
        const QString text = qobject_cast<QLineEdit *>(w) ? static_cast<QLineEdit *>(w)->text()
                                                          : named<QAbstractSpinBox>(group, field)->text();
        QCOMPARE(text.isEmpty() || text == not_read ? QString() : text, shown);
    }
    const QStringList boxes = s.rig.prompts.messages();
    if (missing.isEmpty()) {
        QCOMPARE(boxes, QStringList());
    } else {
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].contains(missing), qPrintable(boxes[0]));
    }
    QVERIFY(!s.window().is_tabs_locked());
}

// The push setup another maker's meter keeps on channel 7 is the one written.
void TestSettingsGroupsRoad::push_written_where_it_was_read()
{
    IdentifiedSession s("foreign.fixture", {"--error", "get:0.0.25.9.0.255:3:4"}, 48);
    QVERIFY(s.ready);
    QVERIFY(settings_tab_read(s.window()));
    s.page().pages_list()->setCurrentRow(row_of(s.page(), widget_meter_settings::PAGE_PUSH));
    QVERIFY(exchange_ended(s.window()));
    QWidget *group = s.page().pages()->widget(widget_meter_settings::PAGE_PUSH);
    QCOMPARE(named<QLineEdit>(group, QStringLiteral("line_ip"))->text(), QStringLiteral("10.0.0.7"));
    const int from = s.meter.trace().size();
    named<QSpinBox>(group, QStringLiteral("spin_port"))->setValue(5000);
    named<QPushButton>(group, QStringLiteral("btn_write"))->click();
    QVERIFY(exchange_ended(s.window()));
    QVERIFY(wait_until([&] { return !s.meter.lines_with(QStringLiteral("SET 40"), from).isEmpty(); },
                       read_timeout_ms));
    const QStringList written = s.meter.lines_with(QStringLiteral("SET 40"), from);
    QCOMPARE(written.size(), 1);
    QVERIFY2(written[0].startsWith(QStringLiteral("SET 40 0.7.25.9.0.255 3 "))
                 && written[0].endsWith(QStringLiteral("-> 0")),
             qPrintable(written[0]));
}

// The maker's 7.6 meter answers the power limiter's tunnel commands empty: after the one
// reconnect the group shows one box and sends none of its other tunnel commands.
void TestSettingsGroupsRoad::group_answered_empty_shows_one_box()
{
    Session s("maker-7.6.fixture", 48);
    QVERIFY(s.ready);
    s.page().set_empty_answer_wait_ms(20);
    ProgressLog progress(s.page());
    s.page().pages_list()->setCurrentRow(row_of(s.page(), widget_meter_settings::PAGE_CONTROL_POWER));
    QVERIFY(settings_tab_read(s.window()));
    QTest::qWait(300);
    QVERIFY(exchange_ended(s.window()));
    const QStringList boxes = s.rig.prompts.messages().filter(QStringLiteral("не ответил на команду группы"));
    QCOMPARE(boxes,
             QStringList{QStringLiteral("Счётчик не ответил на команду группы \"Управление нагрузкой\".")});
    // The first command before and after the reconnect, then none of the group's others; its
    // DLMS reads went on.
    QCOMPARE(s.meter.lines_with(QStringLiteral("tunnel ED 91 00 03")).size(), 2);
    QCOMPARE(s.meter.lines_with(QStringLiteral("tunnel ED 91 00 06")), QStringList());
    QCOMPARE(s.meter.lines_with(QStringLiteral("tunnel EF 51")), QStringList());
    QCOMPARE(s.page().control_power_page()->relay_state_text(), QStringLiteral("Реле ВКЛЮЧЕНО"));
    QVERIFY(progress.highest() <= 100);
    QVERIFY(!s.window().is_tabs_locked());
}

// The maker's 7.8 meter answers the display lists' commands empty. After the group's one box
// both lists say they were not read, keep none of the ticks shown before, and are not written,
// not by "Записать все" either, which says why; a box the user ticks makes its own list writable.
void TestSettingsGroupsRoad::display_lists_answered_empty()
{
    Session s("maker-7.8.fixture", 48);
    QVERIFY(s.ready);
    s.page().set_empty_answer_wait_ms(20);
    MainWidgetDisplayDataWgt &d = *s.page().display_page();
    QCOMPARE(d.type_phase_meter(), METER_TYPE_3PH);
    DisplayListEditor *lists[] = {d.container_3f()->auto_editor(), d.container_3f()->manual_editor()};
    d.set_checked_obises_auto_3f({"1.0.1.8.0.255", "0.0.96.1.0.255"});
    d.set_checked_obises_manual_3f({"1.0.1.8.0.255", "0.0.96.1.0.255"});
    s.page().pages_list()->setCurrentRow(row_of(s.page(), widget_meter_settings::PAGE_DISPLAY));
    QVERIFY(settings_tab_read(s.window()));
    QVERIFY(
        wait_until([&] { return !s.rig.prompts.messages().filter(QStringLiteral("не ответил")).isEmpty(); },
                   read_timeout_ms));
    QVERIFY(exchange_ended(s.window()));
    QCOMPARE(s.rig.prompts.messages().filter(QStringLiteral("не ответил")).size(), 1);
    QCOMPARE(s.meter.lines_with(QStringLiteral("tunnel EF 1C")), QStringList());
    for (DisplayListEditor *list : lists) {
        QVERIFY(list->not_read_label()->isVisible());
        QCOMPARE(list->not_read_label()->text(), not_read);
        QVERIFY(list->checked_in_group(-1).empty());
        QVERIFY(!list->write_button()->isEnabled());
        QVERIFY(list->select_all_box()->isEnabled());
    }

    s.rig.prompts.clear();
    const int from = s.meter.trace().size();
    d.presets_panel()->write_all_button()->click();
    QCOMPARE(s.rig.prompts.messages(),
             QStringList{QStringLiteral("Списки дисплея не прочитаны: считайте их или выберите пресет.")});
    QVERIFY(s.page().makers_write_queue().empty());
    QVERIFY(!s.window().is_tabs_locked());
    QTest::qWait(200);
    QCOMPARE(s.meter.lines_with(QStringLiteral("tunnel"), from), QStringList());

    lists[1]->parameter_boxes()[0]->click();
    QVERIFY(lists[1]->write_button()->isEnabled() && lists[1]->not_read_label()->isHidden());
    QVERIFY(!lists[0]->write_button()->isEnabled());
}

// One "Считать" of the clock group: the clock and the time zone are each asked once.
void TestSettingsGroupsRoad::clock_read_asks_each_value_once()
{
    Road s("standard.fixture", 48);
    QVERIFY(s.ready);
    QVERIFY(read_foreign_group(s, widget_meter_settings::PAGE_DATE_TIME));
    QTest::qWait(200);
    const int from = s.meter.trace().size();
    ProgressLog progress(s.page());
    named<QPushButton>(s.page().date_time_page(), QStringLiteral("btn_read"))->click();
    QVERIFY(exchange_ended(s.window()));
    QTest::qWait(300);
    QCOMPARE(s.meter.lines_with(QStringLiteral("GET 8 0.0.1.0.0.255 2"), from).size(), 1);
    QCOMPARE(s.meter.lines_with(QStringLiteral("GET 8 0.0.1.0.0.255 3"), from).size(), 1);
    QVERIFY(progress.highest() <= 100);
}

// The encryption group of the maker's 8.2 meter asks for the server's system title, once.
void TestSettingsGroupsRoad::encryption_group_asks_its_title_once()
{
    QLoggingCategory::setFilterRules(QStringLiteral("configurator.pages.settings.debug=true"));
    LogCapture log;
    Session s("modules_2g4g-8.2.fixture", 48);
    QVERIFY(s.ready);
    QVERIFY(row_of(s.page(), widget_meter_settings::PAGE_ENCRYPTION) >= 0);
    const int from = s.meter.trace().size();
    ProgressLog progress(s.page());
    s.page().pages_list()->setCurrentRow(row_of(s.page(), widget_meter_settings::PAGE_ENCRYPTION));
    QVERIFY(settings_tab_read(s.window()));
    QTest::qWait(300);
    QCOMPARE(s.meter.lines_with(QStringLiteral("GET 64 0.0.43.0.2.255 5"), from).size(), 1);
    QCOMPARE(log.count(QStringLiteral("Requesting \"server_system_title\"")), 1);
    QCOMPARE(log.count(QStringLiteral("Requesting \"\"")), 0);
    QVERIFY(progress.highest() <= 100);
}

QTEST_MAIN(TestSettingsGroupsRoad)
#include "test_settings_groups_road.moc"
