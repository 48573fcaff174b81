#pragma once

// The group reading page: the identification and summary values of every meter of a group
// reading side by side, and their export to an XLSX workbook. It only listens: the connection
// controller walks the meters and the identification reader delivers their values.

#include "common/types.h"
#include "pages/info/group_meters_table_model.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMainWindow>
#include <QVariant>

class QAction;
class QTableView;
class QToolBar;

// The 18 parameters of the grid, in row order.
QList<GroupParameter> group_parameters();

class GroupMetersWgt : public QMainWindow
{
    Q_OBJECT
public:
    explicit GroupMetersWgt(QWidget *parent = nullptr);
    ~GroupMetersWgt() override;

    GroupMetersTableModel &model() { return *table_model; }
    uint32_t meter_in_progress() const { return meter_number_for_exchange; }

public slots:
    void set_list_meters(std::vector<uint32_t> meters);
    void set_meter_number_for_exchange(uint32_t number);
    void set_no_connection_meters(std::vector<uint32_t> meters);
    void handle_end_of_read_meters();
    void set_type_phase_meter(Meter_type type);
    void set_meter_phase_build_Types(Meter_Phase_Build_Types types);
    void set_serial_number_from_meter(QByteArray sn);
    void set_version_metrologic_soft(QByteArray ver);
    void set_version_communication_soft_raw(QByteArray ver);
    void set_coeff_transform_current(QString c);
    void set_coeff_transform_voltage(QString c);
    void set_date_of_manufacture(QString d);
    void set_meter_date_time(QDateTime dt);
    void set_active_power(QString ap);
    void set_active_total_energy(QString e);
    void set_active_energy_T1(QString e);
    void set_active_energy_T2(QString e);
    void set_active_energy_T3(QString e);
    void set_active_energy_T4(QString e);
    void set_amperage(QString a);
    void set_reactive_energy_import(QString e);
    void set_reactive_energy_export(QString e);
    void set_interval_power_profile(uint16_t minutes);
    void set_param_value(uint32_t meter, QString obis, QVariant value);
    void save_to_excel();

private:
    void set_current_value(const char *obis, const QVariant &value);

    QTableView *table_view = nullptr;
    GroupMetersTableModel *table_model = nullptr;
    QToolBar *tool_bar = nullptr;
    QAction *action_save = nullptr;
    uint32_t meter_number_for_exchange = 0;
};
