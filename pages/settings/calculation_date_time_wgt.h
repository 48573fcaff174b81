#pragma once

// Billing date: the end of the month, or a day (1 to 28) and hour, as one offset in seconds
// from the start of the month.

#include <QWidget>
#include <cstdint>

class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

class CalculationDateTimeWgt : public QWidget
{
    Q_OBJECT
public:
    explicit CalculationDateTimeWgt(QWidget *parent = nullptr);

    // 0 is the end of the month; minutes and seconds are dropped.
    void set_billing_offset(uint32_t offset);
    int billing_offset() const;
    void set_controls_enabled(bool enabled);
    void set_read_enabled(bool enabled);
    // Before a read: no choice is shown and the write waits until one is read or made.
    void clear_read_values();

public slots:
    void radiobuttons_changed();
    // Day 1 at hour 0 would be the end of the month's 0, so day 1 starts at hour 1.
    void spDate_changed(int value);

signals:
    void sgn_read_calc_date_time();
    void sgn_write_calc_date_time();

private:
    QPushButton *btn_read;
    QPushButton *btn_write;
    QSpinBox *spin_day;
    QSpinBox *spin_hour;
    QRadioButton *rb_end_of_month;
    QRadioButton *rb_chosen_day;
    QGroupBox *group;
    bool controls_enabled = true;
};
