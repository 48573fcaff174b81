// The radio link page of the settings page through the main window, against meter-sim over
// loopback TCP: what the page reads and writes is read back from the simulator's trace.

#include "app/main_window.h"
#include "common/lumo_gate_settings_wgt.h"
#include "pages/control/widget_lumo_settings.h"
#include "pages/control/widget_lumo_settings_before_v64.h"
#include "pages/control/widget_lumo_settings_sinse_v64.h"
#include "pages/settings/widget_meter_settings.h"
#include "tests/app/meter_road.h"
#include "tests/support/real_boxes.h"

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

namespace {

template <class T> T *named(QObject *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    if (!found)
        qFatal("no child %s", qPrintable(name));
    return found;
}

// What the radio page shows, as far as the meter's version shows it.
QStringList facts(Widget_Lumo_Settings &lumo)
{
    QStringList out;
    out << QString("antenna %1").arg(lumo.antenna_type());
    out << QString("period %1").arg(named<QSpinBox>(&lumo, "spb_period")->value());
    const int form = named<QStackedWidget>(&lumo, "forms")->currentIndex();
    out << QString("form %1").arg(form);
    if (form == 0) {
        Widget_LUMO_Settings_before_v64 *f = lumo.form_before_v64();
        out << QString("sending %1 speed %2").arg(f->sending_state()).arg(f->speed_mode());
        if (!named<QComboBox>(f, "cmb_ext_display")->isHidden())
            out << QString("display %1").arg(f->external_display_frequency());
    } else {
        Widget_LUMO_Settings_sinse_v64 *f = lumo.form_sinse_v64();
        out << QString("mode %1").arg(f->current_mode());
        auto *gate = named<LumoGateSettingsWgt>(f, "gate_settings");
        if (!gate->isHidden())
            out << QString("gate %1 %2 %3")
                       .arg(f->rate(), 0, 16)
                       .arg(f->ul_frequency())
                       .arg(gate->isChecked() ? "checked" : "unchecked");
    }
    out << QString("flags %1").arg(lumo.lumo_flags(), 0, 16);
    if (!named<QCheckBox>(&lumo, "chk_rs485")->isHidden())
        out << QString("rs485 %1").arg(lumo.translation_packets_via_RS485());
    if (!named<QCheckBox>(&lumo, "chk_fix_number")->isHidden())
        out << QString("fixed %1 %2")
                   .arg(QString::fromLatin1(lumo.fix_number_display()))
                   .arg(named<QLineEdit>(&lumo, "le_fix_number")->text());
    return out;
}

// The tunnel commands in the trace from line `from` on, and the reads of the display number.
QStringList radio_requests(const TracedMeter &meter, int from)
{
    QStringList out;
    const QStringList all = meter.trace();
    for (int i = from; i < all.size(); ++i) {
        const QString &line = all[i];
        const int at = line.indexOf("tunnel ");
        if (at >= 0)
            out << line.mid(at + 7, line.indexOf(" answer") - at - 7);
        else if (line.contains("0.0.96.1.5.255"))
            out << line.left(line.indexOf("0.0.96.1.5.255") + 14);
    }
    return out;
}

const QString antenna = "EF 44 05 FF FF FF 00 00 00", period = "EF 41", state = "EF 44 00 FF FF FF 00 00 00",
              mode = "EF 44 00 FF FF FF FF FF FF", flags = "EF 44 0B 00 00 00 00 00 00",
              gate_frequency = "EF 44 03 00 00 00 00 00 00";
const QStringList standard_chain = {"EF 44 C0 02 01 1F 0B FF D2", "EF 44 CB 40 00 FF FF FF FF",
                                    "EF 44 D5 00 01 1E 0A 60 00", "EF 44 D4 00 00 FF FF FF FF",
                                    "EF 44 D3 60 00 FF FF FF FF"};

// A session on the fixture with the radio page chosen and read through the settings tab. The
// radio inputs open to the high association with the service password.
struct RadioSession : Session
{
    explicit RadioSession(const char *fixture_name) : Session(fixture_name, 48)
    {
        if (!ready)
            return;
        rig.panel().set_using_service_password(true);
        page().set_empty_answer_wait_ms(50);
        page().set_reboot_wait_ms(100);
        // Right after connecting a switch of the group reads nothing: the tab's read takes it.
        page().pages_list()->setCurrentRow(row_of(page(), widget_meter_settings::PAGE_LUMO));
        // The 6.4+ form keeps its gateway group uncheckable, which hides whether the page
        // refreshed its check state at the end; checkable, the state shows.
        named<LumoGateSettingsWgt>(lumo().form_sinse_v64(), "gate_settings")->setCheckable(true);
        before = meter.trace().size();
        ready = settings_tab_read(window());
    }
    Widget_Lumo_Settings &lumo() { return *page().lumo_page(); }
    int before = 0;
};

} // namespace

class TestRadioRoad : public QObject
{
    Q_OBJECT
private slots:
    void read_page_data();
    void read_page();
    void standard_mode_write_data();
    void standard_mode_write();
    void reconnect_requests_data();
    void reconnect_requests();
    void mode_not_read_waits_for_the_user_data();
    void mode_not_read_waits_for_the_user();
};

void TestRadioRoad::read_page_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("5.9") << "radio-5.9.fixture" << QStringList{antenna, period, state, state}
                         << QStringList{"antenna 1", "period 300", "form 0", "sending 1 speed 1", "flags 0"};
    QTest::newRow("5.11") << "radio-5.11.fixture"
                          << QStringList{antenna, period, state, state, "EF 44 11 00 00 00 00 00"}
                          << QStringList{"antenna 1", "period 300", "form 0", "sending 1 speed 1", "display 53086",
                                         "flags 0"};
    QTest::newRow("6.4") << "radio-6.4.fixture" << QStringList{antenna, period, mode}
                         << QStringList{"antenna 1", "period 300", "form 1", "mode 10", "flags 0"};
    QTest::newRow("6.9: gateway mode, then its frequency")
        << "radio-6.9.fixture" << QStringList{antenna, period, mode, flags, gate_frequency}
        << QStringList{"antenna 1", "period 300", "form 1", "mode 227", "gate 1c0d 868700000 checked",
                       "flags 108"};
    QTest::newRow("7.7") << "radio-7.7.fixture"
                         << QStringList{antenna, period, mode, "EF 50", flags, "GET 1 0.0.96.1.5.255"}
                         << QStringList{"antenna 1", "period 300", "form 1", "mode 130", "flags 108", "rs485 1",
                                        "fixed 12345 12345"};
}

void TestRadioRoad::read_page()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, requests);
    QFETCH(QStringList, shown);
    const QByteArray name = fixture.toLatin1();
    RadioSession s(name.constData());
    QVERIFY(s.ready);
    QCOMPARE(radio_requests(s.meter, s.before), requests);
    QCOMPARE(facts(s.lumo()), shown);
    QVERIFY(s.lumo().isEnabled());
    QVERIFY(!s.window().is_tabs_locked());
    // The gateway group as the page has it.
    named<LumoGateSettingsWgt>(s.lumo().form_sinse_v64(), "gate_settings")->setCheckable(false);
    s.window().resize(1400, 900);
    save_shot(s.window(), QString("radio-page-%1.png").arg(QString(QTest::currentDataTag()).section(':', 0, 0)));
}

// From a special mode back to the standard one at 6.9: its five commands go out one per empty
// answer; then the mode is read again, or, leaving the permanent near connection, the meter
// is rebooted.
void TestRadioRoad::standard_mode_write_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("after_chain");
    QTest::addColumn<bool>("reboot");
    QTest::newRow("from accelerated: the mode read again")
        << "radio-6.9-accelerated.fixture" << QStringList{mode} << false;
    QTest::newRow("from permanent near connection: reboot")
        << "radio-6.9-near.fixture" << QStringList{"DA 16 F9 B2"} << true;
}

void TestRadioRoad::standard_mode_write()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, after_chain);
    QFETCH(bool, reboot);
    const QByteArray name = fixture.toLatin1();
    RadioSession s(name.constData());
    QVERIFY(s.ready);
    Widget_LUMO_Settings_sinse_v64 *form = s.lumo().form_sinse_v64();
    named<QSlider>(form, "sld_mode")->setValue(0);
    QCOMPARE(s.lumo().current_mode_v64(), 130);
    const int from = s.meter.trace().size();
    named<QPushButton>(form, "btn_write_mode")->click();
    const QStringList expected = standard_chain + after_chain;
    WAIT_COMPARE_WITH_TIMEOUT(radio_requests(s.meter, from), expected, read_timeout_ms);
    if (reboot) {
        WAIT_VERIFY_WITH_TIMEOUT(s.rig.panel().isVisible(), read_timeout_ms);
        QVERIFY(s.page().is_meter_rebooting());
    } else {
        WAIT_VERIFY_WITH_TIMEOUT(!s.page().is_requesting() && !s.window().is_tabs_locked(), read_timeout_ms);
        QCOMPARE(s.lumo().current_mode_v64(), 10);
        QCOMPARE(s.lumo().connection_mode_commands_left(), 0);
    }
}

// A factory reset of the radio settings ends in a request for a new connection, whether the
// meter answers it without data or with a status whose last byte is 0xFF.
void TestRadioRoad::reconnect_requests_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("empty answer") << "radio-7.7.fixture";
    QTest::newRow("status FF") << "radio-6.4.fixture";
}

void TestRadioRoad::reconnect_requests()
{
    QFETCH(QString, fixture);
    const QByteArray name = fixture.toLatin1();
    RadioSession s(name.constData());
    QVERIFY(s.ready);
    QSignalSpy reconnects(&s.page(), &widget_meter_settings::signal_reconnect);
    const int from = s.meter.trace().size();
    named<QPushButton>(s.lumo().form_sinse_v64(), "btn_reset_lumo")->click();
    WAIT_VERIFY_WITH_TIMEOUT(!reconnects.isEmpty(), read_timeout_ms);
    QCOMPARE(reconnects.first().at(0).toBool(), true);
    QCOMPARE(radio_requests(s.meter, from).value(0), QString("EF 44 80 FF FF FF FF FF FF"));
}

// The mode forms of a meter whose radio answers come back empty: each slider says it was not
// read, each list has nothing chosen and the writes stay off, while what was read (the antenna)
// can be written. A position the user picks, even the one shown, is written as picked; its
// read-back, answered empty too, ends the write with one box instead of asking for ever.
void TestRadioRoad::mode_not_read_waits_for_the_user_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("marks");
    QTest::addColumn<QStringList>("lists");
    QTest::addColumn<QStringList>("off");
    QTest::addColumn<QString>("slider");
    QTest::addColumn<QString>("write");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("before 6.4") << "radio-5.11-unread.fixture"
                                << QStringList{"lbl_sending_not_read", "lbl_speed_not_read"}
                                << QStringList{"cmb_ext_display"}
                                << QStringList{"btn_write_sending", "btn_write_speed", "btn_write_ext_display"}
                                << "sld_sending" << "btn_write_sending"
                                << QStringList{"EF 44 C0 02 FF FF FF FF FF"};
    QTest::newRow("from 6.4") << "radio-6.9-unread.fixture" << QStringList{"lbl_mode_not_read"}
                              << QStringList{"cmb_modes", "rate_combo", "frequency_combo"}
                              << QStringList{"btn_write_mode"} << "sld_mode"
                              << "btn_write_mode" << standard_chain;
}

void TestRadioRoad::mode_not_read_waits_for_the_user()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, marks);
    QFETCH(QStringList, lists);
    QFETCH(QStringList, off);
    QFETCH(QString, slider);
    QFETCH(QString, write);
    QFETCH(QStringList, sent);
    const QByteArray name = fixture.toLatin1();
    RadioSession s(name.constData());
    QVERIFY(s.ready);
    Widget_Lumo_Settings &lumo = s.lumo();
    QCOMPARE(s.rig.prompts.messages().filter(QStringLiteral("не ответил")).size(), 1);
    QCOMPARE(facts(lumo).mid(0, 2), (QStringList{"antenna 1", "period 300"}));
    QVERIFY(named<QPushButton>(&lumo, "btn_write_antenna")->isEnabled());
    for (const QString &mark : marks) {
        QVERIFY2(!named<QLabel>(&lumo, mark)->isHidden(), qPrintable(mark));
        QCOMPARE(named<QLabel>(&lumo, mark)->text(), QStringLiteral("не прочитано"));
    }
    for (const QString &list : lists)
        QCOMPARE(named<QComboBox>(&lumo, list)->currentIndex(), -1);
    for (const QString &button : off)
        QVERIFY2(!named<QPushButton>(&lumo, button)->isEnabled(), qPrintable(button));
    s.window().resize(1400, 900);
    save_shot(s.window(), QString("radio-page-not-read-%1.png").arg(QTest::currentDataTag()).replace(' ', '-'));
    // The slider stands at its left end; the user picks that end.
    QTest::keyClick(named<QSlider>(&lumo, slider), Qt::Key_Home);
    auto *button = named<QPushButton>(&lumo, write);
    QVERIFY(button->isEnabled());
    const int from = s.meter.trace().size();
    // From here the boxes are real ones, closed with the keyboard as a user does.
    RealBoxes boxes(100);
    button->click();
    WAIT_VERIFY_WITH_TIMEOUT(radio_requests(s.meter, from).mid(0, sent.size()) == sent, read_timeout_ms);
    // The meter answers the read-back empty as well: the write ends with its box, once.
    WAIT_VERIFY_WITH_TIMEOUT(!boxes.closed.filter(QStringLiteral("не ответил")).isEmpty(), read_timeout_ms);
    QVERIFY(exchange_ended(s.window()));
    QCOMPARE(boxes.closed.size(), 1);
    QCOMPARE(s.rig.prompts.messages().filter(QStringLiteral("не ответил")).size(), 1);
    const int sent_at_end = s.meter.trace().size();
    turn_events(200);
    QCOMPARE(radio_requests(s.meter, sent_at_end), QStringList());
}

QTEST_MAIN(TestRadioRoad)
#include "test_radio_road.moc"
