// The radio link page on the settings page, through the scripted link: each write started
// from the radio page's own signals, what the page does with the answer it waited for, and
// the radio-link answers of the maker's protocol (EF 44).

#include "common/scripted_prompt.h"
#include "pages/control/widget_lumo_settings.h"
#include "pages/control/widget_lumo_settings_before_v64.h"
#include "pages/control/widget_lumo_settings_sinse_v64.h"
#include "pages/settings/tavro4_commands.h"
#include "tests/pages/settings/form_access.h"
#include "tests/pages/settings/settings_page_rig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>
#include <functional>

namespace {

using Answer = ScriptedLink::Answer;
using Act = std::function<void(Widget_Lumo_Settings &)>;
using Probe = std::function<QVariant(SettingsPageRig &)>;

// Turns a hex string into its bytes, so "EF4405" becomes three bytes; this is how answers and
// command prefixes are written below.
QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// Fills the probe column of rows that end in a reconnect, where the test does not call the probe.
QVariant no_probe(SettingsPageRig &) { return {}; }

// What the user does with a list: picks its item.
void choose(QComboBox *list, int index)
{
    // setCurrentIndex() raises only the change signals. activated() is raised by Qt only when the
    // user picks an item, so it is emitted by hand; without it the form would not learn of a
    // user's choice.
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// The radio group read with every request refused.
void fail_radio_group_read(SettingsPageRig &rig)
{
    rig.choose_quietly(widget_meter_settings::PAGE_LUMO);
    // The refusal has to be set up before the start, or the first requests could be answered
    // normally.
    rig.refuse_everything();
    rig.tabs.clear();
    rig.page.slot_start_requesting_meter_settings();
}

} // namespace

// addColumn() and QFETCH need their types registered with the meta-type system, and the macro has
// to stand in the global namespace, hence its place after the unnamed one.
Q_DECLARE_METATYPE(Act)
Q_DECLARE_METATYPE(Probe)

class TestRadioLink : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Called by Qt Test before each test function and each data row. The answer handlers
        // belong to the class and not to one page, so those left by an earlier row would otherwise
        // take the answers of the next.
        widget_meter_settings::clear_answer_handlers();
        // The prompt is one object for the whole run, and several tests count its messages, so it
        // has to start empty.
        prompt.clear();
    }
    void writes_data();
    void writes();
    void answer_of_a_write_data();
    void answer_of_a_write();
    void gateway_chain_goes_on_per_status_answer();
    void standard_mode_from_near_connection_reboots_once();
    void radio_answers_data();
    void radio_answers();
    void mode_forms_after_a_failed_read_data();
    void mode_forms_after_a_failed_read();
    void gateway_mode_waits_for_its_flags();
    void write_answered_empty_twice_is_not_sent_again();

private:
    ScriptedPrompt prompt;
};

// What each of the radio page's write signals sends: route T through the tunnel with progress
// 30, the fixed number as a DLMS write with progress 0.
void TestRadioLink::writes_data()
{
    QTest::addColumn<Version_Communication_Soft>("version");
    QTest::addColumn<Act>("act");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QByteArray>("value"); // of a DLMS write
    // The value column stays empty for tunnel commands, whose data is already part of the text in
    // "sent".
    auto row = [](const char *name, Version_Communication_Soft v, Act act, const char *sent,
                  QByteArray value = QByteArray()) {
        QTest::newRow(name) << v << act << QString::fromLatin1(sent) << value;
    };
    row("antenna external", ver(7, 6), [](Widget_Lumo_Settings &l) {
        l.set_antenna_type(1);
        l.btnWriteAntennaTypeClicked();
    }, "T EF44C5FF0101000000");
    // The period goes out low byte first and is followed by its double: 300 is 0x012C, sent as
    // 2C01, then 600 is 0x0258, sent as 5802.
    row("period 300 s", ver(7, 6), [](Widget_Lumo_Settings &l) {
        l.set_period_switch_near_connection(300);
        l.btnWritePeriodSwitchNearConnectionClicked();
    }, "T EF412C015802");
    // The state read true (byte 4) is the slider's "off" end.
    row("data sending on, before 6.4", ver(6, 3), [](Widget_Lumo_Settings &l) {
        l.set_sending_data_to_lumo_state(false);
        l.write_sending_data_to_lumo_state();
    }, "T EF44C002FFFFFFFFFF");
    // Only the first command is expected here, since the next ones wait for an answer. The whole
    // chain is followed in standard_mode_from_near_connection_reboots_once().
    row("standard mode at 6.9: the chain's head", ver(6, 9), [](Widget_Lumo_Settings &l) {
        l.set_current_mode_v64(130);
        l.write_connection_mode_param_v64();
    }, "T EF44C002011F0BFFD2");
    row("factory reset", ver(7, 6), [](Widget_Lumo_Settings &l) { l.reset_lumo_settings_v64(); },
        "T EF4480FFFFFFFFFFFF");
    row("external display automatic: 106", ver(5, 11), [](Widget_Lumo_Settings &l) {
        l.set_external_display_frequency(0);
        emit l.sgnWriteFreqExtDisplay();
    }, "T EF44D10000000000");
    // 53086 is 0xCF5E and goes high byte first, the opposite of the period. Automatic choice is
    // sent as 0000 in the same place.
    row("external display 433 MHz: 107", ver(5, 11), [](Widget_Lumo_Settings &l) {
        l.set_external_display_frequency(53086);
        emit l.sgnWriteFreqExtDisplay();
    }, "T EF44D1CF5E000000");
    row("RS-485 translation on", ver(7, 3), [](Widget_Lumo_Settings &l) {
        l.set_translation_packets_via_RS485(true);
        emit l.sgnWriteTranslationPacketsViaRS385();
    }, "T EF5001");
    row("RS-485 translation off", ver(7, 3), [](Widget_Lumo_Settings &l) {
        l.set_translation_packets_via_RS485(false);
        emit l.sgnWriteTranslationPacketsViaRS385();
    }, "T EF5000");
    // Unticking the box after a number was set has to replace the number with "0", not leave the
    // 12345 in the command.
    row("fixed number off writes \"0\"", ver(7, 7), [](Widget_Lumo_Settings &l) {
        l.set_fix_number_display("12345");
        child<QCheckBox>(&l, "chk_fix_number")->setChecked(false);
        emit l.sgnWriteFixNumberDisplay();
    }, "W 260", "0");
    row("fixed number 12345", ver(7, 7), [](Widget_Lumo_Settings &l) {
        l.set_fix_number_display("12345");
        emit l.sgnWriteFixNumberDisplay();
    }, "W 260", "12345");
}

void TestRadioLink::writes()
{
    QFETCH(Version_Communication_Soft, version);
    QFETCH(Act, act);
    QFETCH(QString, sent);
    QFETCH(QByteArray, value);
    SettingsPageRig rig;
    rig.identify(version, true);
    // Identifying the meter may have left progress values behind; they are dropped so that the
    // last one belongs to the write.
    rig.progress.clear();
    act(*rig.page.lumo_page());
    // The request goes out through the event loop, so the test polls until the expected list
    // appears or the time runs out.
    QTRY_COMPARE(rig.sent(), QStringList{sent});
    QVERIFY(rig.page.is_requesting());
    // The first letter of the recorded request tells the route: W is a DLMS write, where the value
    // is kept apart from the text, and T is a tunnel command.
    const bool dlms = sent.startsWith('W');
    QCOMPARE(rig.progress_values().last(), dlms ? 0 : 30);
    if (dlms) {
        QCOMPARE(rig.link.requests().at(0).data.toByteArray(), value);
        QCOMPARE(rig.tabs.last(), (QList<QVariant>{true, 1}));
    }
}

// The answer each write waits for: an empty one makes it read back or reconnect, a status
// one is shown.
void TestRadioLink::answer_of_a_write_data()
{
    // "sent" lists all requests up to the end of the exchange, read-backs included, and
    // "reconnects" is how many new connections the page has to ask for.
    QTest::addColumn<Version_Communication_Soft>("version");
    QTest::addColumn<Act>("act");
    QTest::addColumn<QList<QByteArray>>("answers"); // in order; empty for an empty answer
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<Probe>("probe");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<int>("reconnects");
    const QByteArray empty;
    // The user sets 1, but the read-back says 0 and the page has to show 0. An empty answer proves
    // nothing about what the meter took, so its own value counts.
    QTest::newRow("antenna: empty answer, read back")
        << ver(7, 6) << Act([](Widget_Lumo_Settings &l) {
               l.set_antenna_type(1);
               l.btnWriteAntennaTypeClicked();
           })
        << QList<QByteArray>{empty, hex("EF4405FF0000")}
        << QStringList{"T EF44C5FF0101000000", "T EF4405FFFFFF000000"}
        << Probe([](SettingsPageRig &r) { return QVariant(r.page.lumo_page()->antenna_type()); }) << QVariant(0)
        << 0;
    // Two requests go unanswered but the user gets one message, so the count is taken over all the
    // boxes the prompt recorded.
    QTest::newRow("antenna: the read-back answered empty too ends the write with one box")
        << ver(7, 6) << Act([](Widget_Lumo_Settings &l) {
               l.set_antenna_type(1);
               l.btnWriteAntennaTypeClicked();
           })
        << QList<QByteArray>{empty, empty} << QStringList{"T EF44C5FF0101000000", "T EF4405FFFFFF000000"}
        << Probe([this](SettingsPageRig &) {
               return QVariant(prompt.messages().filter(QStringLiteral("не ответил")).size());
           })
        << QVariant(1) << 0;
    // The user enters 600 and the meter answers 2C01, which is 0x012C = 300 low byte first. The
    // answer itself carries the value, so the page shows 300 with no read-back.
    QTest::newRow("period: the answer shows the meter's")
        << ver(7, 6) << Act([](Widget_Lumo_Settings &l) {
               l.set_period_switch_near_connection(600);
               l.btnWritePeriodSwitchNearConnectionClicked();
           })
        << QList<QByteArray>{hex("EF412C01")} << QStringList{"T EF415802B004"}
        << Probe([](SettingsPageRig &r) {
               return QVariant(child<QSpinBox>(r.page.lumo_page(), "spb_period")->value());
           })
        << QVariant(300) << 0;
    // The write is answered empty, so the page asks for the state. The last byte of that answer,
    // 0A, becomes speed mode 1 on the form.
    QTest::newRow("data sending before 6.4: empty answer, state read")
        << ver(6, 3) << Act([](Widget_Lumo_Settings &l) {
               l.set_sending_data_to_lumo_state(true);
               l.write_sending_data_to_lumo_state();
           })
        << QList<QByteArray>{empty, hex("EF4480040000000A")}
        << QStringList{"T EF44C004FFFFFFFFFF", "T EF4400FFFFFF000000"}
        << Probe([](SettingsPageRig &r) {
               return QVariant(r.page.lumo_page()->form_before_v64()->speed_mode());
           })
        << QVariant(1) << 0;
    // A reset is not read back: an empty answer and a status answer both lead to a new connection,
    // so this row and the next differ only in the answer.
    QTest::newRow("factory reset: empty answer reconnects")
        << ver(7, 6) << Act([](Widget_Lumo_Settings &l) { l.reset_lumo_settings_v64(); })
        << QList<QByteArray>{empty} << QStringList{"T EF4480FFFFFFFFFFFF"} << Probe(no_probe) << QVariant() << 1;
    QTest::newRow("factory reset: status FF reconnects")
        << ver(7, 6) << Act([](Widget_Lumo_Settings &l) { l.reset_lumo_settings_v64(); })
        << QList<QByteArray>{hex("EF4480FFFFFFFFFFFF")} << QStringList{"T EF4480FFFFFFFFFFFF"} << Probe(no_probe)
        << QVariant() << 1;
    // Automatic choice (0) is written, and the read-back CF5E, which is 53086, replaces it on the
    // page.
    QTest::newRow("external display: empty answer, read back")
        << ver(5, 11) << Act([](Widget_Lumo_Settings &l) {
               l.set_external_display_frequency(0);
               emit l.sgnWriteFreqExtDisplay();
           })
        << QList<QByteArray>{empty, hex("EF4491CF5E")}
        << QStringList{"T EF44D10000000000", "T EF44110000000000"}
        << Probe([](SettingsPageRig &r) { return QVariant(r.page.lumo_page()->external_display_frequency()); })
        << QVariant(53086) << 0;
}

void TestRadioLink::answer_of_a_write()
{
    QFETCH(Version_Communication_Soft, version);
    QFETCH(Act, act);
    QFETCH(QList<QByteArray>, answers);
    QFETCH(QStringList, sent);
    QFETCH(Probe, probe);
    QFETCH(QVariant, expected);
    QFETCH(int, reconnects);
    SettingsPageRig rig;
    rig.identify(version, true);
    // The answers are queued before the write starts and used in order. An empty entry in the row
    // stands for a tunnel answer with nothing in it.
    for (const QByteArray &a : answers)
        rig.link.answer_next(a.isEmpty() ? Answer::empty_tunnel() : Answer::value(a));
    act(*rig.page.lumo_page());
    // With a reconnect the exchange does not end on its own here, so the request for a new
    // connection is the end point and the probe is left out.
    if (reconnects) {
        QTRY_COMPARE(rig.reconnects.size(), reconnects);
    } else {
        QTRY_VERIFY(rig.finished());
        QCOMPARE(probe(rig), expected);
        // A write left in the queue would be sent with the next read.
        QVERIFY(rig.page.makers_write_queue().empty());
    }
    // Compared after the exchange is over, so a surplus request fails the row as a missing one
    // does.
    QCOMPARE(rig.sent(), sent);
}

// Status answers to the gateway commands carry the chain on: each next command goes out after
// the answer to the one before, and the exchange ends after the last.
void TestRadioLink::gateway_chain_goes_on_per_status_answer()
{
    SettingsPageRig rig;
    rig.identify(ver(6, 9), true);
    // One answer serves all commands that begin with EF44, which the four of this chain do.
    rig.link.answer_tunnel(hex("EF44"), Answer::value(hex("EF44800000000A")), true);
    Widget_Lumo_Settings &lumo = *rig.page.lumo_page();
    // The settings show up in the chain byte for byte: 227 is E3 at the end of the first command
    // with the rate 1C0D before it, and 868800000 is 33C8D600, high byte first. The flags do not
    // go out as given: 0008 becomes 0100, with bit 3 cleared and bit 8 set.
    lumo.set_current_mode_v64(227);
    lumo.set_gate_rate(0x1C0D);
    lumo.set_gate_ul_frequency(868800000);
    lumo.set_lumo_flags(0x0008);
    lumo.write_connection_mode_param_v64();
    QTRY_VERIFY(rig.finished());
    QCOMPARE(rig.sent(), (QStringList{"T EF44C0FFFF1C0DFFE3", "T EF44C333C8D600FFFF", "T EF44CB0100FFFFFFFF",
                                      "T EF44D30000FFFFFFFF"}));
    QCOMPARE(lumo.connection_mode_commands_left(), 0);
    // The meter's status is shown.
    QCOMPARE(lumo.current_mode_v64(), 10);
    QCOMPARE(rig.progress_values().last(), 100);
}

// Leaving the permanent near connection: the five standard commands, each answered empty,
// then the reboot; a meter that answers the reboot command empty as well gets it only once.
void TestRadioLink::standard_mode_from_near_connection_reboots_once()
{
    SettingsPageRig rig;
    rig.identify(ver(6, 9), true);
    // The standard commands share the EF44 prefix and are covered by one answer. The reboot
    // command has its own prefix and needs its own.
    rig.link.answer_tunnel(hex("EF44"), Answer::empty_tunnel(), true);
    rig.link.answer_tunnel(hex("DA16F9B2"), Answer::empty_tunnel());
    Widget_Lumo_Settings &lumo = *rig.page.lumo_page();
    // Both calls are needed: the reboot belongs to leaving mode 2, so the page has to have seen 2
    // before 130.
    lumo.set_current_mode_v64(2);
    lumo.set_current_mode_v64(130); // the slider moved back: 2 is remembered
    QCOMPARE(lumo.remembered_mode_v64(), 2);
    lumo.write_connection_mode_param_v64();
    QTRY_COMPARE(rig.disconnects.size(), 1);
    // The wait above ends at the first disconnect. This pause gives a second reboot command or a
    // second disconnect time to appear, so the counts below mean something.
    QTest::qWait(100);
    const QStringList sent = rig.sent();
    // Five standard commands and the one reboot.
    QCOMPARE(sent.size(), 6);
    QCOMPARE(sent.count("T DA16F9B2"), 1);
    QCOMPARE(rig.disconnects.size(), 1);
    QVERIFY(!rig.page.is_requesting());
}

// EF 44 answers by their third byte, each read through the queue.
void TestRadioLink::radio_answers_data()
{
    QTest::addColumn<Version_Communication_Soft>("version");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<Probe>("probe");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QStringList>("sent_after"); // what follows the first read
    // Each probe reads one part of the page as a QVariant, so a single test body can check rows of
    // different types.
    const Probe frequency = [](SettingsPageRig &r) {
        return QVariant(r.page.lumo_page()->form_sinse_v64()->ul_frequency());
    };
    const Probe flags = [](SettingsPageRig &r) { return QVariant(r.page.lumo_page()->lumo_flags()); };
    const Probe antenna = [](SettingsPageRig &r) { return QVariant(r.page.lumo_page()->antenna_type()); };
    const Probe display = [](SettingsPageRig &r) {
        return QVariant(r.page.lumo_page()->external_display_frequency());
    };
    // Joins three fields into one text, with the rate in hex: mode E3, rate 1C0D and the frequency
    // read afterwards give "227 1c0d 868800000".
    const Probe mode_and_rate = [](SettingsPageRig &r) {
        const Widget_LUMO_Settings_sinse_v64 *f = r.page.lumo_page()->form_sinse_v64();
        return QVariant(QString("%1 %2 %3").arg(f->current_mode()).arg(f->rate(), 0, 16).arg(f->ul_frequency()));
    };
    const Probe speed = [](SettingsPageRig &r) {
        const Widget_LUMO_Settings_before_v64 *f = r.page.lumo_page()->form_before_v64();
        return QVariant(QString("%1 %2").arg(f->sending_state()).arg(f->speed_mode()));
    };
    auto row = [](const char *name, Version_Communication_Soft v, Info_Requesting_Data kind, const char *answer,
                  Probe probe, QVariant expected, QStringList sent_after = {}) {
        QTest::newRow(name) << v << int(kind) << hex(answer) << probe << expected << sent_after;
    };
    row("83: gate frequency", ver(6, 9), request_frequency_lumo_gate, "EF448333C8D600", frequency, 868800000u);
    // The last byte of the frequency is missing, so the page has to keep the 868700000 that the
    // test set beforehand and not build a number from three bytes.
    row("83 cut short: unchanged", ver(6, 9), request_frequency_lumo_gate, "EF448333C8D6", frequency, 868700000u);
    row("8B: radio flags", ver(6, 9), request_lumo_flags, "EF448B0108", flags, 0x0108);
    row("8B cut short: unchanged", ver(6, 9), request_lumo_flags, "EF448B01", flags, 0);
    row("91: external display frequency", ver(5, 11), request_frequency_external_display, "EF4491CF5E", display,
        53086);
    row("antenna external", ver(7, 6), antenna_type, "EF4405FF0001", antenna, 1);
    row("antenna internal", ver(7, 6), antenna_type, "EF4405FF0000", antenna, 0);
    // Below 6.4 the same answer code is read differently: 04 after the 80 gives sending state 1,
    // and the final 0A gives speed mode 1.
    row("80 below 6.4: sending state and speed", ver(6, 3), request_lumo_flags, "EF4480040000000A", speed,
        QString("1 1"));
    // E3 is 227, the gateway mode, and the two bytes before it are the rate. The frequency is not
    // part of this answer, so the page asks for it with a second command.
    row("80 from 6.4, mode E3: rate, then 252 read", ver(6, 9), request_lumo_flags, "EF448000001C0DE3",
        mode_and_rate, QString("227 1c0d 868800000"), {"T EF4403000000000000"});
}

void TestRadioLink::radio_answers()
{
    QFETCH(Version_Communication_Soft, version);
    QFETCH(int, kind);
    QFETCH(QByteArray, answer);
    QFETCH(Probe, probe);
    QFETCH(QVariant, expected);
    QFETCH(QStringList, sent_after);
    SettingsPageRig rig;
    rig.identify(version, true);
    rig.page.set_freq_range_hw_type(FrequencyRangeCountry(0), QStringLiteral("31"));
    // A value unlike the one in the answers, so that "unchanged" and "read" can be told apart.
    rig.page.lumo_page()->set_gate_ul_frequency(868700000);
    const Info_Requesting_Data k = Info_Requesting_Data(kind);
    // Needed by the row that goes on to read the frequency. The order of these two lines matters
    // for the rows that read the frequency themselves: both then name the same command, and the
    // row's own answer, cut short or not, has to be the one used.
    rig.link.answer_tunnel(tavro4_command(request_frequency_lumo_gate), Answer::value(hex("EF448333C8D600")));
    rig.link.answer_tunnel(tavro4_command(k), Answer::value(answer));
    // The request is put into the queue directly, so only this one kind is read and not its whole
    // group.
    rig.page.read_queue().push_back({k, true});
    rig.page.send_next_request();
    QTRY_VERIFY(rig.finished());
    // Compared as text, because a probe may hold an unsigned number where the row gives a plain
    // int.
    QCOMPARE(probe(rig).toString(), expected.toString());
    // The first request is the read under test; only what it led to is compared.
    QCOMPARE(rig.sent().mid(1), sent_after);
    // Even an answer cut short is passed over without a message box.
    QCOMPARE(prompt.shown.size(), 0);
}

// After a failed read of the group the mode forms show nothing of an earlier meter: each
// slider says it was not read, each list has nothing chosen, and each write waits until its
// value is read or chosen (a slider's position already shown counts once the user picks it).
void TestRadioLink::mode_forms_after_a_failed_read_data()
{
    QTest::addColumn<Version_Communication_Soft>("version");
    QTest::addColumn<Act>("earlier");
    QTest::addColumn<QStringList>("marks"); // "не прочитано" beside a slider
    QTest::addColumn<QStringList>("lists"); // nothing chosen
    QTest::addColumn<QStringList>("off");
    QTest::addColumn<Act>("enter");
    QTest::addColumn<QStringList>("on"); // after the user's entries
    // A real key press is used because setValue() on the slider would not look like the user's
    // choice, above all when the position does not change.
    auto slider_key = [](Widget_Lumo_Settings &l, const char *name, Qt::Key key) {
        QTest::keyClick(child<QSlider>(&l, name), key);
    };
    // The speed slider is left alone by "enter", so btn_write_speed appears in "off" but not in
    // "on".
    QTest::newRow("before 6.4") << ver(5, 11)
                                << Act([](Widget_Lumo_Settings &l) {
                                       l.set_sending_data_to_lumo_state(true);
                                       l.set_speed_mode(10);
                                       l.set_external_display_frequency(53086);
                                   })
                                << QStringList{"lbl_sending_not_read", "lbl_speed_not_read"}
                                << QStringList{"cmb_ext_display"}
                                << QStringList{"btn_write_sending", "btn_write_speed", "btn_write_ext_display"}
                                << Act([slider_key](Widget_Lumo_Settings &l) {
                                       // The slider already stands at 0, so Home does not move it;
                                       // the press alone has to count as the choice and turn the
                                       // button on.
                                       slider_key(l, "sld_sending", Qt::Key_Home);
                                       choose(child<QComboBox>(&l, "cmb_ext_display"), 0);
                                   })
                                << QStringList{"btn_write_sending", "btn_write_ext_display"};
    QTest::newRow("from 6.4, the standard mode picked")
        << ver(7, 7) << Act([](Widget_Lumo_Settings &l) { l.set_current_mode_v64(10); })
        << QStringList{"lbl_mode_not_read"} << QStringList{"cmb_modes", "rate_combo", "frequency_combo"}
        << QStringList{"btn_write_mode"}
        << Act([slider_key](Widget_Lumo_Settings &l) { slider_key(l, "sld_mode", Qt::Key_Home); })
        << QStringList{"btn_write_mode"};
    // Moving the slider to the special end is only half a choice. The button waits until an item
    // of the list says which special mode is meant.
    QTest::newRow("from 6.4, a special mode needs its item")
        << ver(7, 7) << Act([](Widget_Lumo_Settings &l) { l.set_current_mode_v64(2); })
        << QStringList{"lbl_mode_not_read"} << QStringList{"cmb_modes"} << QStringList{"btn_write_mode"}
        << Act([slider_key](Widget_Lumo_Settings &l) {
               slider_key(l, "sld_mode", Qt::Key_End);
               // QVERIFY leaves only this lambda when it fails. The failure is still recorded, but
               // the test body goes on.
               QVERIFY(!child<QPushButton>(&l, "btn_write_mode")->isEnabled());
               QComboBox *modes = child<QComboBox>(&l, "cmb_modes");
               choose(modes, modes->findData(int(Widget_LUMO_Settings_sinse_v64::MODE_HIGH_SPEED)));
           })
        << QStringList{"btn_write_mode"};
}

void TestRadioLink::mode_forms_after_a_failed_read()
{
    QFETCH(Version_Communication_Soft, version);
    QFETCH(Act, earlier);
    QFETCH(QStringList, marks);
    QFETCH(QStringList, lists);
    QFETCH(QStringList, off);
    QFETCH(Act, enter);
    QFETCH(QStringList, on);
    SettingsPageRig rig;
    rig.identify(version, true);
    Widget_Lumo_Settings &lumo = *rig.page.lumo_page();
    // Fills the form as an earlier meter would have, so that the empty state checked below comes
    // from the failed read and not from a new form.
    earlier(lumo);
    fail_radio_group_read(rig);
    QTRY_VERIFY(rig.finished());
    for (const QString &mark : marks) {
        auto *label = child<QLabel>(&lumo, qPrintable(mark));
        QVERIFY2(!label->isHidden(), qPrintable(mark));
        QCOMPARE(label->text(), QStringLiteral("не прочитано"));
    }
    // An index of -1 is Qt's way of saying that nothing is chosen; 0 would already be the first
    // item.
    for (const QString &list : lists)
        QCOMPARE(child<QComboBox>(&lumo, qPrintable(list))->currentIndex(), -1);
    // A slider cannot show "nothing", so it rests at 0 and its label carries the "не прочитано".
    for (QSlider *slider : lumo.findChildren<QSlider *>())
        QCOMPARE(slider->value(), 0);
    for (const QString &button : off)
        QVERIFY2(!child<QPushButton>(&lumo, qPrintable(button))->isEnabled(), qPrintable(button));
    enter(lumo);
    for (const QString &button : on)
        QVERIFY2(child<QPushButton>(&lumo, qPrintable(button))->isEnabled(), qPrintable(button));
    // A mark goes away with the user's choice. The speed mark is left out because no row touches
    // that slider.
    for (const QString &mark : marks)
        if (!on.isEmpty() && mark != QLatin1String("lbl_speed_not_read"))
            QVERIFY2(child<QLabel>(&lumo, qPrintable(mark))->isHidden(), qPrintable(mark));
    // The meter's later answer is shown as read.
    lumo.set_speed_mode(2);
    lumo.set_current_mode_v64(130);
    const char *mark = version.is_at_least(6, 4) ? "lbl_mode_not_read" : "lbl_speed_not_read";
    QVERIFY(child<QLabel>(&lumo, mark)->isHidden());
}

// The gateway mode's write carries the meter's radio flags: chosen by the user after a failed
// read, it waits for them and says so, and goes out once they are read.
void TestRadioLink::gateway_mode_waits_for_its_flags()
{
    SettingsPageRig rig;
    rig.identify(ver(7, 7), true);
    Widget_Lumo_Settings &lumo = *rig.page.lumo_page();
    // These flags are known before the failed read and have to be forgotten by it; a write
    // carrying an earlier meter's flags would change settings the user did not touch.
    lumo.set_lumo_flags(0x0008);
    fail_radio_group_read(rig);
    QTRY_VERIFY(rig.finished());
    QTest::keyClick(child<QSlider>(&lumo, "sld_mode"), Qt::Key_End);
    QComboBox *modes = child<QComboBox>(&lumo, "cmb_modes");
    choose(modes, modes->findData(int(Widget_LUMO_Settings_sinse_v64::MODE_GATE)));
    auto *write = child<QPushButton>(&lumo, "btn_write_mode");
    // Checked after each choice, so that by the third one the mode, rate and frequency are all set
    // and the flags are the only thing left to wait for.
    QVERIFY(!write->isEnabled());
    choose(child<QComboBox>(&lumo, "rate_combo"), 0);
    QVERIFY(!write->isEnabled());
    choose(child<QComboBox>(&lumo, "frequency_combo"), 0);
    QVERIFY(!write->isEnabled());
    // The user cannot enter the flags, so the tooltip says why the button is off and asks for
    // another read.
    QCOMPARE(write->toolTip(), QStringLiteral("Флаги Lumo не прочитаны: считайте настройки ещё раз."));
    lumo.set_lumo_flags(0x0008);
    // The choices made before the flags came are kept: the button comes on without choosing
    // anything again.
    QVERIFY(write->isEnabled());
    QVERIFY(write->toolTip().isEmpty());
}

// A write whose answer comes back empty before and after its reconnect ends with the group's one
// box; the next read reads and sends that write no more.
void TestRadioLink::write_answered_empty_twice_is_not_sent_again()
{
    SettingsPageRig rig;
    rig.identify(ver(7, 6), true);
    // The group has to be chosen before the write, because the start after the reconnect works on
    // the chosen group.
    rig.choose_quietly(widget_meter_settings::PAGE_LUMO);
    // No pause for an empty answer, so the test does not have to sit it out.
    rig.page.set_empty_answer_wait_ms(0);
    rig.link.answer_tunnel(hex("EF41"), Answer::empty_tunnel(), true);
    Widget_Lumo_Settings &lumo = *rig.page.lumo_page();
    lumo.set_period_switch_near_connection(600);
    lumo.btnWritePeriodSwitchNearConnectionClicked();
    // The first empty answer leads to a reconnect for this command, whereas the antenna write is
    // read back on the same connection.
    QTRY_COMPARE(rig.reconnects.size(), 1);
    // The window starts the group again after the reconnect.
    rig.tabs.clear();
    rig.page.slot_start_requesting_meter_settings();
    QTRY_VERIFY(rig.finished());
    QCOMPARE(prompt.messages().filter(QStringLiteral("не ответил")).size(), 1);
    // The same command twice: once before the reconnect and once after it, and then the page gives
    // up.
    QCOMPARE(rig.sent(), (QStringList{"T EF415802B004", "T EF415802B004"}));
    // Forgets the two sends, so that the first entry seen below comes from the next read.
    rig.link.clear_requests();
    rig.page.slot_start_requesting_meter_settings();
    QTRY_VERIFY(!rig.sent().isEmpty());
    QCOMPARE(rig.sent().first(), QStringLiteral("T EF4405FFFFFF000000")); // the group's first read
    // Only the first request matters, so the read is stopped here instead of running on while the
    // rig is taken down.
    rig.page.slot_stop_reading();
}

QTEST_MAIN(TestRadioLink)
#include "test_radio_link.moc"
