#pragma once

// Meter tab "Мгновенные показания 1ф": the instantaneous values of a single-phase meter in a
// two-column table, with the differential current between phase and neutral.

#include "pages/info/instantaneous_read.h"

#include <QList>

class QGridLayout;
class QLabel;
class QLineEdit;

class widget_power_data_1f : public InstantaneousValuesPage
{
    Q_OBJECT
public:
    explicit widget_power_data_1f(QWidget *parent = nullptr);
    ~widget_power_data_1f() override;

public slots:
    void slot_start_pdata_1f();

private:
    void clear_values() override;
    void clear_stored_values() override;
    void show_buffer(const QVariant &data) override;
    void show_reference_voltage(float ua) override;
    void update_service_field_visibility() override;
    void clear_extras() override;

    float p_total = 0;
    float q_total = 0;

    QLabel *note_label = nullptr;
    QList<QLineEdit *> captions; // rows 1 to 13
    QList<QLineEdit *> value_fields; // rows 1 to 13
};
