// The load control and IEC 104 pages through the main window, against meter-sim over loopback
// TCP: the pages filled from the simulator's values, the writes as they reach it (its trace),
// and a later read that shows what it kept.

#include "app/main_window.h"
#include "pages/control/iec_parameters.h"
#include "pages/control/iec_settings_wgt.h"
#include "pages/control/schedulers_wgt.h"
#include "pages/control/widget_control_power.h"
#include "pages/settings/widget_meter_settings.h"
#include "tests/app/meter_road.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

namespace {

template <class T> T *named(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

void press(QWidget *parent, const char *name)
{
    named<QPushButton>(parent, name)->click();
}

// The window connected with high access to a meter with the fixture, the page chosen and read,
// the window saved as a screenshot.
bool read_page(Session &s, int page_index, const char *shot)
{
    if (!s.ready)
        return false;
    s.page().pages_list()->setCurrentRow(row_of(s.page(), page_index));
    if (!settings_tab_read(s.window()))
        return false;
    s.window().resize(1400, 1000);
    save_shot(s.window(), QString::fromLatin1(shot));
    return true;
}

// The read action of the window on the current page; true when it has ended.
bool read_again(Session &s)
{
    s.window().slot_action_read_data();
    return wait_until([&] { return s.window().is_tabs_locked() || s.page().is_requesting(); }, 2000)
           && exchange_ended(s.window());
}

// One line of the trace from `from` on, which must be there exactly once.
QString only_line(Session &s, const QString &text, int from)
{
    const QStringList lines = s.meter.lines_with(text, from);
    return lines.size() == 1 ? lines.first() : QStringLiteral("%1 lines with %2").arg(lines.size()).arg(text);
}

SchedulerParams timer(uint8_t index, uint8_t action, uint32_t at, int32_t duration, int32_t interval)
{
    return {index, action, at, duration, interval};
}

void compare_timer(const SchedulerParams &got, const SchedulerParams &expected)
{
    QCOMPARE(int(got.index), int(expected.index));
    QCOMPARE(int(got.action), int(expected.action));
    QCOMPARE(got.activation_time, expected.activation_time);
    QCOMPARE(got.duration, expected.duration);
    QCOMPARE(got.interval, expected.interval);
}

const char *const relay = "70 0.0.96.3.10.255";

} // namespace

class TestControlRoad : public QObject
{
    Q_OBJECT
private slots:
    void load_control_page_at_7_8();
    void iec_page_at_7_6();
    void iec_asdu_at_7_2_keeps_the_record();
    void refusals_in_the_users_language();
};

void TestControlRoad::load_control_page_at_7_8()
{
    Session s("control-7.8.fixture", 48);
    QVERIFY(read_page(s, widget_meter_settings::PAGE_CONTROL_POWER, "settings-load-control.png"));
    Widget_Control_Power &p = *s.page().control_power_page();

    // Every widget from the simulator's values.
    QCOMPARE(p.relay_state_text(), QStringLiteral("Реле ВКЛЮЧЕНО"));
    QCOMPARE(p.relay_work_mode(), 6);
    QCOMPARE(p.max_power(), 4000);
    QCOMPARE(p.period_calc_power(), 60);
    QCOMPARE(p.time_for_enable(), 30);
    const QList<int> limiters = {p.current_active_threshold(), p.current_time_to_disable(),
                                 p.current_time_to_enable(), p.voltage_active_threshold(),
                                 p.voltage_time_to_disable(), p.voltage_time_to_enable(),
                                 p.magnetic_active_threshold(), p.magnetic_time_to_disable(),
                                 p.magnetic_time_to_enable(), p.unbalance_current_active_threshold(),
                                 p.unbalance_current_time_to_disable(), p.unbalance_current_time_to_enable(),
                                 p.temperature_active_threshold(), p.temperature_time_to_disable(),
                                 p.temperature_time_to_enable()};
    QCOMPARE(limiters, (QList<int>{60, 60, 30, 265, 60, 30, 150, 10, 10, 3000, 120, 60, 85, 300, 300}));
    QCOMPARE(p.terminal_block_mode(), 3);
    QCOMPARE(named<QLineEdit>(&p, "relay_counter")->text(), QStringLiteral("12"));
    QCOMPARE(p.chain_relay_control(), 1);
    std::vector<SchedulerParams> timers = p.schedulers();
    compare_timer(timers[0], timer(1, 2, 1704067200u, 60, 86400));
    compare_timer(timers[1], timer(2, 4, 1704153600u, 120, 0));
    compare_timer(timers[2], timer(3, 1, 1704240000u, 30, 3600));
    compare_timer(timers[3], timer(4, 2, 1704326400u, 0, 604800));
    QVERIFY(named<QCheckBox>(named<SchedulerWgt>(&p, "scheduler_2"), "now")->isChecked());

    // Off and on by the disconnect control's methods and the mode (129 as the enum 0x81), each
    // followed by a read of what it changed.
    struct RelayStep
    {
        const char *mode_button; // checked before the press, or none
        const char *button;
        QString line;
        int read_attribute;
    };
    const RelayStep steps[] = {
        {nullptr, "disable_relay", QStringLiteral("ACTION %1 1 param 0F 00 -> 0").arg(relay), 3},
        {"mode_8", "write_mode", QStringLiteral("SET %1 4 value 16 81 -> 0").arg(relay), 4},
        {nullptr, "enable_relay", QStringLiteral("ACTION %1 2 param 0F 00 -> 0").arg(relay), 3},
        {"mode_5", "write_mode", QStringLiteral("SET %1 4 value 16 05 -> 0").arg(relay), 4},
    };
    const QStringList texts_after = {"Реле ОТКЛЮЧЕНО", "Реле ОТКЛЮЧЕНО", "Реле ВКЛЮЧЕНО", "Реле ВКЛЮЧЕНО"};
    const QList<int> modes_after = {6, 129, 129, 5};
    int from = 0;
    for (int i = 0; i < 4; ++i) {
        const RelayStep &step = steps[i];
        from = s.meter.trace().size();
        if (step.mode_button)
            QTest::mouseClick(named<QRadioButton>(&p, step.mode_button), Qt::LeftButton, {}, QPoint(5, 5));
        else
            p.set_relay_state(i == 2 ? 0 : 1); // only the read-back can show the new state
        press(&p, step.button);
        QVERIFY(exchange_ended(s.window()));
        QCOMPARE(only_line(s, step.line.section(QLatin1Char(' '), 0, 3), from), step.line);
        QCOMPARE(s.meter.lines_with(QStringLiteral("GET %1 %2").arg(relay).arg(step.read_attribute), from).size(), 1);
        QCOMPARE(p.relay_state_text(), texts_after.at(i));
        QCOMPARE(p.relay_work_mode(), modes_after.at(i));
    }

    // The power limit through the tunnel.
    from = s.meter.trace().size();
    p.set_max_power(1000);
    press(&p, "write_max_power");
    QVERIFY(exchange_ended(s.window()));
    QVERIFY2(only_line(s, "tunnel ED 91", from).contains("tunnel ED 91 00 03 12 03 E8 answer ED 91 00 03 12 03 E8"),
             qPrintable(only_line(s, "tunnel ED 91", from)));

    // A threshold as long-unsigned and a time as double-long-unsigned.
    from = s.meter.trace().size();
    p.set_current_active_threshold(55);
    press(&p, "write_current_active_threshold");
    QVERIFY(exchange_ended(s.window()));
    p.set_voltage_time_to_disable(90);
    press(&p, "write_voltage_time_to_disable");
    QVERIFY(exchange_ended(s.window()));
    QCOMPARE(s.meter.lines_with("SET 71 ", from),
             (QStringList{"SET 71 0.0.17.0.1.255 3 value 12 00 37 -> 0", "SET 71 0.0.17.0.2.255 6 value 06 00 00 00 5A -> 0"}));

    // The cover option 4: filter 3, then the monitor's list [2].
    from = s.meter.trace().size();
    p.set_terminal_block_mode(4);
    press(&p, "write_terminal_block");
    QVERIFY(exchange_ended(s.window()));
    QCOMPARE(s.meter.lines_with("SET ", from),
             (QStringList{"SET 1 0.0.97.98.11.255 2 value 06 00 00 00 03 -> 0",
                          "SET 21 0.0.16.1.1.255 2 value 01 01 06 00 00 00 02 -> 0"}));

    // One timer changed: only its record goes out, the other three stay as the meter holds them.
    from = s.meter.trace().size();
    named<QSpinBox>(named<SchedulerWgt>(&p, "scheduler_1"), "duration")->setValue(90);
    press(&p, "write_schedulers");
    QVERIFY(exchange_ended(s.window()));
    QStringList timer_lines = s.meter.lines_with("tunnel EF 51", from);
    QCOMPARE(timer_lines.size(), 1);
    QVERIFY2(timer_lines[0].contains("tunnel EF 51 00 02 80 00 92 65 5A 00 00 00 80 51 01 00 answer EF 51 00 02"),
             qPrintable(timer_lines[0]));
    // The timer read "on now" goes back as read when only its interval changes.
    from = s.meter.trace().size();
    named<QSpinBox>(named<SchedulerWgt>(&p, "scheduler_2"), "interval")->setValue(600);
    press(&p, "write_schedulers");
    QVERIFY(exchange_ended(s.window()));
    timer_lines = s.meter.lines_with("tunnel EF 51", from);
    QCOMPARE(timer_lines.size(), 1);
    QVERIFY2(timer_lines[0].contains("tunnel EF 51 01 04 00 52 93 65 78 00 00 00 58 02 00 00 answer"),
             qPrintable(timer_lines[0]));

    // The chain without inversion.
    from = s.meter.trace().size();
    p.set_chain_relay_control(0);
    press(&p, "write_chain");
    QVERIFY(exchange_ended(s.window()));
    QVERIFY2(only_line(s, "tunnel EF 58", from).contains("tunnel EF 58 00 00 answer EF 58 00 00"),
             qPrintable(only_line(s, "tunnel EF 58", from)));

    // A new read shows what the meter kept, over values put on the page meanwhile.
    p.set_max_power(0);
    p.set_current_active_threshold(0);
    p.set_voltage_time_to_disable(1);
    p.set_terminal_block_mode(0);
    p.set_chain_relay_control(1);
    p.set_relay_work_mode(0);
    for (uint8_t i = 0; i < 4; ++i)
        p.set_scheduler(timer(i, 1, 0, 0, 0));
    QVERIFY(read_again(s));
    QCOMPARE(p.relay_state_text(), QStringLiteral("Реле ВКЛЮЧЕНО"));
    QCOMPARE(p.relay_work_mode(), 5);
    QCOMPARE(p.max_power(), 1000);
    QCOMPARE(p.current_active_threshold(), 55);
    QCOMPARE(p.voltage_time_to_disable(), 90);
    QCOMPARE(p.terminal_block_mode(), 4);
    QCOMPARE(p.chain_relay_control(), 0);
    timers = p.schedulers();
    compare_timer(timers[0], timer(1, 2, 1704067200u, 90, 86400));
    compare_timer(timers[1], timer(2, 4, 1704153600u, 120, 600));
    compare_timer(timers[2], timer(3, 1, 1704240000u, 30, 3600));
    compare_timer(timers[3], timer(4, 2, 1704326400u, 0, 604800));

    // The cover option back to 0: the filter alone, and the read gives 0 again.
    from = s.meter.trace().size();
    p.set_terminal_block_mode(0);
    press(&p, "write_terminal_block");
    QVERIFY(exchange_ended(s.window()));
    QCOMPARE(s.meter.lines_with("SET ", from), QStringList{"SET 1 0.0.97.98.11.255 2 value 06 00 00 00 00 -> 0"});
    p.set_terminal_block_mode(4);
    QVERIFY(read_again(s));
    QCOMPARE(p.terminal_block_mode(), 0);
}

void TestControlRoad::iec_page_at_7_6()
{
    Session s("control-7.6.fixture", 48);
    QVERIFY(read_page(s, widget_meter_settings::PAGE_IEC104, "settings-iec104.png"));
    IEC_Settings_Wgt &iec = *s.page().iec104_page();
    IEC_Parameters &params = *iec.parameters();

    auto *asdu = named<QSpinBox>(&iec, "asdu");
    auto *channel = named<QSpinBox>(&iec, "power_channel");
    auto *polling = named<QCheckBox>(&iec, "ts_polling");
    QCOMPARE(asdu->value(), 5);
    QCOMPARE(params.current_ratio(), 100.0f);
    QCOMPARE(params.voltage_ratio(), 35.0f);
    QCOMPARE(params.ts_inversion_mask(), 0x8000000000000001ull);
    const float bands[5][2] = {{1.5f, 0.5f}, {2.0f, 1.0f}, {0.25f, 10.0f}, {3.0f, 2.5f}, {4.0f, 5.0f}};
    QCOMPARE(params.aperture_row_count(), 5);
    for (int row = 0; row < 5; ++row) {
        QCOMPARE(params.aperture(row).delta, bands[row][0]);
        QCOMPARE(params.aperture(row).percent, bands[row][1]);
    }
    QCOMPARE(int(params.units_byte()), 5);
    QCOMPARE(params.send_filter_mask(), 0x0F0Full);
    QVERIFY(polling->isChecked());
    QCOMPARE(channel->value(), 13);

    // The record and then the channel, each with the bytes of its layout.
    asdu->setValue(300);
    params.set_current_ratio(200);
    params.set_voltage_ratio(10);
    params.set_ts_inversion_mask(0x8000000000000002ull);
    params.set_aperture(0, 0.5f, 0.25f);
    params.set_units_byte(2);
    params.set_send_filter_mask(0x40000001ull);
    polling->setChecked(false);
    channel->setValue(48);
    const int from = s.meter.trace().size();
    press(&iec, "write_iec");
    QVERIFY(exchange_ended(s.window()));
    const QStringList lines = s.meter.lines_with("tunnel EF", from);
    QCOMPARE(lines.size(), 2);
    const QString record = QStringLiteral(
        "EF 86 01 2C 43 48 00 00 41 20 00 00 80 00 00 00 00 00 00 02 3F 00 00 00 3E 80 00 00 40 00 00 00 3F 80 "
        "00 00 3E 80 00 00 41 20 00 00 40 40 00 00 40 20 00 00 40 80 00 00 40 A0 00 00 02 00 00 00 00 40 00 00 01");
    QVERIFY2(lines[0].contains("tunnel " + record + " answer " + record), qPrintable(lines[0]));
    QVERIFY2(lines[1].contains("tunnel EF 52 01 03 0B answer EF 52 01 03 0B"), qPrintable(lines[1]));

    // A new read shows them over other values.
    asdu->setValue(1);
    params.set_current_ratio(1);
    params.set_voltage_ratio(1);
    params.set_ts_inversion_mask(0);
    params.set_aperture(0, 0, 0);
    params.set_units_byte(0);
    params.set_send_filter_mask(0);
    polling->setChecked(true);
    channel->setValue(1);
    QVERIFY(read_again(s));
    QCOMPARE(asdu->value(), 300);
    QCOMPARE(params.current_ratio(), 200.0f);
    QCOMPARE(params.voltage_ratio(), 10.0f);
    QCOMPARE(params.ts_inversion_mask(), 0x8000000000000002ull);
    QCOMPARE(params.aperture(0).delta, 0.5f);
    QCOMPARE(params.aperture(0).percent, 0.25f);
    QCOMPARE(int(params.units_byte()), 2);
    QCOMPARE(params.send_filter_mask(), 0x40000001ull);
    QVERIFY(!polling->isChecked());
    QCOMPARE(channel->value(), 48);
}

// Below 7.3 the page shows the ASDU alone: its write keeps the ratios, the mask, the dead bands
// and the units as the meter holds them, whatever the hidden group shows.
void TestControlRoad::iec_asdu_at_7_2_keeps_the_record()
{
    Session s("control-7.2.fixture", 48);
    QVERIFY(read_page(s, widget_meter_settings::PAGE_IEC104, "settings-iec104-7.2.png"));
    IEC_Settings_Wgt &iec = *s.page().iec104_page();
    auto *asdu = named<QSpinBox>(&iec, "asdu");
    QCOMPARE(asdu->value(), 5);
    QCOMPARE(iec.parameters()->current_ratio(), 1.0f);

    asdu->setValue(300);
    int from = s.meter.trace().size();
    press(&iec, "write_iec");
    QVERIFY(exchange_ended(s.window()));
    const QString kept = QStringLiteral(
        "42 C8 00 00 42 0C 00 00 80 00 00 00 00 00 00 01 3F C0 00 00 3F 00 00 00 40 00 00 00 3F 80 00 00 3E 80 "
        "00 00 41 20 00 00 40 40 00 00 40 20 00 00 40 80 00 00 40 A0 00 00 05");
    QVERIFY2(only_line(s, "tunnel EF 86 01", from).contains("tunnel EF 86 01 2C " + kept + " answer"),
             qPrintable(only_line(s, "tunnel EF 86 01", from)));
    QCOMPARE(s.meter.lines_with("tunnel EF 52", from).size(), 0);

    // The simulator kept the record: a read gives the new ASDU and the same bytes after it.
    from = s.meter.trace().size();
    asdu->setValue(1);
    QVERIFY(read_again(s));
    QCOMPARE(asdu->value(), 300);
    QVERIFY2(only_line(s, "tunnel EF 86", from).contains("answer EF 86 01 2C " + kept),
             qPrintable(only_line(s, "tunnel EF 86", from)));
}

// A meter whose disconnect control lacks its state and refuses its mode: the read's summary and
// the refused write say so in Russian, each with the meter's code and the object.
void TestControlRoad::refusals_in_the_users_language()
{
    TracedMeter meter("control-7.8.fixture",
                      {"--error", "get:0.0.96.3.10.255:3:4", "--error", "set:0.0.96.3.10.255:4:11"});
    QVERIFY(meter.port() > 0);
    WindowRig rig;
    rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port(), 48, "1234567812345678");
    QVERIFY(connect_and_read(rig));
    MainWindow &w = *rig.window;
    MainWindowWaits waits = short_waits();
    waits.serial_retry_ms = 5000;
    w.set_waits(waits);
    widget_meter_settings &page = *w.settings_page();
    page.pages_list()->setCurrentRow(row_of(page, widget_meter_settings::PAGE_CONTROL_POWER));
    rig.prompts.clear();
    QVERIFY(settings_tab_read(w));
    QCOMPARE(rig.prompts.shown.size(), 1);
    QCOMPARE(rig.prompts.shown[0].title, QStringLiteral("Ошибка запроса к ПУ"));
    QCOMPARE(rig.prompts.shown[0].text,
             QStringLiteral("OBIS: 0.0.96.3.10.255, атрибут 3, Код ошибки: 4 (Ошибка доступа: объект не "
                            "определён в ПУ)"));

    rig.prompts.clear();
    Widget_Control_Power &p = *page.control_power_page();
    QTest::mouseClick(named<QRadioButton>(&p, "mode_5"), Qt::LeftButton, {}, QPoint(5, 5));
    press(&p, "write_mode");
    QVERIFY(exchange_ended(w));
    QCOMPARE(meter.lines_with(QStringLiteral("SET %1 4").arg(relay)).size(), 1);
    QCOMPARE(rig.prompts.shown.size(), 1);
    QCOMPARE(rig.prompts.shown[0].title, QStringLiteral("Ошибка запроса к ПУ"));
    // The link's text names the error itself: the word stands once.
    QCOMPARE(rig.prompts.shown[0].text, QStringLiteral("Ошибка доступа: объект недоступен в ПУ\n"
                                                       "Код ошибки: 11\nOBIS: 0.0.96.3.10.255"));
}

QTEST_MAIN(TestControlRoad)
#include "test_control_road.moc"
