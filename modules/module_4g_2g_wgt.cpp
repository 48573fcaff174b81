/*
 * Implements both 4G/2G pages on one base, which creates the shared inputs and an empty form; each
 * page's constructor then adds the rows in its own order. The version decides which rows show,
 * what is blanked before a read and whether an antenna value is accepted, so it has to be set
 * before those calls. On the plain page the connection type also rules host, port and heartbeat.
 * The Lumo page has an exchange mode and the relay gate instead, and its host and port rows stay
 * visible.
 */
#include "modules/module_4g_2g_wgt.h"

#include "common/lumo_gate_settings_wgt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr unsigned CONNECTION_CLIENT = 1;

// The network choice came with 6.11, went missing in 7.0 and 7.1 and is back from 7.2.
bool has_network_choice(const Version_Communication_Soft &v)
{
    // A plain "at least 6.11" would also let 7.0 and 7.1 through, so each major version is tested
    // by itself: 6.11 and 7.2 pass, 7.1 fails, 8.0 passes whatever its minor number.
    return (v.major == 6 && v.minor >= 11) || (v.major == 7 && v.minor >= 2) || v.major >= 8;
}

// The order of the list becomes the Tab order: {a, b, c} links a to b and then b to c.
void chain_tab_order(std::initializer_list<QWidget *> widgets)
{
    QWidget *previous = nullptr;
    for (QWidget *w : widgets) {
        // The first widget has no predecessor; it only becomes the one for the next.
        if (previous != nullptr)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

} // namespace

Module4G2GInputs::Module4G2GInputs(QWidget *parent) : BaseExternalWgt(parent)
{
    apn = make_text_input(this, text_validator);
    login = make_text_input(this, text_validator);
    password = make_password_input(this);
    host = make_text_input(this, text_validator);
    port = make_port_input(this);
    auth_type = make_auth_type_choice(this);
    used_sim = make_sim_choice(this);
    // Item data is the number stored as network_type: choosing LTE gives 32, not position 2.
    network = new QComboBox(this);
    network->addItem(tr("AUTO"), 0u);
    network->addItem(tr("GSM"), 16u);
    network->addItem(tr("LTE"), 32u);
    heartbeat = make_heartbeat_row(this);
    antenna = make_antenna_choice(this);
    form = new QFormLayout;
    // The form sits in a horizontal row so that a page can put something beside it, as the Lumo
    // page does with the gate.
    page_row = new QHBoxLayout;
    page_row->addLayout(form);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(page_row);
    // Connected in the base, so a page that checks the box in its own constructor already reaches
    // the slot.
    connect(heartbeat.use_default, &QCheckBox::stateChanged, this,
            &Module4G2GInputs::chk_UseHeartbeatPeriodDefault_checked);
}

void Module4G2GInputs::chk_UseHeartbeatPeriodDefault_checked(int state)
{
    apply_heartbeat_default(heartbeat, state);
}

// Collects the shared values whether or not their rows show. The pages call this first and add
// their own field to the result.
ExternalModuleSettings Module4G2GInputs::get_settings() const
{
    ExternalModuleSettings s;
    read_link_inputs({apn, login, password, host, port}, s);
    s.used_sim = int(current_data(used_sim));
    s.antenna_type = int(current_data(antenna));
    s.auth_type = int(current_data(auth_type));
    s.heartbeat_period = heartbeat_value(heartbeat);
    s.network_type = int(current_data(network));
    return s;
}

void Module4G2GInputs::set_network_type(int value)
{
    select_if_present(network, unsigned(value));
}

void Module4G2GInputs::set_used_sim(int value)
{
    select_or_clear(used_sim, unsigned(value));
}

void Module4G2GInputs::set_antenna_type(int value)
{
    // Below 7.5 the antenna row is hidden and the value is ignored, so the selection stays as it
    // was.
    if (version.is_at_least(7, 5))
        select_if_present(antenna, unsigned(value));
}

void Module4G2GInputs::set_auth_type(int value)
{
    select_if_present(auth_type, unsigned(value));
}

void Module4G2GInputs::set_heartbeat_period(uint16_t minutes)
{
    set_heartbeat(heartbeat, minutes);
}

void Module4G2GInputs::clear_fields()
{
    // Only the text inputs are emptied; the choices and the heartbeat keep their state.
    for (QLineEdit *w : {apn, login, password, host, port})
        w->clear();
}

// The option word is read from 6.2 on; the antenna bit is taken from 7.5.
void Module4G2GInputs::clear_read_values()
{
    for (QLineEdit *w : {apn, login, password, host, port})
        show_input_not_read(w);
    show_heartbeat_not_read(heartbeat);
    // Below 6.2 no read would fill these choices again, so they keep their selection instead of
    // staying marked as not read.
    if (version.is_at_least(6, 2)) {
        show_choice_not_read(used_sim);
        show_choice_not_read(auth_type);
        show_choice_not_read(network);
    }
    if (version.is_at_least(7, 5))
        show_choice_not_read(antenna);
}

bool Module4G2GInputs::holds_common() const
{
    // Host and port are missing here on purpose of the split: each page checks them together with
    // its own mode or connection choice.
    return inputs_held(this, {apn, login, password, auth_type, used_sim, network, antenna})
           && heartbeat_held(this, heartbeat);
}

void Module4G2GInputs::set_row_visible(QWidget *field, bool visible)
{
    // The field stands for its whole row, label included, so it must have been added to the form
    // before.
    set_form_row_visible(form, field, visible);
}

// Reads the stored version, so callers assign it first. For example, 6.11 shows authorisation and
// network, 7.0 shows authorisation alone, and 7.5 shows all three rows.
void Module4G2GInputs::apply_common_gates()
{
    set_row_visible(auth_type, version.is_at_least(6, 7));
    set_row_visible(network, has_network_choice(version));
    set_row_visible(antenna, version.is_at_least(7, 5));
}

void Module4G2GInputs::enable_common(bool enabled)
{
    // The list type is spelled out because line edits and combo boxes are different pointer types,
    // from which the compiler could not deduce a common one.
    for (QWidget *w : std::initializer_list<QWidget *>{apn, login, password, auth_type, network, antenna})
        w->setEnabled(enabled);
    used_sim->setEnabled(enabled && version.is_at_least(6, 2));
    enable_heartbeat(heartbeat, enabled);
}

ExternalModule4G_2GWgt::ExternalModule4G_2GWgt(QWidget *parent) : Module4G2GInputs(parent)
{
    connection_type = make_connection_type_choice(this);
    add_link_rows(form, {apn, login, password, host, port});
    form->addRow(tr("Тип авторизации"), auth_type);
    form->addRow(tr("Используемая SIM-карта"), used_sim);
    form->addRow(tr("Выбор сети"), network);
    form->addRow(tr("Тип соединения"), connection_type);
    form->addRow(tr("Период отправки хартбита, минут: "), heartbeat.row);
    form->addRow(tr("Тип антенны"), antenna);
    page_row->addStretch();
    chain_tab_order({apn, login, password, host, port, auth_type, used_sim, network, connection_type,
                     heartbeat.use_default, heartbeat.period, antenna});
    connect(connection_type, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ExternalModule4G_2GWgt::cmb_connection_type_changed);
    // Comes after the rows are added, since it shows and hides them through the form. The direct
    // call is needed because the initial selection was made before the connect.
    apply_connection_type(current_data(connection_type));
}

void ExternalModule4G_2GWgt::apply_connection_type(unsigned value)
{
    // Only the value 1 counts as a client; with any other value all three rows are hidden.
    const bool client = value == CONNECTION_CLIENT;
    set_row_visible(host, client);
    set_row_visible(port, client);
    set_row_visible(heartbeat.row, client);
}

void ExternalModule4G_2GWgt::cmb_connection_type_changed(int index)
{
    // A cleared selection gives -1, and the rows then stay as they last were.
    if (index >= 0)
        apply_connection_type(connection_type->itemData(index).toUInt());
}

void ExternalModule4G_2GWgt::set_version_communication_soft(const Version_Communication_Soft &v)
{
    version = v;
    apply_common_gates();
    const bool from_6_9 = version.is_at_least(6, 9);
    set_row_visible(connection_type, from_6_9);
    if (from_6_9) {
        // An earlier version may have hidden the client rows, so they are worked out again from
        // the current selection.
        apply_connection_type(current_data(connection_type));
    } else {
        // Below 6.9 there is no connection type to go by, so the client rows are hidden whatever
        // the combo box holds.
        set_row_visible(host, false);
        set_row_visible(port, false);
        set_row_visible(heartbeat.row, false);
    }
}

ExternalModuleSettings ExternalModule4G_2GWgt::get_settings() const
{
    ExternalModuleSettings s = Module4G2GInputs::get_settings();
    s.connection_type = int(current_data(connection_type));
    return s;
}

void ExternalModule4G_2GWgt::set_settings(const ExternalModuleSettings &s)
{
    fill_link_inputs({apn, login, password, host, port}, s);
    // A missing period is passed on as 0, unlike on the Lumo page, which then leaves the heartbeat
    // alone. The connection type is not set here but through set_connection_type.
    set_heartbeat_period(s.heartbeat_period.value_or(0));
}

// The rule follows the value given, whatever the version.
void ExternalModule4G_2GWgt::set_connection_type(int value)
{
    select_if_present(connection_type, unsigned(value));
    // The signal fires only when the selection changes. The direct call shows the client rows for
    // 1 even when the client was selected already.
    apply_connection_type(unsigned(value));
}

void ExternalModule4G_2GWgt::clear_read_values()
{
    Module4G2GInputs::clear_read_values();
    if (version.is_at_least(6, 2))
        show_choice_not_read(connection_type);
}

// Address, port and heartbeat are sent for a client only, where their rows show.
bool ExternalModule4G_2GWgt::holds_values() const
{
    // The connection type is not consulted here: for a server, apply_connection_type has already
    // hidden the host and port rows.
    return holds_common() && inputs_held(this, {host, port, connection_type});
}

void ExternalModule4G_2GWgt::set_widgets_enabled(bool enabled)
{
    enable_common(enabled);
    connection_type->setEnabled(enabled);
    // Host and port follow the same 6.9 limit that set_version_communication_soft uses for their
    // rows.
    host->setEnabled(enabled && version.is_at_least(6, 9));
    port->setEnabled(enabled && version.is_at_least(6, 9));
}

ExternalModule4G_2G_LumoWgt::ExternalModule4G_2G_LumoWgt(QWidget *parent) : WithRelayGroup(parent)
{
    lumo_mode = make_lumo_mode_choice(this);
    gate = make_relay_gate(this);
    add_link_rows(form, {apn, login, password, host, port});
    form->addRow(tr("Режим обмена"), lumo_mode);
    form->addRow(tr("Тип авторизации"), auth_type);
    form->addRow(tr("Используемая SIM-карта"), used_sim);
    form->addRow(tr("Выбор сети"), network);
    form->addRow(tr("Период отправки хартбита, минут: "), heartbeat.row);
    form->addRow(tr("Тип антенны"), antenna);
    page_row->addLayout(make_side_column(gate));
    page_row->addStretch();
    chain_tab_order({apn, login, password, host, port, lumo_mode, auth_type, used_sim, network,
                     heartbeat.use_default, heartbeat.period, gate, antenna});
    // The base constructor has already connected this box, so the change of state reaches
    // apply_heartbeat_default.
    heartbeat.use_default->setChecked(true);
}

void ExternalModule4G_2G_LumoWgt::set_version_communication_soft(const Version_Communication_Soft &v)
{
    // Assigned before apply_common_gates, which reads it. Of this page's own parts, the heartbeat
    // row shows from 6.9 and the gate from 7.7, so 7.0 has the heartbeat without the gate.
    version = v;
    apply_common_gates();
    set_row_visible(heartbeat.row, version.is_at_least(6, 9));
    gate->setVisible(version.is_at_least(7, 7));
}

ExternalModuleSettings ExternalModule4G_2G_LumoWgt::get_settings() const
{
    ExternalModuleSettings s = Module4G2GInputs::get_settings();
    s.lumo_mode = uint8_t(current_data(lumo_mode));
    return s;
}

void ExternalModule4G_2G_LumoWgt::set_settings(const ExternalModuleSettings &s)
{
    fill_link_inputs({apn, login, password, host, port}, s);
    select_by_position(lumo_mode, s.lumo_mode);
    // Without a period in the answer the heartbeat is not touched, so after clear_read_values it
    // still shows as not read rather than as 0.
    if (s.heartbeat_period)
        set_heartbeat_period(*s.heartbeat_period);
}

void ExternalModule4G_2G_LumoWgt::clear_read_values()
{
    Module4G2GInputs::clear_read_values();
    // Not tied to 6.2 like the choices in the base, because this mode is filled by set_settings
    // together with the link inputs.
    show_choice_not_read(lumo_mode);
    show_gate_not_read();
}

bool ExternalModule4G_2G_LumoWgt::holds_values() const
{
    // Host and port are always asked for, since this page has no connection type that could hide
    // them.
    return holds_common() && inputs_held(this, {host, port, lumo_mode}) && gate_held();
}

void ExternalModule4G_2G_LumoWgt::set_widgets_enabled(bool enabled)
{
    enable_common(enabled);
    // No version check is needed for host and port here, as their rows show on every version.
    for (QWidget *w : std::initializer_list<QWidget *>{host, port, lumo_mode, gate})
        w->setEnabled(enabled);
}
