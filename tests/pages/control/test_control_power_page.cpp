/*
 * Exercises the power control page and its scheduler boxes through their setters, getters and
 * named child widgets, then checks the resulting texts, enabled states, signals and command bytes.
 * Three things decide what the page offers: the meter's versions, whether the meter was detected,
 * and whether a value has been read. The tests therefore set those first, then the values, and
 * only then click or compare. Scheduler records pass from a parsed answer through a box and back
 * to a write command, with 0-based indexes going in and 1-based ones coming out. Tests that
 * compare the current time create a FakeClock before the widget, so the expected second is fixed.
 */
#include "common/clock.h"
#include "pages/control/control_power_commands.h"
#include "pages/control/schedulers_wgt.h"
#include "pages/control/widget_control_power.h"
#include "tests/app/screenshot.h"
#include "tests/pages/settings/form_access.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTextEdit>
#include <QtTest>



// The id is the number in the button's object name, not the mode code: they agree for low modes
// such as 0, 3 and 7, but mode_8 is labelled 129 and mode_13 is labelled 134.
static QString mode_label(const Widget_Control_Power &p, int id)
{
    return child<QRadioButton>(&p, QStringLiteral("mode_%1").arg(id).toLatin1())->text();
}

// isVisible() would be false for every child here, because the page itself is not shown in these
// tests. isHidden() reports whether the child was hidden on its own account, which is what the
// version gates change.
static bool shown(const QWidget *w)
{
    return !w->isHidden();
}

// Qt Test runs the private slots in the order they are declared and takes a slot ending in _data
// as the row source of the slot it is named after. Renaming one of such a pair without the other
// leaves the test without its rows.
class TestControlPowerPage : public QObject
{
    Q_OBJECT

private slots:
    void construction_state();
    void version_gates_data();
    void version_gates();
    void enable_text_and_disable_button_data();
    void enable_text_and_disable_button();
    void codes_129_to_134_both_ways();
    void power_limiter_commands_data();
    void power_limiter_commands();
    void setters_clamp_and_absorb();
    void spodes_version_groups();
    void inputs_enabled_follows_timers_gate();
    void limiter_buttons_emit_their_signals();
    void cleared_values_wait_for_a_read();
    void makers_commands_marked_on_another_makers_meter();
    void terminal_block_pairs_data();
    void terminal_block_pairs();
    void scheduler_box_round_trip();
    void scheduler_wire_example();
    void scheduler_now_and_unchecked();
    void scheduler_keeps_what_was_read_data();
    void scheduler_keeps_what_was_read();
    void scheduler_unread_has_no_tick();
    void scheduler_version_and_range();
    void scheduler_write_only_changed();
    void screenshot();
};

// Fixes the defaults of a page that has been told nothing yet. With no version set, the gated
// items (codes 129 to 134, the counter, the chain) are shown, yet mode 0 still has the legacy
// wording, so the defaults match none of the version rows below.
void TestControlPowerPage::construction_state()
{
    Widget_Control_Power p;
    QCOMPARE(p.relay_state_text(), QStringLiteral("Реле ОТКЛЮЧЕНО"));
    QCOMPARE(child<QLabel>(&p, "relay_state")->styleSheet(), QStringLiteral("QLabel { background-color : #ffa2a4; }"));
    QCOMPARE(p.relay_work_mode(), 7);
    QCOMPARE(child<QTextEdit>(&p, "mode_description")->toPlainText(),
             QStringLiteral("Разрешено любое отключение и любое включение (это рекомендуемый режим работы "
                            "электросчётчика)."));
    QCOMPARE(mode_label(p, 0), QStringLiteral("0 - Запрещено любое отключение/включение"));
    QCOMPARE(mode_label(p, 8), QStringLiteral("129 - Полное отключение реле"));
    QVERIFY(shown(child<QRadioButton>(&p, "mode_13")));
    QVERIFY(shown(child<QLineEdit>(&p, "relay_counter")));
    QVERIFY(shown(child<QComboBox>(&p, "chain")));
    QCOMPARE(p.terminal_block_mode(), 0);
    QCOMPARE(p.chain_relay_control(), 1);
    QCOMPARE(p.current_time_to_disable(), 1);
    QCOMPARE(p.max_power(), 0);
}

// The gates don't simply open from some version upwards; each major version has its own starting
// point. Codes 129 to 134 appear at 5.13, are gone in 6.0 to 6.11, return at 6.12, are gone again
// in 7.2 and return at 7.3. Rows on both sides of such a step catch a comparison that is off by
// one.
void TestControlPowerPage::version_gates_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("label0");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QString>("state2");
    QTest::addColumn<bool>("counter");
    QTest::addColumn<bool>("chain");
    const QString legacy = QStringLiteral("0 - Запрещено любое отключение/включение");
    const QString spodes = QStringLiteral("0 - Запрещено любое отключение");
    const QString off = QStringLiteral("Реле ОТКЛЮЧЕНО");
    const QString allowed = QStringLiteral("Реле ОТКЛЮЧЕНО (разрешено ручное включение)");
    QTest::newRow("5.8") << 5 << 8 << spodes << false << allowed << false << false;
    QTest::newRow("5.9") << 5 << 9 << spodes << false << allowed << false << false;
    QTest::newRow("5.13") << 5 << 13 << spodes << true << allowed << false << false;
    // 6.0 goes back to the legacy wording although 5.8 already has the new one, so a plain "5.8 or
    // later" test would fail on this row.
    QTest::newRow("6.0") << 6 << 0 << legacy << false << off << false << false;
    QTest::newRow("6.1") << 6 << 1 << spodes << false << allowed << false << false;
    // Together with 6.1 this places the start of the counter after 6.1 and no later than 6.9; the
    // rows don't pin the exact version.
    QTest::newRow("6.9") << 6 << 9 << spodes << false << allowed << true << false;
    QTest::newRow("6.11") << 6 << 11 << spodes << false << allowed << true << false;
    QTest::newRow("6.12") << 6 << 12 << spodes << true << allowed << true << false;
    QTest::newRow("7.2") << 7 << 2 << spodes << false << allowed << true << false;
    QTest::newRow("7.3") << 7 << 3 << spodes << true << allowed << true << false;
    // The chain is present here and absent at 7.3, so its start is bounded in the same loose way.
    QTest::newRow("7.8") << 7 << 8 << spodes << true << allowed << true << true;
    // The lower neighbour of 5.8: one minor version earlier, both the label and the text of state
    // 2 are the legacy ones.
    QTest::newRow("5.7") << 5 << 7 << legacy << false << off << false << false;
}

// The version goes in before the relay state, because the text for state 2 depends on it: the same
// code reads as plain "off" on 6.0 and as "off, manual switch-on allowed" on 6.1.
void TestControlPowerPage::version_gates()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QString, label0);
    QFETCH(bool, extended);
    QFETCH(QString, state2);
    QFETCH(bool, counter);
    QFETCH(bool, chain);
    Widget_Control_Power p;
    p.set_version_communication_soft({int16_t(major), int16_t(minor)});
    QCOMPARE(mode_label(p, 0), label0);
    // Buttons 8 to 13 appear and disappear as one block.
    for (int id = 8; id < 14; ++id)
        QCOMPARE(shown(child<QRadioButton>(&p, QStringLiteral("mode_%1").arg(id).toLatin1())), extended);
    if (extended)
        QCOMPARE(mode_label(p, 13), QStringLiteral("134 - Полное отключение реле"));
    p.set_relay_state(2);
    QCOMPARE(p.relay_state_text(), state2);
    QCOMPARE(shown(child<QLineEdit>(&p, "relay_counter")), counter);
    QCOMPARE(shown(child<QComboBox>(&p, "chain")), chain);
    QCOMPARE(shown(child<QPushButton>(&p, "write_chain")), chain);
    p.set_relay_state(1);
    QCOMPARE(p.relay_state_text(), QStringLiteral("Реле ВКЛЮЧЕНО"));
    QCOMPARE(child<QLabel>(&p, "relay_state")->styleSheet(), QStringLiteral("QLabel { background-color : #55ff7f; }"));
    // 5 is not one of the states 0, 1 and 2 used above. Sent right after 1, it must leave the "on"
    // text standing.
    p.set_relay_state(5);
    QCOMPARE(p.relay_state_text(), QStringLiteral("Реле ВКЛЮЧЕНО"));
    p.set_relay_state(0);
    QCOMPARE(p.relay_state_text(), QStringLiteral("Реле ОТКЛЮЧЕНО"));
    QCOMPARE(child<QLabel>(&p, "relay_state")->styleSheet(), QStringLiteral("QLabel { background-color : #ffa2a4; }"));
}

// Inside the gate the mode decides both buttons. Mode 0 forbids switching off, so the disable
// button is greyed. Mode 3 allows only a manual switch-on, so the other button offers to permit it
// instead of doing it. Modes 2 and 7 shorten that text to "Включить", while 129 keeps the long
// one.
void TestControlPowerPage::enable_text_and_disable_button_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("enable_text");
    QTest::addColumn<bool>("disable_enabled");
    QTest::addColumn<QString>("description_start");
    QTest::newRow("6.1 mode 0") << 6 << 1 << 0 << "Включить реле" << false << "Запрещено любое отключение. ";
    QTest::newRow("6.1 mode 3") << 6 << 1 << 3 << "Разрешить включение" << true
                                << "Разрешено любое (кроме ручного) отключение, включение только ручное.";
    QTest::newRow("5.9 mode 2") << 5 << 9 << 2 << "Включить" << true << "Разрешено любое отключение, включение удаленное";
    QTest::newRow("7.8 mode 7") << 7 << 8 << 7 << "Включить" << true << "Разрешено любое отключение и любое включение. ";
    QTest::newRow("7.8 mode 129") << 7 << 8 << 129 << "Включить реле" << true << "Подробнее см. СПОДЭС-3, гл 7.3.19";
    // Outside the permission gate neither changes: the text stays, and the button stays enabled.
    QTest::newRow("6.0 mode 0") << 6 << 0 << 0 << "Включить реле" << true << "Запрещено любое отключение/включение.";
    QTest::newRow("6.0 mode 3") << 6 << 0 << 3 << "Включить реле" << true
                                << "Разрешено любое (кроме ручного) отключение, а также ручное";
}

// The button state follows from version and mode together, so it is recomputed by hand once both
// are set. Only the start of the description is compared, and the whole text is printed when that
// fails.
void TestControlPowerPage::enable_text_and_disable_button()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, mode);
    QFETCH(QString, enable_text);
    QFETCH(bool, disable_enabled);
    QFETCH(QString, description_start);
    Widget_Control_Power p;
    p.set_version_communication_soft({int16_t(major), int16_t(minor)});
    p.set_relay_work_mode(uint8_t(mode));
    p.update_disable_relay_button();
    QCOMPARE(child<QPushButton>(&p, "enable_relay")->text(), enable_text);
    QCOMPARE(child<QPushButton>(&p, "disable_relay")->isEnabled(), disable_enabled);
    QVERIFY2(child<QTextEdit>(&p, "mode_description")->toPlainText().startsWith(description_start),
             qPrintable(child<QTextEdit>(&p, "mode_description")->toPlainText()));
}

// Codes above the gap differ from their button numbers by 121: setting 129 checks mode_8 (129 -
// 121), and checking mode_13 reads back as 134 (13 + 121). Both directions have to use the same
// offset.
void TestControlPowerPage::codes_129_to_134_both_ways()
{
    Widget_Control_Power p;
    p.set_version_communication_soft({7, 8});
    p.set_relay_work_mode(129);
    QVERIFY(child<QRadioButton>(&p, "mode_8")->isChecked());
    QCOMPARE(p.relay_work_mode(), 129);
    // The click is aimed near the left edge because a radio button reacts only on its indicator
    // and text. The default target is the centre of the widget, which can be blank space when the
    // layout stretches the button.
    QTest::mouseClick(child<QRadioButton>(&p, "mode_13"), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(p.relay_work_mode(), 134);
    // A click shows the description only; the text of the switch-on button is not touched.
    QCOMPARE(child<QTextEdit>(&p, "mode_description")->toPlainText(), QStringLiteral("Подробнее см. СПОДЭС-3, гл 7.3.19"));
    // A code with no button keeps the checked one and re-evaluates the text against it.
    p.set_relay_work_mode(3);
    p.set_relay_work_mode(100);
    QCOMPARE(p.relay_work_mode(), 3);
    QCOMPARE(child<QPushButton>(&p, "enable_relay")->text(), QStringLiteral("Разрешить включение"));
    // 135 is one past the last code. By the offset of 121 it would be button 14, which doesn't
    // exist, so mode 3 stays checked.
    p.set_relay_work_mode(135);
    QCOMPARE(p.relay_work_mode(), 3);
}

// The last two bytes of a command are the value, high byte first: 1000 is 03E8 and 3600 is 0E10.
// The fourth byte tells the three commands apart: 03, 06 and 07.
void TestControlPowerPage::power_limiter_commands_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("request");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("1000 W") << "write_max_power" << 1000 << int(write_max_power) << QByteArray::fromHex("ED910003" "1203E8");
    QTest::newRow("65535 W") << "write_max_power" << 65535 << int(write_max_power) << QByteArray::fromHex("ED91000312FFFF");
    QTest::newRow("3600 s period") << "write_period_calc_power" << 3600 << int(write_period_calc_power)
                                   << QByteArray::fromHex("ED910006120E10");
    QTest::newRow("3600 s to enable") << "write_time_for_enable" << 3600 << int(write_time_for_enable)
                                      << QByteArray::fromHex("ED910007120E10");
    // 70000 is limited to 3600 before it is encoded, hence 0E10. If it were just cut to 16 bits,
    // 4464 (1170) would go out instead.
    QTest::newRow("clamped period") << "write_period_calc_power" << 70000 << int(write_period_calc_power)
                                    << QByteArray::fromHex("ED910006120E10");
}

// One value goes to all three setters, and each applies its own limit. The clicked button then
// shows whether it sends its own field under its own request code.
void TestControlPowerPage::power_limiter_commands()
{
    QFETCH(QString, button);
    QFETCH(int, value);
    QFETCH(int, request);
    QFETCH(QByteArray, bytes);
    Widget_Control_Power p;
    // These buttons need a detected meter. A click on a disabled button emits nothing, so the spy
    // would stay at 0.
    p.set_meter_detected(true);
    p.set_max_power(value);
    p.set_period_calc_power(value);
    p.set_time_for_enable(value);
    QSignalSpy spy(&p, &Widget_Control_Power::signal_write_data_);
    QTest::mouseClick(child<QPushButton>(&p, button.toLatin1()), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(int(spy[0][0].value<Info_Requesting_Data>()), request);
    QCOMPARE(spy[0][1].toByteArray().toHex(), bytes.toHex());
}

// Numbers outside a range move to the nearest limit: 250 becomes 100, 0 becomes 1, 5000 becomes
// 3600 and 70000 becomes 65535, while 4999 passes untouched. The two lists treat an unknown value
// in different ways, as shown further down.
void TestControlPowerPage::setters_clamp_and_absorb()
{
    Widget_Control_Power p;
    p.set_current_active_threshold(250);
    QCOMPARE(p.current_active_threshold(), 100);
    p.set_unbalance_current_active_threshold(4999);
    QCOMPARE(p.unbalance_current_active_threshold(), 4999);
    p.set_temperature_time_to_enable(0);
    QCOMPARE(p.temperature_time_to_enable(), 1);
    p.set_voltage_time_to_disable(5000);
    QCOMPARE(p.voltage_time_to_disable(), 3600);
    p.set_max_power(70000);
    QCOMPARE(p.max_power(), 65535);
    p.set_chain_relay_control(0);
    QCOMPARE(p.chain_relay_control(), 0);
    // The chain ignores a value it has no entry for and keeps the last good one, here 0.
    p.set_chain_relay_control(7);
    QCOMPARE(p.chain_relay_control(), 0);
    p.set_terminal_block_mode(4);
    QCOMPARE(p.terminal_block_mode(), 4);
    // The terminal block does the opposite of the chain: an unknown mode clears the selection, and
    // the getter then returns -1 instead of the earlier 4.
    p.set_terminal_block_mode(9);
    QCOMPARE(child<QComboBox>(&p, "terminal_block")->currentIndex(), -1);
    QCOMPARE(p.terminal_block_mode(), -1);
    // The largest 16-bit count must be printed as it is; passed through a signed 16-bit type it
    // would read -1.
    p.set_relay_operation_counter(65535);
    QCOMPARE(child<QLineEdit>(&p, "relay_counter")->text(), QStringLiteral("65535"));
    p.set_connection_type(CONNECTION_TYPE(1));
    p.set_meter_detected(true);
    QCOMPARE(int(p.connection_type()), 1);
    QVERIFY(p.meter_detected());
}

// Both groups need a major version above zero; 0 and -1 hide them alike. With 1 last, the loop
// also shows that groups once hidden come back.
void TestControlPowerPage::spodes_version_groups()
{
    Widget_Control_Power p;
    for (int major : {0, -1, 1}) {
        p.set_version_spodes({int16_t(major), 0});
        QCOMPARE(shown(child<QGroupBox>(&p, "limiter_group")), major > 0);
        QCOMPARE(shown(child<QGroupBox>(&p, "terminal_group")), major > 0);
        QCOMPARE(p.version_spodes().major, major);
    }
}

// Enabling the inputs must not override the version gate of the relay timers: after the same call
// they stay off on 7.2 and come on with 7.3.
void TestControlPowerPage::inputs_enabled_follows_timers_gate()
{
    Widget_Control_Power p;
    p.set_meter_detected(true);
    p.set_version_communication_soft({7, 2});
    p.set_inputs_enabled(false);
    for (const char *name : {"enable_relay", "disable_relay", "write_mode", "write_max_power", "write_chain"})
        QVERIFY2(!child<QPushButton>(&p, name)->isEnabled(), name);
    QVERIFY(!child<QGroupBox>(&p, "limiter_group")->isEnabled());
    // The counter field is left out of the lock, so it stays enabled while the buttons around it
    // are off.
    QVERIFY(child<QLineEdit>(&p, "relay_counter")->isEnabled());
    p.set_inputs_enabled(true);
    QVERIFY(child<QPushButton>(&p, "write_mode")->isEnabled());
    QVERIFY(!child<SchedulersWgt>(&p, "schedulers")->isEnabled());
    p.set_version_communication_soft({7, 3});
    // Called again after the version change, so that 7.3 is judged with the inputs switched on and
    // the version is the only difference from the check above.
    p.set_inputs_enabled(true);
    QVERIFY(child<SchedulersWgt>(&p, "schedulers")->isEnabled());
}

// Before a read every value says it was not read and the buttons acting on it are off; a
// value read, or chosen by the user, brings its button back.
void TestControlPowerPage::cleared_values_wait_for_a_read()
{
    Widget_Control_Power p;
    // A detected meter, 7.8 and SPODES 1.0 remove the other reasons for a button to be disabled.
    // What is left is the missing value.
    p.set_meter_detected(true);
    p.set_version_communication_soft({7, 8});
    p.set_version_spodes({1, 0});
    p.set_inputs_enabled(true);
    p.clear_read_values();
    QVERIFY(!p.relay_state_read());
    // Values picked from a set have -1 as their "not read" state, since 0 is a real mode, terminal
    // option and chain setting.
    QCOMPARE(p.relay_work_mode(), -1);
    QCOMPARE(child<QComboBox>(&p, "chain")->currentIndex(), -1);
    QCOMPARE(p.terminal_block_mode(), -1);
    const QStringList off = {"disable_relay",
                             "enable_relay",
                             "write_mode",
                             "write_max_power",
                             "write_current_active_threshold",
                             "write_terminal_block",
                             "write_chain"};
    for (const QString &name : off)
        QVERIFY2(!child<QPushButton>(&p, qPrintable(name))->isEnabled(), qPrintable(name));

    p.set_relay_state(1);
    p.set_relay_work_mode(7);
    p.set_max_power(100);
    p.set_current_active_threshold(10);
    p.set_terminal_block_mode(0);
    p.set_chain_relay_control(1);
    // The same list serves both halves, so each button seen going off is also seen coming back.
    for (const QString &name : off)
        QVERIFY2(child<QPushButton>(&p, qPrintable(name))->isEnabled(), qPrintable(name));
    QCOMPARE(p.relay_state_text(), QStringLiteral("Реле ВКЛЮЧЕНО"));

    // A mode the user picks is one to write.
    p.clear_read_values();
    QTest::mouseClick(child<QRadioButton>(&p, "mode_3"), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(child<QPushButton>(&p, "write_mode")->isEnabled());
    // A picked mode doesn't stand in for a reading of the relay: its state was cleared and not set
    // again, so switching on stays unavailable.
    QVERIFY(!child<QPushButton>(&p, "enable_relay")->isEnabled());
}

// Another maker's meter has no tunnel: the maker's commands of the page (power limiter, relay
// timers, chain) are marked and off whatever they hold, while its DLMS objects stay writable.
void TestControlPowerPage::makers_commands_marked_on_another_makers_meter()
{
    Widget_Control_Power p;
    p.set_version_communication_soft({7, 8});
    p.set_version_spodes({1, 0});
    p.set_inputs_enabled(true);
    // The values are filled in before the loop. From here on, a button that is off can only be off
    // because of the detection flag.
    p.set_relay_state(1);
    p.set_relay_work_mode(7);
    p.set_max_power(100);
    p.set_period_calc_power(60);
    p.set_time_for_enable(30);
    p.set_current_active_threshold(10);
    p.set_chain_relay_control(1);
    const QStringList makers
        = {"write_max_power", "write_period_calc_power", "write_time_for_enable", "write_chain"};
    const QStringList dlms = {"enable_relay", "write_mode", "write_current_active_threshold"};
    // Detection is gained and then lost again, so the mark has to be removable and also has to
    // return while the values stay the same.
    for (bool detected : {false, true, false}) {
        p.set_meter_detected(detected);
        for (const QString &name : makers)
            QVERIFY2(child<QPushButton>(&p, qPrintable(name))->isEnabled() == detected, qPrintable(name));
        for (const char *name : {"max_power", "chain"})
            QVERIFY2(child<QWidget>(&p, name)->isEnabled() == detected, name);
        // 7.8 is past the 7.3 gate of the timers, so here they depend on detection alone.
        QCOMPARE(child<SchedulersWgt>(&p, "schedulers")->isEnabled(), detected);
        // The tooltip is the visible part of the mark: it is empty on a detected meter and filled
        // otherwise.
        QCOMPARE(child<QGroupBox>(&p, "power_group")->toolTip().isEmpty(), detected);
        QCOMPARE(child<SchedulersWgt>(&p, "schedulers")->toolTip().isEmpty(), detected);
        for (const QString &name : dlms)
            QVERIFY2(child<QPushButton>(&p, qPrintable(name))->isEnabled(), qPrintable(name));
        // The end of an exchange enables the inputs again: the mark holds.
        p.set_inputs_enabled(false);
        p.set_inputs_enabled(true);
        QCOMPARE(child<QPushButton>(&p, "write_max_power")->isEnabled(), detected);
    }
}

// The spies are all in place before the first click. A button wired to a neighbour's signal would
// therefore give a count of 2 there and 0 on its own. clear_read_values is not called, so the
// defaults from construction count as values and the buttons accept the clicks.
void TestControlPowerPage::limiter_buttons_emit_their_signals()
{
    Widget_Control_Power p;
    p.set_meter_detected(true);
    p.set_version_communication_soft({7, 8}); // with the relay timers and the chain
    p.set_inputs_enabled(true);
    QSignalSpy current(&p, &Widget_Control_Power::WriteCurrent_active_time_to_disable);
    QSignalSpy temperature(&p, &Widget_Control_Power::WriteTemperature_time_to_enable);
    QSignalSpy unbalance(&p, &Widget_Control_Power::WriteUnbalance_current_active_threshold);
    QSignalSpy terminal(&p, &Widget_Control_Power::WriteTerminalBlockparams);
    QSignalSpy chain(&p, &Widget_Control_Power::sgn_write_chain_relay_control);
    QSignalSpy timers(&p, &Widget_Control_Power::sgn_write_shedulers);
    QSignalSpy mode(&p, &Widget_Control_Power::signal_write_relay_work_mode);
    QSignalSpy on(&p, &Widget_Control_Power::signal_enable_relay);
    QSignalSpy off(&p, &Widget_Control_Power::signal_disable_relay);
    for (const char *name : {"write_current_time_to_disable", "write_temperature_time_to_enable",
                             "write_unbalance_current_active_threshold", "write_terminal_block", "write_chain",
                             "write_schedulers", "write_mode", "enable_relay", "disable_relay"})
        QTest::mouseClick(child<QPushButton>(&p, name), Qt::LeftButton);
    for (QSignalSpy *spy : {&current, &temperature, &unbalance, &terminal, &chain, &timers, &mode, &on, &off})
        QCOMPARE(spy->count(), 1);
}

// An option stands for a filter value together with the first monitor value. Filter 3 needs both
// to be told apart: with 0 it is option 3, with 2 it is option 4.
void TestControlPowerPage::terminal_block_pairs_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("logged");
    QTest::newRow("0") << 0 << 0 << 0 << false;
    QTest::newRow("1 [0]") << 1 << 0 << 1 << false;
    QTest::newRow("2 [0]") << 2 << 0 << 2 << false;
    QTest::newRow("3 [0]") << 3 << 0 << 3 << false;
    QTest::newRow("3 [2]") << 3 << 2 << 4 << false;
    // The last two rows are pairs with no option of their own. Both fall back to 0, but a log
    // message is expected only for this one.
    QTest::newRow("1 [2]") << 1 << 2 << 0 << true;
    QTest::newRow("7 [2]") << 7 << 2 << 0 << false;
}

void TestControlPowerPage::terminal_block_pairs()
{
    QFETCH(int, filter);
    QFETCH(int, first);
    QFETCH(int, option);
    QFETCH(bool, logged);
    // The debug message has to be switched on, because ignoreMessage fails the test if the
    // expected text never arrives. The rule applies to the whole process, not just to this row.
    QLoggingCategory::setFilterRules(QStringLiteral("configurator.pages.control.debug=true"));
    if (logged)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("UNKNOWN COMBOBOX!!!!! 2")));
    QCOMPARE(terminal_block_option(filter, first), option);
    // The option written back gives the pair it came from (option 0 leaves the monitor alone).
    const TerminalBlockValues values = terminal_block_values(option);
    // Option 0 can't be turned back into its row, since the unknown pairs 1 [2] and 7 [2] end up
    // there too. It is compared with fixed values instead.
    if (option == 0) {
        QCOMPARE(values.filter_value, 0);
        QVERIFY(!values.monitor_first);
    } else {
        QCOMPARE(values.filter_value, filter);
        // A missing monitor value turns into -1 and fails the comparison with both numbers
        // printed; reading an empty optional directly would be undefined.
        QCOMPARE(values.monitor_first.value_or(-1), first);
    }
}

void TestControlPowerPage::scheduler_box_round_trip()
{
    // The clock is fixed before the page is built, because an untouched box reports the current
    // time as its activation time.
    FakeClock clock(QDateTime(QDate(2025, 3, 1), QTime(12, 0)));
    Widget_Control_Power p;
    SchedulerParams in;
    in.index = 1;
    in.action = 1;
    in.activation_time = 1704067200;
    in.duration = 60;
    in.interval = 86400;
    p.set_scheduler(in);
    in.index = 7; // ignored
    in.action = 2;
    p.set_scheduler(in);
    const std::vector<SchedulerParams> out = p.schedulers();
    QCOMPARE(out.size(), size_t(4));
    // The index shifts by one on the way through: the record set with index 1 lands in the second
    // box, which calls itself 2.
    QCOMPARE(int(out[1].index), 2);
    QCOMPARE(int(out[1].action), 1);
    QCOMPARE(out[1].activation_time, 1704067200u);
    QCOMPARE(out[1].duration, 60);
    QCOMPARE(out[1].interval, 86400);
    QCOMPARE(int(out[0].index), 1);
    QCOMPARE(int(out[0].action), 2);
    // An untouched box offers action 2 at the current time. Seeing the clock's time here, not
    // 1704067200, also shows that the record with index 7 didn't end up in the first box.
    QCOMPARE(out[0].activation_time, uint32_t(clock.now().toSecsSinceEpoch()));
}

// Takes a meter answer through a box and back into a command. The answer carries index 00 and the
// box reports 1, yet the command again carries 00, so scheduler_write_command subtracts the one
// that the box added.
void TestControlPowerPage::scheduler_wire_example()
{
    SchedulersWgt box;
    const std::optional<SchedulerParams> read =
        parse_scheduler_answer(QByteArray::fromHex("EF510001" "80009265" "3C000000" "80510100"));
    QVERIFY(read);
    QCOMPARE(int(read->index), 0);
    box.set_scheduler(*read);
    const SchedulerParams out = box.schedulers()[0];
    QCOMPARE(int(out.index), 1);
    QCOMPARE(scheduler_write_command(out).toHex(), QByteArray("ef51000180009265" "3c00000080510100"));
    // The read command uses its argument as it stands: 3 becomes 03, without the subtraction made
    // for a write.
    QCOMPARE(scheduler_read_command(3), QByteArray::fromHex("EF5103"));
    // A default record gives an empty command, not bytes addressed to some box.
    QVERIFY(scheduler_write_command(SchedulerParams{}).isEmpty());
    // An answer that breaks off is refused as a whole: this one has 9 bytes where the accepted one
    // has 16. The next one has the full length but starts with EF52 instead of EF51.
    QVERIFY(!parse_scheduler_answer(QByteArray::fromHex("EF5100018000926500")));
    QVERIFY(!parse_scheduler_answer(QByteArray::fromHex("EF520001" "80009265" "3C000000" "80510100")));
}

// The "now" tick adds 2 to the chosen action: off goes from 1 to 3 and on from 2 to 4. List
// position 0 is "on" and position 1 is "off", so a list index must not be used as the action code.
void TestControlPowerPage::scheduler_now_and_unchecked()
{
    FakeClock clock(QDateTime(QDate(2025, 6, 1), QTime(8, 30)));
    SchedulerWgt box(2);
    box.set_version_communication_soft({7, 10});
    SchedulerParams p;
    p.index = 1;
    p.action = 1;
    p.activation_time = 1704067200;
    p.duration = 10;
    p.interval = 20;
    box.set_params(p);
    QVERIFY(!box.is_changed());
    auto *now = child<QCheckBox>(&box, "now");
    now->setChecked(true);
    QVERIFY(box.is_changed());
    QVERIFY(!child<QDateTimeEdit>(&box, "activation")->isEnabled());
    // Time moves on between the tick and params(). The result must hold the later time, which
    // shows it is taken when the record is asked for and not when the box was ticked.
    clock.advance_secs(30);
    SchedulerParams out = box.params();
    QCOMPARE(int(out.index), 2);
    QCOMPARE(int(out.action), 3);
    QCOMPARE(out.activation_time, uint32_t(clock.now().toSecsSinceEpoch()));
    child<QComboBox>(&box, "action")->setCurrentIndex(0);
    QCOMPARE(int(box.params().action), 4);
    now->setChecked(false);
    QVERIFY(child<QDateTimeEdit>(&box, "activation")->isEnabled());
    QCOMPARE(int(box.params().action), 2);
    // Unchecking the box sends action 0 but keeps the duration and interval, so the settings
    // survive while the timer is unused.
    box.setChecked(false);
    out = box.params();
    QCOMPARE(int(out.action), 0);
    QCOMPARE(out.duration, 10);
    QCOMPARE(out.interval, 20);
}

// Whether an unread timer is used is not shown either; the user's first entry sets it up as
// used, and a read record brings the meter's tick back.
void TestControlPowerPage::scheduler_unread_has_no_tick()
{
    SchedulerWgt box(1);
    box.clear_read_values();
    QVERIFY(!box.isChecked());
    QVERIFY(!box.holds_record());
    // A single entry is enough to bring the tick back, though not to make a complete record.
    child<QSpinBox>(&box, "duration")->setValue(5);
    QVERIFY(box.isCheckable() && box.isChecked());
    QVERIFY(!box.holds_record()); // the other fields still say they were not read
    box.clear_read_values();
    SchedulerParams p;
    p.index = 0;
    p.action = 0;
    box.set_params(p);
    // isChecked is false for an unread box as well. Being checkable is what marks this one as read
    // and unused.
    QVERIFY(box.isCheckable() && !box.isChecked());
    QVERIFY(box.holds_record());
}

void TestControlPowerPage::scheduler_keeps_what_was_read_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("used");
    QTest::addColumn<bool>("at_once");
    QTest::addColumn<QString>("shown_action");
    QTest::newRow("not used") << 0 << false << false << QString();
    QTest::newRow("off") << 1 << true << false << QStringLiteral("Выключить");
    QTest::newRow("on") << 2 << true << false << QStringLiteral("Включить");
    QTest::newRow("off now") << 3 << true << true << QStringLiteral("Выключить");
    QTest::newRow("on now") << 4 << true << true << QStringLiteral("Включить");
    // Action 9 has no entry in the list, so the list shows nothing, but the timer counts as used
    // and the code itself must be kept.
    QTest::newRow("unknown") << 9 << true << false << QString();
}

// Whatever action the meter holds stays on screen and goes back unchanged, with its time,
// until the user edits it; the duration and interval carry their whole 32-bit range.
void TestControlPowerPage::scheduler_keeps_what_was_read()
{
    QFETCH(int, action);
    QFETCH(bool, used);
    QFETCH(bool, at_once);
    QFETCH(QString, shown_action);
    FakeClock clock(QDateTime(QDate(2025, 6, 1), QTime(8, 30)));
    SchedulerWgt box(3);
    box.set_version_communication_soft({7, 10});
    // The tick starts out opposite to the expected result, so set_params has to change it in every
    // row.
    box.setChecked(!used);
    SchedulerParams p;
    p.index = 2;
    p.action = uint8_t(action);
    p.activation_time = 1704067200;
    // Both numbers are larger than 65535 on purpose. Squeezed into 16 bits, 90000 would come back
    // as 24464.
    p.duration = 90000;
    p.interval = 604800;
    box.set_params(p);
    QCOMPARE(box.isChecked(), used);
    QCOMPARE(child<QCheckBox>(&box, "now")->isChecked(), at_once);
    if (used)
        QCOMPARE(child<QComboBox>(&box, "action")->currentText(), shown_action);
    QCOMPARE(child<QDateTimeEdit>(&box, "activation")->dateTime().toSecsSinceEpoch(), qint64(1704067200));
    QCOMPARE(child<QSpinBox>(&box, "interval")->value(), 604800);
    clock.advance_secs(30);
    QVERIFY(!box.is_changed());
    SchedulerParams out = box.params();
    QCOMPARE(int(out.index), 3);
    // This holds for the two "now" rows as well, even though the clock has moved 30 seconds. A
    // tick that came from the meter keeps the meter's time; only a tick made by the user takes the
    // current one.
    QCOMPARE(int(out.action), action);
    QCOMPARE(out.activation_time, 1704067200u);
    QCOMPARE(out.duration, 90000);
    QCOMPARE(out.interval, 604800);

    // One field edited: only that field changes.
    child<QSpinBox>(&box, "duration")->setValue(120);
    QVERIFY(box.is_changed());
    out = box.params();
    // Editing the duration must not rebuild the action from the list, because action 9 has no
    // entry there and would be lost.
    QCOMPARE(int(out.action), action);
    QCOMPARE(out.activation_time, 1704067200u);
    QCOMPARE(out.duration, 120);
    QCOMPARE(out.interval, 604800);
}

// The "now" tick needs 7.10, and 7.9 is just below it: the minor version is compared as a number,
// so 10 comes after 9.
void TestControlPowerPage::scheduler_version_and_range()
{
    SchedulerWgt box(1);
    auto *now = child<QCheckBox>(&box, "now");
    QVERIFY(!now->isHidden());
    // Ticked before the version drops, because hiding the box is not enough. A hidden tick left on
    // would still turn the actions into 3 and 4.
    now->setChecked(true);
    box.set_version_communication_soft({7, 9});
    QVERIFY(now->isHidden());
    QVERIFY(!now->isChecked());
    box.set_version_communication_soft({7, 10});
    QVERIFY(!now->isHidden());
    SchedulerParams p;
    p.action = 2;
    // The highest values the fields must hold: the full unsigned 32-bit time, and the largest
    // signed 32-bit number for the two spin boxes, whose values are of type int.
    p.activation_time = 0xFFFFFFFFu;
    p.duration = 0x7FFFFFFF;
    p.interval = 0x7FFFFFFF;
    box.set_params(p);
    QCOMPARE(child<QSpinBox>(&box, "duration")->value(), 0x7FFFFFFF);
    QCOMPARE(child<QSpinBox>(&box, "interval")->value(), 0x7FFFFFFF);
    QCOMPARE(box.params().activation_time, 0xFFFFFFFFu);
    // The edit holds nothing past what the meter's 32-bit count reaches.
    auto *edit = child<QDateTimeEdit>(&box, "activation");
    edit->setDateTime(QDateTime(QDate(2200, 1, 1), QTime(0, 0), Qt::UTC));
    // The start of 2200 is 7258118400 seconds, more than 32 bits hold. The result has to stop at
    // the limit; a plain cut would give 2963151104.
    QCOMPARE(box.params().activation_time, 0xFFFFFFFFu);
}

// "Записать" sends the boxes the user changed, nothing else.
void TestControlPowerPage::scheduler_write_only_changed()
{
    SchedulersWgt box;
    for (uint8_t i = 0; i < 4; ++i)
        box.set_scheduler({i, 2, 1704067200u, 60, 3600});
    QVERIFY(box.changed_schedulers().empty());
    // Widget names count from 1, so scheduler_3 is the box that was filled with index 2. The
    // changed record reports 3 accordingly.
    child<QSpinBox>(child<SchedulerWgt>(&box, "scheduler_3"), "interval")->setValue(7200);
    const std::vector<SchedulerParams> changed = box.changed_schedulers();
    QCOMPARE(changed.size(), size_t(1));
    QCOMPARE(int(changed[0].index), 3);
    QCOMPARE(changed[0].interval, 7200);
    // A new read starts over.
    box.set_scheduler({2, 2, 1704067200u, 60, 3600});
    QVERIFY(box.changed_schedulers().empty());

    // Not read: the write waits until every box is read or each of its fields entered.
    auto *write = child<QPushButton>(&box, "write_schedulers");
    box.clear_read_values();
    QVERIFY(!write->isEnabled());
    for (uint8_t i = 0; i < 3; ++i)
        box.set_scheduler({i, 2, 1704067200u, 60, 3600});
    auto *last = child<SchedulerWgt>(&box, "scheduler_4");
    child<QSpinBox>(last, "duration")->setValue(30);
    child<QSpinBox>(last, "interval")->setValue(90);
    child<QComboBox>(last, "action")->setCurrentIndex(1);
    // Three of the four fields are entered and the activation time is still missing. One
    // incomplete box blocks the write for all four, and its edits are not listed as a change
    // either.
    QVERIFY(!write->isEnabled());
    QVERIFY(box.changed_schedulers().empty());
    child<QDateTimeEdit>(last, "activation")->setDateTime(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    QVERIFY(write->isEnabled());
    // Only the box filled in by hand counts as changed; the three that were just read do not. Its
    // action is 1 because list position 1 was chosen.
    QCOMPARE(box.changed_schedulers().size(), size_t(1));
    QCOMPARE(int(box.changed_schedulers()[0].action), 1);
}

// Saves a picture and compares nothing. The versions are set high enough to show the gated parts:
// 7.10 brings the chain, the timers and their "now" tick, and SPODES 1.0 brings the limiter and
// terminal groups.
void TestControlPowerPage::screenshot()
{
    Widget_Control_Power p;
    p.set_version_communication_soft({7, 10});
    p.set_version_spodes({1, 0});
    p.set_relay_state(1);
    p.resize(1400, 1300);
    p.show();
    save_shot(p, QStringLiteral("control_power.png"));
}

// Creates the application object that widgets need and runs the slots. The moc output is included
// after it because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TestControlPowerPage)
#include "test_control_power_page.moc"
