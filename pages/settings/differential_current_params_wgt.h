#pragma once

// Differential current: the present values (read-only) and the percent and time thresholds,
// written together.

#include <QWidget>

class QLineEdit;
class QPushButton;
class QSpinBox;

class DifferentialCurrentParamsWgt : public QWidget
{
    Q_OBJECT
public:
    explicit DifferentialCurrentParamsWgt(QWidget *parent = nullptr);

    void set_current_value(int milliamperes);
    void set_percent_current_value(int percent);
    void set_percent_threshold(int percent);
    void set_percent_threshold_by_time(int seconds);
    int percent_threshold() const;
    int percent_threshold_by_time() const;
    void set_write_enabled(bool enabled);
    // Before a read: every field says it was not read; the write waits for both thresholds.
    void clear_read_values();
    // The meter has no such object: the threshold says not read and the write stays off until
    // the next read, whatever is entered.
    void set_percent_threshold_missing();
    void set_percent_threshold_by_time_missing();

signals:
    void write_diff_current_params();

private:
    QLineEdit *line_current;
    QLineEdit *line_percent_current;
    QSpinBox *spin_percent_threshold;
    QSpinBox *spin_percent_threshold_by_time;
    QPushButton *btn_write;
    void update_write_button();
    bool write_enabled = true;
};
