#pragma once

// Radio link page of the settings page: antenna, the period of the switch to near connection,
// the communication mode (one of two forms by communication firmware version), RS-485
// translation, the fixed remote display number and the factory reset of the radio settings.
// It never sends anything itself: it builds the commands and hands them to the settings page,
// which sends them and feeds the answers back through the setters.

#include "common/types.h"
#include "dlms/request_catalogue.h"
#include "pages/control/lumo_commands.h"

#include <QByteArray>
#include <QWidget>
#include <deque>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class SliderReadMark;
class Widget_LUMO_Settings_before_v64;
class Widget_LUMO_Settings_sinse_v64;

class Widget_Lumo_Settings : public QWidget
{
    Q_OBJECT

public:
    explicit Widget_Lumo_Settings(QWidget *parent = nullptr);

    void set_version_communication_soft(Version_Communication_Soft v);
    Version_Communication_Soft version_communication_soft() const { return version; }
    CONNECTION_TYPE connection_type() const { return conn_type; }

    void set_antenna_type(int type);
    int antenna_type() const;
    void set_antenna_enabled(bool enabled);
    bool antenna_enabled() const;
    // 0 prohibits the switch to near connection.
    void set_period_switch_near_connection(uint16_t seconds);
    void set_period_switch_near_connection_enabled(bool enabled);

    void set_sending_data_to_lumo_state(bool state);
    void set_speed_mode(uint8_t code);
    void set_speed_mode_enabled(bool enabled);
    void set_external_display_frequency(uint16_t code);
    int external_display_frequency() const;

    void set_current_mode_v64(uint8_t code);
    int current_mode_v64() const;
    int remembered_mode_v64() const;
    void set_mode_v64_enabled(bool enabled);

    void set_gate_rate(uint16_t rate);
    void set_gate_ul_frequency(uint32_t hz);
    void set_gate_freq_range(FrequencyRangeCountry range);
    void update_gate_checked_state();

    void set_lumo_flags(uint16_t flags);
    int lumo_flags() const { return lumo_flags_; }

    void set_translation_packets_via_RS485(bool on);
    bool translation_packets_via_RS485() const;
    // The translation flag was read from this meter or set by the user.
    bool translation_packets_held() const;
    // "0" when the number is not fixed, else the number's text in Windows-1251.
    void set_fix_number_display(const QByteArray &number);
    QByteArray fix_number_display() const;

    void set_inputs_enabled(bool enabled);
    // Before a read: the antenna, the period, the mode forms' values, the RS-485 translation and
    // the fixed number say they were not read, and each write waits until its value is read or
    // entered.
    void clear_read_values();

    // Drops the command just answered; emits the next one and returns true when one is left.
    bool send_next_connection_mode_command();
    void clear_connection_mode_commands() { connection_mode_commands.clear(); }
    int connection_mode_commands_left() const { return int(connection_mode_commands.size()); }

    Widget_LUMO_Settings_before_v64 *form_before_v64() const { return before_v64; }
    Widget_LUMO_Settings_sinse_v64 *form_sinse_v64() const { return sinse_v64; }

signals:
    void signal_write_antenna_type(Info_Requesting_Data info, QByteArray data);
    void signal_write_sendingDataToLumoState(Info_Requesting_Data info, QByteArray data);
    void signal_request_sendingDataToLumoState(QByteArray data);
    void signal_write_period_switch_near_connection(QByteArray data);
    void signal_write_connection_mode_param(Info_Requesting_Data info, QByteArray data);
    void signal_reset_lumo_settings_to_factory(QByteArray data);
    void sgnWriteFreqExtDisplay();
    void sgnWriteTranslationPacketsViaRS385();
    void sgnWriteFixNumberDisplay();

public slots:
    void request_sending_data_to_lumo_state();
    void set_connection_type(CONNECTION_TYPE type);
    void btnWriteAntennaTypeClicked();
    void write_sending_data_to_lumo_state();
    void btnWritePeriodSwitchNearConnectionClicked();
    void write_connection_mode_param();
    void write_connection_mode_param_v64();
    void reset_lumo_settings_v64();
    void chk_prohibit_switch_to_near_connection_changed(int state);
    void chk_fix_number_display_changed(int state);

private:
    // Replaces what is left of an earlier write and sends the head.
    void start_mode_write(const QList<ConnectionModeCommand> &commands);
    void update_write_buttons();
    static void show_check_read(QCheckBox *box, bool on);

    Version_Communication_Soft version;
    CONNECTION_TYPE conn_type = CONNECTION_NONE;
    std::deque<ConnectionModeCommand> connection_mode_commands;
    uint16_t lumo_flags_ = 0;
    bool antenna_inputs_enabled = false;
    bool period_inputs_enabled = true;
    bool rs485_inputs_enabled = true;
    bool fix_number_inputs_enabled = true;

    QSlider *sld_antenna = nullptr;
    QPushButton *btn_write_antenna = nullptr;
    SliderReadMark *antenna_mark = nullptr;
    QSpinBox *spb_period = nullptr;
    QCheckBox *chk_prohibit = nullptr;
    QPushButton *btn_write_period = nullptr;
    QStackedWidget *forms = nullptr;
    Widget_LUMO_Settings_before_v64 *before_v64 = nullptr;
    Widget_LUMO_Settings_sinse_v64 *sinse_v64 = nullptr;
    QCheckBox *chk_rs485 = nullptr;
    QPushButton *btn_write_rs485 = nullptr;
    QCheckBox *chk_fix_number = nullptr;
    QLineEdit *le_fix_number = nullptr;
    QPushButton *btn_write_fix_number = nullptr;
    QLabel *lbl_not_available = nullptr;
};
