#pragma once

// Tamper counters: terminal-block cover, meter case, magnetic field and (from 8.0) the
// radio-frequency field, each with its count, durations, last time and a reset button.

#include "common/types.h"

#include <QByteArray>
#include <QWidget>
#include <cstdint>

class QGroupBox;
class QLineEdit;
class QPushButton;

class InterventionCounterWgt : public QWidget
{
    Q_OBJECT
public:
    explicit InterventionCounterWgt(QWidget *parent = nullptr);

    // "ss сек", "m мин, ss сек", "h ч, mm мин"; a day or more as the long text.
    static QString short_duration_text(uint32_t seconds);
    // "s сек", "m мин, ss сек", "h ч, m мин", "d дн, h ч".
    static QString long_duration_text(uint32_t seconds);

    void set_terminal_block_cover_event_count(uint32_t count);
    void set_terminal_block_cover_duration_last_event(uint32_t seconds);
    void set_terminal_block_cover_total_time_events(uint32_t seconds);
    void set_terminal_block_cover_time_last_event(uint32_t seconds_since_1970);
    void clear_terminal_block_cover_time_last_event();

    void set_meter_box_event_count(uint32_t count);
    void set_meter_box_duration_last_event(uint32_t seconds);
    void set_meter_box_total_time_events(uint32_t seconds);
    void set_meter_box_time_last_event(uint32_t seconds_since_1970);
    void clear_meter_box_time_last_event();

    void set_mag_fields_event_count(uint32_t count);
    void set_mag_fields_duration_last_event(uint32_t seconds);
    void set_mag_fields_total_time_events(uint32_t seconds);
    void set_mag_fields_time_last_event(uint32_t seconds_since_1970);
    void clear_mag_fields_time_last_event();

    void set_radio_freq_fields_event_count(uint32_t count);
    void set_radio_freq_fields_duration_last_event(uint32_t seconds);
    void set_radio_freq_fields_total_time_events(uint32_t seconds);
    void set_radio_freq_fields_time_last_event(uint32_t seconds_since_1970);
    void clear_radio_freq_fields_time_last_event();

    // A group's reset is on while resets are enabled and its time of the last event was read.
    void set_reset_enabled(bool enabled);
    // Before a read: every counter field says it was not read.
    void clear_read_values();

public slots:
    // "a.b.c.d": c.d is the version; fewer parts leave it as it was.
    void set_version_communication_soft_raw(QByteArray ver);
    // Another maker's meter has no such version: the settings page says whether the group shows.
    void set_radio_freq_fields_visible(bool visible);

signals:
    void ResetCounterOpeningTerminalBlockCoverClicked();
    void ResetCounterOpeningMeterBoxClicked();
    void ResetCounterMagFieldsClicked();
    void ResetCounterRadioFreqFieldsClicked();

private:
    enum Kind { TERMINAL_BLOCK_COVER, METER_BOX, MAG_FIELDS, RADIO_FREQ_FIELDS, KIND_COUNT };
    struct Group
    {
        QGroupBox *box = nullptr;
        QLineEdit *count = nullptr;
        QLineEdit *last_duration = nullptr;
        QLineEdit *total_duration = nullptr;
        QLineEdit *last_time = nullptr;
        QPushButton *reset = nullptr;
        bool resettable = false;
    };
    void set_count(Kind kind, uint32_t count);
    void set_last_duration(Kind kind, uint32_t seconds);
    void set_total_duration(Kind kind, uint32_t seconds);
    void set_last_time(Kind kind, uint32_t seconds_since_1970);
    void clear_last_time(Kind kind);
    void mark_resettable(Kind kind);
    void update_reset_buttons();

    Version_Communication_Soft version;
    bool reset_enabled = true;
    Group groups[KIND_COUNT];
};
