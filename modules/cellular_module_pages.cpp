/*
 * Three module pages built from shared input helpers. Each constructor makes the inputs and lays
 * them out in a form; set_settings and get_settings then move values between the inputs and a
 * settings record, while the SIM and the antenna are set through calls of their own. The version
 * kept by the base decides whether the SIM choice may be enabled or marked as not read, so it has
 * to be set before set_widgets_enabled and clear_read_values.
 */
#include "modules/cellular_module_pages.h"

#include "modules/module_page_inputs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

ExternalModule2GWgt::ExternalModule2GWgt(QWidget *parent) : BaseExternalWgt(parent)
{
    // The base constructor has already run, so text_validator exists and can be handed to the
    // inputs.
    apn = make_text_input(this, text_validator);
    login = make_text_input(this, text_validator);
    password = make_password_input(this);
    used_sim = make_sim_choice(this);
    form = make_page_form(this);
    add_link_rows(form, {apn, login, password});
    form->addRow(tr("Используемая SIM-карта"), used_sim);
}

ExternalModuleSettings ExternalModule2GWgt::get_settings() const
{
    // Fields this page has no input for keep the record's defaults, such as port 0 and
    // antenna_type 2.
    ExternalModuleSettings s;
    read_link_inputs({apn, login, password}, s);
    s.used_sim = int(current_data(used_sim));
    return s;
}

void ExternalModule2GWgt::set_settings(const ExternalModuleSettings &s)
{
    // The SIM in s is not shown: an untouched record says 2 there, which need not come from the
    // meter. The read value arrives through set_used_sim.
    fill_link_inputs({apn, login, password}, s);
}

void ExternalModule2GWgt::set_used_sim(int value)
{
    select_or_clear(used_sim, unsigned(value));
}

void ExternalModule2GWgt::set_widgets_enabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{apn, login, password})
        w->setEnabled(enabled);
    // Before 6.2 the SIM choice stays off whatever the caller asks: at 6.1 enabled = true still
    // gives false here.
    used_sim->setEnabled(enabled && version.is_at_least(6, 2));
}

void ExternalModule2GWgt::clear_fields()
{
    // Only the texts are emptied; the SIM choice keeps its selection.
    apn->clear();
    login->clear();
    password->clear();
}

// The option word, and with it the SIM, is read from 6.2 on.
void ExternalModule2GWgt::clear_read_values()
{
    for (QLineEdit *w : {apn, login, password})
        show_input_not_read(w);
    if (version.is_at_least(6, 2))
        show_choice_not_read(used_sim);
}

bool ExternalModule2GWgt::holds_values() const
{
    return inputs_held(this, {apn, login, password, used_sim});
}

void ExternalModule2GWgt::set_sim_enabled(bool enabled)
{
    // No version check here, and the next set_widgets_enabled decides the state anew.
    used_sim->setEnabled(enabled);
}

ExternalModule2G_LumoWgt::ExternalModule2G_LumoWgt(QWidget *parent) : BaseExternalWgt(parent)
{
    apn = make_text_input(this, text_validator);
    login = make_text_input(this, text_validator);
    password = make_password_input(this);
    host = make_text_input(this, text_validator);
    port = make_port_input(this);
    used_sim = make_sim_choice(this);
    lumo_mode = make_lumo_mode_choice(this);
    form = make_page_form(this);
    add_link_rows(form, {apn, login, password, host, port});
    form->addRow(tr("Режим обмена"), lumo_mode);
    form->addRow(tr("Используемая SIM-карта"), used_sim);
}

ExternalModuleSettings ExternalModule2G_LumoWgt::get_settings() const
{
    ExternalModuleSettings s;
    read_link_inputs({apn, login, password, host, port}, s);
    s.lumo_mode = uint8_t(current_data(lumo_mode));
    s.used_sim = int(current_data(used_sim));
    return s;
}

void ExternalModule2G_LumoWgt::set_settings(const ExternalModuleSettings &s)
{
    fill_link_inputs({apn, login, password, host, port}, s);
    select_by_position(lumo_mode, s.lumo_mode);
}

void ExternalModule2G_LumoWgt::set_used_sim(int value)
{
    select_or_clear(used_sim, unsigned(value));
}

void ExternalModule2G_LumoWgt::set_widgets_enabled(bool enabled)
{
    // The list mixes line edits and a combo box, so its element type has to be spelled out as the
    // common QWidget.
    for (QWidget *w : std::initializer_list<QWidget *>{apn, login, password, host, port, lumo_mode})
        w->setEnabled(enabled);
    used_sim->setEnabled(enabled && version.is_at_least(6, 2));
}

void ExternalModule2G_LumoWgt::clear_fields()
{
    for (QLineEdit *w : {apn, login, password, host, port})
        w->clear();
}

void ExternalModule2G_LumoWgt::clear_read_values()
{
    for (QLineEdit *w : {apn, login, password, host, port})
        show_input_not_read(w);
    // The exchange mode is marked at every version, the SIM only from 6.2 on.
    show_choice_not_read(lumo_mode);
    if (version.is_at_least(6, 2))
        show_choice_not_read(used_sim);
}

bool ExternalModule2G_LumoWgt::holds_values() const
{
    return inputs_held(this, {apn, login, password, host, port, lumo_mode, used_sim});
}

void ExternalModule2G_LumoWgt::set_sim_enabled(bool enabled)
{
    used_sim->setEnabled(enabled);
}

void ExternalModule2G_LumoWgt::set_host_port_enabled(bool enabled)
{
    // Switches these two apart from the other inputs; a later set_widgets_enabled overrides it.
    host->setEnabled(enabled);
    port->setEnabled(enabled);
}

ExternalModule_NB_IoT_LumoWgt::ExternalModule_NB_IoT_LumoWgt(QWidget *parent) : BaseExternalWgt(parent)
{
    host = make_text_input(this, text_validator);
    port = make_port_input(this);
    used_sim = make_sim_choice(this);
    lumo_mode = make_lumo_mode_choice(this);
    antenna = make_antenna_choice(this);
    form = make_page_form(this);
    // The helpers go by position: apn, login, password, host, port. This page has no inputs for
    // the first three, so nulls hold their places here and in the reading and filling calls.
    add_link_rows(form, {nullptr, nullptr, nullptr, host, port});
    form->addRow(tr("Режим обмена"), lumo_mode);
    form->addRow(tr("Используемая SIM-карта"), used_sim);
    form->addRow(tr("Используемая антенна"), antenna);
}

ExternalModuleSettings ExternalModule_NB_IoT_LumoWgt::get_settings() const
{
    ExternalModuleSettings s;
    read_link_inputs({nullptr, nullptr, nullptr, host, port}, s);
    s.lumo_mode = uint8_t(current_data(lumo_mode));
    s.used_sim = int(current_data(used_sim));
    s.antenna_type = int(current_data(antenna));
    return s;
}

void ExternalModule_NB_IoT_LumoWgt::set_settings(const ExternalModuleSettings &s)
{
    // The SIM and the antenna are left out on purpose of this call's scope: they come through
    // set_used_sim and set_antenna_type.
    fill_link_inputs({nullptr, nullptr, nullptr, host, port}, s);
    select_by_position(lumo_mode, s.lumo_mode);
}

void ExternalModule_NB_IoT_LumoWgt::set_used_sim(int value)
{
    select_or_clear(used_sim, unsigned(value));
}

void ExternalModule_NB_IoT_LumoWgt::set_antenna_type(int value)
{
    select_or_clear(antenna, unsigned(value));
}

void ExternalModule_NB_IoT_LumoWgt::set_widgets_enabled(bool enabled)
{
    host->setEnabled(enabled);
    port->setEnabled(enabled);
    lumo_mode->setEnabled(enabled);
    used_sim->setEnabled(enabled && version.is_at_least(6, 2));
    // The antenna needs a later version than the SIM: at 6.3 the SIM choice is enabled and the
    // antenna choice is not.
    antenna->setEnabled(enabled && version.is_at_least(6, 4));
}

void ExternalModule_NB_IoT_LumoWgt::clear_fields()
{
    // The mode, SIM and antenna choices keep their selections.
    host->clear();
    port->clear();
}

void ExternalModule_NB_IoT_LumoWgt::clear_read_values()
{
    show_input_not_read(host);
    show_input_not_read(port);
    show_choice_not_read(lumo_mode);
    if (version.is_at_least(6, 2)) {
        show_choice_not_read(used_sim);
        show_choice_not_read(antenna);
    }
}

bool ExternalModule_NB_IoT_LumoWgt::holds_values() const
{
    return inputs_held(this, {host, port, lumo_mode, used_sim, antenna});
}

void ExternalModule_NB_IoT_LumoWgt::set_sim_enabled(bool enabled)
{
    used_sim->setEnabled(enabled);
}

void ExternalModule_NB_IoT_LumoWgt::set_antenna_enabled(bool enabled)
{
    antenna->setEnabled(enabled);
}
