/*
 * Declares the widget that takes meter data through slots and holds the labels and line edits that
 * display it. Measured values arrive as ready text, while versions and some identification data
 * arrive as raw bytes or structures. Two version structures are also kept as members, so that
 * other code can read them back through the const getters. The other members are pointers to the
 * parts of the form, and two lists group line edits so that they can be handled together.
 */
#pragma once

// The meter information page: the identification and summary data the identification reader
// reports, each value beside the OBIS code of its object. Display only: it sends nothing.

#include "common/types.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>
#include <utility>

class QGridLayout;
class QLabel;
class QLineEdit;

// Software identification names by the identifier of the metrologically significant part,
// in insertion order (equal keys keep it).
const QList<std::pair<QByteArray, QString>> &software_names_by_metrological_id();

class widget_info : public QWidget
{
    Q_OBJECT
public:
    // With a null parent the page is a top-level widget and its creator must delete it; with a
    // parent, Qt deletes it along with that parent.
    explicit widget_info(QWidget *parent = nullptr);
    ~widget_info() override;

    // Both getters return a copy, so a version a caller has taken does not follow later slot calls
    // and must be asked for again.
    Version_Communication_Soft communication_soft_version() const { return communication_version; }
    Version_Communication_Soft spodes_version_shown() const { return spodes_version; }

public slots:
    void slot_disconnect();
    void clear_widget_info();
    void set_missing_objects(QStringList logical_names);
    void set_type_phase_meter_raw(QByteArray raw_type);
    void set_serial_number_from_meter(QByteArray sn);
    void set_version_metrologic_soft(QByteArray metr_soft_ver);
    void set_version_communication_soft(Version_Communication_Soft ver);
    void set_version_communication_soft_raw(QByteArray ver);
    void set_coeff_transform_current(QString c);
    void set_coeff_transform_voltage(QString c);
    void set_date_of_manufacture(QString c);
    void set_meter_date_time(QDateTime dt);
    void set_meter_date_time_deviation(QString d);
    // This value and the energies below come as QString: the number has been turned into text
    // before the call, so its rounding is settled by the sender.
    void set_active_power(QString ap);
    void set_amperage(QString a);
    void set_active_total_energy(QString te);
    void set_active_energy_T1(QString t);
    void set_active_energy_T2(QString t);
    void set_active_energy_T3(QString t);
    void set_active_energy_T4(QString t);
    void set_reactive_energy_import(QString rei);
    void set_reactive_energy_export(QString ree);
    // The unsigned 16-bit type limits the interval to 0 to 65535 minutes; a negative number would
    // wrap round before it got here.
    void set_interval_power_profile(uint16_t interval_minutes);
    // Over a queued connection Qt copies the argument, which needs lumo_state_t to be known to its
    // meta-type system.
    void set_lumo_parameters(const lumo_state_t &lumo);
    void set_manuvacturer_info(QByteArray manufacturer_info);
    void set_spodes_version(Version_Communication_Soft spodes_ver);
    void change_names(bool is_new_names);
    void set_checksum_non_metrological_vpo(QByteArray checksum);
    void set_freq_range_hw_type(FrequencyRangeCountry freq_range, QString hw_type);

private:
    void build_form();
    void set_radio_fields_enabled(bool enabled);
    void update_spodes4_fields();

    Version_Communication_Soft communication_version;
    Version_Communication_Soft spodes_version;

    // The widget pointers start as null, so nothing may use them before they are assigned.
    QGridLayout *grid = nullptr;
    QLabel *lbl96_1_3 = nullptr;
    QLabel *lbl96_1_8_spodes4 = nullptr;
    QLabel *lblChecksum_non_metr_vpo = nullptr;
    QLineEdit *lineEdit_2 = nullptr;
    QLineEdit *leObisChecksumNONMetrVPO = nullptr;

    QLineEdit *leSPODES_Version = nullptr;
    QLabel *lbl_missing_objects = nullptr; // identification objects another maker's meter lacks
    QLineEdit *le_meter_serial_number = nullptr;
    QLineEdit *le_meter_type = nullptr;
    QLineEdit *leSoftwareName = nullptr;
    QLineEdit *le_communication_soft_version = nullptr;
    QLineEdit *le_ver_comm_soft_spodes4 = nullptr;
    QLineEdit *le_metrological_soft_version = nullptr;
    QLineEdit *leChecksumNonMetrologicalVPO = nullptr;
    QLineEdit *le_koeff_transform_current = nullptr;
    QLineEdit *le_koeff_transform_voltage = nullptr;
    QLineEdit *le_date_of_manufacture = nullptr;
    QLineEdit *le_date = nullptr;
    QLineEdit *le_time = nullptr;
    QLineEdit *le_deviation_minutes = nullptr;
    QLineEdit *le_active_power = nullptr;
    QLineEdit *le_active_total_energy = nullptr;
    QLineEdit *le_active_energy_t1 = nullptr;
    QLineEdit *le_active_energy_t2 = nullptr;
    QLineEdit *le_active_energy_t3 = nullptr;
    QLineEdit *le_active_energy_t4 = nullptr;
    QLineEdit *le_current_A = nullptr;
    QLineEdit *le_reactive_energy_import = nullptr;
    QLineEdit *le_reactive_energy_export = nullptr;
    QLineEdit *leIntervalPowerProfile = nullptr;

    QLineEdit *leHwType = nullptr;
    QLineEdit *leFreqRange = nullptr;
    QLineEdit *le_total_send_packets = nullptr;
    QLineEdit *le_delivered = nullptr;
    QLineEdit *le_not_delivered = nullptr;
    QLineEdit *le_total_recieved_packets = nullptr;
    QLineEdit *le_avr_snr_transmit = nullptr;
    QLineEdit *le_avr_snr_recieve = nullptr;

    // Both lists hold plain pointers: clearing a list or removing an entry does not delete the
    // line edit, and a deleted line edit would leave a dangling entry.
    QList<QLineEdit *> value_fields;
    QList<QLineEdit *> radio_fields;
};
