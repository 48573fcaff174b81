#pragma once

// The radio link form of communication firmware from 6.4: the standard mode or one of the
// special modes, one of which connects through a Lumo radio gateway.

#include "common/types.h"

#include <QWidget>

class LumoGateSettingsWgt;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class SliderReadMark;

class Widget_LUMO_Settings_sinse_v64 : public QWidget
{
    Q_OBJECT

public:
    // Mode codes; the standard mode has no list item and reads back as 130 (the meter may
    // also report it as 210).
    enum Mode { MODE_OFF = 0, MODE_NEAR_FOREVER = 2, MODE_HIGH_SPEED = 10, MODE_VIA_MODULE = 129,
                MODE_STANDARD = 130, MODE_STANDARD_ALT = 210, MODE_GATE = 227 };

    explicit Widget_LUMO_Settings_sinse_v64(QWidget *parent = nullptr);

    // Lists the gateway mode from 6.9 only.
    void set_version_communication_soft(Version_Communication_Soft v);
    Version_Communication_Soft version_communication_soft() const { return version; }

    int current_mode() const;
    int remembered_mode() const { return remembered; }
    // Shows a mode read from the meter; a code the list lacks shows as the standard mode.
    void set_current_mode(uint8_t code);
    void set_mode_inputs_enabled(bool enabled);
    // Before a read: the mode and the gateway's rate and frequency say they were not read, and
    // the write waits until what it sends is read or chosen.
    void clear_read_values();
    // The radio flags the gateway mode's write carries; false until the meter's arrive.
    void set_lumo_flags_held(bool held);

    void set_rate(uint16_t code);
    uint16_t rate() const;
    void set_ul_frequency(uint32_t hz);
    uint32_t ul_frequency() const;
    void set_freq_range(FrequencyRangeCountry range);
    void update_checked_state();

    LumoGateSettingsWgt *gate() const { return gate_settings; }

public slots:
    void sld_value_changed(int val);
    void cmb_modes_changed(int index);
    void unknwn_data_recieved();

signals:
    void sgnWrite();
    void sgnResetLumoSettings();

private:
    int selected_code() const;
    void update_mode_items();
    void set_item_selectable(int row, bool selectable);
    void set_gate_enabled(bool enabled);
    void show_gate(bool show);
    void update_write_button();

    Version_Communication_Soft version;
    int remembered = MODE_HIGH_SPEED;
    const QString reset_warning;

    QSlider *sld_mode = nullptr;
    SliderReadMark *mode_mark = nullptr;
    QComboBox *cmb_modes = nullptr;
    LumoGateSettingsWgt *gate_settings = nullptr;
    QPushButton *btn_write = nullptr;
    QPushButton *btn_reset = nullptr;
    QLabel *lbl_warning = nullptr;
    bool mode_inputs_enabled = true;
    bool lumo_flags_held = true;
};
