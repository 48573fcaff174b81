// The modules page of the settings page: kind list and selection, the values it passes to
// its pages, and the parsers of the modules' settings and state texts.

#include "modules/cellular_module_pages.h"
#include "modules/external_modules_wgt.h"
#include "modules/module_2g_nb_iot_wgt.h"
#include "modules/module_4g_2g_wgt.h"
#include "modules/module_ethernet_wgt.h"
#include "modules/module_info.h"
#include "modules/module_talmir_2g4g_wgt.h"
#include "modules/module_texts.h"
#include "tests/support/log_capture.h"
#include "tests/support/soft_version.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Keeps list order and repeated items, both of which the supported-module rows compare.
QStringList combo_items(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// The kind whose page is current; -1 for an empty widget.
int shown_kind(const ExternalModulesWgt &m)
{
    // The cast gives null for a plain placeholder widget, and -1 keeps that case apart from
    // MODULE_NONE, which is 0.
    auto *page = qobject_cast<BaseExternalWgt *>(m.page_stack->currentWidget());
    return page ? int(page->module_type()) : -1;
}

// The text includes the row's caption, so an empty value reads "IP: " and not an empty string.
QString row(const ExternalModulesWgt &m, MobileOperatorInfo::Row r)
{
    return m.operator_info->row(r)->text();
}

// The Ethernet page's fields as one line, for table comparisons.
QString lan_fields(const ExternalModuleEthernetWgt *p)
{
    // The saved port is listed beside the local port field because the two can differ: a mode may
    // show no port while the value is kept. With the default box checked the period text is left
    // out.
    return QStringList{p->dhcp->isChecked() ? "dhcp" : "fixed", p->mask->text(),        p->gateway->text(),
                       p->local_ip->text(),                     p->server_address->text(), p->server_port->text(),
                       p->local_port->text(),                   QString::number(p->saved_port()),
                       p->heartbeat.use_default->isChecked() ? "hb default" : "hb " + p->heartbeat.period->text()}
        .join(QLatin1Char('|'));
}

// The Wi-Fi page is itself an Ethernet page by inheritance, so the common fields come from
// lan_fields and the two wireless ones are added at the end.
QString wifi_fields(const ExternalModuleWiFiWgt *p)
{
    return lan_fields(p) + "|" + p->ssid->text() + "|" + p->wifi_password->text();
}

// Reads the rows whether or not this panel is the current one, which lets a test notice text
// written to the wrong panel.
QString ethernet_panel(const ExternalModulesWgt &m)
{
    const EthernetModuleInfo *e = m.ethernet_info;
    return QStringList{e->status_row()->text(), e->ip_row()->text(), e->gateway_row()->text(), e->mask_row()->text()}
        .join(QLatin1Char('|'));
}

// Hidden rows are included, so the number of fields is the same for each module kind.
QString operator_panel(const ExternalModulesWgt &m)
{
    QStringList rows;
    for (int r = MobileOperatorInfo::STATUS; r < MobileOperatorInfo::ROW_COUNT; ++r)
        rows << m.operator_info->row(MobileOperatorInfo::Row(r))->text();
    return rows.join(QLatin1Char('|'));
}

} // namespace

// The tests reach the container's pages, lists and panels directly. Many set a marker text first
// and then check whether a call replaced, cleared or kept it.
class TestExternalModules : public QObject
{
    Q_OBJECT
private slots:
    void text_pieces();
    void new_container();
    void supported_modules_data();
    void supported_modules();
    void select_module();
    void hand_choice();
    void write_signal_and_default_record();
    void dhcp_only_for_the_lan_pages();
    void frequency_range_reaches_the_relay_pages();
    void forwarding_reaches_every_page();

    void ethernet_texts_data();
    void ethernet_texts();
    void ethernet_mode_after_the_text();
    void wifi_texts_data();
    void wifi_texts();
    void wifi_password_stays_out_of_the_debug_lines();
    void module_2g4g_texts();

    void at_state_texts_data();
    void at_state_texts();
    void signal_levels_data();
    void signal_levels();
    void other_state_texts_data();
    void other_state_texts();
    void state_names();
};

void TestExternalModules::text_pieces()
{
    // The address bytes come in reverse order: 01 01 A8 C0 read from the end is C0 A8 01 01,
    // 192.168.1.1.
    QCOMPARE(hex_ip_text("0101A8C0"), QStringLiteral("192.168.1.1"));
    QCOMPARE(hex_ip_text("00FFFFFF"), QStringLiteral("255.255.255.0"));
    QCOMPARE(hex_ip_text("1A8C0"), QStringLiteral("192.168.1")); // odd: the first digit alone
    QCOMPARE(hex_ip_text("x"), QString());
    // The length is not limited to four bytes; five give a text of five numbers.
    QCOMPARE(hex_ip_text("0102030405"), QStringLiteral("5.4.3.2.1"));
    QCOMPARE(hex_port("1F90"), uint16_t(8080));
    // The first two digits are the high byte, so a short "50" becomes 0x5000 and not 80.
    QCOMPARE(hex_port("50"), uint16_t(0x5000)); // the missing low byte counts 0
    QCOMPARE(hex_port(""), uint16_t(0));
    QCOMPARE(heartbeat_minutes("3600"), uint16_t(60));
    // Seconds are divided by 60 and the remainder is dropped: 3600 gives 60, 59 gives 0.
    QCOMPARE(heartbeat_minutes("59"), uint16_t(0));
    QCOMPARE(heartbeat_minutes("abc"), uint16_t(0));
    // 65596 does not fit in 16 bits; 65596 - 65536 = 60 seconds remain, which is one minute.
    QCOMPARE(heartbeat_minutes("65596"), uint16_t(1)); // 16 bits: 60 seconds
    // The key may stand anywhere in an item and the first such item wins: "xli=1" contains "li="
    // and hides the exact "li=2" after it. An absent key gives no value, and so does one in
    // capitals.
    const QStringList items = {"xli=1", "li=2", "", "li=3"};
    QCOMPARE(find_key_item(items, KEY_LOCAL_IP), std::optional<QString>("1"));
    QCOMPARE(find_key_item(items, KEY_MASK), std::optional<QString>());
    QCOMPARE(find_key_item({"LI=1"}, KEY_LOCAL_IP), std::optional<QString>());
}

void TestExternalModules::new_container()
{
    ExternalModulesWgt m;
    QCOMPARE(m.module_combo->currentText(), QStringLiteral("Отсутствует"));
    QCOMPARE(m.module_combo->count(), 11);
    // The item data is the module kind, which here equals the position. After
    // set_supported_modules the two no longer agree, so kinds have to be looked up by data.
    QCOMPARE(m.module_combo->itemData(10).toInt(), 10);
    QCOMPARE(m.page_stack->currentIndex(), 0);
    QCOMPARE(m.page_stack->count(), 11);
    QCOMPARE(m.info_stack->currentWidget(), static_cast<QWidget *>(m.operator_info));
    // isVisibleTo asks whether the row would show if the widget did, since the widget itself is
    // never shown in this test.
    for (int r = 0; r < MobileOperatorInfo::ROW_COUNT; ++r)
        QVERIFY(m.operator_info->row(MobileOperatorInfo::Row(r))->isVisibleTo(&m));
    QVERIFY(m.read_button_enabled() && m.write_button_enabled());
    // Nothing has been reported by a meter yet, which counts as kind 0.
    QCOMPARE(m.reported_module(), 0);
    QCOMPARE(m.title->text(), QStringLiteral("Настройки модуля/модема связи"));
    QVERIFY(m.title->font().bold());
    QCOMPARE(m.module_combo->width(), 250);
    // The read button only signals.
    QSignalSpy reads(&m, &ExternalModulesWgt::sgn_read_2g_settings);
    m.read_button->click();
    QCOMPARE(reads.count(), 1);
}

void TestExternalModules::supported_modules_data()
{
    QTest::addColumn<QByteArray>("types");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("debug");
    // Each byte is one kind. The entry for no module is put first without being asked for, and 0C,
    // which is 12, is skipped with a debug line.
    QTest::newRow("02 08 0C") << QByteArray::fromHex("02080C") << QStringList{"Отсутствует", "2G", "Ethernet"}
                              << QStringList{"Unknown module type: 12"};
    QTest::newRow("empty") << QByteArray() << QStringList{"Отсутствует"} << QStringList{};
    // 0x80 has to be logged as 128; read as a signed char it would appear as -128.
    QTest::newRow("80") << QByteArray::fromHex("80") << QStringList{"Отсутствует"}
                        << QStringList{"Unknown module type: 128"};
    // A listed 00 adds a second entry for no module, and repeated kinds are kept: the list follows
    // the bytes without merging.
    QTest::newRow("00 and a repeat") << QByteArray::fromHex("000A0A")
                                     << QStringList{"Отсутствует", "Отсутствует", "ТАЛМИР КЭВ 2G/4G",
                                                    "ТАЛМИР КЭВ 2G/4G"}
                                     << QStringList{};
}

void TestExternalModules::supported_modules()
{
    QFETCH(QByteArray, types);
    QFETCH(QStringList, items);
    QFETCH(QStringList, debug);
    // Debug lines of this category have to be switched on, or there might be nothing for
    // LogCapture to find.
    QLoggingCategory::setFilterRules(QStringLiteral("configurator.modules.debug=true"));
    ExternalModulesWgt m;
    // Starting from Ethernet makes the reset visible: the checks at the end would hold trivially
    // on a new container.
    m.select_module(MODULE_ETHERNET);
    // The capture starts after the selection, so the lines it holds come from
    // set_supported_modules.
    LogCapture log;
    m.set_supported_modules(types);
    QCOMPARE(combo_items(m.module_combo), items);
    QStringList unknown;
    for (const QString &line : log.lines())
        if (line.contains("Unknown module type"))
            unknown << line;
    QCOMPARE(unknown, debug);
    QCOMPARE(m.module_combo->currentText(), QStringLiteral("Отсутствует"));
    QCOMPARE(m.page_stack->currentIndex(), 0);
    QCOMPARE(m.info_stack->currentWidget(), static_cast<QWidget *>(m.operator_info));
}

void TestExternalModules::select_module()
{
    // One row of the table: the kinds listed, the kind then selected, and what the list, the page,
    // the panel and the reported kind have to be afterwards.
    struct Case
    {
        const char *name;
        QByteArray listed;
        int module;
        QString current;
        int page; // kind of the page shown, -1 an empty widget
        bool ethernet_panel;
        bool phone_visible;
        int reported;
    };
    // A kind missing from the list falls back to none and is reported as 0. Kind 1 is listed and
    // stays reported as 1 although it has no settings page, so a missing page and an unknown kind
    // are different results.
    const QList<Case> cases = {
        {"5 not listed", QByteArray::fromHex("0208"), 5, "Отсутствует", -1, false, true, 0},
        {"8", QByteArray::fromHex("0208"), 8, "Ethernet", 8, true, true, 8},
        {"10", QByteArray::fromHex("0A"), 10, "ТАЛМИР КЭВ 2G/4G", 10, false, false, 10},
        {"1 with RS485 listed", QByteArray::fromHex("0105"), 1, "RS485", -1, false, true, 1},
        {"9", QByteArray::fromHex("09"), 9, "Wi-Fi", 9, true, true, 9},
        {"7", QByteArray::fromHex("07"), 7, "2G_NB_IoT", 7, false, true, 7},
    };
    for (const Case &c : cases) {
        ExternalModulesWgt m;
        m.show();
        // The list has to be filled before the selection, because the kind is searched among the
        // listed ones.
        m.set_supported_modules(c.listed);
        m.select_module(c.module);
        // QVERIFY2 adds the case name to the failure text; in a plain loop nothing else would tell
        // which case failed.
        QVERIFY2(m.module_combo->currentText() == c.current, c.name);
        QVERIFY2(shown_kind(m) == c.page, c.name);
        QVERIFY2((m.info_stack->currentWidget() == m.ethernet_info) == c.ethernet_panel, c.name);
        QVERIFY2(!m.operator_info->row(MobileOperatorInfo::PHONE)->isHidden() == c.phone_visible, c.name);
        QVERIFY2(m.reported_module() == c.reported, c.name);
        // For a kind that was not listed, module_type falls back to 0 as reported_module does.
        QVERIFY2(m.module_type() == (c.reported ? c.module : 0), c.name);
    }
    // A kind the meter reported stays reported when the user picks another.
    ExternalModulesWgt m;
    m.select_module(MODULE_ETHERNET);
    // Changing the list by hand stands for the user's choice. findData looks the kind up, so the
    // test does not depend on its position.
    m.module_combo->setCurrentIndex(m.module_combo->findData(MODULE_2G));
    QCOMPARE(m.reported_module(), int(MODULE_ETHERNET));
    QCOMPARE(m.current_module_type(), int(MODULE_2G));
    QCOMPARE(m.page_for_module(MODULE_WIFI), static_cast<BaseExternalWgt *>(m.page_wifi));
    // There is no page for no module, so callers of page_for_module have to expect a null pointer.
    QCOMPARE(m.page_for_module(MODULE_NONE), nullptr);
}

void TestExternalModules::hand_choice()
{
    ExternalModulesWgt m;
    // The Wi-Fi page in TCP-server mode with a server address left from before: its mode
    // handling, when it runs, empties the server inputs.
    m.page_wifi->server_address->setText("10.0.0.9");
    // Choosing a kind by hand runs that page's mode handling, and the address set above is the
    // marker that proves it.
    m.module_combo->setCurrentText("Wi-Fi");
    QCOMPARE(shown_kind(m), int(MODULE_WIFI));
    QVERIFY(m.page_wifi->server_address->text().isEmpty());
    QCOMPARE(m.info_stack->currentWidget(), static_cast<QWidget *>(m.ethernet_info));

    m.module_combo->setCurrentText("2G");
    QCOMPARE(shown_kind(m), int(MODULE_2G));
    QCOMPARE(m.info_stack->currentWidget(), static_cast<QWidget *>(m.operator_info));
    for (int r = 0; r < MobileOperatorInfo::ROW_COUNT; ++r)
        QVERIFY(m.operator_info->row(MobileOperatorInfo::Row(r))->isVisibleTo(&m));

    // The Ethernet page is not touched by a choice of "2G".
    m.page_ethernet->server_address->setText("10.0.0.9");
    // If a choice ran the mode handling of a page other than the chosen one, the address set on
    // the Ethernet page could be emptied the way the Wi-Fi address was.
    m.module_combo->setCurrentText("4G/2G");
    QCOMPARE(m.page_ethernet->server_address->text(), QStringLiteral("10.0.0.9"));
}

void TestExternalModules::write_signal_and_default_record()
{
    ExternalModulesWgt m;
    QSignalSpy writes(&m, &ExternalModulesWgt::sgn_write_external_module_settings);
    m.write_button->click();
    QCOMPARE(writes.count(), 1);
    // The signal goes out even when no module is chosen and then carries MODULE_NONE, so a
    // receiver has to handle that kind.
    QCOMPARE(writes.first().first().value<EXTERNAL_MODULES>(), MODULE_NONE);

    // Without a current settings page the container returns a default record. SIM, antenna and
    // connection type are then 2 and not 0, which would be a real choice.
    const ExternalModuleSettings s = m.get_module_settings();
    const ExternalModuleSettings d;
    QCOMPARE(s.used_sim, 2);
    QCOMPARE(s.antenna_type, 2);
    QCOMPARE(s.connection_type, 2);
    QCOMPARE(s.ethernet_exchange_mode, 1);
    QCOMPARE(s.wifi_exchange_mode, 16);
    // No heartbeat is an empty optional, not the number 0.
    QVERIFY(!s.heartbeat_period);
    QVERIFY(s.apn.isEmpty() && s.local_ip.isEmpty() && s.ssid.isEmpty());
    QCOMPARE(m.gate_speed(), 0);
    QCOMPARE(m.gate_frequency(), 0);
    QVERIFY(!m.is_gate_enabled());
    m.update_gate_checked(); // nothing to do without a page

    m.select_module(MODULE_ETHERNET);
    m.write_button->click();
    // The kind in the signal follows the current choice: the first click sent none, this one sends
    // Ethernet.
    QCOMPARE(writes.last().first().value<EXTERNAL_MODULES>(), MODULE_ETHERNET);
    QCOMPARE(m.get_module_settings().ethernet_exchange_mode, 1);
}

void TestExternalModules::dhcp_only_for_the_lan_pages()
{
    ExternalModulesWgt m;
    m.page_ethernet->set_dhcp(false);
    m.page_ethernet->set_mask("255.255.255.0");
    m.page_wifi->set_dhcp(false);
    // With a 2G page current the DHCP value has nowhere to go. The mask set above would be emptied
    // if it reached the Ethernet page, so that field is checked along with the boxes.
    m.select_module(MODULE_2G);
    m.set_dhcp(true);
    QVERIFY(!m.page_ethernet->dhcp_checked());
    QVERIFY(!m.page_wifi->dhcp_checked());
    QCOMPARE(m.page_ethernet->mask->text(), QStringLiteral("255.255.255.0"));
    m.select_module(MODULE_ETHERNET);
    m.set_dhcp(true);
    QVERIFY(m.page_ethernet->dhcp_checked());
    // Checking DHCP empties the mask typed by hand, because the module then gets its addresses
    // from the network.
    QVERIFY(m.page_ethernet->mask->text().isEmpty());
    // Wi-Fi keeps its state although it has the same box: DHCP goes to the current page, unlike
    // the settings in forwarding_reaches_every_page.
    QVERIFY(!m.page_wifi->dhcp_checked());
}

void TestExternalModules::frequency_range_reaches_the_relay_pages()
{
    ExternalModulesWgt m;
    // The page selected here is not one of the five that are checked, so the range has to reach
    // pages in the background.
    m.select_module(MODULE_2G);
    m.set_freq_range_hw_type(FrequencyRangeCountry(1));
    const LumoGateSettingsWgt *gates[] = {m.page_4g_2g_lumo->gate, m.page_2g_nb_iot->gate, m.page_ethernet->gate,
                                          m.page_wifi->gate, m.page_2g4g->gate};
    // Item 0 of each rebuilt list must hold 863900000 Hz, the first frequency for range 1.
    for (const LumoGateSettingsWgt *g : gates)
        QCOMPARE(g->frequency_list()->itemData(0).toUInt(), 863900000u);
}

// A value reaches every page, the current one or not, and the version is kept.
void TestExternalModules::forwarding_reaches_every_page()
{
    ExternalModulesWgt m;
    m.set_version_communication_soft(ver(7, 7));
    // Stack entries without a settings page are plain widgets; the cast gives null for them and
    // they are skipped.
    for (int i = 0; i < m.page_stack->count(); ++i)
        if (auto *p = qobject_cast<BaseExternalWgt *>(m.page_stack->widget(i)))
            QCOMPARE(p->communication_version().minor, int16_t(7));
    ExternalModuleSettings s;
    s.apn = "internet";
    // No module has been selected, so neither of the two pages checked next is current, yet both
    // receive the APN.
    m.set_module_settings(s);
    QCOMPARE(m.page_2g->apn->text(), QStringLiteral("internet"));
    QCOMPARE(m.page_2g4g->apn->text(), QStringLiteral("internet"));
    m.set_wifi_exchange_mode(32);
    QCOMPARE(m.page_wifi->exchange_mode(), 32u);
    m.set_ethernet_exchange_mode(2);
    QCOMPARE(m.page_ethernet->exchange_mode(), 2u);
    // Disabling reaches the module list and the page inputs but not the two buttons, so a caller
    // that wants those off must switch them separately.
    m.set_widgets_enabled(false);
    QVERIFY(!m.module_combo->isEnabled());
    QVERIFY(!m.page_2g->apn->isEnabled());
    QVERIFY(m.read_button_enabled()); // the buttons have their own switches
    m.set_read_button_enabled(false);
    m.set_write_button_enabled(false);
    QVERIFY(!m.read_button_enabled() && !m.write_button_enabled());
    m.set_client_addr(48);
    QCOMPARE(m.client_address(), 48u);

    // Both panels get the same address so that the difference after clear_all is plain: the
    // operator panel loses it, the Ethernet panel keeps it.
    m.operator_info->set_ip("1.2.3.4");
    m.ethernet_info->set_ip("1.2.3.4");
    m.clear_all();
    QVERIFY(m.page_2g->apn->text().isEmpty());
    QCOMPARE(row(m, MobileOperatorInfo::IP), QStringLiteral("IP: "));
    QCOMPARE(m.ethernet_info->ip_row()->text(), QStringLiteral("1.2.3.4")); // not cleared

    m.set_module_firmware_version("2.1.0");
    QCOMPARE(m.page_2g4g->firmware_version->text(), QStringLiteral("2.1.0"));
    // Six characters of code 8 in place of a version count as no answer, and the field shows a
    // message instead of unprintable characters.
    m.set_module_firmware_version(QString::fromLatin1("\x08\x08\x08\x08\x08\x08"));
    QCOMPARE(m.page_2g4g->firmware_version->text(), QStringLiteral("Модуль не отвечает или отсутствует."));
}

// Each row: the page's mode before, the text, then the option word's mode (0: none) and the
// resulting fields: dhcp|mask|gateway|local IP|server|server port|local port|saved port|heartbeat.
void TestExternalModules::ethernet_texts_data()
{
    QTest::addColumn<int>("mode_before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode_after");
    QTest::addColumn<QString>("fields");
    // Names for the mode numbers used in the rows; the test passes them to
    // set_ethernet_exchange_mode.
    const int client = 2, server = 1, radio = 8;
    QTest::newRow("dhcp=0 fixed addresses")
        << client << "dhcp=0;msk=00FFFFFF;gt=0101A8C0;li=6401A8C0" << 0
        << "fixed|255.255.255.0|192.168.1.1|192.168.1.100|||0|0|hb default";
    // The same addresses as above are in the text, but dhcp=1 keeps them out of the fields.
    QTest::newRow("dhcp=1 leaves them empty")
        << client << "dhcp=1;msk=00FFFFFF;gt=0101A8C0;li=6401A8C0" << 0 << "dhcp||||||0|0|hb default";
    QTest::newRow("di dotted") << client << "dhcp=0;di=10.0.0.5" << 0 << "fixed||||10.0.0.5||0|0|hb default";
    // The server address may come dotted or as reversed hex: 05 00 00 0A also gives 10.0.0.5.
    QTest::newRow("di hex") << client << "dhcp=0;di=0500000A" << 0 << "fixed||||10.0.0.5||0|0|hb default";
    // Ports are hex with the high byte first, so 0050 is 80, while the addresses in the same text
    // are reversed.
    QTest::newRow("dp 0050") << client << "dhcp=0;dp=0050" << 0 << "fixed|||||80|0|0|hb default";
    QTest::newRow("lp in TCP server mode") << server << "dhcp=0;lp=1F90" << server
                                           << "fixed||||||8080|8080|hb default";
    // Stored in a radio mode too; the option word's radio mode shows no local port.
    QTest::newRow("lp in a radio mode") << radio << "dhcp=0;lp=1F90" << radio << "fixed|||||||8080|hb default";
    // The port was stored while a radio mode was on and appears when the server mode arrives. That
    // mode also empties the server address and server port the text had just given.
    QTest::newRow("TCP server read after a radio mode")
        << radio << "dhcp=0;lp=1F90;di=0A00000A;dp=0050" << server << "fixed||||||8080|8080|hb default";
    QTest::newRow("hbp 3600") << client << "dhcp=0;hbp=3600" << 0 << "fixed||||||0|0|hb 60";
    // Under one minute the result is 0, which is not shown as a period but checks the default box.
    QTest::newRow("hbp 59 the default") << client << "dhcp=0;hbp=59" << 0 << "fixed||||||0|0|hb default";
    QTest::newRow("first item holding the key") << client << "dhcp=0;xli=0101A8C0;li=0201A8C0" << 0
                                                << "fixed|||192.168.1.1|||0|0|hb default";
    // Without a dhcp= item the addresses are taken, whatever the box held before.
    QTest::newRow("no dhcp item, box checked") << client << "msk=00FFFFFF;li=6401A8C0" << 0
                                               << "dhcp|255.255.255.0||192.168.1.100|||0|0|hb default";
}

void TestExternalModules::ethernet_texts()
{
    QFETCH(int, mode_before);
    QFETCH(QString, text);
    QFETCH(int, mode_after);
    QFETCH(QString, fields);
    ExternalModulesWgt m;
    m.select_module(MODULE_ETHERNET);
    // The old mode is set before the text because it decides which fields the text can fill; this
    // is the order of a read, where the option word comes last.
    m.set_ethernet_exchange_mode(mode_before);
    // Starting from 0 means that a saved port in the result must come from the text.
    m.page_ethernet->set_saved_local_port(0);
    m.set_ethernet_settings(text);
    // A mode of 0 stands for a text without a following option word, so the page stays in its
    // earlier mode.
    if (mode_after)
        m.set_ethernet_exchange_mode(mode_after);
    QCOMPARE(lan_fields(m.page_ethernet), fields);
}

void TestExternalModules::ethernet_mode_after_the_text()
{
    struct Case
    {
        const char *text;
        QString status;
    };
    // cs=1 is the one value here that means connected; 0 and 2 read alike. Without a cs item the
    // status row keeps what it showed, which the marker "kept" reveals.
    const QList<Case> cases = {
        {"cs=1", "Соединение установлено"},
        {"cs=0", "Соединение не установлено"},
        {"cs=2", "Соединение не установлено"},
        {"dhcp=1", "kept"},
    };
    for (const Case &c : cases) {
        ExternalModulesWgt m;
        m.select_module(MODULE_ETHERNET);
        m.ethernet_info->set_connection_status("kept");
        m.operator_info->set_ip("1.2.3.4");
        m.set_ethernet_settings(QString::fromLatin1(c.text));
        QVERIFY2(m.ethernet_info->status_row()->text() == c.status, c.text);
        // The address put into the operator panel beforehand has to go, in each case and whatever
        // the Ethernet text contains.
        QCOMPARE(row(m, MobileOperatorInfo::IP), QStringLiteral("IP: "));
    }
    // The option word's DHCP bit empties the addresses the text gave, also when the box was
    // already checked.
    ExternalModulesWgt m;
    m.select_module(MODULE_ETHERNET);
    m.set_ethernet_settings("msk=00FFFFFF;gt=0101A8C0;li=6401A8C0");
    QVERIFY(m.page_ethernet->dhcp_checked());
    // The box is already checked, so setting it again gives no toggled signal. Emptying the
    // addresses therefore can't rest on that signal alone.
    m.set_dhcp(true);
    QCOMPARE(lan_fields(m.page_ethernet), QStringLiteral("dhcp|||||||0|hb default"));
}

// version, mode and DHCP box before, text, option word (mode, dhcp; mode 0: none), fields:
// dhcp|mask|gateway|local IP|server|server port|local port|saved port|heartbeat|ssid|password.
void TestExternalModules::wifi_texts_data()
{
    QTest::addColumn<Version_Communication_Soft>("version");
    QTest::addColumn<bool>("dhcp_before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode_after");
    QTest::addColumn<bool>("dhcp_after");
    QTest::addColumn<QString>("fields");
    const QString positional = "C0A80164;C0A80101;FFFFFF00;net;secret;srv.example;50;1F90;F";
    // The same settings by key: addresses reversed, ports as four hex digits and the heartbeat in
    // decimal seconds, 900 / 60 = 15.
    const QString keys = "msk=00FFFFFF;gt=0101A8C0;li=6401A8C0;di=0A00000A;lp=1F90;dp=0050;hbp=900;sd=net;ps=secret";
    // The positional layout applies from version 7.4 on; the 8.0 row guards against comparing the
    // minor number alone, the 7.3 rows use keys.
    QTest::newRow("7.4 positional") << ver(7, 4) << false << positional << 0 << false
                                    << "fixed|255.255.255.0|192.168.1.1|192.168.1.100|srv.example|80|0|8080|hb 15|net|secret";
    QTest::newRow("8.0 positional") << ver(8, 0) << false << positional << 0 << false
                                    << "fixed|255.255.255.0|192.168.1.1|192.168.1.100|srv.example|80|0|8080|hb 15|net|secret";
    QTest::newRow("7.4 item 0 of 0") << ver(7, 4) << false << "0;C0A80101;FFFFFF00;net;pw;s;50;1F90;0" << 0 << false
                                     << "fixed|255.255.255.0|192.168.1.1||s|80|0|8080|hb default|net|pw";
    // With eight items nothing is taken over, but the old fields have already been emptied: the
    // network name "old" set by the test is gone.
    QTest::newRow("7.4 eight items only clear") << ver(7, 4) << false << "C0A80164;C0A80101;FFFFFF00;net;pw;s;50;1F90"
                                                << 0 << false << "fixed||||||0|0|hb default||";
    // The layout is chosen by version and not by looking at the text. The key text happens to have
    // nine items, so item four, di=..., lands in the network name and item five in the password.
    QTest::newRow("7.4 reads a key text by position") << ver(7, 4) << false << keys << 0 << false
                                                       << "fixed||||dp=0050||0|0|hb default|di=0A00000A|lp=1F90";
    QTest::newRow("7.3 keys") << ver(7, 3) << false << keys << 0 << false
                              << "fixed|255.255.255.0|192.168.1.1|192.168.1.100|10.0.0.10|80|0|8080|hb 15|net|secret";
    // The box is checked at start: a fixed-address module still shows its addresses.
    QTest::newRow("7.3 fixed addresses read at start") << ver(7, 3) << true << keys << 32 << false
                                                       << "fixed|255.255.255.0|192.168.1.1|192.168.1.100|10.0.0.10|80|8080|8080|hb 15|net|secret";
    // The option word's DHCP setting removes the three addresses the text had filled in, while the
    // server address and the ports remain.
    QTest::newRow("7.3 DHCP module") << ver(7, 3) << true << keys << 32 << true
                                     << "dhcp||||10.0.0.10|80|8080|8080|hb 15|net|secret";
    // The local port saved from the text is shown once mode 16 arrives, and the server address and
    // server port are emptied, as on the Ethernet page.
    QTest::newRow("7.3 TCP server after a radio mode") << ver(7, 3) << false << keys << 16 << false
                                                       << "fixed|255.255.255.0|192.168.1.1|192.168.1.100|||8080|8080|hb 15|net|secret";
}

void TestExternalModules::wifi_texts()
{
    QFETCH(Version_Communication_Soft, version);
    QFETCH(bool, dhcp_before);
    QFETCH(QString, text);
    QFETCH(int, mode_after);
    QFETCH(bool, dhcp_after);
    QFETCH(QString, fields);
    ExternalModulesWgt m;
    // The version has to be known before the text arrives, since it selects between the two
    // layouts.
    m.set_version_communication_soft(version);
    m.select_module(MODULE_WIFI);
    // Rows that end in mode 16 start from 64 so that the mode really changes; the others start
    // from 32.
    m.set_wifi_exchange_mode(mode_after == 16 ? 64 : 32);
    m.page_wifi->set_dhcp(dhcp_before);
    m.page_wifi->set_saved_local_port(0);
    // A leftover name that must be replaced or cleared; if it survives, the text was not applied
    // at all.
    m.page_wifi->set_ssid("old");
    m.set_wifi_settings(text);
    if (mode_after) {
        // DHCP is applied before the mode, as two separate steps after the text, so the rows check
        // the state after the whole sequence.
        m.set_dhcp(dhcp_after);
        m.set_wifi_exchange_mode(mode_after);
    }
    QCOMPARE(wifi_fields(m.page_wifi), fields);
}

void TestExternalModules::wifi_password_stays_out_of_the_debug_lines()
{
    QLoggingCategory::setFilterRules(QStringLiteral("configurator.modules.debug=true"));
    // The two versions use different layouts, and the password has to be cut out of the logged
    // text by key in one and by position in the other.
    for (const Version_Communication_Soft v : {ver(7, 3), ver(7, 4)}) {
        ExternalModulesWgt m;
        m.set_version_communication_soft(v);
        m.select_module(MODULE_WIFI);
        LogCapture log;
        m.set_wifi_settings(v.minor == 3 ? "li=6401A8C0;sd=net;ps=Sekr3t;hbp=60"
                                         : "C0A80164;C0A80101;FFFFFF00;net;Sekr3t;s;50;1F90;F");
        // The page must get the full password: blanking is for the logged copy and must not touch
        // the text being parsed.
        QCOMPARE(m.page_wifi->wifi_password->text(), QStringLiteral("Sekr3t"));
        QCOMPARE(log.count("Wi-fi module settings:"), 1);
        // The items on both sides of the blank are checked as well, so leaving out the whole item
        // or the rest of the line would also fail.
        QVERIFY(log.contains(v.minor == 3 ? "sd=net;ps=;hbp=60" : "FFFFFF00;net;;s;"));
        QVERIFY(!log.contains("Sekr3t"));
    }
}

void TestExternalModules::module_2g4g_texts()
{
    ExternalModulesWgt m;
    m.select_module(MODULE_TALMIR_KEV_2G4G);
    // The order is local port, APN, login, password, host, port, heartbeat and mode. The two empty
    // items still count, so the fields after them keep their places.
    m.set_2g4g_module_settings("5000,internet,,,10.0.0.5,9000,15,1");
    ExternalModuleSettings s = m.get_module_settings();
    QCOMPARE(s.local_port, uint16_t(5000));
    QCOMPARE(s.apn, QStringLiteral("internet"));
    QVERIFY(s.login.isEmpty() && s.password.isEmpty());
    QCOMPARE(s.host, QStringLiteral("10.0.0.5"));
    QCOMPARE(s.port, uint16_t(9000));
    // The heartbeat is taken as it stands, 15 staying 15; there is no division by 60 as there is
    // for the hbp key.
    QCOMPARE(s.heartbeat_period, std::optional<uint16_t>(15));
    QCOMPARE(s.lumo_mode, uint8_t(1));
    // Seven items change nothing; a ninth is ignored.
    m.set_2g4g_module_settings("6000,other,,,10.0.0.6,9001,20");
    // A text that is one item short is rejected as a whole, so the earlier APN remains rather than
    // a mixture of old and new values.
    QCOMPARE(m.get_module_settings().apn, QStringLiteral("internet"));
    m.set_2g4g_module_settings("6000,other,u,p,10.0.0.6,9001,20,0,extra");
    s = m.get_module_settings();
    QCOMPARE(s.apn, QStringLiteral("other"));
    QCOMPARE(s.login, QStringLiteral("u"));
    QCOMPARE(s.local_port, uint16_t(6000));
    QCOMPARE(s.lumo_mode, uint8_t(0));
}

// AT answer lines of the cellular modules: the operator panel's rows after the text.
void TestExternalModules::at_state_texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows"); // IP, ICCID, phone, RSSI, IMEI, network, operator
    // The address is the bare first line, the other values are found by their prefixes. Signal 18
    // gives 2 * 18 - 114 = -78 dBm, the fourth COPS field, 7, names the network, and the operator
    // is put in capitals.
    QTest::newRow("full text")
        << "10.1.2.3\n+CCID: 8970101234567890123\n+CNUM: ,\"+79001234567\"\n+CSQ: 18,99\n"
           "+SIMEI: 861234567890123\n+COPS: 0,0,\"Net One\",7"
        << QStringList{"IP: 10.1.2.3",       "ICCID: 8970101234567890123", "Телефон: +79001234567",
                       "RSSI: -78 dBm",      "IMEI: 861234567890123",      "Текущая сеть: LTE-M",
                       "Оператор: NET ONE"};
    // The address is the third CNACT field without its quotes. CNUM has a single field here and
    // therefore gives no phone number.
    QTest::newRow("CNACT") << "+CNACT: 0,1,\"10.0.0.7\"\n+ICCID: 123\n+CNUM: \"x\""
                           << QStringList{"IP: 10.0.0.7",        "ICCID: 123",          "Телефон: нет данных",
                                          "RSSI: Неизвестно",    "IMEI: нет данных",    "Текущая сеть: неизвестно",
                                          "Оператор: нет данных"};
    // No line starts with a CCID prefix, so the second line is taken as the ICCID whatever it
    // contains, here the CNACT line itself.
    QTest::newRow("IPADDR wins over CNACT and line 0")
        << "10.9.9.9\n+CNACT: 0,1,\"10.0.0.7\"\n+IPADDR: 10.0.0.8"
        << QStringList{"IP: 10.0.0.8",     "ICCID: +CNACT: 0,1,\"10.0.0.7\"", "Телефон: нет данных",
                       "RSSI: Неизвестно", "IMEI: нет данных",                "Текущая сеть: неизвестно",
                       "Оператор: нет данных"};
    QTest::newRow("CNACT of two fields sets no IP")
        << "10.9.9.9\n+CNACT: 0,1"
        << QStringList{"IP: ", "ICCID: ", "Телефон: ", "RSSI: ", "IMEI: нет данных", "Текущая сеть: неизвестно",
                       "Оператор: нет данных"};
    // The first number is above 255, so the line is not accepted as an address and the row stays
    // empty.
    QTest::newRow("256.1.1.1 is no address")
        << "256.1.1.1\n+SIMEI: 1"
        << QStringList{"IP: ", "ICCID: ", "Телефон: ", "RSSI: ", "IMEI: 1", "Текущая сеть: неизвестно",
                       "Оператор: нет данных"};
    QTest::newRow("two lines")
        << "10.1.2.3\n+COPS: 0,0,\"mts\",0"
        << QStringList{"IP: 10.1.2.3", "ICCID: ", "Телефон: ", "RSSI: ", "IMEI: нет данных", "Текущая сеть: GSM",
                       "Оператор: MTS"};
    // Three COPS fields lack the network, and then the operator is not taken either. A signal that
    // is not a number counts as 0 and shows -115 dBm, not as unknown.
    QTest::newRow("COPS of three fields")
        << "x\ny\nz\n+CSQ: abc\n+COPS: 0,0,\"mts\""
        << QStringList{"IP: ", "ICCID: y", "Телефон: нет данных", "RSSI: -115 dBm", "IMEI: нет данных",
                       "Текущая сеть: неизвестно", "Оператор: нет данных"};
}

void TestExternalModules::at_state_texts()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    ExternalModulesWgt m;
    m.select_module(MODULE_4G_2G);
    m.set_module_state(7, text);
    QStringList got;
    // The loop starts at the IP row because the status row depends on the state number and not on
    // the text; it is compared by itself afterwards.
    for (int r = MobileOperatorInfo::IP; r < MobileOperatorInfo::ROW_COUNT; ++r)
        got << m.operator_info->row(MobileOperatorInfo::Row(r))->text();
    QCOMPARE(got, rows);
    QCOMPARE(row(m, MobileOperatorInfo::STATUS), QStringLiteral("Статус соединения: GSM соединение установлено."));
}

void TestExternalModules::signal_levels_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("shown");
    // 0 and 1 don't follow the line used from 2 on: 2 * 0 - 114 would be -114 and 2 * 1 - 114
    // would be -112.
    QTest::newRow("0") << "0" << "-115 dBm";
    QTest::newRow("1") << "1" << "-111 dBm";
    // From here each step adds 2 dBm: 2 gives -110 and 31 gives 2 * 31 - 114 = -52.
    QTest::newRow("2") << "2" << "-110 dBm";
    QTest::newRow("31") << "31" << "-52 dBm";
    QTest::newRow("99") << "99" << "Неизвестно";
}

void TestExternalModules::signal_levels()
{
    QFETCH(QString, code);
    QFETCH(QString, shown);
    ExternalModulesWgt m;
    m.select_module(MODULE_2G);
    // Three filler lines come first because the signal row is not filled from a text of two lines.
    m.set_module_state(0, "a\nb\nc\n+CSQ: " + code + ",0");
    QCOMPARE(row(m, MobileOperatorInfo::RSSI), "RSSI: " + shown);
}

// Texts of the maker's 2G/4G, the Ethernet and the Wi-Fi modules: both panels after the text.
void TestExternalModules::other_state_texts_data()
{
    QTest::addColumn<int>("module");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ethernet");
    QTest::addColumn<QString>("cellular");
    const QString empty_cellular = "Статус соединения: в работе.|IP: |ICCID: |Телефон: |RSSI: |IMEI: |Текущая сеть: |Оператор: ";
    // The first three items are not shown. Then come network, operator, signal, address, IMEI and
    // ICCID. The operator keeps its spelling, unlike the one from an AT answer, and the phone has
    // no item of its own.
    QTest::newRow("2G/4G of 9 items") << 10 << "a,b,c,7,MegaNet,-70 dBm,10.2.3.4,86123,8970"
                                      << "|||"
                                      << "Статус соединения: в работе.|IP: 10.2.3.4|ICCID: 8970|Телефон: нет данных|"
                                         "RSSI: -70 dBm|IMEI: 86123|Текущая сеть: LTE-M|Оператор: MegaNet";
    // One item short: the rows stay empty, but the status is still set, since it comes from the
    // state number.
    QTest::newRow("2G/4G of 8 items") << 10 << "a,b,c,7,MegaNet,-70 dBm,10.2.3.4,86123" << "|||" << empty_cellular;
    const QString caption_rows = "IP: |ICCID: |Телефон: |RSSI: |IMEI: |Текущая сеть: |Оператор: ";
    QTest::newRow("Ethernet present") << 8 << "cf=00000001;li=0101A8C0;msk=00FFFFFF;gt=FE01A8C0"
                                      << "ожидание подключения|192.168.1.1|192.168.1.254|255.255.255.0"
                                      << "Статус соединения: |" + caption_rows;
    // Without a cf item the module counts as present, and the gateway and mask missing from the
    // text just stay empty.
    QTest::newRow("Ethernet without cf") << 8 << "li=0101A8C0" << "ожидание подключения|192.168.1.1||"
                                         << "Статус соединения: |" + caption_rows;
    // A zero cf means that there is no module. The status given by the state number is replaced,
    // and the addresses in the same text are not shown.
    QTest::newRow("Ethernet cf=00000000") << 8 << "cf=00000000;li=0101A8C0;msk=00FFFFFF"
                                          << "Модуль отсутствует|||" << "Статус соединения: |" + caption_rows;
    // 01 also counts as absent although it is not zero; just the eight-digit form of the row above
    // is accepted as present.
    QTest::newRow("Ethernet cf=01") << 8 << "cf=01;li=0101A8C0" << "Модуль отсутствует|||"
                                    << "Статус соединения: |" + caption_rows;
    // Wi-Fi sends its addresses dotted, so they are shown without the reversed-hex conversion used
    // for Ethernet.
    QTest::newRow("Wi-Fi") << 9 << "msk=255.255.255.0;gt=192.168.1.1;li=192.168.1.50"
                           << "ожидание подключения|192.168.1.50|192.168.1.1|255.255.255.0"
                           << "Статус соединения: |" + caption_rows;
}

void TestExternalModules::other_state_texts()
{
    QFETCH(int, module);
    QFETCH(QString, text);
    QFETCH(QString, ethernet);
    QFETCH(QString, cellular);
    ExternalModulesWgt m;
    m.select_module(module);
    m.set_module_state(7, text);
    // Both panels are compared for each kind, so a text that reaches the wrong one, or fails to
    // clear it, is noticed.
    QCOMPARE(ethernet_panel(m), ethernet);
    QCOMPARE(operator_panel(m), cellular);
}

void TestExternalModules::state_names()
{
    QLoggingCategory::setFilterRules(QStringLiteral("configurator.modules.debug=true"));
    ExternalModulesWgt m;
    // Reported kind 0: the operator panel's status stays without a name. An empty text
    // clears both panels and sets only the status row.
    m.operator_info->set_imei("1");
    m.ethernet_info->set_ip("1.2.3.4");
    // Nothing was reported before this call, so the number 3 has no table of names to be looked up
    // in.
    m.set_module_state(3, QString());
    QCOMPARE(operator_panel(m), QStringLiteral("Статус соединения: .|IP: |ICCID: |Телефон: |RSSI: |IMEI: |"
                                               "Текущая сеть: |Оператор: "));
    QCOMPARE(ethernet_panel(m), QStringLiteral("|||"));
    m.select_module(MODULE_2G);
    // State 8 has a name for a 2G module. The empty text brings no IMEI, so that row falls back to
    // its caption.
    m.set_module_state(8, QString());
    QCOMPARE(row(m, MobileOperatorInfo::STATUS), QStringLiteral("Статус соединения: TCP соединение установлено."));
    QCOMPARE(row(m, MobileOperatorInfo::IMEI), QStringLiteral("IMEI: "));
    m.select_module(MODULE_ETHERNET);
    // State 12 has a name for Ethernet but none for Wi-Fi, which is checked next: the number has
    // to be looked up in the table of the reported kind.
    m.set_module_state(12, QString());
    QCOMPARE(m.ethernet_info->status_row()->text(), QStringLiteral("проверка TCP-соединения"));
    m.select_module(MODULE_WIFI);
    m.set_module_state(12, QString());
    QCOMPARE(m.ethernet_info->status_row()->text(), QString()); // no such Wi-Fi state
    // The status comes by the reported kind, the text's parser by the chosen one.
    m.module_combo->setCurrentText("2G");
    LogCapture log;
    // A marker in the Ethernet panel: its disappearance proves that the address is cleared even
    // though the text is parsed for the other panel.
    m.ethernet_info->set_ip("x");
    // Wi-Fi is still the reported kind while 2G is the chosen one. State 7 therefore gets its
    // Wi-Fi name in the Ethernet panel, and the text is read as AT lines, its first line going to
    // the operator panel's IP row.
    m.set_module_state(7, "10.1.2.3\n+ICCID: 1\nz");
    QCOMPARE(m.ethernet_info->status_row()->text(), QStringLiteral("ожидание подключения"));
    QCOMPARE(m.ethernet_info->ip_row()->text(), QString());
    QCOMPARE(row(m, MobileOperatorInfo::IP), QStringLiteral("IP: 10.1.2.3"));
    QVERIFY(log.contains("External module state data: 10.1.2.3"));
}

// The tests create widgets, so they need the GUI application that QTEST_MAIN sets up.
QTEST_MAIN(TestExternalModules)
#include "test_external_modules.moc"
