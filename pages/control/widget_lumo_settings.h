#pragma once

// Radio link page. A shell so far: it keeps what the settings page sets and hands it back;
// its own form comes later.

#include "common/types.h"
#include "dlms/request_catalogue.h"

#include <QByteArray>
#include <QList>
#include <QWidget>

class Widget_Lumo_Settings : public QWidget
{
    Q_OBJECT

public:
    explicit Widget_Lumo_Settings(QWidget *parent = nullptr);

    void set_connection_type(CONNECTION_TYPE type) { connection_type_ = type; }
    CONNECTION_TYPE connection_type() const { return connection_type_; }
    void set_version_communication_soft(Version_Communication_Soft v) { version_ = v; }
    Version_Communication_Soft version_communication_soft() const { return version_; }
    void set_gate_freq_range(FrequencyRangeCountry range) { gate_freq_range_ = range; }
    FrequencyRangeCountry gate_freq_range() const { return gate_freq_range_; }

    void set_antenna_enabled(bool enabled) { antenna_enabled_ = enabled; }
    bool antenna_enabled() const { return antenna_enabled_; }
    void set_period_switch_near_connection_enabled(bool enabled) { period_enabled_ = enabled; }
    bool period_switch_near_connection_enabled() const { return period_enabled_; }
    void set_speed_mode_enabled(bool enabled) { speed_mode_enabled_ = enabled; }
    bool speed_mode_enabled() const { return speed_mode_enabled_; }
    void set_mode_v64_enabled(bool enabled) { mode_v64_enabled_ = enabled; }
    bool mode_v64_enabled() const { return mode_v64_enabled_; }
    void set_inputs_enabled(bool enabled) { inputs_enabled_ = enabled; }
    bool inputs_enabled() const { return inputs_enabled_; }

    void set_antenna_type(int type) { antenna_type_ = type; }
    int antenna_type() const { return antenna_type_; }
    void set_sending_data_to_lumo_state(bool on) { sending_state_ = on; }
    bool sending_data_to_lumo_state() const { return sending_state_; }
    void set_speed_mode(int8_t mode) { speed_mode_ = mode; }
    int speed_mode() const { return speed_mode_; }
    void set_period_switch_near_connection(uint16_t period) { period_ = period; }
    int period_switch_near_connection() const { return period_; }
    void set_current_mode_v64(uint8_t mode) { current_mode_v64_ = mode; }
    int current_mode_v64() const { return current_mode_v64_; }
    void set_remembered_mode_v64(int mode) { remembered_mode_v64_ = mode; }
    int remembered_mode_v64() const { return remembered_mode_v64_; }
    void set_gate_rate(uint16_t rate) { gate_rate_ = rate; }
    int gate_rate() const { return gate_rate_; }
    void set_gate_ul_frequency(uint32_t hz) { gate_ul_frequency_ = hz; }
    uint32_t gate_ul_frequency() const { return gate_ul_frequency_; }
    void set_lumo_flags(uint16_t flags) { lumo_flags_ = flags; }
    int lumo_flags() const { return lumo_flags_; }
    // 0 (automatic) or 53086.
    void set_external_display_frequency(uint16_t value) { external_display_frequency_ = value; }
    int external_display_frequency() const { return external_display_frequency_; }
    void set_translation_packets_via_RS485(bool on) { translation_via_rs485_ = on; }
    bool translation_packets_via_RS485() const { return translation_via_rs485_; }
    // "0" when the fixed number is off, else the number text.
    void set_fix_number_display(const QByteArray &number) { fix_number_display_ = number; }
    QByteArray fix_number_display() const { return fix_number_display_; }

    // Emits signal_request_sendingDataToLumoState with the read command of the sending state.
    void request_sending_data_to_lumo_state();
    // The mode commands a mode change sends one after another.
    void set_connection_mode_commands(const QList<QByteArray> &commands) { mode_commands_ = commands; }
    // Drops the command just answered; emits the next one and returns true when one is left.
    bool send_next_connection_mode_command();
    void clear_connection_mode_commands() { mode_commands_.clear(); }
    void update_gate_checked_state() { ++gate_state_updates_; }
    int gate_state_updates() const { return gate_state_updates_; }

signals:
    void signal_write_antenna_type(Info_Requesting_Data info, QByteArray command);
    void signal_request_sendingDataToLumoState(QByteArray command);
    void signal_write_sendingDataToLumoState(Info_Requesting_Data info, QByteArray command);
    void signal_write_period_switch_near_connection(QByteArray command);
    void signal_write_connection_mode_param(Info_Requesting_Data info, QByteArray command);
    void signal_reset_lumo_settings_to_factory(QByteArray command);
    void sgnWriteFreqExtDisplay();
    void sgnWriteTranslationPacketsViaRS385();
    void sgnWriteFixNumberDisplay();

private:
    CONNECTION_TYPE connection_type_ = CONNECTION_NONE;
    Version_Communication_Soft version_;
    FrequencyRangeCountry gate_freq_range_ = FREQ_RANGE_RU;
    bool antenna_enabled_ = true;
    bool period_enabled_ = true;
    bool speed_mode_enabled_ = true;
    bool mode_v64_enabled_ = true;
    bool inputs_enabled_ = true;
    int antenna_type_ = 0;
    bool sending_state_ = false;
    int speed_mode_ = 0;
    int period_ = 0;
    int current_mode_v64_ = 130;
    int remembered_mode_v64_ = 0;
    int gate_rate_ = 0;
    uint32_t gate_ul_frequency_ = 0;
    int lumo_flags_ = 0;
    int external_display_frequency_ = 0;
    bool translation_via_rs485_ = false;
    QByteArray fix_number_display_ = "0";
    QList<QByteArray> mode_commands_;
    int gate_state_updates_ = 0;
};
