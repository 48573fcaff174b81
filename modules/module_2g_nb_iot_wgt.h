/*
 * Lets the page be driven through the virtual methods of BaseExternalWgt, so a caller need not
 * know the module kind. The version comes first, because clearing, enabling, the antenna setter
 * and holds_values depend on it. After that the setters take what was read, and get_settings
 * collects what is to be written. The relay gate is not declared here: it comes with the
 * WithRelayGroup base.
 */
#pragma once

// Page of the 2G/NB-IoT module: TCP or Lumo exchange, network, SIM, authorisation, antenna,
// heartbeat and, from communication firmware 7.7, the Lumo radio relay.

#include "modules/base_external_wgt.h"
#include "modules/module_page_inputs.h"
#include "modules/relay_group_forwarding.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;

class ExternalModule2G_NB_IoTWgt : public WithRelayGroup<BaseExternalWgt>
{
    Q_OBJECT

public:
    explicit ExternalModule2G_NB_IoTWgt(QWidget *parent = nullptr);

    void set_version_communication_soft(const Version_Communication_Soft &v) override;
    ExternalModuleSettings get_settings() const override;
    EXTERNAL_MODULES module_type() const override { return MODULE_2G_NB_IOT; }
    void set_settings(const ExternalModuleSettings &s) override;
    void set_settings_nb_iot(const ExternalModuleSettings &s) override;
    void set_nb_iot_network_type(int value) override;
    void set_used_sim(int value) override;
    void set_antenna_type(int value) override;
    void set_auth_type(int value) override;
    void set_heartbeat_period(uint16_t minutes) override;
    void set_exchange_mode(int value) override;
    void set_widgets_enabled(bool enabled) override;
    void clear_fields() override;
    // Marks values as not read, where clear_fields merely empties the five text inputs.
    void clear_read_values() override;
    bool holds_values() const override;
    void update_mode_widgets() override;

    void set_sim_enabled(bool enabled);
    void show_gate();
    void hide_gate();

    // The widgets become children of the page, so Qt deletes them with it.
    QLineEdit *apn = nullptr;
    QLineEdit *login = nullptr;
    QLineEdit *password = nullptr;
    QLineEdit *host = nullptr;
    QLineEdit *port = nullptr;
    // Item data holds the mode number: 0, 32, 64 or 96.
    QComboBox *exchange_mode = nullptr;
    QComboBox *auth_type = nullptr;
    QComboBox *used_sim = nullptr;
    QComboBox *network = nullptr;
    HeartbeatRow heartbeat;
    QComboBox *antenna = nullptr;
    QFormLayout *form = nullptr;

public slots:
    void cmb_exchange_mode_changed(int index);
    void chk_UseHeartbeatPeriodDefault_checked(int state);
};
