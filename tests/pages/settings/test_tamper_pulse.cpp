/*
 * Tests two settings pages through their child widgets: the page that counts interventions, and
 * the pulse-output page, which holds a general form and a single-phase form. Values go in through
 * the page's setters or as typed keys, and the checks read line texts, button states, group
 * visibility and emitted signals. For pulse outputs the tests compare whole byte commands in both
 * directions, so the forms' modes and numbers are tied to exact positions in the message. Phase,
 * build and version are set before the page is asked to choose a form, and later calls on the page
 * act on the form then shown. Each test builds its own page, so no state passes from one test or
 * data row to the next.
 */
#include "pages/settings/intervention_counter_wgt.h"
#include "pages/settings/main_wgt_settings_pulse_outputs.h"
#include "pages/settings/widget_settings_pulse_outputs.h"
#include "pages/settings/widget_settings_pulse_outputs69.h"
#include "tests/pages/settings/form_access.h"
#include "tests/support/hex.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Both sides of a byte comparison pass through this, so a failed check prints readable pairs: the
// bytes EF 17 become "EF 17", with a space between bytes and none at the end.
QString to_hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}
} // namespace

// Qt Test calls the private slots in the order declared. A slot ending in _data is not run as a
// test itself: it fills the table for the slot of the same name, which then runs once per row.
// Renaming one of a pair without the other leaves QFETCH with no data.
class TestTamperPulse : public QObject
{
    Q_OBJECT
private slots:
    void durations_data();
    void durations();
    void last_time_and_clear();
    void radio_group_by_raw_version_data();
    void radio_group_by_raw_version();
    void reset_signals();

    void form_choice_data();
    void form_choice();
    void discrete_output_entry();
    void general_write_data();
    void general_write();
    void single_phase_write();
    void answers_data();
    void answers();
    void operations_follow_the_form_shown();
};

// Each row gives one number of seconds and the two texts expected for it. The short text pads a
// lone seconds value and the minutes after an hour to two digits, while the long text leaves these
// unpadded; seconds after minutes are padded in both.
void TestTamperPulse::durations_data()
{
    QTest::addColumn<uint>("seconds");
    QTest::addColumn<QString>("short_text");
    QTest::addColumn<QString>("long_text");
    QTest::newRow("0") << 0u << "00 сек"
                       << "0 сек";
    QTest::newRow("5") << 5u << "05 сек"
                       << "5 сек";
    QTest::newRow("60") << 60u << "1 мин, 00 сек"
                        << "1 мин, 00 сек";
    QTest::newRow("125") << 125u << "2 мин, 05 сек"
                         << "2 мин, 05 сек";
    QTest::newRow("3599") << 3599u << "59 мин, 59 сек"
                          << "59 мин, 59 сек";
    // 3725 is 1 h, 2 min and 5 s. Only the two largest units are shown, so the 5 seconds are
    // dropped rather than rounded.
    QTest::newRow("3725") << 3725u << "1 ч, 02 мин"
                          << "1 ч, 2 мин";
    QTest::newRow("86399") << 86399u << "23 ч, 59 мин"
                           << "23 ч, 59 мин";
    // From a day on both lines use the long form instead of wrapping at midnight.
    QTest::newRow("86400") << 86400u << "1 дн, 0 ч"
                           << "1 дн, 0 ч";
    QTest::newRow("90000") << 90000u << "1 дн, 1 ч"
                           << "1 дн, 1 ч";
    // The largest 32-bit value: 49710 days take 4294944000 seconds, and the 23295 left over hold 6
    // full hours. A signed conversion on the way would break this row.
    QTest::newRow("max") << 4294967295u << "49710 дн, 6 ч"
                         << "49710 дн, 6 ч";
}

void TestTamperPulse::durations()
{
    QFETCH(uint, seconds);
    QFETCH(QString, short_text);
    QFETCH(QString, long_text);
    InterventionCounterWgt page;
    // The same number goes to both setters, as the last event's duration uses the short text and
    // the total time the long one.
    page.set_mag_fields_duration_last_event(seconds);
    page.set_mag_fields_total_time_events(seconds);
    QCOMPARE(child<QLineEdit>(&page, "mag_fields_last_duration")->text(), short_text);
    QCOMPARE(child<QLineEdit>(&page, "mag_fields_total_duration")->text(), long_text);
}

void TestTamperPulse::last_time_and_clear()
{
    InterventionCounterWgt page;
    const uint32_t t = 1700000000;
    // The expected text is converted to local time here too, so the test does not depend on the
    // time zone of the machine that runs it.
    const QString expected = QDateTime::fromSecsSinceEpoch(t, Qt::UTC)
                                 .toLocalTime()
                                 .toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    page.set_terminal_block_cover_time_last_event(t);
    page.set_meter_box_time_last_event(t);
    page.set_mag_fields_time_last_event(t);
    page.set_radio_freq_fields_time_last_event(t);
    // The highest unsigned 32-bit count must appear in full; passed through a signed int it would
    // show as -1.
    page.set_mag_fields_event_count(4294967295u);
    page.set_mag_fields_duration_last_event(5);
    for (const char *name : {"terminal_block_cover_last_time", "meter_box_last_time", "mag_fields_last_time",
                             "radio_freq_fields_last_time"})
        QCOMPARE(child<QLineEdit>(&page, name)->text(), expected);
    QCOMPARE(child<QLineEdit>(&page, "mag_fields_count")->text(), QStringLiteral("4294967295"));

    // A confirmed reset clears that group's last time alone.
    page.clear_mag_fields_time_last_event();
    QVERIFY(child<QLineEdit>(&page, "mag_fields_last_time")->text().isEmpty());
    QCOMPARE(child<QLineEdit>(&page, "mag_fields_count")->text(), QStringLiteral("4294967295"));
    QCOMPARE(child<QLineEdit>(&page, "mag_fields_last_duration")->text(), QStringLiteral("05 сек"));
    QCOMPARE(child<QLineEdit>(&page, "meter_box_last_time")->text(), expected);
    // Time 0 empties the line instead of showing 1970.
    page.set_meter_box_time_last_event(0);
    QVERIFY(child<QLineEdit>(&page, "meter_box_last_time")->text().isEmpty());
}

// The columns are an optional earlier version, the version under test, and whether the group is
// shown after it. The earlier version sets the state that an incomplete text must leave alone.
void TestTamperPulse::radio_group_by_raw_version_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("then");
    QTest::addColumn<bool>("shown");
    QTest::newRow("3.1.8.0") << QByteArray() << QByteArray("3.1.8.0") << true;
    QTest::newRow("1.2.9.5") << QByteArray() << QByteArray("1.2.9.5") << true;
    QTest::newRow("3.1.7.9") << QByteArray("3.1.8.0") << QByteArray("3.1.7.9") << false;
    // With three numbers instead of four the version decides nothing, so the group keeps its
    // state. This row and the next one start from opposite states to prove that.
    QTest::newRow("3.1.8 keeps shown") << QByteArray("3.1.8.0") << QByteArray("3.1.8") << true;
    QTest::newRow("3.1.8 keeps hidden") << QByteArray("3.1.7.9") << QByteArray("3.1.8") << false;
    QTest::newRow("empty keeps shown") << QByteArray("3.1.8.2") << QByteArray() << true;
    // Four parts that are not all numbers differ from a text that is too short: they hide the
    // group.
    QTest::newRow("not numbers") << QByteArray("3.1.8.0") << QByteArray("3.1.x.y") << false;
}

void TestTamperPulse::radio_group_by_raw_version()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, then);
    QFETCH(bool, shown);
    InterventionCounterWgt page;
    auto *group = child<QGroupBox>(&page, "group_radio_freq_fields");
    // The page is never shown in this test, so isVisible() would be false in every case.
    // isHidden() reports the group's own state, and a new page starts with the group hidden.
    QVERIFY(group->isHidden());
    // A null first version means no earlier call at all, so those rows start from a new page's
    // hidden group.
    if (!first.isNull())
        page.set_version_communication_soft_raw(first);
    page.set_version_communication_soft_raw(then);
    QCOMPARE(!group->isHidden(), shown);
}

// A group's reset acts on its time of the last event: it is on only once that was read (a
// time of 0 included), stays on after the reset's clear, and is off again for the next read.
void TestTamperPulse::reset_signals()
{
    InterventionCounterWgt page;
    using Setter = void (InterventionCounterWgt::*)(uint32_t);
    // The signals are kept as SIGNAL() strings, which QSignalSpy looks up by signature at run
    // time. Renaming a signal therefore still compiles, but the spy no longer records it and the
    // count check fails.
    const struct
    {
        const char *button;
        const char *signal;
        Setter read_time;
        uint32_t time;
    } resets[] = {
        {"terminal_block_cover_reset", SIGNAL(ResetCounterOpeningTerminalBlockCoverClicked()),
         &InterventionCounterWgt::set_terminal_block_cover_time_last_event, 1700000000},
        {"meter_box_reset", SIGNAL(ResetCounterOpeningMeterBoxClicked()),
         &InterventionCounterWgt::set_meter_box_time_last_event, 0},
        {"mag_fields_reset", SIGNAL(ResetCounterMagFieldsClicked()),
         &InterventionCounterWgt::set_mag_fields_time_last_event, 1},
        {"radio_freq_fields_reset", SIGNAL(ResetCounterRadioFreqFieldsClicked()),
         &InterventionCounterWgt::set_radio_freq_fields_time_last_event, 1700000000},
    };
    for (const auto &r : resets)
        QVERIFY2(!child<QPushButton>(&page, r.button)->isEnabled(), r.button);
    // The counts alone do not make a group resettable.
    page.set_meter_box_event_count(3);
    QVERIFY(!child<QPushButton>(&page, "meter_box_reset")->isEnabled());
    // click() does nothing on a disabled button, so one recorded signal proves both that reading
    // the time enabled the button and that the button is connected to its own signal. The times 0
    // and 1 show that the value itself does not matter.
    for (const auto &r : resets) {
        QSignalSpy spy(&page, r.signal);
        (page.*r.read_time)(r.time);
        child<QPushButton>(&page, r.button)->click();
        QCOMPARE(spy.count(), 1);
    }
    page.clear_mag_fields_time_last_event();
    QVERIFY(child<QPushButton>(&page, "mag_fields_reset")->isEnabled());
    // This switch is separate from whether a time was read: turning it off disables the four
    // buttons, and turning it on again brings the reset back without a new read.
    page.set_reset_enabled(false);
    for (const auto &r : resets)
        QVERIFY(!child<QPushButton>(&page, r.button)->isEnabled());
    page.set_reset_enabled(true);
    QVERIFY(child<QPushButton>(&page, "meter_box_reset")->isEnabled());
    page.clear_read_values();
    for (const auto &r : resets)
        QVERIFY(!child<QPushButton>(&page, r.button)->isEnabled());
}

// Phases are given as the numbers behind Meter_type. The rows expect the single-phase form for
// phase 49 with build 3 or 9 from version 6.9 on.
void TestTamperPulse::form_choice_data()
{
    QTest::addColumn<int>("phase");
    QTest::addColumn<int>("build");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<bool>("single_phase");
    QTest::newRow("1ph build 3 at 6.8") << 49 << 3 << 6 << 8 << false;
    QTest::newRow("1ph build 3 at 6.9") << 49 << 3 << 6 << 9 << true;
    QTest::newRow("1ph build 3 at 7.0") << 49 << 3 << 7 << 0 << true;
    // 6.10 counts as later than 6.9 because the minor part is compared as a number; compared as
    // text or as a decimal fraction it would come before. The 7.0 row likewise shows that a higher
    // major part outweighs a smaller minor one.
    QTest::newRow("1ph build 9 at 6.10") << 49 << 9 << 6 << 10 << true;
    QTest::newRow("1ph build 2 at 7.0") << 49 << 2 << 7 << 0 << false;
    QTest::newRow("3ph build 3 at 7.0") << 51 << 3 << 7 << 0 << false;
    QTest::newRow("nothing known") << 0 << 0 << 0 << 0 << false;
}

void TestTamperPulse::form_choice()
{
    QFETCH(int, phase);
    QFETCH(int, build);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(bool, single_phase);
    MainWgt_Settings_Pulse_Outputs page;
    // Before anything is known about the meter, the general form is the one shown.
    QVERIFY(!page.single_phase_form_shown());
    page.set_phase_and_build_type_meter({Meter_type(phase), build});
    page.set_version_communication_soft({int16_t(major), int16_t(minor)});
    page.show_form_for_meter();
    QCOMPARE(page.single_phase_form_shown(), single_phase);
}

// Follows the optional fourth entry of the optical-output mode list as versions arrive one after
// another on the same page, so each step also tests the change from the state before it.
void TestTamperPulse::discrete_output_entry()
{
    MainWgt_Settings_Pulse_Outputs page;
    auto *opto = child<QComboBox>(page.general_form(), "cmb_opto_mode");
    QCOMPARE(opto->count(), 3);
    page.set_version_communication_soft_raw("3.2.6.9");
    QCOMPARE(opto->count(), 4);
    QCOMPARE(opto->itemText(3), QStringLiteral("Дискр. выход №2"));
    // The item's data is the mode byte of the message: 32 is 0x20, the value that an answer
    // carries for this mode.
    QCOMPARE(opto->itemData(3).toInt(), 32);
    page.set_version_communication_soft_raw("3.2.6.9"); // no second entry
    QCOMPARE(opto->count(), 4);
    page.set_version_communication_soft_raw("3.2.6.8");
    QCOMPARE(opto->count(), 3);
    QCOMPARE(opto->findData(32), -1);
    // The first three have last numbers above 6.9, so it is their first two numbers that rule them
    // out. The entry is already absent here, which means the loop checks that none of these texts
    // adds it.
    for (const char *other : {"1.2.7.0", "3.4.7.0", "3.0.7.0", "garbage"}) {
        page.set_version_communication_soft_raw(other);
        QVERIFY2(opto->findData(32) < 0, other);
    }
    page.set_version_communication_soft_raw("3.1.8.0");
    QCOMPARE(opto->findData(32), 3);
}

// The command is EF 17, the LED mode byte, the optical mode byte, then the two numbers as 16-bit
// values with the low byte first. An empty command marks a row in which nothing may be sent.
void TestTamperPulse::general_write_data()
{
    QTest::addColumn<QString>("led");
    QTest::addColumn<int>("led_mode");
    QTest::addColumn<QString>("opto");
    QTest::addColumn<int>("opto_mode");
    QTest::addColumn<QByteArray>("command");
    // A number nobody read or entered is not written: the button stays off.
    QTest::newRow("empty LED") << "" << 0 << "500" << 1 << QByteArray();
    // 70000 is 0x11170; keeping the low 16 bits leaves 0x1170, sent as 70 11. List index 2 is sent
    // as 0x81, so the mode byte is not simply the index.
    QTest::newRow("70000 cut to 16 bits") << "70000" << 1 << "1" << 2 << hex("EF 17 01 81 70 11 01 00");
    // 4294967296 is one more than an unsigned 32-bit number can hold, so the conversion yields 0.
    // 65535 still fits in 16 bits and is sent as FF FF.
    QTest::newRow("beyond 32 bits gives 0")
        << "4294967296" << 0 << "65535" << 0 << hex("EF 17 00 00 00 00 FF FF");
}

void TestTamperPulse::general_write()
{
    QFETCH(QString, led);
    QFETCH(int, led_mode);
    QFETCH(QString, opto);
    QFETCH(int, opto_mode);
    QFETCH(QByteArray, command);
    MainWgt_Settings_Pulse_Outputs page;
    Widget_Settings_Pulse_Outputs *form = page.general_form();
    // Typing keys passes the line's validator as a user's input would, whereas setText() would
    // bypass it. An empty string sends no keys and leaves the line untouched.
    QTest::keyClicks(child<QLineEdit>(form, "line_led"), led);
    QTest::keyClicks(child<QLineEdit>(form, "line_opto"), opto);
    child<QComboBox>(form, "cmb_led_mode")->setCurrentIndex(led_mode);
    child<QComboBox>(form, "cmb_opto_mode")->setCurrentIndex(opto_mode);
    QSignalSpy spy(&page, &MainWgt_Settings_Pulse_Outputs::signal_write_data_);
    auto *write = child<QPushButton>(form, "btn_write");
    QCOMPARE(write->isEnabled(), !command.isEmpty());
    // The click is made even when the button is off: a disabled button ignores it, so the spy must
    // stay empty. The guard below then keeps spy.at(0) from reading an entry that does not exist.
    write->click();
    QCOMPARE(spy.count(), command.isEmpty() ? 0 : 1);
    if (!command.isEmpty())
        QCOMPARE(to_hex(spy.at(0).at(0).toByteArray()), to_hex(command));
}

void TestTamperPulse::single_phase_write()
{
    MainWgt_Settings_Pulse_Outputs page;
    Widget_Settings_Pulse_Outputs69 *form = page.single_phase_form();
    auto *line = child<QLineEdit>(form, "line_frequency");
    QTest::keyClicks(line, "10a00"); // the validator takes digits only
    QCOMPARE(line->text(), QStringLiteral("1000"));
    // The one-second pulse gives 0x80 and inversion adds 0x10, which makes the first mode byte 90
    // in the expected command.
    child<QComboBox>(form, "cmb_output1_mode")->setCurrentIndex(2); // "Импульс 1 сек"
    child<QCheckBox>(form, "chk_output1_inverted")->setChecked(true);
    child<QComboBox>(form, "cmb_output2_mode")->setCurrentIndex(1); // "Реактивная"
    QSignalSpy spy(&page, &MainWgt_Settings_Pulse_Outputs::signal_write_data_);
    QSignalSpy reads(&page, &MainWgt_Settings_Pulse_Outputs::signal_read_data);
    child<QPushButton>(form, "btn_write")->click();
    child<QPushButton>(form, "btn_read")->click();
    // The read buttons of both forms lead to the same page signal, including that of the form not
    // shown, hence the two reads expected below.
    child<QPushButton>(page.general_form(), "btn_read")->click();
    // This form has one frequency line, and its value fills both number fields: 1000 is 0x03E8,
    // sent twice as E8 03.
    QCOMPARE(to_hex(spy.at(0).at(0).toByteArray()), QStringLiteral("EF 17 90 01 E8 03 E8 03"));
    QCOMPARE(reads.count(), 2);
}

// Each answer has the layout of the write command. Phase and build select the form, and the
// expected list holds its widgets' contents in the order in which answers() collects them.
void TestTamperPulse::answers_data()
{
    QTest::addColumn<int>("phase");
    QTest::addColumn<int>("build");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("shown"); // modes and numbers of the form shown
    // Single-phase meter: bit 7 of byte 2 is the one-second pulse, bit 4 inverts.
    QTest::newRow("0x91 on the single-phase form")
        << 49 << 3 << hex("EF 17 91 11 E8 03 00 00")
        << QStringList{"Импульс 1 сек", "inverted", "Реактивная", "inverted", "1000"};
    QTest::newRow("0x01 on the single-phase form")
        << 49 << 9 << hex("EF 17 01 00 0A 00 00 00") << QStringList{"Реактивная", "", "Активная", "", "10"};
    // 70 11 is read low byte first as 0x1170, or 4464, and FF FF as 65535, so the numbers are
    // unsigned.
    QTest::newRow("general form") << 51 << 2 << hex("EF 17 01 81 70 11 FF FF")
                                  << QStringList{"Реактивная", "Часы", "4464", "65535"};
    // The mode byte 20 is 32, whose list entry is added only by the raw version setter, which
    // answers() does not call. The mode is then left blank instead of showing a wrong one, and
    // both numbers are still filled in.
    QTest::newRow("32 without the entry")
        << 49 << 2 << hex("EF 17 00 20 01 00 02 00") << QStringList{"Активная", "", "1", "2"};
}

void TestTamperPulse::answers()
{
    QFETCH(int, phase);
    QFETCH(int, build);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, shown);
    MainWgt_Settings_Pulse_Outputs page;
    page.set_phase_and_build_type_meter({Meter_type(phase), build});
    page.set_version_communication_soft({7, 0});
    // The form must be chosen before the answer arrives, since the same bytes are read differently
    // by each form. Version 7.0 is high enough for the single-phase form, so phase and build alone
    // decide between the rows.
    page.show_form_for_meter();
    page.set_outputs_params(answer);
    QStringList got;
    if (page.single_phase_form_shown()) {
        Widget_Settings_Pulse_Outputs69 *form = page.single_phase_form();
        got << child<QComboBox>(form, "cmb_output1_mode")->currentText()
            << (child<QCheckBox>(form, "chk_output1_inverted")->isChecked() ? "inverted" : "")
            << child<QComboBox>(form, "cmb_output2_mode")->currentText()
            << (child<QCheckBox>(form, "chk_output2_inverted")->isChecked() ? "inverted" : "")
            << child<QLineEdit>(form, "line_frequency")->text();
    } else {
        Widget_Settings_Pulse_Outputs *form = page.general_form();
        got << child<QComboBox>(form, "cmb_led_mode")->currentText()
            << child<QComboBox>(form, "cmb_opto_mode")->currentText()
            << child<QLineEdit>(form, "line_led")->text() << child<QLineEdit>(form, "line_opto")->text();
    }
    QCOMPARE(got, shown);
}

// Runs the page's operations first with the general form shown, then with the single-phase one,
// and checks both forms each time: the one shown must change and the other must keep its state.
void TestTamperPulse::operations_follow_the_form_shown()
{
    MainWgt_Settings_Pulse_Outputs page;
    Widget_Settings_Pulse_Outputs *general = page.general_form();
    Widget_Settings_Pulse_Outputs69 *single = page.single_phase_form();
    // Both forms get numbers first, so that a clear reaching the wrong form would visibly remove
    // one.
    child<QLineEdit>(general, "line_led")->setText("1");
    child<QLineEdit>(general, "line_opto")->setText("2");
    child<QLineEdit>(single, "line_frequency")->setText("3");
    page.set_write_enabled(false);
    page.set_modes_and_inversion_enabled(false); // not the form shown
    page.clear_second_value();
    QVERIFY(!child<QPushButton>(general, "btn_write")->isEnabled());
    QVERIFY(child<QPushButton>(single, "btn_write")->isEnabled());
    QVERIFY(child<QComboBox>(single, "cmb_output1_mode")->isEnabled());
    QVERIFY(child<QLineEdit>(general, "line_opto")->text().isEmpty());

    // From here the single-phase form is shown, and the same page calls must act on it. What was
    // typed into the general form's LED line must survive the switch and the clears.
    page.set_phase_and_build_type_meter({METER_TYPE_1PH, 3});
    page.set_version_communication_soft({6, 9});
    page.show_form_for_meter();
    page.set_values_read_only(true);
    page.set_modes_enabled(false); // not the form shown
    page.clear_first_value();
    page.clear_second_value();
    page.set_read_enabled(false);
    QVERIFY(child<QLineEdit>(single, "line_frequency")->isReadOnly());
    QVERIFY(child<QLineEdit>(single, "line_frequency")->text().isEmpty());
    QVERIFY(!child<QLineEdit>(general, "line_led")->isReadOnly());
    QCOMPARE(child<QLineEdit>(general, "line_led")->text(), QStringLiteral("1"));
    QVERIFY(child<QComboBox>(general, "cmb_led_mode")->isEnabled());
    QVERIFY(!child<QPushButton>(single, "btn_read")->isEnabled());
    QVERIFY(child<QPushButton>(general, "btn_read")->isEnabled());
}

// Creates the application object that widgets need and runs the slots. As the Q_OBJECT class is
// defined in a .cpp, its generated moc code has to be included here, after the class, or the link
// fails.
QTEST_MAIN(TestTamperPulse)
#include "test_tamper_pulse.moc"
