#pragma once

// Load-profile interval, the send period of the instantaneous-values profile and the list of
// values sent per interval. Forwards the groups' signals and getters.

#include "common/types.h"

#include <QWidget>

class ListSendDataTavro4Grb;
class PeriodSendProfileGrb;
class QPushButton;
class QSpinBox;

class PowerProfileSettingsWgt : public QWidget
{
    Q_OBJECT
public:
    explicit PowerProfileSettingsWgt(QWidget *parent = nullptr);

    void set_power_profile_interval(int minutes);
    int power_profile_interval() const;
    void set_send_interval(int seconds);
    int send_interval();
    void set_list_send_flags(int mask);
    int list_send_flags() const;
    // The list group shows from 6.11 on the 6 line, from 7.1 on the 7 line, and from 8.0.
    void set_version_communication_soft(Version_Communication_Soft version);
    void set_write_enabled(bool enabled);
    void set_send_interval_enabled(bool enabled);
    // Before a read: the interval says it was not read and its write waits for a value.
    void clear_read_values();
    // The meter has no interval object: its write stays off until the next read.
    void set_power_profile_interval_missing();

signals:
    void sgn_write_power_profile();
    void sgn_write_send_interval();
    void sgn_write_list_data_tavro4();

private:
    Version_Communication_Soft version;
    bool write_enabled = true;
    void update_write_button();
    QSpinBox *spin_interval;
    QPushButton *btn_write_interval;
    QPushButton *btn_write_send_interval;
    PeriodSendProfileGrb *period_group;
    ListSendDataTavro4Grb *list_group;
};
