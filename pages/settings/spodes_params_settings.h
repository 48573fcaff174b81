#pragma once

// RS-485 parameters of the SPODES profile: HDLC address (typed or derived from the serial
// number), line speed, password lock and answer delay.

#include <QList>
#include <QWidget>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

class SPODES_Params_Settings : public QWidget
{
    Q_OBJECT
public:
    explicit SPODES_Params_Settings(QWidget *parent = nullptr);

    void set_meter_number(int number);
    // A code no item carries leaves the selection as it is.
    void set_speed(int code);
    int speed() const;
    // 0 and 1 mean the automatic address.
    void set_address(int address);
    // 1 for the automatic address.
    int address() const;
    void set_wrong_password_attempts(int attempts);
    int wrong_password_attempts() const;
    void set_lock_duration(int seconds);
    int lock_duration() const;
    void set_answer_delay(int milliseconds);
    int answer_delay() const;
    void set_params_enabled(bool enabled);
    // Before a read: every field says it was not read; the write waits for values.
    void clear_read_values();
    // The meter has no HDLC setup object: the write, which sends its speed and address, stays
    // off until the next read, whatever is entered.
    void set_params_missing();
    void set_password_lock_visible(bool visible);
    void set_answer_delay_visible(bool visible);

public slots:
    void chkAutoAddress_SPODES_changed(int state);

signals:
    void write_SPODES_params();

private:
    int automatic_address() const;
    void update_write_button();
    bool params_enabled = true;
    bool params_missing = false;

    uint32_t meter_number = 0;
    QSpinBox *spin_address;
    QCheckBox *chk_auto_address;
    QComboBox *cmb_speed;
    QSpinBox *spin_attempts;
    QSpinBox *spin_lock_duration;
    QSpinBox *spin_answer_delay;
    QPushButton *btn_write;
    QList<QWidget *> password_lock_rows;
    QList<QWidget *> answer_delay_row;
};
