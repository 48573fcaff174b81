/*
 * Splits the two pages into a shared base and two thin classes. Module4G2GInputs owns the common
 * inputs, their setters and the version rules for their rows, while each derived page adds its
 * rows to the form and its own field to get_settings. A derived override calls the base version or
 * one of the protected helpers first and then handles what is its own. The version has to be set
 * before values are cleared or the widgets are enabled.
 */
#pragma once

// Pages of the 4G/2G modem module, without and with the Lumo radio relay.

#include "modules/base_external_wgt.h"
#include "modules/module_page_inputs.h"
#include "modules/relay_group_forwarding.h"

class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;

// What both pages hold and do alike.
class Module4G2GInputs : public BaseExternalWgt
{
    Q_OBJECT

public:
    explicit Module4G2GInputs(QWidget *parent = nullptr);

    ExternalModuleSettings get_settings() const override;
    void set_network_type(int value) override;
    void set_used_sim(int value) override;
    void set_antenna_type(int value) override;
    void set_auth_type(int value) override;
    void set_heartbeat_period(uint16_t minutes) override;
    void clear_fields() override;
    void clear_read_values() override;

    QLineEdit *apn = nullptr;
    QLineEdit *login = nullptr;
    QLineEdit *password = nullptr;
    // Created in the base, but shown, enabled and checked by each page, because the rules for host
    // and port differ.
    QLineEdit *host = nullptr;
    QLineEdit *port = nullptr;
    QComboBox *auth_type = nullptr;
    QComboBox *used_sim = nullptr;
    QComboBox *network = nullptr;
    HeartbeatRow heartbeat;
    QComboBox *antenna = nullptr;
    QFormLayout *form = nullptr;

public slots:
    void chk_UseHeartbeatPeriodDefault_checked(int state);

protected:
    // Rows that both pages gate alike: authorisation, network, antenna.
    void apply_common_gates();
    // Leaves out host and port, which each page enables itself; the SIM choice also needs version
    // 6.2.
    void enable_common(bool enabled);
    // Works only on a field that a page has already added to the form.
    void set_row_visible(QWidget *field, bool visible);
    // The inputs both pages send alike; hidden rows are not sent.
    bool holds_common() const;
    // Holds the form first; the page constructors append the gate or a stretch after it.
    QHBoxLayout *page_row = nullptr;
};

// The plain page, where the connection type decides which rows show. Its setter and the slot both
// end in apply_connection_type, so a value read and a choice by the user have the same effect.
class ExternalModule4G_2GWgt : public Module4G2GInputs
{
    Q_OBJECT

public:
    explicit ExternalModule4G_2GWgt(QWidget *parent = nullptr);

    void set_version_communication_soft(const Version_Communication_Soft &v) override;
    ExternalModuleSettings get_settings() const override;
    EXTERNAL_MODULES module_type() const override { return MODULE_4G_2G; }
    void set_settings(const ExternalModuleSettings &s) override;
    void set_connection_type(int value) override;
    void set_widgets_enabled(bool enabled) override;
    void clear_read_values() override;
    bool holds_values() const override;

    QComboBox *connection_type = nullptr;

public slots:
    void cmb_connection_type_changed(int index);

private:
    // Address, port and heartbeat show for a client only.
    void apply_connection_type(unsigned value);
};

// The relay base is wrapped round the shared inputs, so the page gets the gate as well as the
// common fields from one chain of bases.
class ExternalModule4G_2G_LumoWgt : public WithRelayGroup<Module4G2GInputs>
{
    Q_OBJECT

public:
    explicit ExternalModule4G_2G_LumoWgt(QWidget *parent = nullptr);

    void set_version_communication_soft(const Version_Communication_Soft &v) override;
    ExternalModuleSettings get_settings() const override;
    EXTERNAL_MODULES module_type() const override { return MODULE_4G_2G_LUMO; }
    void set_settings(const ExternalModuleSettings &s) override;
    void set_widgets_enabled(bool enabled) override;
    void clear_read_values() override;
    bool holds_values() const override;

    // Unlike connection_type, it changes no other row, so it needs no slot.
    QComboBox *lumo_mode = nullptr;
};
