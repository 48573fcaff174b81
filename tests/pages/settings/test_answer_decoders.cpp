/*
 * Feeds scripted meter answers to the settings page and checks what its forms hold afterwards. The
 * table tests hand their rows to run_cases, which builds a fresh page per row, presets a form,
 * probes it, has read_steps queue the reads and start the exchange, then probes again once the
 * page is finished. The other tests drive the page by hand, to check signals, log lines, follow-up
 * requests, late answers and queued writes. Answers must be registered with the link before the
 * request that uses them goes out, and answer handlers belong to the class rather than to one
 * page, so they are cleared before each test.
 */
#include "modules/external_modules_wgt.h"
#include "modules/module_info.h"
#include "modules/module_talmir_2g4g_wgt.h"
#include "pages/control/widget_control_power.h"
#include "pages/control/widget_lumo_settings.h"
#include "pages/control/widget_lumo_settings_sinse_v64.h"
#include "pages/settings/calculation_date_time_wgt.h"
#include "pages/settings/electricity_quality_indicators_widget.h"
#include "pages/settings/power_profile_settings_wgt.h"
#include "pages/settings/push_settings_wgt.h"
#include "pages/settings/send_events_filter_wgt.h"
#include "pages/settings/spodes_params_settings.h"
#include "pages/settings/tavro4_commands.h"
#include "pages/settings/widget_setting_meter_date_time.h"
#include "pages/settings/widget_time_correction.h"
#include "tests/pages/settings/form_access.h"
#include "tests/pages/settings/settings_page_rig.h"

#include <QLineEdit>
#include <QSpinBox>

#include <QtTest>
#include <functional>

namespace {

using Answer = ScriptedLink::Answer;

// One read to queue, together with the answer the link gives to it.
struct Step
{
    Info_Requesting_Data kind;
    // Picks how the answer is registered: true keys it by the command bytes tavro4_command gives
    // for the kind, false by the kind itself.
    bool tunnel;
    // A plain string literal here becomes a QString, while hex() gives a QByteArray; the display
    // number cases for 260 pass one of each on purpose.
    QVariant answer;
};

// Two digits make one byte, so "EF0CFB" is a three-byte answer. The short-answer cases depend on
// that count.
QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// Reads the steps in one exchange, each answered with its value.
void read_steps(SettingsPageRig &rig, const QList<Step> &steps)
{
    // The whole exchange is set up before anything is sent, and the queue keeps the order of the
    // steps. The order matters where one answer affects the next, as with a scaler read before its
    // value.
    for (const Step &s : steps) {
        if (s.tunnel)
            rig.link.answer_tunnel(tavro4_command(s.kind), Answer::value(s.answer));
        else
            rig.link.answer(s.kind, Answer::value(s.answer));
        // The tunnel flag must be the same one used to register the answer, or the request would
        // look for it under the other key.
        rig.page.read_queue().push_back({s.kind, s.tunnel});
    }
    // Called once however many steps there are: the page itself asks for the rest as the answers
    // arrive.
    rig.page.send_next_request();
}

// One row of a table test: a starting state, the reads, and a single value that tells whether they
// were decoded properly.
struct Case
{
    // Shown when the row fails. Several rows share one test function, so this is what tells them
    // apart.
    const char *name;
    Version_Communication_Soft version;
    // Runs on the identified page before the first probe. A row expecting a field to be left alone
    // puts a recognisable value there.
    std::function<void(SettingsPageRig &)> prepare;
    QList<Step> steps;
    // Called both before and after the exchange, so it must only look at the page. A row that
    // checks several fields joins them into one string.
    std::function<QVariant(SettingsPageRig &)> probe;
    QVariant expected;
};

// Each case on a fresh page; an invalid expectation means "changed".
void run_cases(const QList<Case> &cases)
{
    // A failing check returns from this function, so the rows after it are not run.
    for (const Case &c : cases) {
        SettingsPageRig rig;
        // The version comes first because some decoders depend on it, and so that whatever
        // identification changes is already in place when prepare runs.
        rig.identify(c.version, true);
        c.prepare(rig);
        // Taken after prepare, so a row that expects a change is compared with the preset and not
        // with the blank form.
        const QVariant before = c.probe(rig);
        read_steps(rig, c.steps);
        // Runs the event loop until the exchange ends or the timeout passes; without it the second
        // probe could come before the answers.
        QTRY_VERIFY2(rig.finished(), c.name);
        const QVariant got = c.probe(rig);
        // Rows with a default QVariant() are for text whose wording is not pinned down here, such
        // as the relay state. They pass once the text differs from the first probe.
        if (c.expected.isValid())
            QVERIFY2(got == c.expected, qPrintable(QStringLiteral("%1: got %2").arg(c.name, got.toString())));
        else
            QVERIFY2(got != before, c.name);
    }
}

} // namespace

// The switch-on marker that the relay writer sets.
struct SettingsPageTestAccess
{
    // Setting the marker directly puts a page in the middle of switching on without a relay
    // command being sent.
    static void set_relay_enabling(widget_meter_settings &page) { page.relay_enabling = true; }
    static bool relay_enabling(const widget_meter_settings &page) { return page.relay_enabling; }
};

// QtTest pairs each slot with the slot of the same name ending in _data and runs it once per row.
// The tests without such a slot loop over their own tables or make a single pass.
class TestAnswerDecoders : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function and each data row. The handlers are static, so one left
    // behind would replace the built-in decoder on pages created later.
    void init() { widget_meter_settings::clear_answer_handlers(); }
    void dlms_and_tunnel_answers();
    void power_profile_interval_signal_data();
    void power_profile_interval_signal();
    void terminal_block_mode_data();
    void terminal_block_mode();
    void current_mode_v64_data();
    void current_mode_v64();
    void late_answer_is_ignored();
    void makers_answers();
    void pending_write_goes_on_after_the_answer();
    void push_without_colon_sets_nothing();
};

void TestAnswerDecoders::dlms_and_tunnel_answers()
{
    // For rows that need no preset; their first probe sees the page as identification left it.
    const auto none = [](SettingsPageRig &) {};
    auto push_ip = [](SettingsPageRig &r) { return QVariant(r.page.push_page()->server_ip()); };
    auto push_port = [](SettingsPageRig &r) { return QVariant(r.page.push_page()->server_port()); };
    auto billing = [](SettingsPageRig &r) { return QVariant(r.page.billing_day_page()->billing_offset()); };
    // 18000 is neither 0 nor a fresh form's value, so "gives 0" and "sets nothing" lead to
    // different results.
    auto preset_billing = [](SettingsPageRig &r) { r.page.billing_day_page()->set_billing_offset(18000); };
    // The volts shown.
    auto interruption = [](SettingsPageRig &r) {
        // Reads the spin box itself, so the check covers the number after the scaler has been
        // applied: 2300 times 0.1 shows as 230.
        return QVariant(child<QSpinBox>(r.page.power_quality_page(), "spin_power_interrupt")->value());
    };
    auto display_number = [](SettingsPageRig &r) { return QVariant(r.page.lumo_page()->fix_number_display()); };
    // Worked values: 0xFF88 as a signed 16-bit number is 65416 - 65536 = -120 minutes. Port 70000
    // keeps its low 16 bits, 70000 - 65536 = 4464, and counter 0x10005 keeps 5. The correction is
    // little-endian, so FB FF FF FF is -5 and 00 00 00 64 is 0x64000000 = 1677721600, which the
    // box reports as out of range. The billing offset is big-endian from byte 5, counted from 0:
    // 00 00 46 50 is 18000. With four or five bytes it becomes 0, with three the preset stays.
    const QList<Case> cases = {
        {"22: 900 s is 15 min", ver(7, 6), none, {{power_profile_interval, false, 900}},
         [](SettingsPageRig &r) { return QVariant(r.page.power_profile_page()->power_profile_interval()); }, 15},
        {"64: time zone, signed", ver(7, 6), none, {{meter_time_zone, false, 0xFF88}},
         [](SettingsPageRig &r) { return QVariant(r.page.date_time_page()->time_zone_minutes()); }, -120},
        {"8: summer time", ver(7, 6), none, {{enable_summer_time, false, true}},
         [](SettingsPageRig &r) { return QVariant(r.page.date_time_page()->is_summer_time_enabled()); }, true},
        {"7: clock bytes", ver(7, 6), none, {{meter_system_time, false, hex("07E9030E05091A3500800000")}},
         [](SettingsPageRig &r) { return QVariant(r.page.date_time_page()->date_time()); },
         QDateTime(QDate(2025, 3, 14), QTime(9, 26, 53))},
        {"265: address and port", ver(7, 6), none, {{push_destination_and_method, false, "10.1.2.3:4059"}},
         push_port, 4059},
        {"265: address", ver(7, 6), none, {{push_destination_and_method, false, "10.1.2.3:4059"}}, push_ip,
         "10.1.2.3"},
        {"265: port cut to 16 bits", ver(7, 6), none, {{push_destination_and_method, false, "h:70000"}},
         push_port, 4464},
        {"271 then 270: volts", ver(7, 8), none,
         {{threshold_voltage_for_fixing_power_interrut_scaler, false, 0.1},
          {threshold_voltage_for_fixing_power_interrut, false, 2300}},
         interruption, 230},
        {"270 after 271 of an earlier read keeps its factor", ver(7, 8),
         [](SettingsPageRig &r) { r.page.power_quality_page()->set_power_interrupt_scaler(0.1f); },
         {{threshold_voltage_for_fixing_power_interrut, false, 2300}}, interruption, 230},
        {"46: speed by item data", ver(7, 6), none, {{request_rs485_baudrate, false, 6}},
         [](SettingsPageRig &r) { return QVariant(r.page.spodes_params_page()->speed()); }, 6},
        {"79: relay state", ver(7, 6), none, {{relay_control_state, false, 1}},
         [](SettingsPageRig &r) { return QVariant(r.page.control_power_page()->relay_state_text()); },
         QVariant()},
        {"49..63: limiter by index", ver(7, 6), none, {{temperature_time_to_enable, false, 77}},
         [](SettingsPageRig &r) { return QVariant(r.page.control_power_page()->temperature_time_to_enable()); },
         77},
        {"110: counter low 16 bits", ver(7, 6), none, {{relay_operation_counter, false, 0x10005}},
         [](SettingsPageRig &r) { return QVariant(child<QLineEdit>(r.page.control_power_page(), "relay_counter")->text()); }, "5"},
        {"36: correction -5", ver(7, 6), none, {{time_correction, true, hex("EF0CFBFFFFFF")}},
         [](SettingsPageRig &r) { return QVariant(r.page.time_correction_page()->correction()); }, -5},
        {"36: short answer leaves its box", ver(7, 6),
         [](SettingsPageRig &r) { r.page.time_correction_page()->set_correction(9); },
         {{time_correction, true, hex("EF0CFB")}},
         [](SettingsPageRig &r) { return QVariant(r.page.time_correction_page()->correction()); }, 9},
        {"36: out of range shown as such", ver(7, 6), none, {{time_correction, true, hex("EF0C00000064")}},
         [](SettingsPageRig &r) { return QVariant(child<QSpinBox>(r.page.time_correction_page(), "spin_correction")->text()); },
         QStringLiteral("вне диапазона: 1677721600")},
        {"260: display number, octet-string", ver(7, 6), none,
         {{request_serial_number_display, false, QStringLiteral("44 30 30 30 31 32 33 34")}}, display_number,
         QByteArray("D0001234")},
        {"260: display number, visible string", ver(7, 6), none,
         {{request_serial_number_display, false, QByteArray("D0001234")}}, display_number, QByteArray("D0001234")},
        {"39: offset from byte 5", ver(7, 6), none, {{calculate_day_and_hour, true, hex("EF1000000000004650")}},
         billing, 18000},
        {"39: 5 bytes give 0", ver(7, 6), preset_billing, {{calculate_day_and_hour, true, hex("EF10000000")}},
         billing, 0},
        {"39: 4 bytes give 0", ver(7, 6), preset_billing, {{calculate_day_and_hour, true, hex("EF100000")}},
         billing, 0},
        {"39: 3 bytes set nothing", ver(7, 6), preset_billing, {{calculate_day_and_hour, true, hex("EF1000")}},
         billing, 18000},
    };
    // Must stay the last statement: a failed check inside leaves run_cases only, and this function
    // would carry on with whatever followed.
    run_cases(cases);
}

void TestAnswerDecoders::power_profile_interval_signal_data()
{
    // The answer is in seconds, the signal carries whole minutes.
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("minutes");
    QTest::newRow("900 s") << 900 << 15;
    // The division drops the remainder, so anything under a minute becomes 0.
    QTest::newRow("59 s") << 59 << 0;
    // 0x10000 + 120 is 65656. Its low 16 bits are 120, which makes 2 minutes; without the cut it
    // would be 1094.
    QTest::newRow("low 16 bits") << (0x10000 + 120) << 2;
}

void TestAnswerDecoders::power_profile_interval_signal()
{
    QFETCH(int, seconds);
    QFETCH(int, minutes);
    // QSignalSpy can record an argument only if its type is known to the meta-object system under
    // the name used in the signal, hence the registration before the spy is made.
    qRegisterMetaType<uint16_t>("uint16_t");
    SettingsPageRig rig;
    rig.identify(ver(7, 6), true);
    // Created after identification and before the read, so the count below covers this one answer.
    QSignalSpy interval(&rig.page, &widget_meter_settings::signal_interval_power_profile_changed);
    read_steps(rig, {{power_profile_interval, false, seconds}});
    QTRY_VERIFY(rig.finished());
    // Exactly one signal per answer; a listener would otherwise react twice to a single read.
    QCOMPARE(interval.size(), 1);
    // The argument is taken out as the signal's own type and then widened, because QCOMPARE wants
    // both sides to have the same type.
    QCOMPARE(int(interval.first().at(0).value<uint16_t>()), minutes);
}

void TestAnswerDecoders::terminal_block_mode_data()
{
    // The mode shown depends on two answers together, the filter and the condition. Neither
    // decides alone: filter 3 gives option 3 with condition 0 but option 4 with condition 2.
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("condition");
    QTest::addColumn<int>("option");
    // Tells whether the pair must also leave a debug line. Both 2/2 and 7/0 end as option 0, but
    // only 2/2 is logged.
    QTest::addColumn<bool>("logged");
    QTest::newRow("1/0") << 1 << 0 << 1 << false;
    QTest::newRow("2/0") << 2 << 0 << 2 << false;
    QTest::newRow("3/0") << 3 << 0 << 3 << false;
    QTest::newRow("3/2") << 3 << 2 << 4 << false;
    QTest::newRow("2/2") << 2 << 2 << 0 << true;
    QTest::newRow("7/0") << 7 << 0 << 0 << false;
}

void TestAnswerDecoders::terminal_block_mode()
{
    QFETCH(int, filter);
    QFETCH(int, condition);
    QFETCH(int, option);
    QFETCH(bool, logged);
    // The message expected below is a debug message of this category. If the category were off it
    // would not appear, and QtTest fails a test whose expected message never comes. The rule
    // applies to the whole process and stays set for later tests.
    QLoggingCategory::setFilterRules(QStringLiteral("configurator.pages.settings.debug=true"));
    SettingsPageRig rig;
    rig.identify(ver(7, 6), true);
    // 9 is not an option in the table, so a result of 0 shows that the decoder wrote it and not
    // that the form was left as it was.
    rig.page.control_power_page()->set_terminal_block_mode(9);
    // Has to be announced before the read, since it only covers messages that come later.
    if (logged)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^UNKNOWN COMBOBOX!!!!! 2"));
    // The filter is read first, so the pair is complete only with the second answer. That one is a
    // list, and its first element is the condition.
    read_steps(rig, {{filter_event_disable_relay, false, filter},
                     {relay_event_monitor, false, QVariantList{condition, 5}}});
    QTRY_VERIFY(rig.finished());
    QCOMPARE(rig.page.control_power_page()->terminal_block_mode(), option);
}

void TestAnswerDecoders::current_mode_v64_data()
{
    QTest::addColumn<Version_Communication_Soft>("version");
    QTest::addColumn<QByteArray>("answer");
    // -1 means the mode must stay what it was before the read.
    QTest::addColumn<int>("mode");
    // Whether the page must follow up by itself with a read of the gate frequency.
    QTest::addColumn<bool>("gate_read");
    QTest::addColumn<int>("reconnects");
    // Ends in E3 like the row that queues a read, but below 6.4 the answer changes nothing.
    QTest::newRow("below 6.4") << ver(6, 3) << hex("ED8F8000E3") << -1 << false << 0;
    QTest::newRow("6.4 mode") << ver(6, 4) << hex("ED8F80000A") << 10 << false << 0;
    // The mode is the last byte, E3. The bytes 18 0B before it are the rate checked at the end of
    // the test.
    QTest::newRow("6.4 E3 queues 252") << ver(6, 4) << hex("ED8F800000180BE3") << 0xE3 << true << 0;
    // FF in the mode's place is not shown as a mode: the old one stays and the page asks once for
    // a reconnect.
    QTest::newRow("6.4 FF reconnects") << ver(7, 6) << hex("ED8F8000FF") << -1 << false << 1;
    // The third byte is 01 where the accepted rows have 80, so the E3 at the end is not looked at.
    QTest::newRow("status not 0x80") << ver(7, 6) << hex("ED8F0100E3") << -1 << false << 0;
}

void TestAnswerDecoders::current_mode_v64()
{
    QFETCH(Version_Communication_Soft, version);
    QFETCH(QByteArray, answer);
    QFETCH(int, mode);
    QFETCH(bool, gate_read);
    QFETCH(int, reconnects);
    SettingsPageRig rig;
    rig.identify(version, true);
    // Read after identification, as the reference for rows where the mode must not change.
    const int mode_before = rig.page.lumo_page()->current_mode_v64();
    // The mode and the gate frequency share the command family: answer in turn.
    int calls = 0;
    // The counter is captured by reference so that it lasts from one request to the next: the
    // first gets the row's answer, any later one the gate frequency.
    rig.link.answer_tunnel(QByteArray(), [&calls, answer](const ScriptedLink::Request &) {
        return Answer::value(calls++ == 0 ? answer : hex("EF4403800000"));
    }, true);
    // Only the mode is queued here; a gate request found below can therefore come only from the
    // decoder.
    rig.page.read_queue().push_back({request_current_mode_v64, true});
    rig.page.send_next_request();
    QTRY_VERIFY(rig.finished());
    QCOMPARE(rig.page.lumo_page()->current_mode_v64(), mode < 0 ? mode_before : mode);
    bool gate_sent = false;
    // Looks through all requests sent, not just the last, so the result does not depend on what
    // else the page asks for or when.
    for (const ScriptedLink::Request &r : rig.link.requests())
        gate_sent |= r.tunnel && r.command == tavro4_command(request_frequency_lumo_gate);
    QCOMPARE(gate_sent, gate_read);
    QCOMPARE(rig.reconnects.size(), reconnects);
    // 0x180B comes from the mode answer. The gate answer does not contain those bytes, so this
    // also shows that the second read did not overwrite the rate.
    if (gate_read)
        QCOMPARE(int(rig.page.lumo_page()->form_sinse_v64()->rate()), 0x180B);
}

void TestAnswerDecoders::late_answer_is_ignored()
{
    SettingsPageRig rig;
    rig.identify(ver(7, 6), true);
    // Different from the 4059 in the late answer, so a decoded answer would show.
    rig.page.push_page()->set_server_port(1);
    rig.page.read_queue().push_back({push_destination_and_method, false});
    rig.page.send_next_request(); // unanswered
    // Makes sure a request is really out; otherwise stopping would have nothing to cancel and the
    // test would prove nothing.
    QVERIFY(rig.page.is_requesting());
    rig.page.slot_stop_reading();
    // Handed straight to the page, since the link was given no answer for this request. After the
    // stop no request is waiting, so the text must not reach the push form.
    rig.page.data_from_meter_recieved(QStringLiteral("a:4059"));
    QCOMPARE(rig.page.push_page()->server_port(), 1);
}

void TestAnswerDecoders::push_without_colon_sets_nothing()
{
    SettingsPageRig rig;
    rig.identify(ver(7, 6), true);
    rig.page.push_page()->set_server_ip(QStringLiteral("10.0.0.9"));
    rig.page.push_page()->set_server_port(17);
    // The address is compared in the form the getter returns it, whatever the input field does to
    // the typed text.
    const QString ip = rig.page.push_page()->server_ip();
    // The answer is a complete address, yet without a colon it cannot be split into address and
    // port, so neither is taken.
    read_steps(rig, {{push_destination_and_method, false, QStringLiteral("10.1.2.3")}});
    QTRY_VERIFY(rig.finished());
    QCOMPARE(rig.page.push_page()->server_ip(), ip);
    QCOMPARE(rig.page.push_page()->server_port(), 17);
}

// The same table scheme for answers that come as raw tunnel bytes. Many rows are cut short to show
// which fields still change and which keep their preset.
void TestAnswerDecoders::makers_answers()
{
    const auto none = [](SettingsPageRig &) {};
    auto attempts = [](SettingsPageRig &r) { return QVariant(r.page.spodes_params_page()->wrong_password_attempts()); };
    auto chain = [](SettingsPageRig &r) { return QVariant(r.page.control_power_page()->chain_relay_control()); };
    // Starts at 1, so that an answer of 0 is a visible change and a short answer has something to
    // leave untouched.
    auto preset_chain = [](SettingsPageRig &r) { r.page.control_power_page()->set_chain_relay_control(1); };
    // The state row of a reported 2G module, and a row its text's parse fills.
    auto select_2g = [](SettingsPageRig &r) { r.page.modules_page()->select_module(MODULE_2G); };
    // Joins two rows of the form, so one value shows both where the state was read and whether the
    // text was parsed. In the six-byte answer the state is byte 5, 03, and the IMEI stays empty;
    // in the longer one it is byte 2, 02, and the text after it is parsed.
    auto module_state = [](SettingsPageRig &r) {
        const MobileOperatorInfo *info = r.page.modules_page()->operator_info;
        return QVariant(info->row(MobileOperatorInfo::STATUS)->text() + '|'
                        + info->row(MobileOperatorInfo::IMEI)->text());
    };
    // Byte order differs by command. The lock duration after EF 53 is big-endian, 00 00 0E 10 =
    // 3600, while the correction after EF 0C is little-endian, 10 27 00 00 = 10000 and F0 D8 FF FF
    // = -10000. The attempts byte is unsigned, so 80 is 128. After ED 91 the type byte sets the
    // width: 12 takes two bytes, 01 2C = 300, and 11 takes one, 05 = 5. Rows sent under
    // request_tavro4 show that the leading bytes of the answer choose the decoder, not the kind
    // requested.
    const QList<Case> cases = {
        {"EF 53 attempts 1", ver(7, 6), none, {{login_attempts_count_ban_time, true, hex("EF5301000000B4")}}, attempts, 1},
        {"EF 53 attempts 127", ver(7, 6), none, {{login_attempts_count_ban_time, true, hex("EF537F000000B4")}}, attempts, 127},
        {"EF 53 attempts 128", ver(7, 6), none, {{login_attempts_count_ban_time, true, hex("EF5380000000B4")}}, attempts, 128},
        {"EF 53 attempts 255", ver(7, 6), none, {{login_attempts_count_ban_time, true, hex("EF53FF000000B4")}}, attempts, 255},
        {"EF 53 lock duration big-endian", ver(7, 6), none,
         {{login_attempts_count_ban_time, true, hex("EF530300000E10")}},
         [](SettingsPageRig &r) { return QVariant(r.page.spodes_params_page()->lock_duration()); }, 3600},
        {"EF 58 00 00", ver(7, 6), preset_chain, {{chain_relay_control, true, hex("EF580000")}}, chain, 0},
        {"EF 58 01 00", ver(7, 6), none, {{chain_relay_control, true, hex("EF580100")}}, chain, 1},
        // A short answer changes only the fields it holds whole.
        {"EF 58 short leaves its box", ver(7, 6), preset_chain, {{chain_relay_control, true, hex("EF5802")}}, chain,
         1},
        {"EF 53 attempts only", ver(7, 6),
         [](SettingsPageRig &r) { r.page.spodes_params_page()->set_lock_duration(600); },
         {{login_attempts_count_ban_time, true, hex("EF5305")}},
         [](SettingsPageRig &r) {
             // The answer holds the attempts byte but not the four bytes of the duration, so 5 is
             // new and 600 is the preset.
             return QVariant(QStringLiteral("%1 %2").arg(r.page.spodes_params_page()->wrong_password_attempts())
                                 .arg(r.page.spodes_params_page()->lock_duration()));
         },
         QStringLiteral("5 600")},
        {"EF 0C short leaves the correction", ver(7, 6),
         [](SettingsPageRig &r) { r.page.time_correction_page()->set_correction(7); },
         {{request_tavro4, true, hex("EF0C10")}},
         [](SettingsPageRig &r) { return QVariant(r.page.time_correction_page()->correction()); }, 7},
        {"EF 51 short leaves the timer", ver(7, 6),
         [](SettingsPageRig &r) { r.page.control_power_page()->set_scheduler({1, 1, 1704067200u, 60, 3600}); },
         {{Info_Requesting_Data(82), true, hex("EF51010200000065")}},
         [](SettingsPageRig &r) {
             // The action byte 02 did arrive, but the record stops before the duration. A timer is
             // taken whole or not at all, so even the action stays 1.
             const SchedulerParams p = r.page.control_power_page()->schedulers().at(1);
             return QVariant(QStringLiteral("%1 %2 %3").arg(p.action).arg(p.activation_time).arg(p.duration));
         },
         QStringLiteral("1 1704067200 60")},
        {"EF 56 speed only", ver(7, 7),
         [](SettingsPageRig &r) {
             // EF 56 0B carries the speed byte alone. The frequency needs four more bytes, as in
             // the full answer 33 CA 5C A0 = 868900000, so the preset has to survive.
             r.page.modules_page()->select_module(MODULE_ETHERNET);
             r.page.modules_page()->set_gate_frequency(868700000);
         },
         {{request_rate_ul_frequency, true, hex("EF560B")}},
         [](SettingsPageRig &r) { return QVariant(r.page.modules_page()->gate_frequency()); }, 868700000},
        {"ED 91 short leaves the power", ver(7, 6),
         [](SettingsPageRig &r) { r.page.control_power_page()->set_period_calc_power(30); },
         {{timeout_to_disable, true, hex("ED91000612")}},
         [](SettingsPageRig &r) { return QVariant(r.page.control_power_page()->period_calc_power()); }, 30},
        {"EF 12 03 04 under 280", ver(7, 6), none, {{request_tavro4, true, hex("EF120304")}},
         [](SettingsPageRig &r) { return QVariant(r.page.send_events_page()->send_events_filter()); }, 0x0403},
        {"EF 51 timer record", ver(7, 6), none,
         {{Info_Requesting_Data(82), true, hex("EF510101000000653C000000100E0000")}},
         [](SettingsPageRig &r) {
             // schedulers() numbers the timers from 1.
             const SchedulerParams p = r.page.control_power_page()->schedulers().at(1);
             // Timer byte 01 is the second timer: position 1 in the list, number 2 when shown. The
             // other numbers are little-endian: 00 00 00 65 is 0x65000000 = 1694498816, 3C is 60
             // and 10 0E is 3600.
             return QVariant(QStringLiteral("%1 %2 %3 %4 %5").arg(p.index).arg(p.action).arg(p.activation_time)
                                 .arg(p.duration).arg(p.interval));
         },
         QStringLiteral("2 1 1694498816 60 3600")},
        {"EF 56 gate speed and frequency", ver(7, 7),
         [](SettingsPageRig &r) { r.page.modules_page()->select_module(MODULE_ETHERNET); },
         {{request_rate_ul_frequency, true, hex("EF560B33CA5CA0")}},
         [](SettingsPageRig &r) { return QVariant(r.page.modules_page()->gate_frequency()); }, 868900000},
        {"ED 91 00 06 12 01 2C", ver(7, 6), none, {{timeout_to_disable, true, hex("ED91000612012C")}},
         [](SettingsPageRig &r) { return QVariant(r.page.control_power_page()->period_calc_power()); }, 300},
        {"ED 91 00 06 11 05", ver(7, 6), none, {{timeout_to_disable, true, hex("ED9100061105")}},
         [](SettingsPageRig &r) { return QVariant(r.page.control_power_page()->period_calc_power()); }, 5},
        {"ED 40 60 03 0A 03 relay state", ver(7, 6), none, {{relay_state, true, hex("ED4060030A031101")}},
         [](SettingsPageRig &r) { return QVariant(r.page.control_power_page()->relay_state_text()); },
         QVariant()},
        {"ED 40 60 03 0A 04 work mode", ver(7, 6), none, {{relay_work_mode, true, hex("ED4060030A041103")}},
         [](SettingsPageRig &r) { return QVariant(r.page.control_power_page()->relay_work_mode()); }, 3},
        {"ED 40 60 50 10 02 sending flags", ver(7, 6), none, {{write_list_send_data, true, hex("ED40605010021107")}},
         [](SettingsPageRig &r) { return QVariant(r.page.power_profile_page()->list_send_flags()); }, 7},
        {"ED 48 send interval", ver(7, 6), none, {{period_send_profile_instance, true, hex("ED480008090212012C")}},
         [](SettingsPageRig &r) { return QVariant(r.page.power_profile_page()->send_interval()); }, 300},
        {"EF 0C 10 27 00 00 under 280", ver(7, 6), none, {{request_tavro4, true, hex("EF0C10270000")}},
         [](SettingsPageRig &r) { return QVariant(r.page.time_correction_page()->correction()); }, 10000},
        {"EF 0C F0 D8 FF FF under 280", ver(7, 6), none, {{request_tavro4, true, hex("EF0CF0D8FFFF")}},
         [](SettingsPageRig &r) { return QVariant(r.page.time_correction_page()->correction()); }, -10000},
        {"EF 47 of 6 bytes: state from byte 5, no text", ver(7, 6), select_2g,
         {{status_external_module, true, hex("EF4741424303")}}, module_state,
         QStringLiteral("Статус соединения: модуль отсутствует.|IMEI: ")},
        {"EF 47 state and text", ver(7, 6), select_2g, {{status_external_module, true, hex("EF47024F4B0058")}},
         module_state, QStringLiteral("Статус соединения: таймаут TCP соединения.|IMEI: нет данных")},
        {"ED 40 60 03 0A 04 while switching on: mode kept", ver(7, 6),
         [](SettingsPageRig &r) {
             // The answer reports mode 3. While the marker is set the form keeps 2, whereas the
             // same answer without the marker gives 3 in an earlier row.
             r.page.control_power_page()->set_relay_work_mode(2);
             SettingsPageTestAccess::set_relay_enabling(r.page);
         },
         {{relay_work_mode, true, hex("ED4060030A041103")}},
         [](SettingsPageRig &r) {
             // The suffix appears only while the marker is still set, so the expected plain "2"
             // also shows that the answer cleared it.
             return QVariant(QString::number(r.page.control_power_page()->relay_work_mode())
                             + (SettingsPageTestAccess::relay_enabling(r.page) ? " enabling" : ""));
         },
         QStringLiteral("2")},
        {"270 before any scaler: factor 1", ver(7, 8), none,
         {{threshold_voltage_for_fixing_power_interrut, false, 200}},
         [](SettingsPageRig &r) {
             // With no scaler read yet the raw 200 is shown unchanged; a leftover factor of 0.1
             // would give 20.
             return QVariant(child<QSpinBox>(r.page.power_quality_page(), "spin_power_interrupt")->value());
         },
         200},
        {"B7 text, invalid bytes replaced", ver(7, 6), none,
         {{request_tavro4, true, QByteArray("\xB7v1.\xFF" "2\0junk", 8)}},
         [](SettingsPageRig &r) { return QVariant(r.page.modules_page()->page_2g4g->firmware_version->text()); },
         QString(QStringLiteral("v1.") + QChar(0xFFFD) + QStringLiteral("2"))},
    };
    // In the last row the length 8 is passed explicitly because the answer contains a zero byte.
    // The text ends there, so the "j" after it is not shown, and FF, which is not valid UTF-8,
    // becomes U+FFFD. The literal is split after \xFF so that the "2" is not read as part of the
    // escape.
    run_cases(cases);
}

// A confirmed command of a multi-command write sends the next one.
void TestAnswerDecoders::pending_write_goes_on_after_the_answer()
{
    SettingsPageRig rig;
    rig.identify(ver(7, 6), true);
    // The closing true lets the two-byte key match the longer command that starts with it.
    rig.link.answer_tunnel(QByteArray::fromHex("EF53"), Answer::value(hex("EF53050000003C")), true);
    rig.link.answer_tunnel(QByteArray::fromHex("EF50"), Answer::value(hex("EF500114")), true);
    // The queue also holds the command that is sent by hand below: its confirmation removes it
    // from the front and lets the next one go.
    rig.page.makers_write_queue().push_back({hex("EF53050000003C"), REQUEST_WRITE, true, login_attempts_count_ban_time});
    rig.page.makers_write_queue().push_back({hex("EF500114"), REQUEST_WRITE, true, translate_packets_via_rs485});
    // Only the first command is started here. The second must be sent by the page.
    rig.page.send_data(login_attempts_count_ban_time, REQUEST_WRITE, hex("EF53050000003C"), true);
    QTRY_VERIFY(rig.page.makers_write_queue().empty());
    // Exactly two entries, in queue order: the first command is not sent again although it was
    // queued as well.
    QCOMPARE(rig.sent(), (QStringList{"T EF53050000003C", "T EF500114"}));
    // The confirmation is decoded into the form like a read: the last byte, 14, is 20.
    QCOMPARE(rig.page.spodes_params_page()->answer_delay(), 20);
}

// Creates the QApplication that the forms need before any widget is built, then runs the slots.
QTEST_MAIN(TestAnswerDecoders)
#include "test_answer_decoders.moc"
