/*
 * Drives the Lumo settings widget through its setters and buttons and compares the signals it
 * emits, down to the command bytes. No meter is involved: signal spies record what would be sent,
 * and the tests play the answering side by calling send_next_connection_mode_command. A mode write
 * is a chain whose first command leaves at once while the later ones wait for acknowledgements, so
 * version and mode have to be set before the write starts. The remaining tests cover which forms,
 * rows and inputs are shown or enabled for a communication software version and connection type.
 */
#include "common/lumo_gate_settings_wgt.h"
#include "pages/control/lumo_commands.h"
#include "pages/control/widget_lumo_settings.h"
#include "pages/control/widget_lumo_settings_before_v64.h"
#include "pages/control/widget_lumo_settings_sinse_v64.h"
#include "tests/app/screenshot.h"
#include "tests/pages/settings/form_access.h"
#include "tests/support/soft_version.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QtTest>


// Qt Test runs the private slots as test functions. A slot ending in _data is not a test itself:
// it fills the table for the slot of the same name, which then runs once per row, so the two must
// be renamed together.
class TestLumoSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void command_table();
    void period_command_data();
    void period_command();
    void antenna_and_sending_commands();
    void standard_chain_one_per_answer();
    void mode_chains_data();
    void mode_chains();
    void gateway_chain_bytes_data();
    void gateway_chain_bytes();
    void speed_chain_before_v64_data();
    void speed_chain_before_v64();
    void new_write_replaces_the_rest();
    void factory_reset_and_state_read();
    void fix_number_display_data();
    void fix_number_display();
    void connection_type_and_inputs_data();
    void connection_type_and_inputs();
    void version_rows_data();
    void version_rows();
    void period_inputs();
    void shown_forms();
    void spare_height_stays_below_the_rows();
};

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// A settings widget with a spy on its mode commands. w has to stay declared before modes: members
// are initialised in declaration order, and the spy connects to w in its initialiser. The spy is
// in place before a test touches the widget, so the command that a write emits at once is recorded
// too.
struct Page
{
    Widget_Lumo_Settings w;
    QSignalSpy modes{&w, &Widget_Lumo_Settings::signal_write_connection_mode_param};

    QList<int> mode_ids() const
    {
        QList<int> ids;
        for (const auto &args : modes)
            ids << args.at(0).toInt();
        return ids;
    }
    QList<QByteArray> mode_bytes() const
    {
        QList<QByteArray> out;
        for (const auto &args : modes)
            out << args.at(1).toByteArray();
        return out;
    }
    // Acknowledges every command of the write in turn.
    void answer_all()
    {
        // The write itself has already emitted the first command, so a chain of five takes four
        // calls that return true and a fifth that returns false and ends the loop. With an empty
        // chain the first call returns false.
        while (w.send_next_connection_mode_command()) {
        }
    }
};

} // namespace

void TestLumoSettingsPage::command_table()
{
    QCOMPARE(lumo_commands.size(), 29);
    QCOMPARE(lumo_command(switch_to_high_speed_alternative_v64),
             lumo_command(switch_to_short_range_forever_alternative_v64));
    // Every EF 44 command is seven bytes after its header once the prefixes get their payloads.
    for (auto it = lumo_commands.cbegin(); it != lumo_commands.cend(); ++it) {
        const QByteArray bytes = QByteArray::fromHex(it.value().toLatin1());
        // Two header bytes and seven more make nine. Ids from set_lumo_gate_rate up are left out
        // because prefixes in the table are still short; gateway_chain_bytes checks the length of
        // the finished commands.
        if (bytes.startsWith(hex("EF44")) && it.key() < set_lumo_gate_rate)
            QCOMPARE(bytes.size(), 9);
    }
    QCOMPARE(lumo_command(Info_Requesting_Data(999)), QByteArray());
}

// After EF41 the period comes low byte first, followed by twice the period in the same order. For
// 300 s that is 0x012C, sent as 2C01, then 600 = 0x0258, sent as 5802. The upper limit of 32000
// doubles to 64000 = 0xFA00, which still fits 16 bits. A prohibited switch sends zeros in both
// fields whatever the seconds are.
void TestLumoSettingsPage::period_command_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("prohibited");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("5 s") << 5 << false << hex("EF4105000A00");
    QTest::newRow("32000 s") << 32000 << false << hex("EF41007D00FA");
    QTest::newRow("300 s") << 300 << false << hex("EF412C015802");
    QTest::newRow("prohibited") << 600 << true << hex("EF4100000000");
}

void TestLumoSettingsPage::period_command()
{
    QFETCH(int, seconds);
    QFETCH(bool, prohibited);
    QFETCH(QByteArray, bytes);
    QCOMPARE(period_switch_near_connection_command(uint16_t(seconds), prohibited), bytes);
    // The same through the page's inputs.
    Widget_Lumo_Settings w;
    QSignalSpy period(&w, &Widget_Lumo_Settings::signal_write_period_switch_near_connection);
    w.set_period_switch_near_connection(uint16_t(seconds));
    // The tick is set after the period because the period setter moves it as well: period_inputs
    // shows 0 ticking the box. The other way round, the setter could undo the row's choice.
    child<QCheckBox>(&w, "chk_prohibit")->setChecked(prohibited);
    child<QPushButton>(&w, "btn_write_period")->click();
    QCOMPARE(period.count(), 1);
    QCOMPARE(period.at(0).at(0).toByteArray(), bytes);
}

void TestLumoSettingsPage::antenna_and_sending_commands()
{
    Widget_Lumo_Settings w;
    QSignalSpy antenna(&w, &Widget_Lumo_Settings::signal_write_antenna_type);
    QSignalSpy sending(&w, &Widget_Lumo_Settings::signal_write_sendingDataToLumoState);
    QVERIFY(!w.antenna_enabled());
    QVERIFY(!child<QSlider>(&w, "sld_antenna")->isEnabled());
    w.set_antenna_enabled(true);
    w.set_antenna_type(1);
    child<QPushButton>(&w, "btn_write_antenna")->click();
    w.set_antenna_type(0);
    // This write calls the handler directly, where the first one clicked the button; both have to
    // end in the same signal. Type 1 maps to id 114 and type 0 to 113.
    w.btnWriteAntennaTypeClicked();
    QCOMPARE(antenna.count(), 2);
    QCOMPARE(antenna.at(0).at(0).toInt(), 114);
    QCOMPARE(antenna.at(0).at(1).toByteArray(), hex("EF44C5FF0101000000"));
    QCOMPARE(antenna.at(1).at(0).toInt(), 113);
    QCOMPARE(antenna.at(1).at(1).toByteArray(), hex("EF44C5FF0000000000"));

    // Before 6.4 the data-sending switch: 0 "Включена", 1 "Выключена".
    w.set_sending_data_to_lumo_state(true);
    child<QPushButton>(w.form_before_v64(), "btn_write_sending")->click();
    w.set_sending_data_to_lumo_state(false);
    child<QPushButton>(w.form_before_v64(), "btn_write_sending")->click();
    QCOMPARE(sending.count(), 2);
    QCOMPARE(sending.at(0).at(0).toInt(), 115);
    QCOMPARE(sending.at(0).at(1).toByteArray(), hex("EF44C004FFFFFFFFFF"));
    QCOMPARE(sending.at(1).at(0).toInt(), 116);
    QCOMPARE(sending.at(1).at(1).toByteArray(), hex("EF44C002FFFFFFFFFF"));
}

// Follows one chain from the click to its end. Mode 130 on 6.4 gives 121 to 125: the click sends
// 121, four acknowledgements send the others, and the fifth finds nothing left to send.
void TestLumoSettingsPage::standard_chain_one_per_answer()
{
    Page p;
    p.w.set_version_communication_soft(ver(6, 4));
    p.w.set_current_mode_v64(130);
    QVERIFY(!p.w.send_next_connection_mode_command()); // nothing in flight yet
    child<QPushButton>(p.w.form_sinse_v64(), "btn_write_mode")->click();
    QCOMPARE(p.mode_ids(), QList<int>{121});
    // The count still includes 121, which has been sent but not acknowledged, so it reads 5 and
    // not 4.
    QCOMPARE(p.w.connection_mode_commands_left(), 5);
    for (int i = 0; i < 4; ++i)
        QVERIFY(p.w.send_next_connection_mode_command());
    QCOMPARE(p.mode_ids(), (QList<int>{121, 122, 123, 124, 125}));
    QCOMPARE(p.mode_bytes().last(), hex("EF44D36000FFFFFFFF"));
    QVERIFY(!p.w.send_next_connection_mode_command());
    QVERIFY(!p.w.send_next_connection_mode_command());
    QCOMPARE(p.modes.count(), 5);
    QCOMPARE(p.w.connection_mode_commands_left(), 0);
}

// Pairs a mode as read from the meter with the chain written for it. The ids stand in sending
// order, not sorted: mode 2 sends 129 before 128. Mode 227 also depends on the version, with four
// commands at 6.9 and none at 6.8. An empty list means that the write emits nothing.
void TestLumoSettingsPage::mode_chains_data()
{
    QTest::addColumn<Version_Communication_Soft>("version");
    QTest::addColumn<int>("mode_read");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("standard read as 210") << ver(7, 0) << 210 << QList<int>{121, 122, 123, 124, 125};
    QTest::newRow("accelerated") << ver(6, 4) << 10 << QList<int>{126, 127};
    QTest::newRow("permanent near connection") << ver(6, 4) << 2 << QList<int>{129, 128, 130, 131, 132};
    QTest::newRow("sending off") << ver(6, 4) << 0 << QList<int>{133};
    QTest::newRow("gateway at 6.9") << ver(6, 9) << 227 << QList<int>{255, 256, 257, 258};
    QTest::newRow("gateway at 6.8: nothing") << ver(6, 8) << 227 << QList<int>{};
    QTest::newRow("via module: nothing") << ver(7, 7) << 129 << QList<int>{};
}

void TestLumoSettingsPage::mode_chains()
{
    QFETCH(Version_Communication_Soft, version);
    QFETCH(int, mode_read);
    QFETCH(QList<int>, ids);
    Page p;
    p.w.set_version_communication_soft(version);
    p.w.set_current_mode_v64(uint8_t(mode_read));
    p.w.write_connection_mode_param_v64();
    QCOMPARE(p.w.connection_mode_commands_left(), ids.size());
    p.answer_all();
    QCOMPARE(p.mode_ids(), ids);
    // Fixed commands are compared with the table. Ids from set_lumo_gate_rate up are checked by id
    // alone here; gateway_chain_bytes compares the bytes of that chain.
    for (int i = 0; i < ids.size(); ++i) {
        if (ids[i] < set_lumo_gate_rate)
            QCOMPARE(p.mode_bytes()[i], lumo_command(Info_Requesting_Data(ids[i])));
    }
}

// Read as 16-bit numbers with the high byte first, the flags go out with 0x0008 cleared, 0x0100
// set and the other bits kept. So 0x0008 becomes 0x0100, 0xFFFF becomes 0xFFF7, and 0x0000 becomes
// 0x0100.
void TestLumoSettingsPage::gateway_chain_bytes_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QByteArray>("flag_command");
    QTest::newRow("0x0008") << 0x0008 << hex("EF44CB0100FFFFFFFF");
    QTest::newRow("0xFFFF") << 0xFFFF << hex("EF44CBFFF7FFFFFFFF");
    QTest::newRow("0x0000") << 0x0000 << hex("EF44CB0100FFFFFFFF");
}

void TestLumoSettingsPage::gateway_chain_bytes()
{
    QFETCH(int, flags);
    QFETCH(QByteArray, flag_command);
    Page p;
    p.w.set_version_communication_soft(ver(6, 9));
    p.w.set_gate_freq_range(FREQ_RANGE_RU);
    p.w.set_current_mode_v64(227);
    p.w.set_gate_rate(0x1C0D);
    p.w.set_gate_ul_frequency(868800000);
    p.w.set_lumo_flags(uint16_t(flags));
    p.w.write_connection_mode_param_v64();
    // The values are taken when the write starts.
    p.w.set_lumo_flags(0x1234);
    // The flag command is third in the chain and has not been sent yet, so flags read at sending
    // time would no longer match the row's bytes.
    p.w.set_gate_rate(0x150A);
    p.answer_all();
    // Rate 0x1C0D appears unchanged in the first command. The frequency 868800000 is 0x33C8D600
    // and goes out high byte first, unlike the period command, which puts the low byte first.
    QCOMPARE(p.mode_bytes(), (QList<QByteArray>{hex("EF44C0FFFF1C0DFFE3"), hex("EF44C333C8D600FFFF"),
                                                flag_command, hex("EF44D30000FFFFFFFF")}));
    for (const QByteArray &c : p.mode_bytes())
        QCOMPARE(c.size(), 9);
}

// Before 6.4 a speed write takes two commands, and the higher id goes first: 10 gives 118 then
// 117, 2 gives 120 then 119. Sorting the expected ids would lose the order that is tested.
void TestLumoSettingsPage::speed_chain_before_v64_data()
{
    QTest::addColumn<int>("speed_read");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("accelerated") << 10 << QList<int>{118, 117};
    QTest::newRow("standard") << 2 << QList<int>{120, 119};
}

void TestLumoSettingsPage::speed_chain_before_v64()
{
    QFETCH(int, speed_read);
    QFETCH(QList<int>, ids);
    Page p;
    p.w.set_version_communication_soft(ver(5, 9));
    p.w.set_speed_mode(uint8_t(speed_read));
    p.w.set_inputs_enabled(true);
    child<QPushButton>(p.w.form_before_v64(), "btn_write_speed")->click();
    QCOMPARE(p.modes.count(), 1);
    p.answer_all();
    QCOMPARE(p.mode_ids(), ids);
}

// A second write drops what the first had not yet sent. 121 goes out with the write and 122 with
// one acknowledgement; the write for mode 10 then discards 123 to 125 and sends 126 at once,
// leaving 127 for the next acknowledgement.
void TestLumoSettingsPage::new_write_replaces_the_rest()
{
    Page p;
    p.w.set_version_communication_soft(ver(7, 0));
    p.w.set_current_mode_v64(130);
    p.w.write_connection_mode_param_v64();
    QVERIFY(p.w.send_next_connection_mode_command());
    p.w.set_current_mode_v64(10);
    p.w.write_connection_mode_param_v64();
    p.answer_all();
    QCOMPARE(p.mode_ids(), (QList<int>{121, 122, 126, 127}));
    p.w.write_connection_mode_param_v64();
    // Clearing drops 127, which was waiting behind 126, so a late acknowledgement sends nothing.
    p.w.clear_connection_mode_commands();
    QVERIFY(!p.w.send_next_connection_mode_command());
}

void TestLumoSettingsPage::factory_reset_and_state_read()
{
    Widget_Lumo_Settings w;
    w.set_version_communication_soft(ver(6, 4));
    QSignalSpy reset(&w, &Widget_Lumo_Settings::signal_reset_lumo_settings_to_factory);
    QSignalSpy state(&w, &Widget_Lumo_Settings::signal_request_sendingDataToLumoState);
    QSignalSpy display(&w, &Widget_Lumo_Settings::sgnWriteFreqExtDisplay);
    child<QPushButton>(w.form_sinse_v64(), "btn_reset_lumo")->click();
    w.request_sending_data_to_lumo_state();
    child<QPushButton>(w.form_before_v64(), "btn_write_ext_display")->click();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(reset.at(0).at(0).toByteArray(), hex("EF4480FFFFFFFFFFFF"));
    QCOMPARE(state.count(), 1);
    QCOMPARE(state.at(0).at(0).toByteArray(), hex("EF4400FFFFFF000000"));
    QCOMPARE(display.count(), 1);
    w.set_external_display_frequency(53086);
    QCOMPARE(w.external_display_frequency(), 53086);
    // A value the page does not take leaves the earlier one in place: after 7 it still reports
    // 53086.
    w.set_external_display_frequency(7);
    QCOMPARE(w.external_display_frequency(), 53086);
}

// The page uses the array up to its first zero byte. The explicit lengths matter: without them the
// QByteArray constructor would itself stop at that byte, and the rows would no longer test the
// page. The third row has 5 + 1 + 2 = 8 bytes, of which 12345 is shown.
void TestLumoSettingsPage::fix_number_display_data()
{
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("shown");
    QTest::newRow("off") << QByteArray("0") << false << "0";
    QTest::newRow("number") << QByteArray("12345") << true << "12345";
    QTest::newRow("zero-terminated") << QByteArray("12345\0" "99", 8) << true << "12345";
    QTest::newRow("zero then padding is off") << QByteArray("0\0\0", 3) << false << "0";
}

void TestLumoSettingsPage::fix_number_display()
{
    QFETCH(QByteArray, read);
    QFETCH(bool, ticked);
    QFETCH(QString, shown);
    Widget_Lumo_Settings w;
    w.set_version_communication_soft(ver(7, 7));
    QSignalSpy write(&w, &Widget_Lumo_Settings::sgnWriteFixNumberDisplay);
    w.set_fix_number_display(read);
    auto *box = child<QCheckBox>(&w, "chk_fix_number");
    auto *edit = child<QLineEdit>(&w, "le_fix_number");
    QCOMPARE(box->isChecked(), ticked);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(edit->isEnabled(), ticked);
    QCOMPARE(w.fix_number_display(), ticked ? shown.toLatin1() : QByteArray("0"));
    // Unticked, the getter says "0" whatever the line holds.
    edit->setText(QStringLiteral("777"));
    // The text outlives the tick: unticking keeps 777 from the getter without erasing it, and
    // ticking again brings it back.
    box->setChecked(false);
    QCOMPARE(w.fix_number_display(), QByteArray("0"));
    box->setChecked(true);
    QCOMPARE(w.fix_number_display(), QByteArray("777"));
    // The validator keeps the number to digits.
    int pos = 0;
    QString letters = QStringLiteral("12a");
    QCOMPARE(edit->validator()->validate(letters, pos), QValidator::Invalid);
    child<QPushButton>(&w, "btn_write_fix_number")->click();
    QCOMPARE(write.count(), 1);
}

void TestLumoSettingsPage::connection_type_and_inputs_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("not_available");
    QTest::newRow("v4 modem, type 2") << 1 << true;
    QTest::newRow("network server") << 12 << true;
    QTest::newRow("v5 modem") << 13 << true;
    QTest::newRow("TCP") << 11 << false;
    QTest::newRow("optical") << 4 << false;
}

void TestLumoSettingsPage::connection_type_and_inputs()
{
    QFETCH(int, type);
    QFETCH(bool, not_available);
    for (const auto v : {ver(5, 9), ver(7, 0)}) {
        Widget_Lumo_Settings w;
        w.set_version_communication_soft(v);
        w.set_connection_type(CONNECTION_TYPE(type));
        QCOMPARE(w.connection_type(), CONNECTION_TYPE(type));
        // isHidden() is used because this widget is not shown here: isVisible() would be false for
        // the label in either case.
        QCOMPARE(!child<QLabel>(&w, "lbl_not_available")->isHidden(), not_available);
        // Enabling the inputs is limited by the type set above: where the mode cannot be changed,
        // btn_write_mode and sld_mode stay disabled, while the antenna inputs are enabled
        // regardless.
        w.set_inputs_enabled(true);
        QVERIFY(w.antenna_enabled());
        QCOMPARE(child<QPushButton>(w.form_sinse_v64(), "btn_write_mode")->isEnabled(), !not_available);
        QCOMPARE(child<QSlider>(w.form_sinse_v64(), "sld_mode")->isEnabled(), !not_available);
        // The speed inputs stay as they were when the mode cannot be changed.
        QCOMPARE(child<QPushButton>(w.form_before_v64(), "btn_write_speed")->isEnabled(),
                 v == ver(5, 9) && !not_available);
        w.set_inputs_enabled(false);
        QVERIFY(!w.antenna_enabled());
        QVERIFY(!child<QPushButton>(w.form_sinse_v64(), "btn_write_mode")->isEnabled());
    }
}

// The rows sit on both sides of the version limits: the form changes at 6.4, the RS-485 row
// appears at 7.3 and the fixed number row at 7.7.
void TestLumoSettingsPage::version_rows_data()
{
    QTest::addColumn<Version_Communication_Soft>("version");
    QTest::addColumn<int>("form");
    QTest::addColumn<bool>("rs485");
    QTest::addColumn<bool>("fix_number");
    QTest::newRow("5.11") << ver(5, 11) << 0 << false << false;
    QTest::newRow("6.3") << ver(6, 3) << 0 << false << false;
    QTest::newRow("6.4") << ver(6, 4) << 1 << false << false;
    QTest::newRow("7.2") << ver(7, 2) << 1 << false << false;
    QTest::newRow("7.3") << ver(7, 3) << 1 << true << false;
    QTest::newRow("7.6") << ver(7, 6) << 1 << true << false;
    QTest::newRow("7.7") << ver(7, 7) << 1 << true << true;
    QTest::newRow("8.0") << ver(8, 0) << 1 << true << true;
}

void TestLumoSettingsPage::version_rows()
{
    QFETCH(Version_Communication_Soft, version);
    QFETCH(int, form);
    QFETCH(bool, rs485);
    QFETCH(bool, fix_number);
    Widget_Lumo_Settings w;
    QSignalSpy rs485_write(&w, &Widget_Lumo_Settings::sgnWriteTranslationPacketsViaRS385);
    w.set_version_communication_soft(version);
    QCOMPARE(w.version_communication_soft(), version);
    QCOMPARE(child<QStackedWidget>(&w, "forms")->currentIndex(), form);
    QCOMPARE(w.form_before_v64()->version_communication_soft(), version);
    QCOMPARE(w.form_sinse_v64()->version_communication_soft(), version);
    auto *chk_rs485 = child<QCheckBox>(&w, "chk_rs485");
    QCOMPARE(!chk_rs485->isHidden(), rs485);
    QCOMPARE(!child<QPushButton>(&w, "btn_write_rs485")->isHidden(), rs485);
    QCOMPARE(!child<QCheckBox>(&w, "chk_fix_number")->isHidden(), fix_number);
    QCOMPARE(!child<QLineEdit>(&w, "le_fix_number")->isHidden(), fix_number);
    w.set_inputs_enabled(true);
    QCOMPARE(chk_rs485->isEnabled(), rs485);
    QCOMPARE(child<QPushButton>(&w, "btn_write_rs485")->isEnabled(), rs485);
    // The setter and getter work while the row is hidden too. The write is what is held back, as
    // click() has no effect on a disabled button, so the expected count is 0 below 7.3.
    w.set_translation_packets_via_RS485(true);
    QVERIFY(w.translation_packets_via_RS485());
    w.set_translation_packets_via_RS485(false);
    QVERIFY(!w.translation_packets_via_RS485());
    child<QPushButton>(&w, "btn_write_rs485")->click();
    QCOMPARE(rs485_write.count(), rs485 ? 1 : 0);
}

void TestLumoSettingsPage::period_inputs()
{
    Widget_Lumo_Settings w;
    auto *spin = child<QSpinBox>(&w, "spb_period");
    auto *prohibit = child<QCheckBox>(&w, "chk_prohibit");
    QCOMPARE(spin->minimum(), 5);
    QCOMPARE(spin->maximum(), 32000);
    QCOMPARE(spin->suffix(), QStringLiteral(" сек"));
    w.set_period_switch_near_connection(120);
    QVERIFY(!prohibit->isChecked());
    QCOMPARE(spin->value(), 120);
    // A period of 0 means prohibited: it ticks the box and leaves 120 in the spin box instead of
    // pushing it to the minimum of 5.
    w.set_period_switch_near_connection(0);
    QVERIFY(prohibit->isChecked());
    QCOMPARE(spin->value(), 120);
    QVERIFY(!spin->isEnabled());
    // Ticked: enabling keeps the spin box as it is, disabling disables it.
    w.set_period_switch_near_connection_enabled(true);
    QVERIFY(!spin->isEnabled());
    QVERIFY(prohibit->isEnabled());
    QVERIFY(child<QSlider>(w.form_before_v64(), "sld_sending")->isEnabled());
    prohibit->setChecked(false);
    QVERIFY(spin->isEnabled());
    w.set_period_switch_near_connection_enabled(false);
    QVERIFY(!spin->isEnabled());
    QVERIFY(!child<QPushButton>(&w, "btn_write_period")->isEnabled());
    QVERIFY(!child<QSlider>(w.form_before_v64(), "sld_sending")->isEnabled());
    prohibit->setCheckState(Qt::PartiallyChecked);
    QVERIFY(!spin->isEnabled());
}

// Both forms on screen; with SCREENSHOT_DIR set the window is saved for a look.
void TestLumoSettingsPage::shown_forms()
{
    for (const auto v : {ver(5, 11), ver(7, 7)}) {
        Widget_Lumo_Settings w;
        w.resize(900, 520);
        w.set_version_communication_soft(v);
        w.set_connection_type(CONNECTION_TCP);
        w.set_gate_freq_range(FREQ_RANGE_RU);
        w.set_current_mode_v64(227);
        w.set_gate_rate(0x1C0D);
        w.set_gate_ul_frequency(868800000);
        w.set_period_switch_near_connection(300);
        w.set_fix_number_display("12345");
        w.set_inputs_enabled(true);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(child<QStackedWidget>(&w, "forms")->currentWidget()->isVisible());
        // The gateway inputs need the later form. At 5.11 the mode is set to 227 as well, but the
        // form holding them is not the current page of the stack, so they are not visible.
        QCOMPARE(w.form_sinse_v64()->gate()->isVisible(), v == ver(7, 7));
        save_shot(w, QStringLiteral("lumo_settings_%1_%2.png").arg(v.major).arg(v.minor));
    }
}

// The settings page's stack makes the page as tall as its tallest sibling: the rows under the
// mode form stay right below it.
void TestLumoSettingsPage::spare_height_stays_below_the_rows()
{
    // The height of 1500 is far more than the content needs. The stack has to keep its preferred
    // height and leave the surplus below the rows; the 40 pixels allow for the gap between the
    // stack and the row under it.
    Widget_Lumo_Settings w;
    w.set_version_communication_soft(ver(7, 7));
    w.resize(900, 1500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *forms = child<QStackedWidget>(&w, "forms");
    QCOMPARE(forms->height(), forms->sizeHint().height());
    QVERIFY(child<QCheckBox>(&w, "chk_rs485")->y() < forms->geometry().bottom() + 40);
}

QTEST_MAIN(TestLumoSettingsPage)
#include "test_lumo_settings_page.moc"
