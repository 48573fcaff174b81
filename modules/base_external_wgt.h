#pragma once

// The common base of every plug-in module page: the container talks to a page only through
// these operations and hands every value to every page, so each override must take any value
// meant for any module kind without harm.

#include "common/types.h"
#include "modules/external_modules.h"

#include <QWidget>
#include <cstdint>

class QLayout;
class QValidator;

class BaseExternalWgt : public QWidget
{
    Q_OBJECT

public:
    explicit BaseExternalWgt(QWidget *parent = nullptr);

    virtual void set_version_communication_soft(const Version_Communication_Soft &v) { version = v; }
    virtual ExternalModuleSettings get_settings() const = 0;
    virtual EXTERNAL_MODULES module_type() const = 0;
    virtual void set_settings(const ExternalModuleSettings &) {}
    virtual void set_settings_nb_iot(const ExternalModuleSettings &) {}
    virtual void set_nb_iot_network_type(int) {}
    virtual void set_network_type(int) {}
    virtual void set_network_type_sim2(int) {}
    virtual void set_used_sim(int) {}
    virtual void set_antenna_type(int) {}
    virtual void set_auth_type(int) {}
    virtual void set_auth_type_sim2(int) {}
    virtual void set_connection_type(int) {}
    virtual void set_heartbeat_period(uint16_t) {}
    virtual void set_exchange_mode(int) {}
    virtual void set_ethernet_exchange_mode(int) {}
    virtual void set_wifi_exchange_mode(int) {}
    virtual void set_gate_speed(uint8_t) {}
    virtual void set_gate_frequency(uint32_t) {}
    virtual unsigned gate_speed() const { return 0; }
    virtual uint32_t gate_frequency() const { return 0; }
    virtual bool is_gate_enabled() const { return false; }
    virtual void set_widgets_enabled(bool) {}
    virtual void clear_fields() {}
    // Before a read of the group: every input the read fills at this version says it was not
    // read, whatever an earlier meter left.
    virtual void clear_read_values() {}
    // Every value the page's write would send is held: read from the meter or entered.
    virtual bool holds_values() const { return true; }
    virtual void update_mode_widgets() {}
    virtual void set_freq_range(FrequencyRangeCountry) {}
    virtual void update_gate_checked() {}

    const Version_Communication_Soft &communication_version() const { return version; }
    QValidator *text_validator_ptr() const { return text_validator; }
    QValidator *ip_validator_ptr() const { return ip_validator; }

protected:
    // Builds a fresh IPv4 validator owned by the page; an earlier one stays a child of the page.
    void make_ip_validator();

    Version_Communication_Soft version;
    QValidator *text_validator = nullptr;
    QValidator *ip_validator = nullptr;
};

// The layout (searched depth first from layout) that holds widget directly; null when none does.
QLayout *find_widget_layout(QLayout *layout, const QWidget *widget);
