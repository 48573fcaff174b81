// The writes of the settings groups: what each sub-page's write signal sends, in which
// variant type (the link writes a value as its variant's type), and how the queues go on
// after each answer.

#include "common/scripted_prompt.h"
#include "pages/control/widget_control_power.h"
#include "pages/control/widget_lumo_settings.h"
#include "pages/settings/calculation_date_time_wgt.h"
#include "pages/settings/differential_current_params_wgt.h"
#include "pages/settings/electricity_quality_indicators_widget.h"
#include "pages/settings/intervention_counter_wgt.h"
#include "pages/settings/main_wgt_settings_pulse_outputs.h"
#include "pages/settings/passport_data_wgt.h"
#include "pages/settings/power_profile_settings_wgt.h"
#include "pages/settings/push_settings_wgt.h"
#include "pages/settings/security_setup_settings_wgt.h"
#include "pages/settings/send_events_filter_wgt.h"
#include "pages/settings/spodes_params_settings.h"
#include "pages/settings/tavro4_commands.h"
#include "pages/settings/widget_setting_meter_date_time.h"
#include "pages/settings/widget_time_correction.h"
#include "tests/pages/settings/form_access.h"
#include "tests/pages/settings/settings_page_rig.h"
#include "tests/support/log_capture.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QSpinBox>
#include <QtTest>
#include <functional>

using Answer = ScriptedLink::Answer;

namespace {

// QByteArray::fromHex skips characters that are not hex digits without an error, so a typo in a
// literal gives a shorter command, not a failure here. The mistake then shows up as a mismatch
// between the sent and the expected text.
QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// A value as "type:content", the type being what the link turns into the DLMS type.
QString describe(const QVariant &v)
{
    // The switch is on the stored type and not on the value, because 300 as ushort, short or uint
    // would print the same number while going out as three different DLMS types. A type the tests
    // do not expect falls to the default, which prints "?" and the type name, so the failed
    // comparison shows what was stored.
    switch (v.userType()) {
    case QMetaType::UShort: return QStringLiteral("long-unsigned:%1").arg(v.value<ushort>());
    case QMetaType::Short: return QStringLiteral("long:%1").arg(v.value<short>());
    case QMetaType::UInt: return QStringLiteral("double-long-unsigned:%1").arg(v.toUInt());
    case QMetaType::Bool: return QStringLiteral("boolean:%1").arg(v.toBool() ? 1 : 0);
    // char, uchar and signed char are three distinct types in C++ and here stand for integer,
    // unsigned and enum. The cast to int is needed because QString::arg would insert a plain char
    // as a character: 0 would become a null character, not the digit 0.
    case QMetaType::Char: return QStringLiteral("integer:%1").arg(int(v.value<char>()));
    case QMetaType::UChar: return QStringLiteral("unsigned:%1").arg(int(v.value<uchar>()));
    case QMetaType::SChar: return QStringLiteral("enum:%1").arg(int(v.value<signed char>()));
    case QMetaType::QByteArray: return QStringLiteral("octets:") + QString::fromLatin1(v.toByteArray().toHex().toUpper());
    case QMetaType::QVariantMap: {
        const QVariantMap map = v.toMap();
        QStringList parts;
        // A map with the key "structure" is rendered as an ordered list of typed items,
        // recursively, so a nested structure works too. Any other key in such a map is not shown.
        if (map.contains(QStringLiteral("structure"))) {
            for (const QVariant &item : map.value(QStringLiteral("structure")).toList())
                parts << describe(item);
            return QStringLiteral("structure{") + parts.join(' ') + '}';
        }
        // QVariantMap iterates in key order, so the text does not depend on the order in which the
        // page inserted its entries. An expected string has to list its keys sorted, for example
        // authenticate_key before kek_for_encrypt. The types of the values are not shown in this
        // form.
        for (auto it = map.begin(); it != map.end(); ++it)
            parts << it.key() + '=' + it.value().toString();
        return QStringLiteral("map{") + parts.join(' ') + '}';
    }
    case QMetaType::UnknownType: return QStringLiteral("none");
    default: return QStringLiteral("?") + QString::fromLatin1(v.typeName()) + ':' + v.toString();
    }
}

// "W 22 long-unsigned:1800", "M 99/1 none", "T EF0CFBFFFFFF".
QString render_with_value(const ScriptedLink::Request &r)
{
    // The text of a tunnel request already holds its command bytes, as in "T EF120304", so no
    // value is added.
    if (r.tunnel)
        return render_request(r);
    QString out = render_request(r);
    // The method index is part of the expected text, since calling another method of the same
    // object is a different action: "M 265/1" against "M 268/2".
    if (r.type == REQUEST_METHOD)
        out += '/' + QString::number(r.method_index);
    return out + ' ' + describe(r.data);
}

// Lists what the link has been given since the rig was built, in sending order. It is the
// counterpart of rig.sent(), which leaves the values out: the same write reads "W 8 boolean:1"
// here and "W 8" there.
QStringList sent_with_values(const SettingsPageRig &rig)
{
    QStringList out;
    for (const ScriptedLink::Request &r : rig.link.requests())
        out << render_with_value(r);
    return out;
}

// Every SET and ACTION confirmed, every tunnel command answered with itself (as the meter
// echoes a stored value).
void confirm_everything(SettingsPageRig &rig)
{
    // The loop takes the kinds by number and includes request_tavro4 itself. A kind added after it
    // in the enumeration would get no confirmation here, and a test writing it would wait for an
    // answer until its timeout.
    for (int kind = 0; kind <= request_tavro4; ++kind) {
        rig.link.answer(Info_Requesting_Data(kind), REQUEST_WRITE, Answer::done());
        rig.link.answer(Info_Requesting_Data(kind), REQUEST_METHOD, Answer::done());
    }
    // The answer is built from the request when it arrives, so one registration serves commands of
    // any content. Tests that need a stored value in reply to a bare read command, such as EF12,
    // register that answer after calling this function.
    rig.link.answer_tunnel(QByteArray(), [](const ScriptedLink::Request &r) { return Answer::value(r.command); },
                           true);
}

// One row of a write table: the meter to identify, the action on the page, and the complete list
// of requests that must follow. An empty list means the write has to be held back on the page.
struct WriteCase
{
    const char *name;
    Version_Communication_Soft version;
    // Passed to identify() as the second argument. With false the meter is a foreign one: the
    // maker's tunnel commands must not go out to it, while plain DLMS writes still do.
    bool makers;
    std::function<void(widget_meter_settings &)> act;
    QStringList sent;
};

// Runs the rows one after another, each on a new rig, so scalers, queues and sent requests of one
// row cannot reach the next. A failed check returns from this helper: the remaining rows are
// skipped, but the calling test function carries on with its next statement.
void run_write_cases(const QList<WriteCase> &cases)
{
    for (const WriteCase &c : cases) {
        ScriptedPrompt prompt; // a refused write shows its box
        SettingsPageRig rig;
        rig.identify(c.version, c.makers);
        confirm_everything(rig);
        c.act(rig.page);
        QTRY_VERIFY2(!rig.page.is_requesting(), c.name);
        // For a row that expects nothing, the page is idle from the start and the check above
        // passes at once. The short wait lets the event loop run, so a request sent late would
        // still be caught.
        QTest::qWait(10);
        // The whole list is compared, so an extra request, a missing one or a changed order fails
        // the row as well as a wrong value.
        const QStringList sent = sent_with_values(rig);
        QVERIFY2(sent == c.sent, qPrintable(QStringLiteral("%1: sent %2").arg(c.name, sent.join(" | "))));
    }
}

// QSpinBox::setValue clamps to the range of the box without telling. A value outside it would be
// written as the limit, so the numbers in the tables have to lie within the ranges of their boxes.
void set_spin(QWidget *parent, const char *name, int value) { child<QSpinBox>(parent, name)->setValue(value); }

// The page's next read starts with a read, none of the writes before it.
void expect_a_read_next(SettingsPageRig &rig, const QStringList &writes)
{
    // The count taken here is also the index of the next request, so the check looks at the first
    // thing the new read sends and not at anything from before.
    const int before = rig.sent().size();
    rig.page.slot_start_requesting_meter_settings();
    QTRY_VERIFY(rig.sent().size() > before);
    const QString first = rig.sent().at(before);
    // A DLMS write is known by its "W " prefix, but a tunnel write and a tunnel read both start
    // with "T ". The caller therefore has to name the tunnel writes that must not come back.
    QVERIFY2(!writes.contains(first) && !first.startsWith(QLatin1String("W ")), qPrintable(first));
    rig.page.slot_stop_reading();
}

using Prepare = std::function<void(SettingsPageRig &)>;

} // namespace

// The declaration lets QtTest store a Prepare in a data column and fetch it again. It specialises
// a template of the global namespace, which is why it stands outside the unnamed namespace that
// holds the type.
Q_DECLARE_METATYPE(Prepare)

class TestSettingsPayloads : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init() before each test function and again before each data row. The answer
    // handlers belong to the class and not to one page, so without this they would outlast the
    // page of the previous row.
    void init() { widget_meter_settings::clear_answer_handlers(); }
    void makers_route_commands();
    void dlms_route_entries();
    void counter_reset_objects_data();
    void counter_reset_objects();
    void counter_reset_clears_the_last_time();
    void power_profile_interval_after_success();
    void route_start_empties_its_queue();
    void thresholds_need_this_meters_scaler();
    void push_numbers_give_the_same_call();
    void key_checks_data();
    void key_checks();
    void spodes_params_by_version_data();
    void spodes_params_by_version();
    void login_attempts_read_back_data();
    void login_attempts_read_back();
    void continuation_steps_data();
    void continuation_steps();
    void every_answer_ends_its_write_data();
    void every_answer_ends_its_write();
    void stop_empties_the_write_queues();
    void link_lost_under_a_write_is_no_success();
    void refused_dlms_write_ends_with_a_box();
};

// Covers the writes that leave as raw tunnel commands. The expected bytes fix the layout of each
// command as well as its number, and a foreign meter must be sent none of them.
void TestSettingsPayloads::makers_route_commands()
{
    const QList<WriteCase> cases = {
        {"correction -5", ver(7, 6), true,
         [](widget_meter_settings &p) {
             // The correction is a signed 32-bit number, low byte first: -5 is 0xFFFFFFFB, sent as
             // FB FF FF FF after the command bytes EF 0C.
             p.time_correction_page()->set_correction(-5);
             emit p.time_correction_page()->write_time_correction();
         },
         {"T EF0CFBFFFFFF"}},
        {"correction on a foreign meter", ver(7, 6), false,
         [](widget_meter_settings &p) {
             p.time_correction_page()->set_correction(-5);
             emit p.time_correction_page()->write_time_correction();
         },
         {}},
        {"pulse outputs on a foreign meter", ver(7, 6), false,
         [](widget_meter_settings &p) { emit p.pulse_outputs_page()->signal_write_data_(hex("EF17010203040506")); },
         {}},
        {"pulse outputs: the page's command", ver(7, 6), true,
         [](widget_meter_settings &p) { emit p.pulse_outputs_page()->signal_write_data_(hex("EF17010203040506")); },
         {"T EF17010203040506"}},
        {"billing day 5, hour 12", ver(7, 6), true,
         [](widget_meter_settings &p) {
             // Days count from zero in the offset: day 5, hour 12 is 4 * 86400 + 12 * 3600 =
             // 388800 seconds, which is 0x0005EEC0. Here the number goes high byte first, unlike
             // the time correction.
             p.billing_day_page()->set_billing_offset(4 * 86400 + 12 * 3600);
             emit p.billing_day_page()->sgn_write_calc_date_time();
         },
         {"T ED8F0004060005EEC0"}},
        {"send period 300", ver(7, 6), true,
         [](widget_meter_settings &p) {
             // 300 is 0x012C and closes the command high byte first, behind 0x12, the DLMS tag of
             // a long-unsigned.
             p.power_profile_page()->set_send_interval(300);
             emit p.power_profile_page()->sgn_write_send_interval();
         },
         {"T ED480008090212012C"}},
        {"sent values flags", ver(8, 0), true,
         [](widget_meter_settings &p) {
             // The flags travel as a 32-bit number behind the DLMS tag 06, high byte first, so
             // 0x15 ends the command as 00 00 00 15.
             p.power_profile_page()->set_list_send_flags(0x15);
             emit p.power_profile_page()->sgn_write_list_data_tavro4();
         },
         {"T ED40605010020600000015"}},
        {"event filter 0x0403", ver(7, 6), true,
         [](widget_meter_settings &p) {
             // The page is given 0x0003, yet the command must carry 03 04, which is 0x0403 low
             // byte first. Bit 0x0400 is thus expected to be set on the way from the page to the
             // meter, whatever the user ticked.
             p.send_events_page()->set_send_events_filter(0x0003);
             emit p.send_events_page()->sgn_write_send_events_filter();
         },
         {"T EF120304"}},
    };
    run_write_cases(cases);

    // The filter command travels under the tunnel's own kind, by which its answer is read.
    SettingsPageRig rig;
    rig.identify(ver(7, 6), true);
    rig.page.send_events_page()->set_send_events_filter(0x0003);
    emit rig.page.send_events_page()->sgn_write_send_events_filter();
    // The queue is looked at right after the emit, before the event loop has run. The entry is
    // still at the front then; it leaves the queue with its answer and not with its sending.
    QCOMPARE(int(rig.page.makers_write_queue().size()), 1);
    QCOMPARE(rig.page.makers_write_queue().front().info, request_tavro4);
    QCOMPARE(rig.progress_values().last(), 30);
}

// Covers the writes that go out as DLMS requests. The variant type matters as much as the number,
// because the link derives the type on the wire from it, and a threshold is divided by its scaler
// before it is sent.
void TestSettingsPayloads::dlms_route_entries()
{
    const QList<WriteCase> cases = {
        {"load-profile interval 30 min", ver(7, 6), true,
         [](widget_meter_settings &p) {
             // The page takes minutes and the meter seconds: 30 becomes 1800.
             p.power_profile_page()->set_power_profile_interval(30);
             emit p.power_profile_page()->sgn_write_power_profile();
         },
         {"W 22 long-unsigned:1800"}},
        {"transformer ratios", ver(7, 6), false,
         [](widget_meter_settings &p) {
             // One button gives two requests, current first and then voltage. 65000 would not fit
             // a signed 16-bit number, so the row also proves that the unsigned type is used.
             set_spin(p.passport_page(), "spin_coeff_i", 40);
             set_spin(p.passport_page(), "spin_coeff_u", 65000);
             emit p.passport_page()->write_coeff_transform();
         },
         {"W 4 long-unsigned:40", "W 5 long-unsigned:65000"}},
        {"maximum current", ver(7, 6), true,
         [](widget_meter_settings &p) {
             p.passport_page()->set_max_current(100);
             emit p.passport_page()->write_max_current();
         },
         {"W 68 long-unsigned:100"}},
        {"differential current", ver(7, 6), true,
         [](widget_meter_settings &p) {
             // Two values of one page again go out as two writes in a fixed order, the threshold
             // before the threshold by time.
             p.differential_current_page()->set_percent_threshold(30);
             p.differential_current_page()->set_percent_threshold_by_time(5);
             emit p.differential_current_page()->write_diff_current_params();
         },
         {"W 71 long-unsigned:30", "W 72 long-unsigned:5"}},
        {"matched voltage", ver(7, 6), true,
         [](widget_meter_settings &p) {
             p.power_quality_page()->set_matched_voltage(23000);
             emit p.power_quality_page()->write_matched_voltage();
         },
         {"W 73 long-unsigned:23000"}},
        // 230 / 0.1f is 2299.99996 in doubles: cutting would send 2299.
        {"interruption 230 V at 0.1", ver(7, 8), true,
         [](widget_meter_settings &p) {
             p.power_quality_page()->set_power_interrupt_scaler(0.1f);
             set_spin(p.power_quality_page(), "spin_power_interrupt", 230);
             emit p.power_quality_page()->write_ThresholdVoltageForFixingPowerInterrut();
         },
         {"W 270 long:2300"}},
        {"overvoltage 253 V at 0.01", ver(7, 8), true,
         [](widget_meter_settings &p) {
             // 253 / 0.01 = 25300, which still fits the signed 16-bit type whose upper limit is
             // 32767.
             p.power_quality_page()->set_overvoltage_scaler(0.01f);
             set_spin(p.power_quality_page(), "spin_overvoltage", 253);
             emit p.power_quality_page()->write_ThreasholdFixingOvervoltage();
         },
         {"W 272 long:25300"}},
        // 325 V at 0.001 is 325000: the low 16 bits of the rounded number.
        {"overvoltage beyond 16 bits is cut", ver(7, 8), true,
         [](widget_meter_settings &p) {
             // 325000 is 0x4F588. Its low 16 bits are 0xF588 or 62856, which read as a signed
             // number is 62856 - 65536 = -2680, so the expected request is "W 272 long:-2680".
             p.power_quality_page()->set_overvoltage_scaler(0.001f);
             set_spin(p.power_quality_page(), "spin_overvoltage", 325);
             emit p.power_quality_page()->write_ThreasholdFixingOvervoltage();
         },
         {QStringLiteral("W 272 long:%1").arg(int(int16_t(uint16_t(325000 & 0xFFFF))))}},
        {"dip 207 V at 0.01", ver(7, 8), true,
         [](widget_meter_settings &p) {
             p.power_quality_page()->set_low_voltage_scaler(0.01f);
             set_spin(p.power_quality_page(), "spin_low_voltage", 207);
             emit p.power_quality_page()->write_ThresholdFixingLowVoltage();
         },
         {"W 274 long:20700"}},
        {"tg 0.5 at 0.01 rounds", ver(7, 8), true,
         [](widget_meter_settings &p) {
             // 0.5 / 0.01 = 50. This threshold goes as a 32-bit unsigned number, while the voltage
             // thresholds go as signed 16-bit ones.
             p.power_quality_page()->set_over_tg_scaler(0.01f);
             child<QDoubleSpinBox>(p.power_quality_page(), "spin_over_tg")->setValue(0.5);
             emit p.power_quality_page()->write_ThresholdFixingOverTg();
         },
         {"W 276 double-long-unsigned:50"}},
        {"non-symmetry", ver(7, 8), true,
         [](widget_meter_settings &p) {
             // No scaler is set here and the write must still go out, with the number unchanged.
             // The rule that a threshold needs its factor first does not apply to this one.
             p.power_quality_page()->set_nonsymmetry_threshold(2);
             emit p.power_quality_page()->write_ThresholdFixingKoeffNonsymmetricVoltages();
         },
         {"W 278 long:2"}},
        {"clock with its seconds", ver(7, 6), true,
         [](widget_meter_settings &p) {
             // The bytes follow the DLMS date-time: 07E8 is 2024, 03 01 the first of March, FF an
             // unspecified day of the week, 0A 14 1E the time 10:20:30, FF unspecified hundredths,
             // 8000 an unspecified deviation from UTC and 00 the clock status.
             p.date_time_page()->set_date_time(QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30)));
             emit p.date_time_page()->write_date_time();
         },
         {"W 7 octets:07E80301FF0A141EFF800000"}},
        {"time zone -5 h", ver(7, 6), true,
         [](widget_meter_settings &p) {
             // The zone is given in minutes, so -5 hours is -300. It needs the signed type: as
             // long-unsigned the same bits would read 65236.
             p.date_time_page()->set_time_zone(-300);
             emit p.date_time_page()->signal_write_time_zone();
         },
         {"W 64 long:-300"}},
        {"summer time", ver(7, 6), true,
         [](widget_meter_settings &p) {
             p.date_time_page()->set_summer_time_enabled(true);
             emit p.date_time_page()->signal_write_enable_summer_time();
         },
         {"W 8 boolean:1"}},
        {"push destination", ver(8, 0), true,
         [](widget_meter_settings &p) {
             p.push_page()->set_server_ip(QStringLiteral("10.1.2.3"));
             p.push_page()->set_server_port(4059);
             emit p.push_page()->write_push_settings();
         },
         {"W 265 structure{unsigned:0 octets:31302E312E322E333A34303539 unsigned:0}"}},
        // The meter would keep a destination it cannot reach: refused before the write.
        {"push destination not IPv4", ver(8, 0), true,
         [](widget_meter_settings &p) {
             // The text has the form of an IPv4 address, but 256 exceeds the largest octet, 255. A
             // check that counted only dots and digits would let it through.
             p.push_page()->set_server_ip(QStringLiteral("10.1.2.256"));
             emit p.push_page()->write_push_settings();
         },
         {}},
        {"push destination a host name", ver(8, 0), true,
         [](widget_meter_settings &p) {
             p.push_page()->set_server_ip(QStringLiteral("push.example"));
             emit p.push_page()->write_push_settings();
         },
         {}},
    };
    run_write_cases(cases);
}

// From 7.9 on, the first three counters sit one object number higher than in 7.8, while the fourth
// stays at 104. Using the numbers of the other version would reset the wrong object.
void TestSettingsPayloads::counter_reset_objects_data()
{
    QTest::addColumn<Version_Communication_Soft>("version");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("7.8") << ver(7, 8) << QStringList{"M 88/1 none", "M 93/1 none", "M 98/1 none", "M 104/1 none"};
    QTest::newRow("7.9") << ver(7, 9) << QStringList{"M 89/1 none", "M 94/1 none", "M 99/1 none", "M 104/1 none"};
    QTest::newRow("8.0") << ver(8, 0) << QStringList{"M 89/1 none", "M 94/1 none", "M 99/1 none", "M 104/1 none"};
}

void TestSettingsPayloads::counter_reset_objects()
{
    // A reset is a call of method 1 without data, which is why the expected texts end in "none".
    QFETCH(Version_Communication_Soft, version);
    QFETCH(QStringList, sent);
    SettingsPageRig rig;
    rig.identify(version, true);
    confirm_everything(rig);
    InterventionCounterWgt *counters = rig.page.tamper_counters_page();
    const std::function<void()> presses[] = {
        [&] { emit counters->ResetCounterOpeningTerminalBlockCoverClicked(); },
        [&] { emit counters->ResetCounterOpeningMeterBoxClicked(); },
        [&] { emit counters->ResetCounterMagFieldsClicked(); },
        [&] { emit counters->ResetCounterRadioFreqFieldsClicked(); },
    };
    // The next button is pressed after the page has gone idle. Pressed at once, a new write would
    // discard the one still queued, and the list would be short.
    for (const auto &press : presses) {
        press();
        QTRY_VERIFY(!rig.page.is_requesting());
    }
    QCOMPARE(sent_with_values(rig), sent);
}

void TestSettingsPayloads::counter_reset_clears_the_last_time()
{
    SettingsPageRig rig;
    rig.identify(ver(7, 8), true);
    confirm_everything(rig);
    InterventionCounterWgt *counters = rig.page.tamper_counters_page();
    // Both times are filled so that the test can tell clearing the one counter from clearing the
    // whole page: after the reset of the magnetic field counter the meter box time has to be still
    // there.
    counters->set_mag_fields_time_last_event(1700000000);
    counters->set_meter_box_time_last_event(1700000000);
    auto *mag = child<QLineEdit>(counters, "mag_fields_last_time");
    auto *box = child<QLineEdit>(counters, "meter_box_last_time");
    QVERIFY(!mag->text().isEmpty());
    emit counters->ResetCounterMagFieldsClicked();
    QTRY_VERIFY(rig.finished());
    QVERIFY(mag->text().isEmpty());
    QVERIFY(!box->text().isEmpty());
}

void TestSettingsPayloads::power_profile_interval_after_success()
{
    // QSignalSpy finds the argument types of a signal by name. The name uint16_t has to be
    // registered before the spy is created, otherwise the argument could not be recorded and read
    // back below.
    qRegisterMetaType<uint16_t>("uint16_t");
    SettingsPageRig rig;
    rig.identify(ver(7, 6), true);
    QSignalSpy interval(&rig.page, &widget_meter_settings::signal_interval_power_profile_changed);
    // The write goes out and stays unanswered, which holds the page in the state between sending
    // and confirmation. In that state the new interval must not be announced yet.
    rig.link.answer(power_profile_interval, REQUEST_WRITE, Answer::silence());
    rig.page.power_profile_page()->set_power_profile_interval(30);
    emit rig.page.power_profile_page()->sgn_write_power_profile();
    QTRY_COMPARE(rig.link.requests().size(), 1);
    QCOMPARE(rig.progress_values().last(), 0);
    QCOMPARE(rig.tabs.last(), (QList<QVariant>{true, 1}));
    QVERIFY(interval.isEmpty());
    // The confirmation is given by hand in place of the link. The signal then carries 30, the
    // minutes of the page, and not the 1800 seconds that went to the meter.
    rig.page.set_request_spodes_done(true);
    QCOMPARE(interval.size(), 1);
    QCOMPARE(int(interval.first().at(0).value<uint16_t>()), 30);
    QVERIFY(rig.finished());
}

// A second write button discards what was still queued; the thresholds empty both queues.
// A factor left from another meter would write a threshold ten times off: a threshold whose
// factor this meter has not sent is refused, naming it, and the link end forgets them all.
void TestSettingsPayloads::thresholds_need_this_meters_scaler()
{
    ScriptedPrompt prompt;
    SettingsPageRig rig;
    rig.identify(ver(7, 8), true);
    confirm_everything(rig);
    ElectricityQualityIndicatorsWidget *q = rig.page.power_quality_page();
    // The scaler has deliberately not been set on this new rig. The write must end in one box
    // naming the threshold, with nothing sent and the page idle.
    set_spin(q, "spin_overvoltage", 253);
    emit q->write_ThreasholdFixingOvervoltage();
    QTest::qWait(20);
    QVERIFY(rig.sent().isEmpty());
    QCOMPARE(prompt.messages().size(), 1);
    QVERIFY2(prompt.messages().first().contains(QStringLiteral("Порог для фиксации перенапряжения")),
             qPrintable(prompt.messages().first()));
    QVERIFY(!rig.page.is_requesting());

    // With the factor known the same box value goes through: 253 / 0.1 = 2530.
    q->set_overvoltage_scaler(0.1f);
    emit q->write_ThreasholdFixingOvervoltage();
    QTRY_VERIFY(!rig.page.is_requesting());
    QCOMPARE(sent_with_values(rig), QStringList{"W 272 long:2530"});

    // The same version is identified again after the link end, so the refusal below can come from
    // nothing but the forgotten factor. The count of one request is the write made before the
    // disconnect; the prompt was cleared, so its one message is new.
    rig.page.slot_disconnect();
    rig.identify(ver(7, 8), true);
    prompt.clear();
    emit q->write_ThreasholdFixingOvervoltage();
    QTest::qWait(20);
    QCOMPARE(rig.sent().size(), 1);
    QCOMPARE(prompt.messages().size(), 1);
}

void TestSettingsPayloads::route_start_empties_its_queue()
{
    SettingsPageRig rig;
    rig.identify(ver(7, 8), true);
    auto &makers = rig.page.makers_write_queue();
    auto &dlms = rig.page.dlms_write_queue();
    // Puts one foreign entry into each queue. After a button press, a queue that was emptied holds
    // the new entry alone, and a queue left untouched still holds the old one.
    const auto fill = [&] {
        makers.clear();
        dlms.clear();
        makers.push_back({hex("EF5301"), REQUEST_WRITE, true, login_attempts_count_ban_time});
        dlms.push_back({0, QVariant(true), REQUEST_WRITE, enable_summer_time});
    };
    fill();
    // A plain DLMS write replaces the content of its own queue and leaves the maker's queue as it
    // was. The check of front() shows that the single entry is the new one and not the one from
    // fill().
    emit rig.page.date_time_page()->signal_write_time_zone();
    QCOMPARE(int(dlms.size()), 1);
    QCOMPARE(dlms.front().info, meter_time_zone);
    QCOMPARE(int(makers.size()), 1);
    fill();
    // Without a scaler the threshold would be refused and the queues would say nothing about the
    // write route. The factor 1 lets the write start.
    rig.page.power_quality_page()->set_low_voltage_scaler(1.0f);
    emit rig.page.power_quality_page()->write_ThresholdFixingLowVoltage();
    QCOMPARE(int(dlms.size()), 1);
    QCOMPARE(dlms.front().info, threshold_fixing_low_voltage);
    QVERIFY(makers.empty());
    fill();
    // The maker's route clears its own queue in the same way, so the entry from fill() is gone and
    // the time correction stands alone.
    rig.page.time_correction_page()->set_correction(1);
    emit rig.page.time_correction_page()->write_time_correction();
    QCOMPARE(int(makers.size()), 1);
    QCOMPARE(makers.front().info, time_correction);
}

void TestSettingsPayloads::push_numbers_give_the_same_call()
{
    // The push number shows up in the debug log and not in the request, so the debug messages of
    // this category have to be switched on before the log is captured.
    QLoggingCategory::setFilterRules(QStringLiteral("configurator.pages.settings.debug=true"));
    LogCapture log;
    SettingsPageRig rig;
    rig.identify(ver(8, 0), true);
    confirm_everything(rig);
    emit rig.page.push_page()->send_push(1);
    QTRY_VERIFY(rig.finished());
    emit rig.page.push_page()->send_push(2);
    // Waiting for the second request comes before waiting for idle. In the other order the idle
    // check could pass before the second call has gone out.
    QTRY_COMPARE(rig.link.requests().size(), 2);
    QTRY_VERIFY(!rig.page.is_requesting());
    const QStringList sent = sent_with_values(rig);
    // Both buttons call method 1 of the same object with the integer 0. The number of the push
    // makes no difference to what the meter receives.
    QCOMPARE(sent.at(0), QStringLiteral("M 265/1 integer:0"));
    QCOMPARE(sent.at(1), sent.at(0));
    QVERIFY(log.contains("Sending push 1"));
    QVERIFY(log.contains("Sending push 2"));
}

void TestSettingsPayloads::key_checks_data()
{
    // 32 hex digits make the 16 bytes a key must have. The refused rows are cut or extended from
    // this text: 30 digits are 15 bytes, 34 are 17, and 31 are no whole number of bytes.
    const QString k = QStringLiteral("000102030405060708090A0B0C0D0E0F");
    QTest::addColumn<QString>("transfer");
    QTest::addColumn<QString>("authentication");
    QTest::addColumn<QString>("block_cipher");
    QTest::addColumn<QString>("kek");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("sent");
    const QString size = QStringLiteral("Размер ключа должен быть равен 16 байт.");
    // The transfer key alone is valid but is only used to encrypt the others, so there is nothing
    // to write and the message differs from the one about the size.
    QTest::newRow("no new key") << k << "" << "" << "" << "Не задано ни одного ключа для записи." << "";
    QTest::newRow("block cipher key of 30") << k << "" << k.left(30) << "" << size << "";
    QTest::newRow("transfer key missing") << "" << k << "" << "" << size << "";
    QTest::newRow("transfer key of 34") << k + "00" << k << "" << "" << size << "";
    QTest::newRow("new kek of 31") << k << "" << "" << k.left(31) << size << "";
    QTest::newRow("block cipher and kek") << k << "" << "1" + k.mid(1) << "2" + k.mid(1) << ""
                                          << "M 268/2 map{block_cipher_key=1" + k.mid(1) + " kek=2" + k.mid(1)
                                                 + " kek_for_encrypt=" + k + "}";
    // A line end from a pasted file is no part of a key, neither checked nor sent.
    QTest::newRow("keys with line ends") << k + "\r\n" << "A" + k.mid(1) + "\n" << "" << "" << ""
                                         << "M 268/2 map{authenticate_key=A" + k.mid(1) + " kek_for_encrypt=" + k
                                                + "}";
    QTest::newRow("authentication key only") << k << "A" + k.mid(1) << "" << "" << ""
                                             << "M 268/2 map{authenticate_key=A" + k.mid(1) + " kek_for_encrypt=" + k
                                                    + "}";
}

void TestSettingsPayloads::key_checks()
{
    QFETCH(QString, transfer);
    QFETCH(QString, authentication);
    QFETCH(QString, block_cipher);
    QFETCH(QString, kek);
    QFETCH(QString, message);
    QFETCH(QString, sent);
    ScriptedPrompt prompts;
    SettingsPageRig rig;
    rig.identify(ver(8, 0), true);
    confirm_everything(rig);
    SecuritySetupSettingsWgt *keys = rig.page.encryption_page();
    child<QLineEdit>(keys, "line_kek_for_encrypt")->setText(transfer);
    child<QLineEdit>(keys, "line_authenticate_key")->setText(authentication);
    child<QLineEdit>(keys, "line_block_cipher_key")->setText(block_cipher);
    child<QLineEdit>(keys, "line_kek")->setText(kek);
    emit keys->sgnWriteKeysClicked();
    // A message in the row means a refusal: exactly one critical box, no request, and the page not
    // waiting for anything. The title depends on the cause, so it is derived from the start of the
    // message.
    if (!message.isEmpty()) {
        QCOMPARE(prompts.messages(), QStringList{message});
        QCOMPARE(prompts.shown.first().icon, Prompt::Icon::Critical);
        QCOMPARE(prompts.shown.first().title,
                 message.startsWith("Размер") ? QStringLiteral("Ошибка размера ключа") : QStringLiteral("Ошибка"));
        QTest::qWait(20);
        QVERIFY(rig.link.requests().isEmpty());
        QVERIFY(!rig.page.is_requesting());
        return;
    }
    // On the accepted path one method call carries all the new keys together with the transfer
    // key. A field left blank must not appear in the map, as the row with the authentication key
    // alone shows.
    QTRY_VERIFY(rig.finished());
    QVERIFY(prompts.shown.isEmpty());
    QCOMPARE(sent_with_values(rig), QStringList{sent});
}

void TestSettingsPayloads::spodes_params_by_version_data()
{
    QTest::addColumn<Version_Communication_Soft>("version");
    QTest::addColumn<bool>("translation_read"); // the radio page's flag that 7.8 sends along
    QTest::addColumn<QStringList>("sent");
    // These two DLMS writes come first in all versions that send anything; the maker's commands
    // follow once they are done.
    const QStringList dlms = {"W 46 enum:6", "W 47 long-unsigned:300"};
    QTest::newRow("7.5") << ver(7, 5) << true << dlms + QStringList{"T DA16F9B2"};
    // EF 53 holds the number of attempts in one byte and the lock time in four, high byte first:
    // C8 is 200 and 00000E10 is 3600. Version 7.5 does not get this command. In 7.8 EF 50 follows,
    // with 01 for the flag and 14 for a delay of 20.
    QTest::newRow("7.6") << ver(7, 6) << true << dlms + QStringList{"T EF53C800000E10", "T DA16F9B2"};
    QTest::newRow("7.8") << ver(7, 8) << true
                         << dlms + QStringList{"T EF53C800000E10", "T EF500114", "T DA16F9B2"};
    // Without the flag the 7.8 command could not be filled truthfully, so the whole write is held
    // back, including the two DLMS values that do not depend on it.
    QTest::newRow("7.8, translation not read") << ver(7, 8) << false << QStringList();
}

void TestSettingsPayloads::spodes_params_by_version()
{
    QFETCH(Version_Communication_Soft, version);
    QFETCH(bool, translation_read);
    QFETCH(QStringList, sent);
    ScriptedPrompt prompts;
    SettingsPageRig rig;
    rig.identify(version, true);
    confirm_everything(rig);
    SPODES_Params_Settings *params = rig.page.spodes_params_page();
    params->set_speed(6);
    params->set_address(300);
    params->set_wrong_password_attempts(200);
    params->set_lock_duration(3600);
    params->set_answer_delay(20);
    if (translation_read)
        rig.page.lumo_page()->set_translation_packets_via_RS485(true);
    emit params->write_SPODES_params();
    if (sent.isEmpty()) {
        // Nothing goes out, no reboot follows, and the box says what is missing.
        QCOMPARE(sent_with_values(rig), QStringList());
        QCOMPARE(prompts.messages().size(), 1);
        QVERIFY2(prompts.messages()[0].contains(QStringLiteral("RS-485")), qPrintable(prompts.messages()[0]));
        QVERIFY(!rig.page.is_meter_rebooting());
        return;
    }
    // The page drops the link itself after the last command, so the disconnect marks the end of
    // the sequence. The lists are compared after it, and by then both queues must have run empty.
    QTRY_COMPARE(rig.disconnects.count(), 1);
    QCOMPARE(sent_with_values(rig), sent);
    QVERIFY(rig.page.is_meter_rebooting());
    QVERIFY(rig.page.makers_write_queue().empty());
    QVERIFY(rig.page.dlms_write_queue().empty());
}

void TestSettingsPayloads::login_attempts_read_back_data()
{
    QTest::addColumn<int>("attempts");
    // 127 and 128 lie on either side of the sign bit, 1 and 255 are the ends of the tested range.
    for (int n : {1, 127, 128, 255})
        QTest::newRow(qPrintable(QString::number(n))) << n;
}

// The byte written is read back as the same number; read as a signed byte, 128 and above
// would come back negative and the box would hold 1.
void TestSettingsPayloads::login_attempts_read_back()
{
    QFETCH(int, attempts);
    SettingsPageRig rig;
    // Version 7.6 sends the attempts command without needing the translation flag of the radio
    // page. On 7.8 the write would be refused here, as this test does not set that flag.
    rig.identify(ver(7, 6), true);
    confirm_everything(rig);
    SPODES_Params_Settings *params = rig.page.spodes_params_page();
    params->set_wrong_password_attempts(attempts);
    params->set_lock_duration(60);
    // The command is built from the page during the emit, which is why the box can be changed
    // right afterwards without changing what is sent.
    emit params->write_SPODES_params();
    // Only the meter's answer can bring the number back into the box.
    params->set_wrong_password_attempts(9);
    QTRY_COMPARE(rig.disconnects.count(), 1);
    // The command is searched by its first two bytes, because the DLMS writes and the last command
    // surround it. If it was not sent, the array stays empty and the comparison fails.
    QByteArray command;
    for (const ScriptedLink::Request &r : rig.link.requests())
        if (r.tunnel && r.command.startsWith(hex("EF53")))
            command = r.command;
    // The attempts are padded to two hex digits, so 1 gives EF53010000003C and 128 gives
    // EF53800000003C; 3C is the 60 seconds of lock time.
    QCOMPARE(command.toHex().toUpper(),
             (QByteArray("EF53") + QByteArray::number(attempts, 16).rightJustified(2, '0') + "0000003C").toUpper());
    QCOMPARE(params->wrong_password_attempts(), attempts);
    QCOMPARE(params->lock_duration(), 60);
}

// Each continuation step of the maker's answers, seen in what the page sends next.
void TestSettingsPayloads::continuation_steps_data()
{
    QTest::addColumn<Prepare>("prepare");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<bool>("finished");

    const auto reads = [](std::initializer_list<widget_meter_settings::RequestItem> items) {
        // The items are copied into a vector owned by the inner lambda. The array behind an
        // initializer_list ends with the full expression that made it, while the lambda runs
        // later, in the test function itself.
        return [items = std::vector<widget_meter_settings::RequestItem>(items)](SettingsPageRig &r) {
            for (const auto &i : items)
                r.page.read_queue().push_back(i);
            // The queue is filled first and then started once; from there on the answers have to
            // drive it. The flag in each item chooses the route: true gives a tunnel read such as
            // "T EF12", false a DLMS read such as "D 46".
            r.page.send_next_request();
        };
    };
    const auto writes = [](std::initializer_list<widget_meter_settings::WritingDataItem> items) {
        return [items = std::vector<widget_meter_settings::WritingDataItem>(items)](SettingsPageRig &r) {
            for (const auto &i : items)
                r.page.makers_write_queue().push_back(i);
            // The entry being sent stays at the front of the queue, and its answer removes it.
            // Popping it here would make the answer take away the following command, which would
            // then not be sent.
            const auto &head = r.page.makers_write_queue().front();
            r.page.send_data(head.info, head.request_type, head.data, true);
        };
    };
    using W = widget_meter_settings::WritingDataItem;
    // next read: the event filter read is followed by the next read of the list.
    QTest::newRow("next read (EF 12)") << Prepare(reads({{request_send_event_filter, true}, {request_rs485_baudrate, false}}))
                                       << QStringList{"T EF12", "D 46"} << true;
    // resend read: a DLMS write done while a read waits sends that read again.
    QTest::newRow("resend read (write done)")
        << Prepare([](SettingsPageRig &r) {
               // The read is queued before the write, yet the write is expected first. This shows
               // that the start slot serves a waiting write ahead of the reads and that its
               // confirmation then releases the read.
               r.page.read_queue().push_back({request_rs485_baudrate, false});
               r.page.dlms_write_queue().push_back({0, QVariant(true), REQUEST_WRITE, enable_summer_time});
               r.page.slot_start_requesting_meter_settings();
           })
        << QStringList{"W 8", "D 46"} << true;
    // next write: a relay answer sends the following command.
    QTest::newRow("next write (ED 40 .. 03)")
        << Prepare(writes({W{hex("ED4060030A031101"), REQUEST_WRITE, true, enable_relay},
                           W{hex("EF5800"), REQUEST_WRITE, true, chain_relay_control}}))
        << QStringList{"T ED4060030A031101", "T EF5800"} << true;
    // next write if pending: the EF 53 answer sends the queued EF 50, and ends a single one.
    QTest::newRow("next write if pending (EF 53, two)")
        << Prepare(writes({W{hex("EF5305000000B4"), REQUEST_WRITE, true, login_attempts_count_ban_time},
                           W{hex("EF500014"), REQUEST_WRITE, true, translate_packets_via_rs485}}))
        << QStringList{"T EF5305000000B4", "T EF500014"} << true;
    // With nothing left behind the answered command, the same step must end the exchange and not
    // try to send from an empty queue.
    QTest::newRow("next write if pending (EF 53, one)")
        << Prepare(writes({W{hex("EF5305000000B4"), REQUEST_WRITE, true, login_attempts_count_ban_time}}))
        << QStringList{"T EF5305000000B4"} << true;
    // next read or write: the chain answer goes on with a write when one waits, else a read.
    QTest::newRow("next read or write (EF 58, write)")
        << Prepare(writes({W{hex("EF5801"), REQUEST_WRITE, true, chain_relay_control},
                           W{hex("EF0C01000000"), REQUEST_WRITE, true, time_correction}}))
        << QStringList{"T EF5801", "T EF0C01000000"} << true;
    // The same command without a payload is a read. No write waits after its answer, so the step
    // has to go on with the read queue.
    QTest::newRow("next read or write (EF 58, read)")
        << Prepare(reads({{chain_relay_control, true}, {request_spodes_address, false}}))
        << QStringList{"T EF58", "D 47"} << true;
    // end if single: a button's single read ends there; inside a tab's read the list goes on.
    QTest::newRow("end if single (EF 17, button)")
        << Prepare([](SettingsPageRig &r) {
               // The read started by a button fills no list. Its answer therefore has nothing to
               // continue with, and the page has to finish after this one request.
               r.choose_quietly(widget_meter_settings::PAGE_PULSE_OUTPUTS);
               r.page.read_LED_outputs_params();
           })
        << QStringList{"T EF17"} << true;
    QTest::newRow("end if single (EF 17, in a list)")
        << Prepare(reads({{impulse_outputs_LED_opto, true}, {request_spodes_address, false}}))
        << QStringList{"T EF17", "D 47"} << true;
    // The send period's answer confirms its write: a later read is not turned into it again.
    QTest::newRow("end if single (ED 48, write then read)")
        << Prepare([](SettingsPageRig &r) {
               r.page.power_profile_page()->set_send_interval(300);
               emit r.page.power_profile_page()->sgn_write_send_interval();
               // The first exchange has to be over before the read is queued; otherwise the read
               // would be part of the same run and the test would not show what a later one does.
               QTRY_VERIFY(!r.page.is_requesting());
               r.page.read_queue().push_back({request_spodes_address, false});
               r.page.send_next_request();
           })
        << QStringList{"T ED480008090212012C", "D 47"} << true;
}

void TestSettingsPayloads::continuation_steps()
{
    QFETCH(Prepare, prepare);
    QFETCH(QStringList, sent);
    QFETCH(bool, finished);
    SettingsPageRig rig;
    rig.identify(ver(7, 8), true);
    confirm_everything(rig);
    // Gives the DLMS reads a value, since confirm_everything() answers writes and method calls
    // alone. The tunnel kind is left out because its reads are answered by command.
    for (int kind = 0; kind < request_tavro4; ++kind)
        rig.link.answer(Info_Requesting_Data(kind), REQUEST_READ, Answer::value(1));
    // The bare read commands need an answer with content. The general echo would return the two
    // command bytes with no data behind them.
    rig.link.answer_tunnel(hex("EF12"), Answer::value(hex("EF120304")));
    rig.link.answer_tunnel(hex("EF58"), Answer::value(hex("EF580100")));
    rig.link.answer_tunnel(hex("EF17"), Answer::value(hex("EF17010203040506")));
    prepare(rig);
    // Being idle is not enough: between two steps, or before the first, the page could be idle for
    // a moment. The number of requests shows that the chain has reached its end.
    QTRY_VERIFY(!rig.page.is_requesting() && rig.link.requests().size() >= sent.size());
    QTest::qWait(30); // nothing further goes out
    QCOMPARE(rig.sent(), sent);
    QCOMPARE(rig.finished(), finished);
    QVERIFY(rig.page.makers_write_queue().empty());
    QVERIFY(rig.page.read_queue().empty());
}

void TestSettingsPayloads::every_answer_ends_its_write_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<bool>("refused");
    // The radio writes no decoder takes, answered with data.
    QList<int> unlisted = {106, 107};
    // Together with 106 and 107 this makes 23 kinds, given by number and all sent with the same
    // command, because the point is the kind under which the answer comes back.
    for (int kind = 113; kind <= 133; ++kind)
        unlisted << kind;
    for (int kind : unlisted)
        QTest::newRow(qPrintable(QStringLiteral("kind %1").arg(kind))) << kind << hex("EF4401") << false;
    // A display list answered with an odd length.
    QTest::newRow("odd display list") << int(display_data_auto) << hex("EF1B01") << false;
    QTest::newRow("error answer") << int(chain_relay_control) << hex("EF5801") << true;
}

// Whatever the answer, the write it answers is over: the next command goes, the page ends idle
// with its inputs enabled, and a later read sends no write again.
void TestSettingsPayloads::every_answer_ends_its_write()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, command);
    QFETCH(bool, refused);
    QLoggingCategory::setFilterRules(QStringLiteral("configurator.pages.settings.debug=true"));
    LogCapture log;
    ScriptedPrompt prompt;
    SettingsPageRig rig;
    rig.identify(ver(7, 8), true);
    QSignalSpy status(&rig.page, &widget_meter_settings::signal_write_status);
    // A refused row gets an error in place of data. The data answer serves the other rows in
    // common: its five bytes also provide the odd length that the display list row is about.
    if (refused)
        rig.link.answer_tunnel(command, Answer::error(3));
    else
        rig.link.answer_tunnel(command, Answer::value(hex("EF44018000")));
    rig.link.answer_tunnel(hex("EF0C"), Answer::value(hex("EF0C01000000")), true);
    rig.link.answer_tunnel(hex("EF12"), Answer::value(hex("EF120304")));
    auto &makers = rig.page.makers_write_queue();
    // The first command is queued and then sent by hand, so that the front of the queue matches
    // the request on the line. The second entry proves that the answer, whatever it was, lets the
    // queue move on.
    makers.push_back({command, REQUEST_WRITE, true, Info_Requesting_Data(kind)});
    makers.push_back({hex("EF0C01000000"), REQUEST_WRITE, true, time_correction});
    rig.page.send_data(Info_Requesting_Data(kind), REQUEST_WRITE, command, true);
    QTRY_VERIFY(rig.finished());
    // Both commands are expected even when the first one is refused: an error does not stop the
    // commands behind it, and neither command goes out twice.
    QCOMPARE(rig.sent(), (QStringList{"T " + command.toHex().toUpper(), "T EF0C01000000"}));
    QVERIFY(makers.empty());
    QVERIFY(child<QWidget>(rig.page.time_correction_page(), "btn_read")->isEnabled());
    QCOMPARE(prompt.messages().size(), refused ? 1 : 0);
    // A refusal is said with the meter's reason, never as done.
    QCOMPARE(status.size(), 1);
    const QString said = status.first().first().toString();
    if (refused)
        QVERIFY2(said.startsWith(QStringLiteral("Запись не выполнена: ")), qPrintable(said));
    else
        QCOMPARE(said, QStringLiteral("Запись выполнена"));
    // So does the log.
    QCOMPARE(log.contains(QStringLiteral("All data written")), !refused);

    expect_a_read_next(rig, {"T " + command.toHex().toUpper(), "T EF0C01000000"});
}

// The meter never answers a write and the link ends: the write is over, said once as cut with
// its box (the meter may have taken it), and the next meter's read does not end as
// "Запись выполнена".
void TestSettingsPayloads::link_lost_under_a_write_is_no_success()
{
    ScriptedPrompt prompts;
    SettingsPageRig rig;
    rig.identify(ver(7, 8), true);
    QSignalSpy status(&rig.page, &widget_meter_settings::signal_write_status);
    // no_answer() makes the page ask for a reconnect, as the counter below shows, while silence()
    // in the other tests leaves the request open with no consequence.
    rig.link.answer(meter_time_zone, REQUEST_WRITE, Answer::no_answer());
    emit rig.page.date_time_page()->signal_write_time_zone();
    QTRY_COMPARE(rig.reconnects.count(), 1);
    // Asking for a reconnect does not end the write. It is over with slot_disconnect(), which also
    // has to leave the page free for another meter.
    QVERIFY(rig.page.is_write_running());
    rig.page.slot_disconnect();
    QVERIFY(!rig.page.is_write_running());
    QVERIFY(!rig.page.is_busy());
    rig.identify(ver(7, 8), true);
    // These two calls play the end of a read on the newly identified meter. The status count must
    // stay at one: a write flag left over from the lost link would announce a success here.
    rig.page.disable_inputs();
    rig.page.finish_exchange();
    QCOMPARE(status.size(), 1);
    QCOMPARE(status.first().first().toString(), QStringLiteral("Запись прервана"));
    QCOMPARE(prompts.shown.size(), 1);
    // The second line of the box names the write by its object and attribute. value(1) gives an
    // empty text if the box has one line, so the comparison fails and nothing is read out of
    // range.
    QCOMPARE(prompts.shown.first().text.split('\n').value(1),
             QStringLiteral("Без ответа ПУ осталась запись: 0.0.1.0.0.255, атрибут 3; ПУ мог её принять."));
}

// A stop ends the exchange at once and drops every queued write: a later read sends only reads,
// and the window hears that the write was cut short.
void TestSettingsPayloads::stop_empties_the_write_queues()
{
    ScriptedPrompt prompts;
    SettingsPageRig rig;
    rig.identify(ver(7, 8), true);
    QSignalSpy status(&rig.page, &widget_meter_settings::signal_write_status);
    // Silence keeps the first command on the line, so at the stop one write is sent but unanswered
    // and one is still waiting. The box has to name the two cases separately.
    rig.link.answer_tunnel(hex("EF5801"), Answer::silence());
    rig.link.answer_tunnel(hex("EF12"), Answer::value(hex("EF120304")));
    rig.link.answer(meter_time_zone, REQUEST_WRITE, Answer::silence());
    auto &makers = rig.page.makers_write_queue();
    makers.push_back({hex("EF5801"), REQUEST_WRITE, true, chain_relay_control});
    makers.push_back({hex("EF0C01000000"), REQUEST_WRITE, true, time_correction});
    rig.page.send_data(chain_relay_control, REQUEST_WRITE, hex("EF5801"), true);
    QTRY_COMPARE(rig.sent().size(), 1);
    rig.page.slot_stop_reading();
    QVERIFY(!rig.page.is_requesting());
    QVERIFY(makers.empty());
    QVERIFY(rig.finished());
    QCOMPARE(status.size(), 1);
    QCOMPARE(status.first().first().toString(), QStringLiteral("Запись прервана"));
    // After the window's stop steps, one box: the command on the line, the one never sent.
    QTRY_COMPARE(prompts.shown.size(), 1);
    QCOMPARE(prompts.shown.first().text.split('\n').mid(1, 2),
             (QStringList{QStringLiteral("Без ответа ПУ осталась запись: команда EF 58; ПУ мог её принять."),
                          QStringLiteral("Не отправлено: команда EF 0C.")}));

    // The DLMS route stopped part-way: its left-over entries go too.
    emit rig.page.date_time_page()->signal_write_time_zone();
    QTRY_COMPARE(rig.sent().size(), 2);
    // This entry is added while the time zone write is still open, so it stands for the rest of a
    // longer DLMS write. The stop must remove it along with the one on the line, and the second
    // cut adds a second status.
    rig.page.dlms_write_queue().push_back({0, QVariant(true), REQUEST_WRITE, enable_summer_time});
    rig.page.slot_stop_reading();
    QVERIFY(rig.page.dlms_write_queue().empty());
    QCOMPARE(status.size(), 2);

    expect_a_read_next(rig, {"T EF5801", "T EF0C01000000"});
}

// A DLMS write the meter answers as not done is refused, not taken for done: its box, the
// page idle, the status says it was not taken.
void TestSettingsPayloads::refused_dlms_write_ends_with_a_box()
{
    ScriptedPrompt prompt;
    SettingsPageRig rig;
    rig.identify(ver(7, 8), true);
    QSignalSpy status(&rig.page, &widget_meter_settings::signal_write_status);
    // done(false) is an answer that arrives and says no. Unlike silence, it lets the exchange
    // finish by itself, so finished() has to become true without a stop or a disconnect.
    rig.link.answer(meter_time_zone, REQUEST_WRITE, Answer::done(false));
    emit rig.page.date_time_page()->signal_write_time_zone();
    QTRY_VERIFY(rig.finished());
    // One request means the refused write is not tried again. The empty queue at the end shows
    // that the refused entry is removed too and cannot go out with a later write.
    QCOMPARE(rig.sent().size(), 1);
    QCOMPARE(prompt.messages(), QStringList{"ПУ не принял запись."});
    QCOMPARE(status.size(), 1);
    QCOMPARE(status.first().first().toString(), QStringLiteral("Запись не выполнена: ПУ не принял запись"));
    QVERIFY(rig.page.dlms_write_queue().empty());
}

QTEST_MAIN(TestSettingsPayloads)
#include "test_settings_payloads.moc"
