#pragma once

// Page of the maker's own 2G/4G module: the 4G/2G page with radio relay, plus the connection
// type, the module's local port and its firmware version.

#include "modules/module_4g_2g_wgt.h"

class ExternalModuleTalmir2G4GWgt : public ExternalModule4G_2G_LumoWgt
{
    Q_OBJECT

public:
    explicit ExternalModuleTalmir2G4GWgt(QWidget *parent = nullptr);

    void set_version_communication_soft(const Version_Communication_Soft &v) override;
    ExternalModuleSettings get_settings() const override;
    EXTERNAL_MODULES module_type() const override { return MODULE_TALMIR_KEV_2G4G; }
    void set_settings(const ExternalModuleSettings &s) override;
    void set_connection_type(int value) override;
    void set_widgets_enabled(bool enabled) override;
    void clear_fields() override;
    void clear_read_values() override;
    bool holds_values() const override;
    void update_gate_checked() override;

    void set_firmware_version(const QString &text);

    QComboBox *connection_type = nullptr;
    QLineEdit *local_port = nullptr;
    QLineEdit *firmware_version = nullptr;
    QLabel *firmware_version_label = nullptr;

public slots:
    void cmb_connection_type_changed(int index);

private:
    // The server address and port are for a client only; they are disabled, never hidden.
    void apply_connection_type();

    bool inputs_enabled = true;
};
