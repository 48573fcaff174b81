#pragma once

// Passport data: nominal and maximum current, current and voltage transformer ratios.

#include <QList>
#include <QWidget>
#include <cstdint>

class QLineEdit;
class QPushButton;
class QSpinBox;

class PassportDataWgt : public QWidget
{
    Q_OBJECT
public:
    explicit PassportDataWgt(QWidget *parent = nullptr);

    void set_nominal_current(uint16_t amperes);
    void set_max_current(int amperes);
    int max_current_value() const;
    void set_coeff_transform_i(uint16_t ratio);
    void set_coeff_transform_u(uint16_t ratio);
    int coeff_transform_i_value() const;
    int coeff_transform_u_value() const;

    void set_currents_visible(bool visible);
    void set_max_current_enabled(bool enabled);
    void set_coeffs_enabled(bool enabled);
    // Before a read: every field says it was not read; a write waits for its values.
    void clear_read_values();
    // The meter has no such object: its value says not read and no entry makes its write live
    // until the next read.
    void set_max_current_missing();
    void set_coeff_transform_i_missing();
    void set_coeff_transform_u_missing();

signals:
    void write_max_current();
    void write_coeff_transform();

private:
    QLineEdit *line_nominal_current;
    QSpinBox *spin_max_current;
    QPushButton *btn_write_max_current;
    QSpinBox *spin_coeff_i;
    QSpinBox *spin_coeff_u;
    QPushButton *btn_write_coeffs;
    QList<QWidget *> currents_block;
    void update_write_buttons();
    bool max_current_enabled = true;
    bool coeffs_enabled = true;
};
