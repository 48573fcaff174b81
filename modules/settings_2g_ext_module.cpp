/*
 * Edits the connection settings of cellular modules in one form that serves both the NB-IoT type
 * and the others. The exchange mode list has two contents: fill_exchange_modes loads the NB-IoT
 * codes or the Lumo modes, while module_type tells get_settings which field the selected data
 * belongs to, so both must be given the same type. Host and port depend on two choices: the
 * connection type shows or hides their rows, and for NB-IoT the exchange mode enables them.
 * exchange_index and exchange_mode_value remember the last mode set by a call, so that a refill
 * can select it again.
 */
#include "modules/settings_2g_ext_module.h"

#include "modules/module_info.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

constexpr unsigned CONNECTION_CLIENT = 1;

} // namespace

Settings2GExtModule::Settings2GExtModule(QWidget *parent) : QWidget(parent)
{
    // Accepts any run of characters without white space, the empty text too; the page owns it and
    // three inputs share it.
    auto *text_validator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\S]{0,}")), this);
    apn = make_text_input(this, text_validator);
    login = make_text_input(this, text_validator);
    password = make_password_input(this);
    host = make_text_input(this, text_validator);
    port = make_port_input(this);
    exchange_mode = new QComboBox(this);
    auth_type = make_auth_type_choice(this);
    used_sim = make_sim_choice(this);
    antenna = make_antenna_choice(this);
    connection_type = make_connection_type_choice(this);
    network = make_nb_iot_network_choice(this);
    heartbeat = make_heartbeat_row(this);

    form = make_page_form(this);
    add_link_rows(form, {apn, login, password, host, port});
    form->addRow(tr("Режим обмена"), exchange_mode);
    form->addRow(tr("Тип авторизации"), auth_type);
    form->addRow(tr("Используемая SIM-карта"), used_sim);
    form->addRow(tr("Используемая антенна"), antenna);
    form->addRow(tr("Тип соединения"), connection_type);
    form->addRow(tr("Выбор сети"), network);
    form->addRow(tr("Период отправки хартбита, минут: "), heartbeat.row);

    fill_exchange_modes(MODULE_NONE);
    connect(exchange_mode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &Settings2GExtModule::cmb_exchange_mode_changed);
    connect(connection_type, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &Settings2GExtModule::cmb_host_type_changed);
    connect(heartbeat.use_default, &QCheckBox::stateChanged, this,
            &Settings2GExtModule::chk_UseHeartbeatPeriodDefault_checked);
}

void Settings2GExtModule::set_rows_visible(std::initializer_list<QWidget *> fields, bool visible)
{
    for (QWidget *field : fields)
        set_form_row_visible(form, field, visible);
}

// For NB-IoT, no current item and code 0, the TCP server, both disable the address.
// widgets_enabled is not looked at here, so the callers test it first.
void Settings2GExtModule::apply_host_port_enabled()
{
    bool on = true;
    if (module_type == MODULE_2G_NB_IOT)
        on = exchange_mode->currentIndex() >= 0 && current_data(exchange_mode) != 0;
    host->setEnabled(on);
    port->setEnabled(on);
}

void Settings2GExtModule::cmb_exchange_mode_changed(int)
{
    if (module_type == MODULE_2G_NB_IOT && widgets_enabled)
        apply_host_port_enabled();
}

void Settings2GExtModule::cmb_host_type_changed(int index)
{
    // Index -1, no selection, hides the rows as any type but the client does.
    const bool client = index >= 0 && connection_type->itemData(index).toUInt() == CONNECTION_CLIENT;
    set_rows_visible(std::initializer_list<QWidget *>{host, port, heartbeat.row}, client);
}

void Settings2GExtModule::chk_UseHeartbeatPeriodDefault_checked(int state)
{
    apply_heartbeat_default(heartbeat, state);
}

ExternalModuleSettings Settings2GExtModule::get_settings() const
{
    ExternalModuleSettings s;
    read_link_inputs({apn, login, password, host, port}, s);
    // The same list fills one of two fields and the other keeps its default in s. With the NB-IoT
    // type, "TCP-клиент" gives exchange_mode 32.
    if (module_type == MODULE_2G_NB_IOT)
        s.exchange_mode = int(current_data(exchange_mode));
    else
        s.lumo_mode = uint8_t(current_data(exchange_mode));
    s.used_sim = int(current_data(used_sim));
    s.antenna_type = int(current_data(antenna));
    s.auth_type = int(current_data(auth_type));
    s.connection_type = int(current_data(connection_type));
    s.nb_iot_network = int(current_data(network));
    s.heartbeat_period = heartbeat_value(heartbeat);
    return s;
}

void Settings2GExtModule::set_settings(const ExternalModuleSettings &s)
{
    fill_link_inputs({apn, login, password, host, port}, s);
    select_by_position(exchange_mode, s.lumo_mode);
    // Kept for fill_exchange_modes, which selects this position again when it loads the Lumo
    // modes.
    exchange_index = s.lumo_mode;
    // Without a period the shown one stays, whereas set_settings_nb_iot takes it as 0 and so
    // checks the default box.
    if (s.heartbeat_period)
        set_heartbeat_period(*s.heartbeat_period);
}

// Leaves the exchange mode alone; set_exchange_mode brings its code.
void Settings2GExtModule::set_settings_nb_iot(const ExternalModuleSettings &s)
{
    fill_link_inputs({apn, login, password, host, port}, s);
    set_heartbeat_period(s.heartbeat_period.value_or(0));
}

void Settings2GExtModule::set_heartbeat_period(uint16_t minutes)
{
    set_heartbeat(heartbeat, minutes);
}

// Does not refill the mode list. Host and port are enabled from the list as it stands, so
// fill_exchange_modes has to run before this for them to follow the new selection.
void Settings2GExtModule::set_module_type(int type)
{
    module_type = type;
    if (widgets_enabled)
        apply_host_port_enabled();
}

void Settings2GExtModule::fill_exchange_modes(int type)
{
    // Clearing and adding the first item change the current index; blocked, they do not run
    // cmb_exchange_mode_changed on a half-built list. A refill therefore does not update host and
    // port either.
    const QSignalBlocker blocker(exchange_mode);
    exchange_mode->clear();
    if (type == MODULE_2G_NB_IOT) {
        exchange_mode->setToolTip(QString());
        exchange_mode->addItem(tr("TCP-сервер"), 0u);
        exchange_mode->addItem(tr("TCP-клиент"), 32u);
        exchange_mode->addItem(tr("Lumo-стандартный"), 64u);
        exchange_mode->addItem(tr("Lumo-ускоренный"), 96u);
        select_or_clear(exchange_mode, unsigned(exchange_mode_value));
    } else {
        // A temporary choice lends its items and tool tip. It is a child of the page, so it is
        // deleted at once rather than left there.
        QComboBox *lumo = make_lumo_mode_choice(this);
        for (int i = 0; i < lumo->count(); ++i)
            exchange_mode->addItem(lumo->itemText(i), lumo->itemData(i));
        exchange_mode->setToolTip(lumo->toolTip());
        delete lumo;
        select_by_position(exchange_mode, exchange_index);
    }
}

void Settings2GExtModule::set_exchange_mode(int value)
{
    // A code is remembered only when the list has it: 32 is dropped while the Lumo modes are
    // loaded, so the NB-IoT list must come first. A mode picked by the user is not remembered
    // here.
    if (select_if_present(exchange_mode, unsigned(value)))
        exchange_mode_value = value;
}

void Settings2GExtModule::set_auth_type(int value)
{
    select_if_present(auth_type, unsigned(value));
}

void Settings2GExtModule::set_connection_type(int value)
{
    select_if_present(connection_type, unsigned(value));
}

void Settings2GExtModule::set_nb_iot_network_type(int value)
{
    select_if_present(network, unsigned(value));
}

// Unlike the setters above, an unknown value clears the selection, and get_settings then gives 0
// for the SIM.
void Settings2GExtModule::set_used_sim(unsigned value)
{
    select_or_clear(used_sim, value);
}

void Settings2GExtModule::set_antenna_type(unsigned value)
{
    select_or_clear(antenna, value);
}

void Settings2GExtModule::set_widgets_enabled(bool enabled)
{
    widgets_enabled = enabled;
    for (QWidget *w : std::initializer_list<QWidget *>{apn, login, password, exchange_mode, used_sim, antenna,
                                                       auth_type, connection_type, network})
        w->setEnabled(enabled);
    if (enabled) {
        // An NB-IoT module in TCP server mode keeps host and port disabled even on an enabled
        // page.
        apply_host_port_enabled();
    } else {
        host->setEnabled(false);
        port->setEnabled(false);
    }
    set_heartbeat_enabled(enabled);
}

void Settings2GExtModule::set_heartbeat_enabled(bool enabled)
{
    enable_heartbeat(heartbeat, enabled);
}

// Holds until the next set_widgets_enabled, which sets this input again.
void Settings2GExtModule::set_sim_enabled(bool enabled)
{
    used_sim->setEnabled(enabled);
}

void Settings2GExtModule::set_antenna_enabled(bool enabled)
{
    antenna->setEnabled(enabled);
}

void Settings2GExtModule::set_connection_type_enabled(bool enabled)
{
    connection_type->setEnabled(enabled);
}

// Empties the link texts alone; the choices and the heartbeat stay as they are.
void Settings2GExtModule::clear_fields()
{
    for (QLineEdit *w : {apn, login, password, host, port})
        w->clear();
}

void Settings2GExtModule::clear_host_port()
{
    host->clear();
    port->clear();
}
