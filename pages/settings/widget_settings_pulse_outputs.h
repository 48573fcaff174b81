#pragma once

// General pulse-output form: an LED and an optocoupler output, each with its mode and number.

#include "common/types.h"

#include <QByteArray>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

class Widget_Settings_Pulse_Outputs : public QWidget
{
    Q_OBJECT
public:
    explicit Widget_Settings_Pulse_Outputs(QWidget *parent = nullptr);

    static const int DISCRETE_OUTPUT2_MODE = 32;

    // Derives this form's own version, phase and build and updates the optocoupler list.
    void set_version_communication_soft_raw(const QByteArray &text);
    // Bytes 2, 3, 4-5 and 6-7 of an EF 17 answer of at least 8 bytes.
    void set_outputs_params(const QByteArray &answer);

    void set_values_read_only(bool read_only);
    void set_modes_enabled(bool enabled);
    void clear_first_value();
    void clear_second_value();
    // Before a read: both numbers and both modes say they were not read.
    void clear_read_values();
    // "Записать" is on while allowed and every value it sends was read or entered.
    void set_write_enabled(bool enabled);
    void set_read_enabled(bool enabled);

public slots:
    void btnWriteClicked();
    // "Дискр. выход №2" is offered on three-phase meters of build 1 to 3 from 6.9.
    void set_discrette_output2_to_cmb_pulse1();

signals:
    void signal_read_data();
    void signal_write_data_(QByteArray data);

private:
    void update_write_button();
    bool write_allowed = true;
    Version_Communication_Soft version;
    Meter_Phase_Build_Types phase_build;
    QLineEdit *line_led;
    QLineEdit *line_opto;
    QComboBox *cmb_led_mode;
    QComboBox *cmb_opto_mode;
    QPushButton *btn_read;
    QPushButton *btn_write;
};
