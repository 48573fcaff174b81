// The maker's 2G/4G page and the Ethernet and Wi-Fi module pages.
#include "common/lumo_gate_settings_wgt.h"
#include "modules/module_ethernet_wgt.h"
#include "modules/module_talmir_2g4g_wgt.h"
#include "page_probe.h"
#include "tests/support/soft_version.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// On: editable on white; off: read-only on the window colour.
bool is_on(const QLineEdit *input)
{
    // The state is judged by look as well as by the read-only flag, because the pages repaint
    // inputs when they switch them. The window colour comes from the top-level widget, so it is
    // the same reference for every input of a page.
    const QColor base = input->palette().color(QPalette::Base);
    const QColor window = input->window()->palette().color(QPalette::Window);
    if (input->isReadOnly())
        return base == window ? false : (qWarning() << "off input not on window colour", false);
    // An editable input counts as on only with a pure white base, so one that was unlocked without
    // being repainted reads as off.
    return base == QColor(255, 255, 255);
}

} // namespace

// The tests read the pages' member widgets directly, so they check what a setter did to the inputs
// as well as what get_settings() returns. The Wi-Fi page derives from the Ethernet page, so a
// change to the latter's DHCP, port or mode handling reaches both.
class TestNetworkPages : public QObject
{
    Q_OBJECT

private slots:
    void maker_firmware_version_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // Six characters of code 8 are the marker for a missing module and become a message. The
        // match is on the exact text: five of them are shown unchanged, like an ordinary version.
        QTest::newRow("absent marker") << QString(6, QChar(8)) << "Модуль не отвечает или отсутствует.";
        QTest::newRow("five marks") << QString(5, QChar(8)) << QString(5, QChar(8));
        QTest::newRow("version") << "1.02" << "1.02";
    }

    void maker_firmware_version()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        ExternalModuleTalmir2G4GWgt page;
        page.set_firmware_version(text);
        QCOMPARE(page.firmware_version->text(), shown);
        // Clearing the fields leaves the firmware row alone, so the shown text must survive it.
        page.clear_fields();
        QCOMPARE(page.firmware_version->text(), shown);
    }

    // The rows sit on both sides of each limit: 7.6 and 7.7 for the gate group, 8.1 and 8.2 for
    // the firmware row. 9.0 has a minor number below both limits and would fail if the minors were
    // compared without regard to the major.
    void maker_gates_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<bool>("version_row");
        QTest::addColumn<bool>("gate");
        // A version explicitly set to 0.0 hides the firmware row, whereas a page that was given no
        // version shows it.
        QTest::newRow("0.0") << 0 << 0 << false << false;
        QTest::newRow("7.6") << 7 << 6 << false << false;
        QTest::newRow("7.7") << 7 << 7 << false << true;
        QTest::newRow("8.1") << 8 << 1 << false << true;
        QTest::newRow("8.2") << 8 << 2 << true << true;
        QTest::newRow("9.0") << 9 << 0 << true << true;
    }

    void maker_gates()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(bool, version_row);
        QFETCH(bool, gate);
        ExternalModuleTalmir2G4GWgt page;
        QVERIFY(row_shown(&page, page.form, page.firmware_version)); // until the version is known
        page.set_version_communication_soft(ver(major, minor));
        QCOMPARE(row_shown(&page, page.form, page.firmware_version), version_row);
        QVERIFY(row_shown(&page, page.form, page.connection_type));
        QVERIFY(row_shown(&page, page.form, page.local_port));
        QVERIFY(row_shown(&page, page.form, page.host));
        // isVisibleTo() tells whether the group would show if the page did. The page itself is
        // never shown here, so isVisible() would be false throughout.
        QCOMPARE(page.gate->isVisibleTo(&page), gate);
        // Host and port are enabled only for connection type 1, so it is chosen before the enabled
        // flag is tried.
        page.set_connection_type(1);
        // Ending on true leaves the page enabled, which the connection type checks after the loop
        // need.
        for (bool flag : {false, true}) {
            page.set_widgets_enabled(flag);
            QCOMPARE(page.host->isEnabled(), flag);
            QCOMPARE(page.port->isEnabled(), flag);
            QCOMPARE(page.connection_type->isEnabled(), flag);
            QCOMPARE(page.local_port->isEnabled(), flag);
            // The SIM choice has its own limit of 6.2. In the 0.0 row it stays disabled even with
            // the flag on, while every other row is above the limit.
            QCOMPARE(page.used_sim->isEnabled(), flag && ver(major, minor).is_at_least(6, 2));
        }
        page.set_connection_type(0);
        QVERIFY(!page.host->isEnabled());
        QVERIFY(row_shown(&page, page.form, page.host)); // disabled, never hidden
        // No item carries 7, so the selection stays on 0 and the host remains disabled.
        page.set_connection_type(7);
        QCOMPARE(page.connection_type->currentIndex(), 0);
        page.set_connection_type(1);
        QVERIFY(page.port->isEnabled());
    }

    // The connection and network types are given by their own setters after the record, so the 1
    // and 16 read back come from those and not from the record's defaults.
    void maker_round_trip()
    {
        ExternalModuleTalmir2G4GWgt page;
        ExternalModuleSettings s;
        s.apn = "apn";
        s.host = "h";
        s.port = 7;
        s.local_port = 4000;
        s.lumo_mode = 1;
        s.heartbeat_period = 5;
        page.set_settings(s);
        page.set_connection_type(1);
        page.set_network_type(16);
        ExternalModuleSettings back = page.get_settings();
        QCOMPARE(back.apn, s.apn);
        QCOMPARE(back.host, s.host);
        QCOMPARE(int(back.port), 7);
        QCOMPARE(int(back.local_port), 4000);
        QCOMPARE(int(back.lumo_mode), 1);
        QCOMPARE(back.connection_type, 1);
        QCOMPARE(back.network_type, 16);
        QCOMPARE(back.heartbeat_period, std::optional<uint16_t>(5));
        // A zero local port in a record means none was given, so the 4000 already shown stays.
        // Only clear_fields() empties it, and an empty input reads back as 0.
        page.set_settings(ExternalModuleSettings());
        QCOMPARE(page.local_port->text(), QStringLiteral("4000"));
        page.clear_fields();
        QCOMPARE(int(page.get_settings().local_port), 0);
    }

    // With DHCP on, the mask, gateway and local address are locked; unchecking the box unlocks
    // them.
    void ethernet_dhcp_look()
    {
        ExternalModuleEthernetWgt page;
        page.set_widgets_enabled(true);
        QVERIFY(page.dhcp->isChecked());
        QVERIFY(!is_on(page.mask));
        page.dhcp->setChecked(false);
        for (QLineEdit *w : {page.mask, page.gateway, page.local_ip})
            QVERIFY(is_on(w));
        page.set_mask("255.255.255.0");
        page.set_gateway("10.0.0.1");
        // Checking the box again empties the three inputs as well as locking them, so addresses
        // entered earlier are lost and have to be set again.
        page.dhcp->setChecked(true);
        for (QLineEdit *w : {page.mask, page.gateway, page.local_ip}) {
            QVERIFY(!is_on(w));
            QVERIFY(w->text().isEmpty());
        }
        QVERIFY(page.get_settings().dhcp);
        // DHCP goes off first so that the mask would be on; the lock checked next can then come
        // only from the disabled page.
        page.set_dhcp(false);
        page.set_widgets_enabled(false);
        QVERIFY(!is_on(page.mask));
        QVERIFY(!page.dhcp->isEnabled());
    }

    void ethernet_saved_local_port()
    {
        ExternalModuleEthernetWgt page;
        // The saved port must be stored before the mode is set, because the mode setter is what
        // moves it into the input.
        page.set_saved_local_port(5000);
        page.set_ethernet_exchange_mode(1);
        QCOMPARE(page.local_port->text(), QStringLiteral("5000"));
        page.set_ethernet_exchange_mode(8);
        QVERIFY(page.local_port->text().isEmpty());
        // A mode without a local port also drops the saved value, so a later switch to server mode
        // cannot bring 5000 back.
        QCOMPARE(page.saved_port(), uint16_t(0));
        QCOMPARE(page.exchange_mode(), 8u);
        page.set_saved_local_port(77);
        page.set_ethernet_exchange_mode(3); // no item: the mode stays, the saved port shows
        QCOMPARE(page.exchange_mode(), 8u);
        QCOMPARE(page.local_port->text(), QStringLiteral("77"));
        // A Lumo mode empties the local port; back to server it stays empty.
        page.set_ethernet_exchange_mode(1);
        page.exchange_mode_choice->setCurrentIndex(3);
        QVERIFY(page.local_port->text().isEmpty());
        page.exchange_mode_choice->setCurrentIndex(0);
        QVERIFY(page.local_port->text().isEmpty());
        // Port 0 is shown as an empty input, not as the digit 0.
        page.set_server_port(0);
        QVERIFY(page.server_port->text().isEmpty());
    }

    // Server, client and the radio modes on both pages, at 7.7 and 7.6.
    void exchange_modes_data()
    {
        QTest::addColumn<bool>("wifi");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("minor");
        QTest::addColumn<bool>("local_port_on");
        QTest::addColumn<bool>("server_on");
        QTest::addColumn<bool>("gate_enabled");
        QTest::addColumn<int>("code");
        for (bool wifi : {false, true}) {
            // Both pages list the modes in the same order but send different codes, so the rows
            // select by index and expect the code from the page's own table.
            const ExchangeCodes c = wifi ? WIFI_EXCHANGE_CODES : ETHERNET_EXCHANGE_CODES;
            const char *name = wifi ? "wifi" : "ethernet";
            QTest::addRow("%s server 7.7", name) << wifi << 0 << 7 << true << false << false << int(c.server);
            QTest::addRow("%s client 7.7", name) << wifi << 1 << 7 << false << true << false << int(c.client);
            QTest::addRow("%s standard 7.7", name) << wifi << 2 << 7 << false << true << true << int(c.lumo_standard);
            QTest::addRow("%s accel 7.7", name) << wifi << 3 << 7 << false << true << true << int(c.lumo_accelerated);
            // At 7.6 the gate column does not decide the check: exchange_modes() expects the group
            // to be left enabled.
            QTest::addRow("%s accel 7.6", name) << wifi << 3 << 6 << false << true << false << int(c.lumo_accelerated);
        }
    }

    void exchange_modes()
    {
        QFETCH(bool, wifi);
        QFETCH(int, index);
        QFETCH(int, minor);
        QFETCH(bool, local_port_on);
        QFETCH(bool, server_on);
        QFETCH(bool, gate_enabled);
        QFETCH(int, code);
        // The Wi-Fi page is held through its Ethernet base, so one body serves both; QObject's
        // virtual destructor lets the pointer delete either.
        std::unique_ptr<ExternalModuleEthernetWgt> page(wifi ? new ExternalModuleWiFiWgt : new ExternalModuleEthernetWgt);
        page->set_version_communication_soft(ver(7, minor));
        QCOMPARE(page->gate->isVisibleTo(page.get()), minor >= 7);
        page->set_widgets_enabled(true);
        // A combo box does not signal when its current index is set again. Moving to another item
        // first makes the next line a real change, so the mode's effects on the inputs run even
        // for index 0, where the box may already stand.
        page->exchange_mode_choice->setCurrentIndex(index == 0 ? 1 : 0);
        page->exchange_mode_choice->setCurrentIndex(index);
        QCOMPARE(is_on(page->local_port), local_port_on);
        QCOMPARE(is_on(page->server_address), server_on);
        QCOMPARE(is_on(page->server_port), server_on);
        QCOMPARE(page->heartbeat.use_default->isEnabled(), server_on);
        // Below 7.7 the mode leaves the (hidden) group as set_widgets_enabled left it.
        QCOMPARE(page->gate->isEnabled(), minor >= 7 ? gate_enabled : true);
        const ExternalModuleSettings s = page->get_settings();
        // The Ethernet field carries the selected code on both pages, while the Wi-Fi field
        // follows it only on the Wi-Fi page and otherwise keeps its default of 16.
        QCOMPARE(s.ethernet_exchange_mode, code);
        QCOMPARE(s.wifi_exchange_mode, wifi ? code : 16);
        // Disabled, every input is off.
        page->set_widgets_enabled(false);
        for (QLineEdit *w : {page->local_port, page->server_address, page->server_port, page->mask})
            QVERIFY(!is_on(w));
        QVERIFY(!page->exchange_mode_choice->isEnabled());
        QVERIFY(!page->heartbeat.use_default->isEnabled());
        QVERIFY(!page->gate->isEnabled());
    }

    void ethernet_round_trip()
    {
        ExternalModuleEthernetWgt page;
        page.set_version_communication_soft(ver(7, 7));
        page.set_freq_range(FrequencyRangeCountry(0));
        // DHCP is switched off before the addresses go in, since switching it on empties them.
        page.set_dhcp(false);
        page.set_mask("255.255.0.0");
        page.set_gateway("10.0.0.1");
        page.set_local_ip("10.0.0.9");
        page.set_ethernet_exchange_mode(2);
        page.set_server_address("srv");
        page.set_server_port(9000);
        page.set_heartbeat_period(12);
        page.set_gate_speed(0x0D);
        const ExternalModuleSettings s = page.get_settings();
        QCOMPARE(s.dhcp, false);
        QCOMPARE(s.mask, QStringLiteral("255.255.0.0"));
        QCOMPARE(s.gateway, QStringLiteral("10.0.0.1"));
        QCOMPARE(s.local_ip, QStringLiteral("10.0.0.9"));
        QCOMPARE(s.server_address, QStringLiteral("srv"));
        QCOMPARE(int(s.server_port), 9000);
        // The client mode leaves the local port empty, and an empty port is reported as 0.
        QCOMPARE(int(s.local_port), 0);
        QCOMPARE(s.ethernet_exchange_mode, 2);
        QCOMPARE(s.heartbeat_period, std::optional<uint16_t>(12));
        QCOMPARE(page.gate_speed(), unsigned(LumoGateSettingsWgt::RATE_DPBSK_25600));
        page.clear_fields();
        QVERIFY(page.mask->text().isEmpty());
        // Clearing the fields does not return the DHCP box to its checked starting state; it stays
        // off as set above.
        QVERIFY(!page.dhcp_checked());
    }

    void wifi_specifics()
    {
        ExternalModuleWiFiWgt page;
        page.set_ssid("net");
        page.set_wifi_password("pw");
        page.set_wifi_exchange_mode(32);
        ExternalModuleSettings s = page.get_settings();
        QCOMPARE(s.wifi_exchange_mode, 32);
        QCOMPARE(s.ethernet_exchange_mode, 32);
        QCOMPARE(s.ssid, QStringLiteral("net"));
        QCOMPARE(s.password, QStringLiteral("pw"));
        QCOMPARE(page.wifi_password->echoMode(), QLineEdit::Password);
        page.set_saved_local_port(3000);
        page.set_wifi_exchange_mode(64);
        QCOMPARE(page.exchange_mode(), 64u);
        QVERIFY(page.local_port->text().isEmpty());
        // Mode 64 above emptied the port, so the port is saved again before returning to 16, which
        // shows it.
        page.set_saved_local_port(3000);
        page.set_wifi_exchange_mode(16);
        QCOMPARE(page.local_port->text(), QStringLiteral("3000"));
        // An Ethernet code selects nothing here and only sets the local port.
        page.set_ethernet_exchange_mode(8);
        QCOMPARE(page.exchange_mode(), 16u);
        QVERIFY(page.local_port->text().isEmpty());
        page.set_widgets_enabled(false);
        QVERIFY(!page.ssid->isEnabled());
        page.clear_fields();
        QVERIFY(page.ssid->text().isEmpty());
        QCOMPARE(page.module_type(), MODULE_WIFI);
    }

    // Pushes every probe value through every setter of all three pages and checks after each round
    // that the choices still hold items of their own. The pages live through the whole loop, so
    // each value also meets the state left by the one before it.
    void survives_every_setter()
    {
        ExternalModuleTalmir2G4GWgt maker;
        ExternalModuleEthernetWgt eth;
        ExternalModuleWiFiWgt wifi;
        for (BaseExternalWgt *p : std::initializer_list<BaseExternalWgt *>{&maker, &eth, &wifi}) {
            // 8.2 is high enough to open every version gate tested above, so the gated inputs take
            // part too.
            p->set_version_communication_soft(ver(8, 2));
            p->set_freq_range(FrequencyRangeCountry(1));
            for (int value : setter_values()) {
                call_every_setter(*p, value);
                QVERIFY2(choices_hold_own_items(p), qPrintable(QString::number(value)));
            }
        }
    }
};

QTEST_MAIN(TestNetworkPages)
#include "test_network_pages.moc"
