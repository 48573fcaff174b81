#pragma once

// The send period of the instantaneous-values profile; unchecked means "not sent" (period 0).

#include <QGroupBox>

class QSpinBox;

class PeriodSendProfileGrb : public QGroupBox
{
    Q_OBJECT
public:
    explicit PeriodSendProfileGrb(QWidget *parent = nullptr);

    // Box := value (held to 1..65535), checked when the value is not 0.
    void set_send_interval(int seconds);
    // Sets the checked state without running checked_group_box.
    void set_send_enabled(bool enabled);
    // 0 when unchecked; an emptied box counts as its minimum.
    int send_interval();
    void set_read_only(bool read_only);
    // Before a read: the period says it was not read and the box has no tick until one is read
    // or entered.
    void clear_read_values();
    // The period was read, or entered (a period typed, or sending switched off) by the user.
    bool holds_period() const;

public slots:
    void checked_group_box(bool state);

signals:
    void sgn_write_send_interval();
    void sgn_period_changed();

private:
    void set_tick_shown(bool shown);

    QSpinBox *spin_period;
    bool state_held = true;
};
