// The modem board's settings form, its SIM group and its connection panel.

#include "common/lumo_gate_settings_wgt.h"
#include "modem/km470_fields_wgt.h"
#include "modem/sim_settings.h"
#include "modem/zul_info.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

// The casts are needed because the parts are int and brace initialisation rejects a narrowing
// conversion to int16_t.
Version_Communication_Soft v(int major, int minor)
{
    return Version_Communication_Soft{int16_t(major), int16_t(minor)};
}

// Collects the captions of the rows that would be seen if the panel were open, in the order of the
// Row enum. isVisibleTo is asked instead of isVisible because the panel is never shown here, and
// isVisible would be false for every row.
QStringList shown_rows(const ZUL_Info &info)
{
    QStringList rows;
    for (int r = 0; r < MobileOperatorInfo::ROW_COUNT; ++r)
        if (info.row(MobileOperatorInfo::Row(r))->isVisibleTo(&info))
            rows << info.row(MobileOperatorInfo::Row(r))->text();
    return rows;
}

} // namespace

// Each test builds its own form, so no state passes from one to the next. Apart from the validator
// test the widgets stay unshown, which is why visibility is asked relative to the form.
class TestFields : public QObject
{
    Q_OBJECT
private slots:
    void version_rules_data();
    void version_rules();
    void clear_keeps_the_choices();
    void heartbeat_rule_data();
    void heartbeat_rule();
    void client_mode();
    void sim_settings_by_request();
    void gate_speed_index();
    void settings_record();
    void sim_group_choices();
    void sim_group_validators();
    void connection_panel();
};

// The rows sit on both sides of the two thresholds, 1.65 and 1.75. 2.0 has a smaller minor number
// than either, so it passes only when the major number is compared first.
void TestFields::version_rules_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<bool>("rows_1_65");
    QTest::addColumn<bool>("sim2_and_relay");
    QTest::newRow("1.64") << 1 << 64 << false << false;
    QTest::newRow("1.65") << 1 << 65 << true << false;
    QTest::newRow("1.74") << 1 << 74 << true << false;
    QTest::newRow("1.75") << 1 << 75 << true << true;
    QTest::newRow("2.0") << 2 << 0 << true << true;
    QTest::newRow("0.0") << 0 << 0 << false << false;
}

void TestFields::version_rules()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(bool, rows_1_65);
    QFETCH(bool, sim2_and_relay);
    KM470FieldsWgt f;
    // Before any version: SIM 2 hidden, the rest shown.
    QVERIFY(!f.sim2()->isVisibleTo(&f));
    // A new form shows the relay group and the local port although no version is known yet. This
    // differs from the state after clear_fields, which hides them.
    QVERIFY(f.gate_group()->isVisibleTo(&f));
    QVERIFY(f.local_port_input()->isVisibleTo(&f));
    f.set_version_communication_soft(v(major, minor));
    QCOMPARE(f.local_port_input()->isVisibleTo(&f), rows_1_65);
    QCOMPARE(f.rs485_list()->isVisibleTo(&f), rows_1_65);
    // The captions have to follow their inputs, or a label would be left beside an empty place.
    // The form is searched by caption text, so a changed caption must be changed here too.
    for (QLabel *label : f.findChildren<QLabel *>())
        if (label->text() == "Порт локального TCP сервера" || label->text() == "Скорость интерфейса RS485")
            QCOMPARE(label->isVisibleTo(&f), rows_1_65);
    QCOMPARE(f.sim2()->isVisibleTo(&f), sim2_and_relay);
    QCOMPARE(f.gate_group()->isVisibleTo(&f), sim2_and_relay);
    QCOMPARE(f.communication_version(), v(major, minor));
}

// Clearing empties the typed texts and hides the rows that depend on the version, but leaves the
// SIM choice, the RS485 speed, the heartbeat and the client mode as they were set.
void TestFields::clear_keeps_the_choices()
{
    KM470FieldsWgt f;
    // Version 1.75 makes all optional rows visible first, so that the later checks show that it
    // was the clearing that hid them.
    f.set_version_communication_soft(v(1, 75));
    f.set_apn("a");
    f.set_login("l");
    f.set_password("p");
    f.set_apn_sim2("a2");
    f.set_host("10.0.0.1");
    f.set_port("8080");
    f.set_local_port(5000);
    f.set_used_sim(1);
    f.set_rs485_speed(7);
    f.set_heartbeat_period(15);
    f.set_client_mode_off(0);
    f.clear_fields();
    for (QLineEdit *e : {f.sim1()->apn_input(), f.sim1()->login_input(), f.sim1()->password_input(),
                         f.sim2()->apn_input(), f.host_input(), f.port_input(), f.local_port_input()})
        QVERIFY(e->text().isEmpty());
    QVERIFY(!f.sim2()->isVisibleTo(&f));
    QVERIFY(!f.gate_group()->isVisibleTo(&f));
    QVERIFY(!f.local_port_input()->isVisibleTo(&f));
    QCOMPARE(f.get_settings().used_sim, 1);
    QCOMPARE(f.rs485_speed(), 7);
    QCOMPARE(f.heartbeat_input()->text(), QString("15"));
    QCOMPARE(f.client_mode_off(), 0);
}

// An empty input counts as the board's default and gives 0, the same as the ticked box. A typed 0
// gives no period at all, so the two must not be treated alike.
void TestFields::heartbeat_rule_data()
{
    QTest::addColumn<bool>("by_default");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("period"); // -1: absent
    QTest::newRow("default box") << true << "" << 0;
    QTest::newRow("15") << false << "15" << 15;
    QTest::newRow("0") << false << "0" << -1;
    QTest::newRow("empty") << false << "" << 0;
    QTest::newRow("not a number") << false << "x" << -1;
}

void TestFields::heartbeat_rule()
{
    QFETCH(bool, by_default);
    QFETCH(QString, input);
    QFETCH(int, period);
    KM470FieldsWgt f;
    f.heartbeat_default_box()->setChecked(by_default);
    if (!by_default)
        f.heartbeat_input()->setText(input);
    // The period is an optional uint16_t, so -1 can't collide with a real value and serves as the
    // mark for an absent one.
    const auto got = f.get_settings().heartbeat_period;
    QCOMPARE(got ? int(*got) : -1, period);

    // 0 from the board means the board's default.
    f.set_heartbeat_period(0);
    QVERIFY(f.heartbeat_default_box()->isChecked());
    QVERIFY(!f.heartbeat_input()->isEnabled());
    QVERIFY(f.heartbeat_input()->text().isEmpty());
    // The default is reported as a present 0, not as an empty optional.
    QCOMPARE(f.get_settings().heartbeat_period, std::optional<uint16_t>(0));
    f.set_heartbeat_period(20);
    QVERIFY(!f.heartbeat_default_box()->isChecked());
    QVERIFY(f.heartbeat_input()->isEnabled());
    QCOMPARE(f.heartbeat_input()->text(), QString("20"));
}

// The value is inverted against the box: client_mode_off 0 ticks it and enables host and port, 1
// unticks it and disables them. Any other value is ignored.
void TestFields::client_mode()
{
    KM470FieldsWgt f;
    QVERIFY(!f.host_input()->isEnabled());
    f.set_client_mode_off(0);
    QVERIFY(f.client_mode_box()->isChecked());
    QVERIFY(f.host_input()->isEnabled() && f.port_input()->isEnabled());
    f.set_client_mode_off(2); // not a value: nothing changes
    QVERIFY(f.client_mode_box()->isChecked());
    f.set_host("h");
    f.set_client_mode_off(1);
    QVERIFY(!f.client_mode_box()->isChecked());
    QVERIFY(!f.host_input()->isEnabled() && !f.port_input()->isEnabled());
    // Disabling the inputs keeps their text, so switching the mode off and on loses no address.
    QCOMPARE(f.host_input()->text(), QString("h"));
    QCOMPARE(f.client_mode_off(), 1);
}

void TestFields::sim_settings_by_request()
{
    KM470FieldsWgt f;
    f.set_sim_settings(RequestSim1Settings, "a1", "l1", "p1", SIM_AUTH_CHAP, NETWORK_LTE);
    f.set_sim_settings(RequestSim2Settings, "a2", "l2", "p2", SIM_AUTH_NONE, NETWORK_GSM);
    // A request that belongs to neither SIM must change neither group. It goes last, so an "x"
    // written to either one would show in the checks below.
    f.set_sim_settings(RequestBoardSettings, "x", "x", "x", SIM_AUTH_PAP, NETWORK_AUTO);
    const ExternalModuleSettings s1 = f.get_settings();
    const ExternalModuleSettings s2 = f.get_sim2_settings();
    QCOMPARE(QStringList({s1.apn, s1.login, s1.password}), QStringList({"a1", "l1", "p1"}));
    QCOMPARE(s1.auth_type, 1);
    QCOMPARE(s1.network_type, 32);
    QCOMPARE(QStringList({s2.apn, s2.login, s2.password}), QStringList({"a2", "l2", "p2"}));
    QCOMPARE(s2.auth_type, 2);
    QCOMPARE(s2.network_type, 16);
    // The SIM 2 record keeps the defaults of everything else.
    QVERIFY(s2.host.isEmpty());
    QCOMPARE(int(s2.port), 0);
    QCOMPARE(s2.used_sim, 2);
    QVERIFY(!s2.heartbeat_period);
}

// The form speaks in indexes while the group holds rate codes: index 3 is 0x1C0D and index 1 is
// 0x180B. An index without a rate leaves the last good choice in place.
void TestFields::gate_speed_index()
{
    KM470FieldsWgt f;
    f.set_gate_speed_index(3);
    QCOMPARE(int(f.gate_group()->rate()), 0x1C0D);
    QCOMPARE(f.gate_speed_index(), 3);
    f.set_gate_speed_index(1);
    QCOMPARE(f.gate_speed_index(), 1);
    f.set_gate_speed_index(2); // code 0: no rate of the group
    f.set_gate_speed_index(7); // no index
    QCOMPARE(int(f.gate_group()->rate()), 0x180B);
    QCOMPARE(f.gate_speed_index(), 1);
    f.set_gate_ul_frequency(868800000);
    QCOMPARE(f.gate_ul_frequency(), 868800000u);
}

// A record with an empty host or port 0 doesn't erase what the form holds, so the record read back
// can differ from the one set: port 0 goes in and 8080 comes out.
void TestFields::settings_record()
{
    KM470FieldsWgt f;
    f.set_host("10.0.0.1");
    f.set_port("8080");
    ExternalModuleSettings s;
    s.apn = "apn";
    s.port = 0;
    f.set_settings(s); // empty host and port 0 keep the inputs
    QCOMPARE(f.host_input()->text(), QString("10.0.0.1"));
    QCOMPARE(f.port_input()->text(), QString("8080"));
    QCOMPARE(f.get_settings().apn, QString("apn"));
    QVERIFY(f.heartbeat_default_box()->isChecked()); // no period: the board's default
    QCOMPARE(f.get_settings().port, uint16_t(8080));

    f.set_used_sim(5); // no such item: none selected, reported as 0
    QCOMPARE(f.used_sim_list()->currentIndex(), -1);
    QCOMPARE(f.get_settings().used_sim, 0);
    f.set_used_sim(1);
    QCOMPARE(f.get_settings().used_sim, 1);
    // The speed is passed as a code, not in baud: 9 selects 115200, while 12 has no entry and
    // reads back as 0.
    f.set_rs485_speed(12);
    QCOMPARE(f.rs485_speed(), 0);
    f.set_rs485_speed(9);
    QCOMPARE(f.rs485_list()->currentText(), QString("115200"));
    QCOMPARE(f.module_type(), MODULE_NONE);
}

// Unknown codes are ignored, not mapped to a default: after 16 a network of 8 still reads 16, and
// after 2 an authentication of 3 still reads 2. Clearing the texts leaves both choices alone.
void TestFields::sim_group_choices()
{
    SIM_Settings sim("SIM");
    QCOMPARE(sim.get_network(), 0u);
    QCOMPARE(sim.get_auth_type(), 0u);
    sim.set_network(16);
    QCOMPARE(sim.network_list()->currentText(), QString("GSM"));
    sim.set_network(8);
    QCOMPARE(sim.get_network(), 16u);
    sim.set_auth_type(2);
    QCOMPARE(sim.auth_list()->currentText(), QString("NONE"));
    sim.set_auth_type(3);
    QCOMPARE(sim.get_auth_type(), 2u);
    sim.set_apn("a");
    sim.set_password("p");
    sim.clear_texts();
    QVERIFY(sim.get_apn().isEmpty() && sim.get_password().isEmpty());
    QCOMPARE(sim.get_network(), 16u);
    QCOMPARE(sim.get_auth_type(), 2u);
    QCOMPARE(sim.password_input()->echoMode(), QLineEdit::Password);
}

// Keys are typed instead of calling setText because QLineEdit applies its validator to typing
// only. The space of "a b" is dropped in the APN and the login but kept in the password.
void TestFields::sim_group_validators()
{
    SIM_Settings sim("SIM");
    sim.show();
    for (QLineEdit *e : {sim.apn_input(), sim.login_input(), sim.password_input()}) {
        e->setFocus();
        QTest::keyClicks(e, "a b");
    }
    QCOMPARE(sim.get_apn(), QString("ab"));
    QCOMPARE(sim.get_login(), QString("ab"));
    QCOMPARE(sim.get_password(), QString("a b"));
}

// The phone number and operator rows stay hidden even after they get a value; the other four are
// shown even when empty.
void TestFields::connection_panel()
{
    ZUL_Info info;
    QCOMPARE(shown_rows(info), (QStringList{"IP: ", "ICCID: ", "RSSI: ", "IMEI: "}));
    // findChild without a name returns the first label it meets, so the check relies on the title
    // coming before the row labels.
    auto *title = info.findChild<QLabel *>();
    QVERIFY(title);
    QCOMPARE(title->text(), QString("Информация о подключении"));
    info.set_phone_number("+7");
    info.set_operator("op");
    info.set_ip("10.1.2.3");
    QCOMPARE(shown_rows(info), (QStringList{"IP: 10.1.2.3", "ICCID: ", "RSSI: ", "IMEI: "}));
    info.clear_all();
    QCOMPARE(shown_rows(info), (QStringList{"IP: ", "ICCID: ", "RSSI: ", "IMEI: "}));
    QCOMPARE(info.minimumWidth(), 220);
}

// Widgets need a QApplication, which this macro creates. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFields)
#include "test_fields.moc"
