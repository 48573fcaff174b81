#pragma once

// What both instantaneous-value pages share: one read of the instantaneous values profile
// (capture objects, entries in use except on a maker's meter, buffer) and the reference
// voltage, one GET at a time through the DLMS link, with the progress each request adds.
// The pages show the buffer and the reference voltage their own way.

#include "common/number_text.h"
#include "common/types.h"
#include "dlms/link_types.h"
#include "dlms/request_catalogue.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <array>
#include <deque>
#include <string>

class InstantaneousValuesPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int table_size = 255; // capture objects and row cells kept

    InstantaneousValuesPage(int tab, QWidget *parent);
    ~InstantaneousValuesPage() override;

    bool is_reading() const { return reading; }
    static uint16_t compute_progress_step(size_t requests);
    // The reference voltage register (hundredths of a volt) in volts, 230 outside 5..500 V.
    static float reference_voltage(const QVariant &data);

signals:
    void signal_write_data_via_PDU(Info_Requesting_Data data, Request_Types type_request,
                                   QVariant data_for_send_to_meter, int method_index);
    void signal_write_data_via_PDU(Info_Requesting_Data data, Request_Types type_request,
                                   QVariant data_for_send_to_meter);
    void signal_write_data_via_PDU(Info_Requesting_Data data, Request_Types type_request);
    void signal_progress_bar_value_changed(int data);
    void signal_disable_tab_kn(bool disable, int tab);
    void signal_reconnect(bool reconnect);
    void signal_timer_disconnect_start(int interval);
    void signal_disconnect_socket();
    void signal_connect_socket();

public slots:
    void data_from_meter_recieved(QVariant data);
    void request_error_occured(std::string obis, DLMS_ERROR_CODE error_code, std::string error_string);
    void no_answer_from_meter();
    void slot_stop_reading();
    void slot_disconnect();
    void set_connection_type(CONNECTION_TYPE type);
    void set_client_addr(uint32_t cl_addr);
    void set_using_service_password2(bool use_paswd2);
    void set_meter_detected(bool is_orvenn_meter);

protected:
    void start_read();
    // The first row's cells of a buffer answer, each with its 12-digit OBIS key, the number
    // the meter sent and its value (raw / 1000); a byte-string cell has 0. False when the
    // buffer has no rows.
    struct Cell
    {
        QString key;
        float v;
        qint64 raw;
    };
    bool take_buffer(const QVariant &data, QList<Cell> &cells);

    virtual void clear_values() = 0;
    // Powers, voltages and angles kept from the buffer; cleared at each start.
    virtual void clear_stored_values() = 0;
    virtual void show_buffer(const QVariant &data) = 0;
    virtual void show_reference_voltage(float ua) = 0;
    virtual void update_service_field_visibility() = 0;
    // What else a page clears at the start of a read and on disconnection.
    virtual void clear_extras() {}

    bool reading = false;
    // The buffer came without a row: said once the read has ended.
    bool buffer_empty = false;
    Info_Requesting_Data current_request = obis_1_0_94_7_0_255_atr3_obis_list;
    std::deque<Info_Requesting_Data> request_queue;
    int32_t progress = 0;
    uint16_t progress_step = 0;
    std::array<QByteArray, table_size> capture_obis;
    std::array<qint32, table_size> row_raw{};
    // Missed answers since the last complete read. The first asks for a reconnect, after which
    // the window starts the read again; a second one before a read completes gives up, so a
    // meter that keeps failing the same request is not reconnected for ever. A complete read,
    // a stop and a disconnection clear it.
    int32_t missed_answers = 0;
    CONNECTION_TYPE connection_type = CONNECTION_NONE;
    uint32_t client_addr = 0;
    bool using_service_password2 = false;
    bool is_orvenn_meter = false;

private:
    void fill_request_queue();
    void send_request(Info_Requesting_Data id);
    void next_request();

    const int tab;
};

// The profile's registers hold thousandths: a value shows at most three decimals, a value in
// thousandths of its unit (W of kW, mA of A) none.
constexpr int value_scaler = -3;
inline QString value_text(qint64 raw)
{
    return decimal_text(raw, value_scaler);
}
inline QString thousandths_text(qint64 raw)
{
    return decimal_text(raw, 0);
}
// A value derived from them: at most the three decimals of its inputs.
inline QString derived_text(double v)
{
    return rounded_text(v, -value_scaler);
}

// P / sqrt(P² + Q²), "1" when both are 0.
QString power_factor_text(double p, double q);
// Q / P, 0 when P is (near) 0.
QString ratio_text(double q, double p);
// The deviation in percent of a shown voltage from the reference; empty when the voltage was
// not read or the reference is no voltage.
QString voltage_deviation_text(const QString &shown_voltage, float reference);
