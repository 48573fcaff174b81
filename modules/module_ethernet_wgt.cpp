/*
 * Builds the settings page of an Ethernet module and, derived from it, that of a Wi-Fi module, and
 * moves values between their inputs and an ExternalModuleSettings. A new exchange mode arrives by
 * the combo box signal and ends in handle_exchange_mode, which opens the inputs of that mode and
 * may empty others. The update methods join the mode with inputs_on, the flag left by
 * set_widgets_enabled. For a read, clear_read_values marks the inputs as not read, the setters
 * fill them, and holds_values tells whether all needed values are there. The firmware version has
 * to be set first, as several of these steps test it.
 */
#include "modules/module_ethernet_wgt.h"

#include "common/lumo_gate_settings_wgt.h"
#include "common/spin_box_reading.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPalette>
#include <QVBoxLayout>

// The off colour is taken from the top-level window's palette at the time of the call, so a later
// palette change shows up only after another call.
void set_input_on(QLineEdit *input, bool on)
{
    input->setReadOnly(!on);
    QPalette palette = input->palette();
    const QColor base = on ? QColor(255, 255, 255) : input->window()->palette().color(QPalette::Window);
    palette.setColor(QPalette::All, QPalette::Base, base);
    input->setPalette(palette);
}

ExternalModuleEthernetWgt::ExternalModuleEthernetWgt(QWidget *parent) : WithRelayGroup(parent)
{
    // The validator has to exist before the address inputs are made, because make_text_input
    // passes on the pointer as it is at that moment.
    make_ip_validator();
    dhcp = new QCheckBox(tr("DHCP"), this);
    mask = make_text_input(this, ip_validator);
    gateway = make_text_input(this, ip_validator);
    local_ip = make_text_input(this, ip_validator);
    server_address = new QLineEdit(this);
    server_port = new QLineEdit(this);
    server_port->setValidator(new QIntValidator(0, 65535, server_port));
    local_port = make_port_input(this);
    exchange_mode_choice = new QComboBox(this);
    // The Wi-Fi page replaces the codes of these items by position, so their order must stay the
    // same in both constructors.
    exchange_mode_choice->addItem(tr("TCP-сервер"), ETHERNET_EXCHANGE_CODES.server);
    exchange_mode_choice->addItem(tr("TCP-клиент"), ETHERNET_EXCHANGE_CODES.client);
    exchange_mode_choice->addItem(tr("Lumo-стандартный"), ETHERNET_EXCHANGE_CODES.lumo_standard);
    exchange_mode_choice->addItem(tr("Lumo-ускоренный"), ETHERNET_EXCHANGE_CODES.lumo_accelerated);
    heartbeat = make_heartbeat_row(this);
    gate = make_relay_gate(this);
    gate->setEnabled(false);

    form = new QFormLayout;
    form->addRow(tr("Маска"), mask);
    form->addRow(tr("Шлюз"), gateway);
    form->addRow(tr("Локальный IP"), local_ip);
    form->addRow(tr("Адрес сервера"), server_address);
    form->addRow(tr("Порт сервера"), server_port);
    form->addRow(tr("Локальный порт модуля"), local_port);
    form->addRow(tr("Режим обмена"), exchange_mode_choice);
    form->addRow(tr("Период отправки хартбита, минут: "), heartbeat.row);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(dhcp);
    outer->addLayout(make_form_row(form, gate));

    QWidget *order[] = {dhcp,        mask, gateway, local_ip, server_address, server_port, local_port,
                        exchange_mode_choice, heartbeat.use_default, heartbeat.period, gate};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The slots are connected before the two boxes are checked below, so that setChecked runs them
    // and switches off the address inputs and the heartbeat period.
    connect(dhcp, &QCheckBox::stateChanged, this, &ExternalModuleEthernetWgt::chk_DHCP_checked);
    connect(heartbeat.use_default, &QCheckBox::stateChanged, this,
            &ExternalModuleEthernetWgt::chk_UseHeartbeatPeriodDefault_checked);
    connect(local_port, &QLineEdit::textChanged, this, &ExternalModuleEthernetWgt::local_port_module_changed);
    connect(exchange_mode_choice, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ExternalModuleEthernetWgt::cmb_exchange_mode_changed);
    dhcp->setChecked(true);
    heartbeat.use_default->setChecked(true);
    // The first item became current while the list was being filled, before the slot was
    // connected, so its rules are applied by hand.
    cmb_exchange_mode_changed(exchange_mode_choice->currentIndex());
}

bool ExternalModuleEthernetWgt::current_is(unsigned code) const
{
    return exchange_mode_choice->currentIndex() >= 0 && current_data(exchange_mode_choice) == code;
}

// Entering the server mode drops the server address and port, entering a Lumo mode drops the local
// port, and the client mode drops nothing. With the Ethernet codes, mode 8 closes the local port,
// opens the server inputs and, from 7.7 on, the relay. With no item selected mode is 0: the server
// inputs open and nothing is cleared.
void ExternalModuleEthernetWgt::handle_exchange_mode()
{
    const unsigned mode = current_data(exchange_mode_choice);
    const bool server = exchange_mode_choice->currentIndex() >= 0 && mode == codes.server;
    // Each input follows the mode, and only while the page's inputs are on.
    update_local_port_widgets(inputs_on);
    update_server_widgets(inputs_on);
    update_heartbeat_widgets(inputs_on);
    bool radio = false;
    if (server) {
        // The first mode read after the values were cleared leaves the addresses the meter
        // sent with it.
        if (!first_read_mode) {
            server_address->clear();
            server_port->clear();
        }
    } else if (codes.is_radio(mode)) {
        // Emptying a filled local port emits textChanged, and local_port_module_changed then sets
        // saved_local_port to 0.
        local_port->clear();
        radio = true;
    }
    if (version.is_at_least(7, 7))
        gate->setEnabled(radio && inputs_on);
}

// The index is ignored, because the handler reads the code of the current item itself.
void ExternalModuleEthernetWgt::cmb_exchange_mode_changed(int)
{
    handle_exchange_mode();
}

void ExternalModuleEthernetWgt::apply_exchange_mode_value(int value, const ExchangeCodes &value_codes)
{
    // The flag must be set around the selection, since the combo box runs handle_exchange_mode
    // from within it. An index of -1 means that the mode was marked as not read, so the server
    // address and port already filled in belong to the same read.
    first_read_mode = exchange_mode_choice->currentIndex() < 0;
    select_if_present(exchange_mode_choice, unsigned(value));
    first_read_mode = false;
    // With the Ethernet codes and a saved port of 5000, value 1 shows "5000" and value 8 shows an
    // empty text. Either way the input now counts as read.
    show_read_text(local_port,
                   value_codes.is_radio(unsigned(value)) ? QString() : QString::number(saved_local_port));
}

void ExternalModuleEthernetWgt::chk_UseHeartbeatPeriodDefault_checked(int state)
{
    apply_heartbeat_default(heartbeat, state);
}

// A partially checked box matches neither branch and leaves the inputs as they are. The addresses
// are emptied on checking, so unchecking does not bring them back.
void ExternalModuleEthernetWgt::chk_DHCP_checked(int state)
{
    if (state == Qt::Checked) {
        apply_dhcp_rule(true);
        mask->clear();
        gateway->clear();
        local_ip->clear();
    } else if (state == Qt::Unchecked) {
        for (QLineEdit *w : {mask, gateway, local_ip})
            set_input_on(w, inputs_on);
    }
}

// Runs on changes made by code as well as by typing, so clearing the input also resets the saved
// port. A port given by set_saved_local_port therefore has to come after clear_read_values.
void ExternalModuleEthernetWgt::local_port_module_changed(const QString &text)
{
    saved_local_port = text.isEmpty() ? 0 : uint16_t(text.toUInt());
}

void ExternalModuleEthernetWgt::apply_dhcp_rule(bool on)
{
    const bool editable = !dhcp->isChecked() && on;
    for (QLineEdit *w : {mask, gateway, local_ip})
        set_input_on(w, editable);
}

// Only the relay's visibility changes here; the stored version is used later by the mode handler,
// clear_read_values and holds_values.
void ExternalModuleEthernetWgt::set_version_communication_soft(const Version_Communication_Soft &v)
{
    version = v;
    gate->setVisible(version.is_at_least(7, 7));
}

// An empty port gives 0, and so does the exchange mode when no item is selected. The heartbeat has
// no value when the text is unusable, so call holds_values first to tell such cases from real
// values.
ExternalModuleSettings ExternalModuleEthernetWgt::get_settings() const
{
    ExternalModuleSettings s;
    s.dhcp = dhcp->isChecked();
    s.mask = mask->text();
    s.gateway = gateway->text();
    s.local_ip = local_ip->text();
    s.server_address = server_address->text();
    s.server_port = uint16_t(server_port->text().toUInt());
    s.local_port = uint16_t(local_port->text().toUInt());
    s.ethernet_exchange_mode = int(current_data(exchange_mode_choice));
    s.heartbeat_period = heartbeat_value(heartbeat);
    return s;
}

void ExternalModuleEthernetWgt::set_heartbeat_period(uint16_t minutes)
{
    set_heartbeat(heartbeat, minutes);
}

void ExternalModuleEthernetWgt::set_ethernet_exchange_mode(int value)
{
    apply_exchange_mode_value(value, ETHERNET_EXCHANGE_CODES);
}






void ExternalModuleEthernetWgt::set_widgets_enabled(bool enabled)
{
    // Kept for mode and DHCP changes that come later by signal and carry no flag of their own.
    inputs_on = enabled;
    dhcp->setEnabled(enabled);
    apply_dhcp_rule(enabled);
    update_local_port_widgets(enabled);
    update_heartbeat_widgets(enabled);
    exchange_mode_choice->setEnabled(enabled);
    update_server_widgets(enabled);
    gate->setEnabled(enabled);
}

void ExternalModuleEthernetWgt::clear_fields()
{
    for (QLineEdit *w : {mask, gateway, local_ip, server_address, server_port, heartbeat.period})
        w->clear();
}

// The option word (DHCP and exchange mode) is read from 6.2 on, the relay from 7.7.
void ExternalModuleEthernetWgt::clear_read_values()
{
    // Below 6.2 the mode and the DHCP box keep their current values and so do not hold up
    // holds_values.
    if (version.is_at_least(6, 2)) {
        // Dropping the selection runs the mode handler with no mode, and makes the next mode that
        // is read count as the first one.
        show_choice_not_read(exchange_mode_choice);
        show_not_read(dhcp);
    }
    for (QLineEdit *w : {mask, gateway, local_ip, server_address, server_port, local_port})
        show_input_not_read(w);
    show_heartbeat_not_read(heartbeat);
    show_gate_not_read();
}

// The text goes out whole: the addresses unless DHCP gives them, the port of the mode, the
// heartbeat, and the relay in the Lumo modes.
bool ExternalModuleEthernetWgt::holds_values() const
{
    // The box and the mode are tested first, because the lines below take their values as known.
    if (!inputs_held(this, {dhcp, exchange_mode_choice}) || !heartbeat_held(this, heartbeat))
        return false;
    if (!dhcp->isChecked() && !inputs_held(this, {mask, gateway, local_ip}))
        return false;
    const unsigned mode = current_data(exchange_mode_choice);
    if (mode == codes.server ? !inputs_held(this, {local_port})
                             : !inputs_held(this, {server_address, server_port}))
        return false;
    // With Ethernet mode 8 the relay must be held at 7.7 but is not asked for at 7.6.
    return !codes.is_radio(mode) || !version.is_at_least(7, 7) || gate_held();
}

// Applies the mode rules again when no index change would trigger them. It has the handler's side
// effects too: in the server mode the server address and port are emptied.
void ExternalModuleEthernetWgt::update_mode_widgets()
{
    if (exchange_mode_choice->currentIndex() >= 0)
        cmb_exchange_mode_changed(exchange_mode_choice->currentIndex());
}



// In the server mode the heartbeat stays off whatever the flag says. Otherwise a checked default
// box keeps the period off, so the period follows the flag only when the box is unchecked.
void ExternalModuleEthernetWgt::update_heartbeat_widgets(bool on)
{
    if (current_is(codes.server)) {
        heartbeat.use_default->setEnabled(false);
        heartbeat.period->setEnabled(false);
        return;
    }
    heartbeat.use_default->setEnabled(on);
    if (!heartbeat.use_default->isChecked())
        heartbeat.period->setEnabled(on);
}

void ExternalModuleEthernetWgt::update_local_port_widgets(bool on)
{
    set_input_on(local_port, on && current_is(codes.server));
}

// A mode that is not selected counts as the client side here, so both inputs are open until a
// server mode is read or chosen.
void ExternalModuleEthernetWgt::update_server_widgets(bool on)
{
    const bool client_side = !current_is(codes.server);
    set_input_on(server_address, on && client_side);
    set_input_on(server_port, on && client_side);
}

void ExternalModuleEthernetWgt::set_mask(const QString &text)
{
    show_read_text(mask, text);
}

void ExternalModuleEthernetWgt::set_gateway(const QString &text)
{
    show_read_text(gateway, text);
}

void ExternalModuleEthernetWgt::set_local_ip(const QString &text)
{
    show_read_text(local_ip, text);
}

void ExternalModuleEthernetWgt::set_server_address(const QString &text)
{
    show_read_text(server_address, text);
}

bool ExternalModuleEthernetWgt::dhcp_checked() const
{
    return dhcp->isChecked();
}

void ExternalModuleEthernetWgt::set_dhcp(bool on)
{
    dhcp->setChecked(on);
    // setChecked emits nothing when the box was already checked, so the addresses are emptied here
    // as well.
    if (on) {
        mask->clear();
        gateway->clear();
        local_ip->clear();
    }
}

void ExternalModuleEthernetWgt::set_server_port(uint16_t port)
{
    show_read_port(server_port, port);
}

unsigned ExternalModuleEthernetWgt::exchange_mode() const
{
    return current_data(exchange_mode_choice);
}

ExternalModuleWiFiWgt::ExternalModuleWiFiWgt(QWidget *parent) : ExternalModuleEthernetWgt(parent)
{
    // Same inputs, the Wi-Fi codes and handler.
    disconnect(exchange_mode_choice, nullptr, nullptr, nullptr);
    // The codes must change together with the item data, because current_is and
    // handle_exchange_mode compare the two.
    codes = WIFI_EXCHANGE_CODES;
    exchange_mode_choice->setItemData(0, codes.server);
    exchange_mode_choice->setItemData(1, codes.client);
    exchange_mode_choice->setItemData(2, codes.lumo_standard);
    exchange_mode_choice->setItemData(3, codes.lumo_accelerated);
    connect(exchange_mode_choice, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ExternalModuleWiFiWgt::cmb_exchange_mode_changed);
    cmb_exchange_mode_changed(exchange_mode_choice->currentIndex());

    ssid = make_text_input(this, text_validator);
    wifi_password = new QLineEdit(this);
    wifi_password->setEchoMode(QLineEdit::Password);
    wifi_form = new QFormLayout;
    wifi_form->addRow(tr("SSID сети"), ssid);
    wifi_form->addRow(tr("Пароль"), wifi_password);
    // The cast relies on the base constructor having installed a QVBoxLayout on the page.
    static_cast<QVBoxLayout *>(layout())->addLayout(wifi_form);
    setTabOrder(gate, ssid);
    setTabOrder(ssid, wifi_password);
}

void ExternalModuleWiFiWgt::cmb_exchange_mode_changed(int)
{
    handle_exchange_mode();
}

// The base part reads the same combo box, so both mode fields carry the Wi-Fi code.
ExternalModuleSettings ExternalModuleWiFiWgt::get_settings() const
{
    ExternalModuleSettings s = ExternalModuleEthernetWgt::get_settings();
    s.wifi_exchange_mode = int(current_data(exchange_mode_choice));
    s.ssid = ssid->text();
    s.password = wifi_password->text();
    return s;
}

// The Wi-Fi codes decide here which values are Lumo modes: 64 and 128 empty the local port.
void ExternalModuleWiFiWgt::set_wifi_exchange_mode(int value)
{
    apply_exchange_mode_value(value, WIFI_EXCHANGE_CODES);
}

void ExternalModuleWiFiWgt::set_widgets_enabled(bool enabled)
{
    ExternalModuleEthernetWgt::set_widgets_enabled(enabled);
    ssid->setEnabled(enabled);
    wifi_password->setEnabled(enabled);
}

void ExternalModuleWiFiWgt::clear_fields()
{
    ssid->clear();
    wifi_password->clear();
    ExternalModuleEthernetWgt::clear_fields();
}

void ExternalModuleWiFiWgt::clear_read_values()
{
    ExternalModuleEthernetWgt::clear_read_values();
    show_input_not_read(ssid);
    show_input_not_read(wifi_password);
}

// An SSID or password that was read as empty still counts as held.
bool ExternalModuleWiFiWgt::holds_values() const
{
    return ExternalModuleEthernetWgt::holds_values() && inputs_held(this, {ssid, wifi_password});
}

// The slot is not virtual, so this override is what makes the call reach the Wi-Fi page's own one.
void ExternalModuleWiFiWgt::update_mode_widgets()
{
    if (exchange_mode_choice->currentIndex() >= 0)
        cmb_exchange_mode_changed(exchange_mode_choice->currentIndex());
}

void ExternalModuleWiFiWgt::set_ssid(const QString &text)
{
    show_read_text(ssid, text);
}

void ExternalModuleWiFiWgt::set_wifi_password(const QString &text)
{
    show_read_text(wifi_password, text);
}

unsigned ExternalModuleWiFiWgt::exchange_mode() const
{
    return current_data(exchange_mode_choice);
}
