#pragma once

// The radio link form of communication firmware before 6.4: data sending on or off, the
// standard or accelerated speed and the remote display frequency.

#include "common/types.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class SliderReadMark;

class Widget_LUMO_Settings_before_v64 : public QWidget
{
    Q_OBJECT

public:
    explicit Widget_LUMO_Settings_before_v64(QWidget *parent = nullptr);

    // Shows the display frequency rows for major 5 with minor 11 or more only.
    void set_version_communication_soft(Version_Communication_Soft v);
    Version_Communication_Soft version_communication_soft() const { return version; }

    void set_sending_state(int state);
    int sending_state() const;
    // 2 standard, 10 accelerated; any other code is ignored.
    void set_speed_mode(uint8_t code);
    int speed_mode() const;
    // Code 0 "Авто" or 53086 "433"; a code not in the list changes nothing.
    void set_external_display_frequency(uint16_t code);
    int external_display_frequency() const;

    void set_sending_inputs_enabled(bool enabled);
    // Only from 5.9 and before 6.0; other versions keep the speed inputs as they are.
    void set_speed_inputs_enabled(bool enabled);
    void set_external_display_inputs_enabled(bool enabled);
    // Before a read: each value says it was not read, and its write waits until it is read or
    // chosen.
    void clear_read_values();

signals:
    void sgnWriteSendingDataToLumo();
    void sgnWriteHighSpeedParams();
    void sgnWriteFreqExtDisplay();

private:
    void update_write_buttons();

    Version_Communication_Soft version;
    const Version_Communication_Soft speed_window_from{5, 9};

    QSlider *sld_sending = nullptr;
    QPushButton *btn_write_sending = nullptr;
    SliderReadMark *sending_mark = nullptr;
    QSlider *sld_speed = nullptr;
    QPushButton *btn_write_speed = nullptr;
    SliderReadMark *speed_mark = nullptr;
    QLabel *lbl_ext_display_title = nullptr;
    QLabel *lbl_ext_display = nullptr;
    QComboBox *cmb_ext_display = nullptr;
    QPushButton *btn_write_ext_display = nullptr;
    bool sending_inputs_enabled = true;
    bool speed_inputs_enabled = false;
    bool external_display_inputs_enabled = true;
};
