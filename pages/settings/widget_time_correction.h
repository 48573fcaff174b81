#pragma once

// Correction of the clock's rate, milliseconds per day.

#include <QWidget>

class QPushButton;
class QSpinBox;

class Widget_Time_Correction : public QWidget
{
    Q_OBJECT
public:
    explicit Widget_Time_Correction(QWidget *parent = nullptr);

    // A value outside -60000..60000 is shown as such, not clamped.
    void set_correction(qint64 milliseconds_per_day);
    int correction() const;
    // False before a read and after one outside the range, until the user enters a value.
    bool has_correction() const;
    // Before a read: the correction says it was not read.
    void clear_read_values();
    void set_editable(bool editable);
    // "Записать" is on while enabled and a correction is held, read or entered.
    void set_write_enabled(bool enabled);
    void set_read_enabled(bool enabled);

signals:
    void read_time_correction();
    void write_time_correction();

private:
    void update_write_button();

    bool write_enabled = true;
    QSpinBox *spin_correction;
    QPushButton *btn_read;
    QPushButton *btn_write;
};
