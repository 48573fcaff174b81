#pragma once

// IEC 60870-5-104 page. A shell so far: it keeps the command bodies the settings page sets
// and packs them back unchanged; its own form and layouts come later.

#include "common/types.h"

#include <QByteArray>
#include <QWidget>

class IEC_Settings_Wgt : public QWidget
{
    Q_OBJECT

public:
    explicit IEC_Settings_Wgt(QWidget *parent = nullptr);

    void set_version_communication_soft(Version_Communication_Soft v) { version_ = v; }
    Version_Communication_Soft version_communication_soft() const { return version_; }
    void set_ts_channel_rows_visible(bool visible) { ts_rows_visible_ = visible; }
    bool ts_channel_rows_visible() const { return ts_rows_visible_; }
    void set_inputs_enabled(bool enabled) { inputs_enabled_ = enabled; }
    bool inputs_enabled() const { return inputs_enabled_; }
    void set_write_enabled(bool enabled) { write_enabled_ = enabled; }
    bool write_enabled() const { return write_enabled_; }

    void set_iec_params(const QByteArray &body) { iec_params_ = body; }
    QByteArray pack_iec_params() const { return iec_params_; }
    void set_ts_channel_settings(const QByteArray &bytes) { ts_channel_settings_ = bytes; }
    QByteArray pack_ts_channel_settings() const { return ts_channel_settings_; }

signals:
    void write_IEC_params();

private:
    Version_Communication_Soft version_;
    bool ts_rows_visible_ = false;
    bool inputs_enabled_ = true;
    bool write_enabled_ = true;
    QByteArray iec_params_;
    QByteArray ts_channel_settings_;
};
