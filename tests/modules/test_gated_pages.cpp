// The 2G/NB-IoT and 4G/2G module pages: version gates, heartbeat, exchange modes, radio relay.
#include "common/lumo_gate_settings_wgt.h"
#include "modules/module_2g_nb_iot_wgt.h"
#include "modules/module_4g_2g_wgt.h"
#include "page_probe.h"
#include "tests/support/soft_version.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

// HeartbeatRow is taken by const reference, yet its widgets are changed through the pointers it
// holds. Both values are set from code, so the text reaches the field even when the checked box
// has left it disabled.
void set_heartbeat_input(const HeartbeatRow &hb, bool use_default, const QString &text)
{
    hb.use_default->setChecked(use_default);
    hb.period->setText(text);
}

} // namespace

// Qt Test runs each private slot as a test and calls a slot with a matching _data function once
// per table row. The tests build their own pages on the stack, so no widget state passes from one
// test or row to the next. Most follow one path: give the page a version, feed it values through
// its setters, then compare the widgets or the record from get_settings.
class TestGatedPages : public QObject
{
    Q_OBJECT

private slots:
    // Three outcomes must stay apart: a checked box gives a period of 0, a usable number gives
    // that number, and an empty or zero field gives no period at all. The int column cannot hold
    // an absent value, so -1 stands for it.
    void heartbeat_rule_data()
    {
        QTest::addColumn<bool>("use_default");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("period"); // -1: none
        QTest::newRow("box checked") << true << "" << 0;
        QTest::newRow("empty") << false << "" << -1;
        QTest::newRow("zero") << false << "0" << -1;
        QTest::newRow("fifteen") << false << "15" << 15;
    }

    // The same input must give the same period on all three pages, so a change to the rule on one
    // page alone fails here.
    void heartbeat_rule()
    {
        QFETCH(bool, use_default);
        QFETCH(QString, text);
        QFETCH(int, period);
        ExternalModule2G_NB_IoTWgt nb;
        ExternalModule4G_2GWgt g4;
        ExternalModule4G_2G_LumoWgt g4l;
        // The typed "0" row has period -1 and becomes nullopt, while the checked box has period 0
        // and becomes an optional holding 0. The two do not compare equal, so a page that mixes
        // them up fails.
        const std::optional<uint16_t> expected =
            period < 0 ? std::nullopt : std::optional<uint16_t>(uint16_t(period));
        set_heartbeat_input(nb.heartbeat, use_default, text);
        QCOMPARE(nb.get_settings().heartbeat_period, expected);
        set_heartbeat_input(g4.heartbeat, use_default, text);
        QCOMPARE(g4.get_settings().heartbeat_period, expected);
        set_heartbeat_input(g4l.heartbeat, use_default, text);
        QCOMPARE(g4l.get_settings().heartbeat_period, expected);
    }

    // The record with a period is applied first, so that the record without one has something to
    // reset. On a fresh page the later checks could not tell a reset field from an untouched one.
    void heartbeat_from_record()
    {
        ExternalModuleSettings with;
        with.heartbeat_period = 30;
        const ExternalModuleSettings without;
        ExternalModule2G_NB_IoTWgt nb;
        ExternalModule4G_2GWgt g4;
        ExternalModule4G_2G_LumoWgt g4l;
        // The list type is spelled out because pointers to two different page classes have no
        // common type to deduce; both convert to the shared base.
        for (Module4G2GInputs *p : std::initializer_list<Module4G2GInputs *>{&g4, &g4l}) {
            p->set_settings(with);
            QVERIFY(!p->heartbeat.use_default->isChecked());
            QVERIFY(p->heartbeat.period->isEnabled());
            QCOMPARE(p->heartbeat.period->text(), QStringLiteral("30"));
        }
        nb.set_settings(with);
        QCOMPARE(nb.heartbeat.period->text(), QStringLiteral("30"));
        QVERIFY(nb.heartbeat.period->isEnabled());
        // Without a period: the default box on the 4G/2G and 2G/NB-IoT pages, untouched on the Lumo page.
        nb.set_settings(without);
        g4.set_settings(without);
        g4l.set_settings(without);
        QVERIFY(nb.heartbeat.use_default->isChecked());
        QVERIFY(nb.heartbeat.period->text().isEmpty());
        QVERIFY(!nb.heartbeat.period->isEnabled());
        QVERIFY(g4.heartbeat.use_default->isChecked());
        // The 30 from the earlier record is still in force here: the Lumo page neither checks the
        // box nor clears the field when the period is absent.
        QVERIFY(!g4l.heartbeat.use_default->isChecked());
        QCOMPARE(g4l.heartbeat.period->text(), QStringLiteral("30"));
    }

    // Every gate of the 4G/2G pages.
    void gates_4g_2g_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        // Selects the item of the plain page's connection type box: true is index 1, client, and
        // false is index 0, server. The Lumo page is not given this choice.
        QTest::addColumn<bool>("client");
        QTest::addColumn<bool>("auth");
        QTest::addColumn<bool>("conn"); // connection type row, and address/port enabled on the plain page
        QTest::addColumn<bool>("network");
        QTest::addColumn<bool>("antenna");
        QTest::addColumn<bool>("gate");
        QTest::addColumn<bool>("sim");
        // With version 0.0 all the gates are closed, even though the row asks for the client
        // connection type.
        QTest::newRow("0.0") << 0 << 0 << true << false << false << false << false << false << false;
        QTest::newRow("6.1") << 6 << 1 << true << false << false << false << false << false << false;
        QTest::newRow("6.2") << 6 << 2 << true << false << false << false << false << false << true;
        QTest::newRow("6.6") << 6 << 6 << true << false << false << false << false << false << true;
        QTest::newRow("6.7") << 6 << 7 << true << true << false << false << false << false << true;
        QTest::newRow("6.8") << 6 << 8 << true << true << false << false << false << false << true;
        QTest::newRow("6.9 client") << 6 << 9 << true << true << true << false << false << false << true;
        // The server row separates the two conditions: the version is new enough to show the
        // connection type, but the address, port and heartbeat rows must stay hidden.
        QTest::newRow("6.9 server") << 6 << 9 << false << true << true << false << false << false << true;
        // Minor numbers compare as numbers, not as decimals: 6.10 comes after 6.9, so the
        // connection type stays open, but before 6.11, so the network choice is still closed.
        QTest::newRow("6.10") << 6 << 10 << true << true << true << false << false << false << true;
        QTest::newRow("6.11") << 6 << 11 << true << true << true << true << false << false << true;
        // The network gate is not a single threshold. It is open at 6.11, closed again at 7.1 and
        // open from 7.2, so replacing it with a plain "at least 6.11" check would fail on this
        // row.
        QTest::newRow("7.1") << 7 << 1 << true << true << true << false << false << false << true;
        QTest::newRow("7.2") << 7 << 2 << true << true << true << true << false << false << true;
        QTest::newRow("7.4") << 7 << 4 << true << true << true << true << false << false << true;
        QTest::newRow("7.5") << 7 << 5 << true << true << true << true << true << false << true;
        QTest::newRow("7.6") << 7 << 6 << true << true << true << true << true << false << true;
        QTest::newRow("7.7") << 7 << 7 << true << true << true << true << true << true << true;
        QTest::newRow("8.1") << 8 << 1 << true << true << true << true << true << true << true;
        QTest::newRow("8.2") << 8 << 2 << true << true << true << true << true << true << true;
    }

    // Checks visibility first and the enabled state second, because the two follow different
    // rules: a row can be hidden by its version while its widget still counts as enabled.
    void gates_4g_2g()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(bool, client);
        QFETCH(bool, auth);
        QFETCH(bool, conn);
        QFETCH(bool, network);
        QFETCH(bool, antenna);
        QFETCH(bool, gate);
        QFETCH(bool, sim);
        ExternalModule4G_2GWgt g4;
        ExternalModule4G_2G_LumoWgt g4l;
        // The connection type is chosen before the version arrives, so applying the version has to
        // take the current choice into account, not only the version number.
        g4.connection_type->setCurrentIndex(client ? 1 : 0);
        g4.set_version_communication_soft(ver(major, minor));
        g4l.set_version_communication_soft(ver(major, minor));

        QCOMPARE(row_shown(&g4, g4.form, g4.auth_type), auth);
        QCOMPARE(row_shown(&g4, g4.form, g4.connection_type), conn);
        // Both conditions are needed. At 6.8 with the client chosen conn is false and the row is
        // hidden; at 6.9 with the server chosen client is false and it is hidden too; at 6.9 with
        // the client it shows.
        QCOMPARE(row_shown(&g4, g4.form, g4.host), conn && client);
        QCOMPARE(row_shown(&g4, g4.form, g4.port), conn && client);
        QCOMPARE(row_shown(&g4, g4.form, g4.heartbeat.row), conn && client);
        QCOMPARE(row_shown(&g4, g4.form, g4.network), network);
        QCOMPARE(row_shown(&g4, g4.form, g4.antenna), antenna);

        QCOMPARE(row_shown(&g4l, g4l.form, g4l.auth_type), auth);
        QCOMPARE(row_shown(&g4l, g4l.form, g4l.host), true);
        // On the Lumo page the heartbeat row depends on the version alone, from 6.9, and not on a
        // connection type; its address row shows at all tested versions.
        QCOMPARE(row_shown(&g4l, g4l.form, g4l.heartbeat.row), ver(major, minor).is_at_least(6, 9));
        QCOMPARE(row_shown(&g4l, g4l.form, g4l.network), network);
        QCOMPARE(row_shown(&g4l, g4l.form, g4l.antenna), antenna);
        // The pages are never shown on screen, so isVisible would be false throughout. isVisibleTo
        // asks instead whether the group would appear if its page were shown.
        QCOMPARE(g4l.gate->isVisibleTo(&g4l), gate);

        for (bool flag : {true, false}) {
            g4.set_widgets_enabled(flag);
            g4l.set_widgets_enabled(flag);
            QCOMPARE(g4.used_sim->isEnabled(), flag && sim);
            QCOMPARE(g4l.used_sim->isEnabled(), flag && sim);
            // The enabled state ignores the client choice: in the "6.9 server" row the address row
            // is hidden, yet the field is enabled when flag is true. The Lumo page has no such
            // version condition on its address.
            QCOMPARE(g4.host->isEnabled(), flag && conn);
            QCOMPARE(g4.port->isEnabled(), flag && conn);
            QCOMPARE(g4l.host->isEnabled(), flag);
            QCOMPARE(g4l.gate->isEnabled(), flag);
            QCOMPARE(g4l.lumo_mode->isEnabled(), flag);
            for (Module4G2GInputs *p : std::initializer_list<Module4G2GInputs *>{&g4, &g4l}) {
                QCOMPARE(p->apn->isEnabled(), flag);
                QCOMPARE(p->auth_type->isEnabled(), flag);
                QCOMPARE(p->network->isEnabled(), flag);
                QCOMPARE(p->antenna->isEnabled(), flag);
                QCOMPARE(p->heartbeat.use_default->isEnabled(), flag);
                // Enabling the page must not override the default box: the period field is enabled
                // only when flag is true and the box is unchecked.
                QCOMPARE(p->heartbeat.period->isEnabled(), flag && !p->heartbeat.use_default->isChecked());
            }
        }
    }

    // No version is set here, so the checks cover the connection type rule by itself, both through
    // the setter and through the user's choice in the box.
    void connection_type_rule()
    {
        ExternalModule4G_2GWgt g4;
        QVERIFY(!row_shown(&g4, g4.form, g4.host)); // "Сервер" at construction
        g4.set_connection_type(1);
        QCOMPARE(g4.connection_type->currentText(), QStringLiteral("Клиент"));
        QVERIFY(row_shown(&g4, g4.form, g4.host));
        QVERIFY(row_shown(&g4, g4.form, g4.heartbeat.row));
        // A value without an item keeps the item, yet the rule hides the rows.
        g4.set_connection_type(7);
        // After the value 7 the box still reads as client from the earlier call, while the rows
        // follow the value just received. The shown item and the visible rows therefore disagree
        // until the box changes.
        QCOMPARE(g4.connection_type->currentText(), QStringLiteral("Клиент"));
        QVERIFY(!row_shown(&g4, g4.form, g4.port));
        // The box already stands at index 1, and setting the same index again emits no change
        // signal. Going through 0 forces a real change, which brings the rows back.
        g4.connection_type->setCurrentIndex(0);
        g4.connection_type->setCurrentIndex(1);
        QVERIFY(row_shown(&g4, g4.form, g4.port));
        QCOMPARE(g4.get_settings().connection_type, 1);
    }

    // Writes values to both pages and reads them back, then sends empty and unknown values to see
    // which fields keep their state. The second half relies on the values left by the first.
    void round_trip_4g_2g()
    {
        ExternalModuleSettings s;
        s.apn = "apn";
        s.login = "l";
        s.password = "p";
        s.host = "10.1.1.1";
        s.port = 5000;
        s.lumo_mode = 1;
        s.heartbeat_period = 15;
        ExternalModule4G_2GWgt g4;
        ExternalModule4G_2G_LumoWgt g4l;
        for (Module4G2GInputs *p : std::initializer_list<Module4G2GInputs *>{&g4, &g4l}) {
            // The version has to come before set_antenna_type: below 7.5 the antenna value is
            // ignored, and the later check for 1 would fail.
            p->set_version_communication_soft(ver(7, 5));
            p->set_settings(s);
            p->set_network_type(32);
            p->set_used_sim(1);
            p->set_antenna_type(1);
            p->set_auth_type(1);
            p->set_connection_type(1);
        }
        QCOMPARE(g4l.lumo_mode->currentText(), QStringLiteral("Ускоренный"));
        QCOMPARE(int(g4l.get_settings().lumo_mode), 1);
        for (Module4G2GInputs *p : std::initializer_list<Module4G2GInputs *>{&g4, &g4l}) {
            const ExternalModuleSettings back = p->get_settings();
            QCOMPARE(back.apn, s.apn);
            QCOMPARE(back.login, s.login);
            QCOMPARE(back.password, s.password);
            QCOMPARE(back.host, s.host);
            QCOMPARE(int(back.port), 5000);
            QCOMPARE(back.heartbeat_period, std::optional<uint16_t>(15));
            QCOMPARE(back.network_type, 32);
            QCOMPARE(back.used_sim, 1);
            QCOMPARE(back.antenna_type, 1);
            QCOMPARE(back.auth_type, 1);
            // Empty host and port keep what shows.
            p->set_settings(ExternalModuleSettings());
            QCOMPARE(p->host->text(), s.host);
            QCOMPARE(p->port->text(), QStringLiteral("5000"));
            // No-item rules: SIM clears, the others keep their item.
            p->set_used_sim(5);
            p->set_network_type(8);
            p->set_auth_type(2);
            QCOMPARE(p->used_sim->currentIndex(), -1);
            // A cleared SIM box has index -1 and is read back as 0, not as the rejected 5 or the
            // earlier 1. The network type, by contrast, still reads 32 after the unknown 8.
            QCOMPARE(p->get_settings().used_sim, 0);
            QCOMPARE(p->get_settings().network_type, 32);
            QCOMPARE(p->get_settings().auth_type, 1);
        }
        QCOMPARE(g4.get_settings().connection_type, 1);
        // The record given to the plain page had lumo_mode 1, but that page reports 0, since the
        // mode belongs to the Lumo page.
        QCOMPARE(int(g4.get_settings().lumo_mode), 0);
        // The Lumo page reports connection type 2 even though set_connection_type(1) was called on
        // it in the loop above.
        QCOMPARE(g4l.get_settings().connection_type, 2);
        ExternalModuleSettings two;
        two.lumo_mode = 2;
        g4l.set_settings(two);
        // Mode 2 has no item, so the box is left without a selection, and reading it gives 0
        // instead of a value made from index -1.
        QCOMPARE(g4l.lumo_mode->currentIndex(), -1);
        QCOMPARE(int(g4l.get_settings().lumo_mode), 0);

        // The antenna follows the answer only from 7.5.
        ExternalModule4G_2GWgt old;
        old.set_version_communication_soft(ver(7, 4));
        old.set_antenna_type(1);
        QCOMPARE(old.antenna->currentText(), QStringLiteral("Внутренняя"));
    }

    // The relay group from 7.7, the SIM choice from 6.2, the antenna from 7.5.
    void gates_2g_nb_iot_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<bool>("gate");
        QTest::addColumn<bool>("sim");
        QTest::addColumn<bool>("antenna");
        QTest::newRow("0.0") << 0 << 0 << false << false << false;
        QTest::newRow("6.1") << 6 << 1 << false << false << false;
        QTest::newRow("6.2") << 6 << 2 << false << true << false;
        QTest::newRow("7.4") << 7 << 4 << false << true << false;
        QTest::newRow("7.5") << 7 << 5 << false << true << true;
        QTest::newRow("7.6") << 7 << 6 << false << true << true;
        QTest::newRow("7.7") << 7 << 7 << true << true << true;
        QTest::newRow("8.1") << 8 << 1 << true << true << true;
    }

    // Checks the version gates together with the page's starting state, in which the exchange mode
    // is TCP server and the default heartbeat box is checked.
    void gates_2g_nb_iot()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(bool, gate);
        QFETCH(bool, sim);
        QFETCH(bool, antenna);
        ExternalModule2G_NB_IoTWgt page;
        // The group starts visible, so in the rows below 7.7 it is the version setter that has to
        // hide it.
        QVERIFY(page.gate->isVisibleTo(&page)); // before the version is known
        page.set_version_communication_soft(ver(major, minor));
        QCOMPARE(page.gate->isVisibleTo(&page), gate);
        page.set_antenna_type(1);
        // Below 7.5 the value 1 is dropped and the box keeps its starting item; from 7.5 it
        // selects the other one.
        QCOMPARE(page.antenna->currentText(), antenna ? QStringLiteral("Внешняя") : QStringLiteral("Внутренняя"));
        for (bool flag : {true, false}) {
            page.set_widgets_enabled(flag);
            QCOMPARE(page.used_sim->isEnabled(), flag && sim);
            QCOMPARE(page.apn->isEnabled(), flag);
            // Stays disabled even when flag is true, because enabling the page must not open the
            // address in a mode that does not use it.
            QCOMPARE(page.host->isEnabled(), false); // TCP server
            QCOMPARE(page.network->isEnabled(), flag);
            QCOMPARE(page.heartbeat.period->isEnabled(), false); // default box checked
            QCOMPARE(page.heartbeat.use_default->isEnabled(), flag);
        }
        // A Lumo mode enables the relay group only from 7.7.
        page.set_exchange_mode(96);
        // The loop above ended with set_widgets_enabled(false), so an enabled group here is the
        // work of the mode setter. At 7.6 it must stay disabled in the same mode, and at 7.7 it
        // becomes enabled.
        QCOMPARE(page.gate->isEnabled(), gate);
    }

    // The address column covers both host and port. TCP client needs the address but not the relay
    // group, so the two columns cannot be merged into one.
    void exchange_modes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("address");
        QTest::addColumn<bool>("gate");
        QTest::newRow("TCP server") << 0 << false << false;
        QTest::newRow("TCP client") << 32 << true << false;
        QTest::newRow("Lumo standard") << 64 << true << true;
        QTest::newRow("Lumo accelerated") << 96 << true << true;
    }

    void exchange_modes()
    {
        QFETCH(int, mode);
        QFETCH(bool, address);
        QFETCH(bool, gate);
        ExternalModule2G_NB_IoTWgt page;
        // Version 7.7 opens the relay gate, so the group's state in this test depends on the mode
        // alone.
        page.set_version_communication_soft(ver(7, 7));
        // Starting from mode 96 turns the address and the group on, so the row's own mode has to
        // turn them off where needed. For mode 0, a setter that only ever enabled widgets would
        // fail the checks below.
        page.set_exchange_mode(96);
        page.set_exchange_mode(mode);
        QCOMPARE(page.host->isEnabled(), address);
        QCOMPARE(page.port->isEnabled(), address);
        QCOMPARE(page.gate->isEnabled(), gate);
        page.set_widgets_enabled(true);
        // Enabling the whole page afterwards must respect the mode: in mode 0 the host stays
        // disabled.
        QCOMPARE(page.host->isEnabled(), address);
        QCOMPARE(page.get_settings().exchange_mode, mode);
        // Values without an item change nothing.
        page.set_exchange_mode(224);
        page.set_nb_iot_network_type(24);
        QCOMPARE(page.get_settings().exchange_mode, mode);
        QCOMPARE(page.get_settings().nb_iot_network, 0);
    }

    // Besides the round trip, this pins the difference between the two record setters:
    // set_settings leaves the address alone when the record has none, while set_settings_nb_iot
    // clears it.
    void round_trip_2g_nb_iot()
    {
        ExternalModule2G_NB_IoTWgt page;
        page.set_version_communication_soft(ver(7, 7));
        page.set_freq_range(FrequencyRangeCountry(0));
        ExternalModuleSettings s;
        s.apn = "apn";
        s.login = "u";
        s.password = "pw";
        s.host = "srv";
        s.port = 1234;
        s.heartbeat_period = 20;
        page.set_settings(s);
        page.set_exchange_mode(64);
        page.set_nb_iot_network_type(16);
        page.set_used_sim(1);
        page.set_antenna_type(1);
        page.set_gate_speed(0x0B);
        ExternalModuleSettings back = page.get_settings();
        QCOMPARE(back.apn, s.apn);
        QCOMPARE(back.login, s.login);
        QCOMPARE(back.password, s.password);
        QCOMPARE(back.host, s.host);
        QCOMPARE(int(back.port), 1234);
        QCOMPARE(back.heartbeat_period, std::optional<uint16_t>(20));
        QCOMPARE(back.exchange_mode, 64);
        QCOMPARE(back.nb_iot_network, 16);
        QCOMPARE(back.used_sim, 1);
        QCOMPARE(back.antenna_type, 1);
        // Ties the number 0x0B passed to set_gate_speed to this enumerator; changing either one
        // alone breaks the check.
        QCOMPARE(page.gate_speed(), unsigned(LumoGateSettingsWgt::RATE_DPBSK_400));
        page.gate->setChecked(true);
        QVERIFY(page.is_gate_enabled());

        // The module's own answer takes its address even when empty; a broadcast record does not.
        page.set_settings(ExternalModuleSettings());
        QCOMPARE(page.host->text(), QStringLiteral("srv"));
        QCOMPARE(page.port->text(), QStringLiteral("1234"));
        // The same empty record that left the address in place does reset the heartbeat, replacing
        // the earlier period of 20 with the default box.
        QVERIFY(page.heartbeat.use_default->isChecked());
        page.set_settings_nb_iot(ExternalModuleSettings());
        QVERIFY(page.host->text().isEmpty());

        page.set_used_sim(5);
        QCOMPARE(page.get_settings().used_sim, 0);
    }

    // The authorisation type is taken from the answer, so a later write keeps CHAP.
    void auth_type_from_answer()
    {
        ExternalModule2G_NB_IoTWgt page;
        page.set_auth_type(1);
        QCOMPARE(page.auth_type->currentText(), QStringLiteral("CHAP"));
        QCOMPARE(page.get_settings().auth_type, 1);
        // The value 2 has no item and must not disturb the CHAP choice, which get_settings would
        // otherwise lose on the next read.
        page.set_auth_type(2);
        QCOMPARE(page.auth_type->currentText(), QStringLiteral("CHAP"));
    }

    // Feeds the same list of values to the setters of each page and checks that its choice boxes
    // still hold their own items. A page is not rebuilt between values, so later values meet the
    // state left by earlier ones. On failure the message gives the value in use, and the test
    // stops there.
    void survives_every_setter()
    {
        ExternalModule2G_NB_IoTWgt nb;
        ExternalModule4G_2GWgt g4;
        ExternalModule4G_2G_LumoWgt g4l;
        for (BaseExternalWgt *p : std::initializer_list<BaseExternalWgt *>{&nb, &g4, &g4l}) {
            // In the 4G/2G table 8.2 has all the gates open, so values are less likely to be
            // skipped just because of an old version.
            p->set_version_communication_soft(ver(8, 2));
            p->set_freq_range(FrequencyRangeCountry(0));
            for (int value : setter_values()) {
                call_every_setter(*p, value);
                QVERIFY2(choices_hold_own_items(p), qPrintable(QString::number(value)));
            }
        }
    }
};

// Supplies main with the application object that widgets need before they can be built. The moc
// include after it is required because the Q_OBJECT class is defined in a .cpp file and not in a
// header.
QTEST_MAIN(TestGatedPages)
#include "test_gated_pages.moc"
