#pragma once

// Meter tab "Мгновенные показания 3ф": one read of the instantaneous values profile and the
// reference voltage of a three-phase meter, the values and derived quantities in a grid and
// the phasor diagram above it.

#include "pages/info/instantaneous_read.h"

#include <QList>
#include <QVariant>
#include <QWidget>
#include <string>

class QGridLayout;
class QLineEdit;
class point_power;

class widget_power_data_3f : public InstantaneousValuesPage
{
    Q_OBJECT
public:
    explicit widget_power_data_3f(QWidget *parent = nullptr);
    ~widget_power_data_3f() override;

    point_power *phasor_diagram() const { return diagram; }

signals:
    void signal_write_data_PDU(QByteArray data);
    void signal_repaint_diagram();

public slots:
    void slot_start_pdata();

private:
    void build_form();
    void clear_values() override;
    void clear_stored_values() override;
    void show_buffer(const QVariant &data) override;
    void show_reference_voltage(float ua) override;
    void update_service_field_visibility() override;
    void clear_extras() override;

    point_power *diagram = nullptr;
    float p_total = 0, p_a = 0, p_b = 0, p_c = 0;
    float q_total = 0, q_a = 0, q_b = 0, q_c = 0;
    float u_a = 0, u_b = 0, u_c = 0;
    float u_ab = 0, u_bc = 0, u_ca = 0;
    float phi_a = 0, phi_b = 0, phi_c = 0;
    float angle_ab = 0, angle_bc = 0, angle_ac = 0;

    QGridLayout *gridLayout = nullptr;
    QLineEdit *leVoltageA, *leVoltageB, *leVoltageC;
    QLineEdit *leAmperageA, *leAmperageB, *leAmperageC;
    QLineEdit *leCoeffPowerA, *leCoeffPowerB, *leCoeffPowerC;
    QLineEdit *leCoeffPowerDegreesA, *leCoeffPowerDegreesB, *leCoeffPowerDegreesC;
    QLineEdit *leActivePowerA, *leActivePowerB, *leActivePowerC;
    QLineEdit *leReactivePowerA, *leReactivePowerB, *leReactivePowerC;
    QLineEdit *leFullPowerA, *leFullPowerB, *leFullPowerC;
    QLineEdit *leDeviationUA, *leDeviationUB, *leDeviationUC;
    QLineEdit *leActivePower, *leReactivePower, *leFullPower, *leFrequency;
    QLineEdit *leAngleVoltageAB, *leAngleVoltageBC, *leAngleVoltageAC;
    QLineEdit *leU_AB, *leU_BC, *leU_AC;
    QLineEdit *le_ratio_power, *le_matched_voltage, *le_freq_deviation, *le_zero_wire_amperage, *le_koeff_K2;
    QLineEdit *le_lbl_matched_voltage, *le_lbl_freq_deviation;
    QList<QLineEdit *> value_fields;
};

// Negative-sequence voltage unbalance K2 (%) from the three line voltages; false when the
// voltages give no real value (all zero, or no triangle).
bool calc_unbalance_k2(float a, float b, float c, float &k2);
