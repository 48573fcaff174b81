/*
 * Adds a connection type, a local port and a read-only firmware version to the cellular page it
 * inherits, and ties the server address and port to the client connection type. Overrides such as
 * get_settings and clear_read_values call the base first and then treat the added inputs.
 * apply_connection_type enables or disables host and port from inputs_enabled and the current
 * choice; a change of the choice and set_widgets_enabled both run it. holds_values tests the same
 * choice, so an address not read does not hold back a server.
 */
#include "modules/module_talmir_2g4g_wgt.h"

#include "common/constants.h"
#include "modules/module_info.h"

#include <QComboBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr unsigned CONNECTION_CLIENT = 1;

} // namespace

ExternalModuleTalmir2G4GWgt::ExternalModuleTalmir2G4GWgt(QWidget *parent) : ExternalModule4G_2G_LumoWgt(parent)
{
    connection_type = make_connection_type_choice(this);
    local_port = new QLineEdit(this);
    local_port->setValidator(new QIntValidator(0, 65535, local_port));
    firmware_version = new QLineEdit(this);
    firmware_version->setReadOnly(true);
    firmware_version_label = new QLabel(tr("Версия прошивки модуля"), this);

    // The new rows join the form that already holds the port row; when the search gives no
    // QFormLayout, form takes them.
    QFormLayout *rows = qobject_cast<QFormLayout *>(find_widget_layout(layout(), port));
    if (rows == nullptr)
        rows = form;
    rows->addRow(new QLabel(tr("Тип соединения"), this), connection_type);
    rows->addRow(new QLabel(tr("Локальный порт"), this), local_port);
    rows->addRow(firmware_version_label, firmware_version);
    QWidget::setTabOrder(antenna, connection_type);
    QWidget::setTabOrder(connection_type, local_port);
    QWidget::setTabOrder(local_port, firmware_version);

    connect(connection_type, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ExternalModuleTalmir2G4GWgt::cmb_connection_type_changed);
}

void ExternalModuleTalmir2G4GWgt::apply_connection_type()
{
    // No current item counts as not a client. Both conditions must hold: picking the client type
    // on a disabled page leaves host and port disabled until set_widgets_enabled(true).
    const bool client = connection_type->currentIndex() >= 0 && current_data(connection_type) == CONNECTION_CLIENT;
    host->setEnabled(inputs_enabled && client);
    port->setEnabled(inputs_enabled && client);
}

void ExternalModuleTalmir2G4GWgt::cmb_connection_type_changed(int)
{
    apply_connection_type();
}

void ExternalModuleTalmir2G4GWgt::set_version_communication_soft(const Version_Communication_Soft &v)
{
    ExternalModule4G_2G_LumoWgt::set_version_communication_soft(v);
    // The label is a widget of its own, so below 8.2 it has to be hidden along with the field.
    const bool shown = version.is_at_least(8, 2);
    firmware_version->setVisible(shown);
    firmware_version_label->setVisible(shown);
}

ExternalModuleSettings ExternalModuleTalmir2G4GWgt::get_settings() const
{
    ExternalModuleSettings s = ExternalModule4G_2G_LumoWgt::get_settings();
    s.local_port = port_value(local_port);
    s.connection_type = int(current_data(connection_type));
    return s;
}

// The connection type in s is not applied here; set_connection_type selects it. A local port of 0
// leaves the shown text.
void ExternalModuleTalmir2G4GWgt::set_settings(const ExternalModuleSettings &s)
{
    ExternalModule4G_2G_LumoWgt::set_settings(s);
    set_port_text(local_port, s.local_port);
}

// An unknown value leaves the selection as it is; a different item changes the index, and the
// connected slot then updates host and port.
void ExternalModuleTalmir2G4GWgt::set_connection_type(int value)
{
    select_if_present(connection_type, unsigned(value));
}

void ExternalModuleTalmir2G4GWgt::set_widgets_enabled(bool enabled)
{
    ExternalModule4G_2G_LumoWgt::set_widgets_enabled(enabled);
    inputs_enabled = enabled;
    connection_type->setEnabled(enabled);
    local_port->setEnabled(enabled);
    firmware_version->setEnabled(enabled);
    // Runs last, since it needs the new inputs_enabled and must have the final word on host and
    // port after the base call: on an enabled page they stay disabled unless the type is client.
    apply_connection_type();
}

void ExternalModuleTalmir2G4GWgt::clear_fields()
{
    ExternalModule4G_2G_LumoWgt::clear_fields();
    local_port->clear();
}

void ExternalModuleTalmir2G4GWgt::clear_read_values()
{
    ExternalModule4G_2G_LumoWgt::clear_read_values();
    show_input_not_read(local_port);
    show_input_not_read(firmware_version);
    // Below 6.2 the choice keeps its selection, so it does not hold back holds_values.
    if (version.is_at_least(6, 2))
        show_choice_not_read(connection_type);
}

// The server address and port go out for a client only; the relay group always.
bool ExternalModuleTalmir2G4GWgt::holds_values() const
{
    const bool client
        = connection_type->currentIndex() >= 0 && current_data(connection_type) == CONNECTION_CLIENT;
    return holds_common() && inputs_held(this, {lumo_mode, connection_type, local_port})
           && (!client || inputs_held(this, {host, port})) && gate_held();
}

void ExternalModuleTalmir2G4GWgt::update_gate_checked()
{
    ExternalModule4G_2G_LumoWgt::update_gate_checked();
}

// The module-absent marker is read as text up to its first zero byte.
void ExternalModuleTalmir2G4GWgt::set_firmware_version(const QString &text)
{
    const QString absent = QString::fromLatin1(module_absent_reply.constData());
    // Either text marks the field as read, so an absent module is told apart from a version not
    // read yet.
    show_read_text(firmware_version, text == absent ? tr("Модуль не отвечает или отсутствует.") : text);
}
