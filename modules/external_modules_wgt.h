#pragma once

// Plug-in communication module page. A shell so far: it keeps what the settings page sets
// and hands it back; its sub-pages per module kind come later.

#include "common/types.h"
#include "modules/external_modules.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

class ExternalModulesWgt : public QWidget
{
    Q_OBJECT

public:
    explicit ExternalModulesWgt(QWidget *parent = nullptr);

    ExternalModuleSettings get_module_settings() const { return settings_; }
    int module_type() const { return module_type_; }
    // Shows the sub-page of that kind (0 none); a kind outside 0 to 10 shows an error box.
    void select_module(int type);

    bool is_gate_enabled() const { return gate_enabled_; }
    void set_gate_enabled(bool enabled) { gate_enabled_ = enabled; }
    int gate_speed() const { return gate_speed_; }
    int gate_frequency() const { return int(gate_frequency_); }
    void set_gate_speed(uint8_t speed) { gate_speed_ = speed; }
    void set_gate_frequency(uint32_t hz) { gate_frequency_ = hz; }

    void set_module_settings(const ExternalModuleSettings &s) { settings_ = s; }
    void set_module_settings_nb_iot(const ExternalModuleSettings &s) { nb_iot_settings_ = s; }
    ExternalModuleSettings module_settings_nb_iot() const { return nb_iot_settings_; }
    void set_ethernet_settings(const QString &text) { ethernet_text_ = text; }
    void set_wifi_settings(const QString &text) { wifi_text_ = text; }
    void set_2g4g_module_settings(const QString &text) { module_2g4g_text_ = text; }
    QString ethernet_settings() const { return ethernet_text_; }
    QString wifi_settings() const { return wifi_text_; }
    QString module_2g4g_settings() const { return module_2g4g_text_; }

    void set_module_state(int state, const QString &text);
    int module_state() const { return module_state_; }
    QString module_state_text() const { return module_state_text_; }
    void set_supported_modules(const QByteArray &kinds) { supported_modules_ = kinds; }
    QByteArray supported_modules() const { return supported_modules_; }
    void set_module_firmware_version(const QString &text) { firmware_version_ = text; }
    QString module_firmware_version() const { return firmware_version_; }
    void clear_operator_info() { module_state_text_.clear(); }

    void set_used_sim(int value) { settings_.used_sim = value; }
    void set_antenna_type(int value) { settings_.antenna_type = value; }
    void set_auth_type(int value) { settings_.auth_type = value; }
    void set_connection_type(int value) { settings_.connection_type = value; }
    void set_dhcp(bool value) { settings_.dhcp = value; }
    void set_network_type(int value) { settings_.network_type = value; }
    void set_exchange_mode(int value) { settings_.exchange_mode = value; }
    void set_nb_iot_network_type(int value) { settings_.nb_iot_network = value; }
    void set_ethernet_exchange_mode(int value) { settings_.ethernet_exchange_mode = value; }
    void set_wifi_exchange_mode(int value) { settings_.wifi_exchange_mode = value; }

    void set_client_addr(uint32_t addr) { client_addr_ = addr; }
    uint32_t client_addr() const { return client_addr_; }
    void set_version_communication_soft(Version_Communication_Soft v) { version_ = v; }
    Version_Communication_Soft version_communication_soft() const { return version_; }
    void set_freq_range_hw_type(FrequencyRangeCountry range) { freq_range_ = range; }
    FrequencyRangeCountry freq_range_hw_type() const { return freq_range_; }

    void set_widgets_enabled(bool enabled) { widgets_enabled_ = enabled; }
    void set_read_button_enabled(bool enabled) { read_enabled_ = enabled; }
    void set_write_button_enabled(bool enabled) { write_enabled_ = enabled; }
    bool widgets_enabled() const { return widgets_enabled_; }
    bool read_button_enabled() const { return read_enabled_; }
    bool write_button_enabled() const { return write_enabled_; }

    void clear_all();
    void update_gate_checked() { ++gate_updates_; }
    int gate_updates() const { return gate_updates_; }

signals:
    void sgn_read_2g_settings();
    void sgn_write_external_module_settings(EXTERNAL_MODULES module);

private:
    ExternalModuleSettings settings_;
    ExternalModuleSettings nb_iot_settings_;
    int module_type_ = MODULE_NONE;
    bool gate_enabled_ = false;
    int gate_speed_ = 0;
    uint32_t gate_frequency_ = 0;
    QString ethernet_text_, wifi_text_, module_2g4g_text_;
    int module_state_ = 0;
    QString module_state_text_;
    QByteArray supported_modules_;
    QString firmware_version_;
    uint32_t client_addr_ = 0;
    Version_Communication_Soft version_;
    FrequencyRangeCountry freq_range_ = FREQ_RANGE_RU;
    bool widgets_enabled_ = true;
    bool read_enabled_ = true;
    bool write_enabled_ = true;
    int gate_updates_ = 0;
};
