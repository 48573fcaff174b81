/*
 * Declares a Qt widget that exchanges whole ExternalModuleSettings records through one getter and
 * its setters, while the inputs stay public so that other code can reach them directly. The module
 * type, the exchange mode and the overall enabled flag are kept as private members beside the
 * inputs, and the slots take the index or state of a changed input.
 */
#pragma once

// A self-contained settings form of a 2G or 2G/NB-IoT module, filled from and read into the
// shared settings record.

#include "modules/external_modules.h"
#include "modules/module_page_inputs.h"

#include <QWidget>

// Only pointers to these classes are declared here, so code that works with the inputs must
// include their Qt headers itself.
class QComboBox;
class QFormLayout;
class QLineEdit;
class QValidator;

class Settings2GExtModule : public QWidget
{
    Q_OBJECT

public:
    explicit Settings2GExtModule(QWidget *parent = nullptr);

    ExternalModuleSettings get_settings() const;
    void set_settings(const ExternalModuleSettings &s);
    void set_settings_nb_iot(const ExternalModuleSettings &s);
    void set_heartbeat_period(uint16_t minutes);
    void set_module_type(int type);
    void fill_exchange_modes(int type);
    void set_exchange_mode(int value);
    void set_auth_type(int value);
    void set_connection_type(int value);
    void set_nb_iot_network_type(int value);
    void set_used_sim(unsigned value);
    void set_antenna_type(unsigned value);
    void set_widgets_enabled(bool enabled);
    void set_heartbeat_enabled(bool enabled);
    void set_sim_enabled(bool enabled);
    void set_antenna_enabled(bool enabled);
    void set_connection_type_enabled(bool enabled);
    void clear_fields();
    void clear_host_port();

    // Gives 0 until a type has been stored.
    int served_module_type() const { return module_type; }

    QLineEdit *apn = nullptr;
    QLineEdit *login = nullptr;
    QLineEdit *password = nullptr;
    QLineEdit *host = nullptr;
    QLineEdit *port = nullptr;
    QComboBox *exchange_mode = nullptr;
    QComboBox *auth_type = nullptr;
    QComboBox *used_sim = nullptr;
    QComboBox *antenna = nullptr;
    QComboBox *connection_type = nullptr;
    QComboBox *network = nullptr;
    // Held by value, unlike the pointers around it, so its full definition must be included before
    // this class.
    HeartbeatRow heartbeat;
    QFormLayout *form = nullptr;

public slots:
    void cmb_exchange_mode_changed(int index);
    void cmb_host_type_changed(int index);
    void chk_UseHeartbeatPeriodDefault_checked(int state);

private:
    void set_rows_visible(std::initializer_list<QWidget *> fields, bool visible);
    void apply_host_port_enabled();

    int module_type = 0;
    int exchange_mode_value = 0;
    uint8_t exchange_index = 0;
    bool widgets_enabled = true;
};
