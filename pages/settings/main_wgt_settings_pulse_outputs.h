#pragma once

// Pulse outputs page: shows the general form or the single-phase form, whichever fits the
// meter, and re-emits their signals.

#include "common/types.h"

#include <QByteArray>
#include <QWidget>

class QStackedWidget;
class Widget_Settings_Pulse_Outputs;
class Widget_Settings_Pulse_Outputs69;

class MainWgt_Settings_Pulse_Outputs : public QWidget
{
    Q_OBJECT
public:
    explicit MainWgt_Settings_Pulse_Outputs(QWidget *parent = nullptr);

    void set_phase_and_build_type_meter(Meter_Phase_Build_Types types);
    void set_version_communication_soft(Version_Communication_Soft version);
    void set_version_communication_soft_raw(const QByteArray &text);
    void show_form_for_meter();
    void set_outputs_params(const QByteArray &answer);

    // These act on the form shown at the time of the call.
    void set_values_read_only(bool read_only);
    void set_modes_enabled(bool enabled);
    void set_modes_and_inversion_enabled(bool enabled);
    void clear_first_value();
    void clear_second_value();
    // Both forms: every value says it was not read, and "Записать" waits for values.
    void clear_read_values();
    void set_write_enabled(bool enabled);
    void set_read_enabled(bool enabled);

    Widget_Settings_Pulse_Outputs *general_form() const { return general; }
    Widget_Settings_Pulse_Outputs69 *single_phase_form() const { return single_phase; }
    bool single_phase_form_shown() const;

signals:
    void signal_read_data();
    void signal_write_data_(QByteArray data);

private:
    bool single_phase_layout() const;

    QStackedWidget *stack;
    Widget_Settings_Pulse_Outputs *general;
    Widget_Settings_Pulse_Outputs69 *single_phase;
    Version_Communication_Soft version;
    Meter_Phase_Build_Types phase_build;
};
