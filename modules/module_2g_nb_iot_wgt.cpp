/*
 * Builds the form, gathers its inputs into an ExternalModuleSettings and puts values read from the
 * module back into the widgets. The exchange mode steers the page: its item data is the number
 * that get_settings hands out, and it decides whether host, port and the relay gate can be used.
 * The stored communication version decides what is blanked before a read, which antenna value is
 * accepted and whether the gate shows. The version therefore has to be set before values are
 * cleared, filled in or checked with holds_values.
 */
#include "modules/module_2g_nb_iot_wgt.h"

#include "common/lumo_gate_settings_wgt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr unsigned MODE_TCP_SERVER = 0;
constexpr unsigned MODE_LUMO_STANDARD = 64;
// Masking this bit out leaves the protocol family: 64 and 96 both give 64, while 0 and 32 both
// give 0. One comparison with MODE_LUMO_STANDARD thus covers both Lumo modes.
constexpr unsigned MODE_CLIENT_BIT = 32;

} // namespace

ExternalModule2G_NB_IoTWgt::ExternalModule2G_NB_IoTWgt(QWidget *parent) : WithRelayGroup(parent)
{
    apn = make_text_input(this, text_validator);
    login = make_text_input(this, text_validator);
    password = make_password_input(this);
    host = make_text_input(this, text_validator);
    port = make_port_input(this);
    exchange_mode = new QComboBox(this);
    exchange_mode->addItem(tr("TCP-сервер"), 0u);
    exchange_mode->addItem(tr("TCP-клиент"), 32u);
    exchange_mode->addItem(tr("Lumo-стандартный"), 64u);
    exchange_mode->addItem(tr("Lumo-ускоренный"), 96u);
    auth_type = make_auth_type_choice(this);
    used_sim = make_sim_choice(this);
    network = make_nb_iot_network_choice(this);
    heartbeat = make_heartbeat_row(this);
    antenna = make_antenna_choice(this);
    gate = make_relay_gate(this);
    // The gate starts disabled because cmb_exchange_mode_changed touches it from version 7.7 only;
    // before that nothing on this page enables it.
    gate->setEnabled(false);

    form = new QFormLayout;
    add_link_rows(form, {apn, login, password, host, port});
    form->addRow(tr("Режим обмена"), exchange_mode);
    form->addRow(tr("Тип авторизации"), auth_type);
    form->addRow(tr("Используемая SIM-карта"), used_sim);
    form->addRow(tr("Выбор сети"), network);
    form->addRow(tr("Период отправки хартбита, минут: "), heartbeat.row);
    form->addRow(new QLabel(tr("Тип антенны"), this), antenna);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(make_form_row(form, gate));

    QWidget *order[] = {apn,     login,   password,   host, port, exchange_mode, auth_type, used_sim, network,
                        heartbeat.use_default, heartbeat.period, antenna, gate};
    // Starts at 1 because each step links a widget to the one before it.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(exchange_mode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ExternalModule2G_NB_IoTWgt::cmb_exchange_mode_changed);
    connect(heartbeat.use_default, &QCheckBox::stateChanged, this,
            &ExternalModule2G_NB_IoTWgt::chk_UseHeartbeatPeriodDefault_checked);
    // The items were added before the connect, so the selection of the first one reached no slot.
    // This call applies its rule: item 0 is the TCP server, so host and port start disabled.
    cmb_exchange_mode_changed(exchange_mode->currentIndex());
    // Checked after the connect, so that the change of state reaches the slot and the period input
    // follows it.
    heartbeat.use_default->setChecked(true);
}

void ExternalModule2G_NB_IoTWgt::cmb_exchange_mode_changed(int index)
{
    // A cleared selection reports -1 and names no mode, so host, port and gate stay as they were.
    if (index < 0)
        return;
    const unsigned mode = exchange_mode->itemData(index).toUInt();
    // A TCP server needs no server address.
    host->setEnabled(mode != MODE_TCP_SERVER);
    port->setEnabled(mode != MODE_TCP_SERVER);
    // From 7.7 the gate follows the family: mode 96 enables it, since 96 without bit 32 is 64, and
    // mode 32 disables it, since that leaves 0.
    if (version.is_at_least(7, 7))
        gate->setEnabled((mode & ~MODE_CLIENT_BIT) == MODE_LUMO_STANDARD);
}

void ExternalModule2G_NB_IoTWgt::chk_UseHeartbeatPeriodDefault_checked(int state)
{
    apply_heartbeat_default(heartbeat, state);
}

void ExternalModule2G_NB_IoTWgt::set_version_communication_soft(const Version_Communication_Soft &v)
{
    // Stored first, as the other methods read it. Only the gate's visibility changes here; whether
    // it is enabled follows at the next mode change or through update_mode_widgets.
    version = v;
    if (version.is_at_least(7, 7))
        show_gate();
    else
        hide_gate();
}

ExternalModuleSettings ExternalModule2G_NB_IoTWgt::get_settings() const
{
    ExternalModuleSettings s;
    read_link_inputs({apn, login, password, host, port}, s);
    // The choices give their item data, not their position: the third exchange mode goes out as
    // 64, not 2.
    s.exchange_mode = int(current_data(exchange_mode));
    s.used_sim = int(current_data(used_sim));
    s.auth_type = int(current_data(auth_type));
    s.heartbeat_period = heartbeat_value(heartbeat);
    s.nb_iot_network = int(current_data(network));
    s.antenna_type = int(current_data(antenna));
    return s;
}

void ExternalModule2G_NB_IoTWgt::set_settings(const ExternalModuleSettings &s)
{
    fill_link_inputs({apn, login, password, host, port}, s);
    // A missing period is passed on as 0. The choices are not filled here; each has its own
    // setter.
    set_heartbeat_period(s.heartbeat_period.value_or(0));
}

// The answer of this module kind itself: its address is taken even when empty.
void ExternalModule2G_NB_IoTWgt::set_settings_nb_iot(const ExternalModuleSettings &s)
{
    // The null in the place of host keeps the address out of the shared fill, and show_read_text
    // sets it on the next line.
    fill_link_inputs({apn, login, password, nullptr, port}, s);
    show_read_text(host, s.host);
    set_heartbeat_period(s.heartbeat_period.value_or(0));
}

void ExternalModule2G_NB_IoTWgt::set_nb_iot_network_type(int value)
{
    select_if_present(network, unsigned(value));
}

void ExternalModule2G_NB_IoTWgt::set_used_sim(int value)
{
    select_or_clear(used_sim, unsigned(value));
}

void ExternalModule2G_NB_IoTWgt::set_antenna_type(int value)
{
    // Below 7.5 the value is ignored and the choice keeps its selection, in step with
    // clear_read_values, which does not blank it there either.
    if (version.is_at_least(7, 5))
        select_if_present(antenna, unsigned(value));
}

// Taken from the answer as on the 4G/2G pages, so that a later write keeps CHAP.
void ExternalModule2G_NB_IoTWgt::set_auth_type(int value)
{
    select_if_present(auth_type, unsigned(value));
}

void ExternalModule2G_NB_IoTWgt::set_heartbeat_period(uint16_t minutes)
{
    set_heartbeat(heartbeat, minutes);
}

void ExternalModule2G_NB_IoTWgt::set_exchange_mode(int value)
{
    // If this changes the selection, the signal also runs cmb_exchange_mode_changed, so host, port
    // and gate follow the mode just read.
    select_if_present(exchange_mode, unsigned(value));
}
void ExternalModule2G_NB_IoTWgt::set_widgets_enabled(bool enabled)
{
    apn->setEnabled(enabled);
    login->setEnabled(enabled);
    password->setEnabled(enabled);
    // An empty selection does not count as the server, so host and port then open together with
    // the other inputs. With the server selected they stay closed even when the page is enabled.
    const bool server = exchange_mode->currentIndex() >= 0 && current_data(exchange_mode) == MODE_TCP_SERVER;
    host->setEnabled(enabled && !server);
    port->setEnabled(enabled && !server);
    exchange_mode->setEnabled(enabled);
    auth_type->setEnabled(enabled);
    network->setEnabled(enabled);
    enable_heartbeat(heartbeat, enabled);
    // The SIM choice belongs to the option word, so it stays closed below 6.2 whatever the caller
    // asks for.
    used_sim->setEnabled(enabled && version.is_at_least(6, 2));
}

void ExternalModule2G_NB_IoTWgt::clear_fields()
{
    // Empties the text inputs only; the choices, the heartbeat and the gate keep their state.
    for (QLineEdit *w : {apn, login, password, host, port})
        w->clear();
}

// The option word is read from 6.2 on; the antenna bit is taken from 7.5.
void ExternalModule2G_NB_IoTWgt::clear_read_values()
{
    for (QLineEdit *w : {apn, login, password, host, port})
        show_input_not_read(w);
    show_heartbeat_not_read(heartbeat);
    // Only what the next read can fill again is blanked; below 6.2 these four choices would
    // otherwise stay marked as not read.
    if (version.is_at_least(6, 2)) {
        for (QComboBox *w : {exchange_mode, auth_type, used_sim, network})
            show_choice_not_read(w);
    }
    if (version.is_at_least(7, 5))
        show_choice_not_read(antenna);
    show_gate_not_read();
}

// A TCP server needs no server address; the relay goes out in the Lumo modes only.
bool ExternalModule2G_NB_IoTWgt::holds_values() const
{
    // The exchange mode is among the inputs checked here, so the mode taken from it below is one
    // that is held.
    if (!inputs_held(this, {apn, login, password, exchange_mode, auth_type, used_sim, network, antenna})
        || !heartbeat_held(this, heartbeat))
        return false;
    const unsigned mode = current_data(exchange_mode);
    if (mode != MODE_TCP_SERVER && !inputs_held(this, {host, port}))
        return false;
    const bool radio = (mode & ~MODE_CLIENT_BIT) == MODE_LUMO_STANDARD;
    // In mode 96 on version 7.7 the gate must hold its values too. In mode 32, or in mode 96 on
    // 7.6, the page is complete without it.
    return !radio || !version.is_at_least(7, 7) || gate_held();
}

void ExternalModule2G_NB_IoTWgt::update_mode_widgets()
{
    // Applies the mode rules again without a change of selection, for instance after a new version
    // was set, which the combo box does not signal.
    if (exchange_mode->currentIndex() >= 0)
        cmb_exchange_mode_changed(exchange_mode->currentIndex());
}

void ExternalModule2G_NB_IoTWgt::set_sim_enabled(bool enabled)
{
    // Sets the state directly, without the 6.2 check; the next set_widgets_enabled overrides it.
    used_sim->setEnabled(enabled);
}

void ExternalModule2G_NB_IoTWgt::show_gate()
{
    gate->show();
}

void ExternalModule2G_NB_IoTWgt::hide_gate()
{
    gate->hide();
}
