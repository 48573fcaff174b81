/*
 * Declares three pages that each present the link settings of one module kind through the
 * BaseExternalWgt interface. The container finds a page by its module_type, pushes read values in
 * through the set_ overrides and collects the entered ones with get_settings.
 */
#pragma once

// Pages of the simpler cellular modules: 2G, 2G with Lumo, NB-IoT with Lumo.

#include "modules/base_external_wgt.h"

class QComboBox;
class QFormLayout;
class QLineEdit;

class ExternalModule2GWgt : public BaseExternalWgt
{
    Q_OBJECT

public:
    explicit ExternalModule2GWgt(QWidget *parent = nullptr);

    ExternalModuleSettings get_settings() const override;
    // Has to be unique among the pages: the container takes the first page in its stack that
    // reports the wanted kind.
    EXTERNAL_MODULES module_type() const override { return MODULE_2G; }
    void set_settings(const ExternalModuleSettings &s) override;
    void set_used_sim(int value) override;
    void set_widgets_enabled(bool enabled) override;
    void clear_fields() override;
    void clear_read_values() override;
    bool holds_values() const override;

    // Not part of the base interface: acts on the SIM choice alone and skips the version check
    // made by set_widgets_enabled. The later of the two calls wins.
    void set_sim_enabled(bool enabled);

    // The inputs are public and are set once, by the constructor.
    QLineEdit *apn = nullptr;
    QLineEdit *login = nullptr;
    QLineEdit *password = nullptr;
    QComboBox *used_sim = nullptr;
    QFormLayout *form = nullptr;
};

// Texts of the two Lumo pages are translated in the base's context.
class ExternalModule2G_LumoWgt : public BaseExternalWgt
{
    Q_OBJECT

public:
    explicit ExternalModule2G_LumoWgt(QWidget *parent = nullptr);

    ExternalModuleSettings get_settings() const override;
    EXTERNAL_MODULES module_type() const override { return MODULE_2G_LUMO; }
    void set_settings(const ExternalModuleSettings &s) override;
    void set_used_sim(int value) override;
    void set_widgets_enabled(bool enabled) override;
    void clear_fields() override;
    void clear_read_values() override;
    bool holds_values() const override;

    void set_sim_enabled(bool enabled);
    // Host and port go on and off together.
    void set_host_port_enabled(bool enabled);

    QLineEdit *apn = nullptr;
    QLineEdit *login = nullptr;
    QLineEdit *password = nullptr;
    QLineEdit *host = nullptr;
    QLineEdit *port = nullptr;
    QComboBox *used_sim = nullptr;
    QComboBox *lumo_mode = nullptr;
    QFormLayout *form = nullptr;
};

// Has no APN, login or password, and adds an antenna choice, which is filled by set_antenna_type
// and not by set_settings.
class ExternalModule_NB_IoT_LumoWgt : public BaseExternalWgt
{
    Q_OBJECT

public:
    explicit ExternalModule_NB_IoT_LumoWgt(QWidget *parent = nullptr);

    ExternalModuleSettings get_settings() const override;
    EXTERNAL_MODULES module_type() const override { return MODULE_NB_IOT_LUMO; }
    void set_settings(const ExternalModuleSettings &s) override;
    void set_used_sim(int value) override;
    void set_antenna_type(int value) override;
    void set_widgets_enabled(bool enabled) override;
    void clear_fields() override;
    void clear_read_values() override;
    bool holds_values() const override;

    void set_sim_enabled(bool enabled);
    void set_antenna_enabled(bool enabled);

    QLineEdit *host = nullptr;
    QLineEdit *port = nullptr;
    QComboBox *used_sim = nullptr;
    QComboBox *lumo_mode = nullptr;
    QComboBox *antenna = nullptr;
    QFormLayout *form = nullptr;
};
