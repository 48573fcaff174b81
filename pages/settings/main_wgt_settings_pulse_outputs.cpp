/*
 * Holds two forms for the pulse outputs in a stack and passes calls on to them. The setters of
 * meter type and version only store their values; show_form_for_meter then picks the page, so it
 * has to be called after them. The enable calls go by the form on show, while an incoming answer
 * is routed by the stored meter data first. Signals of both forms are re-emitted as this widget's
 * own, so a listener need not know which form sent them.
 */
#include "pages/settings/main_wgt_settings_pulse_outputs.h"

#include "pages/settings/widget_settings_pulse_outputs.h"
#include "pages/settings/widget_settings_pulse_outputs69.h"

#include <QStackedWidget>
#include <QVBoxLayout>

MainWgt_Settings_Pulse_Outputs::MainWgt_Settings_Pulse_Outputs(QWidget *parent) : QWidget(parent)
{
    stack = new QStackedWidget(this);
    general = new Widget_Settings_Pulse_Outputs(this);
    single_phase = new Widget_Settings_Pulse_Outputs69(this);
    stack->addWidget(general);
    stack->addWidget(single_phase);
    stack->setCurrentWidget(general);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack);

    connect(general, &Widget_Settings_Pulse_Outputs::signal_read_data, this,
            &MainWgt_Settings_Pulse_Outputs::signal_read_data);
    connect(general, &Widget_Settings_Pulse_Outputs::signal_write_data_, this,
            &MainWgt_Settings_Pulse_Outputs::signal_write_data_);
    connect(single_phase, &Widget_Settings_Pulse_Outputs69::signal_read_data, this,
            &MainWgt_Settings_Pulse_Outputs::signal_read_data);
    connect(single_phase, &Widget_Settings_Pulse_Outputs69::signal_write_data_, this,
            &MainWgt_Settings_Pulse_Outputs::signal_write_data_);
}

void MainWgt_Settings_Pulse_Outputs::set_phase_and_build_type_meter(Meter_Phase_Build_Types types)
{
    phase_build = types;
}

void MainWgt_Settings_Pulse_Outputs::set_version_communication_soft(Version_Communication_Soft v)
{
    version = v;
}

// Goes to the general form only and leaves the stored version, which single_phase_layout tests,
// unchanged.
void MainWgt_Settings_Pulse_Outputs::set_version_communication_soft_raw(const QByteArray &text)
{
    general->set_version_communication_soft_raw(text);
}

bool MainWgt_Settings_Pulse_Outputs::single_phase_layout() const
{
    // Phase, build and version must all match: build 3 at 6.9 qualifies, while build 4 gets the
    // general form whatever its version.
    return phase_build.phase == METER_TYPE_1PH && (phase_build.build == 3 || phase_build.build == 9)
           && version.is_at_least(6, 9);
}

bool MainWgt_Settings_Pulse_Outputs::single_phase_form_shown() const
{
    return stack->currentWidget() == single_phase;
}

void MainWgt_Settings_Pulse_Outputs::show_form_for_meter()
{
    if (single_phase_layout())
        stack->setCurrentWidget(single_phase);
    else
        stack->setCurrentWidget(general);
}

void MainWgt_Settings_Pulse_Outputs::set_outputs_params(const QByteArray &answer)
{
    if (answer.size() < 8)
        return; // the answer decoder passes only whole answers
    // The meter data decides first, even if the general form is still on show. When they rule out
    // the single-phase layout but its form is still up, that form takes the answer through
    // set_plain_outputs_params.
    if (single_phase_layout())
        single_phase->set_outputs_params(answer);
    else if (single_phase_form_shown())
        single_phase->set_plain_outputs_params(answer);
    else
        general->set_outputs_params(answer);
}

void MainWgt_Settings_Pulse_Outputs::set_values_read_only(bool read_only)
{
    if (single_phase_form_shown())
        single_phase->set_values_read_only(read_only);
    else
        general->set_values_read_only(read_only);
}

void MainWgt_Settings_Pulse_Outputs::set_modes_enabled(bool enabled)
{
    // Ignored while the single-phase form is up and not remembered, so the call has to be repeated
    // once the general form is shown.
    if (!single_phase_form_shown())
        general->set_modes_enabled(enabled);
}

void MainWgt_Settings_Pulse_Outputs::set_modes_and_inversion_enabled(bool enabled)
{
    if (single_phase_form_shown())
        single_phase->set_modes_and_inversion_enabled(enabled);
}

void MainWgt_Settings_Pulse_Outputs::clear_first_value()
{
    if (single_phase_form_shown())
        single_phase->clear_first_value();
    else
        general->clear_first_value();
}

void MainWgt_Settings_Pulse_Outputs::clear_second_value()
{
    if (!single_phase_form_shown())
        general->clear_second_value();
}

void MainWgt_Settings_Pulse_Outputs::clear_read_values()
{
    // Clears the hidden form too, because show_form_for_meter can bring it up later and does no
    // clearing itself.
    general->clear_read_values();
    single_phase->clear_read_values();
}

// The state reaches only the form on show and a switch does not carry it over, so set it again
// after show_form_for_meter changes the page.
void MainWgt_Settings_Pulse_Outputs::set_write_enabled(bool enabled)
{
    if (single_phase_form_shown())
        single_phase->set_write_enabled(enabled);
    else
        general->set_write_enabled(enabled);
}

void MainWgt_Settings_Pulse_Outputs::set_read_enabled(bool enabled)
{
    if (single_phase_form_shown())
        single_phase->set_read_enabled(enabled);
    else
        general->set_read_enabled(enabled);
}
