#pragma once

// Meter date and time, time zone and summer-time permission, each written by its own button.

#include "common/types.h"

#include <QDateTime>
#include <QWidget>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QPushButton;

class Widget_Setting_Meter_DateTime : public QWidget
{
    Q_OBJECT
public:
    explicit Widget_Setting_Meter_DateTime(QWidget *parent = nullptr);

    void set_date_time(const QDateTime &date_time);
    QDateTime date_time() const;
    // Minutes; the entry of the whole hours (toward zero), when the list has it.
    void set_time_zone(int16_t minutes);
    int time_zone_minutes() const;
    void set_summer_time_enabled(bool enabled);
    bool is_summer_time_enabled() const;
    // The summer-time row shows from 7.6.
    void set_version_communication_soft(Version_Communication_Soft version);
    // The link ended: the row shows again as before any meter, so that the next meter finds
    // the page as a fresh window does.
    void forget_version();
    void set_write_controls_enabled(bool enabled);
    void set_date_time_enabled(bool enabled);
    void set_read_enabled(bool enabled);

public slots:
    void btnWriteSystemDateClicked();

signals:
    void signal_read_data();
    void write_date_time();
    void signal_write_time_zone();
    void signal_write_enable_summer_time();

public:
    // Before a read: the clock, the time zone and the summer-time permission say they were not
    // read, and their writes wait for a value read or entered (the system time is always one).
    void clear_read_values();

private:
    void update_write_buttons();
    bool write_controls_enabled = true;
    QDateTimeEdit *edit_date_time;
    QComboBox *cmb_time_zone;
    QCheckBox *chk_summer_time;
    QPushButton *btn_read;
    QPushButton *btn_write_date_time;
    QPushButton *btn_write_system_date_time;
    QPushButton *btn_write_time_zone;
    QPushButton *btn_write_summer_time;
};
