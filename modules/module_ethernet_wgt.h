#pragma once

// Pages of the Ethernet and Wi-Fi modules: IP settings, exchange mode, heartbeat and, from
// communication firmware 7.7, the Lumo radio relay. Inputs are switched on and off by making
// them editable or read-only, so that their texts stay readable.

#include "modules/base_external_wgt.h"
#include "modules/module_page_inputs.h"
#include "modules/relay_group_forwarding.h"


// Exchange-mode codes of the pages' items: single bits of the module's option byte.
struct ExchangeCodes
{
    unsigned server, client, lumo_standard, lumo_accelerated;
    bool is_radio(unsigned mode) const { return mode == lumo_standard || mode == lumo_accelerated; }
};
constexpr ExchangeCodes ETHERNET_EXCHANGE_CODES{1, 2, 8, 4};
constexpr ExchangeCodes WIFI_EXCHANGE_CODES{16, 32, 64, 128};
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;

class ExternalModuleEthernetWgt : public WithRelayGroup<BaseExternalWgt>
{
    Q_OBJECT

public:
    explicit ExternalModuleEthernetWgt(QWidget *parent = nullptr);

    void set_version_communication_soft(const Version_Communication_Soft &v) override;
    ExternalModuleSettings get_settings() const override;
    EXTERNAL_MODULES module_type() const override { return MODULE_ETHERNET; }
    void set_heartbeat_period(uint16_t minutes) override;
    void set_ethernet_exchange_mode(int value) override;
    void set_widgets_enabled(bool enabled) override;
    void clear_fields() override;
    void clear_read_values() override;
    bool holds_values() const override;
    void update_mode_widgets() override;
    virtual void update_heartbeat_widgets(bool on);
    virtual void update_local_port_widgets(bool on);
    virtual void update_server_widgets(bool on);

    void set_mask(const QString &text);
    void set_gateway(const QString &text);
    void set_local_ip(const QString &text);
    void set_server_address(const QString &text);
    bool dhcp_checked() const;
    void set_dhcp(bool on);
    void set_saved_local_port(uint16_t port) { saved_local_port = port; }
    uint16_t saved_port() const { return saved_local_port; }
    void set_server_port(uint16_t port);
    unsigned exchange_mode() const;

    QCheckBox *dhcp = nullptr;
    QLineEdit *mask = nullptr;
    QLineEdit *gateway = nullptr;
    QLineEdit *local_ip = nullptr;
    QLineEdit *server_address = nullptr;
    QLineEdit *server_port = nullptr;
    QLineEdit *local_port = nullptr;
    QComboBox *exchange_mode_choice = nullptr;
    HeartbeatRow heartbeat;
    QFormLayout *form = nullptr;

public slots:
    void chk_UseHeartbeatPeriodDefault_checked(int state);
    void chk_DHCP_checked(int state);
    void cmb_exchange_mode_changed(int index);
    void local_port_module_changed(const QString &text);

protected:
    void handle_exchange_mode();
    // Selects the item of value; a radio code of those codes empties the local port, any other
    // value shows the saved one.
    void apply_exchange_mode_value(int value, const ExchangeCodes &value_codes);
    void apply_dhcp_rule(bool on);
    bool current_is(unsigned code) const;

    uint16_t saved_local_port = 0;
    bool first_read_mode = false;
    // The flag of the last set_widgets_enabled: a value read while off turns no input on.
    bool inputs_on = true;
    ExchangeCodes codes = ETHERNET_EXCHANGE_CODES; // of the items
};

// On: editable on white; off: read-only on the window colour.
void set_input_on(QLineEdit *input, bool on);

class ExternalModuleWiFiWgt : public ExternalModuleEthernetWgt
{
    Q_OBJECT

public:
    explicit ExternalModuleWiFiWgt(QWidget *parent = nullptr);

    ExternalModuleSettings get_settings() const override;
    EXTERNAL_MODULES module_type() const override { return MODULE_WIFI; }
    void set_wifi_exchange_mode(int value) override;
    void set_widgets_enabled(bool enabled) override;
    void clear_fields() override;
    void clear_read_values() override;
    bool holds_values() const override;
    void update_mode_widgets() override;

    void set_ssid(const QString &text);
    void set_wifi_password(const QString &text);
    unsigned exchange_mode() const;

    QLineEdit *ssid = nullptr;
    QLineEdit *wifi_password = nullptr;
    QFormLayout *wifi_form = nullptr;

public slots:
    void cmb_exchange_mode_changed(int index);
};
