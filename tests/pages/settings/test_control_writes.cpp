// The settings page's writes for the load control and IEC 104 pages through the scripted link:
// what each button sends, in which order, and what the page shows after the meter's answer.

#include "pages/control/iec_settings_wgt.h"
#include "pages/control/schedulers_wgt.h"
#include "pages/control/widget_control_power.h"
#include "tests/pages/settings/form_access.h"
#include "tests/pages/settings/settings_page_rig.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>
#include <functional>

namespace {

using Answer = ScriptedLink::Answer;

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// The page is never shown, so its layouts may leave a button without height: click() rather
// than a mouse click at its centre.
void click(QWidget *parent, const char *name)
{
    child<QPushButton>(parent, name)->click();
}

// The meter answers a tunnel command with the bytes it was sent (changed by `edit`); `kinds`
// gets the kind of the write at the head of the maker's queue for each command as it arrives.
void echo_recording_kinds(SettingsPageRig &rig, QList<int> &kinds,
                          std::function<void(QByteArray &)> edit = [](QByteArray &) {})
{
    rig.link.answer_tunnel(QByteArray(), [&rig, &kinds, edit](const ScriptedLink::Request &r) {
        const auto &queue = rig.page.makers_write_queue();
        kinds << (queue.empty() ? -1 : int(queue.front().info));
        QByteArray answer = r.command;
        edit(answer);
        return Answer::value(answer);
    }, true);
}

// The maker's meter identified over TCP with high access, an exchange ended so that the pages'
// inputs are on, and the spies emptied.
void ready(SettingsPageRig &rig, Version_Communication_Soft v)
{
    rig.identify(v, true, {METER_TYPE_3PH, 2}, 1);
    rig.page.finish_exchange();
    rig.progress.clear();
    rig.tabs.clear();
}

} // namespace

class TestControlWrites : public QObject
{
    Q_OBJECT

private slots:
    void limiter_buttons();
    void cover_option_data();
    void cover_option();
    void relay_methods_read_the_state_back_data();
    void relay_methods_read_the_state_back();
    void enable_relay_through_the_radio_modem();
    void work_mode_written_and_read_back_data();
    void work_mode_written_and_read_back();
    void relay_timers();
    void chain_and_power_limit_commands();
    void iec_records_data();
    void iec_records();
};

// Every limiter button writes its own request, thresholds as 16 bits and times as 32, once,
// with nothing read back.
void TestControlWrites::limiter_buttons()
{
    static const char *const buttons[] = {
        "write_current_active_threshold", "write_current_time_to_disable", "write_current_time_to_enable",
        "write_voltage_active_threshold", "write_voltage_time_to_disable", "write_voltage_time_to_enable",
        "write_magnetic_active_threshold", "write_magnetic_time_to_disable", "write_magnetic_time_to_enable",
        "write_unbalance_current_active_threshold", "write_unbalance_current_time_to_disable",
        "write_unbalance_current_time_to_enable", "write_temperature_active_threshold",
        "write_temperature_time_to_disable", "write_temperature_time_to_enable"};
    SettingsPageRig rig;
    ready(rig, ver(7, 8));
    Widget_Control_Power &power = *rig.page.control_power_page();
    for (int i = 0; i < 15; ++i)
        rig.link.answer(Info_Requesting_Data(49 + i), REQUEST_WRITE, Answer::done());
    for (int i = 0; i < 15; ++i) {
        const int kind = 49 + i;
        const int value = i % 3 == 0 ? 20 + i : 90 + i;
        child<QSpinBox>(&power, buttons[i] + 6)->setValue(value);
        rig.link.clear_requests();
        click(&power, buttons[i]);
        QTRY_VERIFY2(rig.finished(), buttons[i]);
        QCOMPARE(rig.sent(), QStringList{QStringLiteral("W %1").arg(kind)});
        const QVariant sent = rig.link.requests().at(0).data;
        QCOMPARE(int(sent.userType()), i % 3 == 0 ? int(QMetaType::UShort) : int(QMetaType::UInt));
        QCOMPARE(sent.toInt(), value);
    }
}

void TestControlWrites::cover_option_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QVariantList>("values");
    QTest::newRow("0: the filter alone") << 0 << QStringList{"W 65"} << QVariantList{0u};
    QTest::newRow("1") << 1 << QStringList{"W 65", "W 66"} << QVariantList{1u, QVariantList{0u}};
    QTest::newRow("3") << 3 << QStringList{"W 65", "W 66"} << QVariantList{3u, QVariantList{0u}};
    QTest::newRow("4") << 4 << QStringList{"W 65", "W 66"} << QVariantList{3u, QVariantList{2u}};
    QTest::newRow("no option shown") << 9 << QStringList{} << QVariantList{};
}

void TestControlWrites::cover_option()
{
    QFETCH(int, option);
    QFETCH(QStringList, sent);
    QFETCH(QVariantList, values);
    SettingsPageRig rig;
    ready(rig, ver(7, 8));
    rig.link.answer(filter_event_disable_relay, REQUEST_WRITE, Answer::done());
    rig.link.answer(relay_event_monitor, REQUEST_WRITE, Answer::done());
    Widget_Control_Power &power = *rig.page.control_power_page();
    power.set_terminal_block_mode(option);
    click(&power, "write_terminal_block");
    if (sent.isEmpty()) {
        QTest::qWait(30);
        QVERIFY(rig.link.requests().isEmpty());
        QVERIFY(rig.tabs.isEmpty());
        return;
    }
    QTRY_VERIFY(rig.finished());
    QCOMPARE(rig.sent(), sent);
    for (int i = 0; i < values.size(); ++i)
        QCOMPARE(rig.link.requests().at(i).data, values.at(i));
    QCOMPARE(int(rig.link.requests().at(0).data.userType()), int(QMetaType::UInt));
}

void TestControlWrites::relay_methods_read_the_state_back_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    QTest::newRow("switch off") << "disable_relay" << 1 << 0 << "Реле ОТКЛЮЧЕНО";
    QTest::newRow("switch on") << "enable_relay" << 2 << 1 << "Реле ВКЛЮЧЕНО";
    QTest::newRow("switch on, ready") << "enable_relay" << 2 << 2 << "Реле ОТКЛЮЧЕНО (разрешено ручное включение)";
}

// Over a link other than the radio modem both buttons call a method of the disconnect control
// object with an 8-bit integer 0, then read its state; a read pending for another group is
// dropped.
void TestControlWrites::relay_methods_read_the_state_back()
{
    QFETCH(QString, button);
    QFETCH(int, method);
    QFETCH(int, state);
    QFETCH(QString, text);
    SettingsPageRig rig;
    ready(rig, ver(7, 8));
    Widget_Control_Power &power = *rig.page.control_power_page();
    power.set_relay_state(state == 1 ? 0 : 1);
    rig.link.answer(relay_control_state, REQUEST_METHOD, Answer::done());
    rig.link.answer(relay_control_state, REQUEST_READ, Answer::value(state));
    rig.page.read_queue().push_back({meter_time_zone, false});
    click(&power, button.toLatin1());
    QCOMPARE(rig.progress_values().first(), 30);
    QCOMPARE(rig.tabs.first(), (QList<QVariant>{true, 1}));
    QTRY_VERIFY(rig.finished());
    QCOMPARE(rig.sent(), (QStringList{"M 79", "D 79"}));
    const ScriptedLink::Request &call = rig.link.requests().at(0);
    QCOMPARE(call.method_index, method);
    QCOMPARE(int(call.data.userType()), int(QMetaType::Char));
    QCOMPARE(call.data.toInt(), 0);
    QCOMPARE(power.relay_state_text(), text);
    QVERIFY(rig.page.read_queue().empty());
}

// Through the radio modem the relay goes on by the control mode: 0, then the checked mode,
// then the state is read; the answer to the first mode write leaves the buttons alone.
void TestControlWrites::enable_relay_through_the_radio_modem()
{
    SettingsPageRig rig;
    ready(rig, ver(7, 8));
    rig.page.set_connection_type(CONNECTION_VAVOZ4_TYPE2);
    Widget_Control_Power &power = *rig.page.control_power_page();
    power.set_relay_work_mode(5);
    power.set_relay_state(0);
    int mode_when_second_sent = -1;
    rig.link.answer_tunnel(hex("ED4060030A041100"), Answer::value(hex("ED4060030A041100")));
    rig.link.answer_tunnel(hex("ED4060030A041105"), [&](const ScriptedLink::Request &r) {
        mode_when_second_sent = power.relay_work_mode();
        power.set_relay_work_mode(2); // the answer's mode must be the one shown
        return Answer::value(r.command);
    });
    rig.link.answer_tunnel(hex("ED4060030A03"), Answer::value(hex("ED4060030A031101")));
    click(&power, "enable_relay");
    QTRY_VERIFY(rig.finished());
    QCOMPARE(rig.sent(), (QStringList{"T ED4060030A041100", "T ED4060030A041105", "T ED4060030A03"}));
    QCOMPARE(mode_when_second_sent, 5);
    QCOMPARE(power.relay_work_mode(), 5);
    QCOMPARE(power.relay_state_text(), QStringLiteral("Реле ВКЛЮЧЕНО"));
    QVERIFY(rig.page.makers_write_queue().empty());
    // The skip is spent: a later mode answer is shown.
    rig.link.answer_tunnel(hex("ED4060030A04"), Answer::value(hex("ED4060030A041103")));
    rig.page.read_queue().push_back({relay_work_mode, true});
    rig.page.send_next_request();
    QTRY_COMPARE(power.relay_work_mode(), 3);
}

void TestControlWrites::work_mode_written_and_read_back_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("read_back");
    QTest::addColumn<QString>("checked");
    QTest::newRow("mode 5") << "mode_5" << 5 << 5 << "mode_5";
    QTest::newRow("button 8 is 129") << "mode_8" << 129 << 129 << "mode_8";
    QTest::newRow("button 13 is 134, the meter keeps 130") << "mode_13" << 134 << 130 << "mode_9";
}

// The mode goes out as one signed byte of the meter's code and is read back.
void TestControlWrites::work_mode_written_and_read_back()
{
    QFETCH(QString, button);
    QFETCH(int, code);
    QFETCH(int, read_back);
    QFETCH(QString, checked);
    SettingsPageRig rig;
    ready(rig, ver(7, 8));
    Widget_Control_Power &power = *rig.page.control_power_page();
    rig.link.answer(relay_control_mode, REQUEST_WRITE, Answer::done());
    rig.link.answer(relay_control_mode, REQUEST_READ, Answer::value(read_back));
    rig.page.read_queue().push_back({meter_time_zone, false});
    rig.page.makers_write_queue().push_back({hex("EF50"), REQUEST_WRITE, true, translate_packets_via_rs485});
    QTest::mouseClick(child<QRadioButton>(&power, button.toLatin1()), Qt::LeftButton, {}, QPoint(5, 5));
    click(&power, "write_mode");
    QTRY_VERIFY(rig.finished());
    QCOMPARE(rig.sent(), (QStringList{"W 80", "D 80"}));
    const QVariant sent = rig.link.requests().at(0).data;
    QCOMPARE(int(sent.userType()), int(QMetaType::SChar));
    QCOMPARE(int(uint8_t(sent.value<signed char>())), code);
    QVERIFY(child<QRadioButton>(&power, checked.toLatin1())->isChecked());
    QVERIFY(rig.page.makers_write_queue().empty());
}

// Only the timers the user changed go out, in box order, one after each answer, under the
// requests 81 to 84; the others keep what the meter holds.
void TestControlWrites::relay_timers()
{
    SettingsPageRig rig;
    ready(rig, ver(7, 8));
    Widget_Control_Power &power = *rig.page.control_power_page();
    const SchedulerParams records[] = {
        {0, 1, 1704067200u, 60, 86400},
        {1, 1, 0x65000000u, 60, 3600},
        {2, 4, 1704070800u, 10, 0},
        {3, 2, 1704074400u, 0, 604800},
    };
    for (const SchedulerParams &p : records)
        power.set_scheduler(p);
    child<QSpinBox>(child<SchedulerWgt>(&power, "scheduler_2"), "duration")->setValue(90);
    child<SchedulerWgt>(&power, "scheduler_4")->setChecked(false);
    QList<int> kinds;
    echo_recording_kinds(rig, kinds);
    click(&power, "write_schedulers");
    QTRY_VERIFY(rig.finished());
    QCOMPARE(rig.sent(), (QStringList{"T EF510101000000655A000000100E0000", "T EF510300A01C926500000000803A0900"}));
    QCOMPARE(kinds, (QList<int>{82, 84}));
    QCOMPARE(rig.progress_values().first(), 50);
    // The answers carry the records back into the boxes; the timer acting now stays so.
    const std::vector<SchedulerParams> shown = power.schedulers();
    QCOMPARE(int(shown[1].action), 1);
    QCOMPARE(shown[1].duration, 90);
    QCOMPARE(int(shown[2].action), 4);
    QCOMPARE(shown[2].activation_time, 1704070800u);
    QCOMPARE(shown[3].interval, 604800);
    QVERIFY(!child<SchedulerWgt>(&power, "scheduler_4")->isChecked());

    // Nothing changed since: "Записать" sends nothing.
    click(&power, "write_schedulers");
    QTest::qWait(20);
    QCOMPARE(rig.sent().size(), 2);
}

// The chain's option byte under request 280, and a power limit command that joins the queue.
void TestControlWrites::chain_and_power_limit_commands()
{
    SettingsPageRig rig;
    ready(rig, ver(7, 8));
    Widget_Control_Power &power = *rig.page.control_power_page();
    QList<int> kinds;
    echo_recording_kinds(rig, kinds);
    // An option the meter may report beyond the two items: its byte is sent as it is.
    child<QComboBox>(&power, "chain")->addItem(QStringLiteral("2"), 2);
    power.set_chain_relay_control(2);
    click(&power, "write_chain");
    QTRY_VERIFY(rig.finished());
    QCOMPARE(rig.sent(), QStringList{"T EF580200"});
    QCOMPARE(kinds, QList<int>{int(request_tavro4)});
    power.set_chain_relay_control(0);
    click(&power, "write_chain");
    QTRY_COMPARE(rig.sent().size(), 2);
    QCOMPARE(rig.sent().last(), QStringLiteral("T EF580000"));
    QTRY_VERIFY(rig.finished());

    rig.link.clear_requests();
    kinds.clear();
    power.set_max_power(1000);
    power.set_period_calc_power(0);
    rig.page.makers_write_queue().push_back({hex("EF50"), REQUEST_WRITE, true, translate_packets_via_rs485});
    click(&power, "write_max_power");
    QCOMPARE(rig.page.makers_write_queue().size(), size_t(2));
    QTRY_VERIFY(rig.finished());
    QCOMPARE(rig.sent(), QStringList{"T ED910003" "1203E8"});
    QCOMPARE(power.max_power(), 1000);
    rig.link.clear_requests();
    rig.link.answer_tunnel(hex("ED91000612003C"), Answer::value(hex("ED910006113C")));
    power.set_period_calc_power(60);
    click(&power, "write_period_calc_power");
    QTRY_VERIFY(rig.finished());
    QCOMPARE(rig.sent(), QStringList{"T ED91000612003C"});
    QCOMPARE(power.period_calc_power(), 60);
}

void TestControlWrites::iec_records_data()
{
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("commands");
    QTest::addColumn<int>("body");
    QTest::newRow("7.5: parameters only") << 5 << 1 << 59;
    QTest::newRow("7.6: the channel after them") << 6 << 2 << 67;
}

void TestControlWrites::iec_records()
{
    QFETCH(int, minor);
    QFETCH(int, commands);
    QFETCH(int, body);
    SettingsPageRig rig;
    ready(rig, ver(7, minor));
    IEC_Settings_Wgt &iec = *rig.page.iec104_page();
    // The group as a read of this meter leaves it: a record is written only once held.
    iec.set_iec_params(QByteArray(body, 0));
    if (commands == 2)
        iec.set_ts_channel_settings(QByteArray::fromHex("000000"));
    iec.findChild<QSpinBox *>(QStringLiteral("asdu"))->setValue(300);
    iec.findChild<QSpinBox *>(QStringLiteral("power_channel"))->setValue(48);
    const QByteArray params = iec.pack_iec_params();
    const QByteArray channel = iec.pack_ts_channel_settings();
    QCOMPARE(params.size(), body);
    QList<int> kinds;
    // The meter answers with what it keeps now: another address.
    echo_recording_kinds(rig, kinds, [](QByteArray &answer) {
        if (answer.startsWith(hex("EF86")))
            answer[3] = char(7);
    });
    click(&iec, "write_iec");
    QTRY_VERIFY(rig.finished());
    QStringList expected{QStringLiteral("T ") + QString::fromLatin1(("EF86" + params.toHex()).toUpper())};
    if (commands == 2)
        expected << QStringLiteral("T ") + QString::fromLatin1(("EF52" + channel.toHex()).toUpper());
    QCOMPARE(rig.sent(), expected);
    QCOMPARE(kinds.size(), commands);
    QCOMPARE(kinds.first(), int(iec104_asdu_common_address));
    if (commands == 2)
        QCOMPARE(kinds.last(), int(telesignalisation_channel_settings));
    QCOMPARE(iec.findChild<QSpinBox *>(QStringLiteral("asdu"))->value(), 0x0107);
    QCOMPARE(rig.progress_values().first(), 30);
}

QTEST_MAIN(TestControlWrites)
#include "test_control_writes.moc"
