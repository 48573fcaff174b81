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

    void set_correction(int milliseconds_per_day);
    int correction() const;
    void set_editable(bool editable);
    void set_write_enabled(bool enabled);
    void set_read_enabled(bool enabled);

signals:
    void read_time_correction();
    void write_time_correction();

private:
    QSpinBox *spin_correction;
    QPushButton *btn_read;
    QPushButton *btn_write;
};
