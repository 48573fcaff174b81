#pragma once

// The "modules" page of the meter settings page: the module kinds the meter supports, the
// page of the kind it reports, and the module's connection state. It never talks to the meter:
// its buttons only emit signals, and the settings page hands every answer back through the
// setters below, which pass each value to every module page.

#include "common/types.h"
#include "modules/external_modules.h"

#include <QByteArray>
#include <QMap>
#include <QStackedWidget>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>

class BaseExternalWgt;
class EthernetModuleInfo;
class ExternalModule2GWgt;
class ExternalModule2G_LumoWgt;
class ExternalModule2G_NB_IoTWgt;
class ExternalModule4G_2GWgt;
class ExternalModule4G_2G_LumoWgt;
class ExternalModuleEthernetWgt;
class ExternalModuleTalmir2G4GWgt;
class ExternalModuleWiFiWgt;
class ExternalModule_NB_IoT_LumoWgt;
class MobileOperatorInfo;
class QComboBox;
class QLabel;
class QPushButton;

// Display names of the module kinds, built once at start-up.
extern const QMap<int, QString> EXTERNAL_MODULE_NAMES;

// A stack that takes the size of its visible page instead of that of its largest page.
class ResizableStackedWidget : public QStackedWidget
{
    Q_OBJECT

public:
    explicit ResizableStackedWidget(QWidget *parent = nullptr);

    void add_page(QWidget *widget);

private:
    void fit_to_current_page(int index);
};

class ExternalModulesWgt : public QWidget
{
    Q_OBJECT

public:
    explicit ExternalModulesWgt(QWidget *parent = nullptr);

    // Selection.
    void select_module(int module);
    void set_supported_modules(const QByteArray &types);
    int current_module_type() const;
    int module_type() const { return current_module_type(); }
    bool is_known_module(int module) const;
    BaseExternalWgt *page_for_module(int module) const;
    int reported_module() const { return reported_module_type; }

    // Forwarded to every page.
    void set_module_settings(const ExternalModuleSettings &s);
    void set_module_settings_nb_iot(const ExternalModuleSettings &s);
    void set_used_sim(int value);
    void set_antenna_type(int value);
    void set_auth_type(int value);
    void set_connection_type(int value);
    void set_nb_iot_network_type(int value);
    void set_network_type(int value);
    void set_exchange_mode(int value);
    void set_ethernet_exchange_mode(int value);
    void set_wifi_exchange_mode(int value);
    void set_gate_speed(uint8_t speed);
    void set_gate_frequency(uint32_t hz);
    void set_version_communication_soft(Version_Communication_Soft v);
    void set_client_addr(uint32_t addr) { client_addr = addr; }
    uint32_t client_address() const { return client_addr; }
    void set_freq_range_hw_type(FrequencyRangeCountry range);
    void set_widgets_enabled(bool enabled);
    void set_read_button_enabled(bool enabled);
    void set_write_button_enabled(bool enabled);
    // The buttons' own state, whatever the container's.
    bool read_button_enabled() const;
    bool write_button_enabled() const;
    void clear_all();
    void clear_operator_info();
    // Before a read of the group, and when the meter goes: the kind, every page's values and
    // the state panels say they were not read; the write waits until the values it sends are
    // read or entered.
    void clear_read_values();
    // The kind is known and the current page holds every value its write sends.
    bool holds_values() const;

    // Queries of the current page; defaults when no page is current.
    ExternalModuleSettings get_module_settings() const;
    int gate_speed() const;
    int gate_frequency() const;
    bool is_gate_enabled() const;
    void update_gate_checked();

    void set_dhcp(bool on);
    void set_module_firmware_version(const QString &text);

    // Module state: the state name and the module's own state text.
    void set_module_state(uint8_t code, const QString &text);
    void show_module_state(uint8_t code);
    void parse_ethernet_state(const QString &text);
    void parse_wifi_state(const QString &text);
    void parse_2g4g_state(const QString &text);

    // The settings texts of the Ethernet, Wi-Fi and maker's 2G/4G modules.
    void set_ethernet_settings(const QString &text);
    void set_wifi_settings(const QString &text);
    void set_2g4g_module_settings(const QString &text);

    QLabel *title = nullptr;
    QComboBox *module_combo = nullptr;
    ResizableStackedWidget *page_stack = nullptr;
    MobileOperatorInfo *operator_info = nullptr;
    EthernetModuleInfo *ethernet_info = nullptr;
    QStackedWidget *info_stack = nullptr;
    QPushButton *write_button = nullptr;
    QPushButton *read_button = nullptr;

    ExternalModule2GWgt *page_2g = nullptr;
    ExternalModule4G_2GWgt *page_4g_2g = nullptr;
    ExternalModule4G_2G_LumoWgt *page_4g_2g_lumo = nullptr;
    ExternalModule2G_LumoWgt *page_2g_lumo = nullptr;
    ExternalModule_NB_IoT_LumoWgt *page_nb_iot_lumo = nullptr;
    ExternalModule2G_NB_IoTWgt *page_2g_nb_iot = nullptr;
    ExternalModuleEthernetWgt *page_ethernet = nullptr;
    ExternalModuleWiFiWgt *page_wifi = nullptr;
    ExternalModuleTalmir2G4GWgt *page_2g4g = nullptr;

signals:
    void sgn_read_2g_settings();
    void sgn_write_external_module_settings(EXTERNAL_MODULES module);

public slots:
    void show_wgt_from_stack(int index);
    void btnWriteClicked();

private:
    template <typename F> void for_each_page(F f) const;
    // A value from the meter for every page; the write button follows what is now held.
    template <typename F> void forward(F f);
    void fill_all_kinds();
    void update_write_button();
    BaseExternalWgt *current_page() const;
    void set_wifi_settings_v73(const QString &text);
    void set_wifi_settings_v74(const QString &text);
    // Mask, gateway and local IP of the key-value form.
    void fill_lan_addresses(ExternalModuleEthernetWgt *page, const QStringList &items);
    void parse_at_state(const QString &text);

    Version_Communication_Soft version;
    uint32_t client_addr = 0;
    int reported_module_type = 0;
    bool write_allowed = true;
};
