#pragma once

// The identification reader: after a connection it reads the meter's identity, decides
// whether it is one of the maker's meters, then reads the summary data, one request at a
// time through the DLMS link, and publishes every answer as a typed signal.

#include "common/types.h"
#include "dlms/link_types.h"
#include "dlms/request_catalogue.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <deque>
#include <string>

struct InfoRequestItem
{
    Info_Requesting_Data code;
    bool via_tavro4 = false;
    QString logical_name; // register_scaler: the register whose scaler is read
};

// Board or firmware build name by the 16-bit hardware type of the 'D' reply; a type not in
// the table gives the empty name.
QString hardware_type_name(uint16_t hardware_type);

class DataInfoController : public QObject
{
    Q_OBJECT
public:
    explicit DataInfoController(QObject *parent = nullptr);

    Version_Communication_Soft communication_soft_version() const { return comm_version; }
    int module_type() const { return module_type_code; }
    Meter_Phase_Build_Types phase_build_types() const { return phase_build; }
    bool is_orvenn_meter() const { return orvenn_meter; }

signals:
    void signal_disable_tab_kn(bool disable, int tab_num);
    void signal_end_of_read();
    void signal_reconnect(bool);
    void signal_timeout_disconnect_start(int timeout_ms);
    void signal_write_data_via_PDU(Info_Requesting_Data data, Request_Types type_request,
                                   QVariant data_for_send_to_meter, int method_index);
    void signal_write_data_via_PDU(Info_Requesting_Data data, Request_Types type_request,
                                   QVariant data_for_send_to_meter);
    void signal_write_data_via_PDU(Info_Requesting_Data data, Request_Types type_request);
    void signal_write_data_via_tavro4(Info_Requesting_Data data, QVariant data_for_send_to_meter);
    void signal_progress_bar_value_changed(uint16_t data);
    void signal_type_phase_meter_determined(Meter_type type);
    void signal_type_phase_meter_raw_determined(QByteArray raw_type);
    void signal_meter_phase_build_Types_determined(Meter_Phase_Build_Types pb_types);
    void signal_serial_number_recieved(QByteArray sn);
    void signal_version_metrologic_soft_recieved(QByteArray mvs);
    void signal_version_communication_soft_determined(Version_Communication_Soft version);
    void signal_version_communication_soft_determined_raw(QByteArray version);
    void signal_coeff_transform_current_recieved(QString c);
    void signal_coeff_transform_voltage_recieved(QString c);
    void signal_date_of_manufacture_recieved(QString c);
    void signal_date_time_from_meter_determined(QDateTime qdt);
    void signal_meter_time_deviation_recieved(QString d);
    void signal_active_power_recieved(QString d);
    void signal_amperage_recieved(QString a);
    void signal_active_total_energy_recieved(QString a);
    void signal_active_energy_T1_recieved(QString t);
    void signal_active_energy_T2_recieved(QString t);
    void signal_active_energy_T3_recieved(QString t);
    void signal_active_energy_T4_recieved(QString t);
    void signal_reactive_energy_import_recieved(QString rei);
    void signal_reactive_energy_export_recieved(QString ree);
    void signal_interval_power_profile_determined(uint16_t interval_minutes);
    void enable_button_stop_reading(bool enable);
    void spodes_version_determined(Version_Communication_Soft version);
    void signal_crc_bootloader(QByteArray crc);
    void signal_lumo_parameters_recieved(lumo_state_t lumo_params);
    void manufacturer_info_recieved(QByteArray man_info);
    void change_names_in_tab(bool is_new_names);
    void checksum_non_metrological_vpo_recieved(QByteArray checksum);
    void clear_info();
    void meter_detected(bool is_orvenn_meter);
    void freq_range_hw_type_recieved(FrequencyRangeCountry freq_range_str, QString hw_type_str);
    // Another maker's meter: the identification objects it does not have (logical names), at
    // the end of its read.
    void identification_objects_missing(QStringList logical_names);
    // A meter without a serial number: its logical device name (0.0.42.0.0.255) instead.
    void logical_device_name_recieved(QByteArray name);
    void signal_disconnect_socket();
    void signal_connect_socket();

public slots:
    void begin_requests();
    void data_recieved_pdu(QVariant data);
    void data_tavro4_recieved_empty_arr();
    void request_error_occured(std::string obis, DLMS_ERROR_CODE error_code, std::string error_string);
    void no_answer_from_meter();
    void slot_stop_reading();
    void slot_disconnect();
    void slot_request_meter_serial_number();
    bool transmitt() const { return busy; }

private:
    void queue_identification();
    void queue_details();
    void queue_details_alt();
    void queue_checksum();
    void queue_lumo_parameters();
    void update_progress_step();
    void set_progress(uint16_t value);
    void send_request(Info_Requesting_Data code, bool via_tavro4);
    void send_next_request();
    void handle_answer(const InfoRequestItem &head, const QVariant &data);
    void handle_spodes_version(const QVariant &data);
    void handle_meter_type(const QByteArray &bytes);
    void handle_clock(const QVariant &data);
    void decide_meter(const QByteArray &bytes);
    void classify_foreign();
    void queue_register_scalers();
    QString scaled_text(Info_Requesting_Data code, const QVariant &data, int divisor_digits) const;
    void skip_missing(const std::string &logical_name);
    void parse_version_and_gate(const QByteArray &bytes);
    void parse_tavro4_reply(const QByteArray &reply);
    void parse_freq_range_hw_type(const QByteArray &tail);

    bool busy = false;
    uint16_t no_answer_count = 0;
    uint16_t progress = 0;
    std::deque<InfoRequestItem> requests;
    Meter_type meter_type = METER_TYPE_UNKNOWN;
    Meter_Phase_Build_Types phase_build;
    QByteArray serial_number;
    int16_t progress_step = 0;
    Version_Communication_Soft comm_version;
    int32_t module_type_code = 0;
    Version_Communication_Soft spodes_version;
    bool orvenn_meter = false;
    // Objects the meter answered "undefined" for in this read; not asked again in it.
    QStringList missing_objects;
    bool spodes_version_missing = false; // the link answered -1 for it in this read
    // Another maker's meter: 10^scaler of the summary registers, by logical name, this read.
    QHash<QString, int> register_scalers;
};
