#pragma once

// Power-quality thresholds: matched voltage, five event thresholds and two results of the
// billing period. Shows the meter's raw register values scaled by their factors.

#include "common/types.h"

#include <QList>
#include <QWidget>
#include <cstdint>

class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class ElectricityQualityIndicatorsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ElectricityQualityIndicatorsWidget(QWidget *parent = nullptr);

    void set_matched_voltage(uint16_t raw);
    int matched_voltage_raw() const;

    // A factor of 0 or one that is not finite is refused: the row keeps its factor.
    void set_power_interrupt_scaler(float factor);
    void set_overvoltage_scaler(float factor);
    void set_low_voltage_scaler(float factor);
    void set_over_tg_scaler(float factor);
    // The factors belong to one meter: forgotten when its link ends.
    void clear_scalers();

    enum Factor { POWER_INTERRUPT, OVERVOLTAGE, LOW_VOLTAGE, OVER_TG, FACTOR_COUNT };
    // Empty when the factor of the threshold was read from this meter; else the message that
    // refuses the threshold's write.
    QString missing_scaler_text(Factor which) const;

    void set_power_interrupt_threshold(uint16_t raw);
    void set_overvoltage_threshold(uint16_t raw);
    void set_low_voltage_threshold(uint16_t raw);
    double power_interrupt_threshold() const;
    double overvoltage_threshold() const;
    int low_voltage_threshold() const;
    void set_over_tg_threshold(float raw);
    float over_tg_threshold() const;
    void set_nonsymmetry_threshold(uint16_t percent);
    int nonsymmetry_threshold() const;

    void set_total_deviation_time(uint32_t seconds);
    void set_overvoltage_count(uint32_t count);

    void set_meter_type(Meter_type type);
    void set_matched_voltage_visible(bool visible);
    // The non-symmetry row shows only on a three-phase meter.
    void set_thresholds_visible(bool visible);
    // Each row's button is on while writing is enabled and the row holds a value to write.
    void set_write_enabled(bool enabled);
    // Before a read: every value and factor says it was not read.
    void clear_read_values();
    // The meter has no such object: the row says not read and its write stays off until the
    // next read, whatever is entered (a scaled row waits for its factor already).
    void set_matched_voltage_missing();
    void set_nonsymmetry_threshold_missing();

signals:
    void write_matched_voltage();
    void write_ThresholdVoltageForFixingPowerInterrut();
    void write_ThreasholdFixingOvervoltage();
    void write_ThresholdFixingLowVoltage();
    void write_ThresholdFixingOverTg();
    void write_ThresholdFixingKoeffNonsymmetricVoltages();

private:
    void store_factor(Factor which, float factor);
    bool row_writable(int row) const;
    void update_write_buttons();

    float factors[FACTOR_COUNT] = {1.0f, 1.0f, 1.0f, 1.0f};
    bool factor_read[FACTOR_COUNT] = {false, false, false, false};
    QString captions[FACTOR_COUNT];
    Meter_type meter_type = METER_TYPE_UNKNOWN;
    bool write_enabled = true;

    QSpinBox *spin_matched_voltage;
    QSpinBox *spin_power_interrupt;
    QSpinBox *spin_overvoltage;
    QSpinBox *spin_low_voltage;
    QDoubleSpinBox *spin_over_tg;
    QSpinBox *spin_nonsymmetry;
    QLineEdit *line_total_deviation;
    QLineEdit *line_overvoltage_count;
    QList<QPushButton *> write_buttons;
    QList<QWidget *> rows[6]; // caption, box and button of rows 0 to 5
};
