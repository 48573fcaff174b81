#pragma once

// IEC 60870-5-104 page: the ASDU address, the telesignal channel and the IEC parameters group.
// It builds the payloads of commands EF86 and EF52 and applies the meter's answers to them.

#include "common/types.h"

#include <QByteArray>
#include <QWidget>

class IEC_Parameters;
class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

class IEC_Settings_Wgt : public QWidget
{
    Q_OBJECT

public:
    explicit IEC_Settings_Wgt(QWidget *parent = nullptr);

    void set_version_communication_soft(Version_Communication_Soft v);
    Version_Communication_Soft version_communication_soft() const { return version_; }
    void set_ts_channel_rows_visible(bool visible);
    void set_inputs_enabled(bool enabled);
    void set_write_enabled(bool enabled);

    // Payloads after the two command bytes. Below 7.3 the page shows the ASDU alone: the record
    // goes back as the meter last sent it with only the ASDU replaced, and is empty before any read.
    QByteArray pack_iec_params() const;
    void set_iec_params(const QByteArray &payload);
    QByteArray pack_ts_channel_settings() const;
    void set_ts_channel_settings(const QByteArray &payload);

    IEC_Parameters *parameters() const { return iec_parameters; }
    // Before a read: every value says it was not read; the write waits for the meter's record
    // (or one loaded from a file) and for the values it sends besides.
    void clear_read_values();

signals:
    void write_IEC_params();

private:
    bool has_filter() const { return version_.is_at_least(7, 6); }
    void update_write_button();

    Version_Communication_Soft version_;
    QByteArray last_read_;
    bool write_enabled_ = true;
    bool cleared_ = false;
    QSpinBox *asdu = nullptr;
    QCheckBox *polling = nullptr;
    QLabel *channel_label = nullptr;
    QSpinBox *channel = nullptr;
    QPushButton *btn_write = nullptr;
    IEC_Parameters *iec_parameters = nullptr;
};
